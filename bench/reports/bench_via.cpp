// Times every VIA analysis on the default demo database with all dates and no provider: the
// first screen (the figures, or the list's count and first rows), the drill-down of the first
// summary row, and the first preview page (the printout built and laid out whole, as the
// preview does before it shows page 1); medians of a few rounds, on the SQLite file, then on a
// PostgreSQL copy (see BenchServer).
//   bench_via [DB] [ROUNDS]
// DB defaults to bench-demo.db in the working folder (only read), made with the default demo
// size when missing.
#include "benchserver.h"
#include "formbench.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/ui/ReportLayout.h"
#include "records/DataModule.h"
#include "records/Database.h"
#include "reports/ViaAnalysisFormLogic.h"

#include <QElapsedTimer>
#include <cstdio>

using namespace velmora;

namespace {

bool measure(const QString& path, int rounds) {
    bench::BenchDatabase opened(path);
    const QSqlDatabase& db = opened.db();
    DataModule& dm = opened.dm();
    dm.areas();
    bench::BenchInteraction ui;
    for (const QString& report : ViaAnalysis::reportNames()) {
        bench::Timing first, drill, preview;
        qsizetype rows = 0;
        for (int i = 0; i < rounds; ++i) {
            ViaAnalysisFormLogic form(dm, ui);
            ViaReportRun run;
            run.reportName = report;
            run.reportTitle = report;
            if (report == QLatin1String("via_list1"))
                run.orderField = QStringLiteral("via_no");
            QElapsedTimer t;
            t.start();
            if (!form.runReport(run))
                return false;
            first.add(t.nsecsElapsed() / 1e6);
            rows = form.isList() ? form.listCount() : form.summary().rows.size();
            if (!form.isList() && !form.summary().rows.isEmpty()) {
                t.start();
                form.showScreeningsOf(0);
                drill.add(t.nsecsElapsed() / 1e6);
            }
            // The preview shows its first page once that page is laid out.
            t.start();
            const ReportLayout layout = ReportLayout::firstPages(form.printout(false), 1);
            preview.add(t.nsecsElapsed() / 1e6);
            if (layout.pageCount() < 1)
                return false;
        }
        std::printf("%-17s %7lld rows  ", qPrintable(report), qlonglong(rows));
        first.print("first screen");
        if (!drill.ms.empty()) {
            std::printf("%-17s %7s       ", "", "");
            drill.print("drill-down");
        }
        std::printf("%-17s %7s       ", "", "");
        preview.print("first preview page");
    }
    return ui.messages == 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    Clock::keepTimeZoneLoaded();
    // The printouts and charts are measured with the printed fonts, which need a GUI.
    return bench::measureWithWidgets(argc, argv, "bench_via", measure);
}
