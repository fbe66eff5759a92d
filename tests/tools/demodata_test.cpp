// The demo data of velmora-admin: requests carry the last Pap smear as the request form fills it.
#include "DemoData.h"
#include "NewDatabase.h"
#include "platform/Errors.h"
#include "platform/SortKeys.h"
#include "platform/SqlQuery.h"
#include "records/DataModule.h"
#include "records/Database.h"
#include "records/HpvTriage.h"
#include "requests/LastPapSmear.h"
#include "smalldisk.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <memory>

using namespace velmora;

namespace {

// The demo is written into an SQLite file by design, whichever engine the other suites run on
// (velmora-admin copies it to a server): a new file with its schema and reference data.
class DemoFile {
public:
    DemoFile()
        : m_path(m_dir.filePath(QStringLiteral("pap.db"))),
          m_db(Database::open(m_path)),
          m_dm(std::make_unique<DataModule>(m_db)) {}
    ~DemoFile() {
        m_dm.reset();
        const QString name = m_db.connectionName();
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }

    QString path() const { return m_path; }
    QSqlDatabase db() const { return m_db; }
    DataModule& dm() { return *m_dm; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    QSqlDatabase m_db;
    std::unique_ptr<DataModule> m_dm;
};

}  // namespace

// Each request of a woman quotes her previous one (the demo's dates all lie within the form's
// five-year window): none for her first request; otherwise its date, its number with the
// smear number, and its result text once that result had been reported.
TEST(DemoData, RequestsQuoteTheWomansPreviousRequest) {
    DemoFile t;
    makeDemo(t.path(),
             DemoSize{.women = 40,
                      .requests = 300,
                      .results = 250,
                      .via = 5,
                      .referrals = 5,
                      .activities = 5,
                      .hpv = 20},
             7);
    SqlQuery q(t.db(),
               "SELECT r.ID_NO, r.TR_NO, r.PAP_NO, r.OBTAIN_DATE, r.PREV_PAP, "
               "r.PREV_PAP_CODE, r.PREV_PAP_DATE, r.PREV_PAP_NO, r.PREV_RESULT, "
               "l.REPORT_DATE FROM pap_tran r LEFT JOIN pap_lab l ON l.TR_NO = r.TR_NO "
               "ORDER BY r.ID_NO, r.OBTAIN_DATE, r.TR_NO");
    q.exec();
    struct Earlier {
        QString id, trNo, papNo, obtained, reported;
    } earlier;
    int first = 0, later = 0, quotedResult = 0, resultNotYetIn = 0;
    while (q.next()) {
        const QString id = q.text("ID_NO");
        const QString obtained = q.text("OBTAIN_DATE");
        SCOPED_TRACE(q.text("TR_NO").toStdString());
        EXPECT_EQ(q.text("PREV_PAP"), "N");
        if (id != earlier.id) {
            ++first;
            EXPECT_EQ(q.text("PREV_PAP_CODE"), "N");
            EXPECT_TRUE(q.value("PREV_PAP_DATE").isNull());
            EXPECT_TRUE(q.value("PREV_PAP_NO").isNull());
            EXPECT_TRUE(q.value("PREV_RESULT").isNull());
        } else {
            ++later;
            EXPECT_EQ(q.text("PREV_PAP_CODE"), "C");
            EXPECT_EQ(q.text("PREV_PAP_DATE"), earlier.obtained);
            EXPECT_EQ(q.text("PREV_PAP_NO"), earlier.trNo + " (" + earlier.papNo + ")");
            const bool reported = !earlier.reported.isEmpty() && earlier.reported < obtained;
            EXPECT_EQ(q.text("PREV_RESULT"), reported ? papResultText(t.dm(), earlier.trNo) : "");
            ++(reported ? quotedResult : resultNotYetIn);
        }
        earlier = {id, q.text("TR_NO"), q.text("PAP_NO"), obtained, q.text("REPORT_DATE")};
    }
    // Every kind of row occurs, so the checks above were all exercised.
    EXPECT_GT(first, 0);
    EXPECT_GT(later, 0);
    EXPECT_GT(quotedResult, 0);
    EXPECT_GT(resultNotYetIn, 0);
}

// The bulk load writes without the program's triggers; it keys the names itself.
TEST(DemoData, NamesCarryTheirSortKeys) {
    DemoFile t;
    makeDemo(t.path(),
             DemoSize{.women = 20,
                      .requests = 40,
                      .results = 30,
                      .via = 5,
                      .referrals = 5,
                      .activities = 5,
                      .hpv = 20},
             3);
    for (const SortedColumn& c : SortKeys::columns()) {
        SCOPED_TRACE((c.table + "." + c.column).toStdString());
        EXPECT_GT(scalar(t.db(), QStringLiteral("SELECT count(*) FROM %1 WHERE %2 IS NOT NULL")
                                     .arg(c.table, c.key()))
                      .toInt(),
                  0);
        EXPECT_EQ(scalar(t.db(), QStringLiteral("SELECT count(*) FROM %1 WHERE %2 IS NOT "
                                                "thai_sort_key(%3)")
                                     .arg(c.table, c.key(), c.column))
                      .toInt(),
                  0);
    }
}

// The tests' next steps are worked out as the walk draws them; each is the one the program
// works out from the register once everything is written: her other tests, her referrals and
// activities. Few women with many tests, and many referrals for abnormal smears, give each rule
// that reads her other records its cases.
TEST(DemoData, HpvStepsAreThoseTheRegisterGives) {
    DemoFile t;
    makeDemo(t.path(),
             DemoSize{.women = 30,
                      .requests = 600,
                      .results = 500,
                      .via = 5,
                      .referrals = 200,
                      .activities = 200,
                      .hpv = 1500},
             5);
    const auto steps = [&t] {
        QStringList out;
        SqlQuery q(t.db(), "SELECT TR_NO, NEXT_STEP, NEXT_DUE FROM hpv_tran ORDER BY TR_NO");
        q.exec();
        while (q.next())
            out << q.text("TR_NO") + " " + q.text("NEXT_STEP") + " " + q.text("NEXT_DUE");
        return out;
    };
    const QStringList made = steps();
    ASSERT_EQ(made.size(), 1500);
    QStringList women;
    SqlQuery ids(t.db(), "SELECT DISTINCT ID_NO FROM hpv_tran");
    ids.exec();
    while (ids.next())
        women << ids.text("ID_NO");
    hpv::HpvSteps::refresh(t.db(), women);
    EXPECT_EQ(steps(), made);
    // The rules that read her other records had cases: a positive repeat after an other
    // high-risk result sent to colposcopy, and tests closed by a referral.
    EXPECT_GT(scalar(t.db(),
                     "SELECT count(*) FROM hpv_tran h WHERE h.RESULT = 'PHR' AND "
                     "h.NEXT_STEP IN ('COL', 'REF') AND NOT EXISTS (SELECT 1 FROM "
                     "via_tran v WHERE v.HPV_TR_NO = h.TR_NO AND v.VIA_RESULT = '2')")
                  .toInt(),
              0);
    EXPECT_GT(scalar(t.db(), "SELECT count(*) FROM hpv_tran WHERE NEXT_STEP = 'REF'").toInt(), 0);
}

// A query the file refuses stops the load with the database's own message, before anything
// is written.
TEST(DemoData, AQueryTheFileRefusesRaisesItsMessage) {
    DemoFile t;
    SqlQuery(t.db(), "DROP TABLE id_pap").exec();
    try {
        makeDemo(t.path(),
                 DemoSize{.women = 5,
                          .requests = 5,
                          .results = 5,
                          .via = 1,
                          .referrals = 1,
                          .activities = 1,
                          .hpv = 20},
                 1);
        ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("no such table: id_pap")) << e.message().toStdString();
    }
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM pop_tran").toInt(), 0);
}

