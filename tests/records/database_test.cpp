#include "records/Database.h"
#include "platform/Connection.h"
#include "platform/DatabaseLocation.h"
#include "platform/Errors.h"
#include "platform/SortKeys.h"
#include "platform/SqlQuery.h"
#include "platform/Transaction.h"
#include "records/DataModule.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>

using namespace velmora;
using velmora::test::TestDb;

namespace {
int count(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
    return scalar(db, sql, values).toInt();
}

QString schemaText(const QSqlDatabase& db) {
    QStringList parts;
    SqlQuery q(
        db, test::onServer()
                ? QStringLiteral(
                      "SELECT 'column' AS type, table_name || '.' || column_name AS name, "
                      "data_type || coalesce(character_maximum_length::text, '') AS sql "
                      "FROM information_schema.columns WHERE table_schema = current_schema() "
                      "UNION ALL SELECT 'index', indexname, indexdef FROM pg_indexes "
                      "WHERE schemaname = current_schema() UNION ALL "
                      "SELECT 'view', table_name, view_definition FROM information_schema.views "
                      "WHERE table_schema = current_schema() ORDER BY 1, 2")
                : QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
    q.exec();
    while (q.next())
        parts << q.text("type") + q.text("name") + q.text("sql");
    return parts.join('\n');
}
}  // namespace

TEST(Database, NewFileCarriesTheReferenceData) {
    TestDb t;
    const QSqlDatabase db = t.db();
    EXPECT_EQ(Database::version(db), Database::kSchemaVersion);
    EXPECT_EQ(count(db, "SELECT count(*) FROM id_area WHERE AREA_CODE LIKE '__0000'"), 77);
    EXPECT_EQ(count(db,
                    "SELECT count(*) FROM id_area WHERE AREA_CODE LIKE '____00' "
                    "AND AREA_CODE NOT LIKE '__0000'"),
              928);
    EXPECT_EQ(count(db, "SELECT count(*) FROM id_area WHERE AREA_CODE NOT LIKE '____00'"), 7436);
    EXPECT_EQ(count(db, "SELECT count(*) FROM id_area WHERE TITLE NOT LIKE 'เขตสุขภาพที่ %'"), 0);
    EXPECT_EQ(scalar(db, "SELECT CHANGWAT FROM id_area WHERE AREA_CODE = '500000'").toString(),
              QStringLiteral("เชียงใหม่"));
    // Codes keep their leading zeros; empty cells are NULL.
    EXPECT_EQ(scalar(db, "SELECT ID_DESC FROM id_pap WHERE ID_TYPE = 'ADEQ' AND ID_CODE = '010'")
                  .toString(),
              QStringLiteral("Satisfactory for evaluation"));
    EXPECT_EQ(
        count(db,
              "SELECT count(*) FROM id_pap WHERE ID_TYPE = 'RECOM' AND ID_CRITERIA = 'LockNote'"),
        2);
    EXPECT_EQ(count(db, "SELECT count(*) FROM id_pap WHERE FULL_DESC = ''"), 0);
    EXPECT_EQ(count(db, "SELECT count(*) FROM id_setup WHERE ID_TYPE = 'TITLE' AND ID_CODE = '01'"),
              1);
    EXPECT_EQ(count(db, "SELECT count(*) FROM pap_age WHERE TR_TYPE = 'PAP'"), 7);
    EXPECT_EQ(count(db, "SELECT count(*) FROM pap_age WHERE TR_TYPE = 'VIA'"), 4);
    EXPECT_EQ(count(db, "SELECT count(*) FROM pap_init"), 0);
    EXPECT_EQ(count(db, "SELECT count(*) FROM id_hospital"), 0);
}

// A reference file is read against the table's columns: a column the table lacks is named, and
// nothing of the file is loaded.
TEST(Database, ASeedFileWithAColumnTheTableLacksIsRefused) {
    TestDb t;
    const QSqlDatabase db = t.db();
    const int before = count(db, "SELECT count(*) FROM pap_age");
    try {
        Database::loadSeed(db, "pap_age", "TR_TYPE,AGE_FORM\nPAP,30\n", "pap_age.csv");
        ADD_FAILURE() << "loaded a column pap_age does not have";
    } catch (const FileError& e) {
        EXPECT_TRUE(e.message().contains("AGE_FORM")) << e.message().toStdString();
    }
    EXPECT_EQ(count(db, "SELECT count(*) FROM pap_age"), before);
}

TEST(Database, SettingsTableHoldsOneRowOnly) {
    TestDb t;
    t.setUpSite();
    t.dm().site().writeInit({{InitColumn::OrgName, "อื่น"}});
    EXPECT_EQ(count(t.db(), "SELECT count(*) FROM pap_init"), 1);
    QSqlQuery q(t.db());
    EXPECT_FALSE(q.exec("INSERT INTO pap_init (ORG_CODE) VALUES ('99999')"));
    EXPECT_FALSE(q.exec("INSERT INTO pap_init (INIT_ID, ORG_CODE) VALUES (2, '99999')"));
    EXPECT_EQ(count(t.db(), "SELECT count(*) FROM pap_init"), 1);
}

TEST(Database, OneResultPerRequest) {
    TestDb t;
    QSqlQuery q(t.db());
    ASSERT_TRUE(q.exec("INSERT INTO pap_lab (TRAN_NO, TR_NO) VALUES ('L1', 'R1')"));
    EXPECT_FALSE(q.exec("INSERT INTO pap_lab (TRAN_NO, TR_NO) VALUES ('L2', 'R1')"));
}

TEST(Database, RefusesFilesThatAreNotOurDatabase) {
    QTemporaryDir dir;
    const QString junk = dir.filePath("junk.db");
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    try {
        Database::open(junk, "bad");
        FAIL() << "opened a file that is not a database";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(junk)) << e.message().toStdString();
    }
    EXPECT_EQ(QFile(junk).size(), 4096);  // left as it was

