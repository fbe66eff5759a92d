// The VIA analysis form ("วิเคราะห์ข้อมูล/รายงานผลการคัดกรองมะเร็งปากมดลูกด้วยวิธี VIA"): one
// report per run, its heading and criteria line, the screening list or a summary (per provider,
// or one of the count reports) with its columns and footer, title clicks that reorder, the
// screenings of the current summary row, the chart, the printout of what is shown and its CSV.
#pragma once

#include "PapAnalysisFormLogic.h"
#include "ViaAnalysis.h"

#include "platform/Report.h"
#include "platform/SearchLogic.h"
#include "platform/SearchResult.h"

#include <QStringList>
#include <QVector>
#include <memory>

namespace velmora {

class DataModule;

class Interaction;

class ViaAnalysisFormLogic : public SearchLogic {
public:
    ViaAnalysisFormLogic(DataModule& dm, Interaction& ui);

    static QString caption() {
        return QStringLiteral("วิเคราะห์ข้อมูล/รายงานผลการคัดกรองมะเร็งปากมดลูกด้วยวิธี VIA");
    }

    // runReport: the heading, the criteria line and the report's figures. False (after the
    // message or the error box) for an unknown report or when a statement failed.
    bool runReport(const ViaReportRun& run);
    // runReport in steps, for a window that reads the figures in the background: the report
    // begun (heading, criteria line; false after the error box), a summary's figures worked
    // out on a data module of their own, and the figures taken.
    bool beginReport(const ViaReportRun& run);
    static SummaryTable summaryOf(DataModule& dm, const ViaReportRun& run);
    void takeSummary(SummaryTable summary) { m_summary = std::move(summary); }
    bool hasRun() const { return m_analysis != nullptr; }
    const ViaAnalysis& analysis() const { return *m_analysis; }
    const QString& heading() const { return m_heading; }
    const QString& criteriaLine() const { return m_criteria; }

    // The screening list (via_list1) or a summary.
    bool isList() const;
    // The list runs through search(); its footer counts the screenings.
    bool search() override;
    // The list without its count, for a window that counts in the background: the list
    // opened (also again in another order), the count worked out on a data module of its own,
    // and taken. The footer is empty until then; the CSV and the printout count first when
    // they come before.
    bool openList();
    static qint64 countOf(DataModule& dm, const ViaReportRun& run);
    void takeCount(qint64 n);
    qint64 listCount() const { return m_count; }
    static const QVector<SearchColumn>& listColumns();
    // The list's footer sits under this column (the document number).
    static int listFooterColumn() { return 1; }
    // The screening columns of a drill-down.
    static const QVector<SearchColumn>& drillDownColumns();
    // A positive VIA result, shown in red.
    static bool isPositive(const SearchRow& row);
    // The text a screening cell shows: dates as "dd mmm eeee", whole numbers without decimals.
    static QString cellText(const QVariant& value, bool date);

    // A summary's rows, columns and footer texts (by field).
    const SummaryTable& summary() const { return m_summary; }
    QVector<SummaryColumn> summaryColumns() const;
    QHash<QString, QString> footers() const;

    // A title click on the list or a summary: its order, and the report again. False when the
    // column does not sort.
    bool sortByField(const QString& field);
    // The same for a summary without reading it again: its figures are read as summaryOf.
    bool orderSummaryBy(const QString& field);

    // The screenings of summary row `row`, shown below the summary.
    bool showScreeningsOf(int row);
    int drilledRow() const { return m_drilled; }
    SearchResult& drillDown() { return m_drillDown; }
    // What the drilled row is: "<value title> : <value>".
    QString drillDownTitle() const;

    // The chart beside a count report: the count of each row by its value; empty otherwise.
    ChartData chart() const;

    // The printout of what is shown: the list, the summary with its chart, or (drilledDown)
    // the screenings of the drilled row. Throws DbError.
    Report printout(bool drilledDown);
    // "พิมพ์ทางเครื่องพิมพ์": the printout in the print preview.
    void print(bool drilledDown);

    // The main grid as CSV lines: its column titles, its rows (every screening of the list),
    // and its footer line. Numbers are written without thousands separators. Throws DbError.
    QVector<QStringList> csvLines();
    // "บันทึกเป็น CSV": the file chosen, then written; false when cancelled or it failed.
    bool saveCsv();

private:
    // The list's count, read now when not yet known; false after the error box.
    bool knowCount();
    bool runSummary();

    std::unique_ptr<ViaAnalysis> m_analysis;
    QString m_heading, m_criteria;
    qint64 m_count = 0;
    bool m_countKnown = false;
    SummaryTable m_summary;
    SearchResult m_drillDown;
    SearchResult m_printRows;  // the rows of a printed list, read while it is laid out
    int m_drilled = -1;
    DataModule& m_dm;
};

}  // namespace velmora
