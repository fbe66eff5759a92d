// Several workstations on one server database.
#include "platform/Errors.h"
#include "platform/SqlQuery.h"
#include "platform/Transaction.h"
#include "records/DataModule.h"
#include "records/Database.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QSet>
#include <QSqlQuery>
#include <QThread>
#include <thread>

using namespace velmora;
using velmora::test::TestDb;

namespace {

// One workstation: its own connection, taking request numbers and saving a request with each,
// slowly enough that the two overlap.
QStringList saveRequests(const QString& location, const QString& connection, int count) {
    QStringList numbers;
    {
        QSqlDatabase db = Database::open(location, connection);
        DataModule dm(db);
        dm.site().reload();
        for (int i = 0; i < count; ++i) {
            Transaction tx(db);
            const QString trNo = dm.numbers().nextRequestNo();
            QThread::msleep(2);
            SqlQuery(db, "INSERT INTO pap_tran (TR_NO, FIRST_NAME) VALUES (?, ?)")
                .bind(trNo)
                .bind(connection)
                .exec();
            tx.commit();
            numbers << trNo;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return numbers;
}

}  // namespace

TEST(Workstations, ConcurrentSavesGetDistinctNumbers) {
    if (!test::onServer())
        GTEST_SKIP() << "an SQLite file has one workstation";
    TestDb t;
    t.setUpSite();
    QStringList first, second;
    QString failure;  // a thread's exception would end the program without a word
    const auto run = [&](QStringList& into, const QString& name) {
        try {
            into = saveRequests(t.path(), name, 40);
        } catch (const VelmoraError& e) {
            failure = e.message();
        }
    };
    std::thread a([&] { run(first, "workstation-1"); });
    std::thread b([&] { run(second, "workstation-2"); });
    a.join();
    b.join();
    EXPECT_EQ(failure.toStdString(), "");
    const QStringList all = first + second;
    ASSERT_EQ(all.size(), 80);
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 80);
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM pap_tran").toInt(), 80);
    EXPECT_EQ(scalar(t.db(), "SELECT PAP_NO FROM pap_init").toString(), "00000080");
}

// A workstation that waits too long for another's lock gives up with a message that says what
// happened, and has written nothing; once the other is done it goes on.
TEST(Workstations, ALockHeldTooLongIsReportedAndNothingIsWritten) {
    if (!test::onServer())
        GTEST_SKIP() << "an SQLite file has one workstation";
    TestDb t;
    t.setUpSite();
    SqlQuery(t.db(), "SET lock_timeout TO '200ms'").exec();
    QSqlDatabase other = QSqlDatabase::cloneDatabase(t.db(), "other");
    ASSERT_TRUE(other.open());
    {
        QSqlQuery hold(other);
        ASSERT_TRUE(hold.exec("BEGIN"));
        ASSERT_TRUE(hold.exec("SELECT * FROM pap_init FOR UPDATE"));
        try {
            Transaction tx(t.db());
            t.dm().numbers().nextRequestNo();
            ADD_FAILURE() << "took a number past another workstation's lock";
        } catch (const ConflictError& e) {
            EXPECT_TRUE(e.message().startsWith("บันทึกไม่ได้ในขณะนี้ เพราะเครื่องอื่นกำลังบันทึกข้อมูลเดียวกันอยู่"))
                << e.message().toStdString();
        }
        EXPECT_TRUE(scalar(t.db(), "SELECT PAP_NO FROM pap_init").isNull());
        ASSERT_TRUE(hold.exec("ROLLBACK"));
    }
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase("other");
    EXPECT_EQ(t.dm().numbers().nextRequestNo(), "12345-1-00000001");
}