    // A database of another program.
    const QString other = dir.filePath("other.db");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "other");
        db.setDatabaseName(other);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec("CREATE TABLE t (x)");
        db.close();
    }
    QSqlDatabase::removeDatabase("other");
    EXPECT_THROW(Database::open(other, "bad"), DbError);
    EXPECT_THROW(Database::open(dir.filePath("no/such/folder/pap.db"), "bad"), DbError);
    QSqlDatabase::removeDatabase("bad");
}

// Locations as the user writes them: a path, or a server URL.
TEST(DatabaseLocation, PathsAndServerUrls) {
    const DatabaseLocation file = DatabaseLocation::parse("/data/pap.db");
    EXPECT_FALSE(file.isServer());
    EXPECT_EQ(file.path, "/data/pap.db");
    EXPECT_EQ(DatabaseLocation::parse("pap.db").display(), "pap.db");

    const DatabaseLocation server = DatabaseLocation::parse(
        "postgresql://nurse:se%3Acret@db.office.local:5433/pap?sslmode=require");
    EXPECT_TRUE(server.isServer());
    EXPECT_EQ(server.user, "nurse");
    EXPECT_EQ(server.password, "se:cret");
    EXPECT_EQ(server.host, "db.office.local");
    EXPECT_EQ(server.port, 5433);
    EXPECT_EQ(server.database, "pap");
    EXPECT_EQ(server.options, "sslmode=require");
    EXPECT_EQ(server.display(), "postgresql://nurse@db.office.local:5433/pap?sslmode=require");
    EXPECT_EQ(server.withDatabase("other").database, "other");

    const DatabaseLocation socket = DatabaseLocation::parse("postgres:///pap?host=/run/postgresql");
    EXPECT_EQ(socket.host, "/run/postgresql");
    EXPECT_EQ(socket.port, -1);
    EXPECT_EQ(socket.database, "pap");
    EXPECT_EQ(socket.display(), "postgresql:///pap?host=/run/postgresql");
    EXPECT_EQ(DatabaseLocation::parse("postgresql://nurse@/pap?host=/tmp/s").display(),
              "postgresql://nurse@/pap?host=/tmp/s");

    for (const char* bad : {"postgresql://server", "postgresql://server/", "postgresql://s/a/b",
                            "postgresql://s/pap?colour=red", "postgresql://s:port/pap"}) {
        try {
            DatabaseLocation::parse(bad);
            ADD_FAILURE() << bad;
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().startsWith("ที่อยู่ฐานข้อมูลไม่ถูกต้อง")) << bad;
        }
    }
}

