/*
 * Holds the screen logic for one hpv_tran row kept in a RecordBuffer keyed on TR_NO, moving
 * between the Closed, Browse, Insert and Edit states. add and edit open the row for typing;
 * setText, setDateText and the leave rules write through set, which touches only a loaded row and
 * only when the value differs. saveEntry checks the row, stamps the derived columns, writes it and
 * recomputes next steps in one transaction, then reloads it. load and refreshFacts fill the
 * laboratory name and m_facts, which nextStep reads while a test is typed. Database work runs
 * inside guarded, whose boolean result decides whether a command goes on.
 */
#include "HpvTestFormLogic.h"

#include "Screens.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/Guarded.h"
#include "platform/Interaction.h"
#include "platform/ScreenContract.h"
#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "platform/ThaiCalendar.h"
#include "platform/Transaction.h"
#include "platform/TypedDate.h"
#include "records/RecordViews.h"
#include "records/Schema.h"
#include "records/Screens.h"
#include "setup/Screens.h"

#include <QSqlRecord>

namespace velmora {

const QString HpvTestFormLogic::kCaption = QStringLiteral("บันทึกการตรวจ HPV DNA");

namespace hpvt = db::hpv_tran;

namespace {
const QString kIdCaption = QStringLiteral("เลขประจำตัวประชาชน");
const QString kDeleteCaption = QStringLiteral("ลบรายการ");
const QString kSaveCaption = QStringLiteral("เก็บข้อมูล");

// The laboratory's three channels: setText stores only the positive or negative code in them, and
// result() combines them with the invalid-sample flag.
const db::Column kChannels[] = {hpvt::HPV16, hpvt::HPV18, hpvt::HPV_OTHER};

// A null timestamp gives empty text instead of formatting a date that is not there.
QString stamp(const QVariant& v) {
    return v.isNull() ? QString() : thaiDateTimeShort(dateTimeFromDb(v));
}

}  // namespace

HpvTestFormLogic::HpvTestFormLogic(DataModule& dm, Interaction& ui)
    : m_dm(dm), m_ui(ui), m_row(dm.db(), hpvt::table, {hpvt::TR_NO}) {}

// Asks the code store for each lookup list the form's boxes use; a failing query is handled by
// guarded, so the form still opens.
void HpvTestFormLogic::open() {
    guarded(m_ui, [this] {
        for (const CodeListId list : {CodeListId::Title, CodeListId::Perform, CodeListId::HpvTest,
                                      CodeListId::Lab, CodeListId::Cyto, CodeListId::Patho})
            m_dm.codes().list(list);
    });
}

// Read-only data blocks Add, Edit, Delete and TriageSmear. Letter needs a shown test whose result
// is not pending, and TriageSmear needs a positive one.
bool HpvTestFormLogic::enabled(Command c) const {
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
        case Command::Letter:
            return m_state == State::Browse && result() != hpv::Result::Pending;
        case Command::TriageSmear:
            return m_state == State::Browse && !m_dm.readOnly() && hpv::positive(result());
        case Command::Close:
            return true;
    }
    return false;
}

// An edited test from another unit keeps its collection part locked, even when this site is its
// laboratory.
bool HpvTestFormLogic::collectionPartEnabled() const {
    return m_state == State::Insert ||
           (m_state == State::Edit && text(hpvt::HOSPITAL_CODE) == m_dm.site().orgCode());
}

// The LAB_CODE test requires a non-empty code, so a test with no laboratory never matches this
// site just because both codes are empty.
bool HpvTestFormLogic::laboratoryPartEnabled() const {
    return editing() &&
           (m_dm.site().isLaboratory() ||
            (!text(hpvt::LAB_CODE).isEmpty() && text(hpvt::LAB_CODE) == m_dm.site().orgCode()));
}

// ---- values ----

QString HpvTestFormLogic::text(const QString& column) const {
    // With no row loaded every column reads as empty, so computed texts can be asked for in the
    // Closed state.
    return m_row.state() == RecordBuffer::State::Empty ? QString() : m_row.text(column);
}

QDate HpvTestFormLogic::date(const QString& column) const {
    return dateFromDb(m_row.state() == RecordBuffer::State::Empty ? QVariant()
                                                                  : m_row.value(column));
}

// Writes nothing without a row, and skips equal values, so the buffer sees only real changes.
void HpvTestFormLogic::set(const QString& column, const QVariant& value) {
    if (m_row.state() != RecordBuffer::State::Empty && m_row.value(column) != value)
        m_row.setValue(column, value);
}

