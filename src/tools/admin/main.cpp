// velmora-admin: support tasks on a database file without the screens.
#include "AdminOutput.h"
#include "DatabaseCopy.h"
#include "DemoData.h"
#include "NewDatabase.h"
#include "exchange/ExchangeFileNames.h"
#include "exchange/ExchangeKinds.h"
#include "exchange/ExportSelection.h"
#include "exchange/RecordExport.h"
#include "exchange/RecordImport.h"
#include "platform/Clock.h"
#include "platform/DatabaseLocation.h"
#include "platform/Errors.h"
#include "platform/Interaction.h"
#include "platform/Progress.h"
#include "platform/ScreenContract.h"
#include "platform/ThaiCalendar.h"
#include "population/PopulationFileLoader.h"
#include "records/DataModule.h"
#include "records/Database.h"
#include "records/Schema.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportCsv.h"
#include "setup/HospitalRegisterLoader.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <cstdio>
#include <functional>

using namespace velmora;

namespace {

void print(const QString& s) {
    writeLine(stdout, s);
}
void printError(const QString& s) {
    writeLine(stderr, QStringLiteral("velmora-admin: ") + s);
}
// A line that tells how far a long command is: written through at once, as stdout is buffered
// whole when it is a pipe or a file (a job's log, a script waiting for it).
void printProgress(const QString& s) {
    print(s);
    std::fflush(stdout);
}

// --verbose: an error is followed by what lies behind it.
bool verbose = false;

// DB is a file path or a PostgreSQL URL, postgresql://user@host:port/dbname.
const char* kUsage =
    "usage: velmora-admin [--verbose] COMMAND ...  (DB: a file or "
    "postgresql://user@host:port/dbname)\n"
    "  --verbose                      after an error, the statement the database refused\n"
    "  create-db DB                   make a new database with the reference data\n"
    "  demo DB [--scale K] [--women N] [--requests N] [--results N] [--via N] [--hpv N]\n"
    "          [--seed N]             make a new database filled with fictitious data\n"
    "                                 (default: 100,000 women, 300,000 requests, 250,000 results,\n"
    "                                 50,000 HPV tests; --scale K: K times each, a province's\n"
    "                                 database at 10; a count given beside it is taken as given)\n"
    "  load-hospitals DB FILE         load a hospital register file (CSV with CODE, NAME,\n"
    "                                 TITLE, AREA, ...) into id_hospital: adds new codes,\n"
    "                                 updates known ones, lists the refused lines\n"
    "  load-population DB PERSON HOME [--all-ages] [--dry-run]\n"
    "                                 load the women of the area from the PERSON and HOME\n"
    "                                 files of the 43-file export into pop_tran in one\n"
    "                                 transaction (by default the target ages only); prints\n"
    "                                 the new, updated, unchanged and skipped persons;\n"
    "                                 --dry-run writes nothing\n"
    "  copy-db FROM TO                copy a whole database into a new file or an empty\n"
    "                                 PostgreSQL database, in one transaction, row counts\n"
    "                                 compared\n"
    "  export DB KIND --out FOLDER [--unit CODE] [--from DATE --to DATE | --all]\n"
    "                                 export one kind (KIND below) into a new dated folder in\n"
    "                                 FOLDER and mark the records as exported; by default the\n"
    "                                 records never exported or changed since, --all every\n"
    "                                 record; a kind chosen by unit takes --unit, the unit\n"
    "                                 that took the smears (default the site's own), and\n"
    "                                 --from/--to (yyyy-mm-dd), a range of its date\n"
    "  import DB FILE --mode all|new  import an exchange file (its kind by the first letter of\n"
    "                                 its name) in one transaction after a backup of an SQLite\n"
    "                                 file; a verified kind: all replaces stored ones of the\n"
    "                                 same request number, new takes only the others\n"
    "  report DB KEY [--from D --to D] [--read-from D --read-to D] [--unit CODE]\n"
    "         [--perform CODE] [--lab CODE] [--screener CODE] [--cyto CODE] [--patho CODE]\n"
    "         [--year YYYY]          a Pap smear analysis (pap_list1, pap_list2, pap_list2_2,\n"
    "                                 pap_list4 ... pap_list10, pap_spec, pap_refer, pap_fu)\n"
    "                                 as UTF-8 CSV: a header, its rows, its totals (and\n"
    "                                 pap_spec's target population); dates dd/mm/yyyy and\n"
    "                                 the year in the Buddhist era; --year for pap_spec\n"
    "                                 only; the referrals and treatments take only\n"
    "                                 --from/--to and --unit, as their own date and\n"
    "                                 receiving hospital\n"
    "  report DB via_KEY [--from D --to D] [--provider CODE]\n"
    "                                 a VIA analysis (via_list1, via_list4, via_pv,\n"
    "                                 via_cancer, via_scj, via_result, via_cryo,\n"
    "                                 via_refer_hos, via_refer_reason, via_pap, via_month,\n"
    "                                 via_status) as the form's CSV\n"
    "  report DB recall [--year YYYY] [--unit CODE] [--interval N]\n"
    "  report DB indicators [--year YYYY] [--unit CODE] [--interval N] [--from D --to D]\n"
    "                                 the recall list (women due for screening) or the\n"
    "                                 programme indicators as the windows' CSV\n"
    "  report DB safety_net [--days N] [--from D --to D] [--unit CODE]\n"
    "                                 the abnormal results left without follow-up for N days\n"
    "                                 (default 90) as the window's CSV; --from/--to (either\n"
    "                                 may be left out) their report dates\n"
    "  report DB lab_quality[_screener|_cyto|_patho] [--from D --to D] [--lab CODE]\n"
    "                                 laboratory quality per laboratory or per reader (by\n"
    "                                 report date) as the form's CSV\n"
    "  report DB hpv_tests [--from D --to D] [--unit CODE] [--lab CODE]\n"
    "                                 the HPV DNA tests collected in the period (--unit the\n"
    "                                 collecting unit, --lab the laboratory) with result,\n"
    "                                 next step and its day as CSV; either date may be left out\n"
    "  report DB hpv_listN [--from D] [--to D] [--report-from D] [--report-to D]\n"
    "         [--unit CODE] [--lab CODE] [--method S|H]\n"
    "                                 an HPV DNA analysis (hpv_list1 the tests, hpv_list2 by\n"
    "                                 result, hpv_list3 by age band, hpv_list4 by collecting\n"
    "                                 unit, hpv_list5 by collection method, hpv_list6 the\n"
    "                                 triage of the other high-risk positives, hpv_list7 by\n"
    "                                 month) as the form's CSV; --from/--to the collection\n"
    "                                 dates, --report-from/--report-to the report dates (either\n"
    "                                 end may be left out), --method S self-sampled, H by a\n"
    "                                 health worker\n"
    "  A report refuses an option it does not read (exit 2).\n"
    "  KIND, the first letter of an exchange file's name:\n";

// The usage, with a line for each exchange kind.
void printUsage() {
    std::fputs(kUsage, stderr);
    // kUsage ends on the KIND heading, so each exchange kind follows it on its own line: its
    // letter, its description and, in brackets, whether it is chosen by unit (with that unit's
    // date column) and whether it is verified on import.
    for (const exchange::ExchangeKindDefinition& kind : exchange::exchangeKinds()) {
        QStringList traits;
        if (kind.exportSet.unit)
            traits << QStringLiteral("by unit, dates %1").arg(kind.exportSet.unit->dateColumn);
        if (kind.import.verified())
            traits << QStringLiteral("verified on import");
        const QString line =
            QStringLiteral("    %1  %2").arg(QLatin1Char(kind.letter)).arg(kind.description) +
            (traits.isEmpty() ? QString()
                              : QStringLiteral(" (%1)").arg(traits.join(QStringLiteral("; "))));
        writeLine(stderr, line);
    }
}

// Reads demo's own options into a DemoSize and writes the database through makeNewDatabase, so a
// fill that throws leaves no file behind. Returns 2 on bad options and 0 when done; errors from
// making or filling the database go on to main.
int demo(const QStringList& args) {
    QCommandLineParser p;
    p.addPositionalArgument(QStringLiteral("path"), QStringLiteral("database file"));
    // --scale defaults to "1", so the sizes are DemoSize's defaults when it is not given.
    QCommandLineOption scale(QStringLiteral("scale"), {}, QStringLiteral("K"), QStringLiteral("1"));
    QCommandLineOption women(QStringLiteral("women"), {}, QStringLiteral("N"));
    QCommandLineOption requests(QStringLiteral("requests"), {}, QStringLiteral("N"));
    QCommandLineOption results(QStringLiteral("results"), {}, QStringLiteral("N"));
    QCommandLineOption via(QStringLiteral("via"), {}, QStringLiteral("N"));
    QCommandLineOption hpv(QStringLiteral("hpv"), {}, QStringLiteral("N"));
    QCommandLineOption seed(QStringLiteral("seed"), {}, QStringLiteral("N"),
                            QStringLiteral("2634"));
    p.addOptions({scale, women, requests, results, via, hpv, seed});
    p.process(args);
    if (p.positionalArguments().size() != 1) {
        printUsage();
        return 2;
    }
    bool ok = true;
    // Clears `ok` when a value is not a whole number or is negative, and nothing sets it back, so
    // one bad value fails the next check. The value is returned anyway, 0 when toInt fails.
    const auto number = [&](const QCommandLineOption& o) {
        bool good = false;
        const int v = p.value(o).toInt(&good);
        ok = ok && good && v >= 0;
        return v;
    };
    // A non-numeric --scale parses to 0, which scaled() refuses (below 1), so it reaches the same
    // error as a negative one.
    const std::optional<DemoSize> scaled = DemoSize::scaled(number(scale));
    if (!ok || !scaled) {
        printError(QStringLiteral("--scale must be a whole number from 1 to 1000"));
        return 2;
    }
    DemoSize size = *scaled;
    // A count given is taken as given; the others follow the scale.
    const auto count = [&](const QCommandLineOption& o, int scaledCount) {
        return p.isSet(o) ? number(o) : scaledCount;
    };
    size.women = count(women, size.women);
    size.requests = count(requests, size.requests);
    size.results = count(results, size.results);
    size.via = count(via, size.via);
    size.hpv = count(hpv, size.hpv);
    // Referrals and activities have no options of their own and follow the final request count,
    // one per 50. Example: 3,000,000 requests give 60,000 of each, and the default 300,000 gives
    // 6,000.
    size.referrals = size.requests / 50;
    size.activities = size.requests / 50;
    // A negative seed clears `ok` here. The value is only converted to unsigned after that check
    // has passed.
    const unsigned seedValue = unsigned(number(seed));
    // Catches any count or the seed that was not a whole number of 0 or more. A bad --scale has
    // already returned above.
    if (!ok) {
        printError(QStringLiteral("sizes must be whole numbers of 0 or more"));
        return 2;
    }
    const QString path = p.positionalArguments().front();
    QElapsedTimer timer;
    timer.start();
    DemoCounts c;
    // makeDemo runs as the fill step, after the empty database has been made and closed. `c` is
    // written by reference, so the totals printed below are only those of a fill that returned.
    makeNewDatabase(path, [&] {
        // Each step line carries the seconds since the timer started, to one decimal. Example: at
        // 12,345 ms the line reads "[12.3 s] " followed by the step's text.
        c = makeDemo(path, size, seedValue, [&timer](const QString& step) {
            printProgress(
                QStringLiteral("[%1 s] %2").arg(timer.elapsed() / 1000.0, 0, 'f', 1).arg(step));
        });
    });
    print(
        QStringLiteral("%1: %2 women, %3 requests (%4 items), %5 results (%6 items, %7 abnormal), "
                       "%8 VIA, %9 referrals, %10 activities, %11 hospitals, %12 HPV tests")
            .arg(path)
            .arg(c.women)
            .arg(c.requests)
            .arg(c.requestItems)
            .arg(c.results)
            .arg(c.resultItems)
            .arg(c.abnormal)
            .arg(c.via)
            .arg(c.referrals)
            .arg(c.activities)
            .arg(c.hospitals)
            .arg(c.hpv));
    // A size is only given for a file, since a server URL has no file to measure. It is counted in
    // units of 1e6 bytes with no decimals.
    if (DatabaseLocation::parse(path).isServer())
        print(QStringLiteral("done in %1 s").arg(timer.elapsed() / 1000.0, 0, 'f', 1));
    else
        print(QStringLiteral("done in %1 s, file %2 MB")
                  .arg(timer.elapsed() / 1000.0, 0, 'f', 1)
                  .arg(QFileInfo(path).size() / 1e6, 0, 'f', 0));
    return 0;
}

// Loads a register file into an existing database; 1 when the file is refused whole.
int loadHospitals(const QString& dbPath, const QString& file) {
    // A file path must already exist here. New files are made by create-db or demo, which go
    // through makeNewDatabase.
    if (!DatabaseLocation::parse(dbPath).isServer() && !QFileInfo::exists(dbPath))
        throw FileError(QStringLiteral("%1 does not exist").arg(dbPath));
    HospitalLoadReport report;
    {
        QSqlDatabase db = Database::open(dbPath, QStringLiteral("admin"));
        report = HospitalRegisterLoader(db).loadFile(file);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("admin"));
    // A file refused whole gives its reason and status 1. Otherwise the counts come first, then
    // one "line N: reason" for each refused line.
    if (!report.ok()) {
        printError(report.refusedWhole);
        return 1;
    }
    print(QStringLiteral("%1: %2 added, %3 updated, %4 refused")
              .arg(file)
              .arg(report.added)
              .arg(report.updated)
              .arg(report.refused.size()));
    for (const HospitalLoadReport::Refused& r : report.refused)
        print(QStringLiteral("line %1: %2").arg(r.line).arg(r.reason));
    return 0;
}

// Previews the PERSON and HOME files against the database and prints what would change. Unless
// --dry-run is given, it then writes that same preview.
int loadPopulation(const QStringList& args) {
    QCommandLineParser p;
    p.addPositionalArgument(QStringLiteral("db"), QStringLiteral("database"));
    p.addPositionalArgument(QStringLiteral("person"), QStringLiteral("PERSON file"));
    p.addPositionalArgument(QStringLiteral("home"), QStringLiteral("HOME file"));
    const QCommandLineOption allAges(QStringLiteral("all-ages"));
    const QCommandLineOption dryRun(QStringLiteral("dry-run"));
    p.addOption(allAges);
    p.addOption(dryRun);
    p.process(args);
    const QStringList pos = p.positionalArguments();
    if (pos.size() != 3) {
        printUsage();
        return 2;
    }
    const QString dbPath = pos[0];
    if (!DatabaseLocation::parse(dbPath).isServer() && !QFileInfo::exists(dbPath))
        throw FileError(QStringLiteral("%1 does not exist").arg(dbPath));
    QElapsedTimer timer;
    timer.start();
    // Stays 0 unless the preview is refused whole. Failures while writing throw and reach main
    // instead.
    int status = 0;
    {
        // The nested blocks end the DataModule before db.close, and the handle before
        // removeDatabase.
        QSqlDatabase db = Database::open(dbPath, QStringLiteral("admin"));
        {
            DataModule dm(db);
            // The site's values are reloaded from this database before the loader is built on the
            // module.
            dm.site().reload();
            PopulationFileLoader loader(dm);
            const PopulationLoadPreview preview =
                loader.preview(pos[1], pos[2], {.allAges = p.isSet(allAges), .listed = 10});
            if (!preview.ok()) {
                printError(preview.refusedWhole);
                status = 1;
            } else {
                print(preview.summary());
                for (const ListedPerson& u : preview.updatedRows)
                    print(QStringLiteral("updated line %1 %2: %3").arg(u.line).arg(u.id, u.detail));
                // skippedRows holds several lists. Each of their persons is printed as "skipped
                // line N ID: detail".
                for (const auto& rows : preview.skippedRows)
                    for (const ListedPerson& s : rows)
                        print(QStringLiteral("skipped line %1 %2: %3")
                                  .arg(s.line)
                                  .arg(s.id, s.detail));
                if (!p.isSet(dryRun)) {
                    // A line every 10,000 women.
                    struct : Progress {
                        void begin(const QString& label, qint64 total) override {
                            printProgress(QStringLiteral("%1 (%2)").arg(label).arg(total));
                        }
                        bool advance(qint64 done) override {
                            if (done % 10000 == 0)
                                printProgress(QStringLiteral("written %1").arg(done));
                            return true;
                        }
                    } progress;
                    const PopulationLoadResult r = loader.write(preview, progress);
                    // The seconds include the preview as well as the write, since the timer
                    // started before the database was opened.
                    print(QStringLiteral("written: %1 added, %2 updated  [%3 s]")
                              .arg(r.added)
                              .arg(r.updated)
                              .arg(timer.elapsed() / 1000.0, 0, 'f', 1));
                }
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("admin"));
    return status;
}

int copyDb(const QString& from, const QString& to) {
    QElapsedTimer timer;
    timer.start();
    qint64 total = 0;
    // Called once per copied table. It adds that table's rows to the total and prints a line at
    // once, so a long copy shows how far it has gone.
    copyDatabase(from, to, [&](const TableCount& t) {
        total += t.rows;
        printProgress(QStringLiteral("%1 %2 rows  [%3 s]")
                          .arg(t.table, -18)
                          .arg(t.rows, 9)
                          .arg(timer.elapsed() / 1000.0, 0, 'f', 1));
    });
    // Reached only when copyDatabase returns rather than throwing.
    print(QStringLiteral("copied %1 rows from %2 to %3 in %4 s; the counts match")
              .arg(total)
              .arg(DatabaseLocation::parse(from).display(), DatabaseLocation::parse(to).display())
              .arg(timer.elapsed() / 1000.0, 0, 'f', 1));
    return 0;
}

int exportKind(const QStringList& args) {
    QCommandLineParser p;
    p.addPositionalArgument(QStringLiteral("db"), QStringLiteral("database"));
    p.addPositionalArgument(
        QStringLiteral("kind"),
        exchange::exchangeKindLetters(QStringLiteral(", "), QStringLiteral(" or ")));
    const QCommandLineOption out(QStringLiteral("out"), {}, QStringLiteral("FOLDER"));
    const QCommandLineOption unit(QStringLiteral("unit"), {}, db::id_hospital::CODE);
    const QCommandLineOption from(QStringLiteral("from"), {}, QStringLiteral("DATE"));
    const QCommandLineOption to(QStringLiteral("to"), {}, QStringLiteral("DATE"));
    const QCommandLineOption all(QStringLiteral("all"));
    p.addOptions({out, unit, from, to, all});
    p.process(args);
    const QStringList pos = p.positionalArguments();
    // The kind is a single letter, looked up by exchangeKindOfLetter. A longer word or a missing
    // argument leaves `kind` empty, which sends the command to the usage below.
    const auto kind = pos.size() == 2 && pos[1].size() == 1
                          ? exchange::exchangeKindOfLetter(pos[1].front())
                          : std::nullopt;
    const bool dated = p.isSet(from) || p.isSet(to);
    // Usage and exit 2 when the kind is unknown, --out is missing, a date range comes with --all,
    // or only one of --from and --to is given.
    if (!kind || !p.isSet(out) || (dated && p.isSet(all)) || (p.isSet(from) != p.isSet(to))) {
        printUsage();
        return 2;
    }
    const exchange::ExchangeKindDefinition& definition = exchange::exchangeKind(*kind);
    exchange::ExportSelection selection;
    selection.kind = definition.kind;
    selection.all = p.isSet(all);
    if (dated) {
        // Only kinds chosen by unit have a date column to filter on. The error names every such
        // kind with its letter, so the user sees which kinds take --from and --to.
        if (!definition.exportSet.unit) {
            QStringList dated;
            for (const exchange::ExchangeKindDefinition& k : exchange::exchangeKinds())
                if (k.exportSet.unit)
                    dated << QStringLiteral("%1 (%2)").arg(k.description,
                                                           QString(QLatin1Char(k.letter)));
            printError(QStringLiteral("--from and --to select %1 only")
                           .arg(dated.join(QStringLiteral(" and "))));
            return 2;
        }
        selection.dateRange = true;
        // Export dates are ISO yyyy-mm-dd in the Christian era, unlike the report dates, which go
        // through optionDate.
        selection.from = QDate::fromString(p.value(from), Qt::ISODate);
        selection.to = QDate::fromString(p.value(to), Qt::ISODate);
        if (!selection.from.isValid() || !selection.to.isValid()) {
            printError(QStringLiteral("dates are written yyyy-mm-dd in the Christian era"));
            return 2;
        }
    }
    const QString dbPath = pos[0];
    if (!DatabaseLocation::parse(dbPath).isServer() && !QFileInfo::exists(dbPath))
        throw FileError(QStringLiteral("%1 does not exist").arg(dbPath));
    // mkpath makes any missing parent folders too, and it succeeds when the folder already exists.
    if (!QDir().mkpath(p.value(out)))
        throw FileError(QStringLiteral("สร้าง Folder ไม่ได้ ") + p.value(out));

    std::optional<exchange::ExportOutcome> outcome;
    {
        QSqlDatabase db = Database::open(dbPath, QStringLiteral("admin"));
        DataModule dm(db);
        dm.site().reload();
        // The default unit is the site's own code, which is only known once the site values have
        // been reloaded.
        selection.unit = p.isSet(unit) ? p.value(unit) : dm.site().orgCode();
        // No keys means nothing matched the selection. A message is printed, `outcome` stays empty
        // and the command still exits 0.
        const QStringList keys = exchange::exportKeys(db, selection);
        if (keys.isEmpty()) {
            print(QStringLiteral("ไม่มีข้อมูล: nothing to export"));
        } else {
            // The file code is built from both the chosen unit and the site's own code.
            const QString fileCode = definition.fileCode(selection.unit, dm.site().orgCode());
            SilentProgress quiet;
            // SilentProgress keeps the export from printing progress lines.
            outcome = exchange::RecordExport(dm, definition.kind)
                          .run(keys, fileCode, {}, quiet, QDir(p.value(out)).absolutePath());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("admin"));
    // Set only when there were records to export.
    if (outcome) {
        print(QStringLiteral("exported %1 records (%2 items) to %3")
                  .arg(outcome->records)
                  .arg(outcome->items)
                  .arg(outcome->folder));
        print(outcome->mainFile);
        // A kind with no items file leaves itemsFile empty, so no line is printed for it.
        if (!outcome->itemsFile.isEmpty())
            print(outcome->itemsFile);
    }
    return 0;
}

// Tells how far the writing is, a line at a time (a job's log, or a test that waits for it).
class PrintedProgress : public Progress {
public:
    void begin(const QString& label, qint64 total) override {
        print(QStringLiteral("%1 (%2)").arg(label).arg(total));
    }
    // Prints every count it is given and flushes straight after, so a reader on a pipe sees each
    // line as it comes. It always returns true.
    bool advance(qint64 done) override {
        print(QStringLiteral("written %1").arg(done));
        std::fflush(stdout);
        return true;
    }
};

// For a report run without a screen: errors and messages go to stderr.
class ConsoleInteraction : public Interaction {
public:
    // Shows the message text on stderr and returns 1. The title and tone are dropped.
    int messageBox(const QString&, const QString& m, MessageTone) override {
        printError(m);
        return 1;
    }
    // Nothing can be answered at a console. Questions return 2, confirmYesNo returns false, input
    // and file choices come back empty, openScreen cancels and a report shown through here is
    // dropped.
    int questionBox(const QString&, const QString&, MessageTone) override { return 2; }
    int questionBoxWithCaptions(const QString&, const QString&, MessageTone, const QString&,
                                const QString&) override {
        return 2;
    }
    void showMessage(const QString& m) override { printError(m); }
    void errorBox(const QString& m, const QString& detail) override {
        printError(m);
        // The detail is printed only under --verbose, like the errors main catches.
        if (verbose && !detail.isEmpty())
            printError(detail);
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

// A report's table as CSV on stdout.
void printTable(const QVector<QStringList>& lines) {
    for (const QStringList& line : lines)
        print(csvLine(line));
}

// A date option as the screens take it (dd/mm/yyyy, Buddhist era) into `out`, left as it is
// when the option is not given; false, after saying so, when it is no day.
bool optionDate(const QCommandLineParser& p, const char* name, QDate& out) {
    // A given value that parseThaiDate refuses, or that gives an invalid date, leaves `out`
    // invalid. The function then says so and returns false, and the caller exits 2.
    const QString option = QString::fromLatin1(name);
    if (!p.isSet(option))
        return true;
    try {
        out = parseThaiDate(p.value(option)).date();
    } catch (const ConversionError&) {
        out = QDate();
    }
    if (!out.isValid())
        printError(QStringLiteral("%1: dates are written dd/mm/yyyy with the Buddhist-era year")
                       .arg(p.value(option)));
    return out.isValid();
}

// Runs `step` on the database at `dbPath` (a file that must exist, or a server) with its site
// values loaded and its messages on stderr; the step's result is the command's exit status.
int onSite(const QString& dbPath, const std::function<int(DataModule&, Interaction&)>& step) {
    // The existence check means a path that is not there gives a FileError instead of being
    // opened.
    if (!DatabaseLocation::parse(dbPath).isServer() && !QFileInfo::exists(dbPath))
        throw FileError(QStringLiteral("%1 does not exist").arg(dbPath));
    int status = 0;
    {
        // The nested blocks end the ConsoleInteraction and the DataModule before db.close, and the
        // handle before removeDatabase.
        QSqlDatabase db = Database::open(dbPath, QStringLiteral("admin"));
        {
            DataModule dm(db);
            dm.site().reload();
            ConsoleInteraction ui;
            status = step(dm, ui);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("admin"));
    return status;
}

// Example: {"lab", "unit"} gives "--lab, --unit".
QString optionList(const QStringList& names) {
    QStringList dashed;
    for (const QString& n : names)
        dashed << QStringLiteral("--") + n;
    return dashed.join(QStringLiteral(", "));
}

int report(const QStringList& args) {
    // The command turns an argument list into one report's CSV on stdout. Its exit status is 2 for
    // any bad argument, 1 when the report gives no lines and 0 once the CSV is printed.
    QCommandLineParser p;
    p.addPositionalArgument(QStringLiteral("db"), QStringLiteral("database"));
    p.addPositionalArgument(QStringLiteral("key"), QStringLiteral("report key"));
    // Every option any report reads is registered here, so parsing accepts all of them. Options a
    // report does not read are weeded out once the report is known.
    for (const char* name :
         {"from", "to", "read-from", "read-to", "report-from", "report-to", "unit", "perform",
          "lab", "screener", "cyto", "patho", "year", "provider", "interval", "days", "method"})
        p.addOption(QCommandLineOption(QString::fromLatin1(name), {}, QStringLiteral("VALUE")));
    // parse rather than process, so an unknown option is reported with the usage and exit 2 rather
    // than through the parser's own exit.
    if (!p.parse(args)) {
        printError(p.errorText());
        printUsage();
        return 2;
    }
    const QStringList pos = p.positionalArguments();
    if (pos.size() != 2) {
        printUsage();
        return 2;
    }
    const QString& key = pos[1];
    const ReportEntry* entry = reportEntry(key);
    if (!entry) {
        printError(QStringLiteral("unknown report %1").arg(key));
        return 2;
    }
    // An option the report does not read is refused rather than passed over: it would hand back
    // the whole report as if it had been filtered.
    const QStringList taken = reportOptions(entry->criteria);
    QStringList unread;
    // optionNames lists an option once for each time it was given, so `unread` skips names it
    // already holds. Example: --lab twice is named once.
    for (const QString& name : p.optionNames())
        if (!taken.contains(name) && !unread.contains(name))
            unread << name;
    if (!unread.isEmpty()) {
        printError(QStringLiteral("%1 does not read %2; its options are %3")
                       .arg(key, optionList(unread), optionList(taken)));
        return 2;
    }
    // --from and --to must come together, and so must --read-from and --read-to. --report-from and
    // --report-to are never paired here.
    const bool pairs = p.isSet(QStringLiteral("from")) == p.isSet(QStringLiteral("to")) &&
                       p.isSet(QStringLiteral("read-from")) == p.isSet(QStringLiteral("read-to"));
    // The safety net and the HPV tests take either end of a range alone.
    if (!pairs && entry->criteria != ReportCriteria::SafetyNet &&
        entry->criteria != ReportCriteria::HpvTests && entry->criteria != ReportCriteria::Hpv) {
        printUsage();
        return 2;
    }
    ReportArguments a;
    // The checks stop at the first bad date, so only that one is reported.
    if (!optionDate(p, "from", a.from) || !optionDate(p, "to", a.to) ||
        !optionDate(p, "read-from", a.readFrom) || !optionDate(p, "read-to", a.readTo) ||
        !optionDate(p, "report-from", a.reportFrom) || !optionDate(p, "report-to", a.reportTo))
        return 2;
    a.method = p.value(QStringLiteral("method"));
    // An empty method means --method was not given, and it is let through.
    if (!a.method.isEmpty() && a.method != QLatin1String("S") && a.method != QLatin1String("H")) {
        printError(QStringLiteral("%1: the method is S (self-sampled) or H (health worker)")
                       .arg(a.method));
        return 2;
    }
    a.unit = p.value(QStringLiteral("unit"));
    a.perform = p.value(QStringLiteral("perform"));
    a.lab = p.value(QStringLiteral("lab"));
    a.screener = p.value(QStringLiteral("screener"));
    a.cyto = p.value(QStringLiteral("cyto"));
    a.patho = p.value(QStringLiteral("patho"));
    a.provider = p.value(QStringLiteral("provider"));
    a.days = p.value(QStringLiteral("days"));
    if (p.isSet(QStringLiteral("year")))
        a.year = p.value(QStringLiteral("year")).toInt();
    if (p.isSet(QStringLiteral("interval")))
        a.interval = p.value(QStringLiteral("interval")).toInt();
    // A report that gives no lines returns 1. Its messages have already gone to stderr through
    // ConsoleInteraction.
    return onSite(pos[0], [&](DataModule& dm, Interaction& ui) {
        const std::optional<QVector<QStringList>> lines = reportLines(*entry, dm, ui, a);
        if (!lines)
            return 1;
        printTable(*lines);
        return 0;
    });
}

int importFile(const QStringList& args) {
    QCommandLineParser p;
    p.addPositionalArgument(QStringLiteral("db"), QStringLiteral("database"));
    p.addPositionalArgument(QStringLiteral("file"), QStringLiteral("exchange file"));
    const QCommandLineOption mode(QStringLiteral("mode"), {}, QStringLiteral("all|new"));
    p.addOption(mode);
    p.process(args);
    const QStringList pos = p.positionalArguments();
    const QString modeText = p.value(mode);
    // p.value is empty when --mode is not given, so a missing mode is refused like an unknown one.
    if (pos.size() != 2 || (modeText != QLatin1String("all") && modeText != QLatin1String("new"))) {
        printUsage();
        return 2;
    }
    // The kind comes from the first letter of the file's name. The error lists every letter there
    // is.
    const auto kind = exchange::exchangeKindOfFile(pos[1]);
    if (!kind) {
        printError(QStringLiteral("%1: the first letter of its name is of no kind (%2)")
                       .arg(pos[1], exchange::exchangeKindLetters(QStringLiteral(", "),
                                                                  QStringLiteral(", "))));
        return 2;
    }
    const QString dbPath = pos[0];
    if (!DatabaseLocation::parse(dbPath).isServer() && !QFileInfo::exists(dbPath))
        throw FileError(QStringLiteral("%1 does not exist").arg(dbPath));
    // A verified kind is first classified against the stored records and the counts printed. Its
    // summary after the import gives records taken rather than added, replaced and skipped.
    const bool verified = exchange::exchangeKind(*kind).import.verified();
    exchange::ImportResult result;
    {
        QSqlDatabase db = Database::open(dbPath, QStringLiteral("admin"));
        DataModule dm(db);
        dm.site().reload();
        {
            // The files are read into temporary tables of this connection, gone with it.
            const exchange::ImportFiles files = exchange::readImportFiles(dm, pos[1], *kind);
            if (verified) {
                const exchange::ImportCounts c = exchange::classify(dm, files);
                print(QStringLiteral("%1 records: %2 new, %3 the same, %4 in conflict")
                          .arg(c.total)
                          .arg(c.fresh)
                          .arg(c.same)
                          .arg(c.conflict));
            }
            PrintedProgress progress;
            // "all" maps to ImportMode::All and "new" to ImportMode::New; nothing else gets this
            // far.
            result = exchange::importRecords(dm, files,
                                             modeText == QLatin1String("all")
                                                 ? exchange::ImportMode::All
                                                 : exchange::ImportMode::New,
                                             progress);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("admin"));
    if (verified)
        print(QStringLiteral("imported %1 records (%2 items)").arg(result.taken).arg(result.items));
    else
        print(QStringLiteral("added %1, replaced %2, skipped %3 (%4 items)")
                  .arg(result.added)
                  .arg(result.replaced)
                  .arg(result.skipped)
                  .arg(result.items));
    // Printed only when importRecords reports a backup path.
    if (!result.backup.isEmpty())
        print(QStringLiteral("backup %1").arg(result.backup));
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    Clock::keepTimeZoneLoaded();
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    // args[0] is the program, so fewer than two entries means no command was given.
    if (args.size() < 2) {
        printUsage();
        return 2;
    }
    // --verbose, anywhere: an error is followed by what lies behind it (the statement the
    // database refused, its own words).
    verbose = args.removeAll(QStringLiteral("--verbose")) > 0;
    // Checked again because a lone --verbose leaves only the program name.
    if (args.size() < 2) {
        printUsage();
        return 2;
    }
    // Taking the command out leaves args as program, DB, … so args[1] is the database. The counts
    // 2 and 3 include the program, as QCommandLineParser expects a list that starts with it.
    const QString command = args.takeAt(1);
    try {
        // A command with the wrong number of arguments matches nothing here and falls through to
        // the usage and exit 2 below.
        if (command == QLatin1String("create-db") && args.size() == 2) {
            makeNewDatabase(args[1]);
            print(QStringLiteral("created %1").arg(args[1]));
            return 0;
        }
        if (command == QLatin1String("demo"))
            return demo(args);
        if (command == QLatin1String("load-hospitals") && args.size() == 3)
            return loadHospitals(args[1], args[2]);
        if (command == QLatin1String("load-population"))
            return loadPopulation(args);
        if (command == QLatin1String("copy-db") && args.size() == 3)
            return copyDb(args[1], args[2]);
        if (command == QLatin1String("export"))
            return exportKind(args);
        if (command == QLatin1String("import"))
            return importFile(args);
        if (command == QLatin1String("report"))
            return report(args);
    } catch (const VelmoraError& e) {
        printError(e.message());
        if (verbose && !e.detail().isEmpty())
            printError(e.detail());
        return 1;
    }
    printUsage();
    return 2;
}
