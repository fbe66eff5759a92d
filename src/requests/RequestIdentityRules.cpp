/*
 * Ties the shared identity rules to a request's columns and adds the request's own links.
 * leaveIdNo runs the ID rules, then linkIdentity looks for her other request in the smear year and
 * offers to show it. Otherwise it fills the identity from an earlier request and from the
 * population register, picks up an HPV test awaiting triage, and copies her last Pap smear into a
 * new request. Age changes from the birth year, the smear date or the age box end in showAge,
 * which checks the bands read by loadAgeBands. The record, data module and interaction are shared
 * references, so each rule acts on the form's live row.
 */
#include "RequestIdentityRules.h"
#include "platform/SqlDialect.h"

#include "LastPapSmear.h"
#include "platform/Clock.h"
#include "platform/Guarded.h"
#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "platform/ThaiCalendar.h"
#include "records/DataModule.h"
#include "records/HpvTriage.h"
#include "records/IdentityRules.h"
#include "records/Schema.h"

#include <QSqlRecord>

namespace velmora {

namespace {
// Maps the shared birth-rule focus onto the request form's focus; BirthFocus::None leaves the
// switch and becomes RequestFocus::None.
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
    // Cleared first, so reading the bands again replaces them rather than appending a second copy.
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
        // The age is counted from the smear date. An empty or invalid date skips both the
        // far-from-today warning and the recount.
        const QDate obtain = m_record.request().obtainDate();
        if (!obtain.isValid())
            return;
        identity::warnFarFromToday(m_ui, QStringLiteral("บันทึกข้อมูลพื้นฐานการตรวจ Pap smear"),
                                   QStringLiteral("วันที่ป้ายเสมียร์"), obtain, Clock::today());
        computeAgeFromBirthYear();
    });
}

void RequestIdentityRules::computeAgeFromBirthYear() {
    // ageOn yields no value when the birth year or smear date cannot give an age; the stored age
    // then stays as it was.
    if (const std::optional<int> age =
            identity::ageOn(m_record.woman().birthYear(), m_record.request().obtainDate()))
        setAge(*age);
}

void RequestIdentityRules::setAge(int age) {
    m_record.woman().setAge(age);
    showAge();
}

bool RequestIdentityRules::validPapAge(double age) const {
    // A band admits its lower end and anything below its upper end. With a band 30 to 60, ages 30
    // and 59.5 pass and 60 fails. A band whose ends are equal, such as 65 to 65, still admits 65
    // through the equality test.
    for (const AgeBand& b : m_ageBands)
        if (age == b.from || (b.from <= age && age < b.to))
            return true;
    return false;
}

void RequestIdentityRules::showAge() {
    const QVariant age = m_record.value(pap::AGE);
    // A null age raises no warning; only a value outside every band does.
    if (!age.isNull() && !validPapAge(age.toDouble()))
        m_ui.messageBox(QStringLiteral("อายุผู้รับบริการ"), QStringLiteral("อายุไม่อยู่ในกลุ่มเป้าหมาย"),
                        MessageTone::Normal);
}

bool RequestIdentityRules::idTextValid(const QString& digits) {
    return identity::idValid(digits);
}

bool RequestIdentityRules::leaveIdNo() {
    // Cleared on every leave, so a request named by an earlier leave is never loaded again by this
    // one.
    m_showTrNo.clear();
    if (!m_record.editing())
        return true;
    // A wrong check digit is only a warning: the number stays, the focus moves on and her links
    // are still looked up.
    switch (identity::leaveId(m_ui, m_record.woman().idNo())) {
        case identity::IdLeave::Nothing:
            return true;
        case identity::IdLeave::Stay:
            return false;
        case identity::IdLeave::Link:
            break;
    }
    // Only the Link outcome reaches the lookups. Their database errors are handled by guarded, and
    // the focus still moves on.
    guarded(m_ui, [this] { linkIdentity(); });
    return true;
}

