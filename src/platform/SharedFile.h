// An SQLite file opened shared with other programs (another workstation on a shared folder, a
// database tool, a backup, a script): how long a statement waits for their locks and what the
// screen shows meanwhile, which journal the file keeps, and whether it can be written at all.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace velmora {

class SharedFile {
public:
    // How long a statement waits for another program's lock before it gives up.
    static constexpr int kLockWaitMs = 30000;

    // The connect options of a file connection: the lock wait, and reading only when asked.
    static QString connectOptions(bool readOnly);

    // Why the file at `path` cannot be written (a read-only disk, the file's or its folder's
    // permissions), or empty when it can. SQLite writes a journal beside the file, so a folder
    // that cannot be written makes the file read-only too.
    static QString whyReadOnly(const QString& path);

    // Whether the folder of `path` is on a network file system (NFS, SMB/CIFS, sshfs, ...),
    // where the shared memory of write-ahead logging does not work between computers.
    static bool onNetworkFileSystem(const QString& path);
    // The same, from the file system's type name as the system gives it ("nfs4", "cifs", ...).
    static bool isNetworkFileSystemType(const QString& type);

    // Waiting for another program's locks on `db` (a file connection) is done by the program,
    // up to kLockWaitMs, telling the notifier below.
    static void waitForLocks(const QSqlDatabase& db);
    // The journal of the file of `db` (open for writing): write-ahead logging on a local disk,
    // so that readers never block the writer nor the writer the readers; the rollback journal
    // on a network file system. Changing the journal needs the file to itself: when another
    // program holds it, the file keeps its journal until the next start.
    static void chooseJournal(const QSqlDatabase& db, const QString& path);

    // The file of `db` as a path, also when it was opened through an URI.
    static QString filePath(const QSqlDatabase& db);
    // An URI that opens `path` as a file nobody changes while it is open.
    static QString immutableUri(const QString& path);

    // Whether `db` is an SQLite connection that can only read its file.
    static bool isReadOnly(const QSqlDatabase& db);
    // The journal the file keeps now ("wal", "delete", ...); empty for a server.
    static QString journalMode(const QSqlDatabase& db);

    // Called on the program's main thread each time one of its statements starts waiting for
    // another program's lock; the screen shows the busy pointer until it is back in its loop.
    static void setWaitNotifier(std::function<void()> notifier);

    // While one lives, statements on this thread do not wait for locks at all: work that can
    // be done later (keying names) gives way at once.
    class NoWait {
    public:
        NoWait();
        ~NoWait();
        NoWait(const NoWait&) = delete;
        NoWait& operator=(const NoWait&) = delete;

    private:
        bool m_before;
    };
};

}  // namespace velmora
