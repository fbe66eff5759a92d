// The programme indicators window ("ตัวชี้วัดการดำเนินงาน"): the summary grid (indicator,
// numerator, denominator, value, usual aim), the women or requests behind the numerator or the
// denominator of the current row, the chart, the printout and the CSV.
#pragma once

#include "PapAnalysisFormLogic.h"
#include "ProgrammeIndicators.h"
#include "Screens.h"

#include "platform/Report.h"
#include "platform/SearchResult.h"

#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>

namespace velmora {

class Interaction;

// The run from what the window is handed: the smear dates (both or neither), the unit, the year
// (Buddhist era) and the interval (the site's when not above 0).
IndicatorRun indicatorRunOf(DataModule& dm, const screens::ProgrammeIndicatorsForm::Args& args);

class ProgrammeIndicatorsFormLogic {
public:
    ProgrammeIndicatorsFormLogic(DataModule& dm, Interaction& ui);

    static QString caption() { return QStringLiteral("ตัวชี้วัดการดำเนินงาน"); }

    // The figures; false (after the message or the error box) for a wrong interval or date
    // range, or when a statement failed.
    bool run(const IndicatorRun& run);
    // run in steps, for a window that reads the figures in the background: the run begun
    // (criteria line; false after the message or error box), its figures worked out on a
    // data module of their own, and the figures taken.
    bool begin(const IndicatorRun& run);
    static SummaryTable figuresOf(DataModule& dm, const IndicatorRun& run);
    void takeFigures(SummaryTable figures) { m_summary = std::move(figures); }
    bool hasRun() const { return m_indicators != nullptr; }
    const ProgrammeIndicators& indicators() const { return *m_indicators; }
    QString heading() const { return ProgrammeIndicators::title(); }
    const QString& criteriaLine() const { return m_criteria; }

    const SummaryTable& summary() const { return m_summary; }
    static QVector<SummaryColumn> summaryColumns();
    // The texts of a row's cells (the days row shows days, the others percentages).
    static QString cellText(const SummaryRow& row, const SummaryColumn& column);

    // The members of summary row `row`: its numerator's or its denominator's.
    bool showMembersOf(int row, bool numerator);
    int drilledRow() const { return m_drilled; }
    bool drilledNumerator() const { return m_numerator; }
    bool drilledWomen() const;
    bool drilledHpvTests() const;
    SearchResult& drillDown() { return m_drillDown; }
    QString drillDownTitle() const;
    // The grid columns of the women (coverage), of the requests (the Pap smear rows) and of the
    // HPV tests (the HPV rows).
    static const QVector<SearchColumn>& womenColumns();
    static const QVector<SearchColumn>& requestColumns();
    static const QVector<SearchColumn>& hpvTestColumns();
    // The HPV test form at the test of drill-down row `member` (HPV rows only).
    void openHpvTest(qsizetype member);

    ChartData chart() const;

    // The summary with its chart, or (drilledDown) the members shown. Throws DbError.
    Report printout(bool drilledDown);
    void print(bool drilledDown);
    // The summary grid as CSV lines (titles, one line an indicator; figures without separators).
    QVector<QStringList> csvLines() const;
    bool saveCsv();

private:
    std::optional<ProgrammeIndicators::Members> drilledMembers() const;
    // `rows` opened on the members of summary row `row`. Throws DbError.
    void openMembers(SearchResult& rows, int row, bool numerator);

    DataModule& m_dm;
    Interaction& m_ui;
    std::unique_ptr<ProgrammeIndicators> m_indicators;
    QString m_criteria;
    SummaryTable m_summary;
    SearchResult m_drillDown;
    int m_drilled = -1;
    bool m_numerator = true;
};

}  // namespace velmora
