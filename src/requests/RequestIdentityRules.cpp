#include "RequestIdentityRules.h"
#include "platform/SqlDialect.h"

#include "LastPapSmear.h"
#include "platform/Clock.h"
#include "platform/Guarded.h"
#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "platform/ThaiCalendar.h"
#include "records/DataModule.h"
#include "records/IdentityRules.h"
#include "records/Schema.h"

#include <QSqlRecord>

namespace velmora {

namespace {
RequestFocus focusOf(identity::BirthFocus focus) {
    switch (focus) {
        case identity::BirthFocus::Stay:
            return RequestFocus::Stay;
        case identity::BirthFocus::Day:
            return RequestFocus::BirthDay;
        case identity::BirthFocus::Month:
            return RequestFocus::BirthMonth;
        case identity::BirthFocus::None:
            break;
    }
    return RequestFocus::None;
}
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
        identity::warnFarFromToday(m_ui, QStringLiteral("บันทึกข้อมูลพื้นฐานการตรวจ Pap smear"),
                                   QStringLiteral("วันที่ป้ายเสมียร์"), obtain, Clock::today());
        computeAgeFromBirthYear();
    });
}

void RequestIdentityRules::computeAgeFromBirthYear() {
    if (const std::optional<int> age =
            identity::ageOn(m_record.text(pap::BIRTH_YEAR), m_record.date(pap::OBTAIN_DATE)))
        setAge(*age);
}

void RequestIdentityRules::setAge(int age) {
    m_record.set(pap::AGE, double(age));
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
                        MessageTone::Normal);
}

bool RequestIdentityRules::idTextValid(const QString& digits) {
    return identity::idValid(digits);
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
    // A wrong check digit is only a warning: the number stays, the focus moves on and her links
    // are still looked up.
    switch (identity::leaveId(m_ui, m_record.text(pap::ID_NO))) {
        case identity::IdLeave::Nothing:
            return true;
        case identity::IdLeave::Stay:
            return false;
        case identity::IdLeave::Link:
            break;
    }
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
            MessageTone::Normal, QStringLiteral("แสดง"), QStringLiteral("ไม่แสดง"));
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
        m_record.set(pap::TITLE_NAME,
                     textOrNull(identity::titleName(m_dm.codes(), m_record.text(pap::TITLE_CODE))));
    });
}

identity::BirthDate RequestIdentityRules::birthDate() const {
    return {m_record.text(pap::BIRTH_DAY), m_record.text(pap::BIRTH_MONTH),
            m_record.text(pap::BIRTH_YEAR)};
}

RequestFocus RequestIdentityRules::leaveBirthDayOrMonth() {
    if (!m_record.editing())
        return RequestFocus::None;
    return focusOf(identity::leaveBirthDayOrMonth(m_ui, birthDate()));
}

RequestFocus RequestIdentityRules::leaveBirthYear() {
    if (!m_record.editing())
        return RequestFocus::None;
    // The age counts from the smear date; the target group is warned of before the era.
    return focusOf(identity::leaveBirthYear(m_ui, birthDate(), m_record.date(pap::OBTAIN_DATE),
                                            [this](int age) { setAge(age); }));
}

void RequestIdentityRules::enterAge() {
    m_ageEntry.enter(m_record.value(pap::AGE));
}

void RequestIdentityRules::leaveAge() {
    if (!m_record.editing())
        return;
    const std::optional<int> year =
        m_ageEntry.leave(m_record.value(pap::AGE), m_record.date(pap::OBTAIN_DATE));
    if (!year)
        return;
    m_record.set(pap::BIRTH_DAY, QVariant());
    m_record.set(pap::BIRTH_MONTH, QVariant());
    m_record.set(pap::BIRTH_YEAR, QString::number(*year));
    showAge();
}

}  // namespace velmora
