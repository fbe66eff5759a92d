/*
 * Registers one handler per setup screen. Each builds its window with the context's data module,
 * interaction and parent, runs it modally, and maps the result. The menu, site identity and both
 * staff registers answer only when accepted; the code-list editor answers whatever exec returns.
 */
#include "SetupScreens.h"

#include "CodeListEditor.h"
#include "SetupMenu.h"
#include "SiteIdentityForm.h"
#include "StaffRegister.h"
#include "platform/ui/ScreenRegistry.h"
#include "records/Screens.h"
#include "setup/Screens.h"

namespace velmora {

namespace {
// OK when the dialog was accepted, Cancel otherwise.
template <class Screen>
std::optional<typename Screen::Answer> closed(int result) {
    // Any result other than Accepted, including a reject, gives no answer. The Answer is
    // default-constructed and carries nothing but success.
    if (result != QDialog::Accepted)
        return std::nullopt;
    return typename Screen::Answer{};
}
}  // namespace

void registerSetupScreens() {
    ScreenRegistry::add<screens::SetupMenu>([](const ScreenContext& c, const auto&) {
        SetupMenu menu(c.ui, c.parent);
        return closed<screens::SetupMenu>(menu.exec());
    });
    ScreenRegistry::add<screens::SiteIdentityForm>([](const ScreenContext& c, const auto&) {
        SiteIdentityForm form(c.dm, c.ui, c.parent);
        return closed<screens::SiteIdentityForm>(form.exec());
    });
    ScreenRegistry::add<screens::LabStaffRegister>(
        [](const ScreenContext& c, const screens::LabStaffRegister::Args& args) {
            LabStaffRegister form(c.dm, c.ui, args.staff, c.parent);
            return closed<screens::LabStaffRegister>(form.exec());
        });
    ScreenRegistry::add<screens::PerformerRegister>(
        [](const ScreenContext& c, const screens::PerformerRegister::Args& args) {
            PerformerRegister form(c.dm, c.ui, args.caption, c.parent);
            return closed<screens::PerformerRegister>(form.exec());
        });
    ScreenRegistry::add<screens::CodeListEditor>(
        [](const ScreenContext& c, const screens::CodeListEditor::Args& args) {
            CodeListEditor editor(c.dm, c.ui, args, c.parent);
            // The exec result is deliberately not used.
            editor.exec();
            return screens::CodeListEditor::Answer{};
        });
}

}  // namespace velmora
