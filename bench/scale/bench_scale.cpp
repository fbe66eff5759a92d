// Every search, every report's first screen and its drill-downs, timed by the other benchmarks
// on a small and a large database, side by side with the growth from one to the other.
//   bench_scale SMALL.db LARGE.db [--sqlite-only] [--rounds N]
// SMALL is the default demo, LARGE a province's database (velmora-admin demo LARGE --scale 10).
// Each benchmark runs on the SQLite file, then on a PostgreSQL copy of it unless --sqlite-only
// (a copy of a province's file takes long). Each benchmark's own report is kept in the working
// folder as <benchmark>-<database>.txt.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <cstdio>
#include <vector>

namespace {

struct Bench {
    const char* name;
    const char* folder;
    bool takesRounds;
};

const Bench kBenches[] = {
    {"bench_search", "search", false},     {"bench_reports", "reports", true},
    {"bench_via", "reports", true},        {"bench_hpvreports", "reports", true},
    {"bench_recall", "reports", true},     {"bench_safetynet", "reports", true},
    {"bench_labquality", "reports", true}, {"bench_indicators", "reports", true},
};

// engine -> step -> median (ms), the steps in the order first seen.
struct Figures {
    QMap<QString, QMap<QString, double>> medians;
    QStringList order;
};

// Reads a benchmark's report: every line with "median N ms" is a step, named by the text
// before it with its counts left out (they differ between the databases), under the section
// ("-- ...") and the report or search named at the head of its group.
void readReport(const QString& bench, const QString& text, Figures& into) {
    static const QRegularExpression median(QStringLiteral("median\\s+([0-9.]+)\\s*ms"));
    // A count standing as a word of its own; the digits of a name (pap_list2) stay.
    static const QRegularExpression count(QStringLiteral("(^|\\s)[0-9][0-9,.]*(?=\\s|$)"));
    static const QRegularExpression firstRun(QStringLiteral("first\\s+[0-9.]+\\s*ms"));
    QString engine = QStringLiteral("SQLite"), section, head;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("==== "))) {
            engine = line.mid(5).trimmed();
            continue;
        }
        if (line.startsWith(QLatin1String("-- "))) {
            section = line.mid(3).trimmed();
            continue;
        }
        const QRegularExpressionMatch m = median.match(line);
        if (!m.hasMatch())
            continue;
        QString what = line.left(m.capturedStart()).remove(firstRun);
        what.replace(count, QStringLiteral("\\1"));
        what = what.simplified();
        if (!line.startsWith(QLatin1Char(' ')))
            head = what.section(QLatin1Char(' '), 0, 0);
        else
            what = head + QLatin1Char(' ') + what;
        const QString step = bench + QLatin1String(": ") +
                             (section.isEmpty() ? QString() : section + QLatin1String(" / ")) +
                             what;
        if (!into.order.contains(step))
            into.order << step;
        into.medians[engine][step] = m.captured(1).toDouble();
    }
}

bool run(const Bench& bench, const QString& database, int rounds, bool sqliteOnly, Figures& into) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (sqliteOnly)
        env.insert(QStringLiteral("VELMORA_BENCH_SQLITE_ONLY"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args{database};
    if (bench.takesRounds)
        args << QString::number(rounds);
    const QString program = QStringLiteral(VELMORA_BENCH_DIR "/%1/%2")
                                .arg(QLatin1String(bench.folder), QLatin1String(bench.name));
    std::fprintf(stderr, "%s %s\n", bench.name, qPrintable(database));
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed on %s\n", bench.name, qPrintable(database));
        return false;
    }
    const QByteArray report = p.readAllStandardOutput();
    // Kept beside the run for a closer look.
    QFile kept(
        QStringLiteral("%1-%2.txt").arg(QLatin1String(bench.name), QFileInfo(database).baseName()));
    if (kept.open(QIODevice::WriteOnly))
        kept.write(report);
    readReport(QLatin1String(bench.name), QString::fromUtf8(report), into);
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool sqliteOnly = args.removeAll(QStringLiteral("--sqlite-only")) > 0;
    int rounds = 3;
    if (const qsizetype at = args.indexOf(QStringLiteral("--rounds"));
        at >= 0 && at + 1 < args.size()) {
        rounds = qMax(1, args[at + 1].toInt());
        args.remove(at, 2);
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: bench_scale SMALL.db LARGE.db [--sqlite-only] [--rounds N]\n");
        return 2;
    }
    Figures small, large;
    bool ok = true;
    for (const Bench& bench : kBenches) {
        ok = run(bench, args[0], rounds, sqliteOnly, small) && ok;
        ok = run(bench, args[1], rounds, sqliteOnly, large) && ok;
    }
    for (const QString& engine : {QStringLiteral("SQLite"), QStringLiteral("PostgreSQL")}) {
        if (!small.medians.contains(engine) && !large.medians.contains(engine))
            continue;
        std::printf("\n==== %s: median ms, small database, large database, growth\n",
                    qPrintable(engine));
        for (const QString& step : small.order) {
            const double a = small.medians[engine].value(step, -1);
            const double b = large.medians[engine].value(step, -1);
            if (a < 0 || b < 0)
                continue;
            std::printf("%-90s %10.1f %10.1f %7.1fx\n", qPrintable(step), a, b,
                        a > 0 ? b / a : 0.0);
        }
    }
    return ok ? 0 : 1;
}