// A server database that is not ours is refused and left as it was; a server that cannot be
// reached is named in the message, without the password.
TEST(Database, ServerDatabasesThatAreNotOursOrUnreachable) {
    if (!test::onServer())
        GTEST_SKIP() << "needs the test cluster";
    const QString url = test::newServerDatabase("velmora_test_foreign");
    {
        QSqlDatabase other = Connection::open(url, "foreign");
        ASSERT_TRUE(QSqlQuery(other).exec("CREATE TABLE t (x INTEGER)"));
        other.close();
    }
    QSqlDatabase::removeDatabase("foreign");
    try {
        Database::open(url, "bad");
        ADD_FAILURE() << "opened another program's database";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("ไม่ใช่ฐานข้อมูลของ Velmora")) << e.message().toStdString();
    }
    QSqlDatabase::removeDatabase("bad");
    EXPECT_FALSE(Connection::serverDatabaseIsEmpty(url));
    const QString fresh = test::newServerDatabase("velmora_test_new");
    EXPECT_TRUE(Connection::serverDatabaseIsEmpty(fresh));
    {
        QSqlDatabase again = Database::open(fresh, "new");
        EXPECT_EQ(Database::version(again), Database::kSchemaVersion);
        again.close();
    }
    QSqlDatabase::removeDatabase("new");
    EXPECT_FALSE(Connection::serverDatabaseIsEmpty(fresh));
    test::dropServerDatabase("velmora_test_new");
    test::dropServerDatabase("velmora_test_foreign");

    DatabaseLocation unreachable = DatabaseLocation::parse(url);
    unreachable.port = 1;
    unreachable.password = "hush";
    try {
        Database::open(QStringLiteral("postgresql://%1:hush@%2:1/%3")
                           .arg(unreachable.user, unreachable.host, unreachable.database),
                       "bad");
        ADD_FAILURE() << "reached a closed port";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(unreachable.display())) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains("hush"));
    }
    QSqlDatabase::removeDatabase("bad");
}

