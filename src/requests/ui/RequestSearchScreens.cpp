#include "RequestSearchScreens.h"

#include "PrintChoiceDialog.h"
#include "RequestSearchDialog.h"
#include "platform/ui/ScreenRegistry.h"
#include "records/Schema.h"

namespace velmora {

void registerRequestSearchScreens() {
    ScreenRegistry::add(QStringLiteral("RequestSearchDialog"),
                        [](const ScreenContext& c, const QVariantMap& args) {
                            RequestSearchDialog dialog(c.dm, c.ui, c.parent);
                            if (args.value(QStringLiteral("search")).toBool())
                                dialog.prepare(args.value(db::pap_tran::TR_NO).toString(),
                                               args.value(QStringLiteral("ALL_DATES")).toBool());
                            return dialog.execForOpener();
                        });
    ScreenRegistry::add(QStringLiteral("PrintChoiceDialog"),
                        [](const ScreenContext& c, const QVariantMap& args) {
                            PrintChoiceDialog dialog(c.parent);
                            if (args.contains(QStringLiteral("caption")))
                                dialog.setCaption(args.value(QStringLiteral("caption")).toString());
                            if (dialog.exec() != QDialog::Accepted)
                                return QVariantMap{{QStringLiteral("result"), 2}};
                            QVariantMap map = dialog.logic().choice();
                            map.insert(QStringLiteral("result"), 1);
                            return map;
                        });
}

}  // namespace velmora
