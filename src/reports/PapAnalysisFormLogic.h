// The Pap smear analysis form ("วิเคราะห์ข้อมูล/รายงานผลการคัดกรองมะเร็งปากมดลูกด้วยวิธีตรวจ Pap
// smear"): one report per run, its heading and criteria line, the list or the summary with its
// columns and footers, title clicks that reorder, the requests of the current summary row, the
// request opened from a list, and the print call the printed layouts answer.
#pragma once

#include "PapAnalysis.h"

#include "core/searchlogic.h"
#include "core/searchqueryresult.h"

#include <QStringList>
#include <QVector>

namespace velmora {

class Interaction;

// A column of a summary as the form shows it.
struct SummaryColumn {
    QString title;
    QString field;
    enum class Format { Text, Count, Percent } format = Format::Text;
};

// What the print button hands to the printed layouts: the layout, the heading and criteria
// line, the group line of a drill-down, and the numbers it prints.
struct PapPrintCall {
    QString layout;  // qrpap1, qrpap14, qrpap2d, qrpap2, qrpap22, qrpap4, qrpap5
    QString heading;
    QString criteriaLine;
    QString groupLine;
    QString reportName;
    QVector<qint64> numbers;
    QVariantMap toArgs() const;
};

class PapAnalysisFormLogic : public SearchLogic {
public:
    PapAnalysisFormLogic(Tdm& dm, Interaction& ui);

    static QString caption() {
        return QStringLiteral("วิเคราะห์ข้อมูล/รายงานผลการคัดกรองมะเร็งปากมดลูกด้วยวิธีตรวจ Pap smear");
    }

    // pap_list1_run: the heading, the criteria line and the report's figures. False (after the
    // error box) when a statement failed, or for a report key of another issue.
    bool pap_list1_run(const PapReportRun& run);
    const PapAnalysis& analysis() const { return *m_analysis; }
    const QString& heading() const { return m_heading; }
    const QString& criteriaLine() const { return m_criteria; }

    // The request list (report 1) or a summary.
    bool isList() const;
    // Report 1's list runs through search(); its footer counts.
    bool search() override;
    const PapAnalysis::RequestCounts& counts() const { return m_counts; }
    static const QVector<SearchColumn>& requestColumns();
    // The request columns of a drill-down.
    static const QVector<SearchColumn>& drillDownColumns();

    // A summary's rows, columns and footer texts (by field).
    const SummaryTable& summary() const { return m_summary; }
    QVector<SummaryColumn> summaryColumns() const;
    QHash<QString, QString> footers() const;

    // A title click on the list or a summary: its order, and the report again. False when the
    // column does not sort.
    bool sortByField(const QString& field);

    // The requests of summary row `row` (the drill-down level below it).
    bool showRequestsOf(int row);
    int drilledRow() const { return m_drilled; }
    SearchResult& drillDown() { return m_drillDown; }

    // "แสดงข้อมูลพื้นฐาน/ผลทางเซลล์วิทยา" on a request of the list or of a drill-down.
    void showRequest(const QString& trNo);

    // The print button: the call for the visible level.
    PapPrintCall printCall(bool drilledDown);
    void print(bool drilledDown);

private:
    bool runSummary();
    QString staffTitle() const;

    std::unique_ptr<PapAnalysis> m_analysis;
    QString m_heading, m_criteria;
    PapAnalysis::RequestCounts m_counts;
    SummaryTable m_summary;
    SearchResult m_drillDown;
    int m_drilled = -1;
};

}  // namespace velmora
