#include "HpvScreens.h"

#include "HpvSearchDialog.h"
#include "HpvTestForm.h"
#include "hpv/HpvResultLetter.h"
#include "platform/ui/FitToScreen.h"
#include "platform/ui/ReportPreview.h"
#include "platform/ui/ScreenRegistry.h"

namespace velmora {

void registerHpvScreens() {
    ScreenRegistry::add(QStringLiteral("HpvTestForm"),
                        [](const ScreenContext& c, const QVariantMap&) {
                            HpvTestForm form(c.dm, c.ui, c.parent);
                            fitToScreen(&form);
                            form.exec();
                            return QVariantMap{{QStringLiteral("result"), 1}};
                        });
    ScreenRegistry::add(QStringLiteral("HpvSearchDialog"),
                        [](const ScreenContext& c, const QVariantMap&) {
                            HpvSearchDialog dialog(c.dm, c.ui, c.parent);
                            return dialog.execForOpener();
                        });
    ScreenRegistry::add(
        QStringLiteral("HpvResultLetter"), [](const ScreenContext& c, const QVariantMap& args) {
            ReportPreview::show(
                HpvResultLetter::build(c.dm, args.value(QStringLiteral("tr_no")).toString()), c.ui,
                c.parent);
            return QVariantMap{{QStringLiteral("result"), 1}};
        });
}

}  // namespace velmora
