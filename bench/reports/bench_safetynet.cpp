// Times the safety net on the default demo database with its defaults (90 days, every date and
// unit): the main menu's count, the first screen (the criteria line, the chart, the count and
// the first rows), the first preview page (the printout made and its first page laid out, as
// the preview shows it) and the whole printout laid out; medians of a few rounds, on the SQLite
// file, then on a PostgreSQL copy (see BenchServer).
//   bench_safetynet [DB] [ROUNDS]
// DB defaults to bench-demo.db in the working folder (only read), made with the default demo
// size when missing.
#include "benchserver.h"
#include "formbench.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/ui/ReportLayout.h"
#include "records/DataModule.h"
#include "records/Database.h"
#include "records/SafetyNetCount.h"
#include "reports/SafetyNetFormLogic.h"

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
    bench::Timing counted, first, preview, whole;
    qint64 women = 0;
    int pages = 0;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        women = SafetyNetCount::count(db);
        counted.add(t.nsecsElapsed() / 1e6);

        SafetyNetFormLogic form(dm, ui);
        t.start();
        if (!form.run(SafetyNetCriteria{}))
            return false;
        form.row(40);  // the rows of a first screen
        first.add(t.nsecsElapsed() / 1e6);

        t.start();
        const ReportLayout firstPage = ReportLayout::firstPages(form.printout(), 1);
        preview.add(t.nsecsElapsed() / 1e6);
        if (firstPage.pageCount() != 1)
            return false;
        t.start();
        const ReportLayout layout = ReportLayout::of(form.printout());
        whole.add(t.nsecsElapsed() / 1e6);
        pages = layout.pageCount();
    }
    std::printf("safety net %7lld women  ", qlonglong(women));
    counted.print("main menu count");
    std::printf("%-26s", "");
    first.print("first screen");
    std::printf("%-26s", "");
    preview.print("first preview page");
    std::printf("%-17s %5d pages  ", "", pages);
    whole.print("whole printout");
    return ui.messages == 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    Clock::keepTimeZoneLoaded();
    // The printouts and charts are measured with the printed fonts, which need a GUI.
    return bench::measureWithWidgets(argc, argv, "bench_safetynet", measure);
}
