/*
 * Drives the Pap smear request entry form over one pap_tran row held in the m_req record buffer,
 * with its ticked item lists held in m_items. m_state (NoRequest, Browse, Add, Edit) gates which
 * commands are enabled and which input boxes open. add takes a new number and item rows in one
 * transaction. post_tran runs firstFailedCheck, then writeRequest stores items and request
 * together. remove refuses exported or reported requests. open must run first because it sets
 * m_unitChoice, which add reads. find and load bring in a stored request, and other screens are
 * opened by name through Interaction.
 */
#include "TfrpapLogic.h"

#include "TfrpapLastPap.h"
#include "core/clock.h"
#include "core/guarded.h"
#include "core/interaction.h"
#include "core/sqlquery.h"
#include "core/textutil.h"
#include "core/thaicalendar.h"
#include "core/transaction.h"

#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace velmora {

const QString TfrpapLogic::kCaption = QStringLiteral("แบบบันทึกข้อมูลพื้นฐานการตรวจ Pap smear");
const QString TfrpapLogic::kCheckupScreening = QStringLiteral("Checkup Screening");

namespace {
const QString kSaveCaption = QStringLiteral("เก็บข้อมูล");
const QString kDeleteCaption = QStringLiteral("ลบข้อมูลพื้นฐานการตรวจ Pap Smear");
const QString kExported =
    QStringLiteral("ไม่สามารถลบได้เนื่องจากมีการ Export ข้อมูลออกไปแล้ว  โปรดตรวจสอบ");
const QString kLastPapCaption = QStringLiteral("วันที่ตรวจ Pap Smear ครั้งสุดท้ายใน 5 ปี");
const QString kLastPapText = QStringLiteral("โปรดระบุวันที่ตรวจ Pap Smear ครั้งสุดท้ายใน 5 ปี ที่ถูกต้อง");
const QString kLmpCaption = QStringLiteral("วันที่ LMP");
const QString kLmpText = QStringLiteral("โปรดระบุวันที่ LMP ที่ถูกต้อง");
// Passed as the colour argument of messages that are not shown in kRed.
const QString kPlain;

// Turns a Latin-1 column-name literal into the QString that the record buffer and the query
// helpers take.
QString col(const char* name) {
    return QString::fromLatin1(name);
}

}  // namespace

// m_req buffers one row of table pap_tran, located by its TR_NO key. m_items starts with no
// request loaded.
TfrpapLogic::TfrpapLogic(Tdm& dm, Interaction& ui)
    : m_dm(dm),
      m_ui(ui),
      m_req(dm.db(), QStringLiteral("pap_tran"), {QStringLiteral("TR_NO")}),
      m_items(dm) {}

void TfrpapLogic::open() {
    // Runs inside guarded, so a database error is shown to the user and the steps after it are
    // skipped.
    guarded(m_ui, [this] {
        // The lists returned here are not kept by this class.
        for (CodeListId list : {CodeListId::Title, CodeListId::Perform, CodeListId::Treat,
                                CodeListId::Specimen, CodeListId::PerPos, CodeListId::PapReason,
                                CodeListId::NtargetReason, CodeListId::CtrlCh})
            m_dm.codes().list(list);
        m_hospitals = m_dm.local_hospitals();
        // The bands are cleared first so that calling open twice does not append the same bands
        // again. They are read in FROM_AGE, then TO_AGE order.
        m_ageBands.clear();
        SqlQuery q(m_dm.db(), QStringLiteral("SELECT FROM_AGE, TO_AGE FROM pap_age "
                                             "WHERE TR_TYPE = 'PAP' ORDER BY FROM_AGE, TO_AGE"));
        q.exec();
        while (q.next()) m_ageBands << AgeBand{q.value(0).toDouble(), q.value(1).toDouble()};
        // m_unitChoice is only ever set to true here, never reset. With the flag set, add leaves
        // the smear unit for the user to pick.
        if (m_dm.site().org_cw() == QLatin1String("Y"))
            m_unitChoice = true;
    });
}

// ---- state ----

