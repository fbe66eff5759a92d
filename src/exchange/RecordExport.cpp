#include "RecordExport.h"

#include "ExportSelection.h"
#include "displaycolumns.h"
#include "exchangefilenames.h"
#include "tabletext.h"

#include "container/container.h"
#include "core/clock.h"
#include "core/datamodule.h"
#include "core/errors.h"
#include "core/folders.h"
#include "core/progress.h"
#include "core/sqlquery.h"
#include "core/transaction.h"

#include <QDir>
#include <QFile>
#include <QVariantList>

namespace velmora::exchange {

namespace {

QString inList(qsizetype n) {
    QString marks = QStringLiteral("?");
    for (qsizetype i = 1; i < n; ++i)
        marks += QStringLiteral(",?");
    return marks;
}

// Runs `sql`, whose "%1" is a list of as many '?' as `keys`, with the keys bound.
SqlQuery& runWithKeys(SqlQuery& q, const QStringList& keys, qsizetype from, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i)
        q.bind(keys[from + i]);
    return q.exec();
}

// The items of a batch of main records, grouped by record in the order of the main file.
QString itemsSql(ExchangeKind kind) {
    switch (kind) {
        case ExchangeKind::Pap:
        case ExchangeKind::FollowUp:
            return QStringLiteral(
                "SELECT * FROM pap_tr WHERE TR_NO IN (%1) ORDER BY TR_NO, TRAN_NO");
        case ExchangeKind::Cyto:
            return QStringLiteral(
                "SELECT pap_lab_sub.* FROM pap_lab_sub "
                "JOIN pap_lab ON pap_lab.TR_NO = pap_lab_sub.TR_NO "
                "WHERE pap_lab.TR_NO IN (%1) ORDER BY pap_lab.TRAN_NO, pap_lab_sub.TRAN_NO");
        case ExchangeKind::Population:
        case ExchangeKind::Referral:
            break;
    }
    return {};
}

// Files written so far, removed again unless the export is completed.
class WrittenFiles {
public:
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
    const ExchangeKindInfo& info = exchangeKind(m_kind);
    const ExportTable& table = exportTable(m_kind);
    const QSqlDatabase& db = m_dm.db();

    ExportOutcome out{{}, {}, {}, 0, 0, ExportSummary(m_kind)};
    TableTextWriter mainText(recordLayout(info.main));
    std::optional<TableTextWriter> itemsText;
    if (info.items)
        itemsText.emplace(recordLayout(*info.items));
    MemData records(info.main);
    std::optional<MemData> items;
    if (info.items)
        items.emplace(*info.items);

    progress.begin(QStringLiteral("กำลังอ่านข้อมูลที่จะ Export"), keys.size());
    for (qsizetype from = 0; from < keys.size(); from += kBatch) {
        const qsizetype n = qMin(kBatch, keys.size() - from);
        records.clear();
        SqlQuery main(db, QStringLiteral("SELECT * FROM %1 WHERE %2 IN (%3) ORDER BY %4")
                              .arg(table.table, table.key, inList(n), table.orderBy));
        runWithKeys(main, keys, from, n);
        while (main.next())
            records.appendRecord(main.record());
        fillDisplayColumns(records, m_dm);
        mainText.append(records);
        out.summary.addRecords(records, m_dm);
        if (items) {
            items->clear();
            SqlQuery q(db, itemsSql(m_kind).arg(inList(n)));
            runWithKeys(q, keys, from, n);
            while (q.next())
                items->appendRecord(q.record());
            itemsText->append(*items);
        }
        if (!progress.advance(from + n))
            return std::nullopt;
    }
    out.records = mainText.records();
    out.items = itemsText ? itemsText->records() : 0;

    progress.begin(QStringLiteral("กำลังเขียนไฟล์ Export"), 0);
    WrittenFiles written;
    out.folder = new_export_folder(info.folderPrefix, parent);
    if (out.folder.isEmpty())
        throw FileError(QStringLiteral("สร้าง Folder ไม่ได้ ") +
                        QDir::toNativeSeparators(parent.isEmpty() ? programFolder() : parent));
    written.setFolder(out.folder);
    out.mainFile = exchangeFilePath(out.folder, m_kind, fileCode);
    written.add(out.mainFile);
    mainText.writeFile(out.mainFile, kExchangeKey);
    if (itemsText) {
        out.itemsFile = itemsFilePath(out.mainFile);
        written.add(out.itemsFile);
        itemsText->writeFile(out.itemsFile, kExchangeKey);
    }

    progress.begin(QStringLiteral("กำลังบันทึกวันที่ Export"), 0);
    {
        Transaction tx(db);
        const QVariant now = dbDateTime(Clock::now());
        for (qsizetype from = 0; from < keys.size(); from += kBatch) {
            const qsizetype n = qMin(kBatch, keys.size() - from);
            SqlQuery stamp(db, QStringLiteral("UPDATE %1 SET SELECT_FLAG = NULL, EXPORT_DATE = ? "
                                              "WHERE %2 IN (%3)")
                                   .arg(table.table, table.key, inList(n)));
            stamp.bind(now);
            runWithKeys(stamp, keys, from, n);
        }
        for (qsizetype from = 0; from < untick.size(); from += kBatch) {
            const qsizetype n = qMin(kBatch, untick.size() - from);
            SqlQuery clear(db, QStringLiteral("UPDATE %1 SET SELECT_FLAG = NULL WHERE %2 IN (%3)")
                                   .arg(table.table, table.key, inList(n)));
            runWithKeys(clear, untick, from, n);
        }
        tx.commit();
    }
    written.keep();
    return out;
}

}  // namespace velmora::exchange
