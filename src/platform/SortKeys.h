// Names that lists sort in Thai order carry their sort key in a column beside them
// (FIRST_NAME_SORT beside FIRST_NAME): searches order and take name prefixes over an index on
// it, and the file stays an ordinary SQLite database that any tool reads and writes.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVector>

struct sqlite3;

namespace velmora {

struct SortedColumn {
    QString table;
    QString column;
    QString key() const { return column + QStringLiteral("_SORT"); }
};

class SortKeys {
public:
    // Every column with a sort key beside it: the register's, given by use() when its database
    // is opened (the platform knows no table of its own).
    static const QVector<SortedColumn>& columns();
    static void use(QVector<SortedColumn> columns);

    // SQLite: makes thai_sort_key(text) known to this connection, with temporary triggers (they
    // live in the connection, not in the file) that key every row this connection inserts and
    // every name it changes, whoever writes it: a screen, an import, a loader.
    // PostgreSQL: makes the triggers (stored with the tables) that clear the key of every new
    // row and changed name, whichever program writes it; the program keys them again
    // (afterWrite, fill).
    static void install(const QSqlDatabase& db);

    // Keys the rows that have a name but no key yet: rows written by other programs, and the
    // reference data of a new file. With `all`, makes every key again.
    static void fill(const QSqlDatabase& db, bool all = false);

    // Keys the names that other programs added since the last look, so that the next list finds
    // them in their Thai place: at start, before every list and whenever the main menu shows.
    // It does not wait for another program's lock: a busy file is keyed at the next look.
    // Cheap when nothing changed (SQLite tells whether another connection wrote since).
    // Never throws; a file open for reading only is left as it is. `look` looks whatever the
    // connection saw before (a connection just opened).
    static void keepUp(const QSqlDatabase& db, bool look = false);
    // Whether any name lacks its key.
    static bool anyMissing(const QSqlDatabase& db);

    // PostgreSQL: keys the rows of `table` (lower case) that a statement just added or renamed.
    static void afterWrite(const QSqlDatabase& db, const QString& table);

    // The same for a bulk writer with a connection of its own: thai_sort_key() on its handle,
    // and the statements of fill().
    static void registerFunction(sqlite3* handle);
    static QStringList fillStatements(bool all);
};

}  // namespace velmora
