// The copy of an SQLite register made beside it before an import.
#include "platform/DatabaseBackup.h"
#include "platform/Errors.h"
#include "platform/SqlQuery.h"
#include "records/Database.h"
#include "smalldisk.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QFileInfo>

using namespace velmora;
using velmora::test::SmallDisk;

// A disk too full for the copy leaves nothing of it: neither the copy cut short nor the journal
// of its last write, whichever moment the space ran out; the message says the disk is full, and
// the register is as it was. With the space back, the same backup is made.
TEST(DatabaseBackup, ACopyThatDoesNotFitLeavesNothingBeside) {
    if (test::onServer())
        GTEST_SKIP() << "a server keeps its own backups";
    SmallDisk disk(24 << 20);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    const QString file = QString::fromStdString(disk.file("pap.db"));
    {
        QSqlDatabase db = Database::open(file, QStringLiteral("backup-test"));
        const int areas = scalar(db, "SELECT count(*) FROM id_area").toInt();
        // The register's pages in the file itself, as after a while of work.
        scalar(db, "PRAGMA wal_checkpoint(TRUNCATE)");
        const qint64 size = QFileInfo(file).size();
        ASSERT_GT(size, 1 << 20);
        for (const qint64 free : {qint64(0), qint64(64 << 10), qint64(256 << 10), size / 2}) {
            SCOPED_TRACE(free);
            disk.leave(free);
            try {
                DatabaseBackup::beside(db);
                ADD_FAILURE() << "the copy fitted";
            } catch (const FileError& e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("พื้นที่บนดิสก์ไม่พอ")))
                    << e.message().toStdString();
            }
            EXPECT_EQ(disk.listing().find("backup"), std::string::npos) << disk.listing();
            EXPECT_EQ(scalar(db, "SELECT count(*) FROM id_area").toInt(), areas);
            disk.unfill();
        }
        const QString copy = DatabaseBackup::beside(db);
        EXPECT_GT(QFileInfo(copy).size(), 1 << 20);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("backup-test"));
}
