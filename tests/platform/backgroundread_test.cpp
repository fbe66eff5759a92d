#include "platform/ui/BackgroundRead.h"
#include "platform/Errors.h"
#include "platform/OwnConnection.h"
#include "platform/SearchResult.h"
#include "platform/SqlDialect.h"
#include "platform/SqlQuery.h"
#include "platform/WorkerCursor.h"
#include "scriptedinteraction.h"
#include "testdb.h"

using velmora::test::ScriptedInteraction;
using velmora::test::TestDb;

#include <gtest/gtest.h>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <atomic>

using namespace velmora;

namespace {

// A statement the database would never finish on its own.
const char* const kEndless =
    "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c) SELECT count(*) FROM c";

// Stopping a read cuts its statement short on the file or the server: without that this test
// would never end.
TEST(OwnConnection, StopsAStatementTheDatabaseWouldNeverFinish) {
    TestDb t;
    auto stop = std::make_shared<ReadStop>();
    std::atomic<bool> started{false};
    QFuture<OwnRead> read = readOnOwnConnection(
        t.db(),
        [&started](const QSqlDatabase& db) {
            started = true;
            SqlQuery q(db, QString::fromLatin1(kEndless));
            q.exec();
        },
        stop);
    // Asked again until it ends: the first stop may come before the statement has begun.
    while (!read.isFinished()) {
        if (started)
            stop->stop();
        QThread::msleep(50);
    }
    EXPECT_EQ(read.result().outcome, OwnRead::Outcome::Stopped);
}

TEST(OwnConnection, TellsAReadThatRanThroughFromOneThatFailed) {
    TestDb t;
    qint64 n = 0;
    OwnRead done = readOnOwnConnection(t.db(), [&n](const QSqlDatabase& db) {
                       SqlQuery q(db, QStringLiteral("SELECT count(*) FROM pap_tran"));
                       q.exec();
                       q.next();
                       n = q.value(0).toLongLong();
                   }).result();
    EXPECT_EQ(done.outcome, OwnRead::Outcome::Done);
    EXPECT_EQ(n, 0);
    OwnRead failed = readOnOwnConnection(t.db(), [](const QSqlDatabase&) {
                         throw DbError(QStringLiteral("อ่านไม่ได้"), QStringLiteral("detail"));
                     }).result();
    EXPECT_EQ(failed.outcome, OwnRead::Outcome::Failed);
    EXPECT_EQ(failed.message, "อ่านไม่ได้");
    // The connection is the worker's and reads only.
    OwnRead written = readOnOwnConnection(t.db(), [](const QSqlDatabase& db) {
                          SqlQuery q(db, QStringLiteral("DELETE FROM pap_tran"));
                          q.exec();
                      }).result();
    EXPECT_EQ(written.outcome, OwnRead::Outcome::Failed);
}

// A list read in a thread of its own gives the rows the screen's own cursor gives, in order,
// past its first batch; stopped while it starts, it ends without rows.
TEST(WorkerCursor, GivesTheRowsTheScreensOwnCursorGives) {
    TestDb t;
    for (const char* sql :
         {"CREATE TABLE t (N INTEGER, S VARCHAR(10))",
          "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 1000) "
          "INSERT INTO t SELECT n, 'r' || n FROM c"}) {
        SqlQuery q(t.db(), QString::fromLatin1(sql));
        q.exec();
    }
    SearchStatement s{.where = SearchCondition(SqlDialect::forDatabase(t.db()))};
    s.select = QStringLiteral("N, S");
    s.from = QStringLiteral("t");
    s.orderBy = QStringLiteral("N DESC");
    s.where.add(QStringLiteral("N > ?"), {10});

    SearchResult here, there;
    here.open(t.db(), s);
    auto cursor = std::make_unique<WorkerCursor>(t.db(), s, SearchResult::kBatch, nullptr);
    ASSERT_EQ(cursor->started().result().outcome, OwnRead::Outcome::Done);
    there.adopt(t.db(), s, std::move(cursor));
    EXPECT_EQ(there.fetched(), SearchResult::kBatch);
    here.fetchAll();
    there.fetchAll();
    ASSERT_EQ(there.fetched(), 990);
    for (qsizetype i = 0; i < here.fetched(); ++i)
        ASSERT_EQ(there.row(i).toMap(), here.row(i).toMap()) << i;
    EXPECT_EQ(there.count(), 990);

    auto stop = std::make_shared<ReadStop>();
    stop->stop();
    WorkerCursor stopped(t.db(), s, SearchResult::kBatch, stop);
    EXPECT_EQ(stopped.started().result().outcome, OwnRead::Outcome::Stopped);
}

// The window's read: its value shown when it comes, a newer read replacing an older one, the
// stop button leaving nothing shown, the busy band and pointer only while it reads.
TEST(BackgroundRead, ShowsTheLatestReadAndNothingOfAStoppedOne) {
    TestDb t;
    ScriptedInteraction ui;
    QWidget window;
    BackgroundRead read(&window, ui);
    QStringList shown;
    int stopped = 0;
    QObject::connect(&read, &BackgroundRead::stopped, [&stopped] { ++stopped; });
    const auto value = [](QString text) {
        return std::function<QString(const QSqlDatabase&)>(
            [text](const QSqlDatabase&) { return text; });
    };
    const auto show = [&shown](QString text) { shown << text; };

    read.start<QString>(t.db(), value("older"), show);
    read.start<QString>(t.db(), value("newer"), show);
    EXPECT_TRUE(read.busy());
    EXPECT_FALSE(read.band()->isHidden());
    EXPECT_EQ(window.cursor().shape(), Qt::BusyCursor);
    ASSERT_TRUE(QTest::qWaitFor([&read] { return !read.busy(); }, 60000));
    EXPECT_EQ(shown, QStringList{"newer"});
    EXPECT_TRUE(read.band()->isHidden());
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);

    read.start<QString>(t.db(), value("stopped"), show);
    read.band()->findChild<QPushButton*>()->click();
    EXPECT_FALSE(read.busy());
    EXPECT_EQ(stopped, 1);
    QTest::qWait(200);
    EXPECT_EQ(shown, QStringList{"newer"});

    // A failed read shows its error and nothing else.
    read.start<QString>(
        t.db(), [](const QSqlDatabase&) -> QString { throw DbError(QStringLiteral("อ่านไม่ได้")); },
        show);
    ASSERT_TRUE(QTest::qWaitFor([&read] { return !read.busy(); }, 60000));
    EXPECT_EQ(shown, QStringList{"newer"});
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.last().kind, "error");
    EXPECT_EQ(ui.last().text, "อ่านไม่ได้");
}

}  // namespace
