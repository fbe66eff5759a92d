#include "RecordImport.h"

#include "ExchangeFileNames.h"
#include "ExchangeKinds.h"
#include "TableText.h"
#include "TableTextReader.h"

#include "container/Container.h"
#include "container/ContainerError.h"
#include "platform/BulkTableWriter.h"
#include "platform/DatabaseBackup.h"
#include "platform/Errors.h"
#include "platform/Progress.h"
#include "platform/SqlDialect.h"
#include "platform/SqlQuery.h"
#include "platform/Transaction.h"
#include "records/DataModule.h"
#include "records/Schema.h"

#include <libpq-fe.h>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <new>

namespace velmora::exchange {

namespace {

// Records read between two looks at the cancel button, and the page the comparisons hold in
// memory; on SQLite also the records of one statement of the write.
constexpr qint64 kBatch = 1000;
// On a server each statement that adds rows to a table of Thai names keys them afterwards
// (SortKeys::afterWrite), looking for the rows without a key past every row the transaction
// keyed before: a few large statements, not many small ones.
constexpr qint64 kServerBatch = 20000;

const QString kRecords = QStringLiteral("import_records");
const QString kItems = QStringLiteral("import_items");
const QString kWritten = QStringLiteral("import_written");

QString shown(const QString& file) {
    return QDir::toNativeSeparators(file);
}

// A server connection that the server or the network has ended. A statement that fails on it
// says little about the record it was writing.
bool connectionLost(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0)
        return false;
    PGconn* conn = *static_cast<PGconn* const*>(handle.constData());
    return !conn || PQstatus(conn) == CONNECTION_BAD;
}

// Runs one step of an import and says in the user's words what ended it when it was not the
// file: the lost connection to the server, or a lack of memory. Nothing was written in either
// case, the transaction being undone by the server or on the way out.
template <class Action>
auto importStep(const QSqlDatabase& db, const QString& file, Action&& action) {
    try {
        return action();
    } catch (const DbError& e) {
        if (!connectionLost(db))
            throw;
        throw DbError(
            QStringLiteral(
                "การเชื่อมต่อกับฐานข้อมูลขาดหายระหว่าง Import แฟ้ม %1 ไม่มีข้อมูลใดถูกบันทึก "
                "กรุณาตรวจสอบเครือข่ายและเครื่องแม่ข่ายฐานข้อมูล แล้วเปิดโปรแกรมใหม่เพื่อ Import อีกครั้ง\n%2")
                .arg(shown(file), e.message().section(QLatin1Char('\n'), 0, 0)),
            e.detail());
    } catch (const std::bad_alloc&) {
        throw VelmoraError(
            QStringLiteral("หน่วยความจำของเครื่องไม่พอสำหรับ Import แฟ้ม %1 ไม่มีข้อมูลใดถูกบันทึก "
                           "กรุณาปิดโปรแกรมอื่นแล้ว Import อีกครั้ง")
                .arg(shown(file)));
    }
}

// Reads `file` into `into` record by record. `key` must be in every record; the table is
// indexed on `joinColumn`.
void stage(StagedRecords& into, const QString& file, const QString& key, const QString& joinColumn,
           Progress& progress) {
    const RecordLayout& layout = into.layout();
    const int keyColumn = layout.indexOf(key);
    try {
        TableTextReader reader(file, layout, kExchangeKey);
        progress.begin(QStringLiteral("กำลังอ่านแฟ้ม ") + shown(file), qint64(reader.size()));
        MemData row(layout);
        while (reader.next(row)) {
            if (row.value(0, keyColumn).isNull())
                throw ConversionError(QStringLiteral("แฟ้ม %1: บรรทัดที่ %2 ไม่มี %3")
                                          .arg(shown(file))
                                          .arg(reader.line())
                                          .arg(key));
            try {
                into.add(row, reader.line());
            } catch (const ConversionError& e) {
                throw ConversionError(QStringLiteral("แฟ้ม %1: %2").arg(shown(file), e.message()));
            }
            row.clear();
            if (into.rowCount() % kBatch == 0 && !progress.advance(qint64(reader.done())))
                throw ImportCancelled();
        }
        into.finish(joinColumn);
    } catch (const ContainerError& e) {
        into.abandon();
        throw FileError(readFailureText(file, e));
    } catch (...) {
        into.abandon();
        throw;
    }
}

// A record's number may stand once in its file.
void refuseRepeatedKeys(const QSqlDatabase& db, const StagedRecords& records, const QString& file,
                        const QString& key) {
    SqlQuery q(db,
               QStringLiteral("SELECT %1, MIN(IMPORT_LINE), MAX(IMPORT_LINE) FROM %2 GROUP BY %1 "
                              "HAVING COUNT(*) > 1 ORDER BY MIN(IMPORT_SEQ) LIMIT 1")
                   .arg(key, records.table()));
    q.exec();
    if (q.next())
        throw ConversionError(
            QStringLiteral("แฟ้ม %1 มี %2 %3 ซ้ำกันมากกว่าหนึ่งระเบียน (บรรทัดที่ %4 และ %5)")
                .arg(shown(file), key, q.value(0).toString(), q.value(1).toString(),
                     q.value(2).toString()));
}

// The columns of the layout that the table stores.
QStringList storedColumns(const QSqlDatabase& db, const RecordLayout& layout) {
    SqlQuery q(db, QStringLiteral("SELECT * FROM %1 WHERE 0 = 1").arg(layout.table()));
    q.exec();
    const QSqlRecord stored = q.record();
    QStringList columns;
    for (const LayoutColumn& c : layout.columns())
        if (!c.display && stored.indexOf(c.name) >= 0)
            columns << c.name;
    return columns;
}

// A value as a file carries it: the line breaks, tabs and double quotes a file cannot hold
// replaced, an empty text the same as none.
QString carried(const MemData& t, int row, int column) {
    QString s = exchangeValueText(t.layout().column(column), t.value(row, column));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\t'), QLatin1Char(' '))
        .replace(QLatin1Char('"'), QLatin1Char('\''));
    return s;
}

// The same record: every stored column alike but the marks of the exchange itself (when and
// whether it was sent), which differ between the sending site and any other. Every exchanged
// table names them as the requests do.
bool sameRecord(const MemData& a, int ra, const MemData& b, int rb) {
    for (int c = 0; c < a.columnCount(); ++c) {
        const LayoutColumn& column = a.layout().column(c);
        if (column.display || column.name == db::pap_tran::EXPORT_DATE ||
            column.name == db::pap_tran::SELECT_FLAG)
            continue;
        if (carried(a, ra, c) != carried(b, rb, c))
            return false;
    }
    return true;
}

// Copies staged records into their table a batch at a time, inside the caller's transaction:
// set-based statements, with the cancel button looked at between them. A batch the database
// refuses is tried again record by record to name the one it refused.
class StagedCopy {
public:
    // `condition` narrows the records copied (SQL over the staged table, aliased i); `key` names
    // a record in a message.
    StagedCopy(const QSqlDatabase& db, const StagedRecords& from, const QString& file,
               const QString& key, const QString& condition = {},
               BulkTableWriter::OnConflict onConflict = BulkTableWriter::OnConflict::Fail)
        : m_db(db),
          m_from(from),
          m_file(file),
          m_key(key),
          m_batch(SqlDialect::forDatabase(db).engine() == SqlDialect::Engine::PostgreSQL
                      ? kServerBatch
                      : kBatch) {
        const QString columns = storedColumns(db, from.layout()).join(QStringLiteral(", "));
        const QString where = condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition;
        const QString conflict = onConflict == BulkTableWriter::OnConflict::Skip
                                     ? QStringLiteral(" ON CONFLICT DO NOTHING")
                                     : QString();
        m_batchSql = QStringLiteral(
                         "INSERT INTO %1 (%2) SELECT %2 FROM %3 i "
                         "WHERE i.IMPORT_SEQ >= ? AND i.IMPORT_SEQ < ?%4%5")
                         .arg(from.layout().table(), columns, from.table(), where, conflict);
    }