bool TfrpapLogic::enabled(Command c) const {
    // The six commands that act on the record shown work only while browsing. Save, Cancel and the
    // two editing helpers work only while editing. Find, Close, History and PopulationMake always
    // work.
    const bool browsing = !editing();
    switch (c) {
        case Command::Add:
        case Command::Edit:
        case Command::Delete:
        case Command::SelfRead:
        case Command::Print:
        case Command::ViewResult:
            return browsing;
        case Command::Save:
        case Command::Cancel:
        case Command::CopyAddress:
        case Command::PopulationPick:
            return !browsing;
        case Command::Find:
        case Command::Close:
        case Command::History:
        case Command::PopulationMake:
            return true;
    }
    // Reached only for a value outside the enum.
    return false;
}

// Every box is closed outside editing. A box opens on the stored code: for example, PREV_PAP_CODE
// "N" closes the previous-smear box, while any other code, empty included, opens it.
bool TfrpapLogic::isOpen(Box box) const {
    if (!editing())
        return false;
    switch (box) {
        case Box::PrevPap:
            return text(col("PREV_PAP_CODE")) != QLatin1String("N");
        case Box::Reason:
            return text(col("CHECKUP_SCR")) != QLatin1String("S");
        case Box::Lmp:
            return text(col("LMP_CODE")) == QLatin1String("D");
        case Box::LmpYear: {
            // A stored request without a choice is treated like "menopause", but keeps its date.
            const QString code = text(col("LMP_CODE"));
            return code == QLatin1String("Y") || code.isEmpty();
        }
        case Box::ViaDate:
            return text(col("VIA_FLAG")) != QLatin1String("N");
    }
    return false;
}

// ---- fields ----

QString TfrpapLogic::text(const QString& column) const {
    // With no row loaded, every column reads as empty text.
    if (m_req.state() == RecordBuffer::State::Empty)
        return {};
    const QVariant v = m_req.value(column);
    if (v.isNull())
        return {};
    // Counts are stored as numbers: show 42, not 42.0.
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (d == std::floor(d))
            return QString::number(qint64(d));
    }
    return v.toString();
}

QVariant TfrpapLogic::value(const QString& column) const {
    return m_req.state() == RecordBuffer::State::Empty ? QVariant() : m_req.value(column);
}

QDate TfrpapLogic::date(const QString& column) const {
    return dateFromDb(value(column));
}

// A write is skipped when both values are null, or when both are set and have the same text. An
// int 42 over a stored 42.0 therefore leaves the buffer untouched. Null against a set value always
// writes.
void TfrpapLogic::set(const QString& column, const QVariant& v) {
    const QVariant old = m_req.value(column);
    const bool bothNull = old.isNull() && v.isNull();
    if (bothNull || (!old.isNull() && !v.isNull() && old.toString() == v.toString()))
        return;
    m_req.setValue(column, v);
}

// Ignored outside editing. The column is upper-cased so callers may pass lower-case names.
void TfrpapLogic::setText(const QString& column, const QString& t) {
    if (!editing())
        return;
    const QString c = column.toUpper();
    if (c == QLatin1String("LMP_YEAR")) {
        bool ok = false;
        // LMP_YEAR keeps whole years only: " 5 " stores 5, while "abc" or an empty box stores
        // null.
        const int years = t.trimmed().toInt(&ok);
        set(c, ok ? QVariant(years) : QVariant());
        return;
    }
    if (c == QLatin1String("AGE")) {
        setAgeText(t);
        return;
    }
    set(c, textOrNull(t));
}

QString TfrpapLogic::dateText(const QString& column) const {
    return date_to_thai(date(column));
}

