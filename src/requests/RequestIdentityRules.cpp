#include "RequestIdentityRules.h"
#include "platform/SqlDialect.h"

#include "LastPapSmear.h"
#include "platform/Clock.h"
#include "platform/Guarded.h"
#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "platform/ThaiCalendar.h"
#include "records/DataModule.h"
#include "records/Schema.h"

#include <QSqlRecord>
#include <cmath>

namespace velmora {

namespace {
const QString kBirthCaption = QStringLiteral("วันเดือนปีเกิด");
const QString kBirthText = QStringLiteral("วันเดือนปีเกิดไม่ถูกต้อง  โปรดตรวจสอบ");
const QString kPlain;
}  // namespace

namespace pap = db::pap_tran;

RequestIdentityRules::RequestIdentityRules(DataModule& dm, Interaction& ui, RequestRecord& record)
    : m_dm(dm), m_ui(ui), m_record(record) {}

void RequestIdentityRules::loadAgeBands() {
    m_ageBands.clear();
    SqlQuery q(m_dm.db(),
               QStringLiteral("SELECT FROM_AGE, TO_AGE FROM pap_age "
                              "WHERE TR_TYPE = 'PAP' ORDER BY ") +
                   SqlDialect::forDatabase(m_dm.db()).orderBy(QStringLiteral("FROM_AGE, TO_AGE")));
    q.exec();
    while (q.next())
        m_ageBands << AgeBand{q.value(0).toDouble(), q.value(1).toDouble()};
}

void RequestIdentityRules::leaveObtainDate() {
    if (!m_record.editing())
        return;
    guarded(m_ui, [this] {
        const QDate obtain = m_record.date(pap::OBTAIN_DATE);
        if (!obtain.isValid())
            return;
        const QDate today = Clock::today();
        if (std::abs(obtain.daysTo(today)) > 365)
            m_ui.messageBox(QStringLiteral("บันทึกข้อมูลพื้นฐานการตรวจ Pap smear"),
                            QStringLiteral("วันที่ในเครื่องของท่านปัจจุบัน เป็น วันที่ ") +
                                thaiDateShort(today) +
                                QStringLiteral(" ถูกต้องหรือไม่ ถ้าถูกต้องแล้ว  โปรดตรวจสอบวันที่ป้ายเสมียร์"),
                            kPlain);
        computeAgeFromBirthYear();
    });
}

void RequestIdentityRules::computeAgeFromBirthYear() {
    const QString year = m_record.text(pap::BIRTH_YEAR).trimmed();
    const QDate obtain = m_record.date(pap::OBTAIN_DATE);
    bool ok = false;
    const int be = year.toInt(&ok);
    if (year.isEmpty() || !ok || !obtain.isValid())
        return;
    m_record.set(pap::AGE, double(yearsSinceBirthYear(be - kBuddhistEraOffset, obtain)));
    showAge();
}

bool RequestIdentityRules::validPapAge(double age) const {
    for (const AgeBand& b : m_ageBands)
        if (age == b.from || (b.from <= age && age < b.to))
            return true;
    return false;
}

void RequestIdentityRules::showAge() {
    const QVariant age = m_record.value(pap::AGE);
    if (!age.isNull() && !validPapAge(age.toDouble()))
        m_ui.messageBox(QStringLiteral("อายุผู้รับบริการ"), QStringLiteral("อายุไม่อยู่ในกลุ่มเป้าหมาย"),
                        kPlain);
}

bool RequestIdentityRules::idTextValid(const QString& digits) {
    return isValidNationalId(digits);
}

const QStringList& RequestIdentityRules::identityColumns() {
    static const QStringList columns = {
        pap::FIRST_NAME,   pap::LAST_NAME,  pap::BIRTH_DAY,   pap::BIRTH_MONTH, pap::BIRTH_YEAR,
        pap::BIRTH_STRING, pap::ADDRESS,    pap::MOO_NO,      pap::AREA_CODE,   pap::TEL_NO,
        pap::TITLE_CODE,   pap::TITLE_NAME, pap::LAW_ADDRESS, pap::LAW_MOO_NO,  pap::LAW_AREA_CODE};
    return columns;
}

bool RequestIdentityRules::leaveIdNo() {
    m_showTrNo.clear();
    if (!m_record.editing())
        return true;
    const QString id = m_record.text(pap::ID_NO);
    if (id.isEmpty())
        return true;
    if (id.size() != 13) {
        m_ui.errorBox(QStringLiteral("โปรดระบุเลขประจำตัวประชาชนให้ครบ 13 หลัก"));
        return false;
    }
    // A wrong check digit is only a warning, as on the population form: the number stays, the
    // focus moves on and her links are still looked up.
    if (!isValidNationalId(id))
        m_ui.messageBox(QStringLiteral("เลขประจำตัวประชาชน"),
                        QStringLiteral("เลขประจำตัวประชาชนไม่ถูกต้อง"), kPlain);
    guarded(m_ui, [this] { linkIdentity(); });
    return true;
}

void RequestIdentityRules::linkIdentity() {
    const QString id = m_record.text(pap::ID_NO);
    const QString trNo = m_record.text(pap::TR_NO);
    const QDate obtain = m_record.date(pap::OBTAIN_DATE);
    // Another request of hers in the smear date's calendar year, at any unit.
    m_dupTrNo.clear();
    QVariantMap source;
    if (obtain.isValid()) {
        SqlQuery same(m_dm.db(),
                      QStringLiteral("SELECT * FROM pap_tran WHERE ID_NO = ? AND TR_NO <> ? AND "
                                     "OBTAIN_DATE >= ? AND OBTAIN_DATE < ?"));
        same.bind(id)
            .bind(trNo.isNull() ? QStringLiteral("") : trNo)
            .bind(dbDate(QDate(obtain.year(), 1, 1)))
            .bind(dbDate(QDate(obtain.year() + 1, 1, 1)))
            .exec();
        source = firstRow(same);
        if (!source.isEmpty())
            m_dupTrNo = source.value(pap::TR_NO).toString();
    }
    if (m_dupTrNo.isEmpty()) {
        SqlQuery any(m_dm.db(),
                     QStringLiteral("SELECT * FROM pap_tran WHERE ID_NO = ? AND TR_NO <> ?"));
        any.bind(id).bind(trNo.isNull() ? QStringLiteral("") : trNo).exec();
        source = firstRow(any);
        updateProfile(source);
        checkPopulation();
    } else {
        const int shown = m_ui.questionBoxWithCaptions(
            QStringLiteral("เลขประจำตัวประชาชน"),
            QStringLiteral("เลขประจำตัวประชาชน ") + id +
                QStringLiteral(" เคยป้ายเสมียร์ในปีนี้แล้ว  ต้องการให้แสดงข้อมูลเดิมหรือไม่"),
            kPlain, QStringLiteral("แสดง"), QStringLiteral("ไม่แสดง"));
        if (shown == 1) {
            m_showTrNo = m_dupTrNo;
            return;
        }
        checkPopulation();
        updateProfile(source);
    }
    if (m_record.state() == RequestRecord::State::Add) {
        const LastPapSmear last = findLastPapSmear(m_dm, id, obtain);
        if (last.found) {
            m_record.set(pap::PREV_PAP_CODE, QStringLiteral("C"));
            m_record.set(pap::PREV_PAP_DATE, dbDate(last.date));
            m_record.set(pap::PREV_PAP_NO, textOrNull(last.number));
            m_record.set(pap::PREV_RESULT, textOrNull(last.result));
        }
    }
    showPopulationBadge();
}

void RequestIdentityRules::copyIdentity(const QVariantMap& source) {
    for (const QString& column : identityColumns())
        m_record.set(column, source.value(column));
    leaveBirthYear();  // the birth date checked, the age counted, a Christian-era year warned of
}

void RequestIdentityRules::updateProfile(const QVariantMap& source) {
    // An earlier request fills only a form whose name is still empty.
    if (!m_record.editing() || source.isEmpty() || !m_record.text(pap::FIRST_NAME).isEmpty())
        return;
    copyIdentity(source);
}

void RequestIdentityRules::checkPopulation() {
    if (!m_record.editing())
        return;
    const QString id = m_record.text(pap::ID_NO);
    if (id.isEmpty())
        return;
    SqlQuery q(m_dm.db(), QStringLiteral("SELECT * FROM pop_tran WHERE ID_NO = ? ORDER BY POP_NO"));
    q.bind(id).exec();
    const QVariantMap row = firstRow(q);
    // The register wins over what an earlier request gave.
    if (!row.isEmpty())
        copyIdentity(row);
}

void RequestIdentityRules::showPopulationBadge() {
    const QString id = m_record.text(pap::ID_NO);
    m_member =
        !id.isEmpty() &&
        scalar(m_dm.db(), QStringLiteral("SELECT count(*) FROM pop_tran WHERE ID_NO = ?"), {id})
                .toInt() > 0;
}

void RequestIdentityRules::leaveTitle() {
    if (!m_record.editing())
        return;
    guarded(m_ui, [this] {
        const QString code = m_record.text(pap::TITLE_CODE);
        m_record.set(pap::TITLE_NAME,
                     code.isEmpty() ? QVariant()
                                    : textOrNull(m_dm.codes().list(CodeListId::Title).desc(code)));
    });
}

RequestFocus RequestIdentityRules::leaveBirthDayOrMonth() {
    if (!m_record.editing())
        return RequestFocus::None;
    RequestFocus focus = RequestFocus::None;
    guarded(m_ui, [&] {
        const int r = birthDateFault(m_record.text(pap::BIRTH_DAY), m_record.text(pap::BIRTH_MONTH),
                                     m_record.text(pap::BIRTH_YEAR));
        if (r > 0) {
            m_ui.messageBox(kBirthCaption, kBirthText, kPlain);
            focus = r == 1 ? RequestFocus::BirthDay : RequestFocus::BirthMonth;
        }
    });
    return focus;
}

RequestFocus RequestIdentityRules::leaveBirthYear() {
    if (!m_record.editing())
        return RequestFocus::None;
    RequestFocus focus = leaveBirthDayOrMonth();
    guarded(m_ui, [&] {
        computeAgeFromBirthYear();
        bool ok = false;
        const int year = m_record.text(pap::BIRTH_YEAR).trimmed().toInt(&ok);
        if (ok && year < 2400)
            m_ui.messageBox(kBirthCaption, kBirthText, kPlain);
    });
    return focus;
}

void RequestIdentityRules::enterAge() {
    const QVariant age = m_record.value(pap::AGE);
    const double a = age.isNull() ? 0 : age.toDouble();
    m_ageOnEnter = a == std::floor(a) ? int(a) : 0;
}

void RequestIdentityRules::leaveAge() {
    if (!m_record.editing())
        return;
    const QVariant age = m_record.value(pap::AGE);
    if (age.isNull())
        return;
    const double a = age.toDouble();
    if (a != std::floor(a) || int(a) == m_ageOnEnter)
        return;
    m_ageOnEnter = int(a);
    m_record.set(pap::BIRTH_DAY, QVariant());
    m_record.set(pap::BIRTH_MONTH, QVariant());
    const QDate obtain = m_record.date(pap::OBTAIN_DATE);
    if (obtain.isValid())
        m_record.set(pap::BIRTH_YEAR, QString::number(birthYearFromAge(int(a), obtain)));
    showAge();
}

}  // namespace velmora
