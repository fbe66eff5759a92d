#include "ResultEntryScreens.h"

#include "ResultForm.h"
#include "platform/ui/FitToScreen.h"
#include "platform/ui/ScreenRegistry.h"
#include "records/Schema.h"

namespace velmora {

void registerResultEntryScreens() {
    ScreenRegistry::add(
        QStringLiteral("ResultForm"), [](const ScreenContext& c, const QVariantMap& args) {
            ResultForm form(c.dm, c.ui, c.parent);
            if (args.value(QStringLiteral("mode")).toString() == QLatin1String("self_read"))
                form.logic().openSelfRead(args.value(QStringLiteral("tr_no")).toString(),
                                          args.value(QStringLiteral("cate_100")).toString());
            form.refresh();
            if (form.logic().mode() == ResultFormLogic::Mode::SelfRead)
                form.field(db::pap_lab::CYTO_NO)->setFocus();
            fitToScreen(&form);
            const int shown = form.exec();
            return QVariantMap{{QStringLiteral("result"), shown == QDialog::Accepted ? 1 : 2}};
        });
}

}  // namespace velmora