// Returns false only when editing is off or the text fails to convert. In both cases the stored
// date is left as it was.
bool TfrpapLogic::setDateText(const QString& column, const QString& t) {
    if (!editing())
        return false;
    const QString c = column.toUpper();
    QDate d;
    // An empty masked box still holds its slashes.
    if (t.contains(QRegularExpression(QStringLiteral("\\d")))) {
        try {
            d = thai_to_date(t).date();
        } catch (const ConversionError& e) {
            m_ui.errorBox(e.message());
            return false;
        }
    }
    set(c, dbDate(d));
    const QDate today = Clock::today();
    // A future date is still stored and true is returned. For LMP and PREV_PAP_DATE the user is
    // only warned, and firstFailedCheck decides later whether the date blocks saving.
    if (d.isValid() && d > today) {
        if (c == QLatin1String("LMP"))
            m_ui.ShowDlg1Button(kLmpCaption, kLmpText, kPlain);
        else if (c == QLatin1String("PREV_PAP_DATE"))
            m_ui.ShowDlg1Button(kLastPapCaption, kLastPapText, kPlain);
    }
    return true;
}

void TfrpapLogic::setAgeText(const QString& t) {
    if (!editing())
        return;
    bool ok = false;
    // AGE keeps fractions: "42.5" stores 42.5, and text that does not parse stores null.
    const double age = t.trimmed().toDouble(&ok);
    set(col("AGE"), ok ? QVariant(age) : QVariant());
}

QString TfrpapLogic::ageText() const {
    return text(col("AGE"));
}

// ---- computed texts ----

QString TfrpapLogic::full_name() const {
    if (m_req.state() == RecordBuffer::State::Empty)
        return {};
    return velmora::full_name(text(col("TITLE_NAME")), text(col("FIRST_NAME")),
                              text(col("LAST_NAME")));
}

QString TfrpapLogic::tumbon() const {
    return m_dm.areas().tumbon(text(col("AREA_CODE")));
}
QString TfrpapLogic::amphor() const {
    return m_dm.areas().amphor(text(col("AREA_CODE")));
}
QString TfrpapLogic::changwat() const {
    return m_dm.areas().changwat(text(col("AREA_CODE")));
}
QString TfrpapLogic::law_tumbon() const {
    return m_dm.areas().tumbon(text(col("LAW_AREA_CODE")));
}
QString TfrpapLogic::law_amphor() const {
    return m_dm.areas().amphor(text(col("LAW_AREA_CODE")));
}
QString TfrpapLogic::law_changwat() const {
    return m_dm.areas().changwat(text(col("LAW_AREA_CODE")));
}

QString TfrpapLogic::hos_name_cw() const {
    // For example, name "X" with a HOS_AREA whose province resolves to "Y" gives "X จ.Y". Without
    // HOS_AREA, or when no province is found, only the name is shown.
    const QString area = text(col("HOS_AREA"));
    const QString cw = area.isEmpty() ? QString() : m_dm.areas().changwat(area);
    const QString name = text(col("HOSPITAL_NAME"));
    return cw.isEmpty() ? name : name + QStringLiteral(" จ.") + cw;
}

// Panel 0 shows the request number, with the manual number in angle brackets when there is one, as
// in "Ref Pap No: 123 <M7>". Panels 1 and 2 show the create and update times, with the caption
// alone when the time is invalid. Any other panel is empty.
QString TfrpapLogic::statusText(int panel) const {
    switch (panel) {
        case 0: {
            const QString manual = text(col("MANUAL_NO"));
            QString s = QStringLiteral("Ref Pap No: ") + text(col("TR_NO"));
            if (!manual.isEmpty())
                s += QStringLiteral(" <") + manual + QLatin1Char('>');
            return s;
        }
        case 1:
        case 2: {
            const QDateTime when =
                dateTimeFromDb(value(panel == 1 ? col("CREATE_DATE") : col("LAST_UPDATE")));
            return (panel == 1 ? QStringLiteral("Create Date: ")
                               : QStringLiteral("Last Updated: ")) +
                   (when.isValid() ? thai_datetime_short(when) : QString());
        }
        default:
            return {};
    }
}

// ---- item lists ----

void TfrpapLogic::setItemTicked(RequestItems::List list, qsizetype row, bool on) {
    // The item edits below are ignored while browsing, like the field setters.
    if (editing())
        m_items.setTicked(list, row, on);
}

void TfrpapLogic::toggleItem(RequestItems::List list, qsizetype row) {
    if (editing())
        m_items.setTicked(list, row, !m_items.ticked(list, row));
}