// A demo the disk cannot hold leaves no file behind, whether the space runs out while the
// register is made or while it is filled: no valid empty register to be taken for a demo.
TEST(DemoData, ADemoTheDiskCannotHoldLeavesNothingBehind) {
    test::SmallDisk disk(64 << 20);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    qint64 empty = 0;
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("empty.db"));
        makeNewDatabase(file);
        empty = QFileInfo(file).size();
    }
    const QString path = QString::fromStdString(disk.file("demo.db"));
    for (const qint64 free : {empty / 2, 3 * empty}) {
        SCOPED_TRACE(free);
        disk.leave(free);
        QStringList said;
        EXPECT_THROW(makeNewDatabase(path,
                                     [&] {
                                         makeDemo(path,
                                                  DemoSize{.women = 2000,
                                                           .requests = 6000,
                                                           .results = 5000,
                                                           .via = 100,
                                                           .referrals = 100,
                                                           .activities = 100,
                                                           .hpv = 20},
                                                  1, [&](const QString& s) { said << s; });
                                     }),
                     VelmoraError);
        EXPECT_EQ(disk.listing(), "");
        EXPECT_EQ(said.isEmpty(), free < empty) << "where the space ran out";
        disk.unfill();
    }
}

// The load takes a new file out of write-ahead mode while it has it to itself; the file it leaves
// is back in that mode, with everything written.
TEST(DemoData, ANewFileIsLeftInWriteAheadMode) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.db"));
    makeNewDatabase(path, [&] {
        makeDemo(path,
                 DemoSize{.women = 20,
                          .requests = 40,
                          .results = 30,
                          .via = 5,
                          .referrals = 5,
                          .activities = 5,
                          .hpv = 20},
                 2);
    });
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "look");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        EXPECT_EQ(scalar(db, "PRAGMA journal_mode").toString(), "wal");
        EXPECT_EQ(scalar(db, "SELECT count(*) FROM pap_tran").toInt(), 40);
        EXPECT_EQ(scalar(db, "SELECT count(*) FROM hpv_tran").toInt(), 20);
        db.close();
    }
    QSqlDatabase::removeDatabase("look");
}

// A province's database is ten times a district's: a million women and three million requests.
TEST(DemoData, TheScaleMultipliesEveryCount) {
    const std::optional<DemoSize> province = DemoSize::scaled(10);
    ASSERT_TRUE(province);
    EXPECT_EQ(province->women, 1'000'000);
    EXPECT_EQ(province->requests, 3'000'000);
    EXPECT_EQ(province->results, 2'500'000);
    EXPECT_EQ(province->via, 300'000);
    EXPECT_EQ(province->hpv, 500'000);
    EXPECT_EQ(province->referrals, 60'000);
    for (int refused : {0, -1, 1001})
        EXPECT_FALSE(DemoSize::scaled(refused)) << refused;

    // velmora-admin refuses a scale it cannot make, before it touches the file.
    QTemporaryDir dir;
    const QString path = dir.filePath("demo.db");
    for (const char* scale : {"0", "ten", "1001"}) {
        QProcess admin;
        admin.start(VELMORA_ADMIN_TOOL, {"demo", path, "--scale", scale});
        ASSERT_TRUE(admin.waitForFinished(60000));
        EXPECT_EQ(admin.exitCode(), 2) << scale;
        EXPECT_TRUE(QString::fromUtf8(admin.readAllStandardError()).contains("--scale")) << scale;
        EXPECT_FALSE(QFileInfo::exists(path)) << scale;
    }
}