void HpvTestFormLogic::setText(const QString& column, const QString& t) {
    if (!editing())
        return;
    // The column is upper-cased, so callers may pass any case. The trimmed text is stored as null
    // when it is empty.
    const QString c = column.toUpper();
    QString value = t.trimmed();
    if (c == hpvt::ID_NO)
        value = identity::idDigits(value);
    // An age that does not parse, such as "4a", is stored as null; "45" is stored as the number
    // 45.
    if (c == hpvt::AGE) {
        bool ok = false;
        const int age = value.toInt(&ok);
        set(c, ok ? QVariant(age) : QVariant());
        return;
    }
    // Any other text in a channel, such as "X", is cleared and so stored as null.
    for (const db::Column& channel : kChannels)
        if (c == channel && value != hpv::kPositive && value != hpv::kNegative)
            value.clear();
    set(c, textOrNull(value));
}

bool HpvTestFormLogic::setDateText(const QString& column, const QString& t) {
    if (!editing())
        return false;
    // typedDate gets the Interaction to report a bad text. With no date back, the column keeps its
    // value and the caller keeps the focus.
    const std::optional<QDate> d = typedDate(m_ui, t);
    if (!d)
        return false;
    set(column.toUpper(), dbDate(*d));
    return true;
}

QString HpvTestFormLogic::dateText(const QString& column) const {
    return thaiDateText(date(column));
}

// Only typing changes the flag. For a shown test it comes from the stored RESULT in load and
// cancelEntry.
void HpvTestFormLogic::setInvalidSample(bool invalid) {
    if (editing())
        m_invalid = invalid;
}

QString HpvTestFormLogic::fullName() const {
    return velmora::fullName(text(hpvt::TITLE_NAME), text(hpvt::FIRST_NAME), text(hpvt::LAST_NAME));
}

QString HpvTestFormLogic::tumbon() const {
    return m_dm.areas().tumbon(text(hpvt::AREA_CODE));
}

QString HpvTestFormLogic::amphor() const {
    return m_dm.areas().amphor(text(hpvt::AREA_CODE));
}

QString HpvTestFormLogic::changwat() const {
    return m_dm.areas().changwat(text(hpvt::AREA_CODE));
}

QString HpvTestFormLogic::laboratoryName() const {
    return m_laboratoryName;
}

// A shown test reports its stored RESULT. While typing, the result is worked out from the channels
// and the flag, so the screen follows each change and saveEntry stores this computed value.
hpv::Result HpvTestFormLogic::result() const {
    if (!editing())
        return hpv::resultFromCode(text(hpvt::RESULT));
    return hpv::overall(text(hpvt::HPV16), text(hpvt::HPV18), text(hpvt::HPV_OTHER), m_invalid);
}

QString HpvTestFormLogic::resultText() const {
    return m_row.state() == RecordBuffer::State::Empty ? QString() : hpv::resultText(result());
}

hpv::NextStep HpvTestFormLogic::nextStep() const {
    if (m_row.state() == RecordBuffer::State::Empty)
        return {};
    if (!editing())
        return {hpv::stepFromCode(text(hpvt::NEXT_STEP)), date(hpvt::NEXT_DUE)};
    // Works on a copy of m_facts with the typed result and dates put in, so the rule sees the form
    // while m_facts keeps what the database held.
    hpv::TestFacts f = m_facts;
    f.result = result();
    f.collected = date(hpvt::COLLECT_DATE);
    f.reported = date(hpvt::REPORT_DATE);
    return hpv::nextStep(f);
}

QString HpvTestFormLogic::nextStepText() const {
    const hpv::NextStep next = nextStep();
    // The collection method "S" chooses the step's wording. The due day is added only when the
    // rule gave one.
    QString shown = hpv::stepText(next.step, text(hpvt::COLLECT_METHOD) == QLatin1String("S"));
    if (next.due.isValid())
        shown += QStringLiteral(" ภายใน ") + thaiDateShort(next.due);
    return shown;
}

hpv::StepTone HpvTestFormLogic::nextStepTone() const {
    return hpv::stepTone(nextStep().step);
}