void TfrpapLogic::setItemNote(RequestItems::List list, qsizetype row, const QString& note) {
    if (editing())
        m_items.setNote(list, row, note);
}

// ---- commands ----

void TfrpapLogic::add() {
    // Runs only while browsing. Everything after this check runs inside guarded.
    if (!enabled(Command::Add))
        return;
    guarded(m_ui, [this] {
        const QDateTime now = Clock::now();
        // New requests start as a checkup screening, with no previous smear, an LMP by date, all
        // four para counts at "0", VIA_FLAG "N", today as the smear date, and the site's area as
        // the home area.
        QVariantMap row{{col("PREV_PAP"), QStringLiteral("N")},
                        {col("CHECKUP_SCR"), QStringLiteral("S")},
                        {col("PREV_PAP_CODE"), QStringLiteral("N")},
                        {col("OBTAIN_DATE"), dbDate(now.date())},
                        {col("CREATE_DATE"), dbDateTime(now)},
                        {col("CLINICAL_DX"), kCheckupScreening},
                        {col("LMP_CODE"), QStringLiteral("D")},
                        {col("PARA_1"), QStringLiteral("0")},
                        {col("PARA_2"), QStringLiteral("0")},
                        {col("PARA_3"), QStringLiteral("0")},
                        {col("PARA_4"), QStringLiteral("0")},
                        {col("AREA_CODE"), textOrNull(m_dm.site().area_code())},
                        {col("VIA_FLAG"), QStringLiteral("N")}};
        // Without a unit choice the site itself is the smear unit. With one, the three hospital
        // columns stay empty until the user picks a unit, and firstFailedCheck step 2 blocks
        // saving until they do.
        if (!m_unitChoice) {
            row.insert(col("HOSPITAL_CODE"), textOrNull(m_dm.site().org_code()));
            row.insert(col("HOSPITAL_NAME"),
                       m_dm.site().title_and_name());
            row.insert(col("HOS_AREA"), textOrNull(m_dm.site().area_code()));
        }
        // The request number and every item number are taken in one commit: a generator's
        // counter is never given back, so a cancelled request leaves gaps.
        RequestItems items(m_dm);
        QString trNo;
        {
            Transaction tx(m_dm.db());
            trNo = m_dm.numbers().gen_PAPno();
            items.create(trNo);
            tx.commit();
        }
        row.insert(col("TR_NO"), trNo);
        m_req.startInsert(row);
        // The previous item lists are replaced only after the new numbers are committed.
        m_items = std::move(items);
        m_state = State::Add;
        m_dupTrNo.clear();
        // A new request always opens on the clinical-diagnosis page.
        m_page = PageClinicalDx;
        refresh_components();
    });
}

void TfrpapLogic::addManual(const QString& manualNo) {
    // This makes the unit choice permanent for this form. MANUAL_NO is set whenever the state is
    // Add after the call, whether or not this call created the request.
    m_unitChoice = true;
    add();
    if (m_state == State::Add)
        set(col("MANUAL_NO"), textOrNull(manualNo));
}

// Editing is refused for a request without a number. It is allowed for a request of the site's own
// unit, for any request when the site's org_cw flag is "Y", or for a request that has a manual
// number.
bool TfrpapLogic::edit() {
    if (!enabled(Command::Edit))
        return false;
    const QString refused = QStringLiteral("ไม่สามารถแก้ไขได้.");
    if (text(col("TR_NO")).isEmpty()) {
        m_ui.errorBox(refused);
        return false;
    }
    const bool own = text(col("HOSPITAL_CODE")) == m_dm.site().org_code();
    const bool office = m_dm.site().org_cw() == QLatin1String("Y");
    const bool manual = !text(col("MANUAL_NO")).isEmpty();
    if (!own && !office && !manual) {
        m_ui.errorBox(refused);
        return false;
    }
    m_state = State::Edit;
    refresh_components();
    return true;
}

