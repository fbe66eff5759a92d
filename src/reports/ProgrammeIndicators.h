// The programme indicators of a period ("ตัวชี้วัดการดำเนินงาน"): coverage of the target women
// within the screening interval, positivity of the results, the share of abnormal results
// referred and treated, and the days from the result to the first treatment; then the HPV DNA
// tests collected in the period: positivity (overall, by genotype group and by age band), the
// share self-sampled, triage and colposcopy follow-through, the days to the colposcopy referral
// and the invalid rate. With the women, requests or HPV tests behind each figure. Screen,
// printout, CSV and tests read the same figures.
#pragma once

#include "PapAnalysis.h"
#include "RecallList.h"

#include "platform/Report.h"
#include "platform/SearchQuery.h"
#include "platform/SearchResult.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace velmora {

class DataModule;

struct IndicatorRun {
    QDate from, to;    // smear (and HPV collection) dates, both included; null: every date
    QString unit;      // the unit that took the smears or HPV samples, and the women's unit
    int year = 0;      // Buddhist era: the target ages; 0: the year of the period's end
    int interval = 5;  // the screening interval in years, for coverage
};

class ProgrammeIndicators {
public:
    // The rows of the summary, by their code. HpvAgeBand is one row per age band of the Pap
    // smear's target ages (pap_age), then one for the tests of every other or no age.
    enum class Row {
        Coverage,
        Positivity,
        Referred,
        Treated,
        DaysToTreatment,
        HpvPositivity,
        Hpv16,
        Hpv18,
        HpvOtherHighRisk,
        HpvAgeBand,
        HpvSelfSampled,
        HpvTriaged,
        HpvColposcopy,
        HpvDaysToColposcopy,
        HpvInvalid,
    };
    // What the drill-down of a row lists.
    enum class Members { Women, Requests, HpvTests };
    static Members membersOf(Row row);
    static bool isHpv(Row row) { return int(row) >= int(Row::HpvPositivity); }
    static bool isDays(Row row) {
        return row == Row::DaysToTreatment || row == Row::HpvDaysToColposcopy;
    }
    // The days a positive HPV test has for its triage smear or VIA, and for the colposcopy
    // referral or activity, counted from its report date (day 90 in, day 91 out).
    static constexpr int kHpvFollowDays = 90;

    ProgrammeIndicators(DataModule& dm, IndicatorRun run);

    const IndicatorRun& run() const { return m_run; }
    static QString title() { return QStringLiteral("ตัวชี้วัดการดำเนินงานคัดกรองมะเร็งปากมดลูก"); }
    QString criteriaLine() const;
    // The day coverage is counted at: the period's end, or the end of the year without one.
    QDate coverageEnd() const;
    int targetYear() const;
    // The recall list whose women coverage counts.
    RecallRun coverageRun() const;

    // One row per indicator: code (the Row as a number), DES, NUM, DEN, VALUE (a percentage, or
    // for the days the median), REFERENCE (the usual aim, a text). A share of nothing has no
    // VALUE (NULL); so have the days when nobody was treated. An age band's row also holds its
    // FROM_AGE and TO_AGE (pap_age's), the row of the other ages neither.
    SummaryTable figures() const;
    // The HPV tests' rows of figures() alone.
    QVector<SummaryRow> hpvFigures() const;

    // Abnormal results (general category 200 or 300) of the period.
    struct AbnormalResult {
        QString trNo, idNo;
        QDate reported;  // the report date (the smear date when it has none)
        QDate referred;  // the first referral on or after it; null: none
        QDate treated;   // the first treatment on or after it; null: none
    };
    QVector<AbnormalResult> abnormalResults() const;
    // The days from the report date of each test sent to colposcopy to her first referral on
    // or after it (the tests without one left out), in the period.
    QVector<int> daysToColposcopy() const;
    // The middle value of `values` (the mean of the two middle ones for an even count).
    static std::optional<double> median(QVector<int> values);

    // The drill-down of a row: the women (coverage), requests or HPV tests behind its numerator
    // or its denominator. Coverage lists pop_tran rows as RecallList does; the Pap smear rows
    // request rows (RequestRows); the HPV rows hpv_tran rows (hpvTestFields()).
    bool listsWomen(Row row) const { return row == Row::Coverage; }
    SearchStatement membersOf(Row row, bool numerator) const;
    // The same of a summary row as figures() gave it (an age band's row by its band).
    SearchStatement membersOf(const SummaryRow& row, bool numerator) const;

    // The fields an HPV test row shows besides hpv_tran's columns: full_name, result_name,
    // step_name, method_name.
    static QStringList hpvTestFields();
    static SearchResult::Compute hpvTestTexts();

    // A bar chart of the shares.
    ChartData chart(const SummaryTable& table) const;

    // The HPV tests collected in the period at the unit.
    SearchCondition hpvTests() const;

private:
    SearchCondition results() const;

    DataModule& m_dm;
    IndicatorRun m_run;
};

}  // namespace velmora
