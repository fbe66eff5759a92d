/*
 * Registers three screen handlers with ScreenRegistry, one per screen type. Each is a lambda that
 * builds its window from the ScreenContext's data module, interaction and parent, shows it, and
 * turns the outcome into that screen's Answer.
 */
#include "HpvScreens.h"

#include "HpvSearchDialog.h"
#include "HpvTestForm.h"
#include "hpv/HpvResultLetter.h"
#include "hpv/Screens.h"
#include "platform/ui/FitToScreen.h"
#include "platform/ui/ReportPreview.h"
#include "platform/ui/ScreenRegistry.h"
#include "records/Schema.h"
#include "records/Screens.h"

namespace velmora {

void registerHpvScreens() {
    ScreenRegistry::add<screens::HpvTestForm>(
        [](const ScreenContext& c, const screens::HpvTestForm::Args& args) {
            HpvTestForm form(c.dm, c.ui, c.parent);
            // An empty number leaves the form on the blank state the constructor painted. A number
            // loads that test, and refresh repaints so the widgets show it rather than the blank
            // record.
            if (!args.trNo.isEmpty()) {
                form.logic().load(args.trNo);
                form.refresh();
            }
            fitToScreen(&form);
            form.exec();
            return screens::HpvTestForm::Answer{};
        });
    using Search = screens::HpvSearchDialog;
    ScreenRegistry::add<Search>(
        [](const ScreenContext& c, const Search::Args&) -> std::optional<Search::Answer> {
            HpvSearchDialog dialog(c.dm, c.ui, c.parent);
            const std::optional<QVariantMap> row = dialog.execForOpener();
            // Cancel yields no Answer, so the opener can tell it apart from a choice. A chosen row
            // is reduced to its TR_NO as text.
            if (!row)
                return std::nullopt;
            return Search::Answer{row->value(db::hpv_tran::TR_NO).toString()};
        });
    ScreenRegistry::add<screens::HpvResultLetter>(
        [](const ScreenContext& c, const screens::HpvResultLetter::Args& args) {
            // The letter is built from the record with the given number and previewed; the Answer
            // carries nothing back.
            ReportPreview::show(HpvResultLetter::build(c.dm, args.trNo), c.ui, c.parent);
            return screens::HpvResultLetter::Answer{};
        });
}

}  // namespace velmora