// Checks run in a fixed order, and only the first failure is shown. It returns that failure's step
// number from 1 to 16, with step 15 covering both specimen cases, or 0 when everything passes.
int TfrpapLogic::firstFailedCheck() {
    struct Failure {
        int step;
        QString caption, text, colour;
    };
    auto failed = [&]() -> std::optional<Failure> {
        const QString papNo = text(col("PAP_NO"));
        // A Pap number is checked only when one was typed. An empty PAP_NO passes.
        if (!papNo.trimmed().isEmpty() &&
            !valid_pap_no(papNo, text(col("TR_NO")), text(col("HOSPITAL_CODE"))))
            return Failure{1, QStringLiteral("Pap no"),
                           QStringLiteral("โปรดระบุ Pap No ที่ไม่ซ้ำกันในระบบ"), kRed};
        if (text(col("HOSPITAL_CODE")).trimmed().isEmpty())
            return Failure{2, kSaveCaption, QStringLiteral("โปรดระบุหน่วยป้ายเสมียร์"), kRed};
        // The length is tested after trimming: exactly 13 characters are needed. Their content is
        // not checked here.
        if (text(col("ID_NO")).trimmed().size() != 13)
            return Failure{3, kSaveCaption, QStringLiteral("โปรดระบุเลขประจำตัวประชาชน"), kRed};
        if (text(col("FIRST_NAME")).trimmed().isEmpty())
            return Failure{4, kSaveCaption, QStringLiteral("โปรดระบุชื่อ"), kRed};
        if (text(col("LAST_NAME")).trimmed().isEmpty())
            return Failure{5, kSaveCaption, QStringLiteral("โปรดระบุนามสกุล"), kRed};
        const QVariant age = value(col("AGE"));
        if (age.isNull())
            return Failure{6, kSaveCaption, QStringLiteral("โปรดระบุอายุหรือวันเดือนปีเกิด"), kRed};
        // The range is inclusive, so ages 0 and 200 both pass.
        if (age.toDouble() < 0 || age.toDouble() > 200)
            return Failure{7, kSaveCaption, QStringLiteral("โปรดระบุอายุหรือวันเดือนปีเกิดที่ถูกต้อง"), kRed};
        if (text(col("BIRTH_YEAR")).trimmed().isEmpty())
            return Failure{8, kSaveCaption, QStringLiteral("โปรดระบุอายุหรือวันเดือนปีเกิด"), kRed};
        if (text(col("CHECKUP_SCR")) == QLatin1String("O") &&
            text(col("CHECKUP_OTHER_CODE")).isEmpty())
            return Failure{9, kSaveCaption, QStringLiteral("โปรดระบุรหัสเหตุผลที่ผู้ป่วยมาตรวจ Pap smear"),
                           kRed};
        const QString lmpCode = text(col("LMP_CODE"));
        const QDate lmp = date(col("LMP"));
        const QDate obtain = date(col("OBTAIN_DATE"));
        if (lmpCode == QLatin1String("D") && !lmp.isValid())
            return Failure{10, QStringLiteral("LMP"), QStringLiteral("โปรดระบุ LMP Date"), kRed};
        if (lmpCode == QLatin1String("Y") && value(col("LMP_YEAR")).isNull())
            return Failure{11, QStringLiteral("LMP"),
                           QStringLiteral("โปรดระบุจำนวนปีที่หมดประจำเดือนแล้ว"), kRed};
        // This compares any stored LMP with the smear date, even when LMP_CODE is not "D", because
        // such a request may still hold its old date.
        if (lmp.isValid() && obtain.isValid() && lmp > obtain)
            return Failure{12, kLmpCaption, kLmpText, kRed};
        const QDate prev = date(col("PREV_PAP_DATE"));
        // Only calendar years are compared. A smear date in 2024 fails with a previous smear in
        // 2017 (7 > 6) and passes with 2018, even 2018-01-01. This failure is shown in the plain
        // colour, not red.
        if (prev.isValid() && obtain.isValid() &&
            (prev > obtain || obtain.year() - prev.year() > 6))
            return Failure{13, kLastPapCaption, kLastPapText, kPlain};
        if (text(col("PERFORM_CODE")).isEmpty())
            return Failure{14, QStringLiteral("ชื่อผู้ทำสเมียร์"), QStringLiteral("โปรดระบุผู้ทำสเมียร์ "),
                           kRed};
        switch (m_items.checkSpecimens()) {
            case RequestItems::Check::MissingNote:
                return Failure{15, kSaveCaption, QStringLiteral("โปรดระบุหมายเหตุของชนิดตัวอย่างที่ป้าย"),
                               kRed};
            case RequestItems::Check::NoneTicked:
                return Failure{15, QStringLiteral("ชนิดตัวอย่างที่ป้าย"),
                               QStringLiteral("โปรดระบุชนิดตัวอย่างที่ป้ายอย้างน้อยหนึ่งตัวอย่าง"), kRed};
            case RequestItems::Check::Ok:
                break;
        }
        if (m_items.checkTreatments() != RequestItems::Check::Ok)
            return Failure{16, kSaveCaption, QStringLiteral("โปรดระบุหมายเหตุของ Treatment"), kRed};
        return std::nullopt;
    }();
    if (!failed)
        return 0;
    m_ui.ShowDlg1Button(failed->caption, failed->text, failed->colour);
    return failed->step;
}