// Any panel other than 1 or 2 gives empty text.
QString HpvTestFormLogic::statusText(int panel) const {
    const bool none = m_row.state() == RecordBuffer::State::Empty;
    if (panel == 1)
        return QStringLiteral("Create Date: ") +
               (none ? QString() : stamp(m_row.value(hpvt::CREATE_DATE)));
    if (panel == 2)
        return QStringLiteral("Last Updated: ") +
               (none ? QString() : stamp(m_row.value(hpvt::LAST_UPDATE)));
    return {};
}

void HpvTestFormLogic::refreshFacts() {
    // Reads the woman's history again for the current number, ID, result and dates. It runs after
    // a load, an ID change, a collection-date change or a register pick.
    m_facts = hpv::HpvSteps::facts(m_dm.db(), {text(hpvt::TR_NO), text(hpvt::ID_NO), result(),
                                               date(hpvt::COLLECT_DATE), date(hpvt::REPORT_DATE)});
}

// ---- commands ----

void HpvTestFormLogic::add() {
    // The guard stops a second entry from starting while one is open, and stops adding on
    // read-only data.
    if (!enabled(Command::Add))
        return;
    guarded(m_ui, [this] {
        // The counter moves at once: a number taken for a test never saved is not reused.
        m_row.startInsert({{hpvt::TR_NO, m_dm.numbers().nextHpvTestNo()},
                           {hpvt::COLLECT_DATE, dbDate(Clock::today())},
                           {hpvt::HOSPITAL_CODE, m_dm.site().orgCode()},
                           {hpvt::CREATE_DATE, dbDateTime(Clock::now())},
                           {hpvt::AREA_CODE, textOrNull(m_dm.site().areaCode())}});
        m_state = State::Insert;
        m_invalid = false;
        m_laboratoryName.clear();
        m_facts = {};
        // The recall period is put in at once, because add runs no refreshFacts. nextStep has it
        // before any ID or date is left.
        m_facts.recallYears = m_dm.site().recallYears();
    });
}

bool HpvTestFormLogic::edit() {
    if (m_state != State::Browse)
        return false;
    // Another unit's test is only read here, unless this site is its laboratory.
    const bool own = text(hpvt::HOSPITAL_CODE) == m_dm.site().orgCode();
    // The state becomes Edit before the check because laboratoryPartEnabled needs editing().
    // Without it, a laboratory could never edit another unit's test.
    m_state = State::Edit;
    if (!own && !laboratoryPartEnabled()) {
        m_state = State::Browse;
        m_ui.errorBox(QStringLiteral("ไม่สามารถแก้ไขได้."));
        return false;
    }
    return true;
}

// Checks in order and stops at the first failure with a red box. Example: collected 5 Jan with no
// receive date and reported 3 Jan is refused; received 10 Jan and reported 8 Jan is refused too.
bool HpvTestFormLogic::checkBeforeSave() {
    const auto refuse = [this](const QString& message) {
        m_ui.messageBox(kSaveCaption, message, MessageTone::Red);
        return false;
    };
    if (text(hpvt::FIRST_NAME).isEmpty())
        return refuse(QStringLiteral("โปรดระบุชื่อผู้รับบริการ"));
    // Only a non-empty ID is checked, and only for its length; an empty ID passes.
    if (const QString id = text(hpvt::ID_NO);
        !id.isEmpty() && identity::checkId(id) == identity::IdVerdict::NotThirteenDigits)
        return refuse(QStringLiteral("เลขประจำตัวประชาชนต้องมี 13 หลัก"));
    if (const QVariant age = m_row.value(hpvt::AGE);
        !age.isNull() && !identity::ageAcceptable(age.toDouble()))
        return refuse(QStringLiteral("โปรดระบุอายุหรือวันเดือนปีเกิดที่ถูกต้อง"));
    const QDate collected = date(hpvt::COLLECT_DATE);
    if (!collected.isValid())
        return refuse(QStringLiteral("โปรดระบุวันที่เก็บตัวอย่าง"));
    if (text(hpvt::COLLECT_METHOD).isEmpty())
        return refuse(QStringLiteral("โปรดระบุวิธีเก็บตัวอย่าง (เก็บเอง หรือ เจ้าหน้าที่เก็บ)"));
    const QDate received = date(hpvt::RECEIVE_DATE);
    const QDate reported = date(hpvt::REPORT_DATE);
    if (received.isValid() && received < collected)
        return refuse(QStringLiteral("วันที่รับตัวอย่างต้องไม่ก่อนวันที่เก็บตัวอย่าง"));
    // Every result but pending needs a report date, including an invalid sample.
    if (result() != hpv::Result::Pending && !reported.isValid())
        return refuse(QStringLiteral("โปรดระบุวันที่รายงานผล"));
    if (reported.isValid() && reported < (received.isValid() ? received : collected))
        return refuse(QStringLiteral("วันที่รายงานผลต้องไม่ก่อนวันที่เก็บและวันที่รับตัวอย่าง"));
    return true;
}

