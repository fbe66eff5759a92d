/*
 * Runs one VIA analysis report at a time and keeps what the form shows: a ViaAnalysis built from
 * the run, the heading and criteria line, the list's count or the summary table, the drilled row
 * and its screenings. beginReport must come first, since every other method returns false, empty
 * or nothing while m_analysis is null. The list (via_list1) goes through search(), which counts
 * and then opens the rows. Every other report goes through runSummary(). The printout and the CSV
 * read the rows again on their own SearchResult and leave the grid's result as it is.
 */
#include "ViaAnalysisFormLogic.h"

#include "AnalysisPrintout.h"
#include "ReportCsv.h"
#include "ViaAnalysisPrintout.h"

#include "platform/Guarded.h"
#include "platform/Interaction.h"
#include "platform/SqlQuery.h"
#include "platform/ThaiCalendar.h"
#include "records/DataModule.h"
#include "records/Schema.h"

#include <QLocale>

namespace velmora {

namespace {

// Short aliases for the summary field names, used as the keys of summary columns, rows and
// footers.
const QString& kDes = summary::kName;
const QString& kNum = summary::kCount;
const QString& kPercent = summary::kShare;

}  // namespace

ViaAnalysisFormLogic::ViaAnalysisFormLogic(DataModule& dm, Interaction& ui)
    : SearchLogic(dm.db(), ui), m_dm(dm) {}

bool ViaAnalysisFormLogic::runReport(const ViaReportRun& run) {
    if (!beginReport(run))
        return false;
    // The list needs its count and its rows. Any other report needs only the summary figures.
    return isList() ? search() : runSummary();
}

bool ViaAnalysisFormLogic::beginReport(const ViaReportRun& run) {
    // An unknown report name shows the message and leaves the previous run's state untouched.
    if (!ViaAnalysis::reportNames().contains(run.reportName)) {
        m_ui.messageBox(caption(), QStringLiteral("รายงานนี้ยังไม่มีในโปรแกรมรุ่นนี้"), MessageTone::Red);
        return false;
    }
    // Clears everything left from the previous run (count, drilled row, drill-down rows, summary)
    // so nothing stale shows before the new figures arrive.
    m_analysis = std::make_unique<ViaAnalysis>(m_dm, run);
    m_heading = run.reportTitle;
    m_countKnown = false;
    m_drilled = -1;
    m_drillDown.close();
    m_summary = {};
    // The criteria line can query the database, so it is read inside guarded, which turns a
    // failure into false.
    return guarded(m_ui, [&] { m_criteria = m_analysis->criteriaLine(); });
}

bool ViaAnalysisFormLogic::isList() const {
    // False also when no report has begun.
    return m_analysis && m_analysis->run().reportName == QLatin1String("via_list1");
}

bool ViaAnalysisFormLogic::search() {
    if (!isList())
        return false;
    // Resetting the flag makes knowCount read the count again, even when an earlier run already
    // knew it.
    m_countKnown = false;
    return knowCount() && openList();
}

bool ViaAnalysisFormLogic::openList() {
    if (!isList())
        return false;
    return openResult(m_analysis->screeningList(), ViaAnalysis::screeningFields(),
                      ViaAnalysis::screeningTexts(m_dm));
}

// Works on the data module it is given, not m_dm, so a worker with its own module can call it.
qint64 ViaAnalysisFormLogic::countOf(DataModule& dm, const ViaReportRun& run) {
    return ViaAnalysis(dm, run).screeningCount();
}

void ViaAnalysisFormLogic::takeCount(qint64 n) {
    m_count = n;
    // Once set, knowCount no longer queries, so a count taken from the background is used as it
    // is.
    m_countKnown = true;
}

bool ViaAnalysisFormLogic::knowCount() {
    // Summaries have no list count, so they report success without a query.
    if (m_countKnown || !isList())
        return true;
    return guarded(m_ui, [&] { takeCount(m_analysis->screeningCount()); });
}

bool ViaAnalysisFormLogic::runSummary() {
    return guarded(m_ui, [&] { m_summary = summaryOf(m_dm, m_analysis->run()); });
}

SummaryTable ViaAnalysisFormLogic::summaryOf(DataModule& dm, const ViaReportRun& run) {
    const ViaAnalysis analysis(dm, run);
    // via_list4 is the per-provider table. Every other summary report is one of the count reports.
    return run.reportName == QLatin1String("via_list4") ? analysis.providers() : analysis.counts();
}

// Built once and shared. Column 1 (VIA_NO) is where listFooterColumn() puts the count, and
// csvLines relies on the same position.
const QVector<SearchColumn>& ViaAnalysisFormLogic::listColumns() {
    static const QVector<SearchColumn> columns = {
        {QStringLiteral("วันที่รับบริการ"), db::via_tran::TR_DATE, true},
        {QStringLiteral("หมายเลขเอกสาร"), db::via_tran::VIA_NO},
        {QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("full_name")},
        {.title = QStringLiteral("อายุ"), .field = db::via_tran::AGE, .narrow = true},
        {QStringLiteral("ที่อยู่"), QStringLiteral("changwat")},
        {QStringLiteral("ผล VIA"), QStringLiteral("via")},
        {QStringLiteral("สถานะ"), QStringLiteral("via_status_name")},
        {QStringLiteral("สรุป"), QStringLiteral("via_sum_name")},
    };
    return columns;
}

// Same columns as the list, with the document number first.
const QVector<SearchColumn>& ViaAnalysisFormLogic::drillDownColumns() {
    static const QVector<SearchColumn> columns = {
        {QStringLiteral("หมายเลขเอกสาร"), db::via_tran::VIA_NO},
        {QStringLiteral("วันที่รับบริการ"), db::via_tran::TR_DATE, true},
        {QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("full_name")},
        {.title = QStringLiteral("อายุ"), .field = db::via_tran::AGE, .narrow = true},
        {QStringLiteral("ที่อยู่"), QStringLiteral("changwat")},
        {QStringLiteral("ผล VIA"), QStringLiteral("via")},
        {QStringLiteral("สถานะ"), QStringLiteral("via_status_name")},
        {QStringLiteral("สรุป"), QStringLiteral("via_sum_name")},
    };
    return columns;
}

bool ViaAnalysisFormLogic::isPositive(const SearchRow& row) {
    return row.text(db::via_tran::VIA_RESULT) == QLatin1String("2");
}

QString ViaAnalysisFormLogic::cellText(const QVariant& value, bool date) {
    return columnText(value, date);
}

QVector<SummaryColumn> ViaAnalysisFormLogic::summaryColumns() const {
    using F = SummaryColumn::Format;
    // Empty for the list, which uses listColumns instead.
    if (!m_analysis || isList())
        return {};
    const QString report = m_analysis->run().reportName;
    QVector<SummaryColumn> columns{
        {ViaAnalysis::valueTitle(report), kDes},
        {QStringLiteral("จำนวนผู้รับบริการ"), kNum, F::Count},
    };
    // Only the count reports carry a share column. The provider table has value and count only.
    if (report != QLatin1String("via_list4"))
        columns << SummaryColumn{QStringLiteral("ร้อยละ"), kPercent, F::Percent};
    return columns;
}

QHash<QString, QString> ViaAnalysisFormLogic::footers() const {
    QHash<QString, QString> f;
    if (!m_analysis)
        return f;
    if (isList()) {
        // The list footer stays empty until the count is known, so a background count fills it in
        // later.
        f.insert(db::via_tran::VIA_NO, m_countKnown ? countText(m_count) : QString());
        return f;
    }
    const QString report = m_analysis->run().reportName;
    f.insert(kDes, QStringLiteral("รวม"));
    f.insert(kNum, countText(m_summary.totalCount));
    // The reasons may add up to more than the screenings: their shares have no total.
    if (report != QLatin1String("via_list4") && report != QLatin1String("via_refer_reason"))
        f.insert(kPercent, shareText(m_summary.totalCount > 0 ? 100.0 : 0.0));
    return f;
}

bool ViaAnalysisFormLogic::sortByField(const QString& field) {
    if (!m_analysis)
        return false;
    if (!isList())
        return orderSummaryBy(field) && runSummary();
    // A field the list cannot sort by leaves the order as it was.
    if (!ViaAnalysis::screeningListOrder(field))
        return false;
    m_analysis->run().orderField = field;
    // The same rows in another order: their count stays.
    return openList();
}

bool ViaAnalysisFormLogic::orderSummaryBy(const QString& field) {
    if (!m_analysis || isList())
        return false;
    ViaReportRun& run = m_analysis->run();
    // The value column orders by the values themselves (codes, months, names), the figures
    // by count.
    if (field == kDes || field == QLatin1String("code"))
        run.orderField.clear();
    else if (field == kNum || field == kPercent)
        run.orderField = kNum;
    else
        return false;
    // Reordering moves rows, so the drilled index would point at a different row. The drill-down
    // is dropped.
    m_drilled = -1;
    m_drillDown.close();
    return true;
}

bool ViaAnalysisFormLogic::showScreeningsOf(int row) {
    // An index outside the current summary rows is refused before anything changes.
    if (!m_analysis || isList() || row < 0 || row >= m_summary.rows.size())
        return false;
    // m_drilled is set before the read, so drillDownTitle and the printout name this row.
    m_drilled = row;
    return guarded(m_ui, [&] {
        m_drillDown.open(m_dm.db(), m_analysis->screeningsOf(m_summary.rows[row]),
                         ViaAnalysis::screeningFields(), ViaAnalysis::screeningTexts(m_dm));
    });
}

QString ViaAnalysisFormLogic::drillDownTitle() const {
    if (!m_analysis || m_drilled < 0 || m_drilled >= m_summary.rows.size())
        return {};
    return ViaAnalysis::valueTitle(m_analysis->run().reportName) + QStringLiteral(" : ") +
           m_summary.rows[m_drilled].value(kDes).toString();
}

ChartData ViaAnalysisFormLogic::chart() const {
    return m_analysis ? m_analysis->chart(m_summary) : ChartData{};
}

Report ViaAnalysisFormLogic::printout(bool drilledDown) {
    // Counts the list first when the count is not yet known. A failed count gives an empty Report.
    if (!m_analysis || !knowCount())
        return Report();
    AnalysisPrintHeading heading = analysisPrintHeading(m_dm, m_heading, m_criteria);
    // The drilled level needs both the request and a valid drilled row. Otherwise a drilledDown
    // request prints the summary.
    const bool level =
        drilledDown && !isList() && m_drilled >= 0 && m_drilled < m_summary.rows.size();
    if (isList() || level) {
        // Read afresh beside the rows the grid has read so far, as the pages are laid out.
        SearchResult& rows = m_printRows;
        if (level) {
            heading.groupLine = drillDownTitle();
            rows.open(m_dm.db(), m_analysis->screeningsOf(m_summary.rows[m_drilled]),
                      ViaAnalysis::screeningFields(), ViaAnalysis::screeningTexts(m_dm));
        } else {
            rows.open(m_dm.db(), m_analysis->screeningList(), ViaAnalysis::screeningFields(),
                      ViaAnalysis::screeningTexts(m_dm));
        }
        return ViaAnalysisPrintout::screenings(heading, rows);
    }
    const QString report = m_analysis->run().reportName;
    // The last bool asks for the share column, matching summaryColumns: every report except
    // via_list4.
    return ViaAnalysisPrintout::counts(heading, ViaAnalysis::valueTitle(report), m_summary,
                                       m_summary.totalCount, report != QLatin1String("via_list4"),
                                       chart());
}

void ViaAnalysisFormLogic::print(bool drilledDown) {
    if (!m_analysis)
        return;
    // The printout is built inside showPrintout, which receives it through the lambda.
    showPrintout(m_ui, [&] { return printout(drilledDown); });
}

QVector<QStringList> ViaAnalysisFormLogic::csvLines() {
    QVector<QStringList> lines;
    // Nothing is written when no run has begun or the count failed.
    if (!m_analysis || !knowCount())
        return lines;
    if (isList()) {
        // Read afresh: the grid's own result stays as far as the grid has read it.
        SearchResult rows;
        rows.open(m_dm.db(), m_analysis->screeningList(), ViaAnalysis::screeningFields(),
                  ViaAnalysis::screeningTexts(m_dm));
        lines = csvListLines(listColumns(), rows);
        // One cell per list column, all empty except two. With the 8 list columns and 123
        // screenings this gives "รวม", "123" and six empty cells.
        QStringList total(listColumns().size());
        total[0] = QStringLiteral("รวม");
        total[listFooterColumn()] = QString::number(m_count);
        lines << total;
        return lines;
    }
    // A summary's CSV reuses the screen's columns and footers, so both show the same figures.
    return csvSummaryLines(summaryColumns(), m_summary, footers(), csvFigure);
}

bool ViaAnalysisFormLogic::saveCsv() {
    if (!m_analysis)
        return false;
    // Suggests "<reportName>.csv", e.g. "via_list1.csv". A non-empty result from saveCsvAs counts
    // as saved.
    return !saveCsvAs(m_ui, m_analysis->run().reportName + QStringLiteral(".csv"), [&] {
                return csvLines();
            }).isEmpty();
}

}  // namespace velmora
