/*
 * Runs the recall list window on top of SearchLogic. begin checks the year and interval and builds
 * a RecallList. Its women statement, computed fields and texts then feed the grid (search), the
 * printout and the CSV. The methods that read the list return empty, false or nothing until begin
 * has succeeded. The printout opens its own SearchResult over the same statement and makes its
 * bands only as the layout asks for them, grouped by moo with a heading and a count per group.
 * csvLines opens yet another result, so the CSV holds every woman however far the grid has read.
 */
#include "RecallListFormLogic.h"

#include "AnalysisPrintout.h"
#include "ReportCsv.h"

#include "platform/Guarded.h"
#include "platform/Interaction.h"
#include "platform/SqlQuery.h"
#include "platform/ThaiCalendar.h"
#include "records/DataModule.h"
#include "records/PersonTexts.h"
#include "records/Schema.h"

namespace velmora {

namespace {

// Height of one printed detail row, in the same units as the column positions; moo headings add 2
// and moo counts add 1.5.
constexpr double kRow = 6.5;

// The visiting list on A4 landscape (277 mm inside the margins).
struct PrintedColumn {
    // Column title as UTF-8; it is turned into a QString when the headings are built.
    const char* title;
    // Offset from the left margin and width; the detail bands in printout draw at these same
    // positions, so the two must be changed together.
    double x, width;
    TextAlign align = TextAlign::Left;
};
// The last column ends at 245 + 32 = 277, the printable width given above. The tick box drawn at
// 233.5 with width 4 sits inside the 229–244 column.
const PrintedColumn kPrinted[] = {
    {"ที่", 0, 9, TextAlign::Right},
    {"ชื่อ-นามสกุล", 11, 50},
    {"เลขประจำตัวประชาชน", 62, 33},
    {"อายุ", 95, 9, TextAlign::Right},
    {"ที่อยู่", 106, 62},
    {"โทรศัพท์", 169, 26},
    {"ตรวจครั้งล่าสุด", 196, 32},
    {"เยี่ยมแล้ว", 229, 15, TextAlign::Center},
    {"หมายเหตุ", 245, 32},
};

// Rows with an empty moo get a title of their own instead of the bare prefix with nothing after
// it.
QString mooTitle(const QString& moo) {
    return moo.isEmpty() ? QStringLiteral("ไม่ระบุหมู่") : QStringLiteral("หมู่ที่ ") + moo;
}

// When the date is missing or does not parse, only the kind is shown, and that may be empty.
QString lastScreening(const SearchRow& row) {
    const QDate last = dateFromDb(row.value(QStringLiteral("last_date")));
    const QString kind = row.text(QStringLiteral("last_screening"));
    return last.isValid() ? thaiDateShort(last) + QLatin1Char(' ') + kind : kind;
}

}  // namespace

// An interval of 0 or below means the site's recall years, so callers pass 0 to ask for the
// default.
RecallRun recallRunOf(DataModule& dm, const screens::RecallListForm::Args& args) {
    RecallRun run;
    run.year = args.year;
    run.unit = args.unit;
    run.interval = args.interval;
    if (run.interval <= 0)
        run.interval = dm.site().recallYears();
    return run;
}

RecallListFormLogic::RecallListFormLogic(DataModule& dm, Interaction& ui)
    : SearchLogic(dm.db(), ui), m_dm(dm) {}

// search runs only when begin accepted the run.
bool RecallListFormLogic::run(const RecallRun& run) {
    return begin(run) && search();
}

bool RecallListFormLogic::begin(const RecallRun& run) {
    // Buddhist-era years outside 2500–3000 and intervals outside 1–20 are refused before any
    // statement is built, and an earlier m_list is kept.
    if (run.year < 2500 || run.year > 3000 || run.interval < 1 || run.interval > 20) {
        m_ui.messageBox(caption(), QStringLiteral("ปีหรือระยะห่างการตรวจไม่ถูกต้อง โปรดตรวจสอบ"),
                        MessageTone::Red);
        return false;
    }
    // The new list replaces any earlier one before the criteria line is read. A database error
    // inside guarded shows its box and makes begin return false, but m_list then already holds the
    // new list.
    m_list = std::make_unique<RecallList>(m_dm, run);
    return guarded(m_ui, [&] { m_criteria = m_list->criteriaLine(); });
}

// Empty until begin has built a list.
QString RecallListFormLogic::heading() const {
    return m_list ? RecallList::title() + QStringLiteral(" ประจำปี ") +
                        QString::number(m_list->run().year)
                  : QString();
}

bool RecallListFormLogic::search() {
    if (!m_list)
        return false;
    return openResult(m_list->women(), RecallList::computedFields(), m_list->texts());
}

// Built once. Index 1 is the name column, where footerColumn puts the count. The same list gives
// the CSV titles and cells.
const QVector<SearchColumn>& RecallListFormLogic::columns() {
    static const QVector<SearchColumn> list = {
        {QStringLiteral("หมู่"), QStringLiteral("moo")},
        {QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("full_name")},
        {QStringLiteral("เลขประจำตัวประชาชน"), db::pop_tran::ID_NO},
        {QStringLiteral("อายุ"), QStringLiteral("age")},
        {QStringLiteral("ที่อยู่"), QStringLiteral("full_addr")},
        {QStringLiteral("โทรศัพท์"), db::pop_tran::TEL_NO},
        {QStringLiteral("ตรวจครั้งล่าสุด"), QStringLiteral("last_date"), true},
        {QStringLiteral("ชนิดและผลการตรวจ"), QStringLiteral("last_screening")},
    };
    return list;
}

// Counts the rows the grid's result reports.
QString RecallListFormLogic::footerText() {
    return QString::number(rowCount()) + QStringLiteral(" คน");
}

// Builds a landscape report whose detail bands come from the moreDetails callback instead of being
// made up front. With no women due, one centred notice band stands in for them. The summary with
// the grand total is set in both cases.
Report RecallListFormLogic::printout() {
    if (!m_list)
        return Report();
    QVector<PrintColumn> headings;
    for (const PrintedColumn& c : kPrinted)
        headings << PrintColumn{QString::fromUtf8(c.title), c.x, c.width, 0, c.align};
    Report r = analysisReport(analysisPrintHeading(m_dm, heading(), m_criteria), headings,
                              PageOrientation::Landscape);
    // The grand total comes from the list's own count, not from the bands, so it is known before
    // any band is made.
    const qint64 total = m_list->count();
    const ReportFont body = analysisBodyFont();
    const ReportFont bold = analysisColumnFont();
    const double width = r.page.printableWidth();
    if (total == 0) {
        r.addDetail(kRow + 2).text(0, 1, width, kRow,
                                   QStringLiteral("ไม่มีผู้ที่ถึงกำหนดตรวจตามเงื่อนไขที่เลือก"), body,
                                   TextAlign::Center);
    } else {
        // Held both by m_printRows and by the layout's state, so the cursor stays open as long as
        // either the logic or the report uses it. Each printout replaces the one before.
        m_printRows = std::make_shared<SearchResult>();
        m_printRows->open(m_dm.db(), m_list->women(), RecallList::computedFields(),
                          m_list->texts());
        // The bands in order: a moo's heading, its women, its count; made once each, as the
        // layout reaches them.
        struct State {
            std::shared_ptr<SearchResult> rows;
            qsizetype next = 0;
            QString moo;
            qint64 inMoo = 0;
            bool started = false, done = false;
            QVector<ReportBand> made;
        };
        auto state = std::make_shared<State>();
        state->rows = m_printRows;
        // Makes bands until index i exists or the rows run out, then serves band i from the cache.
        // This lets the layout ask for an index again and get the same band. It returns false past
        // the last band.
        r.moreDetails = [state, body, bold, width](qsizetype i, ReportBand& band) {
            State& s = *state;
            while (s.made.size() <= i && !s.done) {
                // The loop ends only on a null row from row(next), which is taken as past the last
                // woman.
                const SearchRow& row = s.rows->row(s.next);
                const QString moo = row.isNull() ? QString() : row.text(QStringLiteral("moo"));
                // A change of moo, or the end of the rows, first closes the open group with its
                // count band. next is not advanced, so the same row is read again and opens the
                // next group. Example: moos 1, 1, 2 give heading 1, two rows, count 1 (2), heading
                // 2, one row, count 2 (1).
                if (s.started && (row.isNull() || moo != s.moo)) {
                    ReportBand count(kRow + 1.5);
                    count.ruleAbove = true;
                    count.text(11, 0.5, 150, kRow,
                               QStringLiteral("รวม") + mooTitle(s.moo) + QStringLiteral("  ") +
                                   printedCount(s.inMoo) + QStringLiteral(" คน"),
                               bold);
                    s.made << count;
                    s.started = false;
                    if (row.isNull())
                        s.done = true;
                    continue;
                }
                // Reached with a null row only when no group is open.
                if (row.isNull()) {
                    s.done = true;
                    break;
                }
                // The heading does not advance next, so the same row becomes the group's first
                // detail.
                if (!s.started) {
                    ReportBand title(kRow + 2);
                    title.text(0, 1.5, 150, kRow, mooTitle(moo), bold);
                    s.made << title;
                    s.started = true;
                    s.moo = moo;
                    s.inMoo = 0;
                    continue;
                }
                // Numbering starts again at 1 in each moo, because inMoo is reset when a heading
                // is made.
                ++s.inMoo;
                ReportBand d(kRow);
                d.text(0, 0, 9, kRow, QString::number(s.inMoo), body, TextAlign::Right);
                d.wrappedText(11, 0, 50, kRow, row.text(QStringLiteral("full_name")), body);
                d.text(62, 0, 33, kRow, printedIdNo(row.text(db::pop_tran::ID_NO)), body);
                d.text(95, 0, 9, kRow, row.text(QStringLiteral("age")), body, TextAlign::Right);
                d.wrappedText(106, 0, 62, kRow, row.text(QStringLiteral("full_addr")), body);
                d.wrappedText(169, 0, 26, kRow, row.text(db::pop_tran::TEL_NO), body);
                d.wrappedText(196, 0, 32, kRow, lastScreening(row), body);
                // The tick box for the visited column, and the note column's line running from 245
                // to the printable width.
                d.box(233.5, 1.2, 4, 4);
                d.line(245, kRow - 0.5, width, kRow - 0.5, 0.1);
                s.made << d;
                ++s.next;
            }
            if (i >= s.made.size())
                return false;
            band = s.made[i];
            return true;
        };
    }
    // The summary is set after the details and shows the same total as the list's count.
    ReportBand& s = r.summary;
    s.ruleAbove = true;
    s.text(11, 1, 40, kRow, QStringLiteral("รวมทั้งสิ้น"), bold);
    s.text(52, 1, 30, kRow, printedCount(total), bold, TextAlign::Right);
    s.text(84, 1, 10, kRow, QStringLiteral("คน"), bold);
    s.height = kRow + 2;
    return r;
}

void RecallListFormLogic::print() {
    if (!m_list)
        return;
    // The report is built only inside showPrintout, through the callback.
    showPrintout(m_ui, [&] { return printout(); });
}

// Uses its own result, so every woman is written whatever the grid has read. The total line is as
// wide as columns(), with "รวม" in the first cell and the count under footerColumn. lines.size() -
// 1 leaves out the title line: 3 women give 4 lines and a count of 3.
QVector<QStringList> RecallListFormLogic::csvLines() {
    if (!m_list)
        return {};
    SearchResult rows;
    rows.open(m_dm.db(), m_list->women(), RecallList::computedFields(), m_list->texts());
    QVector<QStringList> lines = csvListLines(columns(), rows);
    QStringList total(columns().size());
    total[0] = QStringLiteral("รวม");
    total[footerColumn()] = QString::number(lines.size() - 1);
    lines << total;
    return lines;
}

bool RecallListFormLogic::saveCsv() {
    if (!m_list)
        return false;
    // The CSV counts as saved when saveCsvAs returns a non-empty string. The lines are built only
    // through the callback.
    return !saveCsvAs(m_ui, QStringLiteral("recall.csv"), [&] { return csvLines(); }).isEmpty();
}

}  // namespace velmora
