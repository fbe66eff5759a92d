// The safety-net window ("ผลผิดปกติที่ยังไม่ได้ติดตาม"): its criteria checked, the women read
// lazily into the list with their count, the request and the history of the chosen woman, the
// chart of the months waited, the printout and the CSV.
#pragma once

#include "SafetyNetList.h"
#include "Screens.h"

#include "platform/Report.h"
#include "platform/SearchLogic.h"

#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>

namespace velmora {

class DataModule;

class Interaction;

class SafetyNetFormLogic : public SearchLogic {
public:
    SafetyNetFormLogic(DataModule& dm, Interaction& ui);

    static QString caption() { return QStringLiteral("ผลผิดปกติที่ยังไม่ได้ติดตาม"); }
    static QString heading() { return QStringLiteral("รายชื่อผู้มีผลผิดปกติที่ยังไม่ได้ติดตาม"); }

    // The criteria of what the window is handed: the days (90 when left out), the report dates
    // (either may be left out) and the unit. Nothing (after the red message) when the days are
    // out of range or the dates the wrong way round.
    std::optional<SafetyNetCriteria> criteriaOf(const screens::SafetyNetForm::Args& args);

    // The list under `criteria` as it stands today; false after a message or the error box.
    bool run(const SafetyNetCriteria& criteria);
    // run without the search, for a window that reads the list's first rows in the
    // background (the statement: list().list()).
    void begin(const SafetyNetCriteria& criteria);
    bool hasRun() const { return m_list != nullptr; }
    const SafetyNetList& list() const { return *m_list; }
    const QString& criteriaLine() const { return m_criteria; }
    qint64 listCount() const { return m_count; }
    bool search() override;

    static const QVector<SearchColumn>& columns();
    // The list's footer (the number of women) sits under this column.
    static int footerColumn() { return 0; }
    // The text a cell of the list shows.
    static QString cellText(const SearchRow& row, const SearchColumn& column);

    // The request view of row `row`'s result ("RequestViewDialog") or the HPV test form on its
    // test, and her history ("ClientHistoryDialog").
    void showRequest(int row);
    void showHistory(int row);

    // The women by months waited; empty while nobody is listed.
    const ChartData& chart() const { return m_chart; }

    // Every woman listed, with the chart under the list; her rows are read as the layout
    // reaches them, until the next printout. Throws DbError.
    Report printout();
    // "พิมพ์ทางเครื่องพิมพ์".
    void print();
    // The column titles, a line per woman (days as plain numbers) and the total line.
    // Throws DbError.
    QVector<QStringList> csvLines();
    // "บันทึกเป็น CSV": the file chosen, then written; false when cancelled or it failed.
    bool saveCsv();

private:
    bool refuse(const QString& message);

    std::unique_ptr<SafetyNetList> m_list;
    QString m_criteria;
    qint64 m_count = 0;
    ChartData m_chart;
    SearchResult m_printRows;
    DataModule& m_dm;
};

}  // namespace velmora
