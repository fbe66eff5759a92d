// Times the searches on the default demo database (100,000 women, 300,000 requests): exact ID,
// name prefix, and "everything, all dates" with its first rows, its count and scrolling, for the
// population, name, request, result, VIA and HPV searches; on the
// SQLite file, then on a PostgreSQL copy of it (see BenchServer), and the two side by side.
//   bench_search [DATABASE]
// DATABASE defaults to bench-demo.db in the working folder, made with makeDemo when missing.
#include "DemoData.h"
#include "benchserver.h"
#include "cytology/ResultSearchDialogLogic.h"
#include "hpv/HpvSearchDialogLogic.h"
#include "platform/Clock.h"
#include "platform/Interaction.h"
#include "platform/ScreenContract.h"
#include "platform/SqlQuery.h"
#include "population/NameSearchDialogLogic.h"
#include "population/PopulationSearchDialogLogic.h"
#include "records/DataModule.h"
#include "records/Database.h"
#include "requests/RequestSearchDialogLogic.h"
#include "via/ViaSearchDialogLogic.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace velmora;

namespace {

// Answers nothing; a database error ends the run.
class QuietInteraction : public Interaction {
public:
    // Every prompt gets a fixed answer so a search never waits on a user: message boxes give 1,
    // questions 2, yes/no false, input and file choosers nothing, screens a cancel reply, and
    // messages and reports are dropped.
    int messageBox(const QString&, const QString&, MessageTone) override { return 1; }
    int questionBox(const QString&, const QString&, MessageTone) override { return 2; }
    int questionBoxWithCaptions(const QString&, const QString&, MessageTone, const QString&,
                                const QString&) override {
        return 2;
    }
    void showMessage(const QString&) override {}
    // Exits with status 1, so no timings after a failed query are printed and the PostgreSQL pass
    // and the comparison never run.
    void errorBox(const QString& text, const QString& = {}) override {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
        std::exit(1);
    }
    bool confirmYesNo(const QString&, const QString&) override { return false; }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    QString chooseOpenFile(const QString&, const QString&) override { return {}; }
    QString chooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
    QVariantMap openScreen(const QString&, const QVariantMap&) override {
        return ScreenReply::cancel();
    }
    void showReport(const Report&) override {}
};

// Wall time of one call of f in milliseconds, from the nanosecond count: 2,500,000 ns gives 2.5.
double ms(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

// The medians of each engine's run by section and measurement, in the order measured.
struct Medians {
    // Each (section, measurement) key once, in the order first recorded, so compare prints rows as
    // they were measured and not in the maps' sorted order.
    std::vector<std::pair<std::string, std::string>> order;
    // One median per key for each engine; record picks the map by onServer.
    std::map<std::pair<std::string, std::string>, double> sqlite, server;
};
Medians medians;
// Set by main just before the PostgreSQL pass; it decides which map record fills.
bool onServer = false;
// Title of the current heading and the first half of every key; searchesOn resets it to "start" so
// both passes give the start-up measure the same key.
std::string section;

void heading(const char* title) {
    section = title;
    std::printf("\n-- %s\n", title);
}

// A key is appended to order only when neither map has it, so the second pass adds no duplicates;
// recording the same name twice in one section overwrites that engine's median.
void record(const char* what, double median) {
    const auto key = std::make_pair(section, std::string(what));
    if (!medians.sqlite.count(key) && !medians.server.count(key))
        medians.order.push_back(key);
    (onServer ? medians.server : medians.sqlite)[key] = median;
}

// The first run (cold caches) and the median of the next five.
void report(const char* what, const std::function<void()>& f) {
    const double first = ms(f);
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i)
        runs.push_back(ms(f));
    // Five sorted runs put the median at index 2: runs 4, 9, 5, 6, 5 sort to 4, 5, 5, 6, 9 and
    // give 5. Only this median is recorded; the first run is printed only.
    std::sort(runs.begin(), runs.end());
    std::printf("%-58s first %8.1f ms   median %8.1f ms\n", what, first, runs[2]);
    record(what, runs[2]);
}

void compare() {
    std::printf("\n-- medians side by side (ms)\n%-58s %9s %10s %8s", "", "SQLite", "PostgreSQL",
                "ratio");
    std::string shown;
    for (const auto& key : medians.order) {
        // A key measured on one engine only, such as a leading-vowel search skipped in one pass,
        // is left out.
        if (!medians.sqlite.count(key) || !medians.server.count(key))
            continue;
        // shown keeps the last section printed; a section line is printed each time it changes and
        // shown is updated in the same call.
        if (key.first != shown)
            std::printf("\n%s\n", (shown = key.first).c_str());
        const double a = medians.sqlite[key], b = medians.server[key];
        // The divisor is at least 0.05 ms, so a near-zero SQLite median gives no huge ratio: a =
        // 0.01, b = 0.5 gives 0.5 / 0.05 = 10.0x. A PostgreSQL median over twice the SQLite one is
        // flagged.
        std::printf("%-58s %9.1f %10.1f %7.1fx%s\n", key.second.c_str(), a, b,
                    b / std::max(a, 0.05), b > 2 * a ? "  over 2x" : "");
    }
}

void searches(const QString& path);
void searchesOn(const QSqlDatabase& db, const QString& path);

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // More than one argument, or one starting with '-', gets the usage line and exit status 2.
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        std::fprintf(stderr, "usage: bench_search [DATABASE]\n");
        return 2;
    }
    const QString path =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("bench-demo.db");
    // The demo file is made only when nothing is at the path; an existing file is used as it is.
    if (!QFileInfo::exists(path)) {
        std::printf("making the demo database %s (about 40 s)\n", qPrintable(path));
        {
            // The handle lives in its own block so no copy of it remains when removeDatabase drops
            // the connection name.
            QSqlDatabase db = Database::open(path, QStringLiteral("make"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("make"));
        makeDemo(path, DemoSize{}, 2634);
    }
    std::printf("==== SQLite\n");
    searches(path);
    // With no server the run ends with status 0 after the SQLite figures, and compare is never
    // called.
    std::unique_ptr<bench::BenchServer> server = bench::BenchServer::start();
    if (!server)
        return 0;
    // From here searches gets a server URL instead of the file path; both go to Database::open.
    const QString url = server->demoDatabase(QStringLiteral("velmora_bench_demo"), path);
    std::printf("\n==== PostgreSQL\n");
    // Must be set before the second pass so record fills the server map.
    onServer = true;
    searches(url);
    compare();
    return 0;
}

namespace {

// The connection name "bench" is removed after each pass, so the PostgreSQL pass can open it
// again; the block closes the handle before removal.
void searches(const QString& path) {
    {
        QSqlDatabase db = Database::open(path, QStringLiteral("bench"));
        searchesOn(db, path);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
}

void searchesOn(const QSqlDatabase& db, const QString& path) {
    // The area-names measure is recorded under "start" in both passes so compare can pair them.
    section = "start";
    DataModule dm(db);
    QuietInteraction ui;
    std::printf("database %s: %lld women, %lld requests, %lld results, %lld VIA\n",
                qPrintable(path), scalar(db, "SELECT COUNT(*) FROM pop_tran").toLongLong(),
                scalar(db, "SELECT COUNT(*) FROM pap_tran").toLongLong(),
                scalar(db, "SELECT COUNT(*) FROM pap_lab").toLongLong(),
                scalar(db, "SELECT COUNT(*) FROM via_tran").toLongLong());
    // Timed with a single call, not through report, and that one time is recorded as this pass's
    // value.
    const double areas = ms([&] { dm.areas(); });
    std::printf("%-58s %8.1f ms\n", "area names read once (first search of a run)", areas);
    record("area names read once", areas);

    // Criteria taken from the data: a woman in the middle of the register, her request, and
    // the first two letters of her name.
    const QString id =
        scalar(db, "SELECT ID_NO FROM pop_tran ORDER BY POP_NO LIMIT 1 OFFSET 50000").toString();
    const QString first =
        scalar(db, "SELECT FIRST_NAME FROM pop_tran WHERE ID_NO = ?", {id}).toString();
    // Two characters of the chosen woman's first name; the same prefix is used by every search
    // section below.
    const QString prefix = first.left(2);
    // The request at offset 150,000 in TR_NO order, taken apart from the woman chosen above.
    const QString trNo =
        scalar(db, "SELECT TR_NO FROM pap_tran ORDER BY TR_NO LIMIT 1 OFFSET 150000").toString();
    // A name that files under the consonant after its leading vowel.
    const QString vowelFirst =
        scalar(db,
               "SELECT FIRST_NAME FROM pop_tran WHERE FIRST_NAME >= ? AND FIRST_NAME < ? "
               "LIMIT 1",
               {QStringLiteral("เ"), QStringLiteral("แ")})
            .toString();
    // When no name falls in the range, vowelFirst and this prefix are empty and the leading-vowel
    // measure below is skipped.
    const QString vowelPrefix = vowelFirst.left(2);
    std::printf("criteria: ID %s, name prefix \"%s\" (of %s), request %s\n", qPrintable(id),
                qPrintable(prefix), qPrintable(first), qPrintable(trNo));

    heading("population search (pop_tran)");
    PopulationSearchDialogLogic pop(dm, ui);
    qsizetype n = 0;
    // n is captured by reference so the row count of the last timed run can be printed after
    // report returns.
    report("national ID: rows and count", [&] {
        pop.clear();
        pop.idNo = id;
        pop.search();
        n = pop.rowCount();
    });
    std::printf("   rows: %lld\n", qlonglong(n));
    report("name prefix: first rows", [&] {
        pop.clear();
        pop.firstName = prefix;
        pop.search();
    });
    // No clear here: it reuses the prefix set by the previous measure, so these two must run in
    // this order, and the medians differ by what rowCount adds.
    report("name prefix: first rows and count", [&] {
        pop.search();
        n = pop.rowCount();
    });
    std::printf("   rows: %lld\n", qlonglong(n));
    if (!vowelPrefix.isEmpty()) {
        // Relies on the criteria left by the prefix measures, changing only the name.
        report("name prefix with a leading vowel: first rows and count", [&] {
            pop.firstName = vowelPrefix;
            pop.search();
            n = pop.rowCount();
        });
        std::printf("   rows: %lld (\"%s\")\n", qlonglong(n), qPrintable(vowelPrefix));
    }
    // Clearing leaves no criteria, so the next searches return the whole register.
    pop.clear();
    report("everything by name: first rows", [&] { pop.search(); });
    report("everything by name: count", [&] {
        pop.search();
        n = pop.rowCount();
    });
    std::printf("   rows: %lld\n", qlonglong(n));
    // Only the re-sort is timed, over the empty criteria left above.
    report("everything by age: first rows",
           [&] { pop.sortByColumn(PopulationSearchDialogLogic::ColAge); });

    heading("name search (v_all_pt)");
    NameSearchDialogLogic name(dm, ui);
    report("empty criterion: first rows", [&] { name.setCriterion(QStringLiteral("")); });
    report("empty criterion: count", [&] {
        name.setCriterion(QStringLiteral(""));
        n = name.rowCount();
    });
    std::printf("   rows: %lld\n", qlonglong(n));
    report("name prefix: first rows and count", [&] {
        name.setCriterion(prefix);
        n = name.rowCount();
    });
    std::printf("   rows: %lld\n", qlonglong(n));
    // A direct query on the view, outside the dialog logic, counting rows by stepping through
    // them.
    report("one person by national ID (activity form)", [&] {
        SqlQuery q(db, "SELECT * FROM v_all_pt WHERE ID_NO = ?");
        q.bind(id).exec();
        n = 0;
        while (q.next())
            ++n;
    });
    std::printf("   rows: %lld\n", qlonglong(n));

    heading("request search (pap_tran, pap_lab, pop_tran)");
    RequestSearchDialogLogic req(dm, ui);
    // Stays on for every request search until the one-month window below.
    req.criteria.allDates = true;
    report("request number, all dates: rows and count", [&] {
        req.criteria.trNo = trNo;
        req.search();
        n = req.rowCount();
    });
    std::printf("   rows: %lld\n", qlonglong(n));
    // Cleared so the name searches are not also narrowed to one request.
    req.criteria.trNo.clear();
    report("name prefix (two letters), all dates: first rows", [&] {
        req.criteria.firstName = prefix;
        req.search();
    });
    report("name prefix (two letters), all dates: first rows and count", [&] {
        req.search();
        n = req.rowCount();
    });
    std::printf("   rows: %lld\n", qlonglong(n));
    report("whole first name, all dates: first rows and count", [&] {
        req.criteria.firstName = first;
        req.search();
        n = req.rowCount();
    });
    std::printf("   rows: %lld\n", qlonglong(n));
    // Cleared so the next searches have no criteria at all.
    req.criteria.firstName.clear();
    report("everything, all dates: first rows", [&] { req.search(); });
    report("everything, all dates: count", [&] {
        req.search();
        n = req.rowCount();
    });
    std::printf("   rows: %lld\n", qlonglong(n));
    // A fresh search outside the timing, so scrolling starts from a new result and not from what
    // the count left.
    req.search();
    {
        const int batches = 50;
        // Fifty fetchMore calls are timed together and divided: 100 ms in all gives 2.00 ms per
        // batch of SearchResult::kBatch rows.
        const double total = ms([&] {
            for (int i = 0; i < batches; ++i)
                req.result().fetchMore();
        });
        std::printf("%-58s %8.2f ms per %lld rows (%d batches)\n", "scrolling: next rows",
                    total / batches, qlonglong(SearchResult::kBatch), batches);
        record("scrolling: next rows (per batch)", total / batches);
    }
    report("everything, all dates, by name: first rows",
           [&] { req.sortByColumn(RequestSearchDialogLogic::ColName); });
    report("everything, all dates, by unit name: first rows",
           [&] { req.sortByColumn(RequestSearchDialogLogic::ColHospital); });
    report("everything, all dates, by age: first rows",
           [&] { req.sortByColumn(RequestSearchDialogLogic::ColAge); });
    report("everything, all dates, members first: first rows",
           [&] { req.sortByColumn(RequestSearchDialogLogic::ColPop); });
    // Sets the order back, untimed, so the one-month searches are not timed in the age order left
    // by the last measure.
    req.sortByColumn(RequestSearchDialogLogic::ColFullPap);
    req.criteria.allDates = false;
    // The window ends on the latest obtain date in the data, so it holds smears whatever dates the
    // demo spans; the result search below reuses it.
    const QDate lastDay = dateFromDb(scalar(db, "SELECT MAX(OBTAIN_DATE) FROM pap_tran"));
    req.criteria.from = lastDay.addDays(-30);
    req.criteria.to = lastDay;
    report("one month of smears: first rows and count", [&] {
        req.search();
        n = req.rowCount();
    });
    std::printf("   rows: %lld\n", qlonglong(n));

    heading("result search (pap_tran, pap_lab)");
    ResultSearchDialogLogic lab(dm, ui);
    // Both date filters are off, so only the request number narrows this search.
    lab.criteria.allDates = true;
    lab.allReportDates = true;
    report("request number, all dates: rows and count", [&] {
        lab.criteria.trNo = trNo;
        lab.search();
        n = lab.rowCount();
    });
    // Cleared so the next searches cover every result.
    lab.criteria.trNo.clear();
    report("everything, all dates (by result number): first rows", [&] { lab.search(); });
    report("everything, all dates: count", [&] {
        lab.search();
        n = lab.rowCount();
    });
    std::printf("   rows: %lld\n", qlonglong(n));
    // A fresh result before scrolling, as in the request section.
    lab.search();
    {
        const int batches = 50;
        const double total = ms([&] {
            for (int i = 0; i < batches; ++i)
                lab.result().fetchMore();
        });
        std::printf("%-58s %8.2f ms per %lld rows (%d batches)\n", "scrolling: next rows",
                    total / batches, qlonglong(SearchResult::kBatch), batches);
        record("scrolling: next rows (per batch)", total / batches);
    }
    report("everything, all dates, by name: first rows",
           [&] { lab.sortByColumn(ResultSearchDialogLogic::ColName); });
    // Sets the order back, untimed, before the name searches.
    lab.sortByColumn(ResultSearchDialogLogic::ColFullCyto);
    report("name prefix (two letters), all dates: first rows", [&] {
        lab.criteria.firstName = prefix;
        lab.search();
    });
    report("name prefix (two letters), all dates: first rows and count", [&] {
        lab.search();
        n = lab.rowCount();
    });
    std::printf("   rows: %lld\n", qlonglong(n));
    // The name is cleared before the date window so the month search has no name filter.
    lab.criteria.firstName.clear();
    lab.criteria.allDates = false;
    lab.criteria.from = lastDay.addDays(-30);
    lab.criteria.to = lastDay;
    report("one month of smears: first rows and count", [&] {
        lab.search();
        n = lab.rowCount();
    });
    std::printf("   rows: %lld\n", qlonglong(n));

    heading("VIA search (via_tran)");
    ViaSearchDialogLogic via(dm, ui);
    // The name prefix set below stays, as nothing after it in this section searches again.
    via.allDates = true;
    report("everything, all dates: first rows", [&] { via.search(); });
    report("everything, all dates: first rows and count", [&] {
        via.search();
        n = via.rowCount();
    });
    std::printf("   rows: %lld\n", qlonglong(n));
    report("name prefix, all dates: first rows and count", [&] {
        via.firstName = prefix;
        via.search();
        n = via.rowCount();
    });
    std::printf("   rows: %lld\n", qlonglong(n));

    heading("HPV search (hpv_tran)");
    HpvSearchDialogLogic hpv(dm, ui);
    report("everything, all dates: first rows", [&] { hpv.search(); });
    report("everything, all dates: first rows and count", [&] {
        hpv.search();
        n = hpv.rowCount();
    });
    std::printf("   rows: %lld\n", qlonglong(n));
    report("name prefix, all dates: first rows and count", [&] {
        hpv.firstName = prefix;
        hpv.search();
        n = hpv.rowCount();
    });
    std::printf("   rows: %lld\n", qlonglong(n));
    // The prefix is dropped so the due-now measures are not narrowed by name.
    hpv.firstName.clear();
    hpv.dueNow = true;
    report("next step due: first rows", [&] { hpv.search(); });
    report("next step due: first rows and count", [&] {
        hpv.search();
        n = hpv.rowCount();
    });
    std::printf("   rows: %lld\n", qlonglong(n));
}

}  // namespace
