/*
 * Runs the patient follow-up form. It chooses a woman by request number or by name, loads her
 * referrals, treatment activities and summary row, and adds, edits and deletes referrals and
 * activities. ReferralDialogLogic edits the m_referral buffer. TreatmentDialogLogic edits
 * m_activity plus two method row sets: one for treatment at a facility, select flag 1, and one for
 * other treatment, flag 2. An edit starts with a startAdd or startEdit call, goes through the
 * dialog setters and leave lookups, and ends in a save or a cancel. Each write runs in a
 * transaction with the HPV step update for the woman's ID, and then refresh() reloads the lists.
 */
#include "FollowUpFormLogic.h"

#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/Guarded.h"
#include "platform/Interaction.h"
#include "platform/SqlDialect.h"
#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "platform/ThaiCalendar.h"
#include "platform/Transaction.h"
#include "platform/TypedDate.h"
#include "records/HpvTriage.h"
#include "records/Schema.h"
#include "records/Screens.h"
#include "requests/RequestSearchDialogLogic.h"
#include "requests/Screens.h"
#include "setup/Screens.h"

#include <QRegularExpression>
#include <QSqlRecord>

namespace velmora {

const QString FollowUpFormLogic::kCaption =
    QStringLiteral("บันทึกรักษา/ส่งต่อ/ติดตามผู้ป่วย (Patient Followup)");

namespace pap = db::pap_tran;
namespace refer = db::refer_tran;
namespace activity = db::pap_activity;
namespace methods = db::pap_tr;
// v_all_pt names its columns as its first part, the population register, does.
namespace person = db::pop_tran;

namespace {
// The description of a code of a site list, empty when the code is empty or unknown.
QString setupDesc(DataModule& dm, const QString& type, const QString& code) {
    if (code.isEmpty())
        return {};
    return scalar(dm.db(),
                  QStringLiteral("SELECT ID_DESC FROM id_setup WHERE ID_TYPE = ? AND ID_CODE = ?"),
                  {type, code})
        .toString();
}

// "title name" of a facility in the national register.
QString hospitalName(DataModule& dm, const QString& code) {
    if (code.isEmpty())
        return {};
    // Uses the first matching row only; the title and the name are joined by one space, so title
    // "A" and name "B" give "A B".
    SqlQuery q(dm.db(), QStringLiteral("SELECT TITLE, NAME FROM id_hospital WHERE CODE = ?"));
    q.bind(code).exec();
    return q.next()
               ? q.text(db::id_hospital::TITLE) + QLatin1Char(' ') + q.text(db::id_hospital::NAME)
               : QString();
}

// Sets nothing when no row is loaded or when the column already holds the value, so leaving a
// field unchanged sets nothing again.
void setIfLoaded(RecordBuffer& row, const QString& column, const QVariant& value) {
    if (row.state() != RecordBuffer::State::Empty && row.value(column) != value)
        row.setValue(column, value);
}

// A list left: its description copied beside its code.
void fillDesc(DataModule& dm, Interaction& ui, RecordBuffer& row, const QString& type,
              const db::Column& code, const db::Column& name) {
    // The lookup runs inside guarded, so a database error while leaving the field goes through the
    // Interaction instead of out of the handler; the description passes through textOrNull before
    // it is stored.
    guarded(ui, [&] { setIfLoaded(row, name, textOrNull(setupDesc(dm, type, row.text(code)))); });
}

// A facility left: its "title name" copied beside its code.
void fillHospitalName(DataModule& dm, Interaction& ui, RecordBuffer& row, const db::Column& code,
                      const db::Column& name) {
    guarded(ui, [&] { setIfLoaded(row, name, textOrNull(hospitalName(dm, row.text(code)))); });
}
}  // namespace

// ---- the referral dialog ----

ReferralDialogLogic::ReferralDialogLogic(DataModule& dm, Interaction& ui, RecordBuffer& row)
    : m_dm(dm), m_ui(ui), m_row(row) {}

// Column names are matched upper-cased. A TR_NOTE value is cut to the column's width: with a width
// of 10, a 12-character note keeps its first 10 characters.
void ReferralDialogLogic::setText(const QString& column, const QString& text) {
    const QString c = column.toUpper();
    setIfLoaded(m_row, c, textOrNull(c == refer::TR_NOTE ? text.left(refer::TR_NOTE.width) : text));
}

// Returns false only when typedDate rejects the text. Otherwise it stores the refer date and
// recomputes the age from the Buddhist-era birth year less kBuddhistEraOffset. The age is left
// alone when the year is not a number or the date is invalid.
bool ReferralDialogLogic::setDateText(const QString& text) {
    const std::optional<QDate> typed = typedDate(m_ui, text);
    if (!typed)
        return false;
    const QDate d = *typed;
    ReferralView referral = this->referral();
    referral.setReferDate(d);
    bool ok = false;
    const int year = referral.woman().birthYear().trimmed().toInt(&ok);
    if (ok && d.isValid())
        referral.woman().setAge(yearsSinceBirthYear(year - kBuddhistEraOffset, d));
    return true;
}

// Each leave handler fills a name column from the code column the user has just left.
void ReferralDialogLogic::leaveHospital() {
    fillHospitalName(m_dm, m_ui, m_row, refer::REFER_TO_HOS, refer::REFER_TO_HOS_NAME);
}

void ReferralDialogLogic::leaveReason() {
    fillDesc(m_dm, m_ui, m_row, CodeLists::type(CodeListId::ReferReason), refer::REASON_CODE,
             refer::REASON_NAME);
}

void ReferralDialogLogic::leavePatent() {
    fillDesc(m_dm, m_ui, m_row, CodeLists::type(CodeListId::Patent), refer::PATENT_CODE,
             refer::PATENT_NAME);
}

// Only checks that the destination and the reason are filled, showing a red message for the first
// one missing; FollowUpFormLogic::saveReferral does the write.
bool ReferralDialogLogic::save() {
    const QString caption = QStringLiteral("ส่งต่อผู้ป่วย");
    const ReferralView referral = this->referral();
    if (referral.referTo().isEmpty()) {
        m_ui.messageBox(caption, QStringLiteral("โปรดระบุสถานพยาบาลที่ส่งไป"), MessageTone::Red);
        return false;
    }
    if (referral.reasonCode().isEmpty()) {
        m_ui.messageBox(caption, QStringLiteral("โปรดระบุเหตุผลที่ส่งไป"), MessageTone::Red);
        return false;
    }
    return true;
}

// ---- the treatment/follow-up dialog ----

TreatmentDialogLogic::TreatmentDialogLogic(DataModule& dm, Interaction& ui, RecordBuffer& row)
    : m_dm(dm),
      m_ui(ui),
      m_row(row),
      m_methods{RowSet(dm.db(), methods::table, {methods::TRAN_NO}),
                RowSet(dm.db(), methods::table, {methods::TRAN_NO})} {}

// One query serves both lists: select flag 1 loads the facility methods and 2 the other methods,
// both for this activity's TR_NO and ordered by TRAN_NO.
void TreatmentDialogLogic::loadMethods() {
    const QString sql = QStringLiteral(
        "SELECT * FROM pap_tr WHERE TR_TYPE = 'FU' AND SELECT_FLAG = ? AND TR_NO = ? "
        "ORDER BY TRAN_NO");
    const QString trNo = treatment().trNo();
    m_methods[Facility].load(m_dm.db(), sql, {QStringLiteral("1"), trNo});
    m_methods[Other].load(m_dm.db(), sql, {QStringLiteral("2"), trNo});
}

// m_editing is set before setPlace runs, so setPlace acts. It stores the activity's own place and
// empties the method list of the other place.
void TreatmentDialogLogic::open(bool editing) {
    m_editing = editing;
    guarded(m_ui, [this] { loadMethods(); });
    setPlace(treatment().place());
}

// Ignored outside editing; a TR_NOTE value is cut to its column width, as in the referral dialog.
void TreatmentDialogLogic::setText(const QString& column, const QString& text) {
    if (!m_editing)
        return;
    const QString c = column.toUpper();
    setIfLoaded(m_row, c,
                textOrNull(c == activity::TR_NOTE ? text.left(activity::TR_NOTE.width) : text));
}

// Returns false outside editing or when typedDate rejects the text; unlike the referral dialog,
// this one recomputes no age.
bool TreatmentDialogLogic::setDateText(const QString& text) {
    if (!m_editing)
        return false;
    const std::optional<QDate> d = typedDate(m_ui, text);
    if (!d)
        return false;
    treatment().setTreatDate(*d);
    return true;
}

// The shown list follows the activity's place: facility when atFacility() is true, otherwise
// other.
TreatmentDialogLogic::Methods TreatmentDialogLogic::shownMethods() const {
    return treatment().atFacility() ? Facility : Other;
}

QString TreatmentDialogLogic::methodCaption() const {
    return shownMethods() == Facility ? QStringLiteral("การตรวจรักษา")
                                      : QStringLiteral("รักษาด้วยวิธีอื่น");
}

QString TreatmentDialogLogic::methodTitle() const {
    return shownMethods() == Facility ? QStringLiteral("การรักษา") : QStringLiteral("วิธีการรักษาอื่น");
}

// The code list the method picker offers for the shown list.
CodeListId TreatmentDialogLogic::methodCodes() const {
    return shownMethods() == Facility ? CodeListId::TreatFu : CodeListId::Treat2;
}

// Facility fields are open only while editing and only when the place is a facility.
bool TreatmentDialogLogic::facilityOpen() const {
    return m_editing && shownMethods() == Facility;
}

void TreatmentDialogLogic::setPlace(const QString& flag) {
    if (!m_editing)
        return;  // outside editing only the shown list follows the stored choice
    TreatmentView treatment = this->treatment();
    treatment.setPlace(flag);
    // The methods of the other place go: a woman is treated at a facility or otherwise.
    const Methods dropped = shownMethods() == Facility ? Other : Facility;
    // Rows are removed from the end, so the index of each remaining row stays valid.
    while (m_methods[dropped].size() > 0)
        m_methods[dropped].removeRow(m_methods[dropped].size() - 1);
    // Leaving the facility place clears the facility code and name; saveEntry requires a facility
    // code only at a facility.
    if (shownMethods() == Other) {
        treatment.setFacilityCode(QString());
        treatment.setFacilityName(QString());
    }
}

// The row is not range-checked here; callers pass an index that is inside the list.
QString TreatmentDialogLogic::methodCode(Methods list, qsizetype row) const {
    return m_methods[list].row(row).text(methods::TR_CODE);
}

QString TreatmentDialogLogic::methodDesc(Methods list, qsizetype row) const {
    // Descriptions come from the Fu code list, whichever of the two lists the method is in.
    return m_dm.codes().list(CodeListId::Fu).desc(methodCode(list, row));
}

QString TreatmentDialogLogic::methodNote(Methods list, qsizetype row) const {
    return m_methods[list].row(row).text(methods::TR_NOTE);
}

// Appends an empty row to the shown list; saveEntry drops the row if it still has no code.
void TreatmentDialogLogic::addMethod() {
    if (m_editing)
        m_methods[shownMethods()].append({});
}

// Calls outside editing and out-of-range rows are ignored.
void TreatmentDialogLogic::setMethodCode(qsizetype row, const QString& code) {
    RowSet& list = m_methods[shownMethods()];
    if (m_editing && row >= 0 && row < list.size())
        list.row(row).setValue(methods::TR_CODE, textOrNull(code));
}

void TreatmentDialogLogic::setMethodNote(qsizetype row, const QString& note) {
    RowSet& list = m_methods[shownMethods()];
    if (m_editing && row >= 0 && row < list.size())
        list.row(row).setValue(methods::TR_NOTE, textOrNull(note.left(methods::TR_NOTE.width)));
}

// A row with a code is removed only when questionBox returns 1, and an empty row goes without
// asking. Returns whether a row was removed.
bool TreatmentDialogLogic::deleteMethod(qsizetype row) {
    const Methods shown = shownMethods();
    RowSet& list = m_methods[shown];
    if (!m_editing || row < 0 || row >= list.size())
        return false;
    if (!methodCode(shown, row).isEmpty()) {
        const QString caption = QStringLiteral("ลบข้อมูลการตรวจรักษา");
        if (m_ui.questionBox(caption,
                             caption + QLatin1Char(' ') + methodDesc(shown, row) +
                                 QStringLiteral(" โปรดยืนยันการลบข้อมูลนี้"),
                             MessageTone::Normal) != 1)
            return false;
    }
    list.removeRow(row);
    return true;
}

// The same lookups as the referral dialog, for the activity's facility and coded result fields.
void TreatmentDialogLogic::leaveFacility() {
    fillHospitalName(m_dm, m_ui, m_row, activity::FU_HOSPITAL_CODE, activity::FU_HOSPITAL_NAME);
}

void TreatmentDialogLogic::leaveIcd() {
    fillDesc(m_dm, m_ui, m_row, QStringLiteral("ICD"), activity::ICD_CODE, activity::ICD_NAME);
}

void TreatmentDialogLogic::leaveMorpho() {
    // The list's type is named as the column it fills.
    fillDesc(m_dm, m_ui, m_row, activity::MORPHO, activity::MORPHO, activity::MORPHO_NAME);
}

void TreatmentDialogLogic::leaveGrade() {
    fillDesc(m_dm, m_ui, m_row, QStringLiteral("RES_GRADE"), activity::RESULT_GRADE,
             activity::RESULT_GRADE_NAME);
}

void TreatmentDialogLogic::leaveResult() {
    fillDesc(m_dm, m_ui, m_row, CodeLists::type(CodeListId::Result), activity::RESULT_CODE,
             activity::RESULT_CODE_NAME);
}

// The steps run in a fixed order: the facility check, dropping empty method rows, numbering new
// methods, the check for other methods, and then one transaction for the write.
bool TreatmentDialogLogic::saveEntry() {
    if (!m_editing)
        return false;
    const QString caption = QStringLiteral("ติดตามผู้ป่วย");
    TreatmentView treatment = this->treatment();
    const bool atFacility = treatment.atFacility();
    if (atFacility && treatment.facilityCode().isEmpty()) {
        m_ui.messageBox(caption, QStringLiteral("โปรดระบุสถานพยาบาล"), MessageTone::Red);
        return false;
    }
    // guarded gives no value when an error was reported, and value_or then makes that a failed
    // save.
    const std::optional<bool> written = guarded(m_ui, [&]() -> bool {
        // A row never given a method is no method.
        for (RowSet& list : m_methods)
            for (qsizetype i = list.size() - 1; i >= 0; --i)
                if (list.row(i).text(methods::TR_CODE).isEmpty())
                    list.removeRow(i);
        // New methods get their numbers and the description they keep from now on.
        for (int kind = Facility; kind <= Other; ++kind)
            for (qsizetype i = 0; i < m_methods[kind].size(); ++i) {
                RequestItemView method(m_methods[kind].row(i));
                // A row that already has a TRAN_NO is stored already and keeps its fields.
                if (!method.tranNo().isEmpty())
                    continue;
                method.setTranNo(m_dm.numbers().nextTranNo());
                method.setTrNo(treatment.trNo());
                method.setType(QStringLiteral("FU"));
                method.setSelectFlag(kind == Facility ? QStringLiteral("1") : QStringLiteral("2"));
                // TR_DETAIL keeps the description as it is at save time; refresh joins these
                // details into the treat column.
                method.setDetail(methodDesc(Methods(kind), i));
            }
        // This runs after blank rows are dropped, so a list of only blank rows counts as no
        // method.
        if (!atFacility && m_methods[Other].size() == 0) {
            m_ui.messageBox(caption, QStringLiteral("โปรดระบุวิธีการรักษาอื่น"), MessageTone::Red);
            return false;
        }
        // The methods and the activity land together or not at all.
        treatment.setUpdated(Clock::now());
        Transaction tx(m_dm.db());
        m_methods[Facility].applyUpdates(m_dm.db());
        m_methods[Other].applyUpdates(m_dm.db());
        m_row.write(m_dm.db());
        hpv::HpvSteps::afterLinkedWrite(m_dm.db(), m_row.text(activity::ID_NO));
        tx.commit();
        // Buffers are marked saved only after the commit, so a failed write leaves them as edited
        // for another try.
        m_methods[Facility].markSaved();
        m_methods[Other].markSaved();
        m_row.markSaved();
        return true;
    });
    return written.value_or(false);
}

// Drops unsaved edits to both lists and to the row, then leaves editing, so the setters ignore
// input until open() runs again.
void TreatmentDialogLogic::discard() {
    m_methods[Facility].cancelUpdates();
    m_methods[Other].cancelUpdates();
    m_row.cancel();
    m_editing = false;
}

// ---- the form ----

FollowUpFormLogic::FollowUpFormLogic(DataModule& dm, Interaction& ui)
    : m_dm(dm),
      m_ui(ui),
      m_referral(dm.db(), refer::table, {refer::TR_NO}),
      m_activity(dm.db(), activity::table, {activity::TR_NO}),
      m_referralDialog(dm, ui, m_referral),
      m_treatmentDialog(dm, ui, m_activity) {}

// Searches all dates for this request number and takes a single hit directly. With no hits or
// several, the request search dialog opens for the user to pick: a number matching 2 requests
// opens it. Returns false on cancel, on an empty pick or on an error.
bool FollowUpFormLogic::chooseByNumber(const QString& trNo) {
    const std::optional<bool> taken = guarded(m_ui, [&]() -> bool {
        RequestSearchDialogLogic search(m_dm, m_ui);
        search.criteria.trNo = trNo;
        search.criteria.allDates = true;
        if (search.search() && search.rowCount() == 1) {
            takeRequest(search.row(0).text(pap::TR_NO));
            return true;
        }
        const auto chosen = openScreen<screens::RequestSearchDialog>(m_ui, {true, trNo, true});
        if (!chosen || chosen->trNo.isEmpty())
            return false;
        takeRequest(chosen->trNo);
        return true;
    });
    return taken.value_or(false);
}

// Loads the request and copies the woman's identity, including her HN, from it; refresh() then
// loads everything by her ID number.
void FollowUpFormLogic::takeRequest(const QString& trNo) {
    SqlQuery q(m_dm.db(), QStringLiteral("SELECT * FROM pap_tran WHERE TR_NO = ?"));
    q.bind(trNo).exec();
    m_request = firstRow(q);
    const IdentityView woman(pap::table, m_request);
    const identity::BirthDate born = woman.birthParts();
    // The age is the one stored on the request, not recomputed.
    m_person = Person{woman.hnNo(),      woman.firstName(), woman.lastName(),
                      woman.titleCode(), woman.idNo(),      born.day,
                      born.month,        born.year,         m_request.value(pap::AGE)};
    refresh();
}

bool FollowUpFormLogic::chooseByName(const QString& firstName) {
    const auto chosen =
        openScreen<screens::NameSearchDialog>(m_ui, {QStringLiteral("ค้นหาชื่อ"), firstName});
    if (!chosen)
        return false;
    // Chosen by name she has no hospital number here; her newest request identifies her.
    m_person = Person{QString(),          chosen->firstName, chosen->lastName,
                      chosen->titleCode,  chosen->idNo,      chosen->birthDay,
                      chosen->birthMonth, chosen->birthYear, chosen->age};
    // Her newest request, by OBTAIN_DATE and then TR_NO, becomes m_request; the ORDER BY text is
    // built by the database's dialect.
    return guarded(m_ui, [&] {
        SqlQuery q(m_dm.db(), QStringLiteral("SELECT * FROM pap_tran WHERE ID_NO = ? ORDER BY ") +
                                  SqlDialect::forDatabase(m_dm.db()).orderBy(
                                      QStringLiteral("OBTAIN_DATE DESC, TR_NO DESC")));
        q.bind(m_person.idNo).exec();
        m_request = firstRow(q);
        refresh();
    });
}

// All three are cleared first, so a woman with no ID number leaves the form empty. Both lists come
// newest first, by TR_DATE and then TR_NO.
void FollowUpFormLogic::refresh() {
    m_referrals.clear();
    m_activities.clear();
    m_view.clear();
    const QString id = m_person.idNo;
    if (id.isEmpty())
        return;
    const SqlDialect dialect = SqlDialect::forDatabase(m_dm.db());
    const QString newestFirst = dialect.orderBy(QStringLiteral("TR_DATE DESC, TR_NO DESC"));
    {
        SqlQuery q(m_dm.db(), QStringLiteral("SELECT * FROM refer_tran WHERE ID_NO = ? ORDER BY ") +
                                  newestFirst);
        q.bind(id).exec();
        while (q.next()) {
            QVariantMap r = q.row();
            // Each row gains a full_name column for the grid.
            r.insert(QStringLiteral("full_name"), IdentityView(refer::table, r).fullName());
            m_referrals << r;
        }
    }
    {
        SqlQuery q(
            m_dm.db(),
            QStringLiteral("SELECT * FROM pap_activity WHERE ID_NO = ? ORDER BY ") + newestFirst);
        q.bind(id).exec();
        while (q.next()) {
            const TreatmentView treatment(q.record());
            QVariantMap r = q.row();
            r.insert(QStringLiteral("full_name"), treatment.woman().fullName());
            // The place column shows the facility name, or fixed text when treatment was given by
            // other means.
            r.insert(QStringLiteral("place"), treatment.atFacility()
                                                  ? treatment.facilityName()
                                                  : QStringLiteral("ตรวจรักษาด้วยวิธีอื่น"));
            // One query per activity collects its FU method details joined by commas, so methods
            // "A" and "B" give "A,B".
            SqlQuery m(m_dm.db(),
                       QStringLiteral("SELECT TR_DETAIL FROM pap_tr WHERE TR_TYPE = 'FU' "
                                      "AND TR_NO = ? ORDER BY TRAN_NO"));
            m.bind(treatment.trNo()).exec();
            QStringList treat;
            while (m.next())
                treat << m.text(methods::TR_DETAIL);
            r.insert(QStringLiteral("treat"), treat.join(QLatin1Char(',')));
            m_activities << r;
        }
    }
    // The summary row that fullName(), age() and history() read through view().
    SqlQuery v(m_dm.db(), QStringLiteral("SELECT * FROM v_all_pt WHERE ID_NO = ?"));
    v.bind(id).exec();
    m_view = firstRow(v);
}

QString FollowUpFormLogic::fullName() const {
    // Built from the v_all_pt row's title, first and last names, and empty when no woman is
    // chosen.
    return chosen() ? velmora::fullName(view(person::TITLE_NAME), view(person::FIRST_NAME),
                                        view(person::LAST_NAME))
                    : QString();
}

QString FollowUpFormLogic::age() const {
    bool ok = false;
    const int year = view(person::BIRTH_YEAR).trimmed().toInt(&ok);
    // Years from the v_all_pt birth year, a Buddhist-era year less kBuddhistEraOffset, up to
    // today; empty when the year is not a number.
    return ok ? QString::number(yearsSinceBirthYear(year - kBuddhistEraOffset, Clock::today()))
              : QString();
}

// Each new referral or activity gets a fresh TR_NO, this site's code and name, today's date and
// the chosen woman's identity. The title name is looked up only when a title code is set.
QVariantMap FollowUpFormLogic::newRowValues() const {
    const Person& p = m_person;
    // Columns that refer_tran and pap_activity both have, under the same names.
    return {{refer::TR_NO, m_dm.numbers().nextTranNo()},
            {refer::HOSPITAL_CODE, m_dm.site().orgCode()},
            {refer::HOSPITAL_NAME, m_dm.site().orgName()},
            {refer::TR_DATE, dbDate(Clock::today())},
            {refer::HN_NO, textOrNull(p.hn)},
            {refer::FIRST_NAME, textOrNull(p.firstName)},
            {refer::LAST_NAME, textOrNull(p.lastName)},
            {refer::TITLE_CODE, textOrNull(p.titleCode)},
            {refer::TITLE_NAME,
             textOrNull(p.titleCode.isEmpty()
                            ? QString()
                            : m_dm.codes().list(CodeListId::Title).desc(p.titleCode))},
            {refer::ID_NO, textOrNull(p.idNo)},
            {refer::CREATE_DATE, dbDateTime(Clock::now())},
            {refer::BIRTH_DAY, textOrNull(p.day)},
            {refer::BIRTH_MONTH, textOrNull(p.month)},
            {refer::BIRTH_YEAR, textOrNull(p.year)},
            {refer::BIRTH_STRING, textOrNull(birthDateText(p.day, p.month, p.year))}};
}

// Every start and delete command calls this first: it shows an error and returns true when the
// database is read-only.
bool FollowUpFormLogic::refusedForReadOnly() {
    if (!m_dm.readOnly())
        return false;
    m_ui.errorBox(QStringLiteral("แฟ้มฐานข้อมูลนี้เปิดได้เพื่ออ่านอย่างเดียว จึงบันทึกหรือแก้ไขข้อมูลไม่ได้"));
    return true;
}

bool FollowUpFormLogic::startAddReferral() {
    if (refusedForReadOnly())
        return false;
    if (!chosen()) {
        m_ui.messageBox(QStringLiteral("บันทึกการส่งต่อ "),
                        QStringLiteral("กรุณาระบุผู้รับบริการที่ต้องการส่งต่อ  โปรดตรวจสอบ"),
                        MessageTone::Red);
        return false;
    }
    // Only fills the buffer with the new row's values; nothing is written until saveReferral.
    return guarded(m_ui, [this] { m_referral.startInsert(newRowValues()); });
}

bool FollowUpFormLogic::startEditReferral(qsizetype row) {
    if (refusedForReadOnly())
        return false;
    // row indexes m_referrals as it stood at the last refresh.
    if (row < 0 || row >= m_referrals.size())
        return false;
    // The row is read again by its TR_NO, since the list copy also holds the added full_name
    // column; the result is false when no row has that number.
    const std::optional<bool> loaded = guarded(m_ui, [&]() -> bool {
        SqlQuery q(m_dm.db(), QStringLiteral("SELECT * FROM refer_tran WHERE TR_NO = ?"));
        q.bind(m_referrals[row].value(refer::TR_NO)).exec();
        if (!q.next())
            return false;
        m_referral.load(q.record());
        return true;
    });
    return loaded.value_or(false);
}

bool FollowUpFormLogic::saveReferral() {
    // The dialog's checks come first, and a failed check writes nothing.
    if (!m_referralDialog.save())
        return false;
    // A failed write keeps the dialog open with everything typed.
    if (!guarded(m_ui, [this] {
            Transaction tx(m_dm.db());
            m_referral.write(m_dm.db());
            hpv::HpvSteps::afterLinkedWrite(m_dm.db(), m_referral.text(refer::ID_NO));
            tx.commit();
        }))
        return false;
    // After the commit the buffer is marked saved and cleared, and the lists reload. A refresh
    // error is reported, but the save still returns true.
    m_referral.markSaved();
    m_referral.clear();
    guarded(m_ui, [this] { refresh(); });
    return true;
}

// Drops the unsaved edits and empties the buffer for the next referral.
void FollowUpFormLogic::cancelReferral() {
    m_referral.cancel();
    m_referral.clear();
}

// Asks for confirmation, then deletes the referral and updates the HPV steps in one transaction
// and refreshes the lists, all inside one guarded block.
bool FollowUpFormLogic::deleteReferral(qsizetype row) {
    if (refusedForReadOnly())
        return false;
    if (row < 0 || row >= m_referrals.size())
        return false;
    if (!m_ui.confirmYesNo(QStringLiteral("ลบรายการส่งต่อ"),
                           QStringLiteral("โปรดยืนยันการลบข้อมูลการส่งต่อ?")))
        return false;
    return guarded(m_ui, [&] {
        Transaction tx(m_dm.db());
        SqlQuery(m_dm.db(), QStringLiteral("DELETE FROM refer_tran WHERE TR_NO = ?"))
            .bind(m_referrals[row].value(refer::TR_NO))
            .exec();
        // The woman's ID is read from the list copy because the row itself is gone by now.
        hpv::HpvSteps::afterLinkedWrite(m_dm.db(), m_referrals[row].value(refer::ID_NO).toString());
        tx.commit();
        refresh();
    });
}

// Adds HOS_FLAG H to the shared new-row values and opens the treatment dialog in editing mode, so
// the empty method lists are loaded for the new TR_NO.
bool FollowUpFormLogic::startAddActivity() {
    if (refusedForReadOnly())
        return false;
    if (!chosen()) {
        m_ui.messageBox(QStringLiteral("บันทึกการรักษา/ติดตามผล "),
                        QStringLiteral("กรุณาระบุผู้รับบริการที่ต้องการบันทึกการรักษา/ติดตามผล  โปรดตรวจสอบ"),
                        MessageTone::Red);
        return false;
    }
    return guarded(m_ui, [this] {
        QVariantMap values = newRowValues();
        values.insert(activity::HOS_FLAG, QStringLiteral("H"));
        m_activity.startInsert(values);
        m_treatmentDialog.open(true);
    });
}

// The row is read again by TR_NO and the dialog opens in editing mode. The result is false when
// the row is gone or an error was reported.
bool FollowUpFormLogic::startEditActivity(qsizetype row) {
    if (refusedForReadOnly())
        return false;
    if (row < 0 || row >= m_activities.size())
        return false;
    const std::optional<bool> loaded = guarded(m_ui, [&]() -> bool {
        SqlQuery q(m_dm.db(), QStringLiteral("SELECT * FROM pap_activity WHERE TR_NO = ?"));
        q.bind(m_activities[row].value(activity::TR_NO)).exec();
        if (!q.next())
            return false;
        m_activity.load(q.record());
        m_treatmentDialog.open(true);
        return true;
    });
    return loaded.value_or(false);
}

// Ends any activity session, saved or not: it discards the dialog's pending edits, clears the
// buffer and reloads the lists.
void FollowUpFormLogic::finishActivity() {
    m_treatmentDialog.discard();
    m_activity.clear();
    guarded(m_ui, [this] { refresh(); });
}

bool FollowUpFormLogic::deleteActivity(qsizetype row) {
    if (refusedForReadOnly())
        return false;
    if (row < 0 || row >= m_activities.size())
        return false;
    if (!m_ui.confirmYesNo(QStringLiteral("ลบรายการรักษา/ติดตาม"),
                           QStringLiteral("โปรดยืนยันการลบข้อมูลการติดตามผู้ป่วย?")))
        return false;
    return guarded(m_ui, [&] {
        // The methods and the activity go together or not at all.
        const QVariant trNo = m_activities[row].value(activity::TR_NO);
        Transaction tx(m_dm.db());
        SqlQuery(m_dm.db(), QStringLiteral("DELETE FROM pap_tr WHERE TR_TYPE = 'FU' AND TR_NO = ?"))
            .bind(trNo)
            .exec();
        SqlQuery(m_dm.db(), QStringLiteral("DELETE FROM pap_activity WHERE TR_NO = ?"))
            .bind(trNo)
            .exec();
        hpv::HpvSteps::afterLinkedWrite(m_dm.db(),
                                        m_activities[row].value(activity::ID_NO).toString());
        tx.commit();
        refresh();
    });
}

void FollowUpFormLogic::defineLocalHospitals() {
    openScreen<screens::LocalHospitalForm>(m_ui);
}

// Opens the code list editor only for a type and parent pair listed below; any other pair does
// nothing. The code lists reload after the editor closes, so pickers show the changes.
void FollowUpFormLogic::defineCodes(const QString& type, const QString& parent) {
    struct Editor {
        CodeListId list;
        const char *parent, *title, *column;
    };
    // TreatFu appears twice: parent 1 for facility methods and parent 2 for other methods, as
    // defineMethods maps them.
    static const Editor editors[] = {
        {CodeListId::ReferReason, "", "เหตุผลในการส่งต่อ", "เหตุผล"},
        {CodeListId::Patent, "", "กำหนดสิทธิการรักษา", "สิทธิการรักษา"},
        {CodeListId::Icd, "", "กำหนดการวินิจฉัยโรค", "การวินิจฉัยโรค"},
        {CodeListId::Morpho, "", "กำหนด Morphology", "Morphology"},
        {CodeListId::ResultGrade, "", "กำหนด Grade", "Grade"},
        {CodeListId::Result, "", "กำหนดผลการรักษา", "ผลการรักษา"},
        {CodeListId::TreatFu, "1", "กำหนดวิธีการตรวจรักษา", "วิธีการตรวจรักษา"},
        {CodeListId::TreatFu, "2", "กำหนดการรักษาด้วยวิธีอื่น", "การรักษาด้วยวิธีอื่น"},
    };
    for (const Editor& e : editors) {
        if (type != CodeLists::type(e.list) || parent != QLatin1String(e.parent))
            continue;
        // For TreatFu with parent 2, the query gets the type and then " and id_parent = '2'"
        // before it is ordered by ID_DESC.
        QString query = QStringLiteral("select * from ID_SETUP WHERE ID_TYPE = '%1'").arg(type);
        if (!parent.isEmpty())
            query += QStringLiteral(" and id_parent = '%1'").arg(parent);
        const CodeListArgs args{query + QStringLiteral(" order by ID_DESC"),
                                QString::fromUtf8(e.title),
                                QString::fromUtf8(e.column),
                                type,
                                parent,
                                2};
        openScreen<screens::CodeListEditor>(m_ui, args);
        m_dm.codes().reload();
        return;
    }
}

// Edits whichever method list the treatment dialog shows: parent 1 for facility methods, 2 for
// other methods.
void FollowUpFormLogic::defineMethods() {
    defineCodes(CodeLists::type(CodeListId::TreatFu),
                m_treatmentDialog.shownMethods() == TreatmentDialogLogic::Facility
                    ? QStringLiteral("1")
                    : QStringLiteral("2"));
}

void FollowUpFormLogic::history() {
    const QString id = view(person::ID_NO);
    // Needs a summary row with an ID number; without one it shows a red message and opens nothing.
    if (id.isEmpty()) {
        m_ui.messageBox(QStringLiteral("แสดงประวัติการมารับบริการ"),
                        QStringLiteral("โปรดเลือกผู้มารับบริการ  "), MessageTone::Red);
        return;
    }
    openScreen<screens::ClientHistoryDialog>(m_ui, {id});
}

}  // namespace velmora
