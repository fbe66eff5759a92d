#include "RecordImport.h"

#include "ExchangeFileNames.h"
#include "TableText.h"
#include "TempKeyTable.h"

#include "container/Container.h"
#include "container/ContainerError.h"
#include "container/ExchangeFile.h"
#include "core/BulkTableWriter.h"
#include "core/DataModule.h"
#include "core/DatabaseBackup.h"
#include "core/Errors.h"
#include "core/Progress.h"
#include "core/SortKeys.h"
#include "core/SqlQuery.h"
#include "core/Transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <filesystem>

namespace velmora::exchange {

namespace {

QString shown(const QString& file) {
    return QDir::toNativeSeparators(file);
}

std::filesystem::path toPath(const QString& file) {
    const QByteArray utf8 = file.toUtf8();
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(utf8.constData()), utf8.size()));
}

std::string headerLine(const RecordLayout& layout) {
    std::string header;
    for (const LayoutColumn& column : layout.columns())
        header += column.name.toStdString() + ',';
    return header;
}

// One file read whole and checked before any of it is taken.
MemData readChecked(const QString& file, const RecordLayout& layout) {
    std::vector<std::string> lines;
    try {
        fileToList(lines, toPath(file), kExchangeKey);
    } catch (const ContainerError& e) {
        throw FileError(QStringLiteral("อ่านแฟ้ม %1 ไม่ได้\n%2")
                            .arg(shown(file), QString::fromStdString(e.what())));
    }
    if (lines.empty() || lines.front() != headerLine(layout))
        throw FileError(QStringLiteral("แฟ้ม %1 ไม่ใช่แฟ้มข้อมูล %2: คอลัมน์ในบรรทัดแรกไม่ตรงกับรูปแบบของแฟ้ม")
                            .arg(shown(file), layout.table()));
    MemData table(layout);
    try {
        listToMemDataChecked(lines, table);
    } catch (const ConversionError& e) {
        throw ConversionError(QStringLiteral("แฟ้ม %1: %2").arg(shown(file), e.message()));
    }
    return table;
}

QString textOf(const MemData& t, int row, int column) {
    return exchangeValueText(t.layout().column(column), t.value(row, column));
}

// A value as a file carries it: the line breaks and double quotes a file cannot hold replaced,
// an empty text the same as none.
QString carried(const MemData& t, int row, int column) {
    QString s = textOf(t, row, column);
    s.replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('"'), QLatin1Char('\''));
    return s;
}

