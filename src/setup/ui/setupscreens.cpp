#include "setupscreens.h"

#include "StaffRegisterWindow.h"
#include "TfrCenter2field2.h"
#include "Tfrsetinit.h"
#include "Tfrsetup.h"
#include "core/ui/screenregistry.h"

namespace velmora {

namespace {
QVariantMap closed(int result) {
    return {{QStringLiteral("result"), result == QDialog::Accepted ? 1 : 2}};
}
}  // namespace

void registerSetupScreens() {
    ScreenRegistry::add(QStringLiteral("Tfrsetup"), [](const ScreenContext& c, const QVariantMap&) {
        Tfrsetup menu(c.ui, c.parent);
        return closed(menu.exec());
    });
    ScreenRegistry::add(QStringLiteral("Tfrsetinit"),
                        [](const ScreenContext& c, const QVariantMap&) {
                            Tfrsetinit form(c.dm, c.ui, c.parent);
                            return closed(form.exec());
                        });
    // args: "mode" Screener / Cyto / Patho.
    ScreenRegistry::add(
        QStringLiteral("Tfrsetcyto"), [](const ScreenContext& c, const QVariantMap& args) {
            Tfrsetcyto form(c.dm, c.ui, args.value(QStringLiteral("mode")).toString(), c.parent);
            return closed(form.exec());
        });
    // args: "caption" to show another caption (the VIA form's).
    ScreenRegistry::add(QStringLiteral("Tfrsetperform"), [](const ScreenContext& c,
                                                            const QVariantMap& args) {
        const QString caption =
            args.value(QStringLiteral("caption"), QStringLiteral("กำหนดรายชื่อผู้ป้ายสเมียร์")).toString();
        Tfrsetperform form(c.dm, c.ui, caption, c.parent);
        return closed(form.exec());
    });
    // args: the six values of CodeListArgs.
    ScreenRegistry::add(
        QStringLiteral("TfrCenter2field2"), [](const ScreenContext& c, const QVariantMap& args) {
            TfrCenter2field2 editor(c.dm, c.ui, CodeListArgs::fromMap(args), c.parent);
            editor.exec();
            return QVariantMap{{QStringLiteral("result"), 1}};
        });
}

}  // namespace velmora
