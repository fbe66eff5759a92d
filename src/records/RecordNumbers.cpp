#include "RecordNumbers.h"

#include "platform/Errors.h"
#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "platform/Transaction.h"

#include <QSet>

namespace velmora {

namespace {

// The counter after `counter`, `width` digits wide; an empty counter starts at 1.
QString counterAfter(const QString& counter, int width, const QString& columnName) {
    if (counter.isEmpty())
        return padLeft(QStringLiteral("1"), width, QLatin1Char('0'));
    bool ok = false;
    const qint64 value = counter.trimmed().toLongLong(&ok);
    if (!ok)
        throw ConversionError(
            QStringLiteral("ตัวนับเลขที่ %1 ใน pap_init ไม่ใช่ตัวเลข: '%2'").arg(columnName, counter));
    return padLeft(QString::number(value + 1), width, QLatin1Char('0'));
}

// The settings row, which every generator needs: without it there is no site to number for.
// It is held until the caller's transaction ends, so that another workstation on the same
// database waits for the counter this one is moving instead of reading the same value.
QVariantMap settingsRow(const SiteSettings& site) {
    QVariantMap row = site.readInit(SiteSettings::ForUpdate);
    if (row.isEmpty())
        throw DbError(QStringLiteral("ยังไม่ได้กำหนดข้อมูลเริ่มต้นระบบ"));
    return row;
}

}  // namespace

RecordNumbers::RecordNumbers(const QSqlDatabase& db, SiteSettings& site) : m_db(db), m_site(site) {}

QString RecordNumbers::nextNumber(InitColumn counterColumn, const QStringList& lookups) {
    Transaction tx(m_db);
    const QVariantMap row = settingsRow(m_site);
    const QString columnName = initColumnName(counterColumn);
    QString counter = row.value(columnName).toString();
    const QString machine = row.value(QStringLiteral("MACHINE_NO")).toString();

    // One statement asks every table at once: each is one trip to a server.
    SqlQuery probe(m_db, lookups.join(QStringLiteral(" UNION ALL ")));

    // There are 10^8 counters; past that every number is taken and the search must stop.
    for (qint64 tries = 0; tries < 100'000'000; ++tries) {
        counter = counterAfter(counter, 8, columnName);
        const QString candidate =
            m_site.orgCode() + QLatin1Char('-') + machine + QLatin1Char('-') + counter;
        for (int i = 0; i < lookups.size(); ++i)
            probe.bindAt(i, candidate);
        probe.exec();
        const bool taken = probe.next();
        probe.raw().finish();
        if (!taken) {
            // The row is there and held: the counter is written alone, without the checks of
            // writeInit (a counter changes no site value).
            SqlQuery(m_db, QStringLiteral("UPDATE pap_init SET %1 = ?").arg(columnName))
                .bind(counter)
                .exec();
            tx.commit();
            return candidate;
        }
    }
    throw DbError(QStringLiteral("เลขที่ %1 ถูกใช้หมดแล้ว").arg(columnName));
}

QString RecordNumbers::nextRequestNo() {
    return nextNumber(InitColumn::PapNo,
                      {QStringLiteral("SELECT 1 FROM pap_tran WHERE TR_NO = ?")});
}

QString RecordNumbers::nextResultNo() {
    return nextNumber(InitColumn::CytoNo,
                      {QStringLiteral("SELECT 1 FROM pap_lab WHERE TRAN_NO = ?")});
}

QString RecordNumbers::nextHpvTestNo() {
    return nextNumber(InitColumn::HpvNo,
                      {QStringLiteral("SELECT 1 FROM hpv_tran WHERE TR_NO = ?")});
}

QString RecordNumbers::nextPopulationNo() {
    return nextNumber(InitColumn::PopNo,
                      {QStringLiteral("SELECT 1 FROM pop_tran WHERE POP_NO = ?")});
}

QStringList RecordNumbers::nextPopulationNos(int count) {
    QStringList numbers;
    if (count <= 0)
        return numbers;
    Transaction tx(m_db);
    const QVariantMap row = settingsRow(m_site);
    const QString columnName = initColumnName(InitColumn::PopNo);
    QString counter = row.value(columnName).toString();
    const QString prefix = m_site.orgCode() + QLatin1Char('-') +
                           row.value(QStringLiteral("MACHINE_NO")).toString() + QLatin1Char('-');
    // The numbers of this site and machine already in use, read once instead of one probe each.
    QSet<QString> taken;
    {
        SqlQuery q(m_db,
                   QStringLiteral("SELECT POP_NO FROM pop_tran WHERE substr(POP_NO, 1, ?) = ?"));
        q.bind(int(prefix.size())).bind(prefix).exec();
        while (q.next())
            taken.insert(q.value(0).toString());
    }
    numbers.reserve(count);
    for (qint64 tries = 0; numbers.size() < count; ++tries) {
        if (tries >= 100'000'000)
            throw DbError(QStringLiteral("เลขที่ %1 ถูกใช้หมดแล้ว").arg(columnName));
        counter = counterAfter(counter, 8, columnName);
        const QString candidate = prefix + counter;
        if (!taken.contains(candidate)) {
            taken.insert(candidate);
            numbers << candidate;
        }
    }
    SqlQuery(m_db, QStringLiteral("UPDATE pap_init SET %1 = ?").arg(columnName))
        .bind(counter)
        .exec();
    tx.commit();
    return numbers;
}

QString RecordNumbers::nextTranNo() {
    // VIA screenings take their numbers from this counter too, so they are checked as well.
    return nextNumber(InitColumn::ActivityNo,
                      {QStringLiteral("SELECT 1 FROM pap_lab_sub WHERE TRAN_NO = ?"),
                       QStringLiteral("SELECT 1 FROM pap_tr WHERE TRAN_NO = ?"),
                       QStringLiteral("SELECT 1 FROM refer_tran WHERE TR_NO = ?"),
                       QStringLiteral("SELECT 1 FROM pap_activity WHERE TR_NO = ?"),
                       QStringLiteral("SELECT 1 FROM via_tran WHERE TR_NO = ?")});
}

QString RecordNumbers::nextCodeListCode() {
    Transaction tx(m_db);
    const QVariantMap row = settingsRow(m_site);
    const QString counter = counterAfter(row.value(QStringLiteral("SET_CODE")).toString(), 4,
                                         QStringLiteral("SET_CODE"));
    m_site.writeInit({{InitColumn::SetCode, counter}});
    tx.commit();
    return m_site.orgCode() + row.value(QStringLiteral("MACHINE_NO")).toString() + counter;
}

}  // namespace velmora