    // Copies every batch; false when the user cancelled. `done` counts the records copied
    // before, for the progress bar, and is moved on.
    bool run(Progress& progress, qint64& done) {
        SqlQuery batch(m_db, m_batchSql);
        for (qint64 from = 0; from < m_from.rowCount(); from += m_batch) {
            done += copy(batch, from, from + m_batch);
            if (!progress.advance(done))
                return false;
        }
        return true;
    }

    qint64 written() const { return m_written; }

private:
    qint64 copy(SqlQuery& batch, qint64 from, qint64 to) {
        try {
            Transaction savepoint(m_db);
            const qint64 n = batch.bindAt(0, from).bindAt(1, to).exec().rowsAffected();
            savepoint.commit();
            m_written += n;
            return n;
        } catch (const ConflictError&) {
            throw;
        } catch (const DbError& e) {
            if (connectionLost(m_db))
                throw;
            nameRefusedRecord(batch, from, to);
            throw DbError(QStringLiteral("นำเข้าแฟ้ม %1 ไม่ได้:\n%2").arg(shown(m_file), e.message()),
                          e.detail());
        }
    }

    // Throws naming the first record of [from, to) that the database refuses on its own.
    void nameRefusedRecord(SqlQuery& batch, qint64 from, qint64 to) {
        for (qint64 seq = from; seq < to && seq < m_from.rowCount(); ++seq) {
            try {
                Transaction savepoint(m_db);
                batch.bindAt(0, seq).bindAt(1, seq + 1).exec();
                // Undone: the transaction ends with the error anyway.
            } catch (const DbError& e) {
                if (connectionLost(m_db))
                    throw;
                SqlQuery q(m_db,
                           QStringLiteral("SELECT %1, IMPORT_LINE FROM %2 WHERE IMPORT_SEQ = ?")
                               .arg(m_key, m_from.table()));
                q.bind(seq).exec();
                q.next();
                throw DbError(QStringLiteral("นำเข้าแฟ้ม %1 ไม่ได้ ที่ %2 %3 (บรรทัดที่ %4):\n%5")
                                  .arg(shown(m_file), m_key, q.value(0).toString(),
                                       q.value(1).toString(), e.message()),
                              e.detail());
            }
        }
    }

