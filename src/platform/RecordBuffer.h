// Rows edited in memory and written at save ("cached updates"): one row (RecordBuffer) or
// many rows of one table (RowSet). Writing goes through bound statements inside the caller's
// transaction; the pending state is only cleared by markSaved() once that transaction has
// committed, so a failed save can be tried again or cancelled.
#pragma once

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace velmora {

class RecordBuffer {
public:
    enum class State { Empty, Unchanged, Inserted, Modified };

    RecordBuffer() = default;
    // The table's columns are read from the database; keys identify the row on update/delete.
    RecordBuffer(const QSqlDatabase& db, const QString& table, const QStringList& keyColumns);

    const QString& table() const { return m_table; }
    const QStringList& columns() const { return m_columns; }
    State state() const { return m_state; }
    bool isPending() const { return m_state == State::Inserted || m_state == State::Modified; }

    void load(const QSqlRecord& record);                 // a stored row, unchanged
    void startInsert(const QVariantMap& defaults = {});  // a new row, not yet stored
    void clear();                                        // no row

    QVariant value(const QString& column) const;  // case-insensitive; throws for unknown names
    QString text(const QString& column) const;    // NULL reads as the empty text
    void setValue(const QString& column, const QVariant& value);
    bool isChanged(const QString& column) const;

    void cancel();  // back to the stored values (an unsaved new row becomes Empty)
    void write(const QSqlDatabase& db) const;   // INSERT or UPDATE when pending
    void remove(const QSqlDatabase& db) const;  // DELETE the stored row by its key
    void markSaved();                           // after commit: current values become stored

private:
    int indexOf(const QString& column) const;

    QString m_table;
    QStringList m_columns;  // upper case, table order
    QStringList m_keys;
    QVariantList m_original, m_current;
    State m_state = State::Empty;
};

class RowSet {
public:
    RowSet() = default;
    RowSet(const QSqlDatabase& db, const QString& table, const QStringList& keyColumns);

    // Replaces the rows with those a query returns (all unchanged).
    void load(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});
    qsizetype size() const { return m_rows.size(); }
    RecordBuffer& row(qsizetype i) { return m_rows[i]; }
    const RecordBuffer& row(qsizetype i) const { return m_rows[i]; }
    RecordBuffer& append(const QVariantMap& values);  // a pending insert
    void removeRow(qsizetype i);                      // pending delete of a stored row
    bool hasPending() const;

    void applyUpdates(const QSqlDatabase& db) const;  // deletes, then updates and inserts
    void markSaved();
    void cancelUpdates();  // back to the stored rows

private:
    RecordBuffer m_template;
    QVector<RecordBuffer> m_rows, m_original, m_deleted;
};

}  // namespace velmora