bool HpvTestFormLogic::saveEntry() {
    if (!editing() || !checkBeforeSave())
        return false;
    const QString trNo = text(hpvt::TR_NO);
    const bool saved = guarded(m_ui, [&] {
        // The stored ID is read before the write, because afterwards the row holds the new one.
        const QString formerId =
            m_state == State::Edit
                ? scalar(m_dm.db(), QStringLiteral("SELECT ID_NO FROM hpv_tran WHERE TR_NO = ?"),
                         {trNo})
                      .toString()
                : QString();
        // A changed test is exported again.
        set(hpvt::EXPORT_DATE, QVariant());
        set(hpvt::SELECT_FLAG, QVariant());
        set(hpvt::RESULT, textOrNull(hpv::resultCode(result())));
        set(hpvt::BIRTH_STRING, textOrNull(identity::birthString(birthDate())));
        set(hpvt::LAST_UPDATE, dbDateTime(Clock::now()));
        // The row and its recomputed steps are committed together.
        Transaction tx(m_dm.db());
        m_row.write(m_dm.db());
        // Her tests' steps, and those of the woman the test was filed under before.
        hpv::HpvSteps::refreshTest(m_dm.db(), trNo);
        // When the ID changed, the former woman's tests are recomputed, since this test no longer
        // counts among hers.
        if (formerId != text(hpvt::ID_NO))
            hpv::HpvSteps::refreshWoman(m_dm.db(), formerId);
        tx.commit();
        // The buffer marks the row saved only after the commit.
        m_row.markSaved();
    });
    // Reloading reads back the stored result and next step, refreshes the facts and returns to
    // Browse.
    if (saved)
        guarded(m_ui, [&] { load(trNo); });
    return saved;
}

void HpvTestFormLogic::cancelEntry() {
    if (!editing())
        return;
    // An entry that leaves the buffer empty closes the form; otherwise the shown test returns. The
    // flag is taken again from the stored RESULT because the typed one is dropped.
    m_row.cancel();
    m_state = m_row.state() == RecordBuffer::State::Empty ? State::Closed : State::Browse;
    m_invalid = text(hpvt::RESULT) == hpv::resultCode(hpv::Result::Invalid);
}

bool HpvTestFormLogic::remove() {
    if (m_state != State::Browse)
        return false;
    const auto refuse = [this](const QString& message) {
        m_ui.messageBox(kDeleteCaption, message, MessageTone::Red);
        return false;
    };
    // Deletion needs this unit's own test, not yet exported and not named by any Pap or VIA record
    // through HPV_TR_NO.
    if (text(hpvt::HOSPITAL_CODE) != m_dm.site().orgCode())
        return refuse(QStringLiteral("ไม่สามารถลบข้อมูลการตรวจของสถานบริการอื่นได้"));
    if (!text(hpvt::EXPORT_DATE).isEmpty())
        return refuse(QStringLiteral("ไม่สามารถลบได้เนื่องจากมีการ Export ข้อมูลออกไปแล้ว  โปรดตรวจสอบ"));
    const QString trNo = text(hpvt::TR_NO);
    bool named = false;
    // If the reference query fails, nothing is deleted.
    if (!guarded(m_ui, [&] {
            named = scalar(m_dm.db(),
                           QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM pap_tran WHERE "
                                          "HPV_TR_NO = ?) OR EXISTS (SELECT 1 FROM via_tran "
                                          "WHERE HPV_TR_NO = ?) THEN 1 ELSE 0 END"),
                           {trNo, trNo})
                        .toInt() == 1;
        }))
        return false;
    if (named)
        return refuse(QStringLiteral(
            "ไม่สามารถลบได้ เนื่องจากมีการตรวจคัดแยก (Pap smear หรือ VIA) ที่อ้างถึงการตรวจ HPV นี้"));
    // Only answer 1 goes on to the deletion.
    if (m_ui.questionBox(kDeleteCaption,
                         QStringLiteral("ลบข้อมูลการตรวจ HPV DNA ของผู้รับบริการชื่อ ") + fullName() +
                             QStringLiteral(" โปรดยืนยันการลบข้อมูลนี้"),
                         MessageTone::Normal) != 1)
        return false;
    // The ID is taken before the buffer is cleared, so her remaining tests can be recomputed.
    const QString id = text(hpvt::ID_NO);
    return guarded(m_ui, [&] {
        Transaction tx(m_dm.db());
        m_row.remove(m_dm.db());
        hpv::HpvSteps::refreshWoman(m_dm.db(), id);  // a later test may have leaned on this one
        tx.commit();
        m_row.clear();
        m_state = State::Closed;
        m_invalid = false;
    });
}

