// Times the recall list and the programme indicators on the default demo database for the
// current year, every unit, five years: the first screen (the recall list's first rows, the
// indicators' figures), the recall count, and the first preview page of the visiting list;
// medians of a few rounds, on the SQLite file, then on a PostgreSQL copy (see BenchServer).
//   bench_recall [DB] [ROUNDS]
// DB defaults to bench-demo.db in the working folder (only read), made with the default demo
// size when missing.
#include "benchserver.h"
#include "formbench.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/ui/ReportLayout.h"
#include "records/DataModule.h"
#include "records/Database.h"
#include "reports/ProgrammeIndicatorsFormLogic.h"
#include "reports/RecallListFormLogic.h"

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
    const int year = Clock::today().year() + 543;
    bench::Timing first, count, preview, indicators;
    qint64 due = 0;
    for (int i = 0; i < rounds; ++i) {
        RecallListFormLogic form(dm, ui);
        QElapsedTimer t;
        t.start();
        if (!form.run(RecallRun{year, QString(), 5, {}}))
            return false;
        form.result().row(30);  // a screen of rows
        first.add(t.nsecsElapsed() / 1e6);
        t.start();
        due = form.rowCount();
        count.add(t.nsecsElapsed() / 1e6);
        t.start();
        ReportLayout::firstPages(form.printout(), 1);
        preview.add(t.nsecsElapsed() / 1e6);

        ProgrammeIndicatorsFormLogic ind(dm, ui);
        t.start();
        if (!ind.run(IndicatorRun{QDate(year - 543, 1, 1), QDate(year - 543, 12, 31), QString(),
                                  year, 5}))
            return false;
        indicators.add(t.nsecsElapsed() / 1e6);
    }
    std::printf("recall list %8lld due  ", qlonglong(due));
    first.print("first screen");
    std::printf("%-25s", "");
    count.print("count");
    std::printf("%-25s", "");
    preview.print("first preview page");
    std::printf("%-25s", "indicators");
    indicators.print("first screen");
    return ui.messages == 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    Clock::keepTimeZoneLoaded();
    // The printouts and charts are measured with the printed fonts, which need a GUI.
    return bench::measureWithWidgets(argc, argv, "bench_recall", measure);
}
