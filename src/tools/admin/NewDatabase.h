// A database a command makes anew (create-db, demo): made with its schema and reference data,
// and taken away again, file and journal, when the command cannot finish it, so that a full
// disk leaves no empty register behind to be taken for a made one.
#pragma once

#include <QString>
#include <functional>

namespace velmora {

// Makes the database at `location` (a new file, or an empty PostgreSQL database) and closes
// it, then runs `fill`, which opens it as it needs. When either fails, a new file is removed
// with its journal before the error goes on (on a server, what was made is left for its
// administrator). Throws FileError or DbError.
void makeNewDatabase(const QString& location, const std::function<void()>& fill = {});

// Removes an SQLite file with the rollback journal, write-ahead log and shared memory beside it.
void removeDatabaseFile(const QString& path);

}  // namespace velmora