bool HpvTestFormLogic::find() {
    if (!enabled(Command::Find))
        return false;
    const auto chosen = openScreen<screens::HpvSearchDialog>(m_ui);
    // A cancelled dialog, or an answer without a number, leaves the current test on show.
    if (!chosen || chosen->trNo.isEmpty())
        return false;
    const QString trNo = chosen->trNo;
    return guarded(m_ui, [&] { load(trNo); });
}

// A number with no row clears the buffer and closes the form. A found row is shown in Browse with
// its laboratory name and facts.
void HpvTestFormLogic::load(const QString& trNo) {
    SqlQuery q(m_dm.db(), QStringLiteral("SELECT * FROM hpv_tran WHERE TR_NO = ?"));
    q.bind(trNo).exec();
    if (q.next()) {
        m_row.load(q.record());
        m_state = State::Browse;
        m_invalid = text(hpvt::RESULT) == hpv::resultCode(hpv::Result::Invalid);
        m_laboratoryName =
            scalar(m_dm.db(), QStringLiteral("SELECT NAME FROM id_hospital WHERE CODE = ?"),
                   {text(hpvt::LAB_CODE)})
                .toString();
        refreshFacts();
    } else {
        m_row.clear();
        m_state = State::Closed;
        m_invalid = false;
        m_laboratoryName.clear();
    }
}

void HpvTestFormLogic::printLetter() {
    if (!enabled(Command::Letter))
        return;
    openScreen<screens::HpvResultLetter>(m_ui, {text(hpvt::TR_NO)});
}

void HpvTestFormLogic::orderTriageSmear() {
    if (!enabled(Command::TriageSmear))
        return;
    const QString trNo = text(hpvt::TR_NO);
    // Reloads afterwards, since the saved smear may change the stored next step.
    openScreen<screens::RequestForm>(m_ui, {screens::RequestForm::Mode::Hpv, {}, trNo});
    // The smear saved there may have changed her next step.
    guarded(m_ui, [&] { load(trNo); });
}

// ---- identity ----

bool HpvTestFormLogic::idTextValid(const QString& digits) {
    return identity::idValid(digits);
}

