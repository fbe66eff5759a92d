#include "CytologySearchScreens.h"

#include "ResultSearchDialog.h"
#include "platform/ui/ScreenRegistry.h"
#include "records/Schema.h"

namespace velmora {

namespace pap = db::pap_tran;

void registerCytologySearchScreens() {
    ScreenRegistry::add(QStringLiteral("ResultSearchDialog"),
                        [](const ScreenContext& c, const QVariantMap& args) {
                            ResultSearchDialog dialog(c.dm, c.ui, c.parent);
                            if (args.value(QStringLiteral("search")).toBool())
                                dialog.prepare(args.value(pap::TR_NO).toString(),
                                               args.value(pap::FIRST_NAME).toString());
                            return dialog.execForOpener();
                        });
}

}  // namespace velmora
