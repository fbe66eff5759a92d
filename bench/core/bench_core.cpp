// Times the default demo database's creation and the request-number generator on it.
//   bench_core [FOLDER]   (default: a temporary folder; the database is left there)
#include "core/database.h"
#include "core/datamodule.h"
#include "demodata.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

using namespace velmora;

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
    const DemoCounts c = make_demo(path, DemoSize{}, 2634);
    const double demoSeconds = timer.elapsed() / 1000.0;
    std::printf(
        "demo database: %lld women, %lld requests, %lld request items, %lld results, %lld result "
        "items\n",
        c.women, c.requests, c.requestItems, c.results, c.resultItems);
    std::printf("demo database: %.1f s, %.0f MB\n", demoSeconds, QFileInfo(path).size() / 1e6);

    QSqlDatabase db = Database::open(path, QStringLiteral("bench"));
    Tdm dm(db);
    dm.site().reload();
    const int n = 10'000;
    timer.restart();
    QString last;
    for (int i = 0; i < n; ++i)
        last = dm.numbers().gen_PAPno();
    const double ms = timer.nsecsElapsed() / 1e6;
    std::printf("gen_PAPno x %d: %.0f ms (%.3f ms each), last %s\n", n, ms, ms / n,
                last.toUtf8().constData());
    return 0;
}
