/*
 * Checks that each *_SORT column holds thaiSortKey of its name column after every kind of write:
 * plain SQL inserts and updates, record buffer writes, upserts, and shipped rows. It also checks
 * rows written by programs outside Velmora, which are keyed when Database::open runs next, and
 * tables rebuilt by widenColumns. key reads one value as bytes. exec runs raw SQL through the
 * SQLite library and prints its error message when it fails.
 */
#include "platform/SortKeys.h"
#include "platform/RecordBuffer.h"
#include "platform/SqlDialect.h"
#include "platform/SqlQuery.h"
#include "platform/ThaiSort.h"
#include "records/Database.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QSqlError>

using namespace velmora;
using velmora::test::TestDb;

namespace {
QByteArray key(const QSqlDatabase& db, const QString& sql) {
    return scalar(db, sql).toByteArray();
}

// Runs through the SQLite C API directly, bypassing the Qt driver. The error text is released with
// sqlite3_free, which accepts a null pointer.
void exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error ? error : "");
    sqlite3_free(error);
}
}  // namespace

TEST(SortKeys, EveryWriteOfTheProgramKeepsTheKeys) {
    TestDb t;
    const QSqlDatabase db = t.db();
    // A NULL last name leaves its key NULL rather than the key of an empty text.
    SqlQuery(db, "INSERT INTO pop_tran (POP_NO, FIRST_NAME, LAST_NAME) VALUES ('P1', 'เกศินี', NULL)")
        .exec();
    EXPECT_EQ(key(db, "SELECT FIRST_NAME_SORT FROM pop_tran"), thaiSortKey(u"เกศินี"));
    EXPECT_TRUE(scalar(db, "SELECT LAST_NAME_SORT FROM pop_tran").isNull());

    SqlQuery(db, "UPDATE pop_tran SET FIRST_NAME = 'Maria', LAST_NAME = 'ใจดี'").exec();
    EXPECT_EQ(key(db, "SELECT FIRST_NAME_SORT FROM pop_tran"), thaiSortKey(u"Maria"));
    EXPECT_EQ(key(db, "SELECT LAST_NAME_SORT FROM pop_tran"), thaiSortKey(u"ใจดี"));

    // A writer that carries another row's key along is put right.
    SqlQuery(db, "UPDATE pop_tran SET FIRST_NAME_SORT = ?").bind(QByteArray("\x20")).exec();
    // The key written directly is replaced, so the stored key follows the name and not the value
    // the writer bound.
    EXPECT_EQ(key(db, "SELECT FIRST_NAME_SORT FROM pop_tran"), thaiSortKey(u"Maria"));

    // The record buffers of the entry screens and replacing upserts alike.
    RecordBuffer row(db, QStringLiteral("pap_tran"), {QStringLiteral("TR_NO")});
    // An insert through a record buffer is started, filled and then written, and it is keyed like
    // plain SQL.
    row.startInsert();
    row.setValue(QStringLiteral("TR_NO"), QStringLiteral("T1"));
    row.setValue(QStringLiteral("FIRST_NAME"), QStringLiteral("ไพลิน"));
    row.setValue(QStringLiteral("HOSPITAL_NAME"), QStringLiteral("โรงพยาบาลสาธิต"));
    row.write(db);
    EXPECT_EQ(key(db, "SELECT FIRST_NAME_SORT FROM pap_tran"), thaiSortKey(u"ไพลิน"));
    EXPECT_EQ(key(db, "SELECT HOSPITAL_NAME_SORT FROM pap_tran"), thaiSortKey(u"โรงพยาบาลสาธิต"));
    const QString upsert =
        SqlDialect::forDatabase(db).upsert("id_hospital_local", {"CODE", "NAME"}, {"CODE"});
    SqlQuery(db, upsert).bind("1").bind("แม่สาย").exec();
    // The same upsert runs twice, so the second call updates the existing row; its key must still
    // match.
    SqlQuery(db, upsert).bind("1").bind("แม่สาย").exec();
    EXPECT_EQ(key(db, "SELECT NAME_SORT FROM id_hospital_local WHERE CODE = '1'"),
              thaiSortKey(u"แม่สาย"));
    // The shipped staff positions were keyed when the file was made.
    SqlQuery shipped(db, "SELECT ID_DESC, ID_DESC_SORT FROM id_setup WHERE ID_DESC IS NOT NULL");
    shipped.exec();
    // Counting the rows makes the test fail if no shipped rows exist, instead of passing with
    // nothing checked.
    int keyed = 0;
    while (shipped.next()) {
        EXPECT_EQ(shipped.value(1).toByteArray(), thaiSortKey(shipped.text("ID_DESC")));
        ++keyed;
    }
    EXPECT_GT(keyed, 0);
}

