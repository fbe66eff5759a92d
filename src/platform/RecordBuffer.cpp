/*
 * Holds each row as two parallel lists, stored and current, indexed by the table's upper-cased
 * column order read once from the database, plus a state that decides what write() sends. Edits
 * touch only the current list. write() and remove() send bound statements without changing the
 * buffer, so markSaved() or cancel() decide afterwards which list wins. RowSet copies a template
 * buffer per row and keeps the loaded rows for cancelUpdates(). It also keeps the stored copies of
 * removed rows, which supply their DELETEs.
 */
#include "RecordBuffer.h"

#include "Errors.h"
#include "SqlQuery.h"

namespace velmora {

RecordBuffer::RecordBuffer(const QSqlDatabase& db, const QString& table,
                           const QStringList& keyColumns)
    : m_table(table) {
    const QSqlRecord rec = db.record(table);
    if (rec.isEmpty())
        throw DbError(QStringLiteral("no table %1").arg(table));
    for (int i = 0; i < rec.count(); ++i)
        m_columns << rec.fieldName(i).toUpper();
    for (const QString& k : keyColumns)
        m_keys << k.toUpper();
    m_original = QVariantList(m_columns.size());
    m_current = m_original;
}

int RecordBuffer::indexOf(const QString& column) const {
    const int i = m_columns.indexOf(column.toUpper());
    if (i < 0)
        throw DbError(QStringLiteral("no column %1 in %2").arg(column, m_table));
    return i;
}

void RecordBuffer::load(const QSqlRecord& record) {
    for (int i = 0; i < m_columns.size(); ++i) {
        const int at = record.indexOf(m_columns[i]);
        // A column the query did not return is stored as an empty QVariant instead of failing.
        m_original[i] = at < 0 ? QVariant() : record.value(at);
    }
    m_current = m_original;
    m_state = State::Unchanged;
}

void RecordBuffer::startInsert(const QVariantMap& defaults) {
    m_original = QVariantList(m_columns.size());
    m_current = m_original;
    // An unknown name throws from indexOf after both lists were reset, and the state stays as it
    // was.
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        m_current[indexOf(it.key())] = it.value();
    m_state = State::Inserted;
}

void RecordBuffer::clear() {
    m_original = QVariantList(m_columns.size());
    m_current = m_original;
    m_state = State::Empty;
}

QVariant RecordBuffer::value(const QString& column) const {
    return m_current[indexOf(column)];
}

QString RecordBuffer::text(const QString& column) const {
    const QVariant v = value(column);
    return v.isNull() ? QString() : v.toString();
}

void RecordBuffer::setValue(const QString& column, const QVariant& value) {
    // A buffer with no row refuses edits; a new row must first be begun with startInsert().
    if (m_state == State::Empty)
        throw DbError(QStringLiteral("no row of %1 to change").arg(m_table));
    m_current[indexOf(column)] = value;
    // Inserted stays Inserted, so edits to a new row still go out as one INSERT.
    if (m_state == State::Unchanged)
        m_state = State::Modified;
}

bool RecordBuffer::isChanged(const QString& column) const {
    const int i = indexOf(column);
    // The null check catches changes that the value comparison alone would count as equal; write()
    // uses the same test.
    return m_current[i] != m_original[i] || m_current[i].isNull() != m_original[i].isNull();
}

void RecordBuffer::cancel() {
    // A new row has no stored values to return to, so cancelling it empties the buffer.
    if (m_state == State::Inserted) {
        clear();
        return;
    }
    m_current = m_original;
    if (m_state == State::Modified)
        m_state = State::Unchanged;
}

void RecordBuffer::write(const QSqlDatabase& db) const {
    if (m_state == State::Inserted) {
        // Every column is inserted in table order, and columns never set are bound with their
        // empty values.
        SqlQuery q(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(m_table, m_columns.join(QStringLiteral(", ")),
                                parameterMarks(m_columns.size())));
        for (const QVariant& v : m_current)
            q.bind(v);
        q.exec();
    } else if (m_state == State::Modified) {
        QStringList sets, where;
        QVariantList values;
        for (int i = 0; i < m_columns.size(); ++i) {
            if (m_current[i] == m_original[i] && m_current[i].isNull() == m_original[i].isNull())
                continue;
            sets << m_columns[i] + QStringLiteral(" = ?");
            values << m_current[i];
        }
        // A Modified row whose values were all set back to the stored ones writes nothing.
        if (sets.isEmpty())
            return;
        for (const QString& k : m_keys) {
            where << k + QStringLiteral(" = ?");
            // Keys are bound from the stored values, so a row whose key column was edited is still
            // found by its old key.
            values << m_original[indexOf(k)];
        }
        SqlQuery q(db, QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                           .arg(m_table, sets.join(QStringLiteral(", ")),
                                where.join(QStringLiteral(" AND "))));
        for (const QVariant& v : values)
            q.bind(v);
        q.exec();
        // Zero rows means nothing matches the stored key; more than one means the keys do not pick
        // out a single row. Either case throws a DbError.
        if (q.rowsAffected() != 1)
            throw DbError(QStringLiteral("แถวข้อมูลใน %1 ถูกลบหรือเปลี่ยนไปแล้ว").arg(m_table));
    }
}

void RecordBuffer::remove(const QSqlDatabase& db) const {
    if (m_state == State::Empty || m_state == State::Inserted)
        return;
    QStringList where;
    QVariantList values;
    for (const QString& k : m_keys) {
        where << k + QStringLiteral(" = ?");
        values << m_original[indexOf(k)];
    }
    SqlQuery del(db, QStringLiteral("DELETE FROM %1 WHERE %2")
                         .arg(m_table, where.join(QStringLiteral(" AND "))));
    for (const QVariant& v : values)
        del.bind(v);
    del.exec();
}

void RecordBuffer::markSaved() {
    if (m_state == State::Empty)
        return;
    m_original = m_current;
    m_state = State::Unchanged;
}

RowSet::RowSet(const QSqlDatabase& db, const QString& table, const QStringList& keyColumns)
    : m_template(db, table, keyColumns) {}

void RowSet::load(const QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    SqlQuery q(db, sql);
    for (const QVariant& v : values)
        q.bind(v);
    q.exec();
    m_rows.clear();
    m_deleted.clear();
    while (q.next()) {
        // Each row starts as a copy of the template, which holds the columns and keys read once in
        // the constructor.
        RecordBuffer row = m_template;
        row.load(q.record());
        m_rows << row;
    }
    m_original = m_rows;
}

RecordBuffer& RowSet::append(const QVariantMap& values) {
    RecordBuffer row = m_template;
    row.startInsert(values);
    m_rows << row;
    return m_rows.back();
}

void RowSet::removeRow(qsizetype i) {
    // Only rows that came from the database are kept for a DELETE; an appended row is just
    // dropped.
    if (m_rows[i].state() != RecordBuffer::State::Inserted) {
        RecordBuffer stored = m_rows[i];
        stored.cancel();  // delete by the stored key
        m_deleted << stored;
    }
    m_rows.removeAt(i);
}

bool RowSet::hasPending() const {
    if (!m_deleted.isEmpty())
        return true;
    for (const RecordBuffer& r : m_rows)
        if (r.isPending())
            return true;
    return false;
}

void RowSet::applyUpdates(const QSqlDatabase& db) const {
    for (const RecordBuffer& r : m_deleted)
        r.remove(db);
    for (const RecordBuffer& r : m_rows)
        r.write(db);
}

void RowSet::markSaved() {
    for (RecordBuffer& r : m_rows)
        r.markSaved();
    m_deleted.clear();
    // The saved rows become what cancelUpdates() returns to.
    m_original = m_rows;
}

void RowSet::cancelUpdates() {
    m_rows = m_original;
    m_deleted.clear();
}

}  // namespace velmora
