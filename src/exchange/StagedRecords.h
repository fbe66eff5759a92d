// The records of an exchange file held in a temporary table of the import's connection while
// the import looks at them: it counts, compares and writes them with statements over the table,
// and memory holds a page of them at most, however large the file.
#pragma once

#include "MemData.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace velmora {
class BulkTableWriter;
}

namespace velmora::exchange {

class StagedRecords {
public:
    // Makes the temporary table `name` anew: IMPORT_SEQ (the records' order, from 0),
    // IMPORT_LINE (their line in the file), then every column of `layout` as the database
    // stores it (display columns as their text). Throws DbError.
    StagedRecords(const QSqlDatabase& db, const QString& name, const RecordLayout& layout);
    ~StagedRecords();  // drops the table
    StagedRecords(const StagedRecords&) = delete;
    StagedRecords& operator=(const StagedRecords&) = delete;

    const RecordLayout& layout() const { return m_layout; }
    const QString& table() const { return m_name; }
    qint64 rowCount() const { return m_rows; }

    // Adds the last record of `rows` (of this layout), read from `line`. Throws DbError, and
    // ConversionError for a date carried as text that is none.
    void add(const MemData& rows, qint64 line);
    // Ends the adding and indexes `column`, which statements join on.
    void finish(const QString& column);
    // Gives up the adding after a failure: a server then takes statements again (the
    // transaction around ends in the failure).
    void abandon();

    // Records [from, from + count) in their order, as an exchange table.
    MemData page(qint64 from, qint64 count) const;
    // The records for which `condition` (SQL over this table's columns, its '?' bound to
    // `values` in order) holds, in their order.
    MemData select(const QString& condition, const QVariantList& values) const;
    // A value of record `row` as the exchange table holds it; NULL reads as the empty text in
    // text(). Reads a page around the row when it is not at hand.
    QVariant value(qint64 row, const QString& column) const;
    QString text(qint64 row, const QString& column) const;

private:
    class SqliteInsert;
    void drop();
    const MemData& pageOf(qint64 row) const;

    QSqlDatabase m_db;
    QString m_name;
    const RecordLayout& m_layout;
    qint64 m_rows = 0;
    std::unique_ptr<BulkTableWriter> m_writer;  // PostgreSQL: COPY
    std::unique_ptr<SqliteInsert> m_sqlite;
    mutable std::optional<MemData> m_page;
    mutable qint64 m_pageFrom = 0;
};

}  // namespace velmora::exchange
