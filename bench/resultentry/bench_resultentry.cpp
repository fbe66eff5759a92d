// Times the cytology result form on the default demo database (250,000 results, 3.8 million
// item rows): loading a request with its stored result, starting a new result for a request
// without one, the suggested recommendation, and saving a result with its item rows (deleted
// again afterwards, so the file keeps its size); on the SQLite file, then on a PostgreSQL copy
// of it (see BenchServer), and the two side by side.
//   bench_resultentry [DB] [ROUNDS]
// DB defaults to bench-requestentry.db in the working folder, copied from bench-demo.db or made
// with the default demo size when missing.
#include "DemoData.h"
#include "benchserver.h"
#include "cytology/ResultFormLogic.h"
#include "formbench.h"
#include "platform/Clock.h"
#include "platform/Interaction.h"
#include "platform/SqlQuery.h"
#include "platform/ThaiCalendar.h"
#include "records/DataModule.h"
#include "records/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

using namespace velmora;

namespace {

using bench::BenchInteraction;
using bench::Timing;

struct Timings {
    Timing loadStored, loadNew, suggest, save, remove;
};

// The result form's timings on the database at `path`; none when a step failed.
std::optional<Timings> measure(const QString& path, int rounds) {
    bench::BenchDatabase opened(path);
    const QSqlDatabase& db = opened.db();
    DataModule& dm = opened.dm();
    const QString staff =
        scalar(db, "SELECT min(ID_CODE) FROM id_setup WHERE ID_TYPE = 'LAB_CODE'").toString();
    const QString stored = scalar(db, "SELECT max(TR_NO) FROM pap_lab").toString();
    // Requests without a result, newest first: one per round.
    QStringList open;
    {
        SqlQuery q(db,
                   "SELECT TR_NO FROM pap_tran t WHERE NOT EXISTS (SELECT 1 FROM pap_lab l "
                   "WHERE l.TR_NO = t.TR_NO) ORDER BY TR_NO DESC LIMIT ?");
        q.bind(rounds).exec();
        while (q.next())
            open << q.value(0).toString();
    }
    std::printf("%s: %lld results, %lld item rows; %s loaded, %lld new results\n", qPrintable(path),
                scalar(db, "SELECT count(*) FROM pap_lab").toLongLong(),
                scalar(db, "SELECT count(*) FROM pap_lab_sub").toLongLong(), qPrintable(stored),
                qlonglong(open.size()));
    if (open.size() < rounds) {
        std::fprintf(stderr, "not enough requests without a result\n");
        return std::nullopt;
    }

    BenchInteraction ui;
    Timings timings;
    QElapsedTimer t;
    qsizetype items = 0;
    for (int i = 0; i < rounds; ++i) {
        dm.codes().reload();
        ResultFormLogic form(dm, ui);
        form.open();
        t.start();
        form.loadRequest(stored);
        timings.loadStored.add(t.nsecsElapsed() / 1e6);

        t.start();
        form.loadRequest(open[i]);
        timings.loadNew.add(t.nsecsElapsed() / 1e6);
        form.setText("CYTO_NO", "B-1");
        form.setAdequacy("010");
        form.setText("ADEQUACY_PRESENCE", "011");
        form.setCategory("200");
        for (const qsizetype row : {0, 2, 5})
            form.toggleItem(BethesdaSelections::SubItems, row);
        form.toggleItem(BethesdaSelections::Limits, 1);
        t.start();
        form.suggestRecommendation();
        timings.suggest.add(t.nsecsElapsed() / 1e6);
        form.setStaff(ResultFormLogic::Staff::Screener, staff);
        form.setDateText("REPORT_DATE", thaiDateText(Clock::today()));
        items = form.selections().size(BethesdaSelections::Limits) +
                form.selections().size(BethesdaSelections::SubItems);

        t.start();
        const bool saved = form.saveEntry();
        timings.save.add(t.nsecsElapsed() / 1e6);
        if (!saved) {
            std::fprintf(stderr, "save refused in round %d\n", i);
            return std::nullopt;
        }
        t.start();
        form.remove();
        timings.remove.add(t.nsecsElapsed() / 1e6);
    }
    timings.loadStored.print("load a request with its result");
    timings.loadNew.print("load a request, new result");
    timings.suggest.print("suggested recommendation");
    std::printf("save: %lld item rows with the result\n", qlonglong(items));
    timings.save.print("save (result + items, 1 tx)");
    timings.remove.print("delete (result + items, 1 tx)");
    if (ui.messages != 0)
        return std::nullopt;
    return timings;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc > 3 || (argc >= 2 && argv[1][0] == '-')) {
        std::fprintf(stderr, "usage: bench_resultentry [DATABASE] [ROUNDS]\n");
        return 2;
    }
    const QString path = bench::prepareDemoFile(argc > 1 ? QString::fromLocal8Bit(argv[1])
                                                         : QStringLiteral("bench-requestentry.db"));
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 30;
    std::printf("==== SQLite\n");
    std::optional<Timings> sqlite = measure(path, rounds);
    if (!sqlite)
        return 1;
    std::unique_ptr<bench::BenchServer> server = bench::BenchServer::start();
    if (!server)
        return 0;
    const QString url = server->demoDatabase(QStringLiteral("velmora_bench_demo"), path);
    std::printf("\n==== PostgreSQL\n");
    std::optional<Timings> pg = measure(url, rounds);
    if (!pg)
        return 1;
    std::printf("\n-- medians side by side (ms)\n%-34s %9s %10s\n", "", "SQLite", "PostgreSQL");
    const auto row = [](const char* what, Timing& a, Timing& b) {
        std::printf("%-34s %9.2f %10.2f\n", what, a.median(), b.median());
    };
    row("load with result", sqlite->loadStored, pg->loadStored);
    row("load, new result", sqlite->loadNew, pg->loadNew);
    row("suggestion", sqlite->suggest, pg->suggest);
    row("save", sqlite->save, pg->save);
    row("delete", sqlite->remove, pg->remove);
    return 0;
}
