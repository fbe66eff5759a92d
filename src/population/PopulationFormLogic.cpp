/*
 * Drives the population form over one pop_tran row held in a RecordBuffer keyed on POP_NO, with a
 * Browse, Add or Edit state that gates every action. add and edit leave Browse; setField and the
 * leave-checks change the buffer only while editing; save checks the woman, writes her in a
 * transaction and returns to Browse, while cancel drops the changes. Display values and area names
 * are read through an IdentityView over the same buffer and the data module's area cache. Database
 * work runs inside guarded, and a false result stops the caller before the state changes.
 */
#include "PopulationFormLogic.h"
#include "platform/SqlDialect.h"

#include "Screens.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/Guarded.h"
#include "platform/Interaction.h"
#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "platform/ThaiCalendar.h"
#include "platform/Transaction.h"
#include "records/DataModule.h"
#include "records/IdentityRules.h"
#include "records/RecordViews.h"
#include "records/Schema.h"
#include "records/Screens.h"

namespace velmora {

namespace pop = db::pop_tran;

namespace {
const QString kSave = QStringLiteral("เก็บข้อมูล");
const QString kIdCaption = QStringLiteral("เลขประจำตัวประชาชน");

// Trims, then parses a whole number: " 34 " gives true and 34, while "", "abc" or "12.5" give
// false and leave 0 in value.
bool wholeNumber(const QString& text, int* value) {
    bool ok = false;
    *value = text.trimmed().toInt(&ok);
    return ok;
}

}  // namespace

// The buffer is bound to pop_tran with POP_NO as its key column, which write and remove use to
// find the row.
PopulationFormLogic::PopulationFormLogic(DataModule& dm, Interaction& ui)
    : m_dm(dm), m_ui(ui), m_rec(dm.db(), pop::table, {pop::POP_NO}) {}

bool PopulationFormLogic::writable() const {
    return !m_dm.readOnly();
}

bool PopulationFormLogic::loaded() const {
    // A buffer that is not Empty but has no POP_NO yet does not count as loaded, so edit and
    // delete stay off for it.
    return m_rec.state() != RecordBuffer::State::Empty && !m_rec.text(pop::POP_NO).isEmpty();
}

QString PopulationFormLogic::field(const QString& column) const {
    // Without a record, every column reads as empty text instead of reaching into the buffer.
    if (m_rec.state() == RecordBuffer::State::Empty)
        return {};
    return m_rec.text(column);
}

void PopulationFormLogic::setField(const QString& column, const QString& value) {
    if (!editing())
        return;  // typing never starts editing
    // The column name is compared without case. An age that is not a whole number is stored as
    // null, so "abc" leaves AGE null and save later refuses the record.
    if (column.compare(pop::AGE.view(), Qt::CaseInsensitive) == 0) {
        int age = 0;
        m_rec.setValue(column, wholeNumber(value, &age) ? QVariant(age) : QVariant());
        return;
    }
    // The ID column keeps only what identity::idDigits returns; every other column goes through
    // textOrNull unchanged.
    const bool id = column.compare(pop::ID_NO.view(), Qt::CaseInsensitive) == 0;
    m_rec.setValue(column, textOrNull(id ? identity::idDigits(value) : value));
}

IdentityView PopulationFormLogic::woman() {
    return IdentityView(m_rec);
}

IdentityView PopulationFormLogic::woman() const {
    return IdentityView(m_rec);
}

QString PopulationFormLogic::fullName() const {
    const IdentityView woman = this->woman();
    // An empty identity gives an empty name, as in the delete question when nothing useful is on
    // the form.
    return woman.isEmpty() ? QString() : woman.fullName();
}

// The three living-address names come from AREA_CODE, and the three registered ones below from
// LAW_AREA_CODE, each looked up in the same area cache.
QString PopulationFormLogic::tumbon() const {
    return m_dm.areas().tumbon(woman().areaCode());
}
QString PopulationFormLogic::amphor() const {
    return m_dm.areas().amphor(woman().areaCode());
}
QString PopulationFormLogic::changwat() const {
    return m_dm.areas().changwat(woman().areaCode());
}
QString PopulationFormLogic::registeredTumbon() const {
    return m_dm.areas().tumbon(woman().lawAreaCode());
}
QString PopulationFormLogic::registeredAmphor() const {
    return m_dm.areas().amphor(woman().lawAreaCode());
}
QString PopulationFormLogic::registeredChangwat() const {
    return m_dm.areas().changwat(woman().lawAreaCode());
}

int PopulationFormLogic::calendarAge() const {
    // An unknown birth year makes ageOn return nothing, and the age shows as 0.
    return identity::ageOn(woman().birthYear(), Clock::today()).value_or(0);
}

bool PopulationFormLogic::idLooksValid(const QString& digits) {
    return identity::idValid(digits);
}

void PopulationFormLogic::add() {
    if (!canAdd())
        return;
    guarded(m_ui, [&] {
        // The number is taken at once: a cancelled record leaves a gap.
        const QString popNo = m_dm.numbers().nextPopulationNo();
        // The new row starts with its key, the site's hospital code, the creation time and the
        // site's area code as the default address area.
        m_rec.startInsert({{pop::POP_NO, popNo},
                           {pop::HOSPITAL_CODE, m_dm.site().orgCode()},
                           {pop::CREATE_DATE, dbDateTime(Clock::now())},
                           {pop::AREA_CODE, textOrNull(m_dm.site().areaCode())}});
        // Add is set only after startInsert has run, so a failure inside guarded leaves the form
        // browsing.
        m_state = State::Add;
    });
}

void PopulationFormLogic::edit() {
    if (canEdit())
        m_state = State::Edit;
}

bool PopulationFormLogic::save() {
    if (!canSave())
        return false;
    const auto refuse = [this](const QString& text) {
        m_ui.messageBox(kSave, text, MessageTone::Red);
        return false;
    };
    IdentityView woman = this->woman();
    // The checks run in order and only the first failure is shown. The ID must be exactly 13
    // characters after trimming; its check digit is not tested here.
    if (woman.idNo().trimmed().size() != 13)
        return refuse(QStringLiteral("โปรดระบุเลขประจำตัวประชาชน"));
    if (woman.firstName().trimmed().isEmpty())
        return refuse(QStringLiteral("โปรดระบุชื่อ"));
    if (woman.lastName().trimmed().isEmpty())
        return refuse(QStringLiteral("โปรดระบุนามสกุล"));
    if (m_rec.value(pop::AGE).isNull())
        return refuse(QStringLiteral("โปรดระบุอายุหรือวันเดือนปีเกิด"));
    // AGE is read as a double for ageAcceptable, so a stored whole number such as 34 is passed as
    // 34.0.
    if (!identity::ageAcceptable(m_rec.value(pop::AGE).toDouble()))
        return refuse(QStringLiteral("โปรดระบุอายุหรือวันเดือนปีเกิดที่ถูกต้อง"));
    // BIRTH_STRING and LAST_UPDATE are put into the buffer before the transaction, so they stay
    // there even when the write fails and the form is still editing.
    const bool written = guarded(m_ui, [&] {
        m_rec.setValue(pop::BIRTH_STRING, identity::birthString(woman.birthParts()));
        m_rec.setValue(pop::LAST_UPDATE, dbDateTime(Clock::now()));
        Transaction tx(m_dm.db());
        m_rec.write(m_dm.db());
        tx.commit();
    });
    if (!written)
        return false;
    // The buffer is marked saved and the form returns to Browse only after a committed write.
    m_rec.markSaved();
    m_state = State::Browse;
    return true;
}

void PopulationFormLogic::cancel() {
    if (!editing())
        return;
    m_rec.cancel();
    m_state = State::Browse;
}

void PopulationFormLogic::remove() {
    if (!canDelete())
        return;
    // Answering no leaves the record and the form untouched.
    if (!m_ui.confirmYesNo(QStringLiteral("ลบรายการ"),
                           QStringLiteral("ต้องการลบ ") + fullName() + QStringLiteral("?")))
        return;
    const bool removed = guarded(m_ui, [&] {
        Transaction tx(m_dm.db());
        m_rec.remove(m_dm.db());
        tx.commit();
    });
    if (!removed)
        return;
    // Clearing the buffer after the delete makes loaded() false, which turns edit and delete off
    // until another woman is loaded.
    m_rec.clear();
}

bool PopulationFormLogic::load(const QString& popNo) {
    // When no row matches, false is returned and the buffer and state keep what they had.
    SqlQuery q(m_dm.db(), QStringLiteral("SELECT * FROM pop_tran WHERE POP_NO = ?"));
    q.bind(popNo).exec();
    if (!q.next())
        return false;
    m_rec.load(q.record());
    m_state = State::Browse;
    return true;
}

void PopulationFormLogic::find() {
    if (!canFind())
        return;
    // An empty answer means the dialog was closed without choosing anyone.
    const auto chosen = openScreen<screens::PopulationSearchDialog>(m_ui);
    if (!chosen)
        return;
    guarded(m_ui, [&] { load(chosen->popNo); });
}

void PopulationFormLogic::history() {
    // History is keyed on the national ID, which reads as empty when no record is on the form.
    const QString id = field(pop::ID_NO);
    if (id.isEmpty()) {
        m_ui.messageBox(QStringLiteral("แสดงประวัติการมารับบริการ"),
                        QStringLiteral("โปรดเลือกประชากรในพื้นที่  "), MessageTone::Red);
        return;
    }
    openScreen<screens::ClientHistoryDialog>(m_ui, {id});
}

void PopulationFormLogic::loadStandardFiles() {
    if (!canLoadStandardFiles())
        return;
    openScreen<screens::PopulationLoadDialog>(m_ui);
    // The woman on the form may have been updated by the load.
    if (loaded())
        load(field(pop::POP_NO));
}

PopulationFormLogic::Focus PopulationFormLogic::leaveId() {
    if (!editing())
        return Focus::None;
    const QString id = field(pop::ID_NO);
    // identity::leaveId decides the outcome: Nothing and Stay end the check here, and only Link
    // goes on to the database.
    switch (identity::leaveId(m_ui, id)) {
        case identity::IdLeave::Nothing:
            return Focus::None;
        case identity::IdLeave::Stay:
            return Focus::Stay;
        case identity::IdLeave::Link:
            break;
    }
    guarded(m_ui, [&] {
        // Looks for another register row holding the same ID, excluding her own POP_NO. The lowest
        // POP_NO is named in the message, and a duplicate stops the fill from the request.
        SqlQuery other(m_dm.db(),
                       QStringLiteral("SELECT FIRST_NAME, LAST_NAME FROM pop_tran "
                                      "WHERE ID_NO = ? AND POP_NO <> ? ORDER BY POP_NO"));
        other.bind(id).bind(field(pop::POP_NO)).exec();
        if (other.next()) {
            m_ui.messageBox(kIdCaption,
                            QStringLiteral("เลขประจำตัวประชาชน ") + id +
                                QStringLiteral(" ซ้ำกับข้อมูล ") + other.text(pop::FIRST_NAME) +
                                QLatin1Char(' ') + other.text(pop::LAST_NAME) +
                                QStringLiteral("  โปรดตรวจสอบ "),
                            MessageTone::Normal);
            return;
        }
        // Only a woman being added takes her identity from a request: a stored one keeps what
        // the register holds.
        if (m_state == State::Add)
            fillFromRequest(id);
    });
    return Focus::None;
}

void PopulationFormLogic::fillFromRequest(const QString& id) {
    // The newest request describes her best.
    SqlQuery q(m_dm.db(), QStringLiteral("SELECT * FROM pap_tran WHERE ID_NO = ? ORDER BY ") +
                              SqlDialect::forDatabase(m_dm.db()).orderBy(
                                  QStringLiteral("OBTAIN_DATE DESC, TR_NO DESC")));
    q.bind(id).exec();
    if (!q.next())
        return;
    // Her identity columns are copied from the request row, then leaveBirthYear recomputes her age
    // from the copied birth date; its focus answer is not used here.
    woman().copyFrom(IdentityView(db::pap_tran::table, q.record()));
    leaveBirthYear();
}

void PopulationFormLogic::leaveTitle() {
    if (!editing())
        return;
    guarded(m_ui, [this] {
        IdentityView woman = this->woman();
        // The title text is looked up from the title code, so the two stay in step whenever the
        // title box is left.
        woman.setTitleName(identity::titleName(m_dm.codes(), woman.titleCode()));
    });
}

PopulationFormLogic::Focus PopulationFormLogic::leaveBirthDayOrMonth() {
    if (!editing())
        return Focus::None;
    return identity::formFocus<Focus>(identity::leaveBirthDayOrMonth(m_ui, woman().birthParts()));
}

PopulationFormLogic::Focus PopulationFormLogic::leaveBirthYear() {
    if (!editing())
        return Focus::None;
    // The register keeps her age today.
    return identity::formFocus<Focus>(identity::leaveBirthYear(
        m_ui, woman().birthParts(), Clock::today(), [this](int age) { woman().setAge(age); }));
}

void PopulationFormLogic::enterAge() {
    // The age on entry is recorded so that leaveAge can tell whether it changed; without a record
    // it is null.
    m_ageEntry.enter(m_rec.state() == RecordBuffer::State::Empty ? QVariant()
                                                                 : m_rec.value(pop::AGE));
}

void PopulationFormLogic::leaveAge() {
    if (!editing())
        return;
    // AgeEntry returns a year only when it decides the typed age calls for a new birth year;
    // otherwise the birth parts stay as they are.
    const std::optional<int> year = m_ageEntry.leave(m_rec.value(pop::AGE), Clock::today());
    if (!year)
        return;
    // The birth date becomes the year alone.
    woman().setBirthParts({QString(), QString(), QString::number(*year)});
}

void PopulationFormLogic::copyFromLawAddress() {
    if (!canCopy())
        return;
    // Copies the registered address into the living address; copyToLawAddress does the reverse.
    woman().addressFromRegistered();
}

void PopulationFormLogic::copyToLawAddress() {
    if (!canCopy())
        return;
    woman().registeredFromAddress();
}

PopulationFormLogic::Focus PopulationFormLogic::pickArea(bool lawAddress) {
    if (!editing())
        return Focus::None;
    // The picker starts at the site's area code.
    const auto picked = openScreen<screens::AreaPicker>(m_ui, {m_dm.site().areaCode()});
    if (!picked)
        return Focus::None;
    const QString code = picked->areaCode;
    if (lawAddress)
        woman().setLawAreaCode(code);
    else
        woman().setAreaCode(code);
    // After the registered area the focus moves to the ID box, after the living area to the
    // telephone box.
    return lawAddress ? Focus::Id : Focus::Telephone;
}

}  // namespace velmora
