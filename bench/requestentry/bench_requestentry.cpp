// Times the request form on the default demo database: opening it (lists and a request
// loaded), adding a request with its item rows, saving it, and deleting it again; on the SQLite
// file, then on a PostgreSQL copy of it (see BenchServer), and the two side by side.
//   bench_requestentry [DB] [ROUNDS]
// DB defaults to bench-requestentry.db in the working folder; when missing it is copied from
// bench-demo.db, or made with the default demo size when that is missing too. The
// requests added are deleted again, so the file keeps its size.
#include "DemoData.h"
#include "benchserver.h"
#include "formbench.h"
#include "platform/Interaction.h"
#include "platform/SqlQuery.h"
#include "records/DataModule.h"
#include "records/Database.h"
#include "requests/RequestFormLogic.h"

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
    Timing open, add, save, remove;
};

// The request form's timings on the database at `path`; none when a step failed.
std::optional<Timings> measure(const QString& path, int rounds) {
    bench::BenchDatabase opened(path);
    const QSqlDatabase& db = opened.db();
    DataModule& dm = opened.dm();
    const QString performer =
        scalar(db, "SELECT min(ID_CODE) FROM id_setup WHERE ID_TYPE = 'PER_CODE'").toString();
    const QString someRequest = scalar(db, "SELECT max(TR_NO) FROM pap_tran").toString();
    std::printf("%s: %lld requests, %lld items\n", qPrintable(path),
                scalar(db, "SELECT count(*) FROM pap_tran").toLongLong(),
                scalar(db, "SELECT count(*) FROM pap_tr").toLongLong());

    BenchInteraction ui;
    Timings timings;
    auto& [open, add, save, remove] = timings;
    QElapsedTimer t;
    for (int i = 0; i < rounds; ++i) {
        // A fresh form each round, as the menu makes one; the data module's lists are read again.
        dm.codes().reload();
        RequestFormLogic form(dm, ui);
        t.start();
        form.open();
        form.load(someRequest);
        open.add(t.nsecsElapsed() / 1e6);

        t.start();
        form.add();
        add.add(t.nsecsElapsed() / 1e6);
        // A woman with earlier requests, as most are.
        form.setText("ID_NO", "1101700203450");
        form.setText("FIRST_NAME", "ทดสอบ");
        form.setText("LAST_NAME", "ความเร็ว");
        form.setText("BIRTH_YEAR", "2522");
        form.setAgeText("45");
        form.setDateText("LMP", "01/01/2567");
        form.setText("PERFORM_CODE", performer);
        form.leavePerformer();
        form.setItemTicked(RequestItems::Specimen, 1, true);
        form.setItemTicked(RequestItems::CtrlCh, 0, true);
        form.setItemNote(RequestItems::CtrlCh, 0, "2 ปี");

        t.start();
        const bool saved = form.saveEntry();
        save.add(t.nsecsElapsed() / 1e6);
        if (!saved) {
            std::fprintf(stderr, "save refused in round %d\n", i);
            return std::nullopt;
        }
        t.start();
        form.remove();
        remove.add(t.nsecsElapsed() / 1e6);
    }
    open.print("open (lists, one request loaded)");
    add.print("add (number, 19 item rows)");
    save.print("save (19 items + request, 1 tx)");
    remove.print("delete (items + request, 1 tx)");
    if (ui.messages != 0)
        return std::nullopt;
    return timings;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc > 3 || (argc >= 2 && argv[1][0] == '-')) {
        std::fprintf(stderr, "usage: bench_requestentry [DATABASE] [ROUNDS]\n");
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
    std::printf("\n-- medians side by side (ms)\n%-34s %9s %10s %7s\n", "", "SQLite", "PostgreSQL",
                "ratio");
    const auto row = [](const char* what, Timing& a, Timing& b) {
        const double x = a.median(), y = b.median();
        std::printf("%-34s %9.2f %10.2f %6.1fx%s\n", what, x, y, y / x,
                    y > 2 * x ? "  over 2x" : "");
    };
    row("open", sqlite->open, pg->open);
    row("add", sqlite->add, pg->add);
    row("save", sqlite->save, pg->save);
    row("delete", sqlite->remove, pg->remove);
    return 0;
}