TEST(Database, OlderFileIsWidenedOnceAndKeepsItsRows) {
    TestDb t;
    const QSqlDatabase db = t.db();
    // Make the file look like one of the first version: narrow columns, no version table.
    const struct {
        const char *table, *column, *type;
    } narrow[] = {{"pap_activity", "MORPHO", "VARCHAR(5)"},
                  {"pap_activity", "ICD_CODE", "VARCHAR(5)"},
                  {"pap_activity", "RESULT_GRADE", "VARCHAR(5)"},
                  {"pap_activity", "TITLE_CODE", "VARCHAR(5)"},
                  {"pap_activity", "RESULT_CODE", "VARCHAR(5)"},
                  {"pap_tran", "PREV_RESULT", "VARCHAR(50)"},
                  {"pap_tran", "PREV_PAP_NO", "VARCHAR(10)"},
                  {"pap_lab", "CATE_100", "VARCHAR(10)"},
                  {"pap_tran", "PERFORM_POS", "VARCHAR(1)"},
                  {"via_tran", "PERFORM_POS", "VARCHAR(1)"}};
    for (const auto& n : narrow)
        ASSERT_TRUE(Database::redeclareColumn(db, n.table, n.column, n.type));
    QSqlQuery q(db);
    ASSERT_TRUE(
        q.exec("INSERT INTO pap_tran (TR_NO, FIRST_NAME, ID_NO, PREV_RESULT) "
               "VALUES ('T1', 'สมศรี', '1101700230350', 'ASC-US')"));
    ASSERT_TRUE(q.exec("INSERT INTO pap_activity (TR_NO, MORPHO) VALUES ('A1', '12345')"));
    ASSERT_TRUE(q.exec("DROP TABLE schema_version"));
    ASSERT_EQ(Database::version(db), 1);

    Database::migrate(db);
    EXPECT_EQ(Database::version(db), Database::kSchemaVersion);
    EXPECT_EQ(Database::declaredType(db, "pap_tran", "PREV_RESULT"), "VARCHAR(250)");
    EXPECT_EQ(Database::declaredType(db, "pap_activity", "MORPHO"), "VARCHAR(10)");
    EXPECT_EQ(Database::declaredType(db, "pap_lab", "CATE_100"), "VARCHAR(20)");
    EXPECT_EQ(Database::declaredType(db, "pap_tran", "PERFORM_POS"), "VARCHAR(10)");
    EXPECT_EQ(scalar(db, "SELECT PREV_RESULT FROM pap_tran WHERE TR_NO = 'T1'").toString(),
              "ASC-US");
    EXPECT_EQ(scalar(db, "SELECT MORPHO FROM pap_activity WHERE TR_NO = 'A1'").toString(), "12345");
    // Keys, indexes and the person view survive the rebuild.
    EXPECT_FALSE(q.exec("INSERT INTO pap_tran (TR_NO) VALUES ('T1')"));
    EXPECT_TRUE(schemaText(db).contains("pap_tran_id_no"));
    EXPECT_EQ(
        scalar(db, "SELECT FIRST_NAME FROM v_all_pt WHERE ID_NO = '1101700230350'").toString(),
        QStringLiteral("สมศรี"));

    const QString before = schemaText(db);
    Database::widenColumns(db);
    Database::widenColumns(db);
    EXPECT_EQ(schemaText(db), before);
}

// A file of version 4 gets the site's screening interval, five years until the site sets one.
TEST(Database, VersionFourGetsTheScreeningIntervalAndKeepsTheSettings) {
    TestDb t;
    t.setUpSite("54321");
    const QSqlDatabase db = t.db();
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("ALTER TABLE pap_init DROP COLUMN RECALL_YEARS"))
        << q.lastError().text().toStdString();
    ASSERT_TRUE(q.exec("UPDATE schema_version SET VERSION = 4"));
    ASSERT_EQ(Database::version(db), 4);

    Database::migrate(db);
    EXPECT_EQ(Database::version(db), Database::kSchemaVersion);
    EXPECT_FALSE(Database::declaredType(db, "pap_init", "RECALL_YEARS").isEmpty());
    EXPECT_EQ(scalar(db, "SELECT RECALL_YEARS FROM pap_init").toInt(), 5);
    EXPECT_EQ(scalar(db, "SELECT ORG_CODE FROM pap_init").toString(), "54321");
    EXPECT_EQ(t.dm().site().recallYears(), 5);
    t.dm().site().writeInit({{InitColumn::RecallYears, 3}});
    EXPECT_EQ(t.dm().site().recallYears(), 3);
    Database::migrate(db);
    EXPECT_EQ(t.dm().site().recallYears(), 3) << "a second run changes nothing";
}

