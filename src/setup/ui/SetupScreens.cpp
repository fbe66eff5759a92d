#include "SetupScreens.h"

#include "CodeListEditor.h"
#include "SetupMenu.h"
#include "SiteIdentityForm.h"
#include "StaffRegister.h"
#include "platform/ui/ScreenRegistry.h"

namespace velmora {

namespace {
QVariantMap closed(int result) {
    return {{QStringLiteral("result"), result == QDialog::Accepted ? 1 : 2}};
}
}  // namespace

void registerSetupScreens() {
    ScreenRegistry::add(QStringLiteral("SetupMenu"),
                        [](const ScreenContext& c, const QVariantMap&) {
                            SetupMenu menu(c.ui, c.parent);
                            return closed(menu.exec());
                        });
    ScreenRegistry::add(QStringLiteral("SiteIdentityForm"),
                        [](const ScreenContext& c, const QVariantMap&) {
                            SiteIdentityForm form(c.dm, c.ui, c.parent);
                            return closed(form.exec());
                        });
    // args: "mode" Screener / Cyto / Patho.
    ScreenRegistry::add(QStringLiteral("LabStaffRegister"), [](const ScreenContext& c,
                                                               const QVariantMap& args) {
        LabStaffRegister form(c.dm, c.ui, args.value(QStringLiteral("mode")).toString(), c.parent);
        return closed(form.exec());
    });
    // args: "caption" to show another caption (the VIA form's).
    ScreenRegistry::add(QStringLiteral("PerformerRegister"), [](const ScreenContext& c,
                                                                const QVariantMap& args) {
        const QString caption =
            args.value(QStringLiteral("caption"), QStringLiteral("กำหนดรายชื่อผู้ป้ายสเมียร์")).toString();
        PerformerRegister form(c.dm, c.ui, caption, c.parent);
        return closed(form.exec());
    });
    // args: the six values of CodeListArgs.
    ScreenRegistry::add(
        QStringLiteral("CodeListEditor"), [](const ScreenContext& c, const QVariantMap& args) {
            CodeListEditor editor(c.dm, c.ui, CodeListArgs::fromMap(args), c.parent);
            editor.exec();
            return QVariantMap{{QStringLiteral("result"), 1}};
        });
}

}  // namespace velmora
