#include "DatabaseBackup.h"

#include "Clock.h"
#include "Errors.h"
#include "SqlDialect.h"

#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>

namespace velmora {

namespace {

sqlite3* handleOf(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

}  // namespace

QString DatabaseBackup::beside(const QSqlDatabase& db) {
    if (SqlDialect::forDatabase(db).engine() != SqlDialect::Engine::SQLite)
        return {};
    sqlite3* source = handleOf(db);
    const QFileInfo file(db.databaseName());
    if (!source || db.databaseName().isEmpty() || db.databaseName() == QLatin1String(":memory:"))
        return {};
    const QString stem = file.completeBaseName() + QStringLiteral("-backup-");
    const QString suffix = file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
    QString target = file.dir().filePath(
        stem + Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss")) + suffix);
    for (int n = 2; QFileInfo::exists(target); ++n)
        target =
            file.dir().filePath(stem + Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                                QStringLiteral("-%1").arg(n) + suffix);

    const QByteArray path = QFile::encodeName(target);
    sqlite3* copy = nullptr;
    int rc = sqlite3_open(path.constData(), &copy);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
        if (backup) {
            const int step = sqlite3_backup_step(backup, -1);
            const int finish = sqlite3_backup_finish(backup);
            // A step the source's lock stopped is no error of the copy's, but no copy either.
            rc = step == SQLITE_DONE ? SQLITE_OK : finish != SQLITE_OK ? finish : step;
        } else {
            rc = sqlite3_errcode(copy);
        }
    }
    const QString error = QString::fromUtf8(
        copy && sqlite3_errcode(copy) == rc ? sqlite3_errmsg(copy) : sqlite3_errstr(rc));
    sqlite3_close(copy);
    if (rc != SQLITE_OK) {
        // A copy cut short is no backup, and the journal of its last write (left when a full
        // disk stopped it) would sit beside the register for good.
        for (const QLatin1String tail : {QLatin1String(""), QLatin1String("-journal"),
                                         QLatin1String("-wal"), QLatin1String("-shm")})
            QFile::remove(target + tail);
        const QString why =
            (rc & 0xff) == SQLITE_FULL ? QStringLiteral("พื้นที่บนดิสก์ไม่พอ (%1)").arg(error) : error;
        throw FileError(QStringLiteral("สำรองฐานข้อมูลไม่ได้ ") + QDir::toNativeSeparators(target) +
                        QStringLiteral("\n") + why);
    }

    // The names sort by their moment: the oldest first.
    QStringList copies =
        file.dir().entryList({stem + QLatin1Char('*') + suffix}, QDir::Files, QDir::Name);
    while (copies.size() > kKept)
        QFile::remove(file.dir().filePath(copies.takeFirst()));
    return target;
}

}  // namespace velmora