// Any SQLite program can read and change the file, any client the server database; rows they
// add get their keys when Velmora opens the database next.
TEST(SortKeys, OtherProgramsUseTheFileAndTheirRowsAreKeyedAtTheNextStart) {
    TestDb t;
    SqlQuery(t.db(), "INSERT INTO pop_tran (POP_NO, FIRST_NAME) VALUES ('P1', 'สมศรี')").exec();
    // An insert, an update of P1's last name, and a query ordered by the key column, all of which
    // must run for a program that knows nothing of the keys.
    const char* otherWrites[] = {"INSERT INTO pop_tran (POP_NO, FIRST_NAME) VALUES ('P2', 'กมล')",
                                 "UPDATE pop_tran SET LAST_NAME = 'ดี' WHERE POP_NO = 'P1'",
                                 "SELECT POP_NO FROM pop_tran ORDER BY FIRST_NAME_SORT"};
    if (test::onServer()) {
        // A client of the server that knows nothing of Velmora.
        {
            // The cloned connection is closed, and its handle goes out of scope, before
            // removeDatabase, because Qt expects no handle to a connection when it is removed.
            QSqlDatabase other = QSqlDatabase::cloneDatabase(t.db(), "other");
            ASSERT_TRUE(other.open());
            QSqlQuery q(other);
            for (const char* sql : otherWrites)
                EXPECT_TRUE(q.exec(QString::fromUtf8(sql))) << q.lastError().text().toStdString();
            other.close();
        }
        QSqlDatabase::removeDatabase("other");
    } else {
        // The plain library opens the same file read-write without creating it.
        sqlite3* other = nullptr;
        ASSERT_EQ(
            sqlite3_open_v2(t.path().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
        for (const char* sql : otherWrites)
            exec(other, sql);
        // VACUUM and integrity_check show that the file stays valid to the plain library after its
        // writes.
        exec(other, "VACUUM");
        sqlite3_stmt* check = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(other, "PRAGMA integrity_check", -1, &check, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
        sqlite3_finalize(check);
        sqlite3_close(other);
    }
    // Until the next open, the row another program inserted has no key.
    EXPECT_TRUE(
        scalar(t.db(), "SELECT FIRST_NAME_SORT FROM pop_tran WHERE POP_NO = 'P2'").isNull());
    {
        // Opening the same file under a new connection name keys P2's first name and P1's updated
        // last name.
        QSqlDatabase again = Database::open(t.path(), QStringLiteral("again"));
        EXPECT_EQ(key(again, "SELECT FIRST_NAME_SORT FROM pop_tran WHERE POP_NO = 'P2'"),
                  thaiSortKey(u"กมล"));
        EXPECT_EQ(key(again, "SELECT LAST_NAME_SORT FROM pop_tran WHERE POP_NO = 'P1'"),
                  thaiSortKey(u"ดี"));
        again.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("again"));
}

// The start-up widening rebuilds a table that another program narrowed; its keys are still kept.
TEST(SortKeys, KeptAfterTheStartUpWideningRebuiltATable) {
    TestDb t;
    // Narrowing the column first gives widenColumns a table to rebuild; the insert afterwards
    // shows the rebuilt table still keeps its keys.
    ASSERT_TRUE(Database::redeclareColumn(t.db(), "pap_tran", "PREV_PAP_NO", "VARCHAR(10)"));
    Database::widenColumns(t.db());
    SqlQuery(t.db(), "INSERT INTO pap_tran (TR_NO, FIRST_NAME) VALUES ('T1', 'บุษบา')").exec();
    EXPECT_EQ(key(t.db(), "SELECT FIRST_NAME_SORT FROM pap_tran"), thaiSortKey(u"บุษบา"));
}
