// The safety-net list: the women whose latest Pap smear result is abnormal and who were not
// followed up within the days allowed, and those whose HPV test's next step is past its day
// (SafetyNetCount), the longest overdue first, with the texts a visit or a telephone call needs,
// the step missing, the days each has waited and is overdue, and the women by months waited.
#pragma once

#include "platform/Report.h"
#include "platform/SearchQuery.h"
#include "platform/SearchResult.h"
#include "records/SafetyNetCount.h"

#include <QDate>
#include <QStringList>
#include <QVector>

namespace velmora {

class DataModule;

class SafetyNetList {
public:
    // The list as it stands on `today`.
    SafetyNetList(DataModule& dm, SafetyNetCriteria criteria, const QDate& today);

    const SafetyNetCriteria& criteria() const { return m_criteria; }
    const QDate& today() const { return m_today; }
    // The criteria line: the days allowed, the report dates and the unit when chosen.
    QString criteriaLine() const;

    // Their rows, smears and HPV tests in one list: the longest overdue first (by DUE_DATE, the
    // last day follow-up was in time; then a smear before a test, then by number). KIND is 'P'
    // for a smear, 'H' for an HPV test, whose columns take the smear's names (OBTAIN_DATE the
    // collection, HOSPITAL_LAB_CODE its laboratory) beside its RESULT, NEXT_STEP and
    // COLLECT_METHOD.
    SearchStatement list() const;
    // The fields worked out for each row read: full_name, id_text, full_addr, result_text,
    // lab_name, days_waiting (from the report), missing_step, days_overdue (from DUE_DATE).
    static QStringList computed();
    SearchResult::Compute compute() const;

    // Whole months from the report date to `today`, as a calendar counts them.
    static int monthsWaited(const QDate& reportDate, const QDate& today);
    // The last report day that has waited `months` whole months by `today`.
    static QDate lastReportWaited(int months, const QDate& today);
    // The women listed, and the chart of them by months waited, in bands: "น้อยกว่า 3 เดือน",
    // "3-5 เดือน", "6-11 เดือน", "12-23 เดือน", "24 เดือนขึ้นไป" (empty while nobody is listed),
    // read off the first row of list(), which carries them for every row (net_women,
    // net_waited_1 ...).
    struct Waiting {
        qint64 women = 0;
        ChartData chart;
    };
    static Waiting waitingOf(const SearchRow& first);

private:
    DataModule& m_dm;
    SafetyNetCriteria m_criteria;
    QDate m_today;
};

}  // namespace velmora
