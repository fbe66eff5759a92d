/*
 * Drives the HPV analysis form. runReport checks the report name, builds a fresh HpvAnalysis from
 * the run and clears the previous count, drill-down and summary. It then either counts and opens
 * the test list or reads the count table. Sorting, drilling into a summary row, printing and CSV
 * all work on the analysis and summary kept here, so a report must have begun first. Database
 * steps run under guarded, and its false return becomes the call's own.
 */
#include "HpvAnalysisFormLogic.h"

#include "AnalysisPrintout.h"
#include "HpvAnalysisPrintout.h"
#include "ReportCsv.h"

#include "platform/Guarded.h"
#include "platform/Interaction.h"
#include "records/DataModule.h"
#include "records/Schema.h"
#include "records/Screens.h"

#include <QLocale>

namespace velmora {

namespace {

namespace hpvt = db::hpv_tran;

// Aliases for the summary row fields (the value's text, its count, its share), which the columns,
// footers, sorting and the drill-down title all name.
const QString& kDes = summary::kName;
const QString& kNum = summary::kCount;
const QString& kPercent = summary::kShare;

}  // namespace

HpvAnalysisFormLogic::HpvAnalysisFormLogic(DataModule& dm, Interaction& ui)
    : SearchLogic(dm.db(), ui), m_dm(dm) {}

bool HpvAnalysisFormLogic::runReport(const HpvReportRun& run) {
    if (!beginReport(run))
        return false;
    return isList() ? search() : runSummary();
}

// An unknown name is refused before anything is reset, so the previous analysis and its grid stay
// as they were.
bool HpvAnalysisFormLogic::beginReport(const HpvReportRun& run) {
    if (!HpvAnalysis::reportNames().contains(run.reportName)) {
        m_ui.messageBox(caption(), QStringLiteral("รายงานนี้ยังไม่มีในโปรแกรมรุ่นนี้"), MessageTone::Red);
        return false;
    }
    // The analysis is replaced before the criteria line is worked out, so a failure there still
    // leaves the new run in place with an empty criteria line.
    m_analysis = std::make_unique<HpvAnalysis>(m_dm, run);
    m_heading = run.reportTitle;
    m_countKnown = false;
    m_drilled = -1;
    m_drillDown.close();
    m_summary = {};
    return guarded(m_ui, [&] { m_criteria = m_analysis->criteriaLine(); });
}

bool HpvAnalysisFormLogic::isList() const {
    return m_analysis && HpvAnalysis::isList(m_analysis->run().reportName);
}

bool HpvAnalysisFormLogic::search() {
    if (!isList())
        return false;
    // Clearing the flag makes each search count again; because of the &&, a failed count keeps the
    // list from opening.
    m_countKnown = false;
    return knowCount() && openList();
}

bool HpvAnalysisFormLogic::openList() {
    if (!isList())
        return false;
    return openResult(m_analysis->testList(), HpvAnalysis::testFields(), HpvAnalysis::testTexts());
}

qint64 HpvAnalysisFormLogic::countOf(DataModule& dm, const HpvReportRun& run) {
    return HpvAnalysis(dm, run).testCount();
}

void HpvAnalysisFormLogic::takeCount(qint64 n) {
    m_count = n;
    m_countKnown = true;
}

// Counts at most once per search. It returns true at once for a known count or a summary, which
// carries its own total.
bool HpvAnalysisFormLogic::knowCount() {
    if (m_countKnown || !isList())
        return true;
    return guarded(m_ui, [&] { takeCount(m_analysis->testCount()); });
}

// Expects an analysis. The assignment sits inside the guarded step, so a failed query leaves the
// summary as it was; beginReport has already emptied it.
bool HpvAnalysisFormLogic::runSummary() {
    return guarded(m_ui, [&] { m_summary = summaryOf(m_dm, m_analysis->run()); });
}

SummaryTable HpvAnalysisFormLogic::summaryOf(DataModule& dm, const HpvReportRun& run) {
    const HpvAnalysis analysis(dm, run);
    return analysis.counts();
}

const QVector<SearchColumn>& HpvAnalysisFormLogic::listColumns() {
    static const QVector<SearchColumn> columns = {
        {QStringLiteral("วันที่เก็บตัวอย่าง"), hpvt::COLLECT_DATE, true},
        {QStringLiteral("เลขที่การตรวจ"), hpvt::TR_NO},
        {QStringLiteral("ชื่อ-นามสกุล"), hpvfield::kFullName},
        {.title = QStringLiteral("อายุ"), .field = hpvt::AGE, .narrow = true},
        {QStringLiteral("หน่วยบริการ"), hpvfield::kUnitName},
        {QStringLiteral("วิธีเก็บตัวอย่าง"), hpvfield::kMethodName},
        {QStringLiteral("ห้องปฏิบัติการ"), hpvfield::kLabName},
        {QStringLiteral("วันที่รายงานผล"), hpvt::REPORT_DATE, true},
        {QStringLiteral("ผลการตรวจ"), hpvfield::kResultName},
        {QStringLiteral("ขั้นตอนต่อไป"), hpvfield::kStepName},
    };
    return columns;
}

QVector<SummaryColumn> HpvAnalysisFormLogic::summaryColumns() const {
    using F = SummaryColumn::Format;
    if (!m_analysis || isList())
        return {};
    const QString report = m_analysis->run().reportName;
    return {{HpvAnalysis::valueTitle(report), kDes},
            {HpvAnalysis::countTitle(report), kNum, F::Count},
            {QStringLiteral("ร้อยละ"), kPercent, F::Percent}};
}

// The list shows its count under the test number only once it is known. A count table shows a
// share of 100, or 0 when the total is 0, so an empty table claims no full share.
QHash<QString, QString> HpvAnalysisFormLogic::footers() const {
    QHash<QString, QString> f;
    if (!m_analysis)
        return f;
    if (isList()) {
        f.insert(hpvt::TR_NO, m_countKnown ? countText(m_count) : QString());
        return f;
    }
    f.insert(kDes, QStringLiteral("รวม"));
    f.insert(kNum, countText(m_summary.totalCount));
    f.insert(kPercent, shareText(m_summary.totalCount > 0 ? 100.0 : 0.0));
    return f;
}

// A summary re-reads its table in the new order. The list accepts only fields testListOrder can
// sort by, and it reopens without recounting.
bool HpvAnalysisFormLogic::sortByField(const QString& field) {
    if (!m_analysis)
        return false;
    if (!isList())
        return orderSummaryBy(field) && runSummary();
    if (!HpvAnalysis::testListOrder(field))
        return false;
    m_analysis->run().orderField = field;
    // The same rows in another order: their count stays.
    return openList();
}

bool HpvAnalysisFormLogic::orderSummaryBy(const QString& field) {
    if (!m_analysis || isList())
        return false;
    HpvReportRun& run = m_analysis->run();
    // The value column orders by the values themselves, the figures by count.
    if (field == kDes)
        run.orderField.clear();
    else if (field == kNum || field == kPercent)
        run.orderField = kNum;
    else
        return false;
    // Once the rows come back in a new order, the drilled index would name another value, so the
    // drill-down is dropped.
    m_drilled = -1;
    m_drillDown.close();
    return true;
}

// The row index is stored before the query runs, so drillDownTitle names that row even if opening
// its tests fails.
bool HpvAnalysisFormLogic::showTestsOf(int row) {
    if (!m_analysis || isList() || row < 0 || row >= m_summary.rows.size())
        return false;
    m_drilled = row;
    return guarded(m_ui, [&] {
        m_drillDown.open(m_dm.db(), m_analysis->testsOf(m_summary.rows[row]),
                         HpvAnalysis::testFields(), HpvAnalysis::testTexts());
    });
}

// Empty when no row is drilled or the index no longer fits the current table.
QString HpvAnalysisFormLogic::drillDownTitle() const {
    if (!m_analysis || m_drilled < 0 || m_drilled >= m_summary.rows.size())
        return {};
    return HpvAnalysis::valueTitle(m_analysis->run().reportName) + QStringLiteral(" : ") +
           m_summary.rows[m_drilled].value(kDes).toString();
}

void HpvAnalysisFormLogic::openTest(const QString& trNo) {
    if (trNo.isEmpty())
        return;
    openScreen<screens::HpvTestForm>(m_ui, {trNo});
}

ChartData HpvAnalysisFormLogic::chart() const {
    return m_analysis ? m_analysis->chart(m_summary) : ChartData{};
}

// With drilledDown and a valid drilled row, only that row's tests print. Otherwise the list prints
// its rows and a summary prints its table and chart. knowCount must succeed first.
Report HpvAnalysisFormLogic::printout(bool drilledDown) {
    if (!m_analysis || !knowCount())
        return Report();
    AnalysisPrintHeading heading = analysisPrintHeading(m_dm, m_heading, m_criteria);
    const bool level =
        drilledDown && !isList() && m_drilled >= 0 && m_drilled < m_summary.rows.size();
    if (isList() || level) {
        // Read afresh beside the rows the grid has read so far, as the pages are laid out.
        if (level) {
            heading.groupLine = drillDownTitle();
            // m_printRows is a member because the layout reads rows as it reaches them, after this
            // call has returned.
            m_printRows.open(m_dm.db(), m_analysis->testsOf(m_summary.rows[m_drilled]),
                             HpvAnalysis::testFields(), HpvAnalysis::testTexts());
        } else {
            m_printRows.open(m_dm.db(), m_analysis->testList(), HpvAnalysis::testFields(),
                             HpvAnalysis::testTexts());
        }
        return HpvAnalysisPrintout::tests(heading, m_printRows);
    }
    return HpvAnalysisPrintout::counts(heading,
                                       HpvAnalysis::valueTitle(m_analysis->run().reportName),
                                       m_summary, m_summary.totalCount, chart());
}

void HpvAnalysisFormLogic::print(bool drilledDown) {
    if (!m_analysis)
        return;
    showPrintout(m_ui, [&] { return printout(drilledDown); });
}

// The list writes every matching row and then a total line: รวม in the first cell and the count
// under the footer column. A count table reuses the grid's columns and footers.
QVector<QStringList> HpvAnalysisFormLogic::csvLines() {
    QVector<QStringList> lines;
    if (!m_analysis || !knowCount())
        return lines;
    if (isList()) {
        // Read afresh: the grid's own result stays as far as the grid has read it.
        SearchResult rows;
        rows.open(m_dm.db(), m_analysis->testList(), HpvAnalysis::testFields(),
                  HpvAnalysis::testTexts());
        lines = csvListLines(listColumns(), rows);
        QStringList total(listColumns().size());
        total[0] = QStringLiteral("รวม");
        total[listFooterColumn()] = QString::number(m_count);
        lines << total;
        return lines;
    }
    return csvSummaryLines(summaryColumns(), m_summary, footers(), csvFigure);
}

// The default file name is the report name plus .csv. Success means saveCsvAs returned a non-empty
// string.
bool HpvAnalysisFormLogic::saveCsv() {
    if (!m_analysis)
        return false;
    return !saveCsvAs(m_ui, m_analysis->run().reportName + QStringLiteral(".csv"), [&] {
                return csvLines();
            }).isEmpty();
}

}  // namespace velmora
