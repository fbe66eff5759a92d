// Times every HPV DNA analysis on the default demo database (50,000 HPV tests) with every date
// and no other criterion, then with a year of collection dates and a unit: the first screen (the
// figures, or the list's count and first rows), the tests behind the first summary row, and the
// first preview page (the printout built and laid out whole, as the preview does before it shows
// page 1); medians of a few rounds, on the SQLite file, then on a PostgreSQL copy (see
// BenchServer).
//   bench_hpvreports [DB] [ROUNDS]
// DB defaults to bench-demo.db in the working folder (only read), made with the default demo
// size when missing.
#include "benchserver.h"
#include "formbench.h"
#include "platform/Clock.h"
#include "platform/SqlQuery.h"
#include "platform/ThaiCalendar.h"
#include "platform/ui/ReportLayout.h"
#include "records/DataModule.h"
#include "reports/HpvAnalysisFormLogic.h"

#include <QElapsedTimer>
#include <cstdio>

using namespace velmora;

namespace {

bool measure(const QString& path, int rounds) {
    bench::BenchDatabase opened(path);
    const QSqlDatabase& db = opened.db();
    DataModule& dm = opened.dm();
    std::printf("%lld HPV tests\n", scalar(db, "SELECT count(*) FROM hpv_tran").toLongLong());
    // The busiest unit over the last year of collections.
    const QDate last = dateFromDb(scalar(db, "SELECT max(COLLECT_DATE) FROM hpv_tran"));
    const QString unit = scalar(db,
                                "SELECT HOSPITAL_CODE FROM hpv_tran GROUP BY HOSPITAL_CODE "
                                "ORDER BY count(*) DESC, HOSPITAL_CODE")
                             .toString();
    bench::BenchInteraction ui;
    for (const bool narrowed : {false, true}) {
        std::printf(narrowed ? "-- a year of one unit (%s)\n" : "-- every test\n",
                    qPrintable(unit));
        for (const QString& report : HpvAnalysis::reportNames()) {
            bench::Timing first, drill, preview;
            qsizetype rows = 0;
            for (int i = 0; i < rounds; ++i) {
                HpvAnalysisFormLogic form(dm, ui);
                HpvReportRun run;
                run.reportName = report;
                run.reportTitle = report;
                if (narrowed) {
                    run.collectFrom = last.addYears(-1).addDays(1);
                    run.collectTo = last;
                    run.unit = unit;
                }
                QElapsedTimer t;
                t.start();
                if (!form.runReport(run))
                    return false;
                first.add(t.nsecsElapsed() / 1e6);
                rows = form.isList() ? form.listCount() : form.summary().rows.size();
                if (!form.isList() && !form.summary().rows.isEmpty()) {
                    t.start();
                    form.showTestsOf(0);
                    form.drillDown().row(0);
                    drill.add(t.nsecsElapsed() / 1e6);
                }
                t.start();
                const ReportLayout layout = ReportLayout::firstPages(form.printout(false), 1);
                preview.add(t.nsecsElapsed() / 1e6);
                if (layout.pageCount() < 1)
                    return false;
            }
            std::printf("%-10s %7lld rows  ", qPrintable(report), qlonglong(rows));
            first.print("first screen");
            if (!drill.ms.empty()) {
                std::printf("%-10s %7s       ", "", "");
                drill.print("drill-down (first rows)");
            }
            std::printf("%-10s %7s       ", "", "");
            preview.print("first preview page");
        }
    }
    return ui.messages == 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    Clock::keepTimeZoneLoaded();
    // The printouts and charts are measured with the printed fonts, which need a GUI.
    return bench::measureWithWidgets(argc, argv, "bench_hpvreports", measure);
}
