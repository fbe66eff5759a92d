/*
 * Makes a new database through Database::open, closes it at once and then runs the optional fill
 * step. When any step throws, the named connection is dropped and a new file is deleted with its
 * side files before the same exception goes on.
 */
#include "NewDatabase.h"
#include "platform/Connection.h"

#include "platform/DatabaseLocation.h"
#include "platform/Errors.h"
#include "records/Database.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>

namespace velmora {

void removeDatabaseFile(const QString& path) {
    // The empty tail stands for the database file itself.
    for (const QLatin1String tail : {QLatin1String(""), QLatin1String("-journal"),
                                     QLatin1String("-wal"), QLatin1String("-shm")})
        QFile::remove(path + tail);
}

void makeNewDatabase(const QString& location, const std::function<void()>& fill) {
    const DatabaseLocation at = DatabaseLocation::parse(location);
    if (!at.isServer() && QFileInfo::exists(at.path))
        throw FileError(QStringLiteral("%1 already exists; choose a new file").arg(at.path));
    if (at.isServer() && !Connection::serverDatabaseIsEmpty(location))
        throw DbError(
            QStringLiteral("%1 already holds tables; choose an empty database").arg(at.display()));
    const QString connection = QStringLiteral("new-database");
    try {
        {
            QSqlDatabase db = Database::open(location, connection);
            db.close();
        }
        // The handle above is already gone out of scope, so the connection can be removed before
        // `fill` opens its own.
        QSqlDatabase::removeDatabase(connection);
        if (fill)
            fill();
    } catch (...) {
        if (QSqlDatabase::contains(connection)) {
            QSqlDatabase::database(connection, false).close();
            QSqlDatabase::removeDatabase(connection);
        }
        // Only a file is removed; on a server what was made is left.
        if (!at.isServer())
            removeDatabaseFile(at.path);
        throw;
    }
}

}  // namespace velmora
