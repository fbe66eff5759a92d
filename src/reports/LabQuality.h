// The quality figures of cytology laboratories over a period of report dates: per reading
// laboratory and per reader of each role, the results read, the unsatisfactory rate, the share of
// each general category, the ASC rate and the ASC:SIL ratio, and the turnaround from receipt to
// report (median and 90th percentile), with the reference ranges commonly cited for them. The
// results are read once for all levels; the screen, the printout, CSV and tests read these.
// Beside them, per testing laboratory, the HPV DNA tests reported in the same period: their
// invalid rate, positivity by genotype group and turnaround.
#pragma once

#include "platform/Report.h"
#include "platform/SearchResult.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>
#include <vector>

namespace velmora {

class DataModule;

// What the laboratory quality screen is run for.
struct LabQualityRun {
    QString title;
    QDate from, to;  // report dates, both ends included; a null end leaves that side open
    QString lab;     // the reading unit (HOSPITAL_LAB_CODE); empty: every laboratory
};

// The levels a result is summed up by: its laboratory, and the reader of each role
// (SCREENER_CODE, CYTO_CODE, PATHO_CODE, named by the LAB_CODE list within their role).
enum class QualityLevel { Laboratory, Screener, Cytotechnologist, Pathologist };
inline constexpr std::array<QualityLevel, 4> kQualityLevels = {
    QualityLevel::Laboratory, QualityLevel::Screener, QualityLevel::Cytotechnologist,
    QualityLevel::Pathologist};

// Whole days from receipt to report, kept as a count per day: a median or a percentile of
// hundreds of thousands of results needs no list of them.
class TurnaroundDays {
public:
    void add(int days);
    qint64 count() const { return m_count; }
    // The middle day count; for an even count the mean of the two middle ones. None when empty.
    std::optional<double> median() const;
    // The 90th percentile by nearest rank: the fewest days within which at least 90% of the
    // results were reported (the value at rank ceil(0.9 n)). None when empty.
    std::optional<double> percentile90() const;

private:
    int valueAt(qint64 rank) const;  // the rank-th smallest (from 0)

    std::vector<qint64> m_perDay;
    qint64 m_count = 0;
};

// The figures of one row: a laboratory, a reader, or all results of the run.
struct QualityFigures {
    QString code;  // empty: the results that name none
    QString name;
    qint64 results = 0;
    qint64 unsatisfactory = 0;                     // ADEQUACY 030
    qint64 cate100 = 0, cate200 = 0, cate300 = 0;  // general category
    // Results of category 200 with a chosen ASC-US (211) or ASC-H (212) item, and with a chosen
    // LSIL (221, 222), HSIL (231-234) or SIL of undetermined grade (241) item; a result with
    // both counts once on each side.
    qint64 asc = 0;
    qint64 sil = 0;
    TurnaroundDays turnaround;
    // Results left out of the turnaround: a date missing, or reported before received.
    qint64 undated = 0;

    // n as a percentage of the results (0 with none).
    double share(qint64 n) const;
    // ASC : SIL as ASC per one SIL; none without SIL.
    std::optional<double> ascSilRatio() const;
};

// The HPV DNA tests of one testing laboratory (hpv_tran.LAB_CODE), or of all, reported in the
// period: the tests with a result (negative, positive or invalid; pending ones have none yet).
struct HpvLabFigures {
    QString code;  // empty: the tests that name no laboratory
    QString name;
    qint64 tests = 0;
    qint64 invalid = 0;
    qint64 hpv16 = 0, hpv18 = 0, otherHighRisk = 0;
    // From receipt of the sample to the report.
    TurnaroundDays turnaround;
    // Tests left out of the turnaround: a date missing, or reported before received.
    qint64 undated = 0;

    // The results the laboratory could read: every test but the invalid ones.
    qint64 valid() const { return tests - invalid; }
    // Invalid tests as a percentage of the tests, and a genotype group's of the valid ones (0
    // with none).
    double invalidRate() const;
    double positivity(qint64 n) const;
};

// Per laboratory, by name in Thai order (the tests naming none last), and the whole.
struct HpvLabTables {
    QVector<HpvLabFigures> rows;
    HpvLabFigures total;
};

// The figures with a reference range, and the ranges: kept here and nowhere else.
enum class QualityMeasure {
    UnsatisfactoryRate,
    AscRate,
    AscSilRatio,
    TurnaroundMedian,
    TurnaroundP90,
    HpvInvalidRate,
    HpvTurnaroundP90
};
struct QualityReference {
    QualityMeasure measure;
    std::optional<double> low, high;  // both bounds inside the range
    QString text;                     // how the range is shown beside the figure
};
const QVector<QualityReference>& qualityReferences();
const QualityReference& qualityReference(QualityMeasure measure);
// True when `value` lies outside the measure's range.
bool outsideReference(QualityMeasure measure, double value);

// Every level's rows (by name in Thai order, the row naming none last) and the whole.
struct QualityTables {
    std::array<QVector<QualityFigures>, 4> levels;
    QualityFigures total;

    const QVector<QualityFigures>& rows(QualityLevel level) const { return levels[int(level)]; }
};

class LabQuality {
public:
    LabQuality(DataModule& dm, LabQualityRun run);

    const LabQualityRun& run() const { return m_run; }
    // The report dates and the laboratory chosen; empty with neither.
    QString criteriaLine() const;

    // Reads the results of the run once. Throws DbError.
    QualityTables figures() const;
    // Reads the HPV DNA tests of the run once: by report date, and by testing laboratory when
    // the run names one. Throws DbError.
    HpvLabTables hpvFigures() const;

    // The results behind a row of a level (all of the run's for the total, `row` null), by
    // report date within a period, else in the order they were recorded.
    SearchStatement resultsOf(QualityLevel level, const QualityFigures* row) const;
    // The fields a result row shows besides its columns: full_name, days, adequacy_name,
    // cate_name, result (the category and its chosen items).
    static QStringList resultFields();
    static SearchResult::Compute resultTexts(DataModule& dm);

    // The column of a level's code in pap_lab.
    static QString codeColumn(QualityLevel level);

private:
    SearchCondition where() const;

    DataModule& m_dm;
    LabQualityRun m_run;
};

}  // namespace velmora
