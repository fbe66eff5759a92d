/*
 * Backs the laboratory quality screen: it checks and starts a run, keeps the figures read for it,
 * and turns them into table cells, charts, printouts and CSV lines. begin() rejects a reversed
 * date range and builds the LabQuality with its criteria line, clearing the old tables and any
 * drill-down; run() then reads both tables through figuresOf() and hands them to take(). The
 * chosen level picks which of the four row sets the rows, chart, printout and CSV show, while the
 * HPV table stays the same across levels. Printing, CSV and drill-down do nothing until begin()
 * has stored an analysis.
 */
#include "LabQualityFormLogic.h"

#include "AnalysisPrintout.h"
#include "LabQualityPrintout.h"
#include "ReportCsv.h"

#include "platform/Guarded.h"
#include "platform/Interaction.h"
#include "records/DataModule.h"
#include "records/Schema.h"

#include <QLocale>
#include <cmath>

namespace velmora {

namespace {

// Two decimals with no grouping, also used for the ASC:SIL ratio: 1.5 gives "1.50", so the cell
// reads "1.50:1".
QString percentText(double p) {
    return QString::number(p, 'f', 2);
}

// Days: whole, or with the half a median of an even count may have.
QString daysText(std::optional<double> days) {
    // A median of an even count can end in .5: 3.5 shows as "3.5" and 4.0 as "4"; no value, from
    // an empty turnaround, shows "-".
    if (!days)
        return QStringLiteral("-");
    return QString::number(*days, 'f', *days == std::floor(*days) ? 0 : 1);
}

// A cell is flagged only when it has both a measure and a value, and the value lies outside that
// measure's range. For example, an unsatisfactory rate of 5.01 is over the 5.0 limit, so the mark
// is appended to its text. A missing value leaves the cell unflagged.
QualityCell figure(const QString& text, std::optional<QualityMeasure> measure,
                   std::optional<double> value) {
    QualityCell c{text, false};
    if (measure && value && outsideReference(*measure, *value)) {
        c.marked = true;
        c.text += LabQualityFormLogic::mark();
    }
    return c;
}

// The columns holding counts, written without thousands separators in CSV.
bool isCountColumn(int column) {
    // Indexes follow cells(): column 1 is the result count and column 10 the undated count.
    return column == 1 || column == 10;
}

}  // namespace

// An empty title falls back to the caption; the dates are copied unchecked, since begin() rejects
// a reversed range.
LabQualityRun labQualityRunOf(const screens::LabQualityForm::Args& args) {
    LabQualityRun run;
    run.title = args.title.isEmpty() ? LabQualityFormLogic::caption() : args.title;
    run.from = args.from;
    run.to = args.to;
    run.lab = args.lab;
    return run;
}

QString LabQualityFormLogic::notes() {
    return QStringLiteral(
        "ร้อยละคิดจากจำนวนผลที่อ่าน  ASC:SIL = ผลที่มี ASC-US หรือ ASC-H ต่อผลที่มี LSIL, HSIL "
        "หรือ SIL ที่ไม่ระบุระดับ "
        "(นับผลละครั้ง)  วันรอผลนับจาก Date Received ถึง Report Date "
        "(มัธยฐาน และ P90: ร้อยละ 90 ของผลรายงานภายในจำนวนวันนี้)  ไม่ครบวันที่ = ผลที่ไม่มี Date "
        "Received หรือ Report Date หรือรายงานก่อนวันรับ ซึ่งไม่นับในวันรอผล");
}

QString LabQualityFormLogic::hpvNotes() {
    return QStringLiteral(
        "HPV DNA: นับการตรวจที่มีผลแล้ว (ไม่รวมที่รอผล)  ร้อยละ Invalid คิดจากการตรวจที่มีผล  "
        "ร้อยละ HPV 16, HPV 18 และชนิดความเสี่ยงสูงอื่น คิดจากผลที่อ่านได้ (ไม่รวม Invalid)  "
        "วันรอผลนับจากวันรับตัวอย่างถึงวันรายงานผล");
}

LabQualityFormLogic::LabQualityFormLogic(DataModule& dm, Interaction& ui) : m_dm(dm), m_ui(ui) {}

// begin() has already cleared the tables, so if the guarded read fails the screen holds empty
// tables for the new run rather than the old figures.
bool LabQualityFormLogic::run(const LabQualityRun& run) {
    if (!begin(run))
        return false;
    return guarded(m_ui, [&] { take(figuresOf(m_dm, run)); });
}

bool LabQualityFormLogic::begin(const LabQualityRun& run) {
    // A range with an open end is never reversed, so both ends must be set before they are
    // compared.
    if (run.from.isValid() && run.to.isValid() && run.from > run.to) {
        m_ui.messageBox(caption(), QStringLiteral("วันที่เริ่มต้นอยู่หลังวันที่สิ้นสุด โปรดตรวจสอบ"),
                        MessageTone::Red);
        return false;
    }
    // The new analysis is kept only once its criteria line is read, since that read looks up the
    // hospital register. If the read fails, the previous run's analysis, tables and drill-down
    // stay as they were.
    auto analysis = std::make_unique<LabQuality>(m_dm, run);
    QString criteria;
    if (!guarded(m_ui, [&] { criteria = analysis->criteriaLine(); }))
        return false;
    m_analysis = std::move(analysis);
    m_tables = {};
    m_hpv = {};
    m_criteria = criteria;
    m_heading = run.title.isEmpty() ? caption() : run.title;
    // Drilled rows belong to the previous run, so the drill-down is closed; -1 means no row is
    // drilled.
    m_drillDown.close();
    m_drilled = -1;
    return true;
}

// Static and built on its own LabQuality, so it needs only the module and the run. figures() and
// hpvFigures() each run one query over the results.
LabQualityFormLogic::Figures LabQualityFormLogic::figuresOf(DataModule& dm,
                                                            const LabQualityRun& run) {
    const LabQuality analysis(dm, run);
    return {analysis.figures(), analysis.hpvFigures()};
}

void LabQualityFormLogic::take(Figures figures) {
    m_tables = std::move(figures.tables);
    m_hpv = std::move(figures.hpv);
}

void LabQualityFormLogic::setLevel(QualityLevel level) {
    // Picking the same level keeps an open drill-down. Another level would make m_drilled point at
    // a different row, so the drill-down is closed.
    if (level == m_level)
        return;
    m_level = level;
    m_drillDown.close();
    m_drilled = -1;
}

QString LabQualityFormLogic::levelTitle(QualityLevel level) {
    switch (level) {
        case QualityLevel::Laboratory:
            return QStringLiteral("ห้องปฏิบัติการ");
        case QualityLevel::Screener:
            return QStringLiteral("Screener");
        case QualityLevel::Cytotechnologist:
            return QStringLiteral("Cytotechnologist");
        case QualityLevel::Pathologist:
            return QStringLiteral("Pathologist");
    }
    return {};
}

namespace {
// Indexed by int(level), so the order must follow QualityLevel.
const char* const kReportKeys[] = {"lab_quality", "lab_quality_screener", "lab_quality_cyto",
                                   "lab_quality_patho"};
}  // namespace

QString LabQualityFormLogic::reportKey(QualityLevel level) {
    return QString::fromLatin1(kReportKeys[int(level)]);
}

// The inverse of reportKey(); a key that matches no level gives none.
std::optional<QualityLevel> LabQualityFormLogic::levelOfReport(const QString& key) {
    for (QualityLevel level : kQualityLevels)
        if (key == reportKey(level))
            return level;
    return std::nullopt;
}

QStringList LabQualityFormLogic::columnTitles() const {
    // Eleven titles, in the order cells() fills them; referenceLine() and isCountColumn() rely on
    // these positions.
    return {levelTitle(m_level),
            QStringLiteral("จำนวนผล"),
            QStringLiteral("Unsatisfactory (%)"),
            QStringLiteral("NILM (%)"),
            QStringLiteral("ECA (%)"),
            QStringLiteral("มะเร็งชนิดอื่น (%)"),
            QStringLiteral("ASC (%)"),
            QStringLiteral("ASC:SIL"),
            QStringLiteral("วันรอผล มัธยฐาน"),
            QStringLiteral("วันรอผล P90"),
            QStringLiteral("ไม่ครบวันที่")};
}

QVector<QualityCell> LabQualityFormLogic::cells(const QualityFigures& f) {
    using M = QualityMeasure;
    const std::optional<double> ratio = f.ascSilRatio();
    const std::optional<double> median = f.turnaround.median(), p90 = f.turnaround.percentile90();
    // With no results, every share is 0. Without this check, the ASC rate's lower bound of 2%
    // would flag that 0.00 as outside the range.
    const bool any = f.results > 0;
    auto rate = [&](qint64 n, std::optional<M> m) {
        return figure(percentText(f.share(n)), m, any ? std::optional(f.share(n)) : std::nullopt);
    };
    return {
        {f.name},
        {countText(f.results)},
        rate(f.unsatisfactory, M::UnsatisfactoryRate),
        rate(f.cate100, std::nullopt),
        rate(f.cate200, std::nullopt),
        rate(f.cate300, std::nullopt),
        rate(f.asc, M::AscRate),
        figure(ratio ? percentText(*ratio) + QStringLiteral(":1") : QStringLiteral("-"),
               M::AscSilRatio, ratio),
        figure(daysText(median), M::TurnaroundMedian, median),
        figure(daysText(p90), M::TurnaroundP90, p90),
        {countText(f.undated)},
    };
}

QVector<QVector<QualityCell>> LabQualityFormLogic::rows() const {
    QVector<QVector<QualityCell>> out;
    for (const QualityFigures& f : m_tables.rows(m_level))
        out << cells(f);
    return out;
}

QVector<QualityCell> LabQualityFormLogic::totalLine() const {
    return cells(m_tables.total);
}

QVector<QualityCell> LabQualityFormLogic::referenceLine() const {
    using M = QualityMeasure;
    // Only the columns with a measure get a range text (2, 6, 7, 8 and 9, as in cells()); the
    // other cells stay blank.
    QVector<QualityCell> line(figureColumns() + 1);
    line[0].text = referenceTitle();
    line[2].text = qualityReference(M::UnsatisfactoryRate).text;
    line[6].text = qualityReference(M::AscRate).text;
    line[7].text = qualityReference(M::AscSilRatio).text;
    line[8].text = qualityReference(M::TurnaroundMedian).text;
    line[9].text = qualityReference(M::TurnaroundP90).text;
    return line;
}

QStringList LabQualityFormLogic::hpvColumnTitles() {
    return {levelTitle(QualityLevel::Laboratory),
            QStringLiteral("จำนวนการตรวจ"),
            QStringLiteral("Invalid (%)"),
            QStringLiteral("HPV 16 (%)"),
            QStringLiteral("HPV 18 (%)"),
            QStringLiteral("HR อื่น (%)"),
            QStringLiteral("วันรอผล มัธยฐาน"),
            QStringLiteral("วันรอผล P90"),
            QStringLiteral("ไม่ครบวันที่")};
}

QVector<QualityCell> LabQualityFormLogic::hpvCells(const HpvLabFigures& f) {
    using M = QualityMeasure;
    const std::optional<double> median = f.turnaround.median(), p90 = f.turnaround.percentile90();
    // Positivity cells carry no range and are never marked. In this table only the invalid rate
    // and P90 are checked, and the median is shown plain.
    const auto rate = [](double value) { return QualityCell{percentText(value)}; };
    return {
        {f.name},
        {countText(f.tests)},
        figure(percentText(f.invalidRate()), M::HpvInvalidRate,
               f.tests > 0 ? std::optional(f.invalidRate()) : std::nullopt),
        rate(f.positivity(f.hpv16)),
        rate(f.positivity(f.hpv18)),
        rate(f.positivity(f.otherHighRisk)),
        {daysText(median)},
        figure(daysText(p90), M::HpvTurnaroundP90, p90),
        {countText(f.undated)},
    };
}

QVector<QVector<QualityCell>> LabQualityFormLogic::hpvRows() const {
    QVector<QVector<QualityCell>> out;
    for (const HpvLabFigures& f : m_hpv.rows)
        out << hpvCells(f);
    return out;
}

QVector<QualityCell> LabQualityFormLogic::hpvTotalLine() const {
    return hpvCells(m_hpv.total);
}

QVector<QualityCell> LabQualityFormLogic::hpvReferenceLine() {
    using M = QualityMeasure;
    // Nine columns as in hpvCells(): the invalid rate at 2 and P90 at 7.
    QVector<QualityCell> line(hpvColumnTitles().size());
    line[0].text = referenceTitle();
    line[2].text = qualityReference(M::HpvInvalidRate).text;
    line[7].text = qualityReference(M::HpvTurnaroundP90).text;
    return line;
}

bool LabQualityFormLogic::showResultsOf(int row) {
    const QVector<QualityFigures>& rows = m_tables.rows(m_level);
    // A row out of range, or no analysis yet, changes nothing. m_drilled is set before the open,
    // so the title names the row even if the read fails.
    if (!m_analysis || row < 0 || row >= rows.size())
        return false;
    m_drilled = row;
    return guarded(m_ui, [&] {
        m_drillDown.open(m_dm.db(), m_analysis->resultsOf(m_level, &rows[row]),
                         LabQuality::resultFields(), LabQuality::resultTexts(m_dm));
    });
}

QString LabQualityFormLogic::drillDownTitle() const {
    const QVector<QualityFigures>& rows = m_tables.rows(m_level);
    // With no row drilled, or a row index from a table that has since shrunk, the title is empty.
    if (m_drilled < 0 || m_drilled >= rows.size())
        return {};
    return levelTitle(m_level) + QStringLiteral(" : ") + rows[m_drilled].name;
}

// The computed fields full_name, days, adequacy_name and result come from resultTexts(); the
// others are pap_lab columns in the drill-down query.
const QVector<SearchColumn>& LabQualityFormLogic::resultColumns() {
    static const QVector<SearchColumn> columns = {
        {QStringLiteral("Cyto No"), db::pap_lab::CYTO_NO},
        {QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("full_name")},
        {QStringLiteral("Date Received"), db::pap_lab::RECEIVE_DATE, true},
        {QStringLiteral("Report Date"), db::pap_lab::REPORT_DATE, true},
        {QStringLiteral("วันรอผล"), QStringLiteral("days")},
        {QStringLiteral("Adequacy of Specimen"), QStringLiteral("adequacy_name")},
        {QStringLiteral("General Categorization"), QStringLiteral("result")},
        {QStringLiteral("Screener"), db::pap_lab::SCREENER_NAME},
        {QStringLiteral("Cytotechnologist"), db::pap_lab::CYTO_NAME},
        {QStringLiteral("Pathologist"), db::pap_lab::PATHO_NAME},
    };
    return columns;
}

ChartData LabQualityFormLogic::chart(QualityChart which) const {
    ChartData c;
    c.kind = ChartData::Kind::Bar;
    c.title = which == QualityChart::TurnaroundMedian
                  ? QStringLiteral("วันรอผล (มัธยฐาน) แยกตาม ") + levelTitle(m_level)
                  : QStringLiteral("ร้อยละ Unsatisfactory แยกตาม ") + levelTitle(m_level);
    // Rows with no dated result have no median and are left off that chart. Rows without results
    // are left off the unsatisfactory chart, so bars are never drawn for missing values.
    for (const QualityFigures& f : m_tables.rows(m_level)) {
        if (which == QualityChart::TurnaroundMedian) {
            if (const std::optional<double> m = f.turnaround.median()) {
                c.labels << f.name;
                c.values << *m;
            }
        } else if (f.results > 0) {
            c.labels << f.name;
            // As the table shows it, to two decimals.
            c.values << std::round(f.share(f.unsatisfactory) * 100.0) / 100.0;
        }
    }
    return c;
}

Report LabQualityFormLogic::printout(bool drilledDown) {
    if (!m_analysis)
        return Report();
    AnalysisPrintHeading heading = analysisPrintHeading(m_dm, m_heading, m_criteria);
    const QVector<QualityFigures>& levelRows = m_tables.rows(m_level);
    // Asking for the drilled results with no valid drilled row falls through to the table
    // printout.
    if (drilledDown && m_drilled >= 0 && m_drilled < levelRows.size()) {
        heading.groupLine = drillDownTitle();
        // Read afresh as the pages are laid out, beside the rows the grid has read so far.
        m_printRows.open(m_dm.db(), m_analysis->resultsOf(m_level, &levelRows[m_drilled]),
                         LabQuality::resultFields(), LabQuality::resultTexts(m_dm));
        return LabQualityPrintout::results(heading, m_printRows);
    }
    heading.extraLines << QStringLiteral("แยกตาม ") + levelTitle(m_level);
    Report r = LabQualityPrintout::table(heading, columnTitles(), rows(), totalLine(),
                                         referenceLine(), chart(m_chart));
    // The HPV table is appended only when showsHpv() holds; its columns do not depend on the
    // level.
    if (showsHpv())
        LabQualityPrintout::addHpvTable(r, hpvColumnTitles(), hpvRows(), hpvTotalLine(),
                                        hpvReferenceLine());
    return r;
}

void LabQualityFormLogic::print(bool drilledDown) {
    if (!m_analysis)
        return;
    showPrintout(m_ui, [&] { return printout(drilledDown); });
}

QVector<QStringList> LabQualityFormLogic::csvLines() const {
    QVector<QStringList> lines;
    // Without an analysis there is nothing to write, and the list is empty, not just titles.
    if (!m_analysis)
        return lines;
    lines << columnTitles();
    auto line = [](const QVector<QualityCell>& cells) {
        QStringList fields;
        for (int c = 0; c < cells.size(); ++c)
            fields << (isCountColumn(c) ? QString(cells[c].text).remove(QLatin1Char(','))
                                        : cells[c].text);
        return fields;
    };
    for (const QVector<QualityCell>& r : rows())
        lines << line(r);
    // The order is column titles, level rows, total, then reference line. When the HPV table is
    // shown, it follows after a blank line and its own title.
    lines << line(totalLine()) << line(referenceLine());
    if (!showsHpv())
        return lines;
    // The HPV table's counts: its tests and its undated ones.
    auto hpvLine = [](const QVector<QualityCell>& cells) {
        QStringList fields;
        for (int c = 0; c < cells.size(); ++c)
            fields << (c == 1 || c == 8 ? QString(cells[c].text).remove(QLatin1Char(','))
                                        : cells[c].text);
        return fields;
    };
    lines << QStringList() << QStringList{hpvTitle()} << hpvColumnTitles();
    for (const QVector<QualityCell>& r : hpvRows())
        lines << hpvLine(r);
    lines << hpvLine(hpvTotalLine()) << hpvLine(hpvReferenceLine());
    return lines;
}

bool LabQualityFormLogic::saveCsv() {
    if (!m_analysis)
        return false;
    // The file is offered under the level's report key, such as lab_quality_screener.csv. Success
    // means saveCsvAs() returned a non-empty text.
    return !saveCsvAs(m_ui, reportKey(m_level) + QStringLiteral(".csv"), [&] {
                return csvLines();
            }).isEmpty();
}

}  // namespace velmora