HpvTestFormLogic::Focus HpvTestFormLogic::leaveIdNo() {
    if (!editing())
        return Focus::None;
    const QString id = text(hpvt::ID_NO);
    // leaveId decides the outcome. Nothing and Stay return at once, and only Link goes on to the
    // lookups below.
    switch (identity::leaveId(m_ui, id)) {
        case identity::IdLeave::Nothing:
            return Focus::None;
        case identity::IdLeave::Stay:
            return Focus::Stay;
        case identity::IdLeave::Link:
            break;
    }
    guarded(m_ui, [&] {
        // Another test of hers in the collection date's calendar year, at any unit.
        const QDate day = date(hpvt::COLLECT_DATE);
        QVariantMap sameYear;
        // Example: a collection on 15 Mar 2024 searches from 1 Jan 2024, inclusive, to 1 Jan 2025,
        // exclusive. TR_NO <> ? leaves out this test.
        if (day.isValid()) {
            SqlQuery q(m_dm.db(),
                       QStringLiteral("SELECT * FROM hpv_tran WHERE ID_NO = ? AND TR_NO <> ? AND "
                                      "COLLECT_DATE >= ? AND COLLECT_DATE < ?"));
            q.bind(id)
                .bind(text(hpvt::TR_NO))
                .bind(dbDate(QDate(day.year(), 1, 1)))
                .bind(dbDate(QDate(day.year() + 1, 1, 1)))
                .exec();
            sameYear = firstRow(q);
        }
        if (!sameYear.isEmpty()) {
            const int shown = m_ui.questionBoxWithCaptions(
                kIdCaption,
                QStringLiteral("เลขประจำตัวประชาชน ") + id +
                    QStringLiteral(" เคยตรวจ HPV ในปีนี้แล้ว  ต้องการให้แสดงข้อมูลเดิมหรือไม่"),
                MessageTone::Normal, QStringLiteral("แสดง"), QStringLiteral("ไม่แสดง"));
            // Answer 1 drops the typed entry and shows the earlier test. The register lookup is
            // skipped by returning.
            if (shown == 1) {
                m_row.cancel();
                load(sameYear.value(hpvt::TR_NO).toString());
                return;
            }
        }
        // The register first; her latest test, else her latest smear, only fills a form still
        // without a name.
        checkPopulation();
        if (text(hpvt::FIRST_NAME).isEmpty()) {
            // A same-year test found above is reused without a second query, and its columns are
            // read as hpv_tran's.
            QVariantMap earlier = sameYear;
            const db::Table* from = &hpvt::table;
            if (earlier.isEmpty()) {
                SqlQuery q(m_dm.db(), QStringLiteral("SELECT * FROM hpv_tran WHERE ID_NO = ? AND "
                                                     "TR_NO <> ? ORDER BY COLLECT_DATE DESC"));
                q.bind(id).bind(text(hpvt::TR_NO)).exec();
                earlier = firstRow(q);
            }
            // The smear fallback switches the table, so IdentityView maps pap_tran's columns.
            if (earlier.isEmpty()) {
                SqlQuery q(m_dm.db(), QStringLiteral("SELECT * FROM pap_tran WHERE ID_NO = ? "
                                                     "ORDER BY OBTAIN_DATE DESC"));
                q.bind(id).exec();
                earlier = firstRow(q);
                from = &db::pap_tran::table;
            }
            if (!earlier.isEmpty())
                copyIdentity(*from, earlier);
        }
        // Runs after the identity is settled, so the new ID's history is the one read.
        refreshFacts();
    });
    return Focus::None;
}

void HpvTestFormLogic::checkPopulation() {
    const QString id = text(hpvt::ID_NO);
    // An empty ID looks nothing up. Otherwise the lowest POP_NO row gives the register number and
    // the identity.
    if (id.isEmpty())
        return;
    SqlQuery q(m_dm.db(), QStringLiteral("SELECT * FROM pop_tran WHERE ID_NO = ? ORDER BY POP_NO"));
    q.bind(id).exec();
    const QVariantMap row = firstRow(q);
    if (row.isEmpty())
        return;
    set(hpvt::POP_NO, row.value(db::pop_tran::POP_NO));
    copyIdentity(db::pop_tran::table, row);
}

void HpvTestFormLogic::copyIdentity(const db::Table& table, const QVariantMap& source) {
    IdentityView(m_row).copyFrom(IdentityView(table, source));
    leaveBirthYear();  // the birth date checked, the age counted, a Christian-era year warned of
}

// When ageOn gives nothing, the stored age stays as it was.
void HpvTestFormLogic::ageFromBirthYear() {
    if (const std::optional<int> age =
            identity::ageOn(text(hpvt::BIRTH_YEAR), date(hpvt::COLLECT_DATE)))
        set(hpvt::AGE, *age);
}

identity::BirthDate HpvTestFormLogic::birthDate() const {
    return {text(hpvt::BIRTH_DAY), text(hpvt::BIRTH_MONTH), text(hpvt::BIRTH_YEAR)};
}

void HpvTestFormLogic::leaveCollectDate() {
    if (!editing())
        return;
    const QDate day = date(hpvt::COLLECT_DATE);
    // An empty or bad collection date skips the warning, the age and the facts.
    if (!day.isValid())
        return;
    identity::warnFarFromToday(m_ui, kCaption, QStringLiteral("วันที่เก็บตัวอย่าง"), day, Clock::today());
    ageFromBirthYear();
    guarded(m_ui, [this] { refreshFacts(); });  // the 18 months count back from this day
}

bool HpvTestFormLogic::pickFromPopulation() {
    if (!editing())
        return false;
    // A cancelled dialog changes nothing. A pick sets the ID and then runs the register lookup,
    // without the same-year check that leaveIdNo makes.
    const auto chosen = openScreen<screens::PopulationSearchDialog>(m_ui);
    if (!chosen)
        return false;
    set(hpvt::ID_NO, textOrNull(chosen->idNo));
    guarded(m_ui, [this] {
        checkPopulation();
        refreshFacts();
    });
    return true;
}

