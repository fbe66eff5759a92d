/*
 * Exports the records of the given keys. It puts the keys into a temporary export_keys table,
 * whose SEQ follows their order, and reads records (and items when the kind has them) in SEQ
 * ranges of kBatch. The text of each table is packed. The items are packed on another thread while
 * the records are read. The files are written into a new folder. Unless the database is read-only,
 * the exported rows then get an export date and their tick cleared in one transaction.
 * WrittenFiles removes everything written when any step before the end returns early or throws.
 */
#include "RecordExport.h"

#include "DisplayColumns.h"
#include "ExchangeFileNames.h"
#include "ExportSelection.h"
#include "TableText.h"
#include "TempKeyTable.h"

#include "container/Container.h"
#include "platform/BulkTableWriter.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/Folders.h"
#include "platform/Progress.h"
#include "platform/SqlQuery.h"
#include "platform/Transaction.h"
#include "records/DataModule.h"

#include <QDir>
#include <QFile>
#include <QFuture>
#include <QScopeGuard>
#include <QtConcurrent/QtConcurrentRun>

namespace velmora::exchange {

namespace {

// The columns of `layout` that `table` stores, as `alias`.NAME: only what the file carries
// travels from the database (no sort keys, no columns of other uses).
QString storedColumns(const QSqlDatabase& db, const QString& table, const RecordLayout& layout,
                      const QString& alias) {
    // WHERE 0 = 1 returns no rows but still gives the table's column names.
    SqlQuery q(db, QStringLiteral("SELECT * FROM %1 WHERE 0 = 1").arg(table));
    q.exec();
    const QSqlRecord stored = q.record();
    QStringList columns;
    // Display columns, and layout columns the table lacks, are left out of the SELECT list.
    for (const LayoutColumn& c : layout.columns())
        if (!c.display && stored.indexOf(c.name) >= 0)
            columns << alias + QLatin1Char('.') + c.name;
    return columns.join(QStringLiteral(", "));
}

// The records of keys SEQ >= ? AND SEQ < ?, in their order.
QString recordsSql(const QSqlDatabase& db, const ExportTable& table, const RecordLayout& layout) {
    // %1 is the table, %2 its key and %3 the column list. ORDER BY k.SEQ keeps the order in which
    // the keys were given.
    return QStringLiteral(
               "SELECT %3 FROM export_keys k JOIN %1 r ON r.%2 = k.KEY_VALUE "
               "WHERE k.SEQ >= ? AND k.SEQ < ? ORDER BY k.SEQ")
        .arg(table.table, table.key, storedColumns(db, table.table, layout, QStringLiteral("r")));
}

// The items of the same records, grouped by record in the order of the main file.
QString itemsSql(const QSqlDatabase& db, ExchangeKind kind) {
    // Dereferences the items layout, so it may be called only for kinds that have one, as run
    // does.
    const RecordLayout& items = recordLayout(*exchangeKind(kind).items);
    return QStringLiteral(
               "SELECT %2 FROM export_keys k JOIN %1 i ON i.TR_NO = k.KEY_VALUE "
               "WHERE k.SEQ >= ? AND k.SEQ < ? ORDER BY k.SEQ, i.TRAN_NO")
        .arg(items.table(), storedColumns(db, items.table(), items, QStringLiteral("i")));
}

// Reads the rows of the range into `table`, replacing what it held.
void readRange(SqlQuery& q, qsizetype from, qsizetype to, MemData& table) {
    // Cleared so each batch holds only its own rows. useFields is called after each exec with that
    // result's fields.
    table.clear();
    q.bindAt(0, from).bindAt(1, to).exec();
    table.useFields(q.record());
    while (q.next())
        table.appendQueryRow(q.raw());
}

// Files written so far, removed again unless the export is completed.
class WrittenFiles {
public:
    // Without keep(), every listed file is removed. rmdir fails, leaving the folder in place, if
    // anything else is in it.
    ~WrittenFiles() {
        if (m_kept)
            return;
        for (const QString& file : m_files)
            QFile::remove(file);
        if (!m_folder.isEmpty())
            QDir().rmdir(m_folder);  // only when nothing else is in it
    }
    void setFolder(const QString& folder) { m_folder = folder; }
    void add(const QString& file) { m_files << file; }
    void keep() { m_kept = true; }

private:
    QString m_folder;
    QStringList m_files;
    bool m_kept = false;
};

}  // namespace

std::optional<ExportOutcome> RecordExport::run(const QStringList& keys, const QString& fileCode,
                                               const QStringList& untick, Progress& progress,
                                               const QString& parent) {
    const ExchangeKindDefinition& info = exchangeKind(m_kind);
    const ExportTable& table = info.exportTable;
    const QSqlDatabase& db = m_dm.db();

    // Counts start at 0, and the summary is made for this kind.
    ExportOutcome out{{}, {}, {}, 0, 0, ExportSummary(m_kind)};
    // With items, the items pass advances up to keys.size() and the main pass from keys.size() to
    // twice that. For example, 500 keys give 1000 steps.
    const qsizetype steps = info.items ? 2 * keys.size() : keys.size();
    progress.begin(QStringLiteral("กำลังอ่านข้อมูลที่จะ Export"), steps);
    // The records to export in their order (SEQ from 0), then the rows whose tick is only
    // cleared.
    const TempKeyTable keyTable(db, QStringLiteral("export_keys"), keys + untick);

    // The items first: their text, the larger one, is compressed on another core while the
    // records are read.
    std::string itemsBytes;
    // The guard is declared after itemsBytes, so on any exit it waits for the packing task before
    // itemsBytes is destroyed.
    QFuture<void> itemsPacked;
    const auto packingDone = qScopeGuard([&] { itemsPacked.waitForFinished(); });
    if (info.items) {
        // Held by a shared_ptr so the packing task keeps the writer alive.
        auto itemsText = std::make_shared<TableTextWriter>(recordLayout(*info.items));
        {
            SqlQuery rows(db, itemsSql(db, m_kind));
            // Both placeholders get a first value here, and each batch sets them again with
            // bindAt. If kBatch were 1000, 2500 keys would be read as [0,1000), [1000,2000) and
            // [2000,2500).
            rows.bind(0).bind(0);
            for (qsizetype from = 0; from < keys.size(); from += kBatch) {
                const qsizetype to = qMin(from + kBatch, keys.size());
                rows.bindAt(0, from).bindAt(1, to).exec();
                itemsText->appendRows(rows.raw(), rows.record());
                // A refused advance ends the export before any file exists.
                if (!progress.advance(to))
                    return std::nullopt;
            }
        }
        // The record count is taken before packing starts on the other thread, so the writer is
        // not read while the task uses it.
        out.items = itemsText->records();
        itemsPacked = QtConcurrent::run(
            [itemsText, &itemsBytes] { itemsBytes = itemsText->pack(kExchangeKey); });
    }

    TableTextWriter mainText(recordLayout(info.main));
    {
        MemData records(info.main);
        SqlQuery rows(db, recordsSql(db, table, recordLayout(info.main)));
        rows.bind(0).bind(0);
        // done is 0 without items and keys.size() with them, so the main pass continues where the
        // items pass stopped.
        const qsizetype done = steps - keys.size();
        for (qsizetype from = 0; from < keys.size(); from += kBatch) {
            const qsizetype to = qMin(from + kBatch, keys.size());
            readRange(rows, from, to, records);
            // Display columns are filled before the text and the summary take the batch, so both
            // see them.
            fillDisplayColumns(records, m_dm);
            mainText.append(records);
            out.summary.addRecords(records, m_dm);
            if (!progress.advance(done + to))
                return std::nullopt;
        }
    }
    out.records = mainText.records();

    progress.begin(QStringLiteral("กำลังเขียนไฟล์ Export"), 0);
    // The main text is packed on this thread while the items may still be packing.
    const std::string mainBytes = mainText.pack(kExchangeKey);
    // itemsBytes may be read only after the task has finished.
    itemsPacked.waitForFinished();
    WrittenFiles written;
    out.folder = newExportFolder(info.folderPrefix, parent);
    // An empty folder path raises FileError, naming the parent folder or the program folder when
    // no parent was given.
    if (out.folder.isEmpty())
        throw FileError(QStringLiteral("สร้าง Folder ไม่ได้ ") +
                        QDir::toNativeSeparators(parent.isEmpty() ? programFolder() : parent));
    written.setFolder(out.folder);
    out.mainFile = exchangeFilePath(out.folder, m_kind, fileCode);
    // Each file is listed before it is written, so a write that throws still leaves it to be
    // removed.
    written.add(out.mainFile);
    writeExchangeFile(out.mainFile, mainBytes);
    if (info.items) {
        out.itemsFile = itemsFilePath(out.mainFile);
        written.add(out.itemsFile);
        writeExchangeFile(out.itemsFile, itemsBytes);
    }

    // A read-only database is left unmarked, and marked reports that.
    out.marked = !m_dm.readOnly();
    if (out.marked) {
        progress.begin(QStringLiteral("กำลังบันทึกวันที่ Export"), 0);
        Transaction tx(db);
        // SEQ below keys.size() selects the exported keys. They get today's export date and a
        // cleared tick.
        SqlQuery(db, QStringLiteral("UPDATE %1 SET SELECT_FLAG = NULL, EXPORT_DATE = ? WHERE %2 IN "
                                    "(SELECT KEY_VALUE FROM export_keys WHERE SEQ < ?)")
                         .arg(table.table, table.key))
            .bind(dbDateTime(Clock::now()))
            .bind(keys.size())
            .exec();
        // Rows at SEQ keys.size() and above are only unticked, and keep their export date.
        if (!untick.isEmpty())
            SqlQuery(db, QStringLiteral("UPDATE %1 SET SELECT_FLAG = NULL WHERE %2 IN "
                                        "(SELECT KEY_VALUE FROM export_keys WHERE SEQ >= ?)")
                             .arg(table.table, table.key))
                .bind(keys.size())
                .exec();
        tx.commit();
    }
    // Only reached once files and marks are both done; from here on the files stay.
    written.keep();
    return out;
}

}  // namespace velmora::exchange