// Another program may have added columns and views whose names hold quotes, brackets, dots,
// commas and spaces; the widening rebuilds the table around them and makes the views again.
TEST(Database, WideningKeepsColumnsAndViewsWithOddNames) {
    if (test::onServer())
        GTEST_SKIP() << "PostgreSQL changes a column's type in place, and has no free-form types";
    TestDb t;
    const QSqlDatabase db = t.db();
    ASSERT_TRUE(Database::redeclareColumn(db, "pap_tran", "PREV_RESULT", "VARCHAR(50)"));
    QSqlQuery q(db);
    ASSERT_TRUE(
        q.exec(R"(ALTER TABLE pap_tran ADD COLUMN "note ""a"", [b].c" "odd, type" DEFAULT 'x')"));
    ASSERT_TRUE(q.exec(R"(ALTER TABLE pap_tran ADD COLUMN "plain name" TEXT)"));
    ASSERT_TRUE(
        q.exec(R"(CREATE VIEW """quoted"" view" AS SELECT TR_NO, "note ""a"", [b].c" AS NOTE, )"
               R"("plain name" AS PLAIN FROM pap_tran)"));
    ASSERT_TRUE(q.exec(
        R"(INSERT INTO pap_tran (TR_NO, "note ""a"", [b].c", "plain name") VALUES ('T1', 'kept', 'p'))"));
    ASSERT_TRUE(q.exec("DROP TABLE schema_version"));

    Database::migrate(db);
    EXPECT_EQ(Database::version(db), Database::kSchemaVersion);
    EXPECT_EQ(Database::declaredType(db, "pap_tran", "PREV_RESULT"), "VARCHAR(250)");
    EXPECT_EQ(Database::declaredType(db, "pap_tran", R"(note "a", [b].c)"), "odd, type");
    ASSERT_TRUE(q.exec(R"(SELECT NOTE, PLAIN FROM """quoted"" view" WHERE TR_NO = 'T1')"))
        << q.lastError().text().toStdString();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "kept");
    EXPECT_EQ(q.value(1).toString(), "p");
    ASSERT_TRUE(q.exec("INSERT INTO pap_tran (TR_NO) VALUES ('T2')"));
    EXPECT_EQ(
        scalar(db, R"(SELECT "note ""a"", [b].c" FROM pap_tran WHERE TR_NO = 'T2')").toString(),
        "x");
}

TEST(Database, PersonViewHasOneRowPerIdWithTheRegisterFirst) {
    TestDb t;
    QSqlQuery q(t.db());
    const QStringList inserts = {
        "INSERT INTO pop_tran (POP_NO, ID_NO, FIRST_NAME) VALUES ('P1', '1', 'ทะเบียน')",
        "INSERT INTO pap_tran (TR_NO, ID_NO, FIRST_NAME, OBTAIN_DATE) VALUES ('T1', '1', 'คำขอ', "
        "'2020-01-01')",
        "INSERT INTO pap_tran (TR_NO, ID_NO, FIRST_NAME, OBTAIN_DATE) VALUES ('T2', '2', 'เก่า', "
        "'2019-01-01')",
        "INSERT INTO pap_tran (TR_NO, ID_NO, FIRST_NAME, OBTAIN_DATE) VALUES ('T3', '2', 'ใหม่', "
        "'2021-01-01')",
        "INSERT INTO via_tran (TR_NO, ID_NO, FIRST_NAME) VALUES ('V1', '3', 'วีไอเอ')",
        "INSERT INTO refer_tran (TR_NO, ID_NO, FIRST_NAME) VALUES ('R1', '4', 'ส่งต่อ')",
        "INSERT INTO pap_activity (TR_NO, ID_NO, FIRST_NAME) VALUES ('A1', '5', 'ติดตาม')",
        "INSERT INTO pap_activity (TR_NO, ID_NO, FIRST_NAME) VALUES ('A2', '4', 'ซ้ำ')",
        "INSERT INTO pap_tran (TR_NO, ID_NO, FIRST_NAME) VALUES ('T9', '', 'ไม่มีเลข')",
        // A request without a date is not her newest.
        "INSERT INTO pap_tran (TR_NO, ID_NO, FIRST_NAME, OBTAIN_DATE) VALUES ('T6', '6', 'มีวันที่', "
        "'2018-01-01')",
        "INSERT INTO pap_tran (TR_NO, ID_NO, FIRST_NAME) VALUES ('T7', '6', 'ไม่มีวันที่')",
    };
    for (const QString& sql : inserts)
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    SqlQuery v(t.db(), "SELECT ID_NO, FIRST_NAME FROM v_all_pt ORDER BY ID_NO");
    v.exec();
    QStringList rows;
    while (v.next())
        rows << v.text("ID_NO") + "=" + v.text("FIRST_NAME");
    EXPECT_EQ(rows, QStringList({"1=ทะเบียน", "2=ใหม่", "3=วีไอเอ", "4=ส่งต่อ", "5=ติดตาม", "6=มีวันที่"}));
}