HpvTestFormLogic::Focus HpvTestFormLogic::leaveBirthDayOrMonth() {
    if (!editing())
        return Focus::None;
    return identity::formFocus<Focus>(identity::leaveBirthDayOrMonth(m_ui, birthDate()));
}

HpvTestFormLogic::Focus HpvTestFormLogic::leaveBirthYear() {
    if (!editing())
        return Focus::None;
    // The age counts from the collection date.
    return identity::formFocus<Focus>(identity::leaveBirthYear(
        m_ui, birthDate(), date(hpvt::COLLECT_DATE), [this](int age) { set(hpvt::AGE, age); }));
}

void HpvTestFormLogic::enterAge() {
    // Gives m_ageEntry the age held on entering the box; with no row it gets null.
    m_ageEntry.enter(m_row.state() == RecordBuffer::State::Empty ? QVariant()
                                                                 : m_row.value(hpvt::AGE));
}

void HpvTestFormLogic::leaveAge() {
    if (!editing())
        return;
    // Only when a birth year comes back are the day and month cleared, since an age fixes no more
    // than the year.
    const std::optional<int> year =
        m_ageEntry.leave(m_row.value(hpvt::AGE), date(hpvt::COLLECT_DATE));
    if (!year)
        return;
    set(hpvt::BIRTH_DAY, QVariant());
    set(hpvt::BIRTH_MONTH, QVariant());
    set(hpvt::BIRTH_YEAR, QString::number(*year));
}

void HpvTestFormLogic::leaveTitle() {
    if (!editing())
        return;
    // An unknown title code gives an empty name, stored as null.
    guarded(m_ui, [this] {
        set(hpvt::TITLE_NAME,
            textOrNull(identity::titleName(m_dm.codes(), text(hpvt::TITLE_CODE))));
    });
}

bool HpvTestFormLogic::pickLaboratory() {
    if (!editing())
        return false;
    // A cancelled picker changes nothing. A pick runs leaveLaboratory, so the shown name follows
    // the new code.
    const auto picked = openScreen<screens::HospitalPicker>(m_ui);
    if (!picked)
        return false;
    set(hpvt::LAB_CODE, textOrNull(picked->hospitalCode));
    leaveLaboratory();
    return true;
}

void HpvTestFormLogic::leaveLaboratory() {
    if (!editing())
        return;
    // An empty code clears the name without a query.
    guarded(m_ui, [this] {
        m_laboratoryName =
            text(hpvt::LAB_CODE).isEmpty()
                ? QString()
                : scalar(m_dm.db(), QStringLiteral("SELECT NAME FROM id_hospital WHERE CODE = ?"),
                         {text(hpvt::LAB_CODE)})
                      .toString();
    });
}

HpvTestFormLogic::Focus HpvTestFormLogic::pickArea() {
    if (!editing())
        return Focus::None;
    // The picker starts at the site's own area. After a pick the focus moves to the telephone box.
    const auto picked = openScreen<screens::AreaPicker>(m_ui, {m_dm.site().areaCode()});
    if (!picked)
        return Focus::None;
    set(hpvt::AREA_CODE, textOrNull(picked->areaCode));
    return Focus::Telephone;
}

const QStringList& HpvTestFormLogic::dateColumns() {
    static const QStringList columns = {hpvt::COLLECT_DATE, hpvt::RECEIVE_DATE, hpvt::REPORT_DATE};
    return columns;
}

HpvTestFormLogic::Focus HpvTestFormLogic::leaveBox(const QString& column, const QString& text) {
    // A date is written before its rule runs, so leaveCollectDate reads the new day. A bad date
    // keeps the focus. Columns are compared as given, unlike setText, which upper-cases them.
    if (dateColumns().contains(column)) {
        if (!setDateText(column, text))
            return Focus::Stay;
        if (column == hpvt::COLLECT_DATE)
            leaveCollectDate();
        return Focus::None;
    }
    if (column == hpvt::ID_NO)
        return leaveIdNo();
    if (column == hpvt::BIRTH_DAY || column == hpvt::BIRTH_MONTH)
        return leaveBirthDayOrMonth();
    if (column == hpvt::BIRTH_YEAR)
        return leaveBirthYear();
    if (column == hpvt::AGE)
        leaveAge();
    else if (column == hpvt::LAB_CODE)
        leaveLaboratory();
    return Focus::None;
}

}  // namespace velmora
