/*
 * Search logic over hpv_tran for the HPV test search dialog. The dialog sets the public filter
 * fields, and search() turns each filled one into a WHERE condition. It then opens the result with
 * three computed display columns. The constructor calls open(), which sets both dates to today and
 * turns the date filter off. clear() empties the text filters and due-now but leaves the date
 * fields as they are.
 */
#include "HpvSearchDialogLogic.h"

#include "platform/Clock.h"
#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "records/DataModule.h"
#include "records/HpvTriage.h"
#include "records/IdentityRules.h"
#include "records/Schema.h"

namespace velmora {

namespace hpvt = db::hpv_tran;

HpvSearchDialogLogic::HpvSearchDialogLogic(DataModule& dm, Interaction& ui)
    : SearchLogic(dm.db(), ui) {
    open();
}

const QVector<SearchColumn>& HpvSearchDialogLogic::columns() {
    // Built once. full_name, result_name and step_name are not table columns; openResult fills
    // them for each row.
    static const QVector<SearchColumn> list = {
        {QStringLiteral("เลขที่การตรวจ"), hpvt::TR_NO},
        {QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("full_name")},
        {.title = QStringLiteral("อายุ"), .field = hpvt::AGE, .narrow = true},
        {QStringLiteral("วันที่เก็บตัวอย่าง"), hpvt::COLLECT_DATE, true},
        {QStringLiteral("เลขที่หลอด"), hpvt::SPECIMEN_NO},
        {QStringLiteral("ผลการตรวจ"), QStringLiteral("result_name")},
        {QStringLiteral("ขั้นตอนต่อไป"), QStringLiteral("step_name")},
        {QStringLiteral("กำหนด"), hpvt::NEXT_DUE, true},
    };
    return list;
}

void HpvSearchDialogLogic::open() {
    from = to = Clock::today();
    allDates = true;
}

void HpvSearchDialogLogic::clear() {
    trNo.clear();
    specimenNo.clear();
    idNo.clear();
    firstName.clear();
    lastName.clear();
    unit.clear();
    laboratory.clear();
    result.clear();
    nextStep.clear();
    dueNow = false;
}

bool HpvSearchDialogLogic::search() {
    SearchStatement s = newStatement();
    s.select = QStringLiteral("*");
    s.from = hpvt::table;
    // The date range applies only when allDates is off, and dateKind chooses between the
    // collection and report date.
    if (!allDates)
        s.where.addDateRange(
            dateKind == DateKind::Collected ? hpvt::COLLECT_DATE : hpvt::REPORT_DATE, from, to);
    if (!trNo.trimmed().isEmpty())
        s.where.add(QStringLiteral("TR_NO = ?"), {trNo.trimmed()});
    if (!specimenNo.trimmed().isEmpty())
        s.where.add(QStringLiteral("SPECIMEN_NO = ?"), {specimenNo.trimmed()});
    // Only the digits of the typed ID are compared, so separators typed in the box do not stop a
    // match.
    if (!idNo.trimmed().isEmpty())
        s.where.add(QStringLiteral("ID_NO = ?"), {identity::idDigits(idNo)});
    // Names are matched as prefixes and passed on untrimmed.
    if (!firstName.isEmpty())
        s.where.addNamePrefix(hpvt::FIRST_NAME, firstName);
    if (!lastName.isEmpty())
        s.where.addNamePrefix(hpvt::LAST_NAME, lastName);
    if (!unit.isEmpty())
        s.where.add(QStringLiteral("HOSPITAL_CODE = ?"), {unit});
    if (!laboratory.isEmpty())
        s.where.add(QStringLiteral("LAB_CODE = ?"), {laboratory});
    if (!result.isEmpty())
        s.where.add(QStringLiteral("RESULT = ?"), {result});
    if (!nextStep.isEmpty())
        s.where.add(QStringLiteral("NEXT_STEP = ?"), {nextStep});
    // Only the four steps still waiting on the woman count; Routine, Referred and None are left
    // out. Due means NEXT_DUE is today or earlier.
    if (dueNow) {
        // An open step whose day has come, on her latest test (a newer test answers an older one).
        s.where.add(QStringLiteral("NEXT_DUE <= ? AND NEXT_STEP IN (?, ?, ?, ?)"),
                    {dbDate(Clock::today()), hpv::stepCode(hpv::Step::RepeatTest),
                     hpv::stepCode(hpv::Step::Colposcopy), hpv::stepCode(hpv::Step::Triage),
                     hpv::stepCode(hpv::Step::RepeatInYear)});
        // Keeps a test only if the same ID has no later collection date. Two tests collected on
        // the same day both stay.
        s.where.add(
            QStringLiteral("NOT EXISTS (SELECT 1 FROM hpv_tran n WHERE n.ID_NO = "
                           "hpv_tran.ID_NO AND n.COLLECT_DATE > hpv_tran.COLLECT_DATE)"));
        s.orderBy = QStringLiteral("NEXT_DUE, TR_NO");
    }
    return openResult(
        s,
        {QStringLiteral("full_name"), QStringLiteral("result_name"), QStringLiteral("step_name")},
        [](SearchRow& r) {
            r.set(QStringLiteral("full_name"),
                  fullName(r.text(hpvt::TITLE_NAME), r.text(hpvt::FIRST_NAME),
                           r.text(hpvt::LAST_NAME)));
            const hpv::Result result = hpv::resultFromCode(r.text(hpvt::RESULT));
            r.set(QStringLiteral("result_name"), hpv::resultText(result));
            // The step text depends on self-sampling, which matches the letter's wording for
            // triage.
            r.set(QStringLiteral("step_name"),
                  hpv::stepText(hpv::stepFromCode(r.text(hpvt::NEXT_STEP)),
                                r.text(hpvt::COLLECT_METHOD) == QLatin1String("S")));
        });
}

}  // namespace velmora
