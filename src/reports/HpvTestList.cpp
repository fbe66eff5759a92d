/*
 * Reads the HPV test list straight from hpv_tran as text lines. The lines are a header row, then
 * one row per test within the optional collection dates, unit and laboratory, ordered by
 * collection date and then test number. Dates come out in short Thai form and the name is joined
 * from its parts. The method, result and next step are turned into words.
 */
#include "HpvTestList.h"

#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "platform/ThaiCalendar.h"
#include "records/DataModule.h"
#include "records/HpvTriage.h"
#include "records/Schema.h"

namespace velmora {

namespace hpvt = db::hpv_tran;

QVector<QStringList> HpvTestList::lines(DataModule& dm, const HpvTestListCriteria& criteria) {
    QVector<QStringList> out{
        {QStringLiteral("เลขที่การตรวจ"), QStringLiteral("วันที่เก็บตัวอย่าง"), QStringLiteral("หน่วยบริการ"),
         QStringLiteral("เลขประจำตัวประชาชน"), QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("อายุ"),
         QStringLiteral("วิธีเก็บ"), QStringLiteral("เลขที่หลอด"), QStringLiteral("ห้องปฏิบัติการ"),
         QStringLiteral("วันที่รายงานผล"), QStringLiteral("ผลการตรวจ"), QStringLiteral("ขั้นตอนต่อไป"),
         QStringLiteral("กำหนด")}};
    // Each criterion that is set adds one clause and one value in the same order, so the
    // placeholders and the bound values line up. With none set, every test is read.
    QStringList where;
    QVariantList values;
    if (criteria.from.isValid()) {
        where << QStringLiteral("COLLECT_DATE >= ?");
        values << dbDate(criteria.from);
    }
    if (criteria.to.isValid()) {
        where << QStringLiteral("COLLECT_DATE <= ?");
        values << dbDate(criteria.to);
    }
    if (!criteria.unit.isEmpty()) {
        where << QStringLiteral("HOSPITAL_CODE = ?");
        values << criteria.unit;
    }
    if (!criteria.lab.isEmpty()) {
        where << QStringLiteral("LAB_CODE = ?");
        values << criteria.lab;
    }
    SqlQuery q(dm.db(), QStringLiteral("SELECT TR_NO, COLLECT_DATE, HOSPITAL_CODE, ID_NO, "
                                       "TITLE_NAME, FIRST_NAME, LAST_NAME, AGE, COLLECT_METHOD, "
                                       "SPECIMEN_NO, LAB_CODE, REPORT_DATE, RESULT, NEXT_STEP, "
                                       "NEXT_DUE FROM hpv_tran") +
                            (where.isEmpty() ? QString()
                                             : QStringLiteral(" WHERE ") +
                                                   where.join(QStringLiteral(" AND "))) +
                            QStringLiteral(" ORDER BY COLLECT_DATE, TR_NO"));
    for (const QVariant& v : values)
        q.bind(v);
    q.exec();
    while (q.next()) {
        // The self-sampling flag decides both the method text and the wording of the next step.
        const bool self = q.text(hpvt::COLLECT_METHOD) == QLatin1String("S");
        // A null age stays blank rather than printing 0. Likewise an empty method stays blank,
        // while any other non-S code reads as taken by staff.
        const QVariant age = q.value(hpvt::AGE);
        out << QStringList{
            q.text(hpvt::TR_NO),
            thaiDateShort(dateFromDb(q.value(hpvt::COLLECT_DATE))),
            q.text(hpvt::HOSPITAL_CODE),
            q.text(hpvt::ID_NO),
            fullName(q.text(hpvt::TITLE_NAME), q.text(hpvt::FIRST_NAME), q.text(hpvt::LAST_NAME)),
            age.isNull() ? QString() : QString::number(age.toInt()),
            q.text(hpvt::COLLECT_METHOD).isEmpty() ? QString()
            : self                                 ? QStringLiteral("เก็บเอง")
                   : QStringLiteral("เจ้าหน้าที่เก็บ"),
            q.text(hpvt::SPECIMEN_NO),
            q.text(hpvt::LAB_CODE),
            thaiDateShort(dateFromDb(q.value(hpvt::REPORT_DATE))),
            hpv::resultText(hpv::resultFromCode(q.text(hpvt::RESULT))),
            hpv::stepText(hpv::stepFromCode(q.text(hpvt::NEXT_STEP)), self),
            thaiDateShort(dateFromDb(q.value(hpvt::NEXT_DUE)))};
    }
    return out;
}

}  // namespace velmora
