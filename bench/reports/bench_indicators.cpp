// Times the programme indicators window on the default demo database: the first screen (every
// row of the summary, the Pap smears' and the HPV tests') over all dates and over the last year
// of HPV collections, the HPV rows' part of it on their own, then the first screen of tests behind
// the numerator and the denominator of each HPV row; medians of a few rounds, on the SQLite file,
// then on a PostgreSQL copy (see BenchServer).
//   bench_indicators [DB] [ROUNDS]
// DB defaults to bench-demo.db in the working folder (only read), made with the default demo
// size when missing.
#include "benchserver.h"
#include "formbench.h"
#include "platform/Clock.h"
#include "platform/SqlQuery.h"
#include "platform/ThaiCalendar.h"
#include "records/DataModule.h"
#include "reports/ProgrammeIndicatorsFormLogic.h"

#include <QElapsedTimer>
#include <cstdio>
#include <map>

using namespace velmora;

namespace {

bool measure(const QString& path, int rounds) {
    bench::BenchDatabase opened(path);
    const QSqlDatabase& db = opened.db();
    DataModule& dm = opened.dm();
    dm.areas();
    bench::BenchInteraction ui;
    const QDate last =
        dateFromDb(scalar(db, QStringLiteral("SELECT MAX(COLLECT_DATE) FROM hpv_tran")));
    const int year = last.year() + 543;
    const struct {
        const char* name;
        IndicatorRun run;
    } runs[] = {
        {"all dates", {QDate(), QDate(), QString(), year, 5}},
        {"last year", {last.addYears(-1).addDays(1), last, QString(), year, 5}},
    };
    for (const auto& r : runs) {
        bench::Timing first, hpv;
        std::map<int, std::pair<bench::Timing, bench::Timing>> members;  // by summary row
        qint64 tests = 0;
        for (int i = 0; i < rounds; ++i) {
            ProgrammeIndicatorsFormLogic form(dm, ui);
            QElapsedTimer t;
            t.start();
            if (!form.run(r.run))
                return false;
            first.add(t.nsecsElapsed() / 1e6);
            t.start();
            ProgrammeIndicators(dm, r.run).hpvFigures();
            hpv.add(t.nsecsElapsed() / 1e6);
            for (int row = 0; row < form.summary().rows.size(); ++row) {
                const SummaryRow& s = form.summary().rows[row];
                const auto code = ProgrammeIndicators::Row(s.value(QStringLiteral("code")).toInt());
                if (!ProgrammeIndicators::isHpv(code) ||
                    code == ProgrammeIndicators::Row::HpvAgeBand)
                    continue;
                if (code == ProgrammeIndicators::Row::HpvSelfSampled)
                    tests = s.value(QStringLiteral("DEN")).toLongLong();
                for (const bool numerator : {true, false}) {
                    t.start();
                    if (!form.showMembersOf(row, numerator))
                        return false;
                    form.drillDown().row(30);  // a screen of rows
                    (numerator ? members[row].first : members[row].second)
                        .add(t.nsecsElapsed() / 1e6);
                }
            }
        }
        std::printf("%-10s %7lld HPV tests  ", r.name, qlonglong(tests));
        first.print("first screen");
        std::printf("%-28s", "");
        hpv.print("of it the HPV rows");
        for (auto& [row, timing] : members) {
            std::printf("%-10s row %2d numerator    ", "", row);
            timing.first.print("first rows");
            std::printf("%-10s row %2d denominator  ", "", row);
            timing.second.print("first rows");
        }
    }
    return ui.messages == 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    Clock::keepTimeZoneLoaded();
    return bench::measureWithWidgets(argc, argv, "bench_indicators", measure);
}
