/*
 * Searches pop_tran through the SearchLogic base by ID digits, first-name and surname prefixes, in
 * the base's current sort order. The statement selects row ids as keys and joins full rows back by
 * them. The compute callback fills the name, address, area and age columns on each row, and
 * sortByColumn swaps the order and searches again.
 */
#include "PopulationSearchDialogLogic.h"

#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/Interaction.h"
#include "platform/TextUtil.h"
#include "platform/ThaiCalendar.h"
#include "records/DataModule.h"
#include "records/PersonTexts.h"
#include "records/Schema.h"

namespace velmora {

namespace pop = db::pop_tran;

namespace {
// The default order, set in the constructor and used as the first entry of the column orders.
const QString kByName = QStringLiteral("FIRST_NAME_SORT, LAST_NAME_SORT");
// Birth parts are texts without leading zeros ("9", "11"): they sort as numbers so that the
// oldest come first, women born the same day by their register number. The index
// pop_tran_birth holds these terms as each engine writes them.
QString byAge(const SqlDialect& dialect) {
    // Produces the year, month and day, each cast to an integer by the dialect, and then POP_NO as
    // the final tie-break.
    return QStringLiteral("%1, %2, %3, %4")
        .arg(dialect.integerOf(pop::BIRTH_YEAR), dialect.integerOf(pop::BIRTH_MONTH),
             dialect.integerOf(pop::BIRTH_DAY), pop::POP_NO);
}
}  // namespace

PopulationSearchDialogLogic::PopulationSearchDialogLogic(DataModule& dm, Interaction& ui)
    : SearchLogic(dm.db(), ui, kByName), m_dm(dm) {}

const QVector<SearchColumn>& PopulationSearchDialogLogic::columns() {
    static const QVector<SearchColumn> list = {
        {QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("full_name")},
        {QStringLiteral("อายุปัจจุบัน"), QStringLiteral("cal_age")},
        {QStringLiteral("เลขประจำตัวประชาชน"), pop::ID_NO},
        {QStringLiteral("ที่อยู่"), QStringLiteral("full_addr")},
    };
    return list;
}

void PopulationSearchDialogLogic::clear() {
    // Only the criteria are emptied; the open result is left as it is.
    idNo.clear();
    firstName.clear();
    lastName.clear();
}

bool PopulationSearchDialogLogic::search() {
    SearchStatement s = newStatement();
    s.select = QStringLiteral("pop_tran.*");
    s.from = pop::table;
    QString digits;
    // Keeps only digits, so a masked "1-2345-67890-12-3" searches for "1234567890123" as an exact
    // match.
    for (const QChar c : idNo)
        if (c.isDigit())
            digits += c;
    // A criterion adds a condition only when it is not empty; with all three empty, none is added.
    if (!digits.isEmpty())
        s.where.add(QStringLiteral("ID_NO = ?"), {digits});
    if (!firstName.isEmpty())
        s.where.addNamePrefix(pop::FIRST_NAME, firstName);
    if (!lastName.isEmpty())
        s.where.addNamePrefix(pop::LAST_NAME, lastName);
    s.orderBy = sortOrder();
    const SqlDialect& dialect = s.where.dialect();
    // Keys are selected as the engine's row id, aliased K_POP, and rowFrom joins the full pop_tran
    // rows back on k.K_POP.
    s.keySelect = dialect.rowId(pop::table) + QStringLiteral(" AS K_POP");
    s.keyFrom = pop::table;
    s.rowFrom = QStringLiteral("pop_tran ON %1 = k.K_POP").arg(dialect.rowId(pop::table));

    const QDate today = Clock::today();
    DataModule& dm = m_dm;  // looked up per row: a reload may replace the cache
    // Runs for each row fetched; each name set here must be in the list of computed columns passed
    // to openResult.
    const auto compute = [&dm, today](SearchRow& r) {
        const AreaCache& areas = dm.areas();
        r.set(QStringLiteral("full_name"),
              fullName(r.text(pop::TITLE_NAME), r.text(pop::FIRST_NAME), r.text(pop::LAST_NAME)));
        const QString area = r.text(pop::AREA_CODE);
        r.set(QStringLiteral("tumbon"), areas.tumbon(area));
        r.set(QStringLiteral("amphor"), areas.amphor(area));
        r.set(QStringLiteral("changwat"), areas.changwat(area));
        const QString lawArea = r.text(pop::LAW_AREA_CODE);
        r.set(QStringLiteral("law_tumbon"), areas.tumbon(lawArea));
        r.set(QStringLiteral("law_amphor"), areas.amphor(lawArea));
        r.set(QStringLiteral("law_changwat"), areas.changwat(lawArea));
        r.set(QStringLiteral("full_addr"),
              fullAddress(areas, r.text(pop::ADDRESS), r.text(pop::MOO_NO), area));
        bool isNumber = false;
        // A BIRTH_YEAR that is not a number gives 0 for cal_age.
        const int birthYear = r.text(pop::BIRTH_YEAR).trimmed().toInt(&isNumber);
        r.set(QStringLiteral("cal_age"), isNumber ? birthYearFromAge(birthYear, today) : 0);
    };
    return openResult(
        s,
        {QStringLiteral("full_name"), QStringLiteral("tumbon"), QStringLiteral("amphor"),
         QStringLiteral("changwat"), QStringLiteral("law_tumbon"), QStringLiteral("law_amphor"),
         QStringLiteral("law_changwat"), QStringLiteral("full_addr"), QStringLiteral("cal_age")},
        compute);
}

bool PopulationSearchDialogLogic::sortByColumn(int column) {
    // In the order of Column.
    const QStringList orders = {kByName, byAge(SqlDialect::forDatabase(m_dm.db())), pop::ID_NO,
                                pop::AREA_CODE};
    return sortByOrder(orders, column);
}

}  // namespace velmora