// The same record: every stored column alike but the marks of the exchange itself (when and
// whether it was sent), which differ between the sending site and any other.
bool sameRecord(const MemData& a, int ra, const MemData& b, int rb) {
    for (int c = 0; c < a.columnCount(); ++c) {
        const LayoutColumn& column = a.layout().column(c);
        if (column.display || column.name == QLatin1String("EXPORT_DATE") ||
            column.name == QLatin1String("SELECT_FLAG"))
            continue;
        if (carried(a, ra, c) != carried(b, rb, c))
            return false;
    }
    return true;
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

// Writes rows of `table` into its database table; every failure names the file and the record.
class RowWriter {
public:
    RowWriter(const QSqlDatabase& db, const MemData& table, const QString& file, QString keyColumn,
              BulkTableWriter::OnConflict onConflict = BulkTableWriter::OnConflict::Fail)
        : m_db(db), m_table(table), m_file(file), m_key(std::move(keyColumn)) {
        const QStringList columns = storedColumns(db, table.layout());
        for (const QString& c : columns)
            m_columns << table.layout().indexOf(c);
        m_writer =
            std::make_unique<BulkTableWriter>(db, table.layout().table(), columns, onConflict);
    }
    void add(int row) {
        try {
            QVariantList values;
            values.reserve(m_columns.size());
            for (const int c : m_columns)
                values << m_table.storedValue(row, c);
            m_writer->add(values);
        } catch (const VelmoraError& e) {
            throw DbError(QStringLiteral("นำเข้าแฟ้ม %1 ไม่ได้ ที่ %2 %3:\n%4")
                              .arg(shown(m_file), m_key, m_table.text(row, m_key), e.message()));
        }
    }
    qsizetype finish() {
        try {
            m_writer->finish();
        } catch (const VelmoraError& e) {
            throw DbError(QStringLiteral("นำเข้าแฟ้ม %1 ไม่ได้:\n%2").arg(shown(m_file), e.message()));
        }
        // A server keys the Thai sort columns of rows a bulk copy added only when asked.
        SortKeys::afterWrite(m_db, m_table.layout().table());
        return m_writer->written();
    }

private:
    QSqlDatabase m_db;
    const MemData& m_table;
    QString m_file;
    QString m_key;
    QVector<int> m_columns;
    std::unique_ptr<BulkTableWriter> m_writer;
};

QStringList columnTexts(const MemData& t, const QString& column) {
    QStringList out;
    out.reserve(t.rowCount());
    for (int r = 0; r < t.rowCount(); ++r)
        out << t.text(r, column);
    return out;
}

QString mainKey(ExchangeKind kind) {
    return kind == ExchangeKind::Population ? QStringLiteral("POP_NO") : QStringLiteral("TR_NO");
}

// The stored rows of the file's keys as an exchange table of the same layout, by key.
struct StoredRows {
    MemData rows;
    QHash<QString, int> byKey;

    StoredRows(const QSqlDatabase& db, const RecordLayout& layout, const QString& key,
               const TempKeyTable& keys, const QString& order = {})
        : rows(layout) {
        SqlQuery q(db,
                   QStringLiteral("SELECT * FROM %1 WHERE %2 IN %3%4")
                       .arg(layout.table(), key, keys.keys(),
                            order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + order));
        q.exec();
        while (q.next())
            byKey.insert(q.text(key), rows.appendRecord(q.record()));
    }
};

// The records of the items table grouped by their request or activity number, in file order.
QHash<QString, QVector<int>> itemsByRecord(const MemData& items) {
    QHash<QString, QVector<int>> out;
    for (int r = 0; r < items.rowCount(); ++r)
        out[items.text(r, QStringLiteral("TR_NO"))] << r;
    return out;
}

ImportResult importRequestsOrResults(DataModule& dm, const ImportFiles& f, ImportMode mode,
                                     Progress& progress) {
    const QSqlDatabase db = dm.db();
    const QStringList fileKeys = columnTexts(f.records, QStringLiteral("TR_NO"));
    ImportResult result;
    QVector<int> taken;
    {
        const TempKeyTable keys(db, QStringLiteral("import_keys"), fileKeys);
        QSet<QString> stored;
        SqlQuery q(db, QStringLiteral("SELECT TR_NO FROM %1 WHERE TR_NO IN %2")
                           .arg(f.records.layout().table(), keys.keys()));
        q.exec();
        while (q.next())
            stored.insert(q.value(0).toString());
        for (int r = 0; r < f.records.rowCount(); ++r)
            if (mode == ImportMode::All || !stored.contains(fileKeys[r]))
                taken << r;
    }
    // The items of the file are written when their numbers are not stored once the replaced
    // records are gone; with nothing taken, the database is not touched.
    if (taken.isEmpty())
        return result;

    result.backup = DatabaseBackup::beside(db);
    progress.begin(QStringLiteral("กำลังนำเข้าข้อมูล"), taken.size());
    Transaction tx(db);
    QStringList takenKeys;
    for (const int r : taken)
        takenKeys << fileKeys[r];
    {
        const TempKeyTable keys(db, QStringLiteral("import_keys"), takenKeys);
        const QString itemsTable = f.items->layout().table();
        SqlQuery(db,
                 QStringLiteral("DELETE FROM %1 WHERE TR_NO IN %2").arg(itemsTable, keys.keys()))
            .exec();
        SqlQuery(db, QStringLiteral("DELETE FROM %1 WHERE TR_NO IN %2")
                         .arg(f.records.layout().table(), keys.keys()))
            .exec();
    }
    RowWriter main(db, f.records, f.file, QStringLiteral("TR_NO"));
    for (qsizetype i = 0; i < taken.size(); ++i) {
        main.add(taken[i]);
        if (i % 1000 == 999 && !progress.advance(i + 1))
            throw ImportCancelled();
    }
    result.taken = main.finish();

    // An item whose number is stored (under a request kept) stays as it is.
    RowWriter items(db, *f.items, f.file + QLatin1Char('x'), QStringLiteral("TRAN_NO"),
                    BulkTableWriter::OnConflict::Skip);
    for (int r = 0; r < f.items->rowCount(); ++r)
        items.add(r);
    result.items = items.finish();
    tx.commit();
    return result;
}

ImportResult importByKey(DataModule& dm, const ImportFiles& f, Progress& progress) {
    const QSqlDatabase db = dm.db();
    const QString key = mainKey(f.kind);
    const QStringList fileKeys = columnTexts(f.records, key);
    ImportResult result;
    if (fileKeys.isEmpty())
        return result;
    result.backup = DatabaseBackup::beside(db);
    progress.begin(QStringLiteral("กำลังนำเข้าข้อมูล"), fileKeys.size());
    Transaction tx(db);
    const TempKeyTable keys(db, QStringLiteral("import_keys"), fileKeys);
    const StoredRows stored(db, f.records.layout(), key, keys);
    std::optional<StoredRows> storedItems;
    QHash<QString, QVector<int>> fileItems, heldItems;
    if (f.items) {
        storedItems.emplace(db, f.items->layout(), QStringLiteral("TR_NO"), keys,
                            QStringLiteral("TR_NO, TRAN_NO"));
        fileItems = itemsByRecord(*f.items);
        heldItems = itemsByRecord(storedItems->rows);
    }
    // A follow-up record is the same only with the same treatments.
    const auto sameItems = [&](const QString& k) {
        const QVector<int> a = fileItems.value(k), b = heldItems.value(k);
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (!sameRecord(*f.items, a[i], storedItems->rows, b[i]))
                return false;
        return true;
    };

    QStringList replacedKeys;
    QVector<int> written;
    QSet<QString> seen;
    for (int r = 0; r < f.records.rowCount(); ++r) {
        const QString& k = fileKeys[r];
        if (seen.contains(k))
            throw ConversionError(
                QStringLiteral("แฟ้ม %1 มี %2 %3 ซ้ำกันมากกว่าหนึ่งระเบียน").arg(shown(f.file), key, k));
        seen.insert(k);
        const auto held = stored.byKey.constFind(k);
        if (held == stored.byKey.cend()) {
            ++result.added;
            written << r;
        } else if (sameRecord(f.records, r, stored.rows, *held) && (!f.items || sameItems(k))) {
            ++result.skipped;
        } else {
            ++result.replaced;
            replacedKeys << k;
            written << r;
        }
    }
    if (!replacedKeys.isEmpty()) {
        const TempKeyTable replaced(db, QStringLiteral("import_replaced"), replacedKeys);
        if (f.items)
            SqlQuery(db, QStringLiteral("DELETE FROM %1 WHERE TR_NO IN %2")
                             .arg(f.items->layout().table(), replaced.keys()))
                .exec();
        SqlQuery(db, QStringLiteral("DELETE FROM %1 WHERE %2 IN %3")
                         .arg(f.records.layout().table(), key, replaced.keys()))
            .exec();
    }
    RowWriter main(db, f.records, f.file, key);
    for (qsizetype i = 0; i < written.size(); ++i) {
        main.add(written[i]);
        if (i % 1000 == 999 && !progress.advance(i + 1))
            throw ImportCancelled();
    }
    main.finish();
    if (f.items) {
        RowWriter items(db, *f.items, f.file + QLatin1Char('x'), QStringLiteral("TRAN_NO"));
        for (const int r : written)
            for (const int item : fileItems.value(fileKeys[r]))
                items.add(item);
        result.items = items.finish();
    }
    tx.commit();
    return result;
}

}  // namespace

