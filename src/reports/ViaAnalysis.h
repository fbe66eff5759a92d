// The figures of the VIA screening analyses as plain data, read from the run state the report
// selector hands over: the screening list, the screenings per provider and the ten count
// reports (one row per value of a field, with its share of the screenings). The screen, the
// printouts, CSV and tests all read these.
#pragma once

#include "PapAnalysis.h"

#include "platform/Report.h"
#include "platform/SearchResult.h"
#include "records/CodeLists.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

class DataModule;

// The run state of the VIA analysis form: a plain value the selector fills and the layouts read.
struct ViaReportRun {
    QString reportName;   // via_list1, via_list4, via_pv ... via_status
    QString reportTitle;  // as handed over
    bool allDates = true;
    QDate dateFrom, dateTo;  // service dates, both ends included
    QString provider;        // PERFORM_CODE; empty: every provider
    QString orderField;      // the list's order; title clicks change it
};

// viaCriteriaText: the criteria line; empty with no criterion.
QString viaCriteriaText(DataModule& dm, const ViaReportRun& run);
// The condition every VIA report query starts from: service dates and provider, values bound,
// columns named with their table.
void addViaConditions(const ViaReportRun& run, SearchCondition& where);

// The label of the row that gathers the screenings without a value.
inline const QString kViaUnstated = QStringLiteral("ไม่ระบุ");

class ViaAnalysis {
public:
    ViaAnalysis(DataModule& dm, ViaReportRun run);

    const ViaReportRun& run() const { return m_run; }
    ViaReportRun& run() { return m_run; }
    QString criteriaLine() const;

    // Every report this analysis runs, in the selector's order.
    static const QStringList& reportNames();
    // Items 3 to 12: one row per value of a field.
    static bool isCountReport(const QString& report);
    // The grid title of a count report's value column ("ผลการตรวจ VIA", "เดือน" ...).
    static QString valueTitle(const QString& report);

    // The screenings under the criteria.
    qint64 screeningCount() const;

    // via_list1: the screenings in the run's order (VIA_NO at first).
    SearchStatement screeningList() const;
    // The order of a list column (by its field, any case), or none when it does not sort.
    static std::optional<QString> screeningListOrder(const QString& field);

    // via_list4: per provider (CODE, DES, MNUM, mpercent); the screenings without a provider
    // (empty or NULL code) make one row. By code, or by count when ordered by MNUM.
    SummaryTable providers() const;
    // Items 3 to 12: per value (CODE, DES, MNUM, mpercent); totalCount is the screenings under
    // the criteria, which every percentage is a share of. By value (code, month, name), or by
    // count when ordered by MNUM.
    SummaryTable counts() const;

    // The drill-down: the screenings of a row of providers() or counts().
    SearchStatement screeningsOf(const SummaryRow& row) const;

    // A bar chart of the counts by value; empty for the lists.
    ChartData chart(const SummaryTable& table) const;

    // The texts worked out for the screening rows read (TR_NO, TR_DATE, VIA_NO, the name parts,
    // AGE, AREA_CODE, VIA_RESULT, VIA_STATUS, VIA_SUM, PERFORM_CODE, HOSPITAL_CODE, ID_NO):
    // full_name, tumbon, amphor, changwat, via, via_status_name, via_sum_name.
    static QStringList screeningFields();
    static SearchResult::Compute screeningTexts(DataModule& dm);

private:
    SearchCondition where() const;
    SearchStatement screeningStatement() const;
    SummaryTable codeCounts(const QString& column, CodeListId list) const;
    SummaryTable hospitalCounts() const;
    SummaryTable reasonCounts() const;
    SummaryTable papCounts() const;
    SummaryTable monthCounts() const;
    void finish(SummaryTable& t, const QString& valueOrder) const;

    DataModule& m_dm;
    ViaReportRun m_run;
};

}  // namespace velmora
