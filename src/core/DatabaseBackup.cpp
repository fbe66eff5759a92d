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
            rc = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
        }
        rc = rc == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(copy);
    }
    const QString error = copy ? QString::fromUtf8(sqlite3_errmsg(copy)) : QString();
    sqlite3_close(copy);
    if (rc != SQLITE_OK) {
        QFile::remove(target);
        throw FileError(QStringLiteral("สำรองฐานข้อมูลไม่ได้ ") + QDir::toNativeSeparators(target) +
                        QStringLiteral("\n") + error);
    }

    // The names sort by their moment: the oldest first.
    QStringList copies =
        file.dir().entryList({stem + QLatin1Char('*') + suffix}, QDir::Files, QDir::Name);
    while (copies.size() > kKept)
        QFile::remove(file.dir().filePath(copies.takeFirst()));
    return target;
}

}  // namespace velmora
