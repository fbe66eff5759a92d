// The Pap smear analysis form ("วิเคราะห์ข้อมูล/รายงานผลการคัดกรองมะเร็งปากมดลูกด้วยวิธีตรวจ Pap
// smear"): one report per run, its heading and criteria line, the list or the summary with its
// columns and footers, title clicks that reorder, the requests of the current summary row, the
// request opened from a list, and the print call the printed layouts answer.
#pragma once

#include "PapAnalysis.h"

#include "platform/Report.h"
#include "platform/SearchLogic.h"
#include "platform/SearchResult.h"

#include <QStringList>
#include <QVector>

namespace velmora {

class DataModule;
class WorkerCursor;

class Interaction;

// A column of a summary as the form shows it.
struct SummaryColumn {
    QString title;
    QString field;
    enum class Format { Text, Count, Percent } format = Format::Text;
};

// A summary cell as the grids show it: counts with thousands separators, percentages with two
// decimals, nothing for no value.
QString summaryCellText(const QVariant& value, SummaryColumn::Format format);

// The level of a report the print button prints: the report itself, the breakdown of its
// current row (reports 6 and 7), or the requests listed under it.
enum class PrintLevel { Report, Breakdown, Requests };

// The printed layouts of the Pap smear analyses.
enum class PapLayout {
    None,
    RequestList,        // the requests of the list report
    RowRequests,        // the requests under a summary row
    RowResults,         // the requests with their results under a row or breakdown item
    AgeBands,           // requests by age band
    AgeBandsInArea,     // women of the area by age band
    Reasons,            // requests by screening reason
    Staff,              // requests by smear taker or laboratory staff
    Adequacy,           // results by specimen adequacy
    AdequacyBreakdown,  // the adequacy items of one adequacy
    Categories,         // results by general category
    CategoryBreakdown,  // the items of one general category
    Yearly,             // the yearly summary by month
    Referrals,          // the referral list
    FollowUps,          // the treatment and follow-up list
};

// What the print button hands to the printed layouts: the layout, the heading and criteria
// line, the group line of a drill-down, and the numbers it prints.
struct PapPrintCall {
    PapLayout layout = PapLayout::None;
    QString heading;
    QString criteriaLine;
    QString groupLine;
    QString reportName;
    QVector<qint64> numbers;
};

class PapAnalysisFormLogic : public SearchLogic {
public:
    PapAnalysisFormLogic(DataModule& dm, Interaction& ui);

    static QString caption() {
        return QStringLiteral("วิเคราะห์ข้อมูล/รายงานผลการคัดกรองมะเร็งปากมดลูกด้วยวิธีตรวจ Pap smear");
    }

    // Every report this form runs, in the selector's order.
    static const QStringList& reportNames();

    // runReport: the heading, the criteria line and the report's figures. False (after the
    // error box) when a statement failed, or for a report key of another issue.
    bool runReport(const PapReportRun& run);
    // runReport in steps, for a window that reads the figures in the background: the report
    // begun (heading, criteria line; false after the error box), a summary's figures worked
    // out on a data module of their own, and the figures taken.
    bool beginReport(const PapReportRun& run);
    static SummaryTable summaryOf(DataModule& dm, const PapReportRun& run);
    void takeSummary(SummaryTable summary);
    const PapAnalysis& analysis() const { return *m_analysis; }
    const QString& heading() const { return m_heading; }
    const QString& criteriaLine() const { return m_criteria; }

    // A list (reports 1, 12, 13) or a summary.
    bool isList() const;
    // A list runs through search(); its footer counts.
    bool search() override;
    const PapAnalysis::RequestCounts& counts() const { return m_counts; }
    // The request list without its counts, for a window that counts in the background: the
    // list opened (also again in another order), the counts worked out on a data module of
    // their own, and taken. The footer is empty until then; the CSV and the printout count
    // first when they come before.
    bool openList();
    static PapAnalysis::RequestCounts countsOf(DataModule& dm, const PapReportRun& run);
    void takeCounts(PapAnalysis::RequestCounts counts);
    // The columns of the list shown, and of each list.
    const QVector<SearchColumn>& listColumns() const;
    static const QVector<SearchColumn>& requestColumns();
    static const QVector<SearchColumn>& referralColumns();
    static const QVector<SearchColumn>& treatmentColumns();
    // The list's footer: its field and text ("รวม n ราย" under the date of the referrals).
    std::pair<QString, QString> listFooter();
    // The request columns of a drill-down.
    static const QVector<SearchColumn>& drillDownColumns();