ImportFiles readImportFiles(const QString& file, ExchangeKind kind) {
    const ExchangeKindInfo& info = exchangeKind(kind);
    const QString name = QFileInfo(file).fileName();
    if (info.items && name.endsWith(QLatin1Char('x'), Qt::CaseInsensitive))
        throw FileError(
            QStringLiteral("แฟ้ม %1 เป็นแฟ้มรายการย่อย โปรดเลือกแฟ้มหลัก (ชื่อเดียวกันที่ไม่มี x ต่อท้าย)")
                .arg(shown(file)));
    ImportFiles out{kind, file, readChecked(file, recordLayout(info.main)), std::nullopt};
    if (info.items) {
        const QString items = itemsFilePath(file);
        if (!QFileInfo::exists(items))
            throw FileError(QStringLiteral("ไม่พบแฟ้มรายการย่อย %1 ของแฟ้ม %2 จึงไม่ได้นำเข้าข้อมูลใด")
                                .arg(shown(items), shown(file)));
        out.items = readChecked(items, recordLayout(*info.items));
    }
    return out;
}

ImportCounts classify(DataModule& dm, const ImportFiles& f) {
    ImportCounts counts;
    counts.total = f.records.rowCount();
    const bool requests = f.kind == ExchangeKind::Pap;
    const QStringList fileKeys = columnTexts(f.records, QStringLiteral("TR_NO"));
    const TempKeyTable keys(dm.db(), QStringLiteral("import_keys"), fileKeys);
    QHash<QString, QString> stored;  // request number -> what tells two records apart
    SqlQuery q(dm.db(), requests
                            ? QStringLiteral("SELECT TR_NO, FIRST_NAME, LAST_NAME FROM pap_tran "
                                             "WHERE TR_NO IN %1")
                                  .arg(keys.keys())
                            : QStringLiteral("SELECT TR_NO, TRAN_NO FROM pap_lab WHERE TR_NO IN %1")
                                  .arg(keys.keys()));
    q.exec();
    while (q.next())
        stored.insert(q.text(QStringLiteral("TR_NO")),
                      requests ? q.text(QStringLiteral("FIRST_NAME")) + QLatin1Char('\n') +
                                     q.text(QStringLiteral("LAST_NAME"))
                               : q.text(QStringLiteral("TRAN_NO")));
    for (int r = 0; r < f.records.rowCount(); ++r) {
        const auto held = stored.constFind(fileKeys[r]);
        if (held == stored.cend()) {
            ++counts.fresh;
            continue;
        }
        const QString mine = requests ? f.records.text(r, QStringLiteral("FIRST_NAME")) +
                                            QLatin1Char('\n') +
                                            f.records.text(r, QStringLiteral("LAST_NAME"))
                                      : f.records.text(r, QStringLiteral("TRAN_NO"));
        ++(mine == *held ? counts.same : counts.conflict);
    }
    return counts;
}

ImportResult importRecords(DataModule& dm, const ImportFiles& files, ImportMode mode,
                           Progress& progress) {
    if (files.kind == ExchangeKind::Pap || files.kind == ExchangeKind::Cyto)
        return importRequestsOrResults(dm, files, mode, progress);
    return importByKey(dm, files, progress);
}

}  // namespace velmora::exchange
