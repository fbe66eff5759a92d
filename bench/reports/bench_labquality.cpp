// Times the laboratory quality screen on the default demo database: the first screen (every
// result of the period read once for all four levels, and the HPV DNA tests per laboratory) over
// all dates and over the last year of report dates, the HPV DNA table's part of it on its own, the
// results behind the first row of each level, and the first preview page of the printed table;
// medians of a few rounds, on the SQLite file, then on a PostgreSQL copy (see BenchServer).
//   bench_labquality [DB] [ROUNDS]
// DB defaults to bench-demo.db in the working folder (only read), made with the default demo
// size when missing.
#include "benchserver.h"
#include "formbench.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/SqlQuery.h"
#include "platform/ui/ReportLayout.h"
#include "records/DataModule.h"
#include "records/Database.h"
#include "reports/LabQualityFormLogic.h"

#include <QElapsedTimer>
#include <cstdio>

using namespace velmora;

namespace {

bool measure(const QString& path, int rounds) {
    bench::BenchDatabase opened(path);
    const QSqlDatabase& db = opened.db();
    DataModule& dm = opened.dm();
    bench::BenchInteraction ui;
    const QDate last =
        dateFromDb(scalar(db, QStringLiteral("SELECT MAX(REPORT_DATE) FROM pap_lab")));
    const struct {
        const char* name;
        LabQualityRun run;
    } runs[] = {
        {"all dates", {}},
        {"last year", {QString(), last.addYears(-1).addDays(1), last, QString()}},
    };
    for (const auto& r : runs) {
        bench::Timing first, hpv, preview;
        std::array<bench::Timing, 4> drill;
        qint64 results = 0, hpvTests = 0;
        for (int i = 0; i < rounds; ++i) {
            LabQualityFormLogic form(dm, ui);
            QElapsedTimer t;
            t.start();
            if (!form.run(r.run))
                return false;
            first.add(t.nsecsElapsed() / 1e6);
            results = form.tables().total.results;
            t.start();
            hpvTests = LabQuality(dm, r.run).hpvFigures().total.tests;
            hpv.add(t.nsecsElapsed() / 1e6);
            for (QualityLevel level : kQualityLevels) {
                form.setLevel(level);
                t.start();
                if (!form.tables().rows(level).isEmpty())
                    form.showResultsOf(0);
                drill[size_t(level)].add(t.nsecsElapsed() / 1e6);
            }
            form.setLevel(QualityLevel::Screener);
            t.start();
            ReportLayout::of(form.printout(false));
            preview.add(t.nsecsElapsed() / 1e6);
        }
        std::printf("%-10s %7lld results  ", r.name, qlonglong(results));
        first.print("first screen");
        std::printf("%-10s %7lld HPV tests  ", "", qlonglong(hpvTests));
        hpv.print("of it the HPV DNA table");
        for (QualityLevel level : kQualityLevels) {
            std::printf("%-10s %-16s  ", "", qPrintable(LabQualityFormLogic::reportKey(level)));
            drill[size_t(level)].print("results of row 1");
        }
        std::printf("%-10s %16s  ", "", "");
        preview.print("first preview page");
    }
    return ui.messages == 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    Clock::keepTimeZoneLoaded();
    // The printouts and charts are measured with the printed fonts, which need a GUI.
    return bench::measureWithWidgets(argc, argv, "bench_labquality", measure);
}
