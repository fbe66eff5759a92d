// Times the HPV DNA test form and search on the default demo database: opening the form with a
// test loaded, saving a new test (its step worked out with her others), the search's first rows
// (every test, by name prefix, the tests due now) and the triage rule for one woman; on the SQLite
// file, then on a PostgreSQL copy of it (see BenchServer).
//   bench_hpv [DB] [ROUNDS]
// DB defaults to bench-hpv.db in the working folder; when missing it is copied from
// bench-demo.db, or made with the default demo size when that is missing too. The tests added
// are deleted again, so the file keeps its size.
#include "benchserver.h"
#include "formbench.h"
#include "hpv/HpvSearchDialogLogic.h"
#include "hpv/HpvTestFormLogic.h"
#include "platform/SqlQuery.h"
#include "platform/Transaction.h"
#include "records/DataModule.h"
#include "records/HpvTriage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <optional>

using namespace velmora;

namespace {

using bench::BenchInteraction;
using bench::Timing;

struct Timings {
    Timing open, save, searchAll, searchName, searchDue, rule;
};

double msSince(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

std::optional<Timings> measure(const QString& path, int rounds) {
    bench::BenchDatabase opened(path);
    const QSqlDatabase& db = opened.db();
    DataModule& dm = opened.dm();
    const qint64 tests = scalar(db, "SELECT count(*) FROM hpv_tran").toLongLong();
    std::printf("%s: %lld HPV tests, %lld requests\n", qPrintable(path), tests,
                scalar(db, "SELECT count(*) FROM pap_tran").toLongLong());
    if (tests == 0) {
        std::fprintf(stderr, "no HPV tests in %s: make it with velmora-admin demo\n",
                     qPrintable(path));
        return std::nullopt;
    }
    // A woman with a positive test, as the busy cases are.
    const QString someTest =
        scalar(db, "SELECT max(TR_NO) FROM hpv_tran WHERE RESULT = 'PHR'").toString();
    const QString herId =
        scalar(db, "SELECT ID_NO FROM hpv_tran WHERE TR_NO = ?", {someTest}).toString();

    BenchInteraction ui;
    Timings timings;
    QElapsedTimer t;
    for (int i = 0; i < rounds; ++i) {
        dm.codes().reload();
        HpvTestFormLogic form(dm, ui);
        t.start();
        form.open();
        form.load(someTest);
        timings.open.add(msSince(t));

        form.add();
        form.setText("ID_NO", herId);
        form.setText("FIRST_NAME", "ทดสอบ");
        form.setText("LAST_NAME", "ความเร็ว");
        form.setText("BIRTH_YEAR", "2522");
        form.setText("COLLECT_METHOD", "S");
        form.setText("LAB_CODE", dm.site().orgCode());
        for (const char* c : {"HPV16", "HPV18"})
            form.setText(c, "N");
        form.setText("HPV_OTHER", "P");
        form.setDateText("REPORT_DATE", form.dateText("COLLECT_DATE"));
        t.start();
        const bool saved = form.saveEntry();
        timings.save.add(msSince(t));
        if (!saved) {
            std::fprintf(stderr, "save refused in round %d\n", i);
            return std::nullopt;
        }
        const QString added = form.text("TR_NO");
        Transaction tx(db);
        SqlQuery(db, "DELETE FROM hpv_tran WHERE TR_NO = ?").bind(added).exec();
        hpv::HpvSteps::refreshWoman(db, herId);
        tx.commit();

        const auto firstRows = [&](Timing& into, auto criteria) {
            HpvSearchDialogLogic search(dm, ui);
            criteria(search);
            t.start();
            search.search();
            into.add(msSince(t));
        };
        firstRows(timings.searchAll, [](HpvSearchDialogLogic&) {});
        firstRows(timings.searchName,
                  [](HpvSearchDialogLogic& s) { s.firstName = QStringLiteral("ส"); });
        firstRows(timings.searchDue, [](HpvSearchDialogLogic& s) { s.dueNow = true; });

        t.start();
        {
            Transaction rule(db);
            hpv::HpvSteps::refreshWoman(db, herId);
            rule.commit();
        }
        timings.rule.add(msSince(t));
    }
    timings.open.print("open (lists, one test loaded)");
    timings.save.print("save (test + her steps, 1 tx)");
    timings.searchAll.print("search, every test: first rows");
    timings.searchName.print("search, name prefix: first rows");
    timings.searchDue.print("search, due now: first rows");
    timings.rule.print("the triage rule for one woman");
    if (ui.messages != 0)
        return std::nullopt;
    return timings;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc > 3 || (argc >= 2 && argv[1][0] == '-')) {
        std::fprintf(stderr, "usage: bench_hpv [DATABASE] [ROUNDS]\n");
        return 2;
    }
    const QString path = bench::prepareDemoFile(argc > 1 ? QString::fromLocal8Bit(argv[1])
                                                         : QStringLiteral("bench-hpv.db"));
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 30;
    std::printf("==== SQLite\n");
    if (!measure(path, rounds))
        return 1;
    std::unique_ptr<bench::BenchServer> server = bench::BenchServer::start();
    if (!server)
        return 0;
    const QString url = server->demoDatabase(QStringLiteral("velmora_bench_hpv"), path);
    std::printf("\n==== PostgreSQL\n");
    return measure(url, rounds) ? 0 : 1;
}