TEST(Transaction, RollsBackUnlessCommittedAndNestsAsSavepoints) {
    TestDb t;
    const QSqlDatabase db = t.db();
    try {
        Transaction tx(db);
        SqlQuery(db, "INSERT INTO id_hospital (CODE, NAME) VALUES ('1', 'ก')").exec();
        throw DbError("boom");
    } catch (const DbError&) {
    }
    EXPECT_EQ(count(db, "SELECT count(*) FROM id_hospital"), 0);

    {
        Transaction outer(db);
        SqlQuery(db, "INSERT INTO id_hospital (CODE, NAME) VALUES ('1', 'ก')").exec();
        {
            Transaction inner(db);
            SqlQuery(db, "INSERT INTO id_hospital (CODE, NAME) VALUES ('2', 'ข')").exec();
        }  // inner rolled back alone
        outer.commit();
    }
    EXPECT_EQ(count(db, "SELECT count(*) FROM id_hospital"), 1);
}

namespace {
// Tables with their columns, and indexes and views with their text: what a file is made of.
QStringList shape(const QSqlDatabase& db) {
    QStringList out;
    SqlQuery objects(db,
                     "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL "
                     "ORDER BY type, name");
    objects.exec();
    while (objects.next()) {
        const QString name = objects.text("name");
        if (objects.text("type") != "table") {
            out << name + ": " + objects.text("sql").simplified();
            continue;
        }
        SqlQuery columns(db, QStringLiteral("PRAGMA table_info(%1)").arg(name));
        columns.exec();
        while (columns.next())
            out << QStringLiteral("%1.%2 %3 %4 %5 %6")
                       .arg(name, columns.text("name"), columns.text("type"),
                            columns.text("notnull"), columns.text("dflt_value"),
                            columns.text("pk"));
    }
    return out;
}
}  // namespace

// A file of the version before Thai name order gets the sort keys of its rows, and then has
// the same tables, indexes and views as a new file.
TEST(Database, VersionTwoFileGetsItsSortKeys) {
    if (test::onServer())
        GTEST_SKIP() << "a database of version 2 is an SQLite file";
    QTemporaryDir dir;
    const QString oldFile = dir.filePath("v2.db");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "v2");
        db.setDatabaseName(oldFile);
        ASSERT_TRUE(db.open());
        QFile schema(VELMORA_RECORDS_TEST_DATA "/schema-v2.sql");
        ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
        QSqlQuery q(db);
        for (QString sql : QString::fromUtf8(schema.readAll()).split(";\n")) {
            QStringList lines = sql.split('\n');
            lines.removeIf([](const QString& l) { return l.trimmed().startsWith("--"); });
            sql = lines.join('\n').trimmed();
            if (!sql.isEmpty()) {
                ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
            }
        }
        for (const char* sql :
             {"INSERT INTO pop_tran (POP_NO, ID_NO, FIRST_NAME, LAST_NAME) VALUES "
              "('P1', '1', 'เกศินี', 'ใจดี'), ('P2', '2', 'สมศรี', 'มีสุข'), ('P3', '3', 'กมล', NULL)",
              "INSERT INTO pap_tran (TR_NO, ID_NO, FIRST_NAME, HOSPITAL_NAME) VALUES "
              "('T1', '4', 'ไพลิน', 'โรงพยาบาลสาธิต')"})
            ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase("v2");

    {
        QSqlDatabase db = Database::open(oldFile, "migrated");
        EXPECT_EQ(Database::version(db), Database::kSchemaVersion);
        SqlQuery people(db, "SELECT FIRST_NAME FROM v_all_pt ORDER BY FIRST_NAME_SORT");
        people.exec();
        QStringList names;
        while (people.next())
            names << people.text("FIRST_NAME");
        EXPECT_EQ(names, QStringList({"กมล", "เกศินี", "ไพลิน", "สมศรี"}));
        EXPECT_EQ(scalar(db, "SELECT HOSPITAL_NAME_SORT FROM pap_tran").toByteArray(),
                  scalar(db, "SELECT thai_sort_key('โรงพยาบาลสาธิต')").toByteArray());

        TestDb fresh;
        EXPECT_EQ(shape(db), shape(fresh.db()));
        db.close();
    }
    QSqlDatabase::removeDatabase("migrated");
}