    QSqlDatabase m_db;
    const StagedRecords& m_from;
    QString m_file;
    QString m_key;
    qint64 m_batch;
    QString m_batchSql;
    qint64 m_written = 0;
};

// A temporary table of the import's own, dropped with it.
class TempTable {
public:
    TempTable(const QSqlDatabase& db, const QString& name, const QString& columns)
        : m_db(db), m_name(name) {
        drop();
        SqlQuery(db, QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(name, columns)).exec();
    }
    ~TempTable() {
        try {
            drop();
        } catch (const VelmoraError&) {
            // Gone with the transaction or the connection.
        }
    }
    TempTable(const TempTable&) = delete;
    TempTable& operator=(const TempTable&) = delete;

private:
    void drop() { SqlQuery(m_db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(m_name)).exec(); }
    QSqlDatabase m_db;
    QString m_name;
};

ImportResult importRequestsOrResults(DataModule& dm, const ImportFiles& f, ImportMode mode,
                                     Progress& progress) {
    const QSqlDatabase db = dm.db();
    const QString table = f.records->layout().table();
    const QString key = exchangeKind(f.kind).import.key;
    // In "new" mode a record is taken when its number is not stored. That holds for the same
    // records before and after the write, every number standing once in the file.
    const QString fresh =
        mode == ImportMode::New
            ? QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 s WHERE s.%2 = i.%2)").arg(table, key)
            : QString();
    const QString where = fresh.isEmpty() ? QString() : QStringLiteral(" WHERE ") + fresh;
    ImportResult result;
    const qint64 taken =
        scalar(db, QStringLiteral("SELECT COUNT(*) FROM %1 i%2").arg(f.records->table(), where))
            .toLongLong();
    // The items of the file are written when their numbers are not stored once the replaced
    // records are gone; with nothing taken, the database is not touched.
    if (taken == 0)
        return result;

    result.backup = DatabaseBackup::beside(db);
    progress.begin(QStringLiteral("กำลังนำเข้าข้อมูล"), taken + (f.items ? f.items->rowCount() : 0));
    Transaction tx(db);
    const QString takenKeys =
        QStringLiteral("(SELECT i.%1 FROM %2 i%3)").arg(key, f.records->table(), where);
    // The items name their record by its number as a request's items do.
    if (f.items)
        SqlQuery(db, QStringLiteral("DELETE FROM %1 WHERE TR_NO IN %2")
                         .arg(f.items->layout().table(), takenKeys))
            .exec();
    if (mode == ImportMode::All)
        SqlQuery(db, QStringLiteral("DELETE FROM %1 WHERE %2 IN %3").arg(table, key, takenKeys))
            .exec();

    qint64 done = 0;
    StagedCopy main(db, *f.records, f.file, key, fresh);
    if (!main.run(progress, done))
        throw ImportCancelled();
    result.taken = main.written();

    if (f.items) {
        // An item whose number is stored (under a request kept) stays as it is.
        StagedCopy items(db, *f.items, itemsFilePath(f.file), db::pap_tr::TRAN_NO, {},
                         BulkTableWriter::OnConflict::Skip);
        if (!items.run(progress, done))
            throw ImportCancelled();
        result.items = items.written();
    }
    tx.commit();
    return result;
}

