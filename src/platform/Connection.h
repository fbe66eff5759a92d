// A connection to a database: an SQLite file, opened shared with other programs (for reading only
// when it cannot be written), or a PostgreSQL database, with the engine's session settings.
// Nothing of the schema: the register's tables are made and migrated by records/Database.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace velmora {

struct DatabaseLocation;

class Connection {
public:
    // A connection to `location` (a file path or a postgresql:// URL, see DatabaseLocation) under
    // `connectionName`, replacing one of that name. Throws DbError naming the location.
    static QSqlDatabase open(const QString& location, const QString& connectionName);

    // The message of a database that could not be opened, and why.
    static QString failure(const DatabaseLocation& at, const QString& why);

    // Whether the PostgreSQL database at `location` holds no table yet. Throws DbError.
    static bool serverDatabaseIsEmpty(const QString& location);
};

}  // namespace velmora
