/*
 * Drives the Pap smear analysis screen. A chosen report is checked and wrapped in a PapAnalysis,
 * then either opened as a row list (the request list, referrals, treatments) or computed into a
 * SummaryTable. Summary rows can be drilled: pap_list9 and pap_list10 first into a breakdown table
 * and then into the requests of one of its items, the other summaries straight into their
 * requests. The analysis, summary, breakdown, drilled indexes, drill statement and cursors are
 * shared state that the chart, CSV text and printouts all read back. beginReport must succeed
 * before the rest does anything; most methods return early while no analysis exists.
 */
#include "PapAnalysisFormLogic.h"

#include "platform/WorkerCursor.h"

#include "PapReportPrintouts.h"
#include "ReferralTreatmentRows.h"
#include "ReportCsv.h"
#include "RequestRows.h"

#include "platform/Guarded.h"
#include "platform/Interaction.h"
#include "platform/SqlQuery.h"
#include "platform/ThaiCalendar.h"
#include "records/DataModule.h"
#include "records/Schema.h"
#include "records/Screens.h"

#include <QLocale>

namespace velmora {

namespace {

// The four staff reports share staff() in PapAnalysis, one column layout, the MNUM footer and the
// staff print layout.
bool isStaff(const QString& report) {
    return report == QLatin1String("pap_list5") || report == QLatin1String("pap_list6") ||
           report == QLatin1String("pap_list7") || report == QLatin1String("pap_list8");
}

// Compares against a Latin-1 literal, so every key passed here is plain ASCII.
bool isReport(const QString& report, const char* key) {
    return report == QLatin1String(key);
}

// Adds up one field over every row; a row without the field adds 0 because an invalid QVariant
// converts to 0.
qint64 sumOf(const SummaryTable& t, const char* field) {
    qint64 sum = 0;
    for (const SummaryRow& row : t.rows)
        sum += row.value(QString::fromLatin1(field)).toLongLong();
    return sum;
}

}  // namespace

// Formats one summary cell: null or invalid values give an empty cell, so a missing footer or
// share shows blank rather than 0.
QString summaryCellText(const QVariant& v, SummaryColumn::Format format) {
    if (v.isNull() || !v.isValid())
        return {};
    switch (format) {
        case SummaryColumn::Format::Count:
            return countText(v.toLongLong());
        case SummaryColumn::Format::Percent:
            return shareText(v.toDouble());
        case SummaryColumn::Format::Text:
            // Text leaves the switch and falls through to the plain string below.
            break;
    }
    return v.toString();
}

PapAnalysisFormLogic::PapAnalysisFormLogic(DataModule& dm, Interaction& ui)
    : SearchLogic(dm.db(), ui), m_dm(dm) {}

const QStringList& PapAnalysisFormLogic::reportNames() {
    // Function-local static built once; beginReport rejects any name outside this list.
    static const QStringList reports = {
        QStringLiteral("pap_list1"),  QStringLiteral("pap_list2"), QStringLiteral("pap_list2_2"),
        QStringLiteral("pap_list4"),  QStringLiteral("pap_list5"), QStringLiteral("pap_list6"),
        QStringLiteral("pap_list7"),  QStringLiteral("pap_list8"), QStringLiteral("pap_list9"),
        QStringLiteral("pap_list10"), QStringLiteral("pap_spec"),  QStringLiteral("pap_refer"),
        QStringLiteral("pap_fu")};
    return reports;
}

bool PapAnalysisFormLogic::runReport(const PapReportRun& run) {
    if (!beginReport(run))
        return false;
    // beginReport must run first so m_analysis matches the run; list reports then query rows, the
    // rest compute a summary table.
    return isList() ? search() : runSummary();
}

bool PapAnalysisFormLogic::beginReport(const PapReportRun& run) {
    // An unknown name leaves the previous analysis and its levels untouched.
    if (!reportNames().contains(run.reportName)) {
        m_ui.messageBox(caption(), QStringLiteral("ไม่มีรายงานนี้"), MessageTone::Red);
        return false;
    }
    m_analysis = std::make_unique<PapAnalysis>(m_dm, run);
    // The referral and treatment lists start in date order.
    if (isReport(run.reportName, "pap_refer") || isReport(run.reportName, "pap_fu"))
        m_analysis->run().orderField.clear();
    // pap_spec replaces this title once its summary is known, in takeSummary.
    m_heading = run.reportTitle;
    // A new run may select other requests, so any cached counts are stale.
    m_countsKnown = false;
    // Drops drill state of the previous report so its row indexes are never applied to the new
    // summary.
    closeLevels();
    // The result of guarded decides whether the report counts as begun.
    return guarded(m_ui, [&] { m_criteria = m_analysis->criteriaLine(); });
}

QString PapAnalysisFormLogic::reportName() const {
    // Empty before any report is begun, so every isReport check then fails.
    return m_analysis ? m_analysis->run().reportName : QString();
}

void PapAnalysisFormLogic::closeLevels() {
    // -1 marks no drilled row or item; showRequestsOfItem and the print levels test for it.
    m_drilled = m_drilledItem = -1;
    m_breakdown = {};
    m_drillDown.close();
    m_drillStatement.reset();
}

bool PapAnalysisFormLogic::isList() const {
    const QString report = reportName();
    return isReport(report, "pap_list1") || isReport(report, "pap_refer") ||
           isReport(report, "pap_fu");
}

// Referral and treatment lists open directly; the request list first recounts, then opens. Any
// summary report returns false here.
bool PapAnalysisFormLogic::search() {
    const QString report = reportName();
    if (isReport(report, "pap_refer"))
        return openResult(m_analysis->referrals(), ReferralRows::computed(),
                          ReferralRows::compute());
    if (isReport(report, "pap_fu"))
        return openResult(m_analysis->treatments(), TreatmentRows::computed(),
                          TreatmentRows::compute(m_dm));
    if (!isReport(report, "pap_list1"))
        return false;
    // Forces knowCounts to query again, since a new search may follow a changed run.
    m_countsKnown = false;
    return knowCounts() && openList();
}

bool PapAnalysisFormLogic::openList() {
    // Lets callers reopen any list; only the request list skips the recount, which sortByField
    // relies on to keep counts across a reorder.
    if (!isReport(reportName(), "pap_list1"))
        return search();
    return openResult(m_analysis->requestList(), RequestRows::computed(),
                      RequestRows::compute(m_dm));
}

// Static and built on its own PapAnalysis, so counts can be taken from a run without this form's
// state and then handed to takeCounts.
PapAnalysis::RequestCounts PapAnalysisFormLogic::countsOf(DataModule& dm, const PapReportRun& run) {
    return PapAnalysis(dm, run).requestCounts();
}

void PapAnalysisFormLogic::takeCounts(PapAnalysis::RequestCounts counts) {
    m_counts = counts;
    m_countsKnown = true;
}

bool PapAnalysisFormLogic::knowCounts() {
    // Counts matter only for the request list; other reports and already known counts need no
    // query.
    if (m_countsKnown || !isReport(reportName(), "pap_list1"))
        return true;
    return guarded(m_ui, [&] { takeCounts(m_analysis->requestCounts()); });
}

const QVector<SearchColumn>& PapAnalysisFormLogic::listColumns() const {
    const QString report = reportName();
    if (isReport(report, "pap_refer"))
        return referralColumns();
    if (isReport(report, "pap_fu"))
        return treatmentColumns();
    // The request list and any other report fall back to the request columns.
    return requestColumns();
}

// Returns the field whose column carries the footer and the text to put there; for the request
// list the text stays empty until counts are known.
std::pair<QString, QString> PapAnalysisFormLogic::listFooter() {
    const QString report = reportName();
    if (isReport(report, "pap_refer"))
        return {db::refer_tran::TR_DATE,
                QStringLiteral("รวม ") + countText(rowCount()) + QStringLiteral(" ราย")};
    if (isReport(report, "pap_fu"))
        return {db::pap_activity::TR_DATE,
                QStringLiteral("รวม ") + countText(rowCount()) + QStringLiteral(" ครั้ง")};
    return {db::pap_tran::PAP_NO, m_countsKnown ? countText(m_counts.total) : QString()};
}

bool PapAnalysisFormLogic::runSummary() {
    // guarded wraps the query so a failure leaves m_summary unchanged.
    return guarded(m_ui, [&] { takeSummary(summaryOf(m_dm, m_analysis->run())); });
}

// Static so it needs only the run; list reports and unknown names give an empty table.
SummaryTable PapAnalysisFormLogic::summaryOf(DataModule& dm, const PapReportRun& run) {
    const PapAnalysis analysis(dm, run);
    const QString& report = run.reportName;
    if (report == QLatin1String("pap_list2"))
        return analysis.ageBands();
    if (report == QLatin1String("pap_list2_2"))
        return analysis.ageBandsInArea();
    if (report == QLatin1String("pap_list4"))
        return analysis.reasons();
    if (isStaff(report))
        return analysis.staff();
    if (isReport(report, "pap_list9"))
        return analysis.adequacy();
    if (isReport(report, "pap_list10"))
        return analysis.categories();
    if (report == QLatin1String("pap_spec"))
        return analysis.yearlySummary();
    return {};
}

void PapAnalysisFormLogic::takeSummary(SummaryTable summary) {
    m_summary = std::move(summary);
    // The yearly heading quotes the target population in totalCount, so it is rebuilt from every
    // new summary.
    if (reportName() == QLatin1String("pap_spec"))
        m_heading = m_analysis->yearlyHeading(m_summary.totalCount);
}

const QVector<SearchColumn>& PapAnalysisFormLogic::requestColumns() {
    // Function-local statics, so the references returned stay valid for the program's life.
    static const QVector<SearchColumn> columns = {
        {QStringLiteral("Ref.Pap No"), QStringLiteral("full_pap")},
        {QStringLiteral("Pap No"), db::pap_tran::PAP_NO},
        {QStringLiteral("HN"), db::pap_tran::HN_NO},
        {QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("full_name")},
        {.title = QStringLiteral("อายุ"), .field = db::pap_tran::AGE, .narrow = true},
        {QStringLiteral("เหตุผลในการทำ\nPap smear"), QStringLiteral("reason")},
        {QStringLiteral("Specimen Adequacy"), QStringLiteral("adequacy_name")},
        {QStringLiteral("General Categorization"), QStringLiteral("result")},
        {QStringLiteral("ที่อยู่"), QStringLiteral("changwat")},
    };
    return columns;
}

const QVector<SearchColumn>& PapAnalysisFormLogic::drillDownColumns() {
    // Unlike the request list, the drill-down shows adeq_result and full_addr and has no reason
    // column.
    static const QVector<SearchColumn> columns = {
        {QStringLiteral("Ref.Pap No"), QStringLiteral("full_pap")},
        {QStringLiteral("Pap No"), db::pap_tran::PAP_NO},
        {QStringLiteral("HN"), db::pap_tran::HN_NO},
        {QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("full_name")},
        {.title = QStringLiteral("อายุ"), .field = db::pap_tran::AGE, .narrow = true},
        {QStringLiteral("Specimen adequacy"), QStringLiteral("adeq_result")},
        {QStringLiteral("General Cate."), QStringLiteral("result")},
        {QStringLiteral("ที่อยู่"), QStringLiteral("full_addr")},
    };
    return columns;
}

const QVector<SearchColumn>& PapAnalysisFormLogic::referralColumns() {
    static const QVector<SearchColumn> columns = {
        {QStringLiteral("ชื่อ-นามสกุลผู้ป่วย"), QStringLiteral("full_name")},
        {QStringLiteral("เลขประจำตัวประชาชน"), QStringLiteral("id_text")},
        {QStringLiteral("ส่งต่อไปที่"), db::refer_tran::REFER_TO_HOS_NAME},
        {QStringLiteral("วันที่ส่งต่อ"), db::refer_tran::TR_DATE, true},
        {QStringLiteral("เหตุผลในการส่งต่อ"), db::refer_tran::REASON_NAME},
    };
    return columns;
}

const QVector<SearchColumn>& PapAnalysisFormLogic::treatmentColumns() {
    static const QVector<SearchColumn> columns = {
        {QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("full_name")},
        {QStringLiteral("เลขประจำตัวประชาชน"), QStringLiteral("id_text")},
        {QStringLiteral("วันที่"), db::pap_activity::TR_DATE, true},
        {QStringLiteral("สถานที่รักษา"), QStringLiteral("place")},
        {QStringLiteral("วิธีการรักษา"), QStringLiteral("treat")},
        {QStringLiteral("ผลการรักษา"), QStringLiteral("sum_note")},
    };
    return columns;
}

QString PapAnalysisFormLogic::staffTitle() const {
    // pap_list5, and any other name, gets the default title.
    const QString report = m_analysis->run().reportName;
    if (report == QLatin1String("pap_list6"))
        return QStringLiteral("Screener");
    if (report == QLatin1String("pap_list7"))
        return QStringLiteral("Cytologist");
    if (report == QLatin1String("pap_list8"))
        return QStringLiteral("Pathologist");
    return QStringLiteral("ผู้ป้ายเสมียร์");
}

// Each layout's field names must match the keys the matching PapAnalysis method writes into its
// rows; list reports get none because they use listColumns.
QVector<SummaryColumn> PapAnalysisFormLogic::summaryColumns() const {
    using F = SummaryColumn::Format;
    const QString report = m_analysis ? m_analysis->run().reportName : QString();
    if (report == QLatin1String("pap_list2"))
        return {{QStringLiteral("อายุ"), db::pap_age::AGE_DESC},
                {QStringLiteral("ในพื้นที่"), QStringLiteral("INGRP"), F::Count},
                {QStringLiteral("นอกพื้นที่"), QStringLiteral("OUTGRP"), F::Count},
                {QStringLiteral("รวม"), QStringLiteral("MNUM"), F::Count}};
    if (report == QLatin1String("pap_list2_2"))
        return {{QStringLiteral("อายุ"), db::pap_age::AGE_DESC},
                {QStringLiteral("จำนวน\nประชากรในพื้นที่"), QStringLiteral("mpop"), F::Count},
                {QStringLiteral("จำนวน\nผู้รับบริการ"), QStringLiteral("MNUM"), F::Count},
                {QStringLiteral("ผลงาน\n(%)"), QStringLiteral("mpercent"), F::Percent}};
    if (report == QLatin1String("pap_list4"))
        return {{QStringLiteral("เหตุผลที่มาตรวจ Pap Smear"), QStringLiteral("reason_full")},
                {QStringLiteral("จำนวนผู้รับบริการ"), QStringLiteral("MNUM"), F::Count},
                {QStringLiteral("ร้อยละ"), QStringLiteral("mpercent"), F::Percent}};
    if (isStaff(report))
        return {{staffTitle(), QStringLiteral("name")},
                {QStringLiteral("จำนวนผู้รับบริการ"), QStringLiteral("MNUM"), F::Count}};
    if (isReport(report, "pap_list9"))
        return {{QStringLiteral("Specimen Adequacy"), QStringLiteral("adeq_full")},
                {QStringLiteral("จำนวนผู้รับบริการ"), QStringLiteral("MNUM"), F::Count},
                {QStringLiteral("ร้อยละ"), QStringLiteral("mpercent"), F::Percent}};
    if (isReport(report, "pap_list10"))
        return {{QStringLiteral("General Categorization"), QStringLiteral("DES")},
                {QStringLiteral("จำนวนผู้รับบริการ"), QStringLiteral("MNUM"), F::Count},
                {QStringLiteral("ร้อยละ"), QStringLiteral("mpercent"), F::Percent}};
    if (report == QLatin1String("pap_spec"))
        return {{QStringLiteral("เดือน"), QStringLiteral("month_full")},
                {QStringLiteral("จำนวนผู้รับบริการ"), QStringLiteral("CNT"), F::Count},
                {QStringLiteral("ผลงาน (%)"), QStringLiteral("percent"), F::Percent}};
    return {};
}

// Footer text by field name. In pap_list2_2 sumA is the population and sumB the women served, e.g.
// 50 of 200 gives 25.00; a population of 0 gives "0.00" instead of dividing by zero.
QHash<QString, QString> PapAnalysisFormLogic::footers() const {
    QHash<QString, QString> f;
    if (!m_analysis)
        return f;
    const QString report = m_analysis->run().reportName;
    const SummaryTable& t = m_summary;
    if (report == QLatin1String("pap_list2")) {
        // In pap_list2 sumA is the in-area count and sumB the out-of-area count, so their sum is
        // the grand total.
        f.insert(QStringLiteral("INGRP"), countText(t.sumA));
        f.insert(QStringLiteral("OUTGRP"), countText(t.sumB));
        f.insert(QStringLiteral("MNUM"), countText(t.sumA + t.sumB));
    } else if (report == QLatin1String("pap_list2_2")) {
        f.insert(db::pap_age::AGE_DESC, QStringLiteral("รวมกลุ่มเป้าหมาย"));
        f.insert(QStringLiteral("mpop"), countText(t.sumA));
        f.insert(QStringLiteral("MNUM"), countText(t.sumB));
        f.insert(QStringLiteral("mpercent"), t.sumA > 0
                                                 ? shareText(double(t.sumB) * 100 / double(t.sumA))
                                                 : QStringLiteral("0.00"));
    } else if (isStaff(report) || isReport(report, "pap_list9") || isReport(report, "pap_list10")) {
        f.insert(QStringLiteral("MNUM"), countText(t.sumA));
    } else if (report == QLatin1String("pap_spec")) {
        // sumA months' count over the target population, e.g. 30 of 120 gives 25.00; no target
        // gives "0.00".
        f.insert(QStringLiteral("CNT"), countText(t.sumA));
        f.insert(QStringLiteral("percent"),
                 t.totalCount > 0 ? shareText(double(t.sumA) * 100 / double(t.totalCount))
                                  : QStringLiteral("0.00"));
    } else if (report == QLatin1String("pap_list1")) {
        f.insert(db::pap_tran::PAP_NO, m_countsKnown ? countText(m_counts.total) : QString());
    }
    return f;
}

// Summaries change their order and are recomputed; lists map the clicked field to an order, and a
// field with none returns false without touching the run.
bool PapAnalysisFormLogic::sortByField(const QString& field) {
    if (!m_analysis)
        return false;
    if (!isList())
        return orderSummaryBy(field) && runSummary();
    PapReportRun& run = m_analysis->run();
    const QString report = run.reportName;
    const std::optional<QString> order =
        isReport(report, "pap_refer") ? PapAnalysis::referralOrder(field)
        : isReport(report, "pap_fu")  ? PapAnalysis::treatmentOrder(field)
                                      : PapAnalysis::requestListOrder(field);
    if (!order)
        return false;
    run.orderField = *order;
    // The same requests in another order: their counts stay.
    return isReport(report, "pap_list1") ? openList() : search();
}

// Maps a clicked column to an order key: pap_list2's age label sorts by FROM_AGE, pap_list4's
// reason text by code, staff columns by their own field. Other reports leave the key empty, which
// the whitelist below rejects.
bool PapAnalysisFormLogic::orderSummaryBy(const QString& field) {
    if (!m_analysis || isList())
        return false;
    PapReportRun& run = m_analysis->run();
    const QString report = run.reportName;
    QString order;
    if (report == QLatin1String("pap_list2"))
        order = field == db::pap_age::AGE_DESC ? db::pap_age::FROM_AGE.text() : field;
    else if (report == QLatin1String("pap_list4"))
        order = field == QLatin1String("reason_full") ? QStringLiteral("code") : field;
    else if (isStaff(report))
        order = field;
    // Only these keys reach the run's order, e.g. pap_list4 clicked on MNUM passes, on mpercent it
    // returns false.
    if (!QStringList{db::pap_age::FROM_AGE, QStringLiteral("MNUM"), QStringLiteral("INGRP"),
                     QStringLiteral("OUTGRP"), QStringLiteral("code"), QStringLiteral("name")}
             .contains(order))
        return false;
    run.orderField = order;
    // Reordering moves rows, so a drilled index would point at another row.
    closeLevels();
    return true;
}

bool PapAnalysisFormLogic::showRequestsOf(int row) {
    // Breakdown reports compute the breakdown table of the row; the requests come later through
    // showRequestsOfItem.
    if (hasBreakdown()) {
        if (!enterRow(row))
            return false;
        return guarded(
            m_ui, [&] { m_breakdown = breakdownOf(m_dm, m_analysis->run(), m_summary.rows[row]); });
    }
    // Other summaries open the row's requests at once, with no cursor handed in.
    return showRequestsOf(row, nullptr);
}

// Builds the row's request statement without opening it, so a caller can run it elsewhere and pass
// the cursor back to showRequestsOf(row, cursor). Breakdown reports, pap_spec, lists and
// out-of-range rows give none.
std::optional<SearchStatement> PapAnalysisFormLogic::requestsStatementOf(int row) const {
    if (!m_analysis || isList() || hasBreakdown() || row < 0 || row >= m_summary.rows.size() ||
        isReport(reportName(), "pap_spec"))
        return std::nullopt;
    return m_analysis->requestsOf(m_summary.rows[row]);
}

bool PapAnalysisFormLogic::showRequestsOf(int row, std::unique_ptr<WorkerCursor> cursor) {
    if (hasBreakdown() || !enterRow(row))
        return false;
    return guarded(m_ui, [&] {
        m_drillStatement = m_analysis->requestsOf(m_summary.rows[row]);
        // A cursor already run on the statement is adopted; otherwise the statement is opened
        // here.
        if (cursor)
            m_drillDown.adopt(m_dm.db(), *m_drillStatement, std::move(cursor),
                              RequestRows::computed(), RequestRows::compute(m_dm));
        else
            m_drillDown.open(m_dm.db(), *m_drillStatement, RequestRows::computed(),
                             RequestRows::compute(m_dm));
    });
}

// The range check guards every later m_summary.rows[m_drilled]; pap_spec rows have no drill-down.
bool PapAnalysisFormLogic::enterRow(int row) {
    if (!m_analysis || isList() || row < 0 || row >= m_summary.rows.size() ||
        isReport(reportName(), "pap_spec"))
        return false;
    // Must come before setting m_drilled, because closeLevels resets it to -1.
    closeLevels();
    m_drilled = row;
    return true;
}

// Static like summaryOf; reports without a breakdown give an empty table.
SummaryTable PapAnalysisFormLogic::breakdownOf(DataModule& dm, const PapReportRun& run,
                                               const SummaryRow& row) {
    const PapAnalysis analysis(dm, run);
    if (isReport(run.reportName, "pap_list9"))
        return analysis.adequacyBreakdown(row);
    if (isReport(run.reportName, "pap_list10"))
        return analysis.categoryBreakdown(row);
    return {};
}

bool PapAnalysisFormLogic::hasBreakdown() const {
    return isReport(reportName(), "pap_list9") || isReport(reportName(), "pap_list10");
}

QVector<SummaryColumn> PapAnalysisFormLogic::breakdownColumns() const {
    using F = SummaryColumn::Format;
    if (!hasBreakdown())
        return {};
    const bool adequacy = isReport(reportName(), "pap_list9");
    // The label field is "des" for adequacy and "DES" for categories, matching the keys of the two
    // breakdown methods.
    return {{adequacy ? QStringLiteral("Detail of Specimen Adequacy")
                      : QStringLiteral("Detail of General  Categorizations"),
             adequacy ? QStringLiteral("des") : QStringLiteral("DES")},
            {QStringLiteral("จำนวนผู้รับบริการ"), QStringLiteral("MNUM"), F::Count},
            {QStringLiteral("ร้อยละ"), QStringLiteral("mpercent"), F::Percent}};
}

QHash<QString, QString> PapAnalysisFormLogic::breakdownFooters() const {
    // Empty until a row has been drilled, since m_breakdown is then still blank.
    if (!hasBreakdown() || m_drilled < 0)
        return {};
    return {{QStringLiteral("MNUM"), countText(m_breakdown.sumA)}};
}

bool PapAnalysisFormLogic::showRequestsOfItem(int item) {
    // Needs a drilled row; the breakdown stays shown because closeLevels is not called, only the
    // statement and cursor are replaced.
    if (!hasBreakdown() || m_drilled < 0 || item < 0 || item >= m_breakdown.rows.size())
        return false;
    m_drilledItem = item;
    return guarded(m_ui, [&] {
        m_drillStatement =
            m_analysis->requestsOf(m_summary.rows[m_drilled], m_breakdown.rows[item]);
        m_drillDown.open(m_dm.db(), *m_drillStatement, RequestRows::computed(),
                         RequestRows::compute(m_dm));
    });
}

void PapAnalysisFormLogic::showRequest(const QString& trNo) {
    // An empty request number is ignored rather than opening an empty view.
    if (trNo.isEmpty())
        return;
    openScreen<screens::RequestViewDialog>(m_ui, {trNo, screens::RequestViewDialog::Mode::All});
}

// Only pap_list9, pap_list10 and pap_spec are charted; any other report returns an empty chart.
// The first two are pies of MNUM, the yearly one uses CNT with the chart's default kind.
ChartData PapAnalysisFormLogic::chart() const {
    ChartData chart;
    const QString report = reportName();
    const char *label = nullptr, *value = "MNUM";
    if (isReport(report, "pap_list9")) {
        label = "adeq_full";
        chart.kind = ChartData::Kind::Pie;
        chart.title = QStringLiteral("Specimen Adequacy");
    } else if (isReport(report, "pap_list10")) {
        label = "DES";
        chart.kind = ChartData::Kind::Pie;
        chart.title = QStringLiteral("General Categorization");
    } else if (isReport(report, "pap_spec")) {
        label = "month_full";
        value = "CNT";
        chart.title = QStringLiteral("จำนวนผู้รับบริการ แยกรายเดือน");
    } else {
        return chart;
    }
    for (const SummaryRow& row : m_summary.rows) {
        // The months of the yearly summary by their short names, upright under their bars.
        chart.labels << (isReport(report, "pap_spec")
                             ? thaiShortMonthName(row.value(QStringLiteral("OB_MON")).toInt())
                             : row.value(QString::fromLatin1(label)).toString());
        chart.values << row.value(QString::fromLatin1(value)).toDouble();
    }
    return chart;
}

// Builds the CSV lines from what is on screen; the request list needs its counts first, and
// without an analysis nothing is written.
QVector<QStringList> PapAnalysisFormLogic::tableText() {
    QVector<QStringList> out;
    if (!m_analysis || !knowCounts())
        return out;
    if (isList()) {
        const QVector<SearchColumn>& columns = listColumns();
        out = csvListLines(columns, result());
        // The footer text goes under its own field, with commas dropped, e.g. "รวม 1,234 ราย"
        // becomes "รวม 1234 ราย".
        const auto [field, text] = listFooter();
        QStringList totals;
        for (const SearchColumn& col : columns)
            totals << (col.field == field ? QString(text).remove(QLatin1Char(',')) : QString());
        // When the first column has no footer it is labelled as the totals line.
        if (totals.first().isEmpty())
            totals.first() = QStringLiteral("รวม");
        out << totals;
        return out;
    }
    // Percent cells are written unformatted with two decimals, e.g. 12.3456 becomes "12.35"; other
    // cells as plain strings.
    out = csvSummaryLines(summaryColumns(), m_summary, footers(),
                          [](const QVariant& v, SummaryColumn::Format format) {
                              return format == SummaryColumn::Format::Percent && !v.isNull()
                                         ? QString::number(v.toDouble(), 'f', 2)
                                         : v.toString();
                          });
    // The yearly summary's heading names the target population its shares are of: a line of
    // its own under the totals, the figure under the counts.
    if (isReport(reportName(), "pap_spec")) {
        // Sized to the header line; pap_spec has three columns, so indexes 0 and 1 exist.
        QStringList target(out.first().size());
        target[0] = PapAnalysis::targetWords();
        target[1] = QString::number(m_summary.totalCount);
        out << target;
    }
    return out;
}

void PapAnalysisFormLogic::saveCsv() {
    if (!m_analysis)
        return;
    // The file name defaults to the report key; tableText runs only once a path is chosen.
    const QString path = saveCsvAs(m_ui, m_analysis->run().reportName + QStringLiteral(".csv"),
                                   [&] { return tableText(); });
    // An empty path shows no message.
    if (!path.isEmpty())
        m_ui.showMessage(QStringLiteral("บันทึกแฟ้ม ") + path + QStringLiteral(" เรียบร้อยแล้ว"));
}

QVector<PrintLevel> PapAnalysisFormLogic::printLevels() const {
    // The report level is always printable; the others exist only while drilled.
    QVector<PrintLevel> levels{PrintLevel::Report};
    if (m_drilled >= 0 && hasBreakdown())
        levels << PrintLevel::Breakdown;
    if (m_drillDown.isOpen())
        levels << PrintLevel::Requests;
    return levels;
}

// Gathers heading, layout and the figures each print layout shows; a level not currently open
// falls back to the report itself.
PapPrintCall PapAnalysisFormLogic::printCall(PrintLevel level) {
    PapPrintCall call;
    if (!m_analysis || !knowCounts())
        return call;
    if (!printLevels().contains(level))
        level = PrintLevel::Report;
    const QString report = m_analysis->run().reportName;
    call.heading = m_heading;
    call.criteriaLine = m_criteria;
    call.reportName = report;
    const SummaryTable& t = m_summary;
    // QVector::value gives an empty row for index -1, so undrilled levels read empty fields and 0
    // counts.
    const SummaryRow row = level != PrintLevel::Report ? t.rows.value(m_drilled) : SummaryRow();
    const SummaryRow item =
        level == PrintLevel::Requests ? m_breakdown.rows.value(m_drilledItem) : SummaryRow();
    if (report == QLatin1String("pap_list1")) {
        call.layout = PapLayout::RequestList;
        // Total, with a result and without, e.g. 100 and 80 give 20 still awaiting a result.
        call.numbers = {m_counts.total, m_counts.withResult, m_counts.total - m_counts.withResult};
    } else if (report == QLatin1String("pap_spec")) {
        call.layout = PapLayout::Yearly;
        // The printed yearly heading is the plain title; the target population goes into numbers
        // instead.
        call.heading = m_analysis->run().reportTitle;
        call.numbers = {t.totalCount, t.sumA};
    } else if (isReport(report, "pap_refer") || isReport(report, "pap_fu")) {
        call.layout = isReport(report, "pap_refer") ? PapLayout::Referrals : PapLayout::FollowUps;
        call.numbers = {qint64(rowCount())};
    } else if (hasBreakdown()) {
        const bool adequacy = isReport(report, "pap_list9");
        const QString group = adequacy ? QStringLiteral("Specimen Adequacy : ") +
                                             row.value(QStringLiteral("adeq_full")).toString()
                                       : QStringLiteral("General Categorizations : ") +
                                             row.value(QStringLiteral("DES")).toString();
        if (level == PrintLevel::Requests) {
            call.layout = PapLayout::RowResults;
            call.groupLine =
                group + QStringLiteral(" with ") +
                item.value(adequacy ? QStringLiteral("des") : QStringLiteral("DES")).toString();
            call.numbers = {item.value(QStringLiteral("MNUM")).toLongLong()};
        } else if (level == PrintLevel::Breakdown) {
            call.layout = adequacy ? PapLayout::AdequacyBreakdown : PapLayout::CategoryBreakdown;
            call.groupLine = group;
            // An adequacy breakdown prints the row's own count; a category breakdown prints its
            // items' sum.
            call.numbers = {adequacy ? row.value(QStringLiteral("MNUM")).toLongLong()
                                     : m_breakdown.sumA};
        } else {
            call.layout = adequacy ? PapLayout::Adequacy : PapLayout::Categories;
            // The adequacy report's base is the requests with a result; the categories report's is
            // the rows' sum.
            call.numbers = {adequacy ? t.totalCount : t.sumA};
        }
    } else if (level == PrintLevel::Requests) {
        // Staff other than pap_list5 print their rows as results, the others as requests.
        call.layout = isStaff(report) && report != QLatin1String("pap_list5")
                          ? PapLayout::RowResults
                          : PapLayout::RowRequests;
        if (report == QLatin1String("pap_list4"))
            call.groupLine = row.value(QStringLiteral("reason_full")).toString();
        else if (isStaff(report))
            call.groupLine =
                staffTitle() + QStringLiteral(" : ") + row.value(QStringLiteral("name")).toString();
        else
            call.groupLine = row.value(db::pap_age::AGE_DESC).toString();
        call.numbers = {row.value(QStringLiteral("MNUM")).toLongLong()};
    } else if (report == QLatin1String("pap_list2")) {
        call.layout = PapLayout::AgeBands;
        qint64 requests = 0;
        // Queries the request count again for the heading; if guarded fails it prints as 0.
        guarded(m_ui, [&] { requests = m_analysis->requestCounts().total; });
        call.numbers = {requests, sumOf(t, "MNUM"), t.sumA, t.sumB};
    } else if (report == QLatin1String("pap_list2_2")) {
        call.layout = PapLayout::AgeBandsInArea;
        call.numbers = {t.sumA, t.sumB};
    } else if (report == QLatin1String("pap_list4")) {
        call.layout = PapLayout::Reasons;
        call.numbers = {t.totalCount};
    } else if (isStaff(report)) {
        call.layout = PapLayout::Staff;
        call.numbers = {t.sumA};
    }
    return call;
}

// Printouts use their own cursor, m_printRows, so printing leaves the on-screen drill-down in
// place.
Report PapAnalysisFormLogic::printout(PrintLevel level) {
    if (!printLevels().contains(level))
        level = PrintLevel::Report;
    const PapPrintCall call = printCall(level);
    const AnalysisPrintHeading heading =
        analysisPrintHeading(m_dm, call.heading, call.criteriaLine);
    const QString report = reportName();
    // Reopens the drill-down's statement rather than reusing its cursor, so the printout starts
    // from the first row.
    if (level == PrintLevel::Requests && m_drillStatement) {
        m_printRows.open(m_dm.db(), *m_drillStatement, RequestRows::computed(),
                         RequestRows::compute(m_dm));
        return papListPrintout(call, heading, m_printRows);
    }
    if (isReport(report, "pap_list1"))
        m_printRows.open(m_dm.db(), m_analysis->requestList(), RequestRows::computed(),
                         RequestRows::compute(m_dm));
    else if (isReport(report, "pap_refer"))
        m_printRows.open(m_dm.db(), m_analysis->referrals(), ReferralRows::computed(),
                         ReferralRows::compute());
    else if (isReport(report, "pap_fu"))
        m_printRows.open(m_dm.db(), m_analysis->treatments(), TreatmentRows::computed(),
                         TreatmentRows::compute(m_dm));
    else if (level == PrintLevel::Breakdown)
        return papSummaryPrintout(call, heading, m_breakdown);
    else
        return papSummaryPrintout(call, heading, m_summary, chart());
    return papListPrintout(call, heading, m_printRows);
}

void PapAnalysisFormLogic::print(PrintLevel level) {
    // The printout is built only when showPrintout asks for it.
    showPrintout(m_ui, [&] { return printout(level); });
}

}  // namespace velmora
