// Two programs on one SQLite file: another program's reader or writer never stops Velmora from
// opening the file, a save waits for a lock instead of failing, and a file that cannot be
// written opens for reading.
#include "platform/SharedFile.h"
#include "app/MainMenuLogic.h"
#include "peerprogram.h"
#include "platform/Errors.h"
#include "platform/SortKeys.h"
#include "platform/SqlQuery.h"
#include "platform/ThaiSort.h"
#include "platform/Transaction.h"
#include "records/DataModule.h"
#include "records/Database.h"
#include "records/SafetyNetCount.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

using namespace velmora;
using velmora::test::PeerProgram;

namespace {

bool onFile() {
    return !test::onServer();
}

// A register file of this version in `dir`, closed, with the journal `journal`.
QString registerFile(const QString& dir, const char* journal) {
    const QString path = QDir(dir).filePath(QStringLiteral("pap.db"));
    {
        QSqlDatabase db = Database::open(path, QStringLiteral("maker"));
        SqlQuery(db, QStringLiteral("PRAGMA journal_mode = %1").arg(QLatin1String(journal))).exec();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("maker"));
    return path;
}

// Counts the statements of the program that had to wait for another program's lock.
struct WaitCount {
    int waits = 0;
    WaitCount() {
        SharedFile::setWaitNotifier([this] { ++waits; });
    }
    ~WaitCount() { SharedFile::setWaitNotifier({}); }
};

void saveRequest(const QSqlDatabase& db, const QString& trNo) {
    Transaction tx(db);
    SqlQuery(db, QStringLiteral("INSERT INTO pap_tran (TR_NO, FIRST_NAME) VALUES (?, 'บุษบา')"))
        .bind(trNo)
        .exec();
    tx.commit();
}

// A folder that the system shows read-only (a read-only bind mount of a folder of the test's);
// unmounted at the end. Empty when this machine does not let the test mount.
class ReadOnlyView {
public:
    explicit ReadOnlyView(const QString& source) {
        if (QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("--bind"), source, m_dir.path()}) != 0)
            return;
        m_mounted = true;
        if (QProcess::execute(
                QStringLiteral("mount"),
                {QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), m_dir.path()}) == 0)
            m_path = m_dir.path();
    }
    ~ReadOnlyView() {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_dir.path()});
    }
    QString path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_path;
};

}  // namespace

TEST(SharedFile, NetworkFileSystemsKeepTheRollbackJournal) {
    for (const char* type : {"nfs", "nfs4", "cifs", "smb3", "fuse.sshfs", "9p"})
        EXPECT_TRUE(SharedFile::isNetworkFileSystemType(QLatin1String(type))) << type;
    for (const char* type : {"ext4", "xfs", "btrfs", "tmpfs", "fuseblk", "vfat", "overlay"})
        EXPECT_FALSE(SharedFile::isNetworkFileSystemType(QLatin1String(type))) << type;
}

// Another program reads the file the whole time (a backup, a report in a database tool). The
// file still has the rollback journal of older versions, and a woman that program added waits
// for her name keys: opening does not fail for the lock, the save waits for the reader instead
// of failing, and her keys come at a later look. Opened again, the file keeps write-ahead
// logging, and then a reader does not delay a save at all.
TEST(SharedFile, AReaderStopsNeitherOpeningNorSaving) {
    if (!onFile())
        GTEST_SKIP() << "a server has no file";
    QTemporaryDir dir;
    const QString path = registerFile(dir.path(), "DELETE");
    ASSERT_EQ(PeerProgram::exec(path, QStringLiteral("INSERT INTO pop_tran (POP_NO, FIRST_NAME) "
                                                     "VALUES ('P1', 'กมล')")),
              QString());
    WaitCount counted;
    {
        // Longer than the five seconds a save used to wait.
        PeerProgram reader(path, PeerProgram::Hold::Read, 7);
        QSqlDatabase db = Database::open(path, QStringLiteral("shared"));
        EXPECT_TRUE(scalar(db, "SELECT FIRST_NAME_SORT FROM pop_tran WHERE POP_NO = 'P1'")
                        .isNull());  // the reader held the file: keyed later
        EXPECT_NO_THROW(saveRequest(db, QStringLiteral("T1")));
        EXPECT_GE(counted.waits, 1);  // the screen showed that it waited
        EXPECT_TRUE(reader.finish());
        SortKeys::keepUp(db);
        EXPECT_EQ(
            scalar(db, "SELECT FIRST_NAME_SORT FROM pop_tran WHERE POP_NO = 'P1'").toByteArray(),
            thaiSortKey(u"กมล"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("shared"));

    counted.waits = 0;
    {
        QSqlDatabase db = Database::open(path, QStringLiteral("shared"));
        EXPECT_EQ(SharedFile::journalMode(db), "wal");
        PeerProgram reader(path, PeerProgram::Hold::Read, 3);
        saveRequest(db, QStringLiteral("T2"));
        EXPECT_EQ(counted.waits, 0);
        EXPECT_EQ(scalar(db, "SELECT count(*) FROM pap_tran").toInt(), 2);
        EXPECT_TRUE(reader.finish());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("shared"));
}

// A file on a read-only disk (a CD, a read-only share, a copy kept for looking at) opens for
// reading: lists and counts work, the main menu says why nothing can be saved and disables
// what only writes, and a write is refused in one clear line, its statement kept aside.
TEST(SharedFile, AFileThatCannotBeWrittenOpensForReading) {
    if (!onFile())
        GTEST_SKIP() << "a server has no file";
    QTemporaryDir dir;
    registerFile(dir.path(), "WAL");
    {
        QSqlDatabase db = Database::open(QDir(dir.path()).filePath("pap.db"), "writer");
        SqlQuery(db, "INSERT INTO pop_tran (POP_NO, FIRST_NAME) VALUES ('P1', 'กมล')").exec();
        db.close();
    }
    QSqlDatabase::removeDatabase("writer");
    const ReadOnlyView view(dir.path());
    if (view.path().isEmpty())
        GTEST_SKIP() << "this machine does not let the test mount a read-only folder";
    const QString path = QDir(view.path()).filePath("pap.db");
    {
        QSqlDatabase db = Database::open(path, QStringLiteral("reader"));
        EXPECT_TRUE(SharedFile::isReadOnly(db));
        DataModule dm(db);
        EXPECT_EQ(dm.readOnlyReason(), QStringLiteral("แฟ้มอยู่บนดิสก์ที่เขียนไม่ได้"));
        EXPECT_EQ(scalar(db, "SELECT FIRST_NAME FROM pop_tran ORDER BY FIRST_NAME_SORT").toString(),
                  QStringLiteral("กมล"));
        EXPECT_NO_THROW(SafetyNetCount::count(db));

        MainMenuLogic menu(dm);
        menu.show();
        EXPECT_TRUE(menu.notice().contains(QStringLiteral("อ่านอย่างเดียว")))
            << menu.notice().toStdString();
        EXPECT_FALSE(menu.enabled(QStringLiteral("newRequest")));
        EXPECT_FALSE(menu.enabled(QStringLiteral("import")));
        EXPECT_TRUE(menu.enabled(QStringLiteral("reports")));

        try {
            saveRequest(db, QStringLiteral("T1"));
            ADD_FAILURE() << "a read-only file took a write";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("แฟ้มฐานข้อมูลนี้เปิดได้เพื่ออ่านอย่างเดียว จึงบันทึกหรือแก้ไขข้อมูลไม่ได้"));
            EXPECT_TRUE(e.detail().contains("INSERT INTO pap_tran")) << e.detail().toStdString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
}
