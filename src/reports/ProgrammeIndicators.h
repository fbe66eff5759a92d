// The programme indicators of a period ("ตัวชี้วัดการดำเนินงาน"): coverage of the target women
// within the screening interval, positivity of the results, the share of abnormal results
// referred and treated, and the days from the result to the first treatment; with the women or
// requests behind each figure. Screen, printout, CSV and tests read the same figures.
#pragma once

#include "PapAnalysis.h"
#include "RecallList.h"

#include "platform/Report.h"
#include "platform/SearchQuery.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

namespace velmora {

class DataModule;

struct IndicatorRun {
    QDate from, to;    // smear dates, both included; null: every date
    QString unit;      // the unit that took the smears, and the women's unit in the register
    int year = 0;      // Buddhist era: the target ages; 0: the year of the period's end
    int interval = 5;  // the screening interval in years, for coverage
};

class ProgrammeIndicators {
public:
    // The rows of the summary, by their CODE.
    enum class Row { Coverage, Positivity, Referred, Treated, DaysToTreatment };

    ProgrammeIndicators(DataModule& dm, IndicatorRun run);

    const IndicatorRun& run() const { return m_run; }
    static QString title() { return QStringLiteral("ตัวชี้วัดการดำเนินงานคัดกรองมะเร็งปากมดลูก"); }
    QString criteriaLine() const;
    // The day coverage is counted at: the period's end, or the end of the year without one.
    QDate coverageEnd() const;
    int targetYear() const;
    // The recall list whose women coverage counts.
    RecallRun coverageRun() const;

    // One row per indicator: CODE (the Row as a number), DES, NUM, DEN, VALUE (a percentage, or
    // for the days the median), REFERENCE (the usual aim, a text). A share of nothing has no
    // VALUE (NULL); so have the days when nobody was treated.
    SummaryTable figures() const;

    // Abnormal results (general category 200 or 300) of the period.
    struct AbnormalResult {
        QString trNo, idNo;
        QDate reported;  // the report date (the smear date when it has none)
        QDate referred;  // the first referral on or after it; null: none
        QDate treated;   // the first treatment on or after it; null: none
    };
    QVector<AbnormalResult> abnormalResults() const;
    // The middle value of `values` (the mean of the two middle ones for an even count).
    static std::optional<double> median(QVector<int> values);

    // The drill-down of a row: the women (coverage) or requests behind its numerator or its
    // denominator. Coverage lists pop_tran rows as RecallList does; the others request rows
    // (RequestRows).
    bool listsWomen(Row row) const { return row == Row::Coverage; }
    SearchStatement membersOf(Row row, bool numerator) const;

    // A bar chart of the shares.
    ChartData chart(const SummaryTable& table) const;

private:
    SearchCondition results() const;

    DataModule& m_dm;
    IndicatorRun m_run;
};

}  // namespace velmora
