// The laboratory quality screen ("คุณภาพห้องปฏิบัติการเซลล์วิทยา"): the run's heading and
// criteria line, one table per level (laboratories, screeners, cytotechnologists, pathologists)
// with its total and the reference ranges under it, figures outside their range marked, the results
// behind a row, a chart per level, the printout of what is shown and its CSV. The laboratory level
// carries a second table: the HPV DNA tests per testing laboratory, with its total and ranges.
#pragma once

#include "LabQuality.h"
#include "Screens.h"

#include "platform/Report.h"
#include "platform/SearchResult.h"

#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>

namespace velmora {

class Interaction;

// The run of what the window is handed: the report dates, the reading unit and the heading
// (the window's caption when empty); a criterion left out means every one.
LabQualityRun labQualityRunOf(const screens::LabQualityForm::Args& args);

// A cell as the grid, the printout and CSV show it; `marked` when the figure is outside its
// reference range (its text then ends with the mark).
struct QualityCell {
    QString text;
    bool marked = false;
};

// The figure a chart shows for each row of a level.
enum class QualityChart { TurnaroundMedian, UnsatisfactoryRate };

class LabQualityFormLogic {
public:
    LabQualityFormLogic(DataModule& dm, Interaction& ui);

    static QString caption() { return QStringLiteral("คุณภาพห้องปฏิบัติการเซลล์วิทยา"); }
    // The mark after a figure outside its range, and the line that explains it.
    static QString mark() { return QStringLiteral(" *"); }
    static QString markLegend() { return QStringLiteral("* อยู่นอกช่วงค่าอ้างอิงที่ใช้ทั่วไป"); }
    static QString referenceTitle() { return QStringLiteral("ค่าอ้างอิงที่ใช้ทั่วไป"); }
    // How the figures are counted, under the table and its printout.
    static QString notes();

    // Checks the run (a start after the end is refused in the red dialog), then reads its
    // figures. False after the message or the error box.
    bool run(const LabQualityRun& run);
    // run in steps, for a window that reads the figures in the background: the run begun
    // (criteria line; false after the message or error box), its figures worked out on a
    // data module of their own, and the figures taken.
    struct Figures {
        QualityTables tables;
        HpvLabTables hpv;
    };
    bool begin(const LabQualityRun& run);
    static Figures figuresOf(DataModule& dm, const LabQualityRun& run);
    void take(Figures figures);
    bool hasRun() const { return m_analysis != nullptr; }
    const QString& heading() const { return m_heading; }
    const QString& criteriaLine() const { return m_criteria; }
    const QualityTables& tables() const { return m_tables; }
    const HpvLabTables& hpvTables() const { return m_hpv; }

    // The level shown; changing it closes the drill-down.
    QualityLevel level() const { return m_level; }
    void setLevel(QualityLevel level);
    static QString levelTitle(QualityLevel level);  // the tab: "ห้องปฏิบัติการ", "Screener" ...
    // The report key of a level (`lab_quality`, `lab_quality_screener`, `lab_quality_cyto`,
    // `lab_quality_patho`): the CSV file's name and velmora-admin's key.
    static QString reportKey(QualityLevel level);
    static std::optional<QualityLevel> levelOfReport(const QString& key);

    // The table of the level shown: titles, rows, the total line, the reference line.
    QStringList columnTitles() const;
    static int figureColumns() { return 10; }
    QVector<QVector<QualityCell>> rows() const;
    QVector<QualityCell> totalLine() const;
    QVector<QualityCell> referenceLine() const;
    static QVector<QualityCell> cells(const QualityFigures& f);

    // The HPV DNA table, shown, printed and written with the laboratory level only.
    bool showsHpv() const { return m_level == QualityLevel::Laboratory; }
    static QString hpvTitle() { return QStringLiteral("HPV DNA แยกตามห้องปฏิบัติการที่ตรวจ"); }
    static QString hpvNotes();
    static QStringList hpvColumnTitles();
    QVector<QVector<QualityCell>> hpvRows() const;
    QVector<QualityCell> hpvTotalLine() const;
    static QVector<QualityCell> hpvReferenceLine();
    static QVector<QualityCell> hpvCells(const HpvLabFigures& f);

    // The results behind row `row` of the level shown, below the table.
    bool showResultsOf(int row);
    int drilledRow() const { return m_drilled; }
    SearchResult& drillDown() { return m_drillDown; }
    QString drillDownTitle() const;
    static const QVector<SearchColumn>& resultColumns();

    // A bar per row of the level shown (rows without the figure left out).
    ChartData chart(QualityChart which) const;
    QualityChart chartShown() const { return m_chart; }
    void setChartShown(QualityChart which) { m_chart = which; }

    // The printout of the level's table with its chart, or (drilledDown) of the results of the
    // drilled row. Throws DbError.
    Report printout(bool drilledDown);
    void print(bool drilledDown);

    // The level's table as CSV lines: titles, rows, total, reference ranges; figures without
    // thousands separators. The laboratory level goes on, after an empty line, with the HPV DNA
    // table's title line and its lines the same way.
    QVector<QStringList> csvLines() const;
    bool saveCsv();

private:
    DataModule& m_dm;
    Interaction& m_ui;
    std::unique_ptr<LabQuality> m_analysis;
    QString m_heading, m_criteria;
    QualityTables m_tables;
    HpvLabTables m_hpv;
    QualityLevel m_level = QualityLevel::Laboratory;
    QualityChart m_chart = QualityChart::TurnaroundMedian;
    SearchResult m_drillDown;
    SearchResult m_printRows;  // the results of a printed row, read while they are laid out
    int m_drilled = -1;
};

}  // namespace velmora
