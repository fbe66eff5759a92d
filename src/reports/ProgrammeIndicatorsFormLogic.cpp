/*
 * The form logic behind the programme indicators screen: it turns the form's arguments into an
 * IndicatorRun, checks it, and computes the summary rows with ProgrammeIndicators for the screen,
 * the printout and the CSV. begin() must succeed before anything reads m_indicators or m_summary.
 * run() then hands the figures to takeFigures. A drill-down remembers the chosen summary row and
 * whether its numerator or denominator was asked for. openMembers lists that row's women, requests
 * or HPV tests for the screen and the printout alike, and valueText formats VALUE the same way for
 * every output.
 */
#include "ProgrammeIndicatorsFormLogic.h"

#include "AnalysisPrintout.h"
#include "ReportCsv.h"
#include "RequestRows.h"

#include "platform/Guarded.h"
#include "platform/Interaction.h"
#include "platform/SqlQuery.h"
#include "platform/ThaiCalendar.h"
#include "records/DataModule.h"
#include "records/PersonTexts.h"
#include "records/Schema.h"
#include "records/Screens.h"

namespace velmora {

namespace {

const QString kCode = QStringLiteral("code");
const QString kValue = QStringLiteral("VALUE");
// Height of a printed detail row, in the same millimetre units as the column widths and positions
// below.
constexpr double kRow = 6;

// Turns the row's code back into a Row so that rows of days can be told from rows of shares.
bool isDays(const SummaryRow& row) {
    return ProgrammeIndicators::isDays(ProgrammeIndicators::Row(row.value(kCode).toInt()));
}

// A null VALUE (a share of nothing, or days when nobody was treated) prints as an empty cell. Days
// get one decimal, so 12.5 shows as "12.5 วัน" on screen and "12.5" in the CSV. Shares get two
// decimals, so 83.3333 shows as "83.33".
QString valueText(const SummaryRow& row, bool csv) {
    const QVariant v = row.value(kValue);
    if (v.isNull())
        return {};
    if (isDays(row))
        return QString::number(v.toDouble(), 'f', 1) + (csv ? QString() : QStringLiteral(" วัน"));
    return QString::number(v.toDouble(), 'f', 2);
}

}  // namespace

// A period needs both of its ends; if either date is invalid, both are cleared, which means every
// date. An interval of zero or less falls back to the site's recall years.
IndicatorRun indicatorRunOf(DataModule& dm, const screens::ProgrammeIndicatorsForm::Args& args) {
    IndicatorRun run;
    run.from = args.from;
    run.to = args.to;
    if (!run.from.isValid() || !run.to.isValid())
        run.from = run.to = QDate();
    run.unit = args.unit;
    run.year = args.year;
    run.interval = args.interval;
    if (run.interval <= 0)
        run.interval = dm.site().recallYears();
    return run;
}

ProgrammeIndicatorsFormLogic::ProgrammeIndicatorsFormLogic(DataModule& dm, Interaction& ui)
    : m_dm(dm), m_ui(ui) {}

// The figures are computed from the run that m_indicators keeps, so they match the criteria line
// that begin() built. The result is false when begin() rejects the run or when guarded reports a
// failure.
bool ProgrammeIndicatorsFormLogic::run(const IndicatorRun& run) {
    return begin(run) && guarded(m_ui, [&] { takeFigures(figuresOf(m_dm, m_indicators->run())); });
}

bool ProgrammeIndicatorsFormLogic::begin(const IndicatorRun& run) {
    // Rejects an interval outside 1 to 20 years, or a start after the end. A null start skips the
    // order check, because indicatorRunOf clears both ends together.
    if (run.interval < 1 || run.interval > 20 || (run.from.isValid() && run.from > run.to)) {
        m_ui.messageBox(caption(), QStringLiteral("ช่วงวันที่หรือระยะห่างการตรวจไม่ถูกต้อง โปรดตรวจสอบ"),
                        MessageTone::Red);
        return false;
    }
    // A new run clears the drilled row and the summary, so an index from the old figures is never
    // used against the new ones.
    m_indicators = std::make_unique<ProgrammeIndicators>(m_dm, run);
    m_drilled = -1;
    m_drillDown.close();
    m_summary = {};
    return guarded(m_ui, [&] { m_criteria = m_indicators->criteriaLine(); });
}

// Static: it builds its own ProgrammeIndicators from the database and the run alone, without the
// form's state.
SummaryTable ProgrammeIndicatorsFormLogic::figuresOf(DataModule& dm, const IndicatorRun& run) {
    return ProgrammeIndicators(dm, run).figures();
}

QVector<SummaryColumn> ProgrammeIndicatorsFormLogic::summaryColumns() {
    using F = SummaryColumn::Format;
    return {{QStringLiteral("ตัวชี้วัด"), QStringLiteral("DES")},
            {QStringLiteral("ตัวตั้ง"), QStringLiteral("NUM"), F::Count},
            {QStringLiteral("ตัวหาร"), QStringLiteral("DEN"), F::Count},
            {QStringLiteral("ร้อยละ/วัน"), kValue, F::Text},
            {QStringLiteral("ค่าที่ใช้เทียบ"), QStringLiteral("REFERENCE")}};
}

// VALUE has the Text format, so it goes through valueText; the other columns are formatted by
// their column's format.
QString ProgrammeIndicatorsFormLogic::cellText(const SummaryRow& row, const SummaryColumn& column) {
    if (column.field == kValue)
        return valueText(row, false);
    return summaryCellText(row.value(column.field), column.format);
}

// Gives nullopt when there is no run or the drilled index is outside the summary, so drilledWomen
// and drilledHpvTests are then both false.
std::optional<ProgrammeIndicators::Members> ProgrammeIndicatorsFormLogic::drilledMembers() const {
    if (!m_indicators || m_drilled < 0 || m_drilled >= m_summary.rows.size())
        return std::nullopt;
    return ProgrammeIndicators::membersOf(
        ProgrammeIndicators::Row(m_summary.rows[m_drilled].value(kCode).toInt()));
}

bool ProgrammeIndicatorsFormLogic::drilledWomen() const {
    return drilledMembers() == ProgrammeIndicators::Members::Women;
}

bool ProgrammeIndicatorsFormLogic::drilledHpvTests() const {
    return drilledMembers() == ProgrammeIndicators::Members::HpvTests;
}

// The row must be a valid index into m_summary; the callers check this. Women are opened with the
// texts of a RecallList on coverageRun(), so their ages and last screenings are those that
// coverage counted.
void ProgrammeIndicatorsFormLogic::openMembers(SearchResult& rows, int row, bool numerator) {
    const SummaryRow& summary = m_summary.rows[row];
    const SearchStatement members = m_indicators->membersOf(summary, numerator);
    switch (
        ProgrammeIndicators::membersOf(ProgrammeIndicators::Row(summary.value(kCode).toInt()))) {
        case ProgrammeIndicators::Members::Women:
            rows.open(m_dm.db(), members, RecallList::computedFields(),
                      RecallList(m_dm, m_indicators->coverageRun()).texts());
            break;
        case ProgrammeIndicators::Members::Requests:
            rows.open(m_dm.db(), members, RequestRows::computed(), RequestRows::compute(m_dm));
            break;
        case ProgrammeIndicators::Members::HpvTests:
            rows.open(m_dm.db(), members, ProgrammeIndicators::hpvTestFields(),
                      ProgrammeIndicators::hpvTestTexts());
            break;
    }
}

// The row and the side are recorded before opening, so drillDownTitle and a drilled printout refer
// to this choice.
bool ProgrammeIndicatorsFormLogic::showMembersOf(int row, bool numerator) {
    if (!m_indicators || row < 0 || row >= m_summary.rows.size())
        return false;
    m_drilled = row;
    m_numerator = numerator;
    return guarded(m_ui, [&] { openMembers(m_drillDown, row, numerator); });
}

// Acts only when the drilled list holds HPV tests. A member past the end gives a null row, which
// is ignored.
void ProgrammeIndicatorsFormLogic::openHpvTest(qsizetype member) {
    if (!drilledHpvTests())
        return;
    const SearchRow& row = m_drillDown.row(member);
    if (row.isNull())
        return;
    openScreen<screens::HpvTestForm>(m_ui, {row.text(db::hpv_tran::TR_NO)});
}

QString ProgrammeIndicatorsFormLogic::drillDownTitle() const {
    if (!m_indicators || m_drilled < 0 || m_drilled >= m_summary.rows.size())
        return {};
    // For example, the numerator of a row described as "X" is titled "X : ตัวตั้ง".
    return m_summary.rows[m_drilled].value(QStringLiteral("DES")).toString() +
           (m_numerator ? QStringLiteral(" : ตัวตั้ง") : QStringLiteral(" : ตัวหาร"));
}

const QVector<SearchColumn>& ProgrammeIndicatorsFormLogic::womenColumns() {
    static const QVector<SearchColumn> list = {
        {QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("full_name")},
        {QStringLiteral("เลขประจำตัวประชาชน"), db::pop_tran::ID_NO},
        {QStringLiteral("อายุ"), QStringLiteral("age")},
        {QStringLiteral("ที่อยู่"), QStringLiteral("full_addr")},
        {QStringLiteral("ตรวจครั้งล่าสุด"), QStringLiteral("last_date"), true},
        {QStringLiteral("ชนิดและผลการตรวจ"), QStringLiteral("last_screening")},
    };
    return list;
}

const QVector<SearchColumn>& ProgrammeIndicatorsFormLogic::hpvTestColumns() {
    static const QVector<SearchColumn> list = {
        {QStringLiteral("เลขที่การตรวจ"), db::hpv_tran::TR_NO},
        {QStringLiteral("วันที่เก็บตัวอย่าง"), db::hpv_tran::COLLECT_DATE, true},
        {QStringLiteral("วันที่รายงานผล"), db::hpv_tran::REPORT_DATE, true},
        {QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("full_name")},
        {QStringLiteral("เลขประจำตัวประชาชน"), db::hpv_tran::ID_NO},
        {QStringLiteral("อายุ"), db::hpv_tran::AGE, false, true},
        {QStringLiteral("วิธีเก็บ"), QStringLiteral("method_name")},
        {QStringLiteral("ผลการตรวจ"), QStringLiteral("result_name")},
        {QStringLiteral("ขั้นตอนต่อไป"), QStringLiteral("step_name")},
    };
    return list;
}

const QVector<SearchColumn>& ProgrammeIndicatorsFormLogic::requestColumns() {
    static const QVector<SearchColumn> list = {
        {QStringLiteral("เลขที่"), db::pap_tran::PAP_NO},
        {QStringLiteral("วันที่ป้ายเสมียร์"), db::pap_tran::OBTAIN_DATE, true},
        {QStringLiteral("วันที่รายงานผล"), db::pap_lab::REPORT_DATE, true},
        {QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("full_name")},
        {QStringLiteral("เลขประจำตัวประชาชน"), db::pap_tran::ID_NO},
        {QStringLiteral("ผลการตรวจ"), QStringLiteral("cate_name")},
    };
    return list;
}

ChartData ProgrammeIndicatorsFormLogic::chart() const {
    return m_indicators ? m_indicators->chart(m_summary) : ChartData{};
}

// With drilledDown and a drilled row, this prints the members' list in landscape; otherwise it
// prints the summary table, with the chart when there is one.
Report ProgrammeIndicatorsFormLogic::printout(bool drilledDown) {
    if (!m_indicators)
        return Report();
    AnalysisPrintHeading h = analysisPrintHeading(m_dm, heading(), m_criteria);
    const ReportFont body = analysisBodyFont();
    const ReportFont bold = analysisColumnFont();
    if (drilledDown && m_drilled >= 0) {
        h.groupLine = drillDownTitle();
        const QVector<SearchColumn>& columns = drilledWomen()      ? womenColumns()
                                               : drilledHpvTests() ? hpvTestColumns()
                                                                   : requestColumns();
        // Landscape: 277 mm shared by the columns, the names and addresses wider.
        QVector<double> widths;
        // The widths are in millimetres. The HPV list sums to 273 (nine columns, with the age at
        // 12 and the step at 50), the women's list to 249 and the requests' list to 225, all
        // within 277.
        for (const SearchColumn& c : columns)
            widths << (c.field == QLatin1String("full_addr")         ? 80
                       : c.field == QLatin1String("full_name")       ? 55
                       : c.field == QLatin1String("step_name")       ? 50
                       : c.narrow || c.field == QLatin1String("age") ? 12
                       : drilledHpvTests()                           ? 26
                                                                     : 34);
        QVector<PrintColumn> headings;
        double x = 0;
        for (int i = 0; i < columns.size(); ++i) {
            // Each heading is one millimetre narrower than its slot, which leaves a gap between
            // columns.
            headings << PrintColumn{columns[i].title, x, widths[i] - 1};
            x += widths[i];
        }
        Report r = analysisReport(h, headings, PageOrientation::Landscape);
        SearchResult rows;
        // The members are reopened into a local result, so printing never moves the screen's
        // m_drillDown.
        openMembers(rows, m_drilled, m_numerator);
        qint64 n = 0;
        // Reads rows until the first null one; n counts the printed rows for the total line.
        for (qsizetype i = 0; !rows.row(i).isNull(); ++i, ++n) {
            ReportBand& d = r.addDetail(kRow);
            for (int c = 0; c < columns.size(); ++c) {
                const QVariant v = rows.row(i).value(columns[c].field);
                // The women's, the requests' and the tests' ID_NO alike.
                const QString text = columns[c].field == db::pap_tran::ID_NO
                                         ? printedIdNo(v.toString())
                                         : columnText(v, columns[c].date);
                d.wrappedText(headings[c].x, 0, headings[c].width, kRow, text, body);
            }
        }
        r.summary.ruleAbove = true;
        r.summary.text(0, 1, 30, kRow, QStringLiteral("รวม"), bold);
        r.summary.text(30, 1, 30, kRow, printedCount(n), bold, TextAlign::Right);
        r.summary.height = kRow + 2;
        return r;
    }
    // Each column starts one millimetre after the previous one ends (0+78 to 79, 79+22 to 102, and
    // so on); the last one ends at 180.
    const QVector<PrintColumn> headings{{QStringLiteral("ตัวชี้วัด"), 0, 78},
                                        {QStringLiteral("ตัวตั้ง"), 79, 22, 0, TextAlign::Right},
                                        {QStringLiteral("ตัวหาร"), 102, 22, 0, TextAlign::Right},
                                        {QStringLiteral("ร้อยละ/วัน"), 125, 22, 0, TextAlign::Right},
                                        {QStringLiteral("ค่าที่ใช้เทียบ"), 149, 31}};
    Report r = analysisReport(h, headings);
    for (const SummaryRow& row : m_summary.rows) {
        // Each summary row is half a millimetre taller than a list row on each side, so a wrapped
        // description keeps clear of the next row.
        ReportBand& d = r.addDetail(kRow + 1);
        d.wrappedText(0, 0.5, 78, kRow, row.value(QStringLiteral("DES")).toString(), body);
        d.text(79, 0.5, 22, kRow, printedCount(row.value(QStringLiteral("NUM")).toLongLong()), body,
               TextAlign::Right);
        d.text(102, 0.5, 22, kRow, printedCount(row.value(QStringLiteral("DEN")).toLongLong()),
               body, TextAlign::Right);
        d.text(125, 0.5, 22, kRow, valueText(row, false), body, TextAlign::Right);
        d.wrappedText(149, 0.5, 31, kRow, row.value(QStringLiteral("REFERENCE")).toString(), body);
    }
    const ChartData c = chart();
    // The chart is drawn 90 tall from a height of 4 in the summary band, so the band is set to 98
    // only when a chart exists.
    if (!c.isEmpty()) {
        r.summary.chart(10, 4, 160, 90, c);
        r.summary.height = 98;
    }
    return r;
}

void ProgrammeIndicatorsFormLogic::print(bool drilledDown) {
    if (!m_indicators)
        return;
    showPrintout(m_ui, [&] { return printout(drilledDown); });
}

// Gives a header line taken from summaryColumns' titles, then one line per summary row, or nothing
// when no run has begun. NUM and DEN are plain numbers without printed grouping, and VALUE carries
// no unit word.
QVector<QStringList> ProgrammeIndicatorsFormLogic::csvLines() const {
    QVector<QStringList> lines;
    if (!m_indicators)
        return lines;
    QStringList titles;
    for (const SummaryColumn& c : summaryColumns())
        titles << c.title;
    lines << titles;
    for (const SummaryRow& row : m_summary.rows)
        lines << QStringList{row.value(QStringLiteral("DES")).toString(),
                             QString::number(row.value(QStringLiteral("NUM")).toLongLong()),
                             QString::number(row.value(QStringLiteral("DEN")).toLongLong()),
                             valueText(row, true),
                             row.value(QStringLiteral("REFERENCE")).toString()};
    return lines;
}

bool ProgrammeIndicatorsFormLogic::saveCsv() {
    if (!m_indicators)
        return false;
    // An empty result from saveCsvAs counts as not saved.
    return !saveCsvAs(m_ui, QStringLiteral("indicators.csv"), [&] { return csvLines(); }).isEmpty();
}

}  // namespace velmora
