// The PostgreSQL side of a benchmark that measures both engines in one run: the server given by
// VELMORA_BENCH_POSTGRES (a URL of any database on it), or else a throwaway cluster that
// tools/pg-test-cluster starts in a temporary folder and that goes when the benchmark ends.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace velmora {
class DataModule;
}

namespace velmora::bench {

class BenchServer {
public:
    // The server, or null (with the reason printed) when there is none and PostgreSQL is not
    // installed or does not start, or VELMORA_BENCH_SQLITE_ONLY is set.
    static std::unique_ptr<BenchServer> start();
    ~BenchServer();
    BenchServer(const BenchServer&) = delete;
    BenchServer& operator=(const BenchServer&) = delete;

    // The URL of database `name` holding the demo data of the SQLite file `demoFile`: copied
    // with copy-db (its time printed) unless a given server has it already.
    QString demoDatabase(const QString& name, const QString& demoFile);
    // The URL of database `name`, made new and empty (an old one of that name is dropped).
    QString emptyDatabase(const QString& name);

private:
    explicit BenchServer(const QString& url) : m_url(url) {}
    QString urlOf(const QString& database) const;

    QString m_url;                           // of the server's maintenance database
    std::unique_ptr<QTemporaryDir> m_state;  // of the cluster started here
};

// The body of a benchmark over the default demo database, run as `name [DATABASE] [ROUNDS]`
// (DATABASE bench-demo.db, made when missing; ROUNDS 5): `measure` on the SQLite file, then on
// a PostgreSQL copy when a server is at hand. Its exit status: 2 for bad usage, 1 when a
// measurement failed.
int measureOnBothEngines(int argc, char* argv[], const char* name,
                         const std::function<bool(const QString& database, int rounds)>& measure);

// A benchmark's connection "bench" to `path` and the data module over it, the site's values
// read; both go when it goes.
class BenchDatabase {
public:
    explicit BenchDatabase(const QString& path);
    ~BenchDatabase();
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    const QSqlDatabase& db() const { return m_db; }
    DataModule& dm() { return *m_dm; }

private:
    QSqlDatabase m_db;
    std::unique_ptr<DataModule> m_dm;
};

// measureOnBothEngines for a benchmark whose printouts and charts need widgets and the printed
// fonts: a screenless application first, output by lines.
int measureWithWidgets(int argc, char* argv[], const char* name,
                       const std::function<bool(const QString& database, int rounds)>& measure);

}  // namespace velmora::bench