void RequestIdentityRules::linkIdentity() {
    RequestView request = m_record.request();
    const QString id = request.woman().idNo();
    const QString trNo = request.trNo();
    const QDate obtain = request.obtainDate();
    // Another request of hers in the smear date's calendar year, at any unit.
    m_dupTrNo.clear();
    QVariantMap source;
    // The window is the smear date's calendar year: for a smear in year Y, from 1 January of Y up
    // to, but not including, 1 January of Y+1. Without a valid smear date no same-year check is
    // made.
    if (obtain.isValid()) {
        SqlQuery same(m_dm.db(),
                      QStringLiteral("SELECT * FROM pap_tran WHERE ID_NO = ? AND TR_NO <> ? AND "
                                     "OBTAIN_DATE >= ? AND OBTAIN_DATE < ?"));
        // A null TR_NO is bound as an empty string, because in SQL `TR_NO <> NULL` is never true
        // and would match no rows; a new request without a number would otherwise find nothing.
        same.bind(id)
            .bind(trNo.isNull() ? QStringLiteral("") : trNo)
            .bind(dbDate(QDate(obtain.year(), 1, 1)))
            .bind(dbDate(QDate(obtain.year() + 1, 1, 1)))
            .exec();
        source = firstRow(same);
        if (!source.isEmpty())
            m_dupTrNo = source.value(pap::TR_NO).toString();
    }
    // With no same-year request, any earlier request of hers fills the form first and the register
    // afterwards. The register's copy is applied last, so it wins.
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
        // Answer 1 names the same-year request for the form to load. Returning here skips the HPV
        // link, the last Pap smear and the badge, since the new entry will be dropped.
        if (shown == 1) {
            m_showTrNo = m_dupTrNo;
            return;
        }
        // The register goes first here, and updateProfile fills only while the first name is
        // empty. The same-year row therefore fills only what the register left unnamed.
        checkPopulation();
        updateProfile(source);
    }
    // A new smear of a woman whose HPV test waits for its triage is that triage.
    if (m_record.state() == RequestRecord::State::Add &&
        m_record.row().text(pap::HPV_TR_NO).isEmpty())
        if (const QString test = hpv::HpvSteps::awaitingTriage(m_dm.db(), id); !test.isEmpty())
            m_record.set(pap::HPV_TR_NO, test);
    // Only a new request takes over her last Pap smear, searched relative to this smear date. An
    // edited request keeps its stored previous-smear columns.
    if (m_record.state() == RequestRecord::State::Add) {
        const LastPapSmear last = findLastPapSmear(m_dm, id, obtain);
        if (last.found) {
            request.setPrevPapCode(QStringLiteral("C"));
            request.setPrevPapDate(last.date);
            request.setPrevPapNo(last.number);
            request.setPrevResult(last.result);
        }
    }
    showPopulationBadge();
}

void RequestIdentityRules::copyIdentity(const IdentityView& source) {
    m_record.woman().copyFrom(source);
    leaveBirthYear();  // the birth date checked, the age counted, a Christian-era year warned of
}

void RequestIdentityRules::updateProfile(const QVariantMap& source) {
    // An earlier request fills only a form whose name is still empty.
    if (!m_record.editing() || source.isEmpty() || !m_record.woman().firstName().isEmpty())
        return;
    copyIdentity(IdentityView(pap::table, source));
}

void RequestIdentityRules::checkPopulation() {
    if (!m_record.editing())
        return;
    const QString id = m_record.woman().idNo();
    if (id.isEmpty())
        return;
    // Ordered by POP_NO, so when she is registered more than once the first number's row is the
    // one copied.
    SqlQuery q(m_dm.db(), QStringLiteral("SELECT * FROM pop_tran WHERE ID_NO = ? ORDER BY POP_NO"));
    q.bind(id).exec();
    // The register wins over what an earlier request gave.
    if (q.next())
        copyIdentity(IdentityView(db::pop_tran::table, q.record()));
}

void RequestIdentityRules::showPopulationBadge() {
    const QString id = m_record.woman().idNo();
    // An empty ID is never a member and sends no count query.
    m_member =
        !id.isEmpty() &&
        scalar(m_dm.db(), QStringLiteral("SELECT count(*) FROM pop_tran WHERE ID_NO = ?"), {id})
                .toInt() > 0;
    m_hpvLine = hpv::HpvSteps::openStepLine(m_dm.db(), id);
}

void RequestIdentityRules::leaveTitle() {
    if (!m_record.editing())
        return;
    guarded(m_ui, [this] {
        IdentityView woman = m_record.woman();
        woman.setTitleName(identity::titleName(m_dm.codes(), woman.titleCode()));
    });
}

RequestFocus RequestIdentityRules::leaveBirthDayOrMonth() {
    if (!m_record.editing())
        return RequestFocus::None;
    return focusOf(identity::leaveBirthDayOrMonth(m_ui, m_record.woman().birthParts()));
}

RequestFocus RequestIdentityRules::leaveBirthYear() {
    if (!m_record.editing())
        return RequestFocus::None;
    // The age counts from the smear date; the target group is warned of before the era.
    return focusOf(identity::leaveBirthYear(m_ui, m_record.woman().birthParts(),
                                            m_record.request().obtainDate(),
                                            [this](int age) { setAge(age); }));
}

void RequestIdentityRules::enterAge() {
    m_ageEntry.enter(m_record.value(pap::AGE));
}

void RequestIdentityRules::leaveAge() {
    if (!m_record.editing())
        return;
    const std::optional<int> year =
        m_ageEntry.leave(m_record.value(pap::AGE), m_record.request().obtainDate());
    if (!year)
        return;
    // The birth date becomes the year alone.
    m_record.woman().setBirthParts({QString(), QString(), QString::number(*year)});
    showAge();
}

}  // namespace velmora
