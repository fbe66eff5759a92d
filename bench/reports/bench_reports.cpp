// Times every Pap smear analysis on the default demo database with all dates and no other
// criterion: the first screen (the figures, or the list's counts and first rows) and the
// drill-down of the first summary row (for the adequacy and category reports its breakdown, then
// the requests of the breakdown's first row); medians of a few rounds, on the SQLite file, then on
// a PostgreSQL copy (see BenchServer).
//   bench_reports [DB] [ROUNDS]
// DB defaults to bench-demo.db in the working folder (only read), made with the default demo
// size when missing.
#include "benchserver.h"
#include "formbench.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "records/DataModule.h"
#include "records/Database.h"
#include "reports/PapAnalysisFormLogic.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace velmora;

namespace {

const char* const kReports[] = {"pap_list1", "pap_list2", "pap_list2_2", "pap_list4", "pap_list5",
                                "pap_list6", "pap_list7", "pap_list8",   "pap_list9", "pap_list10",
                                "pap_spec",  "pap_refer", "pap_fu"};

bool hasBreakdown(const char* report) {
    return qstrcmp(report, "pap_list9") == 0 || qstrcmp(report, "pap_list10") == 0;
}

bool measure(const QString& path, int rounds) {
    bench::BenchDatabase opened(path);
    const QSqlDatabase& db = opened.db();
    DataModule& dm = opened.dm();
    dm.areas();
    bench::BenchInteraction ui;
    for (const char* report : kReports) {
        bench::Timing first, drill, items;
        qsizetype rows = 0;
        for (int i = 0; i < rounds; ++i) {
            PapAnalysisFormLogic form(dm, ui);
            PapReportRun run;
            run.reportName = QString::fromLatin1(report);
            run.reportYear = Clock::today().year() + 543 - 3;  // a year the demo fills
            QElapsedTimer t;
            t.start();
            if (!form.runReport(run))
                return false;
            first.add(t.nsecsElapsed() / 1e6);
            rows = form.isList() ? form.rowCount() : form.summary().rows.size();
            if (!form.isList() && run.reportName != QLatin1String("pap_spec") &&
                !form.summary().rows.isEmpty()) {
                t.start();
                form.showRequestsOf(0);
                drill.add(t.nsecsElapsed() / 1e6);
                if (form.hasBreakdown() && !form.breakdown().rows.isEmpty()) {
                    t.start();
                    form.showRequestsOfItem(0);
                    items.add(t.nsecsElapsed() / 1e6);
                }
            }
        }
        std::printf("%-12s %7lld rows  ", report, qlonglong(rows));
        first.print("first screen");
        if (!drill.ms.empty()) {
            std::printf("%-12s %7s       ", "", "");
            drill.print(hasBreakdown(report) ? "breakdown" : "drill-down");
        }
        if (!items.ms.empty()) {
            std::printf("%-12s %7s       ", "", "");
            items.print("its requests");
        }
    }
    return ui.messages == 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    Clock::keepTimeZoneLoaded();
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    return bench::measureOnBothEngines(argc, argv, "bench_reports", measure);
}
