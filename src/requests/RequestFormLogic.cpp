/*
 * Drives the Pap smear request form. It owns the record buffer and the item lists, and hands
 * identity checks, choice-group rules and saving to helper objects built on that same record.
 * enabled() gates commands by whether the record is in add or edit and by the database's read-only
 * flag. A new request takes its number and item numbers in one transaction and is then saved or
 * cancelled from Add state. Loading a request by number refreshes its items, the population badge
 * and the choice-group boxes.
 */
#include "RequestFormLogic.h"

#include "platform/Clock.h"
#include "platform/Guarded.h"
#include "platform/Interaction.h"
#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "platform/ThaiCalendar.h"
#include "platform/Transaction.h"
#include "platform/TypedDate.h"
#include "records/HpvTriage.h"
#include "records/RecordViews.h"
#include "records/Schema.h"
#include "records/Screens.h"
#include "requests/Screens.h"

#include <QRegularExpression>

namespace velmora {

const QString RequestFormLogic::kCaption = QStringLiteral("แบบบันทึกข้อมูลพื้นฐานการตรวจ Pap smear");

namespace pap = db::pap_tran;

// The choice rules keep a reference to m_record, so the values they clear are the form's own
// record.
RequestFormLogic::RequestFormLogic(DataModule& dm, Interaction& ui)
    : m_dm(dm),
      m_ui(ui),
      m_record(dm.db()),
      m_items(dm),
      m_identity(dm, ui, m_record),
      m_choices(dm, ui, m_record),
      m_saving(dm, ui, m_record, m_items) {}

void RequestFormLogic::open() {
    guarded(m_ui, [this] {
        // The returned lists are not kept here; only the calls are made, inside guarded.
        for (CodeListId list : {CodeListId::Title, CodeListId::Perform, CodeListId::Treat,
                                CodeListId::Specimen, CodeListId::PerPos, CodeListId::PapReason,
                                CodeListId::NtargetReason, CodeListId::CtrlCh})
            m_dm.codes().list(list);
        m_hospitals = m_dm.localHospitals();
        m_identity.loadAgeBands();
        // At a site whose orgCw is "Y", the unit is chosen on the form, so add leaves the hospital
        // columns empty.
        if (m_dm.site().orgCw() == QLatin1String("Y"))
            m_unitChoice = true;
    });
}

// ---- state ----

bool RequestFormLogic::enabled(Command c) const {
    // Browsing means neither add nor edit. Commands that change stored data also need a writable
    // database, while Find, Close and History are always available.
    const bool browsing = !editing();
    switch (c) {
        case Command::Add:
        case Command::Edit:
        case Command::Delete:
        case Command::SelfRead:
            return browsing && !m_dm.readOnly();
        case Command::Print:
        case Command::ViewResult:
            return browsing;
        case Command::Save:
        case Command::Cancel:
        case Command::CopyAddress:
        case Command::PopulationPick:
            return !browsing;
        case Command::PopulationMake:
            return !m_dm.readOnly();
        case Command::Find:
        case Command::Close:
        case Command::History:
            return true;
    }
    return false;
}

// ---- fields ----

void RequestFormLogic::setText(const QString& column, const QString& t) {
    if (!editing())
        return;
    // Column names are compared upper-case, so callers may pass them in any case.
    const QString c = column.toUpper();
    // LMP_YEAR takes a whole number, e.g. " 12 " stores 12. Text that does not parse, including
    // empty text, stores NULL.
    if (c == pap::LMP_YEAR) {
        bool ok = false;
        const int years = t.trimmed().toInt(&ok);
        set(c, ok ? QVariant(years) : QVariant());
        return;
    }
    if (c == pap::AGE) {
        setAgeText(t);
        return;
    }
    // ID_NO keeps only what identity::idDigits returns, and NULL when that is empty.
    if (c == pap::ID_NO) {
        set(c, textOrNull(velmora::identity::idDigits(t)));
        return;
    }
    set(c, textOrNull(t));
}

QString RequestFormLogic::dateText(const QString& column) const {
    return thaiDateText(date(column));
}

bool RequestFormLogic::setDateText(const QString& column, const QString& t) {
    if (!editing())
        return false;
    const QString c = column.toUpper();
    // Text rejected by typedDate leaves the field unchanged and returns false.
    const std::optional<QDate> typed = typedDate(m_ui, t);
    if (!typed)
        return false;
    const QDate d = *typed;
    set(c, dbDate(d));
    const QDate today = Clock::today();
    // A future LMP or last-smear date is stored and only warned about; other date columns get no
    // warning at all.
    if (d.isValid() && d > today) {
        if (c == pap::LMP)
            m_ui.messageBox(kLmpCaption, kLmpText, MessageTone::Normal);
        else if (c == pap::PREV_PAP_DATE)
            m_ui.messageBox(kLastPapCaption, kLastPapText, MessageTone::Normal);
    }
    return true;
}

void RequestFormLogic::setAgeText(const QString& t) {
    if (!editing())
        return;
    bool ok = false;
    // Age is stored as a double, and unparsable or empty text stores NULL.
    const double age = t.trimmed().toDouble(&ok);
    set(pap::AGE, ok ? QVariant(age) : QVariant());
}

QString RequestFormLogic::ageText() const {
    return text(pap::AGE);
}

// ---- computed texts ----

QString RequestFormLogic::fullName() const {
    const IdentityView woman = m_record.woman();
    return woman.isEmpty() ? QString() : woman.fullName();
}

QString RequestFormLogic::tumbon() const {
    return m_dm.areas().tumbon(m_record.woman().areaCode());
}
QString RequestFormLogic::amphor() const {
    return m_dm.areas().amphor(m_record.woman().areaCode());
}
QString RequestFormLogic::changwat() const {
    return m_dm.areas().changwat(m_record.woman().areaCode());
}
QString RequestFormLogic::registeredTumbon() const {
    return m_dm.areas().tumbon(m_record.woman().lawAreaCode());
}
QString RequestFormLogic::registeredAmphor() const {
    return m_dm.areas().amphor(m_record.woman().lawAreaCode());
}
QString RequestFormLogic::registeredChangwat() const {
    return m_dm.areas().changwat(m_record.woman().lawAreaCode());
}

QString RequestFormLogic::unitNameWithProvince() const {
    const RequestView request = m_record.request();
    // Without a hospital area no province is looked up and the bare name is returned; otherwise
    // the result reads name + " จ." + province.
    const QString area = request.hospitalArea();
    const QString cw = area.isEmpty() ? QString() : m_dm.areas().changwat(area);
    const QString name = request.hospitalName();
    return cw.isEmpty() ? name : name + QStringLiteral(" จ.") + cw;
}

// Panel 0 shows the request number, with the manual number in angle brackets when there is one.
// Panels 1 and 2 show creation and last-update times, blank when unset. Any other panel is empty.
QString RequestFormLogic::statusText(int panel) const {
    switch (panel) {
        case 0: {
            const QString manual = m_record.request().manualNo();
            QString s = QStringLiteral("Ref Pap No: ") + m_record.request().trNo();
            if (!manual.isEmpty())
                s += QStringLiteral(" <") + manual + QLatin1Char('>');
            return s;
        }
        case 1:
        case 2: {
            const QDateTime when =
                panel == 1 ? m_record.request().created() : m_record.request().updated();
            return (panel == 1 ? QStringLiteral("Create Date: ")
                               : QStringLiteral("Last Updated: ")) +
                   (when.isValid() ? thaiDateTimeShort(when) : QString());
        }
        default:
            return {};
    }
}

// ---- item lists ----

void RequestFormLogic::setItemTicked(RequestItems::List list, qsizetype row, bool on) {
    // Item changes are ignored outside add and edit.
    if (editing())
        m_items.setTicked(list, row, on);
}

void RequestFormLogic::toggleItem(RequestItems::List list, qsizetype row) {
    if (editing())
        m_items.setTicked(list, row, !m_items.ticked(list, row));
}

void RequestFormLogic::setItemNote(RequestItems::List list, qsizetype row, const QString& note) {
    if (editing())
        m_items.setNote(list, row, note);
}

// ---- commands ----

void RequestFormLogic::add() {
    if (!enabled(Command::Add))
        return;
    guarded(m_ui, [this] {
        const QDateTime now = Clock::now();
        // Defaults of a new request: no previous smear, checkup screening with its default
        // diagnosis, today's smear date, LMP by date, zero parity counts and no VIA.
        QVariantMap row{{pap::PREV_PAP, QStringLiteral("N")},
                        {pap::CHECKUP_SCR, QStringLiteral("S")},
                        {pap::PREV_PAP_CODE, QStringLiteral("N")},
                        {pap::OBTAIN_DATE, dbDate(now.date())},
                        {pap::CREATE_DATE, dbDateTime(now)},
                        {pap::CLINICAL_DX, kCheckupScreening},
                        {pap::LMP_CODE, QStringLiteral("D")},
                        {pap::PARA_1, QStringLiteral("0")},
                        {pap::PARA_2, QStringLiteral("0")},
                        {pap::PARA_3, QStringLiteral("0")},
                        {pap::PARA_4, QStringLiteral("0")},
                        {pap::AREA_CODE, textOrNull(m_dm.site().areaCode())},
                        {pap::VIA_FLAG, QStringLiteral("N")}};
        // When the unit is chosen on the form, the hospital code, name and area start empty
        // instead of naming this site.
        if (!m_unitChoice) {
            row.insert(pap::HOSPITAL_CODE, textOrNull(m_dm.site().orgCode()));
            row.insert(pap::HOSPITAL_NAME, m_dm.site().titleAndName());
            row.insert(pap::HOS_AREA, textOrNull(m_dm.site().areaCode()));
        }
        // The request number and every item number are taken in one commit: a generator's
        // counter is never given back, so a cancelled request leaves gaps.
        RequestItems items(m_dm);
        QString trNo;
        {
            // An exception before commit leaves m_record and m_items untouched, since both are
            // changed only after this block.
            Transaction tx(m_dm.db());
            trNo = m_dm.numbers().nextRequestNo();
            items.create(trNo);
            tx.commit();
        }
        row.insert(pap::TR_NO, trNo);
        m_record.row().startInsert(row);
        // The freshly created item lists replace the previous ones only once the numbers are
        // committed.
        m_items = std::move(items);
        m_record.setState(State::Add);
        m_saving.clearDup();
        m_page = PageClinicalDx;
        // Refreshing with the new defaults clears what they close, e.g. CHECKUP_OTHER_CODE under
        // "S", LMP_YEAR under "D" and VIA_DATE under "N".
        m_choices.refreshComponents();
    });
}

void RequestFormLogic::addManual(const QString& manualNo) {
    // m_unitChoice is never reset, so after one manual add every later plain add also leaves the
    // hospital empty.
    m_unitChoice = true;
    add();
    // add may be refused or fail, so the manual number is set only when a new request is actually
    // in progress.
    if (state() == State::Add)
        set(pap::MANUAL_NO, textOrNull(manualNo));
}

void RequestFormLogic::addForHpvTriage(const QString& hpvTrNo) {
    add();
    if (state() != State::Add)
        return;
    QVariantMap test;
    // A failed query leaves test empty, and set-up then ends with the plain new request.
    guarded(m_ui, [&] {
        SqlQuery q(m_dm.db(), QStringLiteral("SELECT * FROM hpv_tran WHERE TR_NO = ?"));
        q.bind(hpvTrNo).exec();
        test = firstRow(q);
    });
    if (test.isEmpty())
        return;
    set(pap::HPV_TR_NO, hpvTrNo);
    IdentityView woman = m_record.woman();
    woman.setIdNo(test.value(db::hpv_tran::ID_NO).toString());
    woman.copyFrom(IdentityView(db::hpv_tran::table, test));
    m_identity.leaveBirthYear();  // her age on the smear's day
    m_choices.chooseCheckup(QStringLiteral("O"));
    // Choosing "O" opens the reason box. The triage reason then fills the code and description and
    // replaces the still-default clinical diagnosis.
    m_choices.reasonClosedUp(hpv::kTriageReason);
    // With an ID, leaving the field runs the identity checks, which may replace this entry with an
    // existing request.
    if (!woman.idNo().isEmpty())
        leaveIdNo();
}

bool RequestFormLogic::edit() {
    if (!enabled(Command::Edit))
        return false;
    const QString refused = QStringLiteral("ไม่สามารถแก้ไขได้.");
    const RequestView request = m_record.request();
    if (request.trNo().isEmpty()) {
        m_ui.errorBox(refused);
        return false;
    }
    // Editing is allowed for the site's own requests, for any request at a site whose orgCw is
    // "Y", and for requests with a manual number; anything else is refused.
    const bool own = request.hospitalCode() == m_dm.site().orgCode();
    const bool office = m_dm.site().orgCw() == QLatin1String("Y");
    const bool manual = !request.manualNo().isEmpty();
    if (!own && !office && !manual) {
        m_ui.errorBox(refused);
        return false;
    }
    m_record.setState(State::Edit);
    m_choices.refreshComponents();
    return true;
}

bool RequestFormLogic::saveEntry() {
    if (!enabled(Command::Save))
        return false;
    const bool wasNew = state() == State::Add;
    bool saved = false;
    guarded(m_ui, [&] {
        // A non-zero first failed check stops the save. Nothing is written, and the form stays in
        // add or edit.
        if (m_saving.firstFailedCheck() != 0)
            return;
        m_saving.write();
        m_record.setState(State::Browse);
        m_choices.refreshComponents();
        saved = true;
    });
    // Printing is offered only for a request that was new and has just been written.
    if (saved && wasNew)
        printForm();
    return saved;
}

void RequestFormLogic::printForm() {
    const auto choice = openScreen<screens::PrintChoiceDialog>(m_ui);
    if (!choice)
        return;
    // The filled form of the loaded request, else the blank one; a blank choice prints the blank
    // form whatever is loaded. The layouts belong to the cytology printouts.
    const QString trNo = text(pap::TR_NO);
    // Example: an empty TR_NO prints the blank form even when the filled form was chosen.
    const bool blank = trNo.isEmpty() || choice->blank;
    openScreen<screens::PrintRequestForm>(m_ui, {blank ? QString() : trNo, choice->header});
}

bool RequestFormLogic::leaveIdNo() {
    if (!m_identity.leaveIdNo())
        return false;
    // A non-empty number from showRequested means that existing request should be shown. The
    // current entry is dropped and that request loaded in its place.
    const QString shown = m_identity.showRequested();
    if (!shown.isEmpty())
        guarded(m_ui, [&] {
            cancelEntry();
            load(shown);
        });
    return true;
}

bool RequestFormLogic::pickFromPopulation() {
    if (!enabled(Command::PopulationPick))
        return false;
    const auto chosen = openScreen<screens::PopulationSearchDialog>(m_ui);
    if (!chosen)
        return false;
    set(pap::ID_NO, textOrNull(chosen->idNo));
    guarded(m_ui, [&] {
        m_identity.checkPopulation();
        m_identity.showPopulationBadge();
    });
    return true;
}

void RequestFormLogic::makePopulationMember() {
    const QString caption = QStringLiteral("บันทึกเป็นประชากรในพื้นที่");
    const IdentityView woman = m_record.woman();
    // ID, first name, last name, birth year and area code must all be non-blank before the
    // register is read or written.
    for (const QString& part :
         {woman.idNo(), woman.firstName(), woman.lastName(), woman.birthYear(), woman.areaCode()})
        if (part.trimmed().isEmpty()) {
            m_ui.messageBox(
                caption,
                QStringLiteral("โปรดระบุเลขประจำตัวประชาชน ชื่อ-นามสกุล วันเดือนปีเกิดหรืออายุ "
                               "และที่อยู่ปัจจุบันของผู้รับบริการที่ต้องการกำหนดให้เป็นประชากรในพื้นที่ให้ครบถ้วน"),
                MessageTone::Red);
            return;
        }
    guarded(m_ui, [&] {
        const QString id = woman.idNo();
        RecordBuffer pop(m_dm.db(), db::pop_tran::table, {db::pop_tran::POP_NO});
        IdentityView member(pop);
        SqlQuery q(m_dm.db(),
                   QStringLiteral("SELECT * FROM pop_tran WHERE ID_NO = ? ORDER BY POP_NO"));
        q.bind(id).exec();
        // Her identity into the population register, and her age today.
        const auto copyInto = [&] {
            member.copyFrom(woman);
            if (const std::optional<int> age =
                    velmora::identity::ageOn(woman.birthYear(), Clock::today()))
                member.setAge(*age);
        };
        // No register entry has this ID yet, so a new one is numbered, stamped with this site and
        // the current time, filled and written.
        if (!q.next()) {
            pop.startInsert({{db::pop_tran::ID_NO, id},
                             {db::pop_tran::POP_NO, m_dm.numbers().nextPopulationNo()},
                             {db::pop_tran::HOSPITAL_CODE, m_dm.site().orgCode()},
                             {db::pop_tran::CREATE_DATE, dbDateTime(Clock::now())}});
            copyInto();
            pop.write(m_dm.db());  // at once, whatever becomes of the request
            pop.markSaved();
            m_ui.messageBox(caption, QStringLiteral("บันทึกผู้รับบริการเป็นประชากรในพื้นที่เรียบร้อยแล้ว"),
                            MessageTone::Normal);
            m_identity.showPopulationBadge();
            return;
        }
        // Only the first entry by POP_NO is compared and possibly overwritten.
        pop.load(q.record());
        // Both sides are trimmed, so surrounding spaces are not a difference.
        const auto same = [](const QString& inRegister, const QString& onRequest) {
            return inRegister.trimmed() == onRequest.trimmed();
        };
        if (same(member.firstName(), woman.firstName()) &&
            same(member.lastName(), woman.lastName()) &&
            same(member.birthYear(), woman.birthYear()) &&
            same(member.areaCode(), woman.areaCode())) {
            m_ui.messageBox(caption, QStringLiteral("ข้อมูลผู้รับบริการนี้ได้กำหนดให้เป็นประชากรในพื้นที่แล้ว"),
                            MessageTone::Normal);
            return;
        }
        const QString question = QStringLiteral("ข้อมูลประชากรในพื้นที่บันทีก ") + member.fullName() +
                                 QStringLiteral(" วดป.เกิด ") + member.birthString() +
                                 QStringLiteral(" และที่อยู่  ไม่ตรงกับข้อมูลป้าย");
        // Only the first button (answer 1) overwrites the register entry; any other answer leaves
        // it as it is.
        if (m_ui.questionBoxWithCaptions(caption, question, MessageTone::Normal,
                                         QStringLiteral("ต้องการทับข้อมูลในฐานประชากรในพื้นที่"),
                                         QStringLiteral("ยกเลิก")) != 1)
            return;
        copyInto();
        pop.write(m_dm.db());
        pop.markSaved();
    });
}

void RequestFormLogic::viewResult() {
    const QString trNo = text(pap::TR_NO);
    if (trNo.isEmpty())
        return;
    openScreen<screens::RequestViewDialog>(m_ui,
                                           {trNo, screens::RequestViewDialog::Mode::ResultOnly});
}

bool RequestFormLogic::selfRead() {
    const QString caption = QStringLiteral("บันทึกการอ่านผลเซลล์เอง");
    const QString trNo = text(pap::TR_NO);
    if (trNo.isEmpty()) {
        m_ui.messageBox(
            caption,
            QStringLiteral("โปรดเลือกข้อมูลพื้นฐานการตรวจ Pap smear ที่ต้องการบันทึกการอ่านผลเซลล์เอง "),
            MessageTone::Red);
        return false;
    }
    bool hasResult = true;
    // If the count fails, guarded returns false and nothing further happens.
    if (!guarded(m_ui, [&] {
            hasResult =
                scalar(m_dm.db(), QStringLiteral("SELECT count(*) FROM pap_lab WHERE TR_NO = ?"),
                       {trNo})
                    .toInt() > 0;
        }))
        return false;
    // A request that already has a pap_lab row cannot be given a self-read result.
    if (hasResult) {
        m_ui.messageBox(caption,
                        QStringLiteral("ข้อมูลพื้นฐานการตรวจ Pap smear ของ") + fullName() +
                            QStringLiteral(" มีผลการอ่านเซลล์แล้ว โปรดตรวจสอบ "),
                        MessageTone::Red);
        return false;
    }
    const std::optional<QString> number =
        m_ui.inputBox(QStringLiteral("บันทึกการอ่านผลเซลล์เองของ") + fullName(),
                      QStringLiteral("Ref.Cyto No.ของหน่วยอ่าน"), QString());
    // Cancelling or an all-blank number stops here; a non-blank number is passed on untrimmed.
    if (!number || number->trimmed().isEmpty())
        return false;
    openScreen<screens::ResultForm>(m_ui, {screens::ResultForm::Mode::SelfRead, trNo, *number});
    return true;
}

void RequestFormLogic::history() {
    const QString id = text(pap::ID_NO);
    if (id.isEmpty()) {
        m_ui.messageBox(QStringLiteral("แสดงประวัติการมารับบริการ"),
                        QStringLiteral("โปรดเลือกผู้มารับบริการ  "), MessageTone::Red);
        return;
    }
    openScreen<screens::ClientHistoryDialog>(m_ui, {id});
}

void RequestFormLogic::cancelEntry() {
    // Both buffers drop pending changes first. A cancelled add also empties the item lists and
    // returns to no request, while a cancelled edit returns to browsing.
    m_items.cancel();
    m_record.row().cancel();
    if (state() == State::Add) {
        m_items.clear();
        m_record.setState(State::NoRequest);
    } else if (state() == State::Edit) {
        m_record.setState(State::Browse);
    }
    m_choices.refreshComponents();
}

bool RequestFormLogic::remove() {
    if (!enabled(Command::Delete) || text(pap::TR_NO).isEmpty())
        return false;
    return m_saving.remove();
}

// An unknown number clears the record and leaves the form in NoRequest. Either way the items and
// badge are refreshed from the record now held, and refreshComponents does nothing outside add and
// edit.
void RequestFormLogic::load(const QString& trNo) {
    SqlQuery q(m_dm.db(), QStringLiteral("SELECT * FROM pap_tran WHERE TR_NO = ?"));
    q.bind(trNo).exec();
    if (q.next()) {
        m_record.row().load(q.record());
        m_record.setState(State::Browse);
    } else {
        m_record.row().clear();
        m_record.setState(State::NoRequest);
    }
    retrieveDetail();
    m_choices.refreshComponents();
}

void RequestFormLogic::retrieveDetail() {
    m_items.load(text(pap::TR_NO));
    m_identity.showPopulationBadge();
    // Every load returns the form to the clinical-diagnosis page.
    m_page = PageClinicalDx;
}

bool RequestFormLogic::find() {
    const auto chosen = openScreen<screens::RequestSearchDialog>(m_ui);
    if (!chosen)
        return false;
    const QString trNo = chosen->trNo;
    if (trNo.isEmpty())
        return false;
    return guarded(m_ui, [&] {
        // A form in the middle of add or edit discards that entry before the chosen request is
        // loaded.
        if (editing())
            cancelEntry();
        load(trNo);
    });
}

bool RequestFormLogic::openForEdit() {
    // edit's own refusal is not passed on: true means a request was found and loaded, even if
    // editing it was refused.
    if (!find())
        return false;
    edit();
    return true;
}

}  // namespace velmora
