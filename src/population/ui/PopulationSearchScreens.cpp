/*
 * Registers the two population search screens with ScreenRegistry. Each handler opens its dialog
 * through execForOpener and turns the chosen row's map into the screen's Answer. It returns no
 * answer when no row comes back. The name search applies an optional caption and first name before
 * opening, so a given name has already been searched when the window appears.
 */
#include "PopulationSearchScreens.h"

#include "NameSearchDialog.h"
#include "PopulationSearchDialog.h"
#include "platform/ui/ScreenRegistry.h"
#include "records/Schema.h"
#include "records/Screens.h"

namespace velmora {

namespace pop = db::pop_tran;

void registerPopulationSearchScreens() {
    using Search = screens::PopulationSearchDialog;
    ScreenRegistry::add<Search>(
        [](const ScreenContext& c, const Search::Args&) -> std::optional<Search::Answer> {
            PopulationSearchDialog dialog(c.dm, c.ui, c.parent);
            const std::optional<QVariantMap> row = dialog.execForOpener();
            if (!row)
                return std::nullopt;
            // The answer carries the row's POP_NO and ID_NO as text.
            return Search::Answer{row->value(pop::POP_NO).toString(),
                                  row->value(pop::ID_NO).toString()};
        });
    using ByName = screens::NameSearchDialog;
    ScreenRegistry::add<ByName>(
        [](const ScreenContext& c, const ByName::Args& args) -> std::optional<ByName::Answer> {
            NameSearchDialog dialog(c.dm, c.ui, c.parent);
            if (args.caption)
                dialog.setCaption(*args.caption);
            if (args.firstName)
                dialog.searchFor(*args.firstName);
            const std::optional<QVariantMap> row = dialog.execForOpener();
            if (!row)
                return std::nullopt;
            // Reads one column of the row as text. A column missing from the row gives an empty
            // string.
            const auto t = [&](const db::Column& column) { return row->value(column).toString(); };
            // "age" is the row's age worked out from the birth year.
            return ByName::Answer{t(pop::FIRST_NAME), t(pop::LAST_NAME),
                                  t(pop::TITLE_CODE), t(pop::ID_NO),
                                  t(pop::BIRTH_DAY),  t(pop::BIRTH_MONTH),
                                  t(pop::BIRTH_YEAR), row->value(QStringLiteral("age"))};
        });
}

}  // namespace velmora