    // A summary's rows, columns and footer texts (by field).
    const SummaryTable& summary() const { return m_summary; }
    QVector<SummaryColumn> summaryColumns() const;
    QHash<QString, QString> footers() const;

    // A title click on the list or a summary: its order, and the report again. False when the
    // column does not sort.
    bool sortByField(const QString& field);
    // The same for a summary without reading it again: its figures are read as summaryOf.
    bool orderSummaryBy(const QString& field);

    // The level below summary row `row`: its requests, or for reports 6 and 7 its breakdown.
    bool showRequestsOf(int row);
    // The requests of a row (reports other than 6 and 7) for a window that reads them in the
    // background: their statement (none for no such row), then the row entered with the
    // rows a WorkerCursor read for it (null: read here).
    std::optional<SearchStatement> requestsStatementOf(int row) const;
    bool showRequestsOf(int row, std::unique_ptr<WorkerCursor> cursor);
    // showRequestsOf in steps for reports 6 and 7, whose breakdown a window reads in the
    // background: the row entered (false for no such row), its breakdown worked out on a data
    // module of its own, and the breakdown taken.
    bool enterRow(int row);
    static SummaryTable breakdownOf(DataModule& dm, const PapReportRun& run, const SummaryRow& row);
    void takeBreakdown(SummaryTable breakdown) { m_breakdown = std::move(breakdown); }
    int drilledRow() const { return m_drilled; }
    SearchResult& drillDown() { return m_drillDown; }

    // Reports 6 and 7: the breakdown of the drilled row, its columns, and the requests of one
    // of its rows.
    bool hasBreakdown() const;
    const SummaryTable& breakdown() const { return m_breakdown; }
    QVector<SummaryColumn> breakdownColumns() const;
    QHash<QString, QString> breakdownFooters() const;
    bool showRequestsOfItem(int item);
    int drilledItem() const { return m_drilledItem; }

    // "แสดงข้อมูลพื้นฐาน/ผลทางเซลล์วิทยา" on a request of the list or of a drill-down.
    void showRequest(const QString& trNo);

    // The chart beside the summary and under its printout: results by adequacy (report 6) and
    // by general category (report 7), the served by month (report 11); empty for the others.
    ChartData chart() const;

    // The report as a table of texts: the column titles, the rows, the totals line (first
    // cell "รวม" where the footer leaves it empty), and for the yearly summary the target
    // population of its heading - for a spreadsheet. Numbers without thousands separators,
    // percentages with two decimals, dates as shown.
    QVector<QStringList> tableText();
    // "บันทึกเป็น CSV": the table into a file the user chooses.
    void saveCsv();

    // The levels the print button offers now, the first being the report itself.
    QVector<PrintLevel> printLevels() const;
    // The print button: the call for a level (the report when that level is not open).
    PapPrintCall printCall(PrintLevel level);
    // The printout of a level: a summary shows the figures on the screen; a list reads its
    // rows again, from the database as it is now, while its pages are laid out.
    Report printout(PrintLevel level);
    // The printout in the print preview.
    void print(PrintLevel level);

private:
    bool runSummary();
    void closeLevels();
    // The request list's counts, read now when not yet known; false after the error box.
    bool knowCounts();
    QString staffTitle() const;
    QString reportName() const;

    std::unique_ptr<PapAnalysis> m_analysis;
    QString m_heading, m_criteria;
    PapAnalysis::RequestCounts m_counts;
    bool m_countsKnown = false;
    SummaryTable m_summary;
    SearchResult m_drillDown;
    std::optional<SearchStatement> m_drillStatement;
    SearchResult m_printRows;  // the rows of a printed list, read while it is laid out
    int m_drilled = -1;
    SummaryTable m_breakdown;
    int m_drilledItem = -1;
    DataModule& m_dm;
};

}  // namespace velmora
