// velmora-admin copy-db: a whole database moved between files and servers, in one transaction.
#include "DatabaseCopy.h"
#include "DemoData.h"
#include "platform/Connection.h"
#include "platform/DatabaseLocation.h"
#include "platform/Errors.h"
#include "platform/SortKeys.h"
#include "platform/SqlDialect.h"
#include "platform/SqlQuery.h"
#include "platform/ThaiSort.h"
#include "records/Database.h"
#include "tablerows.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace velmora;
using velmora::test::TestDb;

namespace {

// Text that COPY's text format must escape, and one that looks like its NULL.
const QString kAwkwardAddress = QStringLiteral("12/3 ม.4\tซอย\\ข้าง\nวัด\r'ใหม่'");
const QString kLooksLikeNull = QStringLiteral("\\N");

// A small demo in an SQLite file, with one woman whose texts are awkward to move.
class DemoSource {
public:
    DemoSource() {
        Database::open(path(), QStringLiteral("demo-source")).close();
        QSqlDatabase::removeDatabase(QStringLiteral("demo-source"));
        makeDemo(path(),
                 DemoSize{.women = 200,
                          .requests = 500,
                          .results = 400,
                          .via = 50,
                          .referrals = 10,
                          .activities = 10,
                          .hpv = 20},
                 11);
        m_db = Database::open(path(), QStringLiteral("demo-source"));
        test::insertRow(m_db, QStringLiteral("pop_tran"),
                        {{"POP_NO", "X-1"},
                         {"FIRST_NAME", "เอื้อมพร"},
                         {"LAST_NAME", kLooksLikeNull},
                         {"ADDRESS", kAwkwardAddress},
                         {"LAW_ADDRESS", ""}});
    }
    ~DemoSource() {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("demo-source"));
    }
    QString path() const { return m_dir.filePath(QStringLiteral("source.db")); }
    QSqlDatabase db() const { return m_db; }

private:
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
};

QString fieldText(const QVariant& v) {
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::QByteArray)
        return QStringLiteral("x'%1'").arg(QString::fromLatin1(v.toByteArray().toHex()));
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 17);
    return v.toString();
}

// A table's rows as lines of "COLUMN=value" in column order, sorted: the same on both engines
// for the same data.
QStringList dump(const QSqlDatabase& db, const QString& table) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM %1").arg(table))) << table.toStdString();
    QStringList lines;
    while (q.next()) {
        const QSqlRecord r = q.record();
        QStringList fields;
        for (int i = 0; i < r.count(); ++i)
            fields << r.fieldName(i).toUpper() + QLatin1Char('=') + fieldText(q.value(i));
        lines << fields.join(QLatin1Char('|'));
    }
    lines.sort();
    return lines;
}

qint64 count(const QSqlDatabase& db, const QString& table) {
    return scalar(db, QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong();
}

// Opens a location for a check under its own connection name, closed by the guard.
struct Opened {
    explicit Opened(const QString& location, const QString& name = QStringLiteral("check"))
        : db(Database::open(location, name)) {}
    ~Opened() {
        const QString name = db.connectionName();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    QSqlDatabase db;
};

void expectSameData(const QSqlDatabase& from, const QSqlDatabase& to,
                    const QVector<TableCount>& counts) {
    for (const TableCount& t : counts) {
        SCOPED_TRACE(t.table.toStdString());
        EXPECT_EQ(t.rows, count(from, t.table));
        EXPECT_EQ(dump(to, t.table), dump(from, t.table));
    }
}

// Every key of the copy is its name's key, none missing.
void expectKeysMadeFromNames(const QSqlDatabase& db) {
    for (const SortedColumn& c : SortKeys::columns()) {
        SCOPED_TRACE((c.table + "." + c.key()).toStdString());
        SqlQuery q(db, QStringLiteral("SELECT %1, %2 FROM %3").arg(c.column, c.key(), c.table));
        q.exec();
        int wrong = 0, keyed = 0;
        while (q.next()) {
            if (q.value(0).isNull())
                continue;
            ++keyed;
            if (q.value(1).toByteArray() != thaiSortKey(q.value(0).toString()) ||
                q.value(1).isNull())
                ++wrong;
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(keyed, 0);
    }
}

// A plain connection to a server database, without Database::open, which would key the rows
// that have no key yet and so hide keys the copy left out.
struct PlainServerConnection {
    explicit PlainServerConnection(const QString& url)
        : db(Connection::open(url, QStringLiteral("plain"))) {}
    ~PlainServerConnection() {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("plain"));
    }
    QSqlDatabase db;
};

struct ServerDatabase {
    explicit ServerDatabase(const QString& name) : name(name), url(test::newServerDatabase(name)) {}
    ~ServerDatabase() { test::dropServerDatabase(name); }
    QString name, url;
};

}  // namespace

// The source file goes into a new file and, on a server, into a new server database and from
// there back into a file: every row arrives with each value as it was, awkward texts included,
// and the keys are made from the names.
TEST(CopyDb, EveryRowArrivesAsItWasWithItsSortKeys) {
    DemoSource source;
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.db"));
    const QVector<TableCount> counts = copyDatabase(source.path(), copy);
    ASSERT_EQ(counts.size(), 16);
    {
        Opened to(copy);
        expectSameData(source.db(), to.db, counts);
        expectKeysMadeFromNames(to.db);
        EXPECT_EQ(scalar(to.db, "SELECT ADDRESS FROM pop_tran WHERE POP_NO = 'X-1'").toString(),
                  kAwkwardAddress);
    }
    if (!test::onServer())
        return;
    ServerDatabase server(QStringLiteral("copydb_every_row"));
    const QVector<TableCount> serverCounts = copyDatabase(source.path(), server.url);
    {
        PlainServerConnection plain(server.url);
        expectKeysMadeFromNames(plain.db);
    }
    const QString back = dir.filePath(QStringLiteral("back.db"));
    copyDatabase(server.url, back);
    Opened to(server.url);
    expectSameData(source.db(), to.db, serverCounts);
    EXPECT_EQ(scalar(to.db, "SELECT LAST_NAME FROM pop_tran WHERE POP_NO = 'X-1'").toString(),
              kLooksLikeNull);
    Opened backAgain(back, QStringLiteral("back"));
    expectSameData(source.db(), backAgain.db, counts);

    // The key-clearing trigger is on again for every later writer.
    QSqlQuery rename(to.db);
    ASSERT_TRUE(rename.exec("UPDATE pop_tran SET FIRST_NAME = 'ก' WHERE POP_NO = 'X-1'"));
    EXPECT_TRUE(
        scalar(to.db, "SELECT FIRST_NAME_SORT FROM pop_tran WHERE POP_NO = 'X-1'").isNull());
}

// A target that exists as a file, or holds data, is refused and left as it was.
TEST(CopyDb, ATargetThatHoldsDataIsRefusedAndKept) {
    DemoSource source;
    TestDb t;
    const QString file = t.dir() + QStringLiteral("/existing.db");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not empty");
    }
    EXPECT_THROW(copyDatabase(source.path(), file), FileError);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "not empty");

    t.setUpSite();
    const qint64 areas = count(t.db(), "id_area");
    try {
        copyTables(source.db(), t.db());
        ADD_FAILURE() << "copied into a database with data";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("pap_init")) << e.message().toStdString();
    }
    EXPECT_EQ(count(t.db(), "pap_init"), 1);
    EXPECT_EQ(count(t.db(), "pop_tran"), 0);
    EXPECT_EQ(count(t.db(), "id_area"), areas);
}