void TfrpapLogic::writeRequest(bool) {
    set(col("EXPORT_DATE"), QVariant());
    set(col("SELECT_FLAG"), QVariant());
    set(col("BIRTH_STRING"),
        map_birthstring(text(col("BIRTH_DAY")), text(col("BIRTH_MONTH")), text(col("BIRTH_YEAR"))));
    // Items and the request land together or not at all; the pending state is only given up
    // after the commit, so a failed save leaves everything on the form to be saved again.
    Transaction tx(m_dm.db());
    // Items are written before the request, inside the same transaction.
    m_items.write(m_dm.db());
    set(col("LAST_UPDATE"), dbDateTime(Clock::now()));
    m_req.write(m_dm.db());
    tx.commit();
    m_items.markSaved();
    m_req.markSaved();
}

bool TfrpapLogic::post_tran() {
    if (!enabled(Command::Save))
        return false;
    const bool wasNew = m_state == State::Add;
    bool saved = false;
    // If a check fails, or the write throws, the state stays Add or Edit so the user can correct
    // the form and save again.
    guarded(m_ui, [&] {
        if (firstFailedCheck() != 0)
            return;
        writeRequest(wasNew);
        m_state = State::Browse;
        refresh_components();
        saved = true;
    });
    // The print choice opens only after a new request has been saved, and it opens outside
    // guarded.
    if (saved && wasNew)
        print_form();
    return saved;
}

void TfrpapLogic::print_form() {
    // The print choice; the filled and blank request-form layouts it leads to are drawn by the
    // request-form printouts.
    m_ui.openScreen(QStringLiteral("Tfrpapprint"), {});
}

void TfrpapLogic::view_result() {
    const QString trNo = text(QStringLiteral("TR_NO"));
    if (trNo.isEmpty())
        return;
    // Opens the request view on the result tab only. Nothing happens while the form holds no
    // request number.
    m_ui.openScreen(QStringLiteral("Tfrshowpap"),
                    {{QStringLiteral("tr_no"), trNo}, {QStringLiteral("mode"), QStringLiteral("show_only_lab")}});
}

void TfrpapLogic::history() {
    const QString id = text(QStringLiteral("ID_NO"));
    if (id.isEmpty()) {
        m_ui.ShowDlg1Button(QStringLiteral("แสดงประวัติการมารับบริการ"), QStringLiteral("โปรดเลือกผู้มารับบริการ  "), kRed);
        return;
    }
    m_ui.openScreen(QStringLiteral("Tfrhistory"), {{QStringLiteral("id_no"), id}});
}

// Both buffers drop their pending changes. The numbers taken by add remain used.
void TfrpapLogic::cancel_tran() {
    m_items.cancel();
    m_req.cancel();
    // A cancelled new request leaves no request shown. A cancelled edit returns to browsing the
    // stored row.
    if (m_state == State::Add) {
        m_items.clear();
        m_state = State::NoRequest;
    } else if (m_state == State::Edit) {
        m_state = State::Browse;
    }
    refresh_components();
}

