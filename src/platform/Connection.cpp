#include "Connection.h"

#include "DatabaseLocation.h"
#include "Errors.h"
#include "SharedFile.h"
#include "SqlDialect.h"
#include "SqlQuery.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace velmora {

QString Connection::failure(const DatabaseLocation& at, const QString& why) {
    return QStringLiteral("เปิดฐานข้อมูลไม่ได้: %1\n%2").arg(at.display(), why);
}

namespace {

// A file that cannot be written is opened for reading only.
QSqlDatabase connectFile(const DatabaseLocation& at, const QString& connectionName) {
    const QString& path = at.path;
    const bool exists = QFileInfo::exists(path);
    if (exists && !QFileInfo(path).isFile())
        throw DbError(QStringLiteral("เปิดฐานข้อมูลไม่ได้: %1 ไม่ใช่แฟ้มข้อมูล").arg(path));
    if (!exists) {
        const QFileInfo parent(QFileInfo(path).absolutePath());
        if (!parent.isDir())
            throw DbError(QStringLiteral("เปิดฐานข้อมูลไม่ได้: ไม่มีโฟลเดอร์ %1").arg(parent.filePath()));
    }
    const QString whyReadOnly = SharedFile::whyReadOnly(path);
    if (!exists && !whyReadOnly.isEmpty())
        throw DbError(
            Connection::failure(at, QStringLiteral("สร้างแฟ้มใหม่ไม่ได้ เพราะ") + whyReadOnly));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(path);
    db.setConnectOptions(SharedFile::connectOptions(!whyReadOnly.isEmpty()));
    if (db.open() && !whyReadOnly.isEmpty() &&
        !QSqlQuery(db).exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        // A file with write-ahead logging on a disk that cannot be written, its shared-memory
        // file gone with the program that wrote it: nobody can be writing it, so it is read as
        // it stands.
        db.close();
        db.setDatabaseName(SharedFile::immutableUri(path));
        db.setConnectOptions(SharedFile::connectOptions(true) +
                             QStringLiteral(";QSQLITE_OPEN_URI"));
        db.open();
    }
    if (!db.isOpen()) {
        const QString why = databaseErrorMessage(db, db.lastError());
        const QString detail = db.lastError().text();
        db.close();
        throw DbError(Connection::failure(at, why), detail);
    }
    return db;
}

QSqlDatabase connectServer(const DatabaseLocation& at, const QString& connectionName) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    if (!db.isValid())
        throw DbError(Connection::failure(
            at, QStringLiteral("เครื่องนี้ไม่มีตัวเชื่อมต่อ PostgreSQL ของ Qt (แพ็กเกจ libqt6sql6-psql)")));
    db.setHostName(at.host);
    if (at.port > 0)
        db.setPort(at.port);
    db.setUserName(at.user);
    db.setPassword(at.password);
    db.setDatabaseName(at.database);
    QString options = at.options;
    if (!options.contains(QLatin1String("connect_timeout=")))
        options += (options.isEmpty() ? QString() : QStringLiteral(";")) +
                   QStringLiteral("connect_timeout=10");
    db.setConnectOptions(options);
    if (!db.open()) {
        const QString why = db.lastError().databaseText().trimmed();
        db.close();
        throw DbError(Connection::failure(at, why.isEmpty() ? db.lastError().text() : why));
    }
    return db;
}

}  // namespace

QSqlDatabase Connection::open(const QString& location, const QString& connectionName) {
    const DatabaseLocation at = DatabaseLocation::parse(location);
    if (QSqlDatabase::contains(connectionName))
        QSqlDatabase::removeDatabase(connectionName);
    QSqlDatabase db =
        at.isServer() ? connectServer(at, connectionName) : connectFile(at, connectionName);
    if (!at.isServer())
        SharedFile::waitForLocks(db);
    for (const QString& sql : SqlDialect::forDatabase(db).sessionSetup())
        SqlQuery(db, sql).exec();
    return db;
}

bool Connection::serverDatabaseIsEmpty(const QString& location) {
    const DatabaseLocation at = DatabaseLocation::parse(location);
    if (!at.isServer())
        throw DbError(QStringLiteral("%1 is not a server database").arg(location));
    const QString name = QStringLiteral("velmora-probe");
    bool empty = false;
    {
        QSqlDatabase db = connectServer(at, name);
        empty = scalar(db, SqlDialect::forDatabase(db).tableCount()).toInt() == 0;
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return empty;
}

}  // namespace velmora
