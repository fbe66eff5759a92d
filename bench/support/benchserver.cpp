/*
 * Supplies the PostgreSQL side of the two-engine benchmarks. start takes a server URL from the
 * environment or has a script start a throwaway cluster in a temporary folder; demoDatabase fills
 * a database there from the SQLite demo file, or reuses a filled one on a given server; the
 * destructor stops only a cluster started here. measureOnBothEngines runs a benchmark's measure on
 * the SQLite file and then on that copy, and measureWithWidgets first sets up a screenless
 * QApplication. BenchDatabase holds the "bench" connection and a DataModule over it, torn down so
 * the connection name can be removed.
 */
#include "benchserver.h"
#include "platform/Connection.h"

#include "DatabaseCopy.h"
#include "formbench.h"
#include "platform/DatabaseLocation.h"
#include "platform/Errors.h"
#include "platform/SqlQuery.h"
#include "records/DataModule.h"
#include "records/Database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUrl>
#include <cstdio>
#include <cstdlib>

namespace velmora::bench {

namespace {

// The script's error output goes to ours; true only when it ends within 180 s, normally and with
// code 0, so a timeout counts as a failure.
bool runCluster(const QString& command, const QString& state) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(VELMORA_CLUSTER_SCRIPT), {command, state});
    return p.waitForFinished(180'000) && p.exitStatus() == QProcess::NormalExit &&
           p.exitCode() == 0;
}

// Runs `sql` on a connection of its own to the database at `url`.
void runOn(const QString& url, const QString& sql) {
    // One fixed connection name for every call; the block releases the handle before the name is
    // removed.
    const QString name = QStringLiteral("bench-server-admin");
    {
        QSqlDatabase db = Connection::open(url, name);
        SqlQuery(db, sql).exec();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

}  // namespace

std::unique_ptr<BenchServer> BenchServer::start() {
    if (!qEnvironmentVariableIsEmpty("VELMORA_BENCH_SQLITE_ONLY")) {
        std::printf("PostgreSQL: left out (VELMORA_BENCH_SQLITE_ONLY)\n");
        return nullptr;
    }
    const QString given = qEnvironmentVariable("VELMORA_BENCH_POSTGRES");
    // A given URL is not tested here; m_state stays null, so the destructor stops nothing and
    // demoDatabase may reuse an earlier copy.
    if (!given.isEmpty())
        return std::unique_ptr<BenchServer>(new BenchServer(given));
    auto state = std::make_unique<QTemporaryDir>();
    std::printf("starting a throwaway PostgreSQL cluster (tools/pg-test-cluster)\n");
    // The script gets the folder's path and leaves the server's URL in its file "url", read below.
    if (!state->isValid() || !runCluster(QStringLiteral("start"), state->path())) {
        std::printf(
            "PostgreSQL: no server (set VELMORA_BENCH_POSTGRES to a URL, or install "
            "PostgreSQL); measured on SQLite only\n");
        return nullptr;
    }
    QFile urlFile(state->filePath(QStringLiteral("url")));
    urlFile.open(QIODevice::ReadOnly);
    std::unique_ptr<BenchServer> server(
        new BenchServer(QString::fromUtf8(urlFile.readAll()).trimmed()));
    // Only a cluster started here sets m_state, which also keeps its folder until the destructor.
    server->m_state = std::move(state);
    return server;
}

BenchServer::~BenchServer() {
    // The folder itself goes with m_state, after the script has stopped the cluster.
    if (m_state)
        runCluster(QStringLiteral("stop"), m_state->path());
}

QString BenchServer::urlOf(const QString& database) const {
    // Keeps the server URL's scheme, user, host and port and swaps the path: ".../postgres" with
    // "x" becomes ".../x".
    QUrl url(m_url);
    url.setPath(QLatin1Char('/') + database);
    return url.toString();
}

QString BenchServer::demoDatabase(const QString& name, const QString& demoFile) {
    const QString url = urlOf(name);
    // A cluster started here is always new, so only a given server can already hold the data.
    if (!m_state) {
        // A server of the user's: a demo database copied there by an earlier run is used again.
        try {
            const QString connection = QStringLiteral("bench-probe");
            bool filled = false;
            {
                QSqlDatabase db = Database::open(url, connection);
                // A pap_tran holding rows counts as filled; a missing database or table throws
                // DbError and falls through to a new copy.
                filled = scalar(db, QStringLiteral("SELECT count(*) FROM pap_tran")).toInt() > 0;
                db.close();
            }
            QSqlDatabase::removeDatabase(connection);
            if (filled)
                return url;
        } catch (const DbError&) {
        }
    }
    emptyDatabase(name);
    std::printf("copying %s into %s\n", qPrintable(demoFile),
                qPrintable(DatabaseLocation::parse(url).display()));
    std::fflush(stdout);
    QElapsedTimer timer;
    timer.start();
    qint64 rows = 0;
    // The callback sums the rows of each copied table for the printed total.
    copyDatabase(demoFile, url, [&rows](const TableCount& t) { rows += t.rows; });
    std::printf("copy-db: %lld rows in %.1f s\n", qlonglong(rows), timer.elapsed() / 1000.0);
    return url;
}

QString BenchServer::emptyDatabase(const QString& name) {
    // WITH (FORCE) ends other sessions on that database, so open connections do not stop the drop.
    runOn(m_url, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    runOn(m_url, QStringLiteral("CREATE DATABASE %1").arg(name));
    return urlOf(name);
}

int measureOnBothEngines(int argc, char* argv[], const char* name,
                         const std::function<bool(const QString& database, int rounds)>& measure) {
    if (argc > 3 || (argc >= 2 && argv[1][0] == '-')) {
        std::fprintf(stderr, "usage: %s [DATABASE] [ROUNDS]\n", name);
        return 2;
    }
    const QString path = prepareDemoFile(argc > 1 ? QString::fromLocal8Bit(argv[1])
                                                  : QStringLiteral("bench-demo.db"));
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    std::printf("==== SQLite\n");
    // A failure on SQLite returns 1 before any server is started.
    if (!measure(path, rounds))
        return 1;
    std::unique_ptr<BenchServer> server = BenchServer::start();
    if (!server)
        return 0;
    std::printf("==== PostgreSQL\n");
    try {
        return measure(server->demoDatabase(QStringLiteral("velmora_bench_demo"), path), rounds)
                   ? 0
                   : 1;
    } catch (const VelmoraError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
}

BenchDatabase::BenchDatabase(const QString& path)
    : m_db(Database::open(path, QStringLiteral("bench"))),
      m_dm(std::make_unique<DataModule>(m_db)) {
    m_dm->site().reload();
}

BenchDatabase::~BenchDatabase() {
    // The data module goes first, then the handle is closed and emptied, so no copy remains when
    // removeDatabase drops "bench".
    m_dm.reset();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
}

int measureWithWidgets(int argc, char* argv[], const char* name,
                       const std::function<bool(const QString& database, int rounds)>& measure) {
    // Offscreen only when no platform is set already.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Line buffering makes each line appear as printed, even when output is piped.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    return measureOnBothEngines(argc, argv, name, measure);
}

}  // namespace velmora::bench
