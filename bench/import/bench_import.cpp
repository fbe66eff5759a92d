// Times the import of an export of 100,000 requests with their item rows (about 1.9 million)
// into a copy of the default demo database in all-records mode (every request replaced), against
// a plain bulk insert of the same rows into a new SQLite file (one prepared INSERT per table, one
// transaction), and gives the ratio. The backup the import makes first is timed on its own.
//   bench_import [DB] [REQUESTS]
// DB defaults to bench-import.db in the working folder, copied from bench-demo.db or made with
// the default demo size when missing.
#include "benchserver.h"
#include "core/Clock.h"
#include "core/DataModule.h"
#include "core/Database.h"
#include "core/DatabaseBackup.h"
#include "core/Progress.h"
#include "core/SqlQuery.h"
#include "core/Transaction.h"
#include "exchange/RecordExport.h"
#include "exchange/RecordImport.h"
#include "formbench.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

using namespace velmora;
using namespace velmora::exchange;

namespace {

// The rows of `table` inserted with one prepared statement in one transaction.
void plainInsert(const QSqlDatabase& db, const MemData& table) {
    QStringList columns, marks;
    QVector<int> index;
    for (int c = 0; c < table.columnCount(); ++c)
        if (!table.layout().column(c).display) {
            columns << table.layout().column(c).name;
            marks << QStringLiteral("?");
            index << c;
        }
    SqlQuery q(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(table.layout().table(), columns.join(','), marks.join(',')));
    for (int r = 0; r < table.rowCount(); ++r) {
        for (int i = 0; i < index.size(); ++i)
            q.bindAt(i, table.storedValue(r, index[i]));
        q.exec();
    }
}

void removeBackups(const QString& path) {
    const QFileInfo file(path);
    for (const QString& copy :
         file.dir().entryList({file.completeBaseName() + QStringLiteral("-backup-*")}))
        QFile::remove(file.dir().filePath(copy));
}

}  // namespace

int main(int argc, char* argv[]) {
    Clock::keepTimeZoneLoaded();
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc > 3 || (argc >= 2 && argv[1][0] == '-')) {
        std::fprintf(stderr, "usage: bench_import [DATABASE] [REQUESTS]\n");
        return 2;
    }
    const QString path = bench::prepareDemoFile(argc > 1 ? QString::fromLocal8Bit(argv[1])
                                                         : QStringLiteral("bench-import.db"));
    const int count = argc > 2 ? std::atoi(argv[2]) : 100000;
    QTemporaryDir work;
    QElapsedTimer t;

    bench::BenchDatabase opened(path);
    const QSqlDatabase& db = opened.db();
    DataModule& dm = opened.dm();
    QStringList keys;
    {
        SqlQuery q(db, "SELECT TR_NO FROM pap_tran ORDER BY TR_NO LIMIT ?");
        q.bind(count).exec();
        while (q.next())
            keys << q.value(0).toString();
    }
    SilentProgress quiet;
    const std::optional<ExportOutcome> exported =
        RecordExport(dm, ExchangeKind::Pap)
            .run(keys, QStringLiteral("99999"), {}, quiet, work.path());
    SqlQuery(db, "UPDATE pap_tran SET EXPORT_DATE = NULL, SELECT_FLAG = NULL WHERE TR_NO <= ?")
        .bind(keys.last())
        .exec();

    t.start();
    const ImportFiles files = readImportFiles(exported->mainFile, ExchangeKind::Pap);
    const double readMs = t.nsecsElapsed() / 1e6;
    std::printf("file of %d requests and %d items read and checked: %.0f ms\n",
                files.records.rowCount(), files.items->rowCount(), readMs);

    // The plain bulk insert into a new file.
    const QString plainPath = QDir(work.path()).filePath(QStringLiteral("plain.db"));
    double plainMs = 0;
    {
        QSqlDatabase plain = Database::open(plainPath, QStringLiteral("plain"));
        t.start();
        {
            Transaction tx(plain);
            plainInsert(plain, files.records);
            plainInsert(plain, *files.items);
            tx.commit();
        }
        plainMs = t.nsecsElapsed() / 1e6;
        plain.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plain"));

    removeBackups(path);
    t.start();
    const QString backup = DatabaseBackup::beside(db);
    const double backupMs = t.nsecsElapsed() / 1e6;
    QFile::remove(backup);

    t.start();
    const ImportResult r = importRecords(dm, files, ImportMode::All, quiet);
    const double importMs = t.nsecsElapsed() / 1e6;
    removeBackups(path);
    std::printf("plain bulk insert into a new file: %.0f ms\n", plainMs);
    std::printf(
        "import, all records (%lld requests, %lld items replaced): %.0f ms, of which the "
        "backup of the %.0f MB file %.0f ms\n",
        qlonglong(r.taken), qlonglong(r.items), importMs, QFileInfo(path).size() / 1e6, backupMs);
    std::printf(
        "ratio import / plain insert: %.2f (without the backup %.2f; with reading the "
        "file %.2f)\n",
        importMs / plainMs, (importMs - backupMs) / plainMs, (importMs + readMs) / plainMs);
    return 0;
}
