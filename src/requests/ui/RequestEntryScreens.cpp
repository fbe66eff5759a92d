#include "RequestEntryScreens.h"

#include "RequestForm.h"
#include "platform/ui/FitToScreen.h"
#include "platform/ui/ScreenRegistry.h"
#include "records/Schema.h"

namespace velmora {

void registerRequestEntryScreens() {
    ScreenRegistry::add(
        QStringLiteral("RequestForm"), [](const ScreenContext& c, const QVariantMap& args) {
            RequestForm form(c.dm, c.ui, c.parent);
            const QString mode = args.value(QStringLiteral("mode")).toString();
            if (mode == QLatin1String("edit")) {
                if (!form.logic().openForEdit())
                    return QVariantMap{{QStringLiteral("result"), 2}};
            } else if (mode == QLatin1String("manual")) {
                form.logic().addManual(args.value(QStringLiteral("manual_no")).toString());
            } else if (mode == QLatin1String("hpv")) {
                form.logic().addForHpvTriage(args.value(QStringLiteral("hpv_tr_no")).toString());
            }
            form.refresh();
            fitToScreen(&form);
            form.exec();
            return QVariantMap{{QStringLiteral("result"), 1},
                               {db::pap_tran::TR_NO, form.logic().text(db::pap_tran::TR_NO)}};
        });
}

}  // namespace velmora
