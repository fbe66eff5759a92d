// Times the default demo database's creation and the request-number generator on it, on an
// SQLite file and then on PostgreSQL (see BenchServer).
//   bench_core [FOLDER]   (default: a temporary folder; the database is left there)
#include "DemoData.h"
#include "benchserver.h"
#include "records/DataModule.h"
#include "records/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

using namespace velmora;

namespace {

// Hands out request numbers on the database at `location`; returns the time of one in ms.
double numbers(const QString& location) {
    double each = 0;
    {
        QSqlDatabase db = Database::open(location, QStringLiteral("bench"));
        DataModule dm(db);
        dm.site().reload();
        const int n = 10'000;
        QElapsedTimer timer;
        timer.start();
        QString last;
        for (int i = 0; i < n; ++i)
            last = dm.numbers().nextRequestNo();
        const double ms = timer.nsecsElapsed() / 1e6;
        each = ms / n;
        std::printf("nextRequestNo x %d: %.0f ms (%.3f ms each), last %s\n", n, ms, each,
                    last.toUtf8().constData());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return each;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir temp;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.path();
    const QString path = folder + QStringLiteral("/bench.db");
    QFile::remove(path);

    QElapsedTimer timer;
    timer.start();
    {
        QSqlDatabase db = Database::open(path, QStringLiteral("bench"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    const DemoCounts c = makeDemo(path, DemoSize{}, 2634);
    const double demoSeconds = timer.elapsed() / 1000.0;
    std::printf(
        "demo database: %lld women, %lld requests, %lld request items, %lld results, %lld result "
        "items\n",
        c.women, c.requests, c.requestItems, c.results, c.resultItems);
    std::printf("demo database: %.1f s, %.0f MB\n", demoSeconds, QFileInfo(path).size() / 1e6);
    const double sqliteNumbers = numbers(path);

    // The same on PostgreSQL: the demo is made in a file and copied in, as velmora-admin does.
    std::unique_ptr<bench::BenchServer> server = bench::BenchServer::start();
    if (!server)
        return 0;
    const QString url = server->emptyDatabase(QStringLiteral("velmora_bench_core"));
    timer.restart();
    {
        QSqlDatabase db = Database::open(url, QStringLiteral("bench"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    makeDemo(url, DemoSize{}, 2634);
    const double serverDemoSeconds = timer.elapsed() / 1000.0;
    std::printf("demo database on PostgreSQL: %.1f s\n", serverDemoSeconds);
    const double serverNumbers = numbers(url);
    std::printf("\n%-28s %9s %10s\n%-28s %9.1f %10.1f\n%-28s %9.3f %10.3f\n", "", "SQLite",
                "PostgreSQL", "demo database (s)", demoSeconds, serverDemoSeconds,
                "nextRequestNo (ms each)", sqliteNumbers, serverNumbers);
    return 0;
}