// The stored rows of the records [from, from + count) of `staged` by their key, as exchange
// tables; `order` sorts the rows of one key.
struct StoredPage {
    MemData rows;
    QHash<QString, QVector<int>> byKey;

    StoredPage(const QSqlDatabase& db, const RecordLayout& layout, const QString& key,
               const StagedRecords& staged, const QString& stagedKey, qint64 from, qint64 count,
               const QString& order)
        : rows(layout) {
        SqlQuery q(db, QStringLiteral("SELECT * FROM %1 WHERE %2 IN (SELECT %3 FROM %4 "
                                      "WHERE IMPORT_SEQ >= ? AND IMPORT_SEQ < ?) ORDER BY %5")
                           .arg(layout.table(), key, stagedKey, staged.table(), order));
        q.bind(from).bind(from + count).exec();
        while (q.next())
            byKey[q.text(key)] << rows.appendRecord(q.record());
    }
};

// The staged items of the records [from, from + count) of `records`, grouped by record in file
// order.
struct StagedItemsPage {
    MemData rows;
    QHash<QString, QVector<int>> byKey;

    StagedItemsPage(const StagedRecords& items, const StagedRecords& records, qint64 from,
                    qint64 count)
        : rows(items.select(QStringLiteral("TR_NO IN (SELECT TR_NO FROM %1 WHERE IMPORT_SEQ >= ? "
                                           "AND IMPORT_SEQ < ?)")
                                .arg(records.table()),
                            {from, from + count})) {
        for (int r = 0; r < rows.rowCount(); ++r)
            byKey[rows.text(r, db::pap_tr::TR_NO)] << r;
    }
};

ImportResult importByKey(DataModule& dm, const ImportFiles& f, Progress& progress) {
    const QSqlDatabase db = dm.db();
    const QString key = exchangeKind(f.kind).import.key;
    const StagedRecords& records = *f.records;
    ImportResult result;
    if (records.rowCount() == 0)
        return result;
    result.backup = DatabaseBackup::beside(db);
    Transaction tx(db);

    // Which records are new, which replace a stored one that differs: a page at a time, the
    // file's against the stored ones of the same keys.
    progress.begin(QStringLiteral("กำลังตรวจสอบข้อมูล"), records.rowCount());
    const TempTable written(db, kWritten,
                            QStringLiteral("IMPORT_SEQ BIGINT PRIMARY KEY, REPLACED INTEGER"));
    for (qint64 from = 0; from < records.rowCount(); from += kBatch) {
        const MemData mine = records.page(from, kBatch);
        const StoredPage held(db, records.layout(), key, records, key, from, kBatch, key);
        std::optional<StagedItemsPage> myItems;
        std::optional<StoredPage> heldItems;
        if (f.items) {
            myItems.emplace(*f.items, records, from, kBatch);
            heldItems.emplace(db, f.items->layout(), db::pap_tr::TR_NO, records, key, from, kBatch,
                              QStringLiteral("TR_NO, TRAN_NO"));
        }
        // A follow-up record is the same only with the same treatments.
        const auto sameItems = [&](const QString& k) {
            const QVector<int> a = myItems->byKey.value(k), b = heldItems->byKey.value(k);
            if (a.size() != b.size())
                return false;
            for (qsizetype i = 0; i < a.size(); ++i)
                if (!sameRecord(myItems->rows, a[i], heldItems->rows, b[i]))
                    return false;
            return true;
        };
        BulkTableWriter marks(db, kWritten,
                              {QStringLiteral("IMPORT_SEQ"), QStringLiteral("REPLACED")});
        for (int r = 0; r < mine.rowCount(); ++r) {
            const QString k = mine.text(r, key);
            const auto stored = held.byKey.constFind(k);
            if (stored == held.byKey.cend()) {
                ++result.added;
                marks.add({from + r, 0});
            } else if (sameRecord(mine, r, held.rows, stored->front()) &&
                       (!f.items || sameItems(k))) {
                ++result.skipped;
            } else {
                ++result.replaced;
                marks.add({from + r, 1});
            }
        }
        marks.finish();
        if (!progress.advance(from + mine.rowCount()))
            throw ImportCancelled();
    }

    const QString writtenRecords =
        QStringLiteral("(SELECT r.%1 FROM %2 r JOIN %3 w ON w.IMPORT_SEQ = r.IMPORT_SEQ%4)");
    if (result.replaced > 0) {
        const QString replaced = writtenRecords.arg(key, records.table(), kWritten,
                                                    QStringLiteral(" WHERE w.REPLACED = 1"));
        if (f.items)
            SqlQuery(db, QStringLiteral("DELETE FROM %1 WHERE TR_NO IN %2")
                             .arg(f.items->layout().table(), replaced))
                .exec();
        SqlQuery(db, QStringLiteral("DELETE FROM %1 WHERE %2 IN %3")
                         .arg(records.layout().table(), key, replaced))
            .exec();
    }
    progress.begin(QStringLiteral("กำลังนำเข้าข้อมูล"), result.added + result.replaced);
    qint64 done = 0;
    StagedCopy main(db, records, f.file, key,
                    QStringLiteral("i.IMPORT_SEQ IN (SELECT IMPORT_SEQ FROM %1)").arg(kWritten));
    if (!main.run(progress, done))
        throw ImportCancelled();
    if (f.items) {
        StagedCopy items(db, *f.items, itemsFilePath(f.file), db::pap_tr::TRAN_NO,
                         QStringLiteral("i.TR_NO IN %1")
                             .arg(writtenRecords.arg(key, records.table(), kWritten, QString())));
        if (!items.run(progress, done))
            throw ImportCancelled();
        result.items = items.written();
    }
    tx.commit();
    return result;
}

}  // namespace