// A file of version 5 gets the HPV tests' table, the links to them, the counter, the telephone
// and the lists' shipped rows, and then has the shape of a new file; the site's rows are kept,
// a list row it already had under a shipped code included.
TEST(Database, VersionFiveGetsTheHpvTestsAndKeepsTheSitesRows) {
    const auto shapeOf = [](const QSqlDatabase& db) {
        return test::onServer() ? schemaText(db).split(QLatin1Char('\n')) : shape(db);
    };
    QStringList newFile;
    {
        TestDb fresh;
        newFile = shapeOf(fresh.db());
    }
    TestDb t;
    t.setUpSite("54321");
    const QSqlDatabase db = t.db();
    QSqlQuery q(db);
    for (const char* sql :
         {"DROP TABLE hpv_tran", "DROP INDEX pap_tran_hpv_tr_no", "DROP INDEX via_tran_hpv_tr_no",
          "ALTER TABLE pap_tran DROP COLUMN HPV_TR_NO",
          "ALTER TABLE via_tran DROP COLUMN HPV_TR_NO", "ALTER TABLE pap_init DROP COLUMN HPV_NO",
          "ALTER TABLE pap_init DROP COLUMN ORG_TEL",
          "DELETE FROM id_setup WHERE ID_TYPE = 'HPV_TEST' OR ID_CODE = 'HPV'",
          "INSERT INTO id_setup (ID_TYPE, ID_CODE, ID_DESC) VALUES ('HPV_TEST', '2', 'ของหน่วยเอง')",
          "INSERT INTO pap_tran (TR_NO, FIRST_NAME) VALUES ('T1', 'สมศรี')",
          "UPDATE schema_version SET VERSION = 5"})
        ASSERT_TRUE(q.exec(sql)) << sql << q.lastError().text().toStdString();
    ASSERT_EQ(Database::version(db), 5);

    Database::migrate(db);
    SortKeys::install(db);  // as opening does after the steps
    EXPECT_EQ(Database::version(db), Database::kSchemaVersion);
    {
        const QStringList now = shapeOf(db);
        for (const QString& l : now)
            if (!newFile.contains(l))
                ADD_FAILURE() << "migrated only: " << l.toStdString();
        for (const QString& l : newFile)
            if (!now.contains(l))
                ADD_FAILURE() << "new file only: " << l.toStdString();
    }
    EXPECT_EQ(scalar(db, "SELECT ORG_CODE FROM pap_init").toString(), "54321");
    EXPECT_EQ(scalar(db, "SELECT FIRST_NAME FROM pap_tran WHERE TR_NO = 'T1'").toString(), "สมศรี");
    EXPECT_EQ(count(db, "SELECT count(*) FROM id_setup WHERE ID_TYPE = 'HPV_TEST'"), 2);
    EXPECT_EQ(
        scalar(db, "SELECT ID_DESC FROM id_setup WHERE ID_TYPE = 'HPV_TEST' AND ID_CODE = '2'")
            .toString(),
        "ของหน่วยเอง");
    EXPECT_EQ(
        scalar(db, "SELECT ID_DESC FROM id_setup WHERE ID_TYPE = 'PAP_REA' AND ID_CODE = 'HPV'")
            .toString(),
        "ตรวจคัดแยกหลังพบเชื้อ HPV");
    t.dm().numbers().nextHpvTestNo();  // the counter is there
    EXPECT_EQ(scalar(db, "SELECT HPV_NO FROM pap_init").toString(), "00000001");
    Database::migrate(db);
    EXPECT_EQ(count(db, "SELECT count(*) FROM id_setup WHERE ID_TYPE = 'HPV_TEST'"), 2)
        << "a second run adds nothing";
}
