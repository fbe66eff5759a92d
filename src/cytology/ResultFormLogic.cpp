/*
 * Drives the screen that records a cytology result against one Pap smear request. It holds the
 * request row and the result row in two record buffers keyed by TR_NO, and a set of Bethesda
 * selections that is built over the result buffer. Finding a request ends in loadRequest, which
 * shows the stored result in Browse or starts a new one in Insert. edit, saveEntry and cancelEntry
 * move the state between Browse, Edit, Insert and Closed, and the setters change nothing unless
 * the form is editing. In SelfRead mode the reading unit is preset and the form asks to close
 * after a save or cancel.
 */
#include "ResultFormLogic.h"

#include "ResultSearchDialogLogic.h"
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
#include "records/PersonTexts.h"
#include "records/Schema.h"
#include "records/Screens.h"
#include "setup/Screens.h"

#include <QRegularExpression>

namespace velmora {

namespace lab = db::pap_lab;
namespace pap = db::pap_tran;

const QString ResultFormLogic::kCaption = QStringLiteral("Cytologic Report");

namespace {
// Captions of the message boxes raised by saving, deleting and finding.
const QString kSaveCaption = QStringLiteral("เก็บข้อมูล");
const QString kDeleteCaption = QStringLiteral("ลบข้อมูลการอ่านผลเซลล์วิทยา");
const QString kFindCaption = QStringLiteral("บันทึกผลอ่านเซลล์วิทยา");

// "dd mmm eeee hh:mm" of a stored date-time, empty when there is none.
QString stamp(const QDateTime& when) {
    // A null date-time gives empty text, so a status panel then shows only its label.
    return when.isValid() ? thaiDateTimeShort(when) : QString();
}
}  // namespace

// Both buffers are keyed on TR_NO. The selections take the result buffer, so they work on the same
// result row as the form.
ResultFormLogic::ResultFormLogic(DataModule& dm, Interaction& ui)
    : m_dm(dm),
      m_ui(ui),
      m_request(dm.db(), pap::table, {pap::TR_NO}),
      m_result(dm.db(), lab::table, {lab::TR_NO}),
      m_selections(dm, m_result) {}

// Laboratory mode with both buffers empty and the state Closed; nothing shows until a find.
void ResultFormLogic::open() {
    m_mode = Mode::Laboratory;
    m_request.clear();
    closeResult();
}

// Unless loading already started a new result, addLab starts one here, so self-read always ends in
// Insert. The reading unit number is cut to the width of CATE_100.
void ResultFormLogic::openSelfRead(const QString& trNo, const QString& readingUnitNo) {
    m_mode = Mode::SelfRead;
    loadRequest(trNo);
    if (m_state != State::Insert)
        addLab();
    set(lab::CATE_100, readingUnitNo.left(lab::CATE_100.width));
}

// Save and Cancel need an edit in progress. Edit, Delete and AddRequest need none and a writable
// data module. Print needs none. The final return covers values outside the enum.
bool ResultFormLogic::enabled(Command c) const {
    switch (c) {
        case Command::Save:
        case Command::Cancel:
            return editing();
        case Command::Edit:
        case Command::Delete:
        case Command::AddRequest:
            return !editing() && !m_dm.readOnly();
        case Command::Print:
            return !editing();
        case Command::Find:
        case Command::Exit:
        case Command::ShowRequest:
        case Command::History:
            return true;
    }
    return false;
}

// ---- values ----

QString ResultFormLogic::requestText(const QString& column) const {
    // An empty buffer gives empty text instead of reading the column.
    return m_request.state() == RecordBuffer::State::Empty ? QString() : m_request.text(column);
}

QDate ResultFormLogic::requestDate(const QString& column) const {
    // An empty buffer hands dateFromDb a null value instead of a column value.
    return dateFromDb(m_request.state() == RecordBuffer::State::Empty ? QVariant()
                                                                      : m_request.value(column));
}

QString ResultFormLogic::text(const QString& column) const {
    return m_result.state() == RecordBuffer::State::Empty ? QString() : m_result.text(column);
}

QDate ResultFormLogic::date(const QString& column) const {
    return dateFromDb(m_result.state() == RecordBuffer::State::Empty ? QVariant()
                                                                     : m_result.value(column));
}

// Does nothing without a result row. Setting the value a column already holds does not call
// setValue.
void ResultFormLogic::set(const QString& column, const QVariant& value) {
    if (m_result.state() == RecordBuffer::State::Empty)
        return;
    if (m_result.value(column) != value)
        m_result.setValue(column, value);
}

// The column is upper-cased so callers may pass any case. An 11-character Cyto No such as
// "ABCDEFGHIJK" raises a red message and is not stored. Empty text is stored as null.
void ResultFormLogic::setText(const QString& column, const QString& text) {
    if (!editing())
        return;
    const QString c = column.toUpper();
    if (c == lab::CYTO_NO && text.size() > 10) {
        m_ui.messageBox(QStringLiteral("Cyto No"),
                        QStringLiteral("Cyto No ยาวได้ไม่เกิน 10 ตัวอักษร โปรดตรวจสอบ"),
                        MessageTone::Red);
        return;
    }
    set(c, text.isEmpty() ? QVariant() : QVariant(text));
}

// Returns false when not editing or when typedDate gives no date; the column is then left as it
// was.
bool ResultFormLogic::setDateText(const QString& column, const QString& t) {
    if (!editing())
        return false;
    const std::optional<QDate> d = typedDate(m_ui, t);
    if (!d)
        return false;
    set(column.toUpper(), dbDate(*d));
    return true;
}

QString ResultFormLogic::dateText(const QString& column) const {
    return thaiDateText(date(column));
}

QString ResultFormLogic::fullName() const {
    return request().woman().fullName();
}

QString ResultFormLogic::fullRequestNo() const {
    return velmora::fullRequestNo(request().trNo(), request().manualNo());
}

QString ResultFormLogic::fullResultNo() const {
    return velmora::fullResultNo(result().tranNo(), result().cate100());
}

// Looks up the AREA of the lab code in id_hospital and turns it into a province name. Lab "X" in
// province "Y" gives "X จ.Y". With no code, area or province, only the name is shown.
QString ResultFormLogic::labNameWithProvince() const {
    const QString code = result().labCode();
    QString province;
    if (!code.isEmpty()) {
        const QString area =
            scalar(m_dm.db(), QStringLiteral("SELECT AREA FROM id_hospital WHERE CODE = ?"), {code})
                .toString();
        if (!area.isEmpty())
            province = m_dm.areas().changwat(area);
    }
    const QString name = result().labName();
    return province.isEmpty() ? name : name + QStringLiteral(" จ.") + province;
}

// Panels 0 to 3 are request number, result number, creation and update stamps; any other panel is
// empty.
QString ResultFormLogic::statusText(int panel) const {
    switch (panel) {
        case 0:
            return QStringLiteral("Ref.Pap No: ") + fullRequestNo();
        case 1:
            return QStringLiteral("Ref.Cyto No: ") + fullResultNo();
        case 2:
            return QStringLiteral("Create: ") + stamp(result().created());
        case 3:
            return QStringLiteral("Updated: ") + stamp(result().updated());
    }
    return {};
}

// ---- finding and loading ----

bool ResultFormLogic::findByNumber(const QString& trNo) {
    return findRequest(trNo, {});
}

bool ResultFormLogic::findByName(const QString& firstName) {
    return findRequest({}, firstName);
}

// Runs the result search without showing it, over all dates. Exactly one row loads at once;
// otherwise the dialog opens with the same criteria. Returns whether a request was loaded.
bool ResultFormLogic::findRequest(const QString& trNo, const QString& firstName) {
    bool loaded = false;
    guarded(m_ui, [&] {
        // The result search, run unseen: one row loads at once, none or several are shown.
        ResultSearchDialogLogic search(m_dm, m_ui);
        search.criteria.trNo = trNo;
        search.criteria.firstName = firstName;
        search.criteria.allDates = true;
        search.allReportDates = true;
        if (search.search() && search.rowCount() == 1) {
            loadRequest(search.row(0).text(pap::TR_NO));
            loaded = true;
            return;
        }
        const auto chosen = openScreen<screens::ResultSearchDialog>(m_ui, {true, trNo, firstName});
        if (!chosen)
            return;
        const QString chosenNo = chosen->trNo;
        // A dialog closed without a row selected gives a warning and loads nothing.
        if (chosenNo.isEmpty()) {
            m_ui.messageBox(kFindCaption, QStringLiteral("โปรดเลือกข้อมูลที่ต้องการบันทึก"),
                            MessageTone::Red);
            return;
        }
        loadRequest(chosenNo);
        loaded = true;
    });
    return loaded;
}

// The dialog opens with no criteria. Cancelling it or choosing nothing returns false before
// anything is loaded.
bool ResultFormLogic::find() {
    const auto chosen = openScreen<screens::ResultSearchDialog>(m_ui);
    const QString trNo = chosen ? chosen->trNo : QString();
    if (trNo.isEmpty())
        return false;
    return guarded(m_ui, [&] { loadRequest(trNo); });
}

// A missing request empties the request buffer. closeResult runs before the result is read, so the
// previous result and its selections never stay shown. A stored result shows in Browse; a request
// without one starts a new result; with neither the state stays Closed.
void ResultFormLogic::loadRequest(const QString& trNo) {
    SqlQuery request(m_dm.db(), QStringLiteral("SELECT * FROM pap_tran WHERE TR_NO = ?"));
    request.bind(trNo).exec();
    if (request.next())
        m_request.load(request.record());
    else
        m_request.clear();
    closeResult();
    SqlQuery result(m_dm.db(), QStringLiteral("SELECT * FROM pap_lab WHERE TR_NO = ?"));
    result.bind(trNo).exec();
    if (result.next()) {
        m_result.load(result.record());
        retrieveDetail();
        m_state = State::Browse;
    } else if (m_request.state() != RecordBuffer::State::Empty) {
        addLab();
    }
}

// Starts a new result row. Its receive date is the smear's obtain date and CATE_200 and CATE_220
// are "N". In Laboratory mode the row is stamped with this site's organisation code and name. The
// selections then get limits for this request.
void ResultFormLogic::addLab() {
    const QString trNo = request().trNo();
    QVariantMap values{{lab::TR_NO, trNo},
                       {lab::CREATE_DATE, dbDateTime(Clock::now())},
                       {lab::RECEIVE_DATE, dbDate(request().obtainDate())},
                       {lab::CATE_200, QStringLiteral("N")},
                       {lab::CATE_220, QStringLiteral("N")}};
    if (m_mode == Mode::Laboratory) {
        values.insert(lab::HOSPITAL_LAB_CODE, m_dm.site().orgCode());
        values.insert(lab::HOSPITAL_LAB_NAME, m_dm.site().titleAndName());
    }
    m_result.startInsert(values);
    m_state = State::Insert;
    m_selections.createLimits(trNo);
}

// Reloads the selections stored for the current result.
void ResultFormLogic::retrieveDetail() {
    m_selections.load(result().trNo());
}

// Empties the result and its selections and puts the form in Closed.
void ResultFormLogic::closeResult() {
    m_result.clear();
    m_selections.clear();
    m_state = State::Closed;
}

// ---- commands ----

bool ResultFormLogic::edit() {
    // Refused while editing or without a request. The site counts as a laboratory only when
    // ORG_LAB in its init record is "Y".
    if (editing() || request().trNo().isEmpty())
        return false;
    return guarded(m_ui, [&] {
        const bool laboratory =
            m_dm.site().readInit().value(db::pap_init::ORG_LAB).toString() == QLatin1String("Y");
        if (result().trNo().isEmpty()) {
            // Only a laboratory starts a result; elsewhere there is nothing to edit.
            if (laboratory)
                addLab();
            return;
        }
        // The stored selections are reloaded before editing starts.
        retrieveDetail();
        m_state = State::Edit;
    });
}

// Checks the rules in a fixed order and returns the message of the first one that fails; empty
// means all pass. With the smear taken on 10 March and received on 8 March, the date message is
// returned even if adequacy is also empty. Satisfactory adequacy needs a presence detail and a
// category, and "030" needs a reject detail. At least one reader code is needed. A recommendation
// whose criteria is "LockNote" needs a non-blank comment. The report date must be set, not after
// today and not before receipt.
QString ResultFormLogic::firstFailedCheck() const {
    const ResultView result = this->result();
    const QDate obtain = request().obtainDate();
    const QDate received = result.receiveDate();
    const QDate reported = result.reportDate();
    const QString adequacy = result.adequacy();
    if (request().trNo().isEmpty())
        return QStringLiteral("โปรดระบุ Ref.Pap No ");
    if (obtain.isValid() && received.isValid() && obtain > received)
        return QStringLiteral("Date Received ก่อน Date Taken ไม่ได้ ");
    if (adequacy.isEmpty())
        return QStringLiteral("โปรดระบุ Adequacy of specimen");
    if (adequacy == BethesdaSelections::kSatisfactory && result.adequacyPresence().isEmpty())
        return QStringLiteral("โปรดระบุรายละเอียดของ Adequacy of specimen (011/012)");
    if (adequacy == QLatin1String("030") && result.adequacyReject().isEmpty())
        return QStringLiteral("โปรดระบุรายละเอียดของ Adequacy of specimen (031/032)");
    if (adequacy == BethesdaSelections::kSatisfactory && result.category().isEmpty())
        return QStringLiteral("โปรดระบุ General Categorization");
    if (result.screenerCode().isEmpty() && result.cytoCode().isEmpty() &&
        result.pathoCode().isEmpty())
        return QStringLiteral("โปรดระบุ Screener หรือ Cytotechnologist หรือ Pathologist");
    const CodeEntry* recom = m_dm.codes().list(CodeListId::Recom).find(result.recommend());
    if (recom && recom->criteria == QLatin1String("LockNote") &&
        result.comment().trimmed().isEmpty())
        return QStringLiteral("โปรดระบุ Comment ");
    if (const QString message = m_selections.categoryCheck(); !message.isEmpty())
        return message;
    if (!reported.isValid())
        return QStringLiteral("โปรดระบุ Report Date ");
    if (reported > Clock::today())
        return QStringLiteral(
            "ท่านระบุ Report Date หลังวันที่เครื่อง  โปรดตรวจสอบ Report Date และวันที่เครื่อง ");
    if (received.isValid() && received > reported)
        return QStringLiteral("Report Date ก่อน Date Received ไม่ได้ ");
    return {};
}

// All three position pairs are cleared first, so a reader taken off the form leaves no stale
// position behind.
void ResultFormLogic::copyPositions() {
    static const db::Column columns[][3] = {
        {lab::SCREENER_CODE, lab::SCREENER_POS_CODE, lab::SCREENER_POS_NAME},
        {lab::CYTO_CODE, lab::CYTO_POS_CODE, lab::CYTO_POS_NAME},
        {lab::PATHO_CODE, lab::PATHO_POS_CODE, lab::PATHO_POS_NAME}};
    for (const auto& c : columns) {
        set(c[1], QVariant());
        set(c[2], QVariant());
    }
    for (const auto& c : columns) {
        const QString code = text(c[0]);
        if (code.isEmpty())
            continue;
        // The reader's id_setup LAB_CODE row points through ID_PARENT to a PER_POS row. With no
        // such link, both position columns stay null.
        SqlQuery q(m_dm.db(),
                   QStringLiteral("SELECT B.ID_CODE, B.ID_DESC "
                                  "FROM id_setup A JOIN id_setup B ON A.ID_PARENT = B.ID_CODE "
                                  "WHERE B.ID_TYPE = 'PER_POS' AND A.ID_TYPE = 'LAB_CODE' "
                                  "AND A.ID_CODE = ?"));
        q.bind(code).exec();
        if (!q.next())
            continue;
        // The reader's position: its code and its name.
        set(c[1], q.value(0));
        set(c[2], q.value(1));
    }
}

// Refused unless editing. A failed check shows its message and writes nothing.
bool ResultFormLogic::saveEntry() {
    if (!editing())
        return false;
    const QString failed = firstFailedCheck();
    if (!failed.isEmpty()) {
        m_ui.messageBox(kSaveCaption, failed, MessageTone::Red);
        return false;
    }
    const bool saved = guarded(m_ui, [&] {
        // A result keeps its number from its first save; the counter moves at once and a
        // number taken for a save that then fails is not reused.
        ResultView result = this->result();
        // Only a result saved for the first time takes a new number.
        if (result.tranNo().isEmpty())
            result.setTranNo(m_dm.numbers().nextResultNo());
        copyPositions();
        result.setUpdated(Clock::now());
        // The items and the result land together or not at all; the pending state is given
        // up only after the commit, so a failed save keeps everything on the form.
        Transaction tx(m_dm.db());
        m_selections.write(m_dm.db());
        m_result.write(m_dm.db());
        // Runs inside the same transaction, so the HPV steps commit or roll back together with the
        // result.
        stepsOfHerHpvTests(result.trNo());
        tx.commit();
        m_selections.markSaved();
        m_result.markSaved();
    });
    if (!saved)
        return false;
    // Browse only after a successful commit; a failed save leaves the form editing.
    m_state = State::Browse;
    if (m_mode == Mode::SelfRead)
        m_closeRequested = true;
    return true;
}

// wasNew is read before anything is discarded. A new result is dropped completely and the form
// closes. An edit of a stored result is reverted and goes back to Browse, unless cancelling left
// the buffer empty.
void ResultFormLogic::cancelEntry() {
    const bool wasNew = m_state == State::Insert;
    m_selections.cancel();
    m_result.cancel();
    if (wasNew || m_result.state() == RecordBuffer::State::Empty)
        closeResult();
    else
        m_state = State::Browse;
    if (m_mode == Mode::SelfRead)
        m_closeRequested = true;
}

// A result of a triage smear moves the step of the HPV test the smear names, and of her others.
void ResultFormLogic::stepsOfHerHpvTests(const QString& requestNo) {
    // Reads her ID_NO and the HPV test the smear links to. A request that no longer exists moves
    // no steps.
    SqlQuery q(m_dm.db(), QStringLiteral("SELECT ID_NO, HPV_TR_NO FROM pap_tran WHERE TR_NO = ?"));
    q.bind(requestNo).exec();
    if (q.next())
        hpv::HpvSteps::afterLinkedWrite(m_dm.db(), q.text(db::pap_tran::ID_NO),
                                        q.text(db::pap_tran::HPV_TR_NO));
}

// Refused without a stored result or while editing, and refused once the result has been exported.
// Deleting needs questionBox to return 1.
bool ResultFormLogic::remove() {
    const QString trNo = result().trNo();
    if (trNo.isEmpty() || editing())
        return false;
    if (result().exported()) {
        m_ui.messageBox(kDeleteCaption,
                        QStringLiteral("ไม่สามารถลบได้เนื่องจากมีการ Export ข้อมูลออกไปแล้ว  โปรดตรวจสอบ"),
                        MessageTone::Red);
        return false;
    }
    const QString question = QStringLiteral("ลบข้อมูลการอ่านผลเซลล์วิทยา Pap Smear ของผู้รับบริการชื่อ ") +
                             fullName() + QStringLiteral(" โปรดยืนยันการลบข้อมูลนี้");
    if (m_ui.questionBox(kDeleteCaption, question, MessageTone::Normal) != 1)
        return false;
    // Selections, result and HPV steps change in one transaction. The form closes only after the
    // commit.
    return guarded(m_ui, [&] {
        Transaction tx(m_dm.db());
        BethesdaSelections::removeAll(m_dm.db(), trNo);
        m_result.remove(m_dm.db());
        stepsOfHerHpvTests(trNo);
        tx.commit();
        closeResult();
    });
}

// Opens the request in request-only mode. Does nothing without a loaded request.
void ResultFormLogic::viewRequest() {
    const QString trNo = request().trNo();
    if (trNo.isEmpty())
        return;
    openScreen<screens::RequestViewDialog>(m_ui,
                                           {trNo, screens::RequestViewDialog::Mode::RequestOnly});
}

// ID_NO is read fresh from the database. No request, or a request without an ID, gives the warning
// instead of the history.
void ResultFormLogic::history() {
    QString id;
    guarded(m_ui, [&] {
        id = scalar(m_dm.db(), QStringLiteral("SELECT ID_NO FROM pap_tran WHERE TR_NO = ?"),
                    {request().trNo()})
                 .toString();
    });
    if (id.isEmpty()) {
        m_ui.messageBox(QStringLiteral("แสดงประวัติการมารับบริการ"),
                        QStringLiteral("โปรดเลือกผู้มารับบริการ  "), MessageTone::Red);
        return;
    }
    openScreen<screens::ClientHistoryDialog>(m_ui, {id});
}

// Opens the report preview and returns the arguments it used. Returns nullopt without a stored
// result or when the print choice is cancelled.
std::optional<screens::PrintCytologyReport::Args> ResultFormLogic::print() {
    const QString trNo = result().trNo();
    if (trNo.isEmpty())
        return std::nullopt;
    const auto choice =
        openScreen<screens::PrintChoiceDialog>(m_ui, {QStringLiteral("พิมพ์ Cytologic Report")});
    if (!choice)
        return std::nullopt;
    const screens::PrintCytologyReport::Args printed{trNo, choice->header};
    openScreen<screens::PrintCytologyReport>(m_ui, printed);
    return printed;
}

// Asks for the smear-taking unit's number and opens the request form in manual mode. A saved
// request is then found by its new TR_NO, which loads it and its result or starts one.
bool ResultFormLogic::addRequest() {
    const std::optional<QString> manualNo =
        m_ui.inputBox(QStringLiteral("เพิ่มข้อมูลการตรวจ Pap Smear เอง"),
                      QStringLiteral("Ref.Pap No.ของหน่วยป้าย"), {});
    if (!manualNo || manualNo->isEmpty())
        return false;
    const auto closed =
        openScreen<screens::RequestForm>(m_ui, {screens::RequestForm::Mode::Manual, *manualNo});
    const QString trNo = closed ? closed->trNo : QString();
    if (trNo.isEmpty())
        return false;
    return findByNumber(trNo);
}

// ---- Bethesda choices ----

void ResultFormLogic::setAdequacy(const QString& code) {
    if (!editing() || result().adequacy() == code)
        return;
    result().setAdequacy(code);
    m_selections.adequacyChanged(true);
}

// Also refused while the selections have the category disabled.
void ResultFormLogic::setCategory(const QString& code) {
    if (!editing() || result().category() == code || !m_selections.categoryEnabled())
        return;
    result().setCategory(code);
    guarded(m_ui, [&] { m_selections.categoryChanged(); });
}

// Rows outside the list are ignored.
void ResultFormLogic::toggleItem(BethesdaSelections::List list, qsizetype row) {
    if (editing() && row >= 0 && row < m_selections.size(list))
        m_selections.toggle(list, row);
}

void ResultFormLogic::setItemOther(BethesdaSelections::List list, qsizetype row,
                                   const QString& text) {
    if (editing() && row >= 0 && row < m_selections.size(list))
        m_selections.setOther(list, row, text);
}

// An empty suggestion keeps the current recommendation.
void ResultFormLogic::suggestRecommendation() {
    if (!editing())
        return;
    const QString suggested = m_selections.suggestion();
    if (!suggested.isEmpty())
        result().setRecommend(suggested);
}

// The description comes from id_pap RECOM. An empty code, or a code with no row, clears it.
void ResultFormLogic::setRecommend(const QString& code) {
    if (!editing())
        return;
    result().setRecommend(code);
    QString desc;
    if (!code.isEmpty())
        guarded(m_ui, [&] {
            desc = scalar(m_dm.db(),
                          QStringLiteral("SELECT ID_DESC FROM id_pap WHERE ID_TYPE = 'RECOM' AND "
                                         "ID_CODE = ?"),
                          {code})
                       .toString();
        });
    result().setRecommendDesc(desc);
}

// The Staff value indexes the table, so screener, cytotechnologist and pathologist must keep this
// order. The name comes from id_setup LAB_CODE, and an empty code or name is stored as null.
void ResultFormLogic::setStaff(Staff who, const QString& code) {
    if (!editing())
        return;
    static const db::Column columns[][2] = {{lab::SCREENER_CODE, lab::SCREENER_NAME},
                                            {lab::CYTO_CODE, lab::CYTO_NAME},
                                            {lab::PATHO_CODE, lab::PATHO_NAME}};
    const auto& c = columns[int(who)];
    set(c[0], code.isEmpty() ? QVariant() : QVariant(code));
    QString name;
    if (!code.isEmpty())
        guarded(m_ui, [&] {
            name = scalar(m_dm.db(),
                          QStringLiteral("SELECT ID_DESC FROM id_setup WHERE ID_TYPE = 'LAB_CODE' "
                                         "AND ID_CODE = ?"),
                          {code})
                       .toString();
        });
    set(c[1], name.isEmpty() ? QVariant() : QVariant(name));
}

// The name is TITLE and NAME joined by a space. An unknown or empty code clears the name.
void ResultFormLogic::setLaboratory(const QString& code) {
    if (!editing())
        return;
    result().setLabCode(code);
    QString name;
    if (!code.isEmpty())
        guarded(m_ui, [&] {
            SqlQuery q(m_dm.db(),
                       QStringLiteral("SELECT TITLE, NAME FROM id_hospital WHERE CODE = ?"));
            q.bind(code).exec();
            if (q.next())
                name = q.text(db::id_hospital::TITLE) + QLatin1Char(' ') +
                       q.text(db::id_hospital::NAME);
        });
    result().setLabName(name);
}

void ResultFormLogic::defineStaff(Staff who) {
    openScreen<screens::LabStaffRegister>(m_ui, {who});
    // Codes are reloaded so staff added in the register appear in the lists.
    m_dm.codes().reload();
}

void ResultFormLogic::defineLaboratories() {
    openScreen<screens::LocalHospitalForm>(m_ui);
}

// Edits the RECOM codes of id_pap, then reloads the codes so changes reach the recommendation
// list.
void ResultFormLogic::defineRecommendations() {
    const CodeListArgs args{
        QStringLiteral(
            "select * from ID_PAP WHERE ID_TYPE = 'RECOM' order by id_criteria desc,ID_code"),
        QStringLiteral("กำหนด Recommendation"),
        QStringLiteral("Recommendation"),
        QStringLiteral("RECOM"),
        QString(),
        2};
    openScreen<screens::CodeListEditor>(m_ui, args);
    m_dm.codes().reload();
}

}  // namespace velmora
