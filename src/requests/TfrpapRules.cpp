// The form's leave-rules (header, identity, age, unit, smear taker), the address buttons, the
// clinical choice groups and the registers opened from the form.
#include "TfrpapLogic.h"

#include "TfrpapLastPap.h"
#include "core/clock.h"
#include "core/guarded.h"
#include "core/interaction.h"
#include "core/sqlquery.h"
#include "core/textutil.h"
#include "core/thaicalendar.h"
#include "setup/TfrCenter2field2Logic.h"

#include <cmath>

namespace velmora {

namespace {
const QString kBirthCaption = QStringLiteral("วันเดือนปีเกิด");
const QString kBirthText = QStringLiteral("วันเดือนปีเกิดไม่ถูกต้อง  โปรดตรวจสอบ");
const QString kPlain;

QString col(const char* name) {
    return QString::fromLatin1(name);
}
}  // namespace

// ---- leave-rules ----

bool TfrpapLogic::valid_pap_no(const QString& papNo, const QString& trNo, const QString& unitCode) {
    // Cleared first, so a number left over from an earlier duplicate cannot survive a check that
    // finds this pap number unique; leavePapNo reads m_dupTrNo only after a false result.
    m_dupTrNo.clear();
    // Empty texts are bound as such: a NULL would match nothing where the system matches ''.
    SqlQuery q(m_dm.db(), QStringLiteral("SELECT TR_NO FROM pap_tran WHERE PAP_NO = ? AND "
                                         "TR_NO <> ? AND HOSPITAL_CODE = ?"));
    q.bind(papNo.isNull() ? QStringLiteral("") : papNo)
        .bind(trNo.isNull() ? QStringLiteral("") : trNo)
        .bind(unitCode.isNull() ? QStringLiteral("") : unitCode)
        .exec();
    // No other request in the same unit uses this pap number, since the current request's own
    // TR_NO is excluded, so the number counts as unique.
    if (!q.next())
        return true;
    // Only the first matching row's TR_NO is kept; dupTrNo() and leavePapNo offer that request to
    // the user.
    m_dupTrNo = q.text(QStringLiteral("TR_NO"));
    return false;
}

// An empty or unique pap number passes silently. A duplicate raises a question, and only the
// answer 1 drops the current add or edit and shows the other request instead.
void TfrpapLogic::leavePapNo() {
    if (!editing())
        return;
    guarded(m_ui, [this] {
        const QString papNo = text(col("PAP_NO"));
        if (papNo.isEmpty() || valid_pap_no(papNo, text(col("TR_NO")), text(col("HOSPITAL_CODE"))))
            return;
        const QString question = QStringLiteral("Pap No ") + papNo +
                                 QStringLiteral(" ซ้ำกันในระบบ  ต้องการให้แสดงข้อมูล Pap No เดียวกันนี้");
        if (m_ui.ShowDlg2Button(QStringLiteral("Pap no"), question, kPlain) != 1)
            return;
        // Copied before cancel_tran runs, so load receives the number found here whatever the
        // cancel does to the form's members.
        const QString dup = m_dupTrNo;
        // The open add or edit ends before the duplicate is loaded in browse state.
        cancel_tran();
        load(dup);
    });
}

void TfrpapLogic::leaveObtainDate() {
    if (!editing())
        return;
    guarded(m_ui, [this] {
        const QDate obtain = date(col("OBTAIN_DATE"));
        if (!obtain.isValid())
            return;
        // The warning fires when the smear date lies more than 365 days from today in either
        // direction. For example, a date two years in the past or one typed a year ahead both
        // warn.
        const QDate today = Clock::today();
        if (std::abs(obtain.daysTo(today)) > 365)
            m_ui.ShowDlg1Button(
                QStringLiteral("บันทึกข้อมูลพื้นฐานการตรวจ Pap smear"),
                QStringLiteral("วันที่ในเครื่องของท่านปัจจุบัน เป็น วันที่ ") + thai_date_short(today) +
                    QStringLiteral(" ถูกต้องหรือไม่ ถ้าถูกต้องแล้ว  โปรดตรวจสอบวันที่ป้ายเสมียร์"),
                kPlain);
        // The age is recomputed whether or not the date warning was shown, because the obtain date
        // feeds the age.
        computeAgeFromBirthYear();
    });
}

// The birth year is typed as a Buddhist-era year. It is shifted by kBuddhistEraOffset and passed
// with the obtain date to age_year_to_date. An empty or non-numeric year, or a missing obtain
// date, leaves AGE untouched.
void TfrpapLogic::computeAgeFromBirthYear() {
    const QString year = text(col("BIRTH_YEAR")).trimmed();
    const QDate obtain = date(col("OBTAIN_DATE"));
    bool ok = false;
    const int be = year.toInt(&ok);
    if (year.isEmpty() || !ok || !obtain.isValid())
        return;
    set(col("AGE"), double(age_year_to_date(be - kBuddhistEraOffset, obtain)));
    // The target-group warning follows every computed age.
    showAge();
}

// A band accepts ages from its lower bound up to, but not including, its upper bound. The equality
// test also lets a band whose bounds are equal accept that one value. For example, with a band
// from 30 to 60, ages 30 and 59.5 pass and 60 fails. With no bands loaded, every age fails.
bool TfrpapLogic::valid_papage(double age) const {
    for (const AgeBand& b : m_ageBands)
        if (age == b.from || (b.from <= age && age < b.to))
            return true;
    return false;
}

void TfrpapLogic::showAge() {
    const QVariant age = value(col("AGE"));
    // A null AGE never warns; only a present age outside every band does.
    if (!age.isNull() && !valid_papage(age.toDouble()))
        m_ui.ShowDlg1Button(QStringLiteral("อายุผู้รับบริการ"), QStringLiteral("อายุไม่อยู่ในกลุ่มเป้าหมาย"),
                            kPlain);
}

// Uses the same checksum test as leaveIdNo, so the colour and the leave-rule agree.
bool TfrpapLogic::idTextValid(const QString& digits) {
    return check_id13(digits);
}

// A false result keeps the focus in the ID box. An empty ID is accepted. The length is tested
// before the checksum, so a 12-digit entry gets the length message rather than the invalid-number
// one.
bool TfrpapLogic::leaveIdNo() {
    if (!editing())
        return true;
    const QString id = text(col("ID_NO"));
    if (id.isEmpty())
        return true;
    if (id.size() != 13) {
        m_ui.errorBox(QStringLiteral("โปรดระบุเลขประจำตัวประชาชนให้ครบ 13 หลัก"));
        return false;
    }
    if (!check_id13(id)) {
        m_ui.ShowDlg1Button(QStringLiteral("เลขประจำตัวประชาชน"),
                            QStringLiteral("เลขประจำตัวประชาชนไม่ถูกต้อง"), kPlain);
        return false;
    }
    // Identity linking runs only for an ID that passed both tests.
    guarded(m_ui, [this] { link_identity(); });
    return true;
}

void TfrpapLogic::link_identity() {
    // Here the woman's identity is tied to what is known of her: the same-year duplicate check,
    // the fills from her earlier request and from the population register, and the badge come
    // first; the last Pap smear is filled for a new request.
    if (m_state != State::Add)
        return;
    const LastPapSmear last =
        check_last_papsmear(m_dm, text(col("ID_NO")), date(col("OBTAIN_DATE")));
    // When no earlier smear is found, the previous-Pap boxes keep whatever was typed. A found one
    // sets the choice to "C" and fills its date, number and result.
    if (!last.found)
        return;
    set(col("PREV_PAP_CODE"), QStringLiteral("C"));
    set(col("PREV_PAP_DATE"), dbDate(last.date));
    set(col("PREV_PAP_NO"), textOrNull(last.number));
    set(col("PREV_RESULT"), textOrNull(last.result));
}

void TfrpapLogic::leaveTitle() {
    if (!editing())
        return;
    guarded(m_ui, [this] {
        // The title name comes from the Title code list's description for the code; an empty code
        // clears it.
        const QString code = text(col("TITLE_CODE"));
        set(col("TITLE_NAME"), code.isEmpty()
                                   ? QVariant()
                                   : textOrNull(m_dm.codes().list(CodeListId::Title).desc(code)));
    });
}

TfrpapLogic::Focus TfrpapLogic::leaveBirthDayOrMonth() {
    if (!editing())
        return Focus::None;
    Focus focus = Focus::None;
    guarded(m_ui, [&] {
        // A positive result from check_birth_date means the date is invalid. A result of 1 sends
        // the focus back to the day box, and any other positive value sends it to the month box.
        const int r = check_birth_date(text(col("BIRTH_DAY")), text(col("BIRTH_MONTH")),
                                       text(col("BIRTH_YEAR")));
        if (r > 0) {
            m_ui.ShowDlg1Button(kBirthCaption, kBirthText, kPlain);
            focus = r == 1 ? Focus::BirthDay : Focus::BirthMonth;
        }
    });
    return focus;
}

TfrpapLogic::Focus TfrpapLogic::leaveBirthYear() {
    if (!editing())
        return Focus::None;
    // Runs the day and month check first, and the focus it returns is the one this rule returns.
    // The age and year checks below never move the focus.
    Focus focus = leaveBirthDayOrMonth();
    guarded(m_ui, [&] {
        computeAgeFromBirthYear();
        bool ok = false;
        const int year = text(col("BIRTH_YEAR")).trimmed().toInt(&ok);
        // A numeric year below 2400 still warns after the age has been computed from it.
        if (ok && year < 2400)
            m_ui.ShowDlg1Button(kBirthCaption, kBirthText, kPlain);
    });
    return focus;
}

void TfrpapLogic::enterAge() {
    const QVariant age = value(col("AGE"));
    const double a = age.isNull() ? 0 : age.toDouble();
    // Only a whole age is remembered; a null or fractional age records 0. leaveAge compares
    // against this value to see whether the user typed a new age.
    m_ageOnEnter = a == std::floor(a) ? int(a) : 0;
}

void TfrpapLogic::leaveAge() {
    if (!editing())
        return;
    const QVariant age = value(col("AGE"));
    if (age.isNull())
        return;
    const double a = age.toDouble();
    // Only a whole age that differs from the value on entry rewrites the birth date. For example,
    // entering at 35 and leaving at 36 clears day and month and derives a birth year, while 35.5
    // or an unchanged 35 does nothing.
    if (a != std::floor(a) || int(a) == m_ageOnEnter)
        return;
    // Updated so that leaving the box again without a change does not clear the birth fields a
    // second time.
    m_ageOnEnter = int(a);
    set(col("BIRTH_DAY"), QVariant());
    set(col("BIRTH_MONTH"), QVariant());
    const QDate obtain = date(col("OBTAIN_DATE"));
    // Without an obtain date the birth year keeps its old text, although day and month are already
    // cleared.
    if (obtain.isValid())
        set(col("BIRTH_YEAR"), QString::number(age_to_year(int(a), obtain)));
    showAge();
}

void TfrpapLogic::leaveUnit() {
    // The unit boxes are only handled when the site records requests for many units.
    if (!editing() || !m_unitChoice)
        return;
    guarded(m_ui, [this] {
        const QString code = text(col("HOSPITAL_CODE"));
        if (code.isEmpty()) {
            set(col("HOSPITAL_NAME"), QVariant());
            set(col("HOS_AREA"), QVariant());
            return;
        }
        SqlQuery q(m_dm.db(),
                   QStringLiteral("SELECT TITLE, NAME, AREA FROM id_hospital WHERE CODE = ?"));
        q.bind(code).exec();
        QString title, name, area;
        // The national register is searched first; the local hospital list loaded by open or
        // defineLocalHospitals is only the fallback.
        if (q.next()) {
            title = q.text(QStringLiteral("TITLE"));
            name = q.text(QStringLiteral("NAME"));
            area = q.text(QStringLiteral("AREA"));
        } else {
            // A unit missing from the national register keeps the name the local list gives it
            // rather than none at all.
            for (const LocalHospital& h : m_hospitals)
                if (h.code == code) {
                    title = h.title;
                    name = h.name;
                    area = h.area;
                }
        }
        set(col("HOSPITAL_NAME"), textOrNull(title + QLatin1Char(' ') + name));
        set(col("HOS_AREA"), textOrNull(area));
    });
}

void TfrpapLogic::leavePerformer() {
    if (!editing())
        return;
    guarded(m_ui, [this] {
        // Joins the smear taker's PER_CODE row to its PER_POS parent to get the position's name.
        // No match, including an empty code, clears all three performer columns.
        SqlQuery q(
            m_dm.db(),
            QStringLiteral("SELECT a.ID_DESC, a.ID_PARENT, a.ID_OTHER_DESC, b.ID_DESC AS ID_NAME "
                           "FROM id_setup a, id_setup b WHERE a.ID_PARENT = b.ID_CODE "
                           "AND b.ID_TYPE = 'PER_POS' AND a.ID_TYPE = 'PER_CODE' "
                           "AND a.ID_CODE = ?"));
        q.bind(text(col("PERFORM_CODE"))).exec();
        if (!q.next()) {
            set(col("PERFORM_NAME"), QVariant());
            set(col("PERFORM_POS"), QVariant());
            set(col("PERFORM_POS_OTHER"), QVariant());
            return;
        }
        const QString other = q.text(QStringLiteral("ID_OTHER_DESC"));
        set(col("PERFORM_NAME"), textOrNull(q.text(QStringLiteral("ID_DESC"))));
        // The position keeps its whole code: the column is wide enough for the codes a site
        // adds itself.
        set(col("PERFORM_POS"), textOrNull(q.text(QStringLiteral("ID_PARENT"))));
        set(col("PERFORM_POS_OTHER"),
            textOrNull(other.isEmpty() ? q.text(QStringLiteral("ID_NAME")) : other));
    });
}

// ---- address ----

TfrpapLogic::Focus TfrpapLogic::pickArea(bool registration) {
    // Returns Stay when not editing or when the area picker is not confirmed with result 1. The
    // picker opens at the site's own area code.
    if (!editing())
        return Focus::Stay;
    const QVariantMap picked = m_ui.openScreen(QStringLiteral("TfrSelArea"),
                                               {{QStringLiteral("code"), m_dm.site().area_code()}});
    if (picked.value(QStringLiteral("result")).toInt() != 1)
        return Focus::Stay;
    set(registration ? col("LAW_AREA_CODE") : col("AREA_CODE"),
        textOrNull(picked.value(QStringLiteral("AREA_CODE")).toString()));
    // After a pick, the focus moves to the box that follows the address block: the reason group
    // after the registration address, the telephone after the other one.
    return registration ? Focus::ReasonGroup : Focus::Telephone;
}

void TfrpapLogic::copyFromRegistration() {
    // Address, moo and area are copied from the registration address into the current address only
    // while the copy command is enabled.
    if (!enabled(Command::CopyAddress))
        return;
    set(col("ADDRESS"), value(col("LAW_ADDRESS")));
    set(col("MOO_NO"), value(col("LAW_MOO_NO")));
    set(col("AREA_CODE"), value(col("LAW_AREA_CODE")));
}

void TfrpapLogic::copyFromPermanent() {
    // This is the opposite direction: the current address overwrites the registration address,
    // under the same enabled test.
    if (!enabled(Command::CopyAddress))
        return;
    set(col("LAW_ADDRESS"), value(col("ADDRESS")));
    set(col("LAW_MOO_NO"), value(col("MOO_NO")));
    set(col("LAW_AREA_CODE"), value(col("AREA_CODE")));
}

// ---- clinical choice groups ----

void TfrpapLogic::refresh_components() {
    if (!editing())
        return;
    // The last Pap smear only opens and closes its boxes (isOpen); nothing is cleared.
    if (text(col("CHECKUP_SCR")) == QLatin1String("S"))
        set(col("CHECKUP_OTHER_CODE"), QVariant());
    // "D" keeps the LMP date and clears the year, "R" clears both, and "Y" keeps the year and
    // clears the date. Any other code clears neither.
    const QString lmp = text(col("LMP_CODE"));
    if (lmp == QLatin1String("D")) {
        set(col("LMP_YEAR"), QVariant());
    } else if (lmp == QLatin1String("R")) {
        set(col("LMP"), QVariant());
        set(col("LMP_YEAR"), QVariant());
    } else if (lmp == QLatin1String("Y")) {
        set(col("LMP"), QVariant());
    }
    // A "no VIA" choice drops the VIA date, just as the screening checkup above drops the
    // other-reason code.
    if (text(col("VIA_FLAG")) == QLatin1String("N"))
        set(col("VIA_DATE"), QVariant());
}

// Each choice group stores its code and then calls refresh_components, so the boxes the new choice
// closes are emptied at once.
void TfrpapLogic::chooseCheckup(const QString& code) {
    if (!editing())
        return;
    set(col("CHECKUP_SCR"), textOrNull(code));
    refresh_components();
}

void TfrpapLogic::reasonClosedUp(const QString& code) {
    if (!editing())
        return;
    guarded(m_ui, [&] {
        set(col("CHECKUP_OTHER_CODE"), textOrNull(code));
        const QString desc =
            code.isEmpty() ? QString() : m_dm.codes().list(CodeListId::PapReason).desc(code);
        set(col("CHECKUP_OTHER_DESC"), textOrNull(desc));
        // While CLINICAL_DX still holds the screening default, the reason's description replaces
        // it. Otherwise it is appended after a space; for example, "X" with reason "Y" becomes "X
        // Y".
        const QString dx = text(col("CLINICAL_DX"));
        set(col("CLINICAL_DX"), dx == kCheckupScreening ? desc : dx + QLatin1Char(' ') + desc);
    });
}

TfrpapLogic::Focus TfrpapLogic::chooseLmp(const QString& code) {
    if (!editing())
        return Focus::None;
    set(col("LMP_CODE"), textOrNull(code));
    refresh_components();
    // The focus goes to the box the choice opens: the date for "D", the year for "Y", and nowhere
    // for any other code.
    if (code == QLatin1String("D"))
        return Focus::Lmp;
    if (code == QLatin1String("Y"))
        return Focus::LmpYear;
    return Focus::None;
}

void TfrpapLogic::choosePrevPap(const QString& code) {
    if (!editing())
        return;
    set(col("PREV_PAP_CODE"), textOrNull(code));
    refresh_components();
}

void TfrpapLogic::chooseVia(const QString& code) {
    if (!editing())
        return;
    set(col("VIA_FLAG"), textOrNull(code));
    refresh_components();
}

// ---- registers ----

void TfrpapLogic::defineReasons() {
    // Configures the shared two-field code register for the PAP_REA reason codes, ordered by code.
    const CodeListArgs args{
        QStringLiteral("select * from ID_SETUP WHERE ID_TYPE = 'PAP_REA' order by ID_CODE"),
        QStringLiteral("เหตุผลในการมาตรวจ Pap Smear"),
        QStringLiteral("เหตุผล"),
        QStringLiteral("PAP_REA"),
        QString(),
        2};
    m_ui.openScreen(QStringLiteral("TfrCenter2field2"), args.toMap());
    // The code lists are reloaded after the register closes, so reasons added there appear in the
    // form.
    m_dm.codes().reload();
}

void TfrpapLogic::defineSmearTakers() {
    m_ui.openScreen(QStringLiteral("Tfrsetperform"), {});
    m_dm.codes().reload();
}

void TfrpapLogic::defineLocalHospitals() {
    m_ui.openScreen(QStringLiteral("Tfrhoslocal"), {});
    m_dm.codes().reload();
    // The local hospital list is read again as well, because leaveUnit's fallback uses this copy.
    guarded(m_ui, [this] { m_hospitals = m_dm.local_hospitals(); });
}

}  // namespace velmora
