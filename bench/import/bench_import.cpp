// Times the import of an export of 100,000 requests with their item rows (about 1.9 million)
// into a copy of the default demo database in all-records mode (every request replaced), against
// a plain bulk insert of the same rows into a new SQLite file (one prepared INSERT per table, one
// transaction), and gives the ratio. The backup the import makes first is timed on its own.
// Then the peak memory and time of `velmora-admin import` in a process of its own: the same
// export, and crafted request files whose text expands to 128 MB (one request line repeated,
// and as many distinct requests), also under a 900 MB limit of address space.
//   bench_import [DB] [REQUESTS]
// DB defaults to bench-import.db in the working folder, copied from bench-demo.db or made with
// the default demo size when missing. VELMORA_BENCH_ADMIN names another velmora-admin to measure
// (an older build, for a comparison).
#include "benchserver.h"
#include "childrun.h"
#include "container/Container.h"
#include "container/ExchangeFile.h"
#include "exchange/RecordExport.h"
#include "exchange/RecordImport.h"
#include "exchange/TableText.h"
#include "formbench.h"
#include "platform/Clock.h"
#include "platform/DatabaseBackup.h"
#include "platform/Progress.h"
#include "platform/SqlQuery.h"
#include "platform/Transaction.h"
#include "records/DataModule.h"
#include "records/Database.h"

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

// A request file whose text is `bytes` long: the header line, then `line` again and again, its
// request number made distinct when `distinct`; its items file holds the header line alone.
QString craftedFile(const QString& folder, const std::string& line, std::size_t bytes,
                    bool distinct) {
    const std::string header = layoutHeaderLine(recordLayout(LayoutId::PapTran));
    const std::size_t numberEnd = line.find("\",");
    std::string text = header + "\r\n";
    text.reserve(bytes + line.size());
    char number[32];
    for (long n = 0; text.size() < bytes; ++n) {
        if (distinct) {
            std::snprintf(number, sizeof number, "\"CRAFT-%08ld", n);
            text += number;
            text.append(line, numberEnd);
        } else {
            text += line;
        }
        text += "\r\n";
    }
    const QString file = QDir(folder).filePath(distinct ? QStringLiteral("P99999-distinct.pap")
                                                        : QStringLiteral("P99999-same.pap"));
    writeFileBytes(file.toStdString(), packText(text, kExchangeKey));
    writeFileBytes(
        (file + QLatin1Char('x')).toStdString(),
        packText(layoutHeaderLine(recordLayout(LayoutId::PapTr)) + "\r\n", kExchangeKey));
    std::printf("crafted %s: %zu bytes of text in %lld bytes\n",
                qPrintable(QFileInfo(file).fileName()), text.size(),
                qlonglong(QFileInfo(file).size()));
    return file;
}

// The last line velmora-admin wrote: its count or its refusal.
std::string lastLine(const std::string& output) {
    std::string s = output;
    while (!s.empty() && s.back() == '\n')
        s.pop_back();
    const std::size_t at = s.rfind('\n');
    return at == std::string::npos ? s : s.substr(at + 1);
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
    // The sizes an import's limit on a file's text (kMaxTableText) is measured against.
    for (const QString& file : {exported->mainFile, exported->itemsFile})
        std::printf(
            "%s: %llu bytes of text in %lld bytes\n", qPrintable(QFileInfo(file).fileName()),
            static_cast<unsigned long long>(TextReader(file.toStdString(), kExchangeKey).size()),
            qlonglong(QFileInfo(file).size()));

    t.start();
    double readMs = 0;
    double classifyMs = 0;
    qlonglong requests = 0;
    qlonglong items = 0;
    {
        const ImportFiles files = readImportFiles(dm, exported->mainFile, ExchangeKind::Pap);
        readMs = t.nsecsElapsed() / 1e6;
        requests = files.records->rowCount();
        items = files.items->rowCount();
        t.start();
        classify(dm, files);
        classifyMs = t.nsecsElapsed() / 1e6;
    }
    std::printf(
        "file of %lld requests and %lld items read and checked: %.0f ms, classified %.0f ms\n",
        requests, items, readMs, classifyMs);

    // The plain bulk insert into a new file, of the rows read whole.
    MemData mainRows(LayoutId::PapTran);
    MemData itemRows(LayoutId::PapTr);
    fileToMemData(mainRows, exported->mainFile, kExchangeKey);
    fileToMemData(itemRows, exported->itemsFile, kExchangeKey);
    const QString plainPath = QDir(work.path()).filePath(QStringLiteral("plain.db"));
    double plainMs = 0;
    {
        QSqlDatabase plain = Database::open(plainPath, QStringLiteral("plain"));
        t.start();
        {
            Transaction tx(plain);
            plainInsert(plain, mainRows);
            plainInsert(plain, itemRows);
            tx.commit();
        }
        plainMs = t.nsecsElapsed() / 1e6;
        plain.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plain"));
    // A request line of the file, for the crafted ones.
    std::string requestLine;
    {
        TextReader text(exported->mainFile.toStdString(), kExchangeKey);
        LineReader reader(text);
        reader.next(requestLine);
        reader.next(requestLine);
    }
    mainRows = MemData(LayoutId::PapTran);
    itemRows = MemData(LayoutId::PapTr);

    removeBackups(path);
    t.start();
    const QString backup = DatabaseBackup::beside(db);
    const double backupMs = t.nsecsElapsed() / 1e6;
    QFile::remove(backup);

    ImportResult r;
    {
        const ImportFiles files = readImportFiles(dm, exported->mainFile, ExchangeKind::Pap);
        t.start();
        r = importRecords(dm, files, ImportMode::All, quiet);
    }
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

    // Peak memory and time of velmora-admin import, each in a process of its own.
    const QByteArray other = qgetenv("VELMORA_BENCH_ADMIN");
    const std::string admin =
        other.isEmpty() ? std::string(VELMORA_ADMIN_TOOL) : other.toStdString();
    std::printf("velmora-admin import in a process of its own (%s):\n", admin.c_str());
    const auto measure = [&](const char* what, const QString& file, const char* mode,
                             long limitMb) {
        const bench::ChildRun run = bench::runChild(
            admin, {"import", path.toStdString(), file.toStdString(), "--mode", mode}, limitMb);
        std::printf("  %-44s %s\n    %s\n", what, bench::describe(run).c_str(),
                    lastLine(run.output).c_str());
        removeBackups(path);
    };
    measure("the export, all records", exported->mainFile, "all", 0);
    const std::size_t crafted = std::size_t{128} << 20;
    const QString same = craftedFile(work.path(), requestLine, crafted, false);
    measure("128 MB: one request line repeated", same, "new", 0);
    measure("the same under a 900 MB address limit", same, "new", 900);
    const QString distinct = craftedFile(work.path(), requestLine, crafted, true);
    measure("128 MB: distinct requests, new records", distinct, "new", 0);
    SqlQuery(db, "DELETE FROM pap_tran WHERE TR_NO LIKE 'CRAFT-%'").exec();
    measure("the same under a 900 MB address limit", distinct, "new", 900);
    SqlQuery(db, "DELETE FROM pap_tran WHERE TR_NO LIKE 'CRAFT-%'").exec();
    return 0;
}
