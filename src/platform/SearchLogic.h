// What every search dialog's logic shares: its result, read as the grid needs it, the current
// row, the footer count, the chosen row handed to the opener, the sort order, and the commands
// that the dialog frame (platform/ui/SearchDialog) calls. Errors of the database are
// shown through Interaction and leave the list empty.
#pragma once

#include "SearchQuery.h"
#include "SearchResult.h"

#include <QVariantMap>
#include <functional>
#include <memory>

class QObject;

namespace velmora {

class Interaction;
class WorkerCursor;

class SearchLogic {
public:
    SearchResult& result() { return m_result; }
    bool searched() const { return m_result.isOpen(); }
    // The footer count; after a failed count, the rows read so far.
    qsizetype rowCount();
    // Gives the footer count to `show`, in the thread of `context` and while it lives, once it
    // is known: the list can be shown and scrolled while a large search is counted. A count
    // that arrives after a newer search is dropped.
    void countLater(QObject* context, std::function<void(qsizetype)> show);
    const SearchRow& row(qsizetype i) { return m_result.row(i); }

    int current() const { return m_current; }
    void setCurrent(int row) { m_current = row; }
    // The current row's columns and display fields; empty when there is none.
    QVariantMap chosen();

    // The next openResult of `statement` takes the rows `cursor` read for it in a thread of
    // its own (BackgroundRead::startList) instead of running it again; a null cursor, or a
    // different statement, runs it here.
    void useCursor(const SearchStatement& statement, std::unique_ptr<WorkerCursor> cursor);

    // F6: runs the search with the criteria and sort order set; errors are shown, then false.
    virtual bool search() = 0;
    // F2: empties the criteria texts (the list stays).
    virtual void clear() {}
    // A click on a column title: sorts by it and searches again; false when it does not sort.
    virtual bool sortByColumn(int) { return false; }
    // The order of the list (SQL); a column title changes it.
    const QString& sortOrder() const { return m_sortOrder; }

protected:
    SearchLogic(QSqlDatabase db, Interaction& ui, QString sortOrder = QString());
    virtual ~SearchLogic();

    // sortByColumn() over one order for each column: the column's order, then the search again.
    bool sortByOrder(const QStringList& orders, int column);

    // Runs the search; the first row becomes current. False (after showing the error) when the
    // database refused it.
    // A statement whose condition speaks the connection's dialect.
    SearchStatement newStatement() const;
    bool openResult(const SearchStatement& statement, const QStringList& computed,
                    SearchResult::Compute compute);

    QSqlDatabase m_db;
    Interaction& m_ui;

private:
    SearchResult m_result;
    std::unique_ptr<WorkerCursor> m_cursor;
    QString m_cursorSql;
    QVariantList m_cursorValues;
    int m_current = -1;
    QString m_sortOrder;
};

}  // namespace velmora
