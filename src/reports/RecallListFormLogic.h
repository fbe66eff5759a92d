// The recall list window ("ผู้ที่ถึงกำหนดตรวจ"): the women due for screening read as the grid
// needs them, the count, the printed visiting list (by moo, a count per moo, a box to tick
// "เยี่ยมแล้ว" and a line for a note) and the CSV of the list.
#pragma once

#include "RecallList.h"
#include "Screens.h"

#include "platform/Report.h"
#include "platform/SearchLogic.h"

#include <QStringList>
#include <QVector>
#include <memory>

namespace velmora {

class DataModule;

class Interaction;

// The run of the recall list from what its window is handed: the year (Buddhist era), the unit
// and the interval (the site's when not above 0).
RecallRun recallRunOf(DataModule& dm, const screens::RecallListForm::Args& args);

class RecallListFormLogic : public SearchLogic {
public:
    RecallListFormLogic(DataModule& dm, Interaction& ui);

    static QString caption() { return QStringLiteral("ผู้ที่ถึงกำหนดตรวจคัดกรองมะเร็งปากมดลูก"); }

    // The heading, the criteria line and the list's first rows; false (after the message or
    // the error box) for a year outside the accepted years or when a statement failed.
    bool run(const RecallRun& run);
    // run without the search, for a window that reads the list's first rows in the
    // background (the statement: list().women()).
    bool begin(const RecallRun& run);
    bool hasRun() const { return m_list != nullptr; }
    const RecallList& list() const { return *m_list; }
    QString heading() const;
    const QString& criteriaLine() const { return m_criteria; }
    bool search() override;

    static const QVector<SearchColumn>& columns();
    // The footer under the name column: the number of women due.
    static int footerColumn() { return 1; }
    QString footerText();

    // The printed visiting list, A4 landscape, its rows made as the layout reaches them.
    // Throws DbError.
    Report printout();
    void print();
    // The list as CSV lines: the titles, every woman, "รวม" and the count. Throws DbError.
    QVector<QStringList> csvLines();
    bool saveCsv();

private:
    std::unique_ptr<RecallList> m_list;
    QString m_criteria;
    // The rows the printout reads, its own cursor beside the grid's.
    std::shared_ptr<SearchResult> m_printRows;
    DataModule& m_dm;
};

}  // namespace velmora
