// The rows of one statement, read a batch at a time as a list needs them. SQLite steps its
// statement. PostgreSQL reads through a cursor on a reading connection of its own: a long list
// neither comes whole over the network before its first row shows, nor is lost when the
// program's connection runs other statements meanwhile.
#pragma once

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace velmora {

class RowCursor {
public:
    // Runs `sql` with its '?' values. Throws DbError. `fewRows`: the condition keeps few rows,
    // so an engine that plans a list for its first rows plans it for all of them instead.
    RowCursor(const QSqlDatabase& db, const QString& sql, const QVariantList& values,
              bool fewRows = false);
    // The rows of `statements`, each taking `values`; all are started at once, so that they
    // read the database as it is now. Without `mergeKeys` the statements' rows follow one
    // another. With them, every statement is ordered by those columns (ascending, NULLs first)
    // and the rows are merged in that order, a tie going to the earlier statement.
    RowCursor(const QSqlDatabase& db, const QStringList& statements, const QVariantList& values,
              const QStringList& mergeKeys = {}, bool fewRows = false);
    ~RowCursor();
    RowCursor(const RowCursor&) = delete;
    RowCursor& operator=(const RowCursor&) = delete;

    // The columns, named as SqlQuery::record() names them.
    QSqlRecord record() const;
    // Moves to the next row; false at the end. Throws DbError.
    bool next();
    QVariant value(int column) const;

    class Source;

private:
    bool nextMerged();

    std::vector<std::unique_ptr<Source>> m_sources;
    size_t m_current = 0;
    // Merging: the key columns of the statements' rows, and whether the rows have started.
    std::vector<int> m_keyColumns;
    bool m_started = false;
};

}  // namespace velmora
