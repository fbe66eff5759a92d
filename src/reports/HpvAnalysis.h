// The figures of the HPV DNA analyses as plain data, read from the run state the report selector
// hands over: the list of tests and six count reports (by result, age band, collecting unit,
// collection method, the triage of the other-high-risk positives, month of collection), each row
// with its share of the tests it counts. The window, the printouts, CSV and tests all read these.
#pragma once

#include "PapAnalysis.h"

#include "platform/Report.h"
#include "platform/SearchResult.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

class DataModule;

// The collection method a run keeps: every test, the self-sampled ones (COLLECT_METHOD 'S'), or
// those a health worker took (any other method, none included).
enum class HpvMethod { All, SelfSampled, HealthWorker };

// The run state of the HPV analysis form: a plain value the selector fills and the layouts read.
struct HpvReportRun {
    QString reportName;            // hpv_list1 ... hpv_list7
    QString reportTitle;           // as handed over
    QDate collectFrom, collectTo;  // collection dates, both ends included; a missing end is open
    QDate reportFrom, reportTo;    // report dates likewise; a test without one falls outside
    QString unit;                  // the collecting unit (HOSPITAL_CODE); empty: every unit
    QString lab;                   // the laboratory (LAB_CODE); empty: every laboratory
    HpvMethod method = HpvMethod::All;
    QString
        orderField;  // the list's order, or a summary's ("MNUM" by count); title clicks change it
};

// "S", "H" or empty, as velmora-admin's --method and the contract write the method; nullopt for
// a text that is none of them.
std::optional<HpvMethod> hpvMethodOf(const QString& code);
QString hpvMethodCode(HpvMethod method);
// "เก็บตัวอย่างด้วยตนเอง", "เจ้าหน้าที่เก็บตัวอย่าง"; empty for All.
QString hpvMethodText(HpvMethod method);

// The triage the smears and VIA screenings that name a test found, as TriageOutcome
// (records/HpvTriage.h) defines it, worked out by the database for every test at once.
enum class HpvTriageRow { Abnormal, Normal, Pending, None };

// The fields the test list works out for each row (testTexts), which its columns, printout and
// orders name.
namespace hpvfield {
inline const QString kFullName = QStringLiteral("full_name");
inline const QString kUnitName = QStringLiteral("unit_name");
inline const QString kLabName = QStringLiteral("lab_name");
inline const QString kMethodName = QStringLiteral("method_name");
inline const QString kResultName = QStringLiteral("result_name");
inline const QString kStepName = QStringLiteral("step_name");
}  // namespace hpvfield

class HpvAnalysis {
public:
    HpvAnalysis(DataModule& dm, HpvReportRun run);

    const HpvReportRun& run() const { return m_run; }
    HpvReportRun& run() { return m_run; }
    // The criteria line; empty with no criterion.
    QString criteriaLine() const;

    // Every report this analysis runs, in the selector's order.
    static const QStringList& reportNames();
    static bool isList(const QString& report) { return report == reportNames().first(); }
    // The grid title of a count report's value column ("ผลการตรวจ HPV", "กลุ่มอายุ", ...).
    static QString valueTitle(const QString& report);
    // What the figures count: "จำนวนการตรวจ", for the triage "จำนวนผลพบเชื้อความเสี่ยงสูงอื่น".
    static QString countTitle(const QString& report);

    // The tests under the criteria.
    qint64 testCount() const;
    // hpv_list1: the tests in the run's order (collection date at first).
    SearchStatement testList() const;
    // The order of a list column (by its field, any case), or none when it does not sort.
    static std::optional<QString> testListOrder(const QString& field);

    // A count report: a row (code, DES, MNUM, mpercent) per value; totalCount is the tests it
    // counts (for the triage, the PHR tests under the criteria), which every share is of, and
    // every test counted is in exactly one row. In the value order, or by count when the run is
    // ordered by "MNUM". Throws DbError.
    SummaryTable counts() const;
    // The drill-down: the tests of a row of counts(), in collection order.
    SearchStatement testsOf(const SummaryRow& row) const;

    // The chart of a count report: a pie for the shares of a whole (results, methods, triage),
    // bars for ages, units and months; zero rows left out; empty for the list.
    ChartData chart(const SummaryTable& table) const;

    // The texts worked out for the test rows read: full_name, unit_name, lab_name, method_name,
    // result_name, step_name.
    static QStringList testFields();
    static SearchResult::Compute testTexts();
    // A positive result (16, 18 or other high-risk), shown in red.
    static bool isPositive(const SearchRow& row);

private:
    SearchCondition where() const;
    SearchStatement testStatement() const;
    SummaryTable resultCounts() const;
    SummaryTable ageCounts() const;
    SummaryTable unitCounts() const;
    SummaryTable methodCounts() const;
    SummaryTable triageCounts() const;
    SummaryTable monthCounts() const;
    void finish(SummaryTable& t) const;

    DataModule& m_dm;
    HpvReportRun m_run;
};

}  // namespace velmora
