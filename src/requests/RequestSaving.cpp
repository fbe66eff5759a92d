/*
 * Checks, writes and deletes a Pap smear request. firstFailedCheck runs its checks in a fixed
 * order, shows only the first failure's message and returns that step's number. write stamps the
 * export and birth fields, then writes the items, the row and the linked HPV step inside one
 * transaction, and marks both as saved only after the commit. remove refuses exported or reported
 * requests, asks for confirmation, then deletes the items, the row and the HPV link in one
 * transaction before clearing the form's state.
 */
#include "RequestSaving.h"

#include "platform/Clock.h"
#include "platform/Guarded.h"
#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "platform/Transaction.h"
#include "records/DataModule.h"
#include "records/HpvTriage.h"
#include "records/IdentityRules.h"
#include "records/Schema.h"

#include <optional>

namespace velmora {

namespace {
const QString kSaveCaption = QStringLiteral("เก็บข้อมูล");
const QString kDeleteCaption = QStringLiteral("ลบข้อมูลพื้นฐานการตรวจ Pap Smear");
const QString kExported =
    QStringLiteral("ไม่สามารถลบได้เนื่องจากมีการ Export ข้อมูลออกไปแล้ว  โปรดตรวจสอบ");
}  // namespace

namespace pap = db::pap_tran;

RequestSaving::RequestSaving(DataModule& dm, Interaction& ui, RequestRecord& record,
                             RequestItems& items)
    : m_dm(dm), m_ui(ui), m_record(record), m_items(items) {}

// The request's own TR_NO is excluded, so saving a request again with its own Pap No passes. Only
// the first matching request is kept in m_dupTrNo, and it is cleared up front so a pass leaves no
// stale number.
bool RequestSaving::validPapNo(const QString& papNo, const QString& trNo, const QString& unitCode) {
    m_dupTrNo.clear();
    // Empty texts are bound as such: a NULL would match nothing where the system matches ''.
    SqlQuery q(m_dm.db(), QStringLiteral("SELECT TR_NO FROM pap_tran WHERE PAP_NO = ? AND "
                                         "TR_NO <> ? AND HOSPITAL_CODE = ?"));
    q.bind(papNo.isNull() ? QStringLiteral("") : papNo)
        .bind(trNo.isNull() ? QStringLiteral("") : trNo)
        .bind(unitCode.isNull() ? QStringLiteral("") : unitCode)
        .exec();
    if (!q.next())
        return true;
    m_dupTrNo = q.text(pap::TR_NO);
    return false;
}

// The checks sit in an immediately run lambda, so each return stops at the first failure. Some
// step numbers are shared (2 for both the date and the unit, 15 for both specimen cases), so a
// caller cannot tell those apart by number alone.
int RequestSaving::firstFailedCheck() {
    struct Failure {
        int step;
        QString caption, text;
        MessageTone tone;
    };
    const RequestView request = m_record.request();
    const IdentityView woman = request.woman();
    auto failed = [&]() -> std::optional<Failure> {
        const QString papNo = request.papNo();
        // A blank or whitespace-only Pap No skips the duplicate query entirely.
        if (!papNo.trimmed().isEmpty() &&
            !validPapNo(papNo, request.trNo(), request.hospitalCode()))
            return Failure{1, QStringLiteral("Pap no"),
                           QStringLiteral("โปรดระบุ Pap No ที่ไม่ซ้ำกันในระบบ"), MessageTone::Red};
        // A request without its smear date would drop out of every report by date.
        if (!request.obtainDate().isValid())
            return Failure{2, kSaveCaption, QStringLiteral("โปรดระบุวันที่ป้ายเสมียร์"), MessageTone::Red};
        if (request.hospitalCode().trimmed().isEmpty())
            return Failure{2, kSaveCaption, QStringLiteral("โปรดระบุหน่วยป้ายเสมียร์"),
                           MessageTone::Red};
        // The ID must be exactly 13 characters after trimming; its content is not checked here.
        if (woman.idNo().trimmed().size() != 13)
            return Failure{3, kSaveCaption, QStringLiteral("โปรดระบุเลขประจำตัวประชาชน"),
                           MessageTone::Red};
        if (woman.firstName().trimmed().isEmpty())
            return Failure{4, kSaveCaption, QStringLiteral("โปรดระบุชื่อ"), MessageTone::Red};
        if (woman.lastName().trimmed().isEmpty())
            return Failure{5, kSaveCaption, QStringLiteral("โปรดระบุนามสกุล"), MessageTone::Red};
        // The age is read as a raw variant so that a missing age (null) is told apart from an age
        // that is present but out of range.
        const QVariant age = m_record.value(pap::AGE);
        if (age.isNull())
            return Failure{6, kSaveCaption, QStringLiteral("โปรดระบุอายุหรือวันเดือนปีเกิด"),
                           MessageTone::Red};
        if (!identity::ageAcceptable(age.toDouble()))
            return Failure{7, kSaveCaption, QStringLiteral("โปรดระบุอายุหรือวันเดือนปีเกิดที่ถูกต้อง"),
                           MessageTone::Red};
        // The birth year is required even when an age was given.
        if (woman.birthYear().trimmed().isEmpty())
            return Failure{8, kSaveCaption, QStringLiteral("โปรดระบุอายุหรือวันเดือนปีเกิด"),
                           MessageTone::Red};
        // The "O" reason code needs its other-reason code as well; other codes pass.
        if (request.checkupScr() == QLatin1String("O") && request.checkupOtherCode().isEmpty())
            return Failure{9, kSaveCaption, QStringLiteral("โปรดระบุรหัสเหตุผลที่ผู้ป่วยมาตรวจ Pap smear"),
                           MessageTone::Red};
        const QString lmpCode = request.lmpCode();
        const QDate lmp = request.lmp();
        const QDate obtain = request.obtainDate();
        // These two boxes are captioned with the column's name.
        if (lmpCode == QLatin1String("D") && !lmp.isValid())
            return Failure{10, pap::LMP, QStringLiteral("โปรดระบุ LMP Date"), MessageTone::Red};
        // lmpYears() is tested as a truth value, so zero years fails this step like a missing
        // value.
        if (lmpCode == QLatin1String("Y") && !request.lmpYears())
            return Failure{11, pap::LMP, QStringLiteral("โปรดระบุจำนวนปีที่หมดประจำเดือนแล้ว"),
                           MessageTone::Red};
        // Only an LMP strictly after the smear date fails; the same day passes.
        if (lmp.isValid() && obtain.isValid() && lmp > obtain)
            return Failure{12, kLmpCaption, kLmpText, MessageTone::Red};
        const QDate prev = request.prevPapDate();
        // Only the calendar years are compared. A previous Pap on 2018-12-31 with a smear on
        // 2024-01-01 gives 6 and passes, while a smear on 2025-01-01 gives 7 and fails. This step
        // shows its message in the Normal tone but still stops the save.
        if (prev.isValid() && obtain.isValid() &&
            (prev > obtain || obtain.year() - prev.year() > 6))
            return Failure{13, kLastPapCaption, kLastPapText, MessageTone::Normal};
        if (request.performCode().isEmpty())
            return Failure{14, QStringLiteral("ชื่อผู้ทำสเมียร์"), QStringLiteral("โปรดระบุผู้ทำสเมียร์ "),
                           MessageTone::Red};
        switch (m_items.checkSpecimens()) {
            case RequestItems::Check::MissingNote:
                return Failure{15, kSaveCaption, QStringLiteral("โปรดระบุหมายเหตุของชนิดตัวอย่างที่ป้าย"),
                               MessageTone::Red};
            case RequestItems::Check::NoneTicked:
                return Failure{15, QStringLiteral("ชนิดตัวอย่างที่ป้าย"),
                               QStringLiteral("โปรดระบุชนิดตัวอย่างที่ป้ายอย้างน้อยหนึ่งตัวอย่าง"),
                               MessageTone::Red};
            case RequestItems::Check::Ok:
                break;
        }
        // Any treatment result other than Ok gives the same note message.
        if (m_items.checkTreatments() != RequestItems::Check::Ok)
            return Failure{16, kSaveCaption, QStringLiteral("โปรดระบุหมายเหตุของ Treatment"),
                           MessageTone::Red};
        return std::nullopt;
    }();
    if (!failed)
        return 0;
    m_ui.messageBox(failed->caption, failed->text, failed->tone);
    return failed->step;
}

void RequestSaving::write() {
    RequestView request = m_record.request();
    IdentityView woman = request.woman();
    // The export stamp and the birth string are set on the row before the transaction opens, so
    // they go out with the row's write.
    request.exportAgain();
    woman.setBirthString(identity::birthString(woman.birthParts()));
    // Items and the request land together or not at all; the pending state is only given up
    // after the commit, so a failed save leaves everything on the form to be saved again.
    Transaction tx(m_dm.db());
    m_items.write(m_dm.db());
    request.setUpdated(Clock::now());
    m_record.row().write(m_dm.db());
    // The HPV step runs after the row is written and inside the same transaction, using the
    // HPV_TR_NO as the row now holds it.
    hpv::HpvSteps::afterLinkedWrite(m_dm.db(), woman.idNo(),
                                    m_record.row().text(db::pap_tran::HPV_TR_NO));
    tx.commit();
    m_items.markSaved();
    m_record.row().markSaved();
}

// Without a TR_NO there is nothing stored to delete: false is returned at once and no message is
// shown.
bool RequestSaving::remove() {
    const RequestView request = m_record.request();
    const QString trNo = request.trNo();
    if (trNo.isEmpty())
        return false;
    // removed stays false on every refusal, on a declined confirmation, and whenever the guarded
    // body stops before its end.
    bool removed = false;
    guarded(m_ui, [&] {
        const bool exported = request.exported();
        // An exported request with no manual number is refused here, before the result query runs.
        // One with a manual number goes on to the report check and is then refused at the exported
        // check below.
        if (exported && request.manualNo().isEmpty()) {
            m_ui.messageBox(kDeleteCaption, kExported, MessageTone::Red);
            return;
        }
        // Both a NULL and an empty REPORT_DATE count as unreported.
        const QVariant reported =
            scalar(m_dm.db(),
                   QStringLiteral(
                       "SELECT count(*) FROM pap_lab WHERE TR_NO = ? AND REPORT_DATE IS NOT NULL "
                       "AND REPORT_DATE <> ''"),
                   {trNo});
        if (reported.toInt() > 0) {
            m_ui.messageBox(
                kDeleteCaption,
                QStringLiteral("ไม่สามารถลบได้เนื่องจากมีข้อมูลบันทึกผลทางเซลล์วิทยาแล้ว  โปรดตรวจสอบ"),
                MessageTone::Red);
            return;
        }
        if (exported) {
            m_ui.messageBox(kDeleteCaption, kExported, MessageTone::Red);
            return;
        }
        const QString question = QStringLiteral("ลบข้อมูลพื้นฐานการตรวจ Pap Smear ของผู้รับบริการชื่อ ") +
                                 request.woman().fullName() + QStringLiteral(" โปรดยืนยันการลบข้อมูลนี้");
        // Only the answer 1 goes ahead; any other answer leaves the request as it is.
        if (m_ui.questionBox(kDeleteCaption, question, MessageTone::Normal) != 1)
            return;
        // The ID and HPV_TR_NO are read before the delete, because the row is removed and then
        // cleared.
        const QString idNo = request.woman().idNo();
        const QString hpvTrNo = m_record.row().text(db::pap_tran::HPV_TR_NO);
        Transaction tx(m_dm.db());
        RequestItems::removeAll(m_dm.db(), trNo);
        m_record.row().remove(m_dm.db());
        hpv::HpvSteps::afterLinkedWrite(m_dm.db(), idNo, hpvTrNo);
        tx.commit();
        // The form is cleared only after the commit, so a failed delete leaves the request on
        // screen.
        m_record.row().clear();
        m_items.clear();
        m_record.setState(RequestRecord::State::NoRequest);
        removed = true;
    });
    return removed;
}

}  // namespace velmora
