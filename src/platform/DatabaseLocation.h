// Where the data lives: an SQLite file (a path) or a PostgreSQL database named by a URL,
// postgresql://user[:password]@host[:port]/dbname[?sslmode=...&connect_timeout=N&host=/socket]
#pragma once

#include <QString>

namespace velmora {

struct DatabaseLocation {
    enum class Engine { SQLite, PostgreSQL };

    Engine engine = Engine::SQLite;
    QString path;  // the SQLite file
    // The PostgreSQL server and database; an empty host means libpq's default socket.
    QString host;
    int port = -1;
    QString user;
    QString password;
    QString database;
    QString options;  // libpq connect options, ';'-separated as QPSQL takes them

    bool isServer() const { return engine == Engine::PostgreSQL; }

    // A path or a postgresql:// (or postgres://) URL. Throws DbError on a malformed URL.
    static DatabaseLocation parse(const QString& text);

    // The location as the user gave it, without the password: for messages and settings.
    QString display() const;
    // The same location with another database name on the same server.
    DatabaseLocation withDatabase(const QString& name) const;
};

}  // namespace velmora