bool TfrpapLogic::remove() {
    const QString trNo = text(col("TR_NO"));
    if (!enabled(Command::Delete) || trNo.isEmpty())
        return false;
    bool removed = false;
    guarded(m_ui, [&] {
        // Refusals come in this order. An exported request without a manual number is refused at
        // once. Any request with a non-empty REPORT_DATE in pap_lab is refused next. An exported
        // request with a manual number is refused after that, so it gets the report message when a
        // report exists.
        const bool exported = !text(col("EXPORT_DATE")).isEmpty();
        if (exported && text(col("MANUAL_NO")).isEmpty()) {
            m_ui.ShowDlg1Button(kDeleteCaption, kExported, kRed);
            return;
        }
        const QVariant reported =
            scalar(m_dm.db(),
                   QStringLiteral(
                       "SELECT count(*) FROM pap_lab WHERE TR_NO = ? AND REPORT_DATE IS NOT NULL "
                       "AND REPORT_DATE <> ''"),
                   {trNo});
        if (reported.toInt() > 0) {
            m_ui.ShowDlg1Button(
                kDeleteCaption,
                QStringLiteral("ไม่สามารถลบได้เนื่องจากมีข้อมูลบันทึกผลทางเซลล์วิทยาแล้ว  โปรดตรวจสอบ"), kRed);
            return;
        }
        if (exported) {
            m_ui.ShowDlg1Button(kDeleteCaption, kExported, kRed);
            return;
        }
        const QString question = QStringLiteral("ลบข้อมูลพื้นฐานการตรวจ Pap Smear ของผู้รับบริการชื่อ ") +
                                 full_name() + QStringLiteral(" โปรดยืนยันการลบข้อมูลนี้");
        // Only answer 1 from the two-button dialog goes on to delete.
        if (m_ui.ShowDlg2Button(kDeleteCaption, question, kPlain) != 1)
            return;
        // Item rows go before the request row, in one transaction. The buffers are cleared only
        // after the commit, so a failed delete leaves the request on screen.
        Transaction tx(m_dm.db());
        RequestItems::removeAll(m_dm.db(), trNo);
        m_req.remove(m_dm.db());
        tx.commit();
        m_req.clear();
        m_items.clear();
        m_state = State::NoRequest;
        removed = true;
    });
    return removed;
}

void TfrpapLogic::load(const QString& trNo) {
    SqlQuery q(m_dm.db(), QStringLiteral("SELECT * FROM pap_tran WHERE TR_NO = ?"));
    q.bind(trNo).exec();
    // When the number is not found the buffer is emptied and the state becomes NoRequest.
    // retreive_detail then loads items for an empty TR_NO.
    if (q.next()) {
        m_req.load(q.record());
        m_state = State::Browse;
    } else {
        m_req.clear();
        m_state = State::NoRequest;
    }
    retreive_detail();
    refresh_components();
}

void TfrpapLogic::retreive_detail() {
    // The item lists follow whatever TR_NO the buffer now holds, empty when no row was loaded.
    m_items.load(text(col("TR_NO")));
    // The population badge of the request is refreshed with the identity links.
    m_page = PageClinicalDx;
}

bool TfrpapLogic::find() {
    const QVariantMap chosen = m_ui.openScreen(QStringLiteral("TFrinqpaptran"), {});
    // Only an answer with "result" 1 and a non-empty TR_NO loads a request. Any other answer
    // leaves the form as it was.
    if (chosen.value(QStringLiteral("result")).toInt() != 1)
        return false;
    const QString trNo = chosen.value(QStringLiteral("TR_NO")).toString();
    if (trNo.isEmpty())
        return false;
    return guarded(m_ui, [&] {
        // Unsaved changes are dropped without asking before the chosen request loads.
        if (editing())
            cancel_tran();
        load(trNo);
    });
}

bool TfrpapLogic::openForEdit() {
    if (!find())
        return false;
    // True as soon as a request was found, even when edit refuses and shows its message.
    edit();
    return true;
}

}  // namespace velmora
