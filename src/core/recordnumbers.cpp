#include "recordnumbers.h"

#include "errors.h"
#include "sqlquery.h"
#include "textutil.h"

#include <memory>
#include <vector>

namespace velmora {

RecordNumbers::RecordNumbers(const QSqlDatabase& db, SiteSettings& site) : m_db(db), m_site(site) {}

QString RecordNumbers::next_number(InitColumn counterColumn, const QStringList& lookups) {
    const QVariantMap row = m_site.read_init();
    if (row.isEmpty())
        throw DbError(QStringLiteral("ยังไม่ได้กำหนดข้อมูลเริ่มต้นระบบ"));
    const QString columnName = initColumnName(counterColumn);
    QString counter = row.value(columnName).toString();
    const QString machine = row.value(QStringLiteral("MACHINE_NO")).toString();

    std::vector<std::unique_ptr<SqlQuery>> probes;
    for (const QString& sql : lookups)
        probes.push_back(std::make_unique<SqlQuery>(m_db, sql));

    // There are 10^8 counters; past that every number is taken and the search must stop.
    for (qint64 tries = 0; tries < 100'000'000; ++tries) {
        if (counter.isEmpty()) {
            counter = QStringLiteral("00000001");
        } else {
            bool ok = false;
            const qint64 value = counter.trimmed().toLongLong(&ok);
            if (!ok)
                throw ConversionError(QStringLiteral("ตัวนับเลขที่ %1 ใน pap_init ไม่ใช่ตัวเลข: '%2'")
                                          .arg(columnName, counter));
            counter = pad_left(QString::number(value + 1), 8, QLatin1Char('0'));
        }
        const QString candidate =
            m_site.org_code() + QLatin1Char('-') + machine + QLatin1Char('-') + counter;
        bool taken = false;
        for (const auto& probe : probes) {
            probe->bindAt(0, candidate);
            probe->exec();
            taken = probe->next();
            probe->raw().finish();
            if (taken)
                break;
        }
        if (!taken) {
            m_site.write_init({{counterColumn, counter}});
            return candidate;
        }
    }
    throw DbError(QStringLiteral("เลขที่ %1 ถูกใช้หมดแล้ว").arg(columnName));
}

QString RecordNumbers::gen_PAPno() {
    return next_number(InitColumn::PapNo,
                       {QStringLiteral("SELECT 1 FROM pap_tran WHERE TR_NO = ?")});
}

QString RecordNumbers::gen_CYTOno() {
    return next_number(InitColumn::CytoNo,
                       {QStringLiteral("SELECT 1 FROM pap_lab WHERE TRAN_NO = ?")});
}

QString RecordNumbers::gen_PoPno() {
    return next_number(InitColumn::PopNo,
                       {QStringLiteral("SELECT 1 FROM pop_tran WHERE POP_NO = ?")});
}

QString RecordNumbers::gen_trno() {
    // VIA screenings take their numbers from this counter too, so they are checked as well.
    return next_number(InitColumn::ActivityNo,
                       {QStringLiteral("SELECT 1 FROM pap_lab_sub WHERE TRAN_NO = ?"),
                        QStringLiteral("SELECT 1 FROM pap_tr WHERE TRAN_NO = ?"),
                        QStringLiteral("SELECT 1 FROM refer_tran WHERE TR_NO = ?"),
                        QStringLiteral("SELECT 1 FROM pap_activity WHERE TR_NO = ?"),
                        QStringLiteral("SELECT 1 FROM via_tran WHERE TR_NO = ?")});
}

QString RecordNumbers::gen_SET_CODE() {
    const QVariantMap row = m_site.read_init();
    if (row.isEmpty())
        throw DbError(QStringLiteral("ยังไม่ได้กำหนดข้อมูลเริ่มต้นระบบ"));
    QString counter = row.value(QStringLiteral("SET_CODE")).toString();
    if (counter.isEmpty()) {
        counter = QStringLiteral("0001");
    } else {
        bool ok = false;
        const qint64 value = counter.trimmed().toLongLong(&ok);
        if (!ok)
            throw ConversionError(
                QStringLiteral("ตัวนับเลขที่ SET_CODE ใน pap_init ไม่ใช่ตัวเลข: '%1'").arg(counter));
        counter = pad_left(QString::number(value + 1), 4, QLatin1Char('0'));
    }
    m_site.write_init({{InitColumn::SetCode, counter}});
    return m_site.org_code() + row.value(QStringLiteral("MACHINE_NO")).toString() + counter;
}

}  // namespace velmora
