/*
 * Helps SQLite connections share a file with other programs. A thread-local flag and timer drive
 * the busy handler that waitForLocks() installs: each lock wait sleeps in short steps, tells the
 * main thread once when the wait begins, and gives up after kLockWaitMs. The NoWait guard turns
 * waiting off for its thread while it lives. Other helpers check whether the file can be written,
 * whether it lies on a network file system, and which journal it keeps, and chooseJournal()
 * switches between WAL and DELETE to match.
 */
#include "SharedFile.h"

#include "Errors.h"

#include <sqlite3.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QThread>
#include <QUrl>

namespace velmora {

namespace {

// Each thread has its own flag and timer, so a NoWait guard or a lock wait on one thread has no
// effect on statements running on another.
thread_local bool noWait = false;
thread_local QElapsedTimer waited;

std::function<void()>& waitNotifier() {
    static std::function<void()> notifier;
    return notifier;
}

sqlite3* handleOf(const QSqlDatabase& db) {
    // Returns null unless the driver exposes a raw sqlite3 handle, so a PostgreSQL or closed
    // connection is told apart without a cast.
    if (!db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// SQLite asks again and again while another connection holds the lock it needs; `count` is how
// many times it has asked for this lock.
int waitForLock(void*, int count) {
    // Returning 0 makes SQLite give up at once with SQLITE_BUSY, and returning 1 makes it try the
    // lock again.
    if (noWait)
        return 0;
    // The timer starts on the first try of each wait. Only the main thread calls the notifier, and
    // only when one has been set.
    if (count == 0) {
        waited.start();
        const QCoreApplication* app = QCoreApplication::instance();
        if (app && QThread::currentThread() == app->thread() && waitNotifier())
            waitNotifier()();
    }
    if (waited.elapsed() >= SharedFile::kLockWaitMs)
        return 0;
    // Short sleeps first: most locks are held for a moment only.
    QThread::msleep(count < 20 ? 5 : 50);
    return 1;
}

}  // namespace

QString SharedFile::connectOptions(bool readOnly) {
    // The busy timeout here applies until waitForLocks() installs its own handler, which replaces
    // SQLite's busy timeout on that connection.
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kLockWaitMs);
    if (readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    return options;
}

QString SharedFile::whyReadOnly(const QString& path) {
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    // The disk is checked first, then the file's permission, then the folder's, and the first
    // reason found is returned. A file that does not exist yet is judged by its disk and its
    // folder only.
    if (QStorageInfo(folder.absoluteFilePath()).isReadOnly())
        return QStringLiteral("แฟ้มอยู่บนดิสก์ที่เขียนไม่ได้");
    if (file.exists() && !file.isWritable())
        return QStringLiteral("แฟ้มถูกตั้งให้อ่านได้อย่างเดียว");
    if (!folder.isWritable())
        return QStringLiteral("โฟลเดอร์ของแฟ้มไม่อนุญาตให้เขียน");
    return {};
}

bool SharedFile::isNetworkFileSystemType(const QString& type) {
    static const QStringList network = {
        QStringLiteral("nfs"),         QStringLiteral("nfs4"),
        QStringLiteral("cifs"),        QStringLiteral("smb"),
        QStringLiteral("smbfs"),       QStringLiteral("smb2"),
        QStringLiteral("smb3"),        QStringLiteral("ncpfs"),
        QStringLiteral("afs"),         QStringLiteral("9p"),
        QStringLiteral("ceph"),        QStringLiteral("glusterfs"),
        QStringLiteral("lustre"),      QStringLiteral("fuse.sshfs"),
        QStringLiteral("davfs"),       QStringLiteral("fuse.davfs2"),
        QStringLiteral("fuse.rclone"), QStringLiteral("fuse.gvfsd-fuse"),
    };
    // The type is lower-cased first, so "NFS" matches as well as "nfs".
    return network.contains(type.toLower());
}

bool SharedFile::onNetworkFileSystem(const QString& path) {
    const QStorageInfo storage(QFileInfo(path).absolutePath());
    return isNetworkFileSystemType(QString::fromLatin1(storage.fileSystemType()));
}

void SharedFile::waitForLocks(const QSqlDatabase& db) {
    sqlite3* handle = handleOf(db);
    if (!handle)
        throw DbError(QStringLiteral("not an SQLite connection"));
    sqlite3_busy_handler(handle, waitForLock, nullptr);
}

void SharedFile::chooseJournal(const QSqlDatabase& db, const QString& path) {
    const QString current = journalMode(db);
    const bool network = onNetworkFileSystem(path);
    QString wanted;
    // A switch is made only when the current journal does not suit the location: WAL on a network
    // file system becomes DELETE, and anything but WAL on a local disk becomes WAL.
    if (network && current == QLatin1String("wal"))
        wanted = QStringLiteral("DELETE");
    else if (!network && current != QLatin1String("wal"))
        wanted = QStringLiteral("WAL");
    if (wanted.isEmpty())
        return;
    // A journal that cannot be changed now (another program reads the file) is left as it is.
    const NoWait quick;
    QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode = ") + wanted);
}

QString SharedFile::filePath(const QSqlDatabase& db) {
    const QString name = db.databaseName();
    if (!name.startsWith(QLatin1String("file:")))
        return name;
    // A "file:" URI gives only its local path; any query it carries is not part of the returned
    // path.
    return QUrl(name).toLocalFile();
}

QString SharedFile::immutableUri(const QString& path) {
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    url.setQuery(QStringLiteral("immutable=1"));
    // The path is made absolute and fully percent-encoded, so spaces and other characters that are
    // not ASCII survive in the URI.
    return url.toString(QUrl::FullyEncoded);
}

bool SharedFile::isReadOnly(const QSqlDatabase& db) {
    sqlite3* handle = handleOf(db);
    // sqlite3_db_readonly returns 1 for read-only, 0 for writable and -1 when there is no such
    // database, so only 1 counts. A connection that is not SQLite counts as writable here.
    return handle && sqlite3_db_readonly(handle, "main") == 1;
}

QString SharedFile::journalMode(const QSqlDatabase& db) {
    if (!handleOf(db))
        return {};
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA journal_mode")) || !q.next())
        return {};
    // The mode is lower-cased so that chooseJournal() can compare it with "wal".
    return q.value(0).toString().toLower();
}

void SharedFile::setWaitNotifier(std::function<void()> notifier) {
    waitNotifier() = std::move(notifier);
}

// The previous value is kept so that nested guards give back the outer guard's setting instead of
// turning waiting on too early.
SharedFile::NoWait::NoWait() : m_before(noWait) {
    noWait = true;
}

SharedFile::NoWait::~NoWait() {
    noWait = m_before;
}

}  // namespace velmora
