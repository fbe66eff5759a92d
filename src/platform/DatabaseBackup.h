// Copies of an SQLite database made while it is open, kept beside it before a large write (an
// import), so that the state before can always be had back.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace velmora {

class DatabaseBackup {
public:
    // How many copies of one database are kept; older ones are removed.
    static constexpr int kKept = 5;

    // Copies the open database into <stem>-backup-<yyyyMMdd-HHmmss>.<suffix> beside its file
    // with SQLite's online backup (a consistent copy, whatever the connection is doing), then
    // removes all but the newest kKept such copies. Returns the copy's path; empty for a
    // database on a server, which keeps its own backups. Throws FileError.
    static QString beside(const QSqlDatabase& db);
};

}  // namespace velmora
