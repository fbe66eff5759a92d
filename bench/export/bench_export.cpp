// Times the export of 100,000 requests with their item rows (about 1.9 million) from the default
// demo database: finding them, copying them with their display columns, writing both exchange
// files and marking the requests, with the peak memory of the process; then the export page of
// the largest unit (its list read whole and ticked). The marks are cleared again afterwards,
// so the file can be measured again. On the SQLite file, then on a PostgreSQL copy (see
// BenchServer).
//   bench_export [DB] [REQUESTS]
// DB defaults to bench-export.db in the working folder, copied from bench-demo.db or made with
// the default demo size when missing.
#include "benchserver.h"
#include "exchange/ExportFormLogic.h"
#include "exchange/RecordExport.h"
#include "formbench.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/Progress.h"
#include "platform/SqlQuery.h"
#include "records/DataModule.h"
#include "records/Database.h"

#include <sys/resource.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <cstdio>

using namespace velmora;
using namespace velmora::exchange;

namespace {

// CPU seconds of the process, user and system: steadier than the wall clock on a shared machine.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double peakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

bool measure(const QString& path, int count) {
    bench::BenchDatabase opened(path);
    const QSqlDatabase& db = opened.db();
    DataModule& dm = opened.dm();
    dm.areas();
    QTemporaryDir out;
    QElapsedTimer t;

    t.start();
    QStringList keys;
    {
        SqlQuery q(db, "SELECT TR_NO FROM pap_tran ORDER BY TR_NO LIMIT ?");
        q.bind(count).exec();
        while (q.next())
            keys << q.value(0).toString();
    }
    const double findMs = t.nsecsElapsed() / 1e6;
    // The demo's requests were never exported: their marks are cleared before and after, so
    // that every run exports the same text.
    const auto clearMarks = [&] {
        SqlQuery(db,
                 "UPDATE pap_tran SET EXPORT_DATE = NULL, SELECT_FLAG = NULL "
                 "WHERE TR_NO <= ?")
            .bind(keys.last())
            .exec();
    };
    clearMarks();
    const auto cleared = qScopeGuard(clearMarks);

    const double baseMb = peakMb();
    SilentProgress quiet;
    const double cpuBefore = cpuSeconds();
    t.start();
    const std::optional<ExportOutcome> o =
        RecordExport(dm, ExchangeKind::Pap).run(keys, dm.site().orgCode(), {}, quiet, out.path());
    const double exportMs = t.nsecsElapsed() / 1e6;
    const double cpu = cpuSeconds() - cpuBefore;
    if (!o) {
        std::fprintf(stderr, "the export did not run\n");
        return false;
    }
    std::printf(
        "export of %lld requests with %lld items: find %.0f ms, copy + files + marks "
        "%.0f ms (total %.1f s)\n",
        qlonglong(o->records), qlonglong(o->items), findMs, exportMs, (findMs + exportMs) / 1000);
    std::printf(
        "  CPU %.1f s (both cores); files %.1f MB + %.1f MB; peak memory %.0f MB "
        "(%.0f MB before the export)\n",
        cpu, QFileInfo(o->mainFile).size() / 1e6, QFileInfo(o->itemsFile).size() / 1e6, peakMb(),
        baseMb);

    // The page of the largest unit: its list read whole and every row ticked.
    const QString unit = scalar(db,
                                "SELECT HOSPITAL_CODE FROM pap_tran GROUP BY HOSPITAL_CODE "
                                "ORDER BY count(*) DESC LIMIT 1")
                             .toString();
    bench::BenchInteraction ui;
    ExportFormLogic form(dm, ui);
    ExportPage& page = form.page(ExportSet::Requests);
    page.selection().unit = unit;
    page.selection().all = true;
    t.start();
    page.search();
    const double firstRowsMs = t.nsecsElapsed() / 1e6;
    page.tickAll(true);
    const QStringList ticked = page.tickedKeys();
    std::printf("export page of unit %s: first rows %.1f ms, %lld rows read and ticked %.0f ms\n",
                qPrintable(unit), firstRowsMs, qlonglong(ticked.size()), t.nsecsElapsed() / 1e6);
    return ui.messages == 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    Clock::keepTimeZoneLoaded();
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc > 3 || (argc >= 2 && argv[1][0] == '-')) {
        std::fprintf(stderr, "usage: bench_export [DATABASE] [REQUESTS]\n");
        return 2;
    }
    const QString path = bench::prepareDemoFile(argc > 1 ? QString::fromLocal8Bit(argv[1])
                                                         : QStringLiteral("bench-export.db"));
    const int count = argc > 2 ? std::atoi(argv[2]) : 100000;
    std::printf("==== SQLite\n");
    if (!measure(path, count))
        return 1;
    std::unique_ptr<bench::BenchServer> server = bench::BenchServer::start();
    if (!server)
        return 0;
    std::printf("==== PostgreSQL\n");
    try {
        return measure(server->demoDatabase(QStringLiteral("velmora_bench_demo"), path), count) ? 0
                                                                                                : 1;
    } catch (const VelmoraError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
}