// A failure after some tables were copied undoes them all: a new file is removed, a database
// keeps only its reference data, and its key-clearing triggers stay on.
TEST(CopyDb, AFailureMidwayLeavesNoCopiedRows) {
    DemoSource source;
    const auto failAtThirdTable = [](const TableCount& t) {
        if (t.table == QLatin1String("pap_tr"))
            throw DbError(QStringLiteral("stopped"));
    };
    TestDb t;
    const QString file = t.dir() + QStringLiteral("/copy.db");
    EXPECT_THROW(copyDatabase(source.path(), file, failAtThirdTable), DbError);
    EXPECT_FALSE(QFileInfo::exists(file));

    const qint64 areas = count(t.db(), "id_area");
    EXPECT_THROW(copyTables(source.db(), t.db(), failAtThirdTable), DbError);
    for (const char* table : {"pop_tran", "pap_tran", "pap_tr"})
        EXPECT_EQ(count(t.db(), table), 0) << table;
    EXPECT_EQ(count(t.db(), "id_area"), areas);
    if (!test::onServer())
        return;
    QSqlQuery insert(t.db());
    ASSERT_TRUE(
        insert.exec("INSERT INTO pop_tran (POP_NO, FIRST_NAME, FIRST_NAME_SORT) "
                    "VALUES ('1', 'ก', '\\x01')"));
    EXPECT_TRUE(scalar(t.db(), "SELECT FIRST_NAME_SORT FROM pop_tran").isNull());
}

// A value the server refuses (SQLite keeps text longer than its column) stops the copy with
// the server's reason and the table's name, and nothing of it remains.
TEST(CopyDb, AValueTheServerRefusesNamesTheTable) {
    if (!test::onServer())
        GTEST_SKIP() << "SQLite takes text of any length";
    DemoSource source;
    SqlQuery(source.db(),
             "UPDATE pap_lab SET CATE_100 = ? WHERE rowid = (SELECT max(rowid) FROM "
             "pap_lab)")
        .bind(QString(30, QLatin1Char('x')))
        .exec();
    ServerDatabase server(QStringLiteral("copydb_refused"));
    try {
        copyDatabase(source.path(), server.url);
        ADD_FAILURE() << "the long value was copied";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith("copying pap_lab:")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("character varying(20)")) << e.message().toStdString();
    }
    Opened to(server.url);
    for (const char* table : {"pop_tran", "pap_tran", "pap_lab"})
        EXPECT_EQ(count(to.db, table), 0) << table;
}

// A demo for a server is made in a temporary file and copied in whole.
TEST(CopyDb, ADemoForAServerIsMadeInAFileAndCopied) {
    if (!test::onServer())
        GTEST_SKIP() << "a demo for a file is written straight into it";
    ServerDatabase server(QStringLiteral("copydb_demo"));
    Database::open(server.url, QStringLiteral("demo-target")).close();
    QSqlDatabase::removeDatabase(QStringLiteral("demo-target"));
    const DemoCounts made = makeDemo(server.url,
                                     DemoSize{.women = 30,
                                              .requests = 60,
                                              .results = 40,
                                              .via = 5,
                                              .referrals = 2,
                                              .activities = 2,
                                              .hpv = 20},
                                     5);
    Opened to(server.url);
    EXPECT_EQ(count(to.db, "pop_tran"), made.women);
    EXPECT_EQ(count(to.db, "pap_tran"), made.requests);
    EXPECT_EQ(count(to.db, "pap_lab_sub"), made.resultItems);
    EXPECT_EQ(count(to.db, "pap_init"), 1);
}
