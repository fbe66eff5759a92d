/*
 * Runs the VIA screening form over one via_tran row, held in a record buffer keyed by TR_NO. A
 * state of Closed, Browse, Insert or Edit decides which commands are allowed and whether edits
 * take effect. Reads go through text and date, which answer empty while the buffer is empty.
 * Writes go through set, which skips unchanged values. Commands move the state: add starts an
 * insert, edit allows changes only to this site's rows, and saveEntry and remove write the row and
 * refresh the woman's HPV steps in one transaction. find and load bring a row into Browse, or
 * close the form when none is found. The leave handlers run as boxes lose focus; they fill
 * identity, age, names and the referral flag, and answer which box gets focus next.
 */
#include "ViaFormLogic.h"

#include "Screens.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/Guarded.h"
#include "platform/Interaction.h"
#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "platform/ThaiCalendar.h"
#include "platform/Transaction.h"
#include "platform/TypedDate.h"
#include "records/HpvTriage.h"
#include "records/IdentityRules.h"
#include "records/RecordViews.h"
#include "records/Schema.h"
#include "records/Screens.h"

#include <QSqlRecord>

namespace velmora {

// Also the caption of the far-from-today warning on the service date.
const QString ViaFormLogic::kCaption = QStringLiteral("แบบรายงานผลการคัดกรองมะเร็งปากมดลูก ด้วยวิธี VIA");

namespace via = db::via_tran;

namespace {
const QString kIdCaption = QStringLiteral("เลขประจำตัวประชาชน");
const QString kDeleteCaption = QStringLiteral("ลบรายการ");

// A timestamp never set gives empty text, so the status panel shows only its label.
QString stamp(const QDateTime& when) {
    return when.isValid() ? thaiDateTimeShort(when) : QString();
}

}  // namespace

ViaFormLogic::ViaFormLogic(DataModule& dm, Interaction& ui)
    : m_dm(dm), m_ui(ui), m_row(dm.db(), via::table, {via::TR_NO}) {}

// Asks for each code list the form looks up, discarding the result, then keeps this site's local
// hospitals; defineLocalHospitals refreshes that list.
void ViaFormLogic::open() {
    guarded(m_ui, [this] {
        for (const CodeListId list :
             {CodeListId::Title, CodeListId::Perform, CodeListId::PerPos, CodeListId::ViaStatus,
              CodeListId::ViaSum, CodeListId::PapOfVia, CodeListId::Icd})
            m_dm.codes().list(list);
        m_hospitals = m_dm.localHospitals();
    });
}

// Add needs no entry in progress and a writable database; Edit and Delete need a browsed row and a
// writable database; Print needs only a browsed row.
bool ViaFormLogic::enabled(Command c) const {
    switch (c) {
        case Command::Save:
        case Command::Cancel:
            return editing();
        case Command::Add:
            return !editing() && !m_dm.readOnly();
        case Command::Find:
            return !editing();
        case Command::Edit:
        case Command::Delete:
            return m_state == State::Browse && !m_dm.readOnly();
        case Command::Print:
            return m_state == State::Browse;
        case Command::Close:
            return true;
    }
    return false;
}

// ---- values ----

QString ViaFormLogic::text(const QString& column) const {
    // An empty buffer answers empty text instead of reading a column.
    return m_row.state() == RecordBuffer::State::Empty ? QString() : m_row.text(column);
}

QDate ViaFormLogic::date(const QString& column) const {
    return dateFromDb(m_row.state() == RecordBuffer::State::Empty ? QVariant()
                                                                  : m_row.value(column));
}

// Only a loaded or new row takes values, and a value equal to the stored one is not written again.
void ViaFormLogic::set(const QString& column, const QVariant& value) {
    if (m_row.state() != RecordBuffer::State::Empty && m_row.value(column) != value)
        m_row.setValue(column, value);
}

// Nothing changes unless an entry is in progress; column names are matched in upper case, and
// ID_NO keeps only its digits.
void ViaFormLogic::setText(const QString& column, const QString& t) {
    if (!editing())
        return;
    const QString c = column.toUpper();
    QString value = t;
    if (c == via::ID_NO)
        value = identity::idDigits(value);
    // Text that does not parse as a whole number, such as "" or "3x", stores null; " 42 " stores
    // 42.
    if (c == via::AGE) {
        bool ok = false;
        const int age = value.trimmed().toInt(&ok);
        set(c, ok ? QVariant(age) : QVariant());
        return;
    }
    set(c, textOrNull(value));
}

// Returns false when typedDate rejects the text, leaving the column as it was; leaveBox then keeps
// focus in the box.
bool ViaFormLogic::setDateText(const QString& column, const QString& t) {
    if (!editing())
        return false;
    const std::optional<QDate> d = typedDate(m_ui, t);
    if (!d)
        return false;
    set(column.toUpper(), dbDate(*d));
    return true;
}

QString ViaFormLogic::dateText(const QString& column) const {
    return thaiDateText(date(column));
}

QString ViaFormLogic::fullName() const {
    return woman().fullName();
}

QString ViaFormLogic::tumbon() const {
    return m_dm.areas().tumbon(woman().areaCode());
}

QString ViaFormLogic::amphor() const {
    return m_dm.areas().amphor(woman().areaCode());
}

QString ViaFormLogic::changwat() const {
    return m_dm.areas().changwat(woman().areaCode());
}

// The full description of the summary's ViaSum entry, or empty for an unknown code; detectReferral
// compares it with "Refer".
QString ViaFormLogic::referralStatus() const {
    const CodeEntry* e = m_dm.codes().list(CodeListId::ViaSum).find(screening().summary());
    return e ? e->fullDescription : QString();
}

// Panel 1 shows the creation stamp, panel 2 the last update; any other panel is blank.
QString ViaFormLogic::statusText(int panel) const {
    if (panel == 1)
        return QStringLiteral("Create Date: ") + stamp(screening().created());
    if (panel == 2)
        return QStringLiteral("Last Updated: ") + stamp(screening().updated());
    return {};
}

// ---- commands ----

void ViaFormLogic::add() {
    // Refused while an entry is in progress or the database is read-only.
    if (!enabled(Command::Add))
        return;
    guarded(m_ui, [this] {
        // The counter moves at once: a number taken for a screening never saved is not reused.
        m_row.startInsert({{via::TR_NO, m_dm.numbers().nextTranNo()},
                           {via::TR_DATE, dbDate(Clock::today())},
                           {via::HOSPITAL_CODE, m_dm.site().orgCode()},
                           {via::HOSPITAL_NAME, m_dm.site().orgName()},
                           {via::CREATE_DATE, dbDateTime(Clock::now())},
                           {via::VIA_STATUS, QStringLiteral("1")},
                           {via::AREA_CODE, textOrNull(m_dm.site().areaCode())}});
        m_state = State::Insert;
        detectReferral();
    });
}

bool ViaFormLogic::edit() {
    if (m_state != State::Browse)
        return false;
    // Another site's screening is only read here.
    const ViaView screening = this->screening();
    // A row without TR_NO, or with another hospital code, is refused with an error box, and the
    // state stays Browse.
    if (screening.trNo().isEmpty() || screening.hospitalCode() != m_dm.site().orgCode()) {
        m_ui.errorBox(QStringLiteral("ไม่สามารถแก้ไขได้."));
        return false;
    }
    m_state = State::Edit;
    return true;
}

bool ViaFormLogic::saveEntry() {
    if (!editing())
        return false;
    // Without a performer code nothing is written and the entry stays open.
    if (screening().performCode().isEmpty()) {
        m_ui.messageBox(QStringLiteral("ชื่อผู้ให้บริการ"), QStringLiteral("โปรดระบุชื่อผู้ให้บริการ "),
                        MessageTone::Red);
        return false;
    }
    // An age is not asked for here, but one from a Christian-era year is not kept.
    if (const QVariant age = m_row.value(via::AGE);
        !age.isNull() && !identity::ageAcceptable(age.toDouble())) {
        m_ui.messageBox(QStringLiteral("เก็บข้อมูล"), QStringLiteral("โปรดระบุอายุหรือวันเดือนปีเกิดที่ถูกต้อง"),
                        MessageTone::Red);
        return false;
    }
    // Marks the row for export again, rebuilds the birth string from its parts and stamps the
    // update time. It then writes the row and refreshes the woman's HPV steps in one transaction.
    // markSaved comes only after commit.
    const bool saved = guarded(m_ui, [this] {
        ViaView screening(m_row);
        IdentityView woman = screening.woman();
        screening.exportAgain();
        woman.setBirthString(identity::birthString(woman.birthParts()));
        screening.setUpdated(Clock::now());
        Transaction tx(m_dm.db());
        m_row.write(m_dm.db());
        hpv::HpvSteps::afterLinkedWrite(m_dm.db(), woman.idNo(),
                                        m_row.text(db::via_tran::HPV_TR_NO));
        tx.commit();
        m_row.markSaved();
    });
    // Only a successful save returns the form to Browse; otherwise the entry stays open for
    // another try.
    if (saved)
        m_state = State::Browse;
    return saved;
}

void ViaFormLogic::cancelEntry() {
    if (!editing())
        return;
    // When the cancel leaves the buffer empty the form closes; otherwise the loaded row is browsed
    // again.
    m_row.cancel();
    m_state = m_row.state() == RecordBuffer::State::Empty ? State::Closed : State::Browse;
    detectReferral();
}

bool ViaFormLogic::remove() {
    if (m_state != State::Browse)
        return false;
    // Checks run in order: another site's row, then an exported row, then confirmation, where only
    // answer 1 deletes.
    const ViaView screening = this->screening();
    if (screening.hospitalCode() != m_dm.site().orgCode()) {
        m_ui.messageBox(kDeleteCaption, QStringLiteral("ไม่สามารถลบข้อมูลการคัดกรองของสถานบริการอื่นได้"),
                        MessageTone::Red);
        return false;
    }
    if (screening.exported()) {
        m_ui.messageBox(kDeleteCaption,
                        QStringLiteral("ไม่สามารถลบได้เนื่องจากมีการ Export ข้อมูลออกไปแล้ว  โปรดตรวจสอบ"),
                        MessageTone::Red);
        return false;
    }
    if (m_ui.questionBox(kDeleteCaption,
                         QStringLiteral("ลบข้อมูลการคัดกรองด้วยวิธี VIA ของผู้รับบริการชื่อ ") + fullName() +
                             QStringLiteral(" โปรดยืนยันการลบข้อมูลนี้"),
                         MessageTone::Normal) != 1)
        return false;
    return guarded(m_ui, [this] {
        // ID_NO and HPV_TR_NO are read before the row is removed, because afterLinkedWrite needs
        // them once the row is gone.
        const QString idNo = m_row.text(db::via_tran::ID_NO);
        const QString hpvTrNo = m_row.text(db::via_tran::HPV_TR_NO);
        Transaction tx(m_dm.db());
        m_row.remove(m_dm.db());
        hpv::HpvSteps::afterLinkedWrite(m_dm.db(), idNo, hpvTrNo);
        tx.commit();
        // The buffer is cleared only after commit, so the form still shows the row until the
        // delete is committed.
        m_row.clear();
        m_state = State::Closed;
        detectReferral();
    });
}

bool ViaFormLogic::find() {
    if (!enabled(Command::Find))
        return false;
    // Nothing loads when the dialog is dismissed or returns an empty TR_NO, as when no row was
    // current.
    const auto chosen = openScreen<screens::ViaSearchDialog>(m_ui);
    if (!chosen)
        return false;
    const QString trNo = chosen->trNo;
    if (trNo.isEmpty())
        return false;
    return guarded(m_ui, [&] { load(trNo); });
}

// A TR_NO with no row clears the buffer and closes the form. The HPV line and referral flag are
// recomputed either way; after a miss text returns empty, so the HPV line is looked up for an
// empty id.
void ViaFormLogic::load(const QString& trNo) {
    SqlQuery q(m_dm.db(), QStringLiteral("SELECT * FROM via_tran WHERE TR_NO = ?"));
    q.bind(trNo).exec();
    if (q.next()) {
        m_row.load(q.record());
        m_state = State::Browse;
    } else {
        m_row.clear();
        m_state = State::Closed;
    }
    m_hpvLine = hpv::HpvSteps::openStepLine(m_dm.db(), text(via::ID_NO));
    detectReferral();
}

// Only a browsed row prints; the preview receives its TR_NO.
void ViaFormLogic::print() {
    if (m_state != State::Browse)
        return;
    openScreen<screens::PrintViaForm>(m_ui, {text(via::TR_NO)});
}

void ViaFormLogic::detectReferral() {
    // Set only when the summary's full description is exactly "Refer"; an unknown or empty summary
    // clears it.
    m_referralOpen = referralStatus() == QLatin1String("Refer");
}

// ---- identity ----

bool ViaFormLogic::idTextValid(const QString& digits) {
    return identity::idValid(digits);
}

ViaFormLogic::Focus ViaFormLogic::leaveIdNo() {
    if (!editing())
        return Focus::None;
    const QString id = woman().idNo();
    // A wrong check digit is reported; the number stays and her links are looked up.
    switch (identity::leaveId(m_ui, id)) {
        case identity::IdLeave::Nothing:
            return Focus::None;
        case identity::IdLeave::Stay:
            return Focus::Stay;
        case identity::IdLeave::Link:
            break;
    }
    guarded(m_ui, [&] {
        // Another screening of hers at this site in the same calendar year.
        const ViaView screening = this->screening();
        const QDate day = screening.serviceDate();
        QVariantMap earlier;
        // The window runs from 1 January of the service year up to, but not including, 1 January
        // of the next. TR_NO <> ? leaves out this row itself. Without a valid service date no
        // earlier screening is sought, and the register is checked directly.
        if (day.isValid()) {
            SqlQuery q(m_dm.db(),
                       QStringLiteral("SELECT * FROM via_tran WHERE ID_NO = ? AND TR_NO <> ? AND "
                                      "HOSPITAL_CODE = ? AND TR_DATE >= ? AND TR_DATE < ?"));
            q.bind(id)
                .bind(screening.trNo())
                .bind(screening.hospitalCode())
                .bind(dbDate(QDate(day.year(), 1, 1)))
                .bind(dbDate(QDate(day.year() + 1, 1, 1)))
                .exec();
            earlier = firstRow(q);
        }
        if (earlier.isEmpty()) {
            checkPopulation();
            return;
        }
        const int shown = m_ui.questionBoxWithCaptions(
            kIdCaption,
            QStringLiteral("เลขประจำตัวประชาชน ") + id +
                QStringLiteral(" เคยคัดกรองด้วยวิธี VIA ในปีนี้แล้ว  ต้องการให้แสดงข้อมูลเดิมหรือไม่"),
            MessageTone::Normal, QStringLiteral("แสดง"), QStringLiteral("ไม่แสดง"));
        // Answer 1 ("แสดง") cancels the entry being made, so the earlier screening replaces it in
        // the buffer.
        if (shown == 1) {
            m_row.cancel();
            load(earlier.value(via::TR_NO).toString());
            return;
        }
        // The register first; her earlier screening only fills a form still without a name.
        checkPopulation();
        if (woman().firstName().isEmpty())
            copyIdentity(IdentityView(via::table, earlier));
    });
    // After switching to the earlier screening the state is Browse, so linkHpvTest only refreshes
    // the HPV line and sets no HPV_TR_NO.
    guarded(m_ui, [&] { linkHpvTest(); });
    return Focus::None;
}

// Her open HPV step is shown; a new screening of a woman whose test waits for its triage is
// that triage.
void ViaFormLogic::linkHpvTest() {
    const QString id = text(via::ID_NO);
    m_hpvLine = hpv::HpvSteps::openStepLine(m_dm.db(), id);
    // Only a new entry without HPV_TR_NO is linked; an edit, or an entry already linked, keeps its
    // link, and the awaiting test number goes through textOrNull.
    if (m_state == State::Insert && text(via::HPV_TR_NO).isEmpty())
        set(via::HPV_TR_NO, textOrNull(hpv::HpvSteps::awaitingTriage(m_dm.db(), id)));
}

// With several register rows for the id, the one with the lowest POP_NO is copied; no id, or no
// row, changes nothing.
void ViaFormLogic::checkPopulation() {
    const QString id = woman().idNo();
    if (id.isEmpty())
        return;
    SqlQuery q(m_dm.db(), QStringLiteral("SELECT * FROM pop_tran WHERE ID_NO = ? ORDER BY POP_NO"));
    q.bind(id).exec();
    if (q.next())
        copyIdentity(IdentityView(db::pop_tran::table, q.record()));
}

void ViaFormLogic::copyIdentity(const IdentityView& source) {
    woman().copyFrom(source);
    leaveBirthYear();  // the birth date checked, the age counted, a Christian-era year warned of
}

// When ageOn answers nothing the stored age is left unchanged.
void ViaFormLogic::ageFromBirthYear() {
    if (const std::optional<int> age =
            identity::ageOn(woman().birthYear(), screening().serviceDate()))
        woman().setAge(*age);
}

// Only a valid service date is checked; the warning's result is not used, and the age is then
// recounted from the new date.
void ViaFormLogic::leaveServiceDate() {
    if (!editing())
        return;
    const QDate day = screening().serviceDate();
    if (!day.isValid())
        return;
    identity::warnFarFromToday(m_ui, kCaption, QStringLiteral("วันที่รับบริการ"), day, Clock::today());
    ageFromBirthYear();
}

// Unlike leaveIdNo, this looks up no earlier screening and no HPV link; a dismissed dialog changes
// nothing.
bool ViaFormLogic::pickFromPopulation() {
    if (!editing())
        return false;
    const auto chosen = openScreen<screens::PopulationSearchDialog>(m_ui);
    if (!chosen)
        return false;
    set(via::ID_NO, textOrNull(chosen->idNo));
    guarded(m_ui, [this] { checkPopulation(); });
    return true;
}

ViaFormLogic::Focus ViaFormLogic::leaveBirthDayOrMonth() {
    if (!editing())
        return Focus::None;
    return identity::formFocus<Focus>(identity::leaveBirthDayOrMonth(m_ui, woman().birthParts()));
}

ViaFormLogic::Focus ViaFormLogic::leaveBirthYear() {
    if (!editing())
        return Focus::None;
    // The age counts from the service date.
    return identity::formFocus<Focus>(
        identity::leaveBirthYear(m_ui, woman().birthParts(), screening().serviceDate(),
                                 [this](int age) { woman().setAge(age); }));
}

// Hands m_ageEntry the age as the box gains focus; leaveAge passes the age on leaving, along with
// the service date.
void ViaFormLogic::enterAge() {
    m_ageEntry.enter(m_row.state() == RecordBuffer::State::Empty ? QVariant()
                                                                 : m_row.value(via::AGE));
}

void ViaFormLogic::leaveAge() {
    if (!editing())
        return;
    // When m_ageEntry answers a birth year, the day and month are cleared and only that year is
    // kept.
    const std::optional<int> year =
        m_ageEntry.leave(m_row.value(via::AGE), screening().serviceDate());
    if (!year)
        return;
    // The birth date becomes the year alone.
    woman().setBirthParts({QString(), QString(), QString::number(*year)});
}

// ---- lookups ----

void ViaFormLogic::leaveTitle() {
    if (!editing())
        return;
    guarded(m_ui, [this] {
        IdentityView woman = this->woman();
        woman.setTitleName(identity::titleName(m_dm.codes(), woman.titleCode()));
    });
}

void ViaFormLogic::leavePerformer() {
    if (!editing())
        return;
    // An unknown performer code clears the name, position and position text. The position text
    // prefers the entry's own otherDescription, else the PerPos description of its parent code.
    ViaView screening(m_row);
    const CodeEntry* e = m_dm.codes().list(CodeListId::Perform).find(screening.performCode());
    screening.setPerformName(e ? e->desc : QString());
    screening.setPerformPos(e ? e->parent : QString());
    const QString position = !e ? QString()
                             : !e->otherDescription.isEmpty()
                                 ? e->otherDescription
                                 : m_dm.codes().list(CodeListId::PerPos).desc(e->parent);
    screening.setPerformPosOther(position);
}

void ViaFormLogic::leaveReferHospital() {
    copyHospitalName(via::REFER_TO_HOS, via::REFER_TO_HOS_NAME);
}

void ViaFormLogic::leaveDiagHospital() {
    copyHospitalName(via::DIAG_HOS, via::DIAG_HOS_NAME);
}

// An empty code clears the name; otherwise the name column takes whatever the guarded lookup left
// in name.
void ViaFormLogic::copyHospitalName(const QString& codeColumn, const QString& nameColumn) {
    if (!editing())
        return;
    const QString code = text(codeColumn);
    QString name;
    if (!code.isEmpty())
        guarded(m_ui, [&] {
            name = scalar(m_dm.db(), QStringLiteral("SELECT NAME FROM id_hospital WHERE CODE = ?"),
                          {code})
                       .toString();
        });
    set(nameColumn, textOrNull(name));
}

// The summary box changes only the referral flag.
void ViaFormLogic::leaveSummary() {
    detectReferral();
}

// The picker opens at this site's area; after a pick, focus moves to the telephone box.
ViaFormLogic::Focus ViaFormLogic::pickArea() {
    if (!editing())
        return Focus::None;
    const auto picked = openScreen<screens::AreaPicker>(m_ui, {m_dm.site().areaCode()});
    if (!picked)
        return Focus::None;
    woman().setAreaCode(picked->areaCode);
    return Focus::Telephone;
}

// ---- the diagram ----

QString ViaFormLogic::markColumn(CervixDiagram::Mark m, int part) const {
    // Part 0 is the clock column, 1 the distance column, and any other value the size column.
    return part == 0   ? CervixDiagram::clockColumn(m)
           : part == 1 ? CervixDiagram::distanceColumn(m)
                       : CervixDiagram::sizeColumn(m);
}

int ViaFormLogic::markValue(CervixDiagram::Mark m, int part) const {
    // Empty or non-numeric text gives 0, which place treats as the centre for a clock and as a
    // hidden mark for a size.
    return qRound(text(markColumn(m, part)).toDouble());
}

void ViaFormLogic::setMarkValue(CervixDiagram::Mark m, int part, int value) {
    if (!editing())
        return;
    // An hour of 0 becomes 1 and 13 becomes 12; distance and size are stored as given.
    if (part == 0)
        value = std::clamp(value, 1, 12);  // a clock hour
    set(markColumn(m, part), double(value));
}

// On the default 200-unit plate, the example Hole at 9 o'clock, distance 1 and size 3 gets height
// 17 and width 11, 10 units left of centre, so left 85 and top 92.
CervixDiagram::Box ViaFormLogic::markBox(CervixDiagram::Mark m) const {
    return CervixDiagram::place(m, markValue(m, 0), markValue(m, 1), markValue(m, 2));
}

void ViaFormLogic::abnormalExample() {
    if (!editing())
        return;
    // Each row is clock, distance and size for Scj, White, Hole and Cancer in that order; the
    // values go through set directly, without setMarkValue's clamp.
    const int example[CervixDiagram::kMarkCount][3] = {{3, 0, 8}, {2, 5, 5}, {9, 1, 3}, {6, 3, 5}};
    for (int m = 0; m < CervixDiagram::kMarkCount; ++m)
        for (int part = 0; part < 3; ++part)
            set(markColumn(CervixDiagram::Mark(m), part), double(example[m][part]));
}

// ---- registers ----

void ViaFormLogic::defineProviders() {
    // The code lists are reloaded after the register closes, so the form's lookups see what was
    // changed there.
    openScreen<screens::PerformerRegister>(m_ui, {QStringLiteral("กำหนดรายชื่อผู้ให้บริการ")});
    m_dm.codes().reload();
}

void ViaFormLogic::defineLocalHospitals() {
    openScreen<screens::LocalHospitalForm>(m_ui);
    guarded(m_ui, [this] { m_hospitals = m_dm.localHospitals(); });
}

// The columns that leaveBox parses as typed dates.
const QStringList& ViaFormLogic::dateColumns() {
    static const QStringList columns = {via::TR_DATE, via::PAP_DATE, via::CRYO_DATE,
                                        via::PAP_REPORT_DATE, via::DIAG_DATE};
    return columns;
}

ViaFormLogic::Focus ViaFormLogic::leaveBox(const QString& column, const QString& text) {
    // A date that does not parse keeps focus in its box; a service date also triggers the far-date
    // warning and the age recount.
    if (dateColumns().contains(column)) {
        if (!setDateText(column, text))
            return Focus::Stay;
        if (column == via::TR_DATE)
            leaveServiceDate();
        return Focus::None;
    }
    if (column == via::ID_NO)
        return leaveIdNo();
    if (column == via::BIRTH_DAY || column == via::BIRTH_MONTH)
        return leaveBirthDayOrMonth();
    if (column == via::BIRTH_YEAR)
        return leaveBirthYear();
    // The age box never moves focus; any other column does nothing here.
    if (column == via::AGE)
        leaveAge();
    return Focus::None;
}

}  // namespace velmora