ImportFiles readImportFiles(DataModule& dm, const QString& file, ExchangeKind kind,
                            Progress& progress) {
    const QSqlDatabase db = dm.db();
    return importStep(db, file, [&] {
        const ExchangeKindDefinition& info = exchangeKind(kind);
        const QString name = QFileInfo(file).fileName();
        if (info.items && name.endsWith(QLatin1Char('x'), Qt::CaseInsensitive))
            throw FileError(
                QStringLiteral("แฟ้ม %1 เป็นแฟ้มรายการย่อย โปรดเลือกแฟ้มหลัก (ชื่อเดียวกันที่ไม่มี x ต่อท้าย)")
                    .arg(shown(file)));
        const QString itemsFile = info.items ? itemsFilePath(file) : QString();
        if (info.items && !QFileInfo::exists(itemsFile))
            throw FileError(QStringLiteral("ไม่พบแฟ้มรายการย่อย %1 ของแฟ้ม %2 จึงไม่ได้นำเข้าข้อมูลใด")
                                .arg(shown(itemsFile), shown(file)));
        ImportFiles out{kind, file, nullptr, nullptr};
        // One transaction for the temporary tables only: the register is not touched.
        Transaction tx(db);
        const QString key = info.import.key;
        out.records = std::make_unique<StagedRecords>(db, kRecords, recordLayout(info.main));
        stage(*out.records, file, key, key, progress);
        refuseRepeatedKeys(db, *out.records, file, key);
        if (info.items) {
            // A result's items name their number and their record's as a request's items do.
            out.items = std::make_unique<StagedRecords>(db, kItems, recordLayout(*info.items));
            stage(*out.items, itemsFile, db::pap_tr::TRAN_NO, db::pap_tr::TR_NO, progress);
        }
        tx.commit();
        return out;
    });
}

ImportFiles readImportFiles(DataModule& dm, const QString& file, ExchangeKind kind) {
    SilentProgress quiet;
    return readImportFiles(dm, file, kind, quiet);
}

ImportCounts classify(DataModule& dm, const ImportFiles& f) {
    const QSqlDatabase db = dm.db();
    return importStep(db, f.file, [&] {
        const ImportRule& rule = exchangeKind(f.kind).import;
        SqlQuery q(db, QStringLiteral("SELECT COUNT(*), "
                                      "SUM(CASE WHEN s.%1 IS NULL THEN 1 ELSE 0 END), "
                                      "SUM(CASE WHEN s.%1 IS NOT NULL AND %2 THEN 1 ELSE 0 END) "
                                      "FROM %3 i LEFT JOIN %4 s ON s.%1 = i.%1")
                           .arg(rule.key, rule.verification.value().same, f.records->table(),
                                f.records->layout().table()));
        q.exec();
        q.next();
        ImportCounts counts;
        counts.total = q.value(0).toLongLong();
        counts.fresh = q.value(1).toLongLong();
        counts.same = q.value(2).toLongLong();
        counts.conflict = counts.total - counts.fresh - counts.same;
        return counts;
    });
}

ImportResult importRecords(DataModule& dm, const ImportFiles& files, ImportMode mode,
                           Progress& progress) {
    return importStep(dm.db(), files.file, [&] {
        if (exchangeKind(files.kind).import.verified())
            return importRequestsOrResults(dm, files, mode, progress);
        return importByKey(dm, files, progress);
    });
}

}  // namespace velmora::exchange
