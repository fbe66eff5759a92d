/*
 * Reads one woman's whole history by national ID and turns each row into description lines.
 * `readHistory` runs the five-part union and fills a `HistoryRow` per result by column position.
 * It then chooses a line builder by `tr_code`; most builders run further queries of their own on
 * the row's number. `open` keeps the rows, reading them under `guarded`, and makes the first row
 * current, or none when there are no rows. The accessors read the current row, and `printReport`
 * hands all rows plus the current one to the printout.
 */
#include "ClientHistoryDialogLogic.h"

#include "ClientHistoryPrintout.h"
#include "platform/Clock.h"
#include "platform/Guarded.h"
#include "platform/Interaction.h"
#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "platform/ThaiCalendar.h"
#include "records/DataModule.h"
#include "records/HpvTriage.h"
#include "records/RecordViews.h"
#include "records/Schema.h"

namespace velmora {

namespace {

// Requests (with their result), referrals, activities, HPV tests and VIA screenings of one
// national ID, newest first. UNION ALL: the kinds never repeat one another, so there is nothing
// to remove.
const QString kHistorySql = QStringLiteral(
    "SELECT * FROM ("
    "SELECT 'P' AS tr_code, t.TR_NO AS tr_no, t.TITLE_NAME AS title_name, "
    "t.TITLE_CODE AS title_code, t.FIRST_NAME AS first_name, t.LAST_NAME AS last_name, "
    "t.BIRTH_STRING AS birth_string, t.ID_NO AS id_no, t.OBTAIN_DATE AS tr_date, l.CATE AS cate, "
    "t.HOSPITAL_CODE AS hospital_code, t.HOSPITAL_NAME AS hospital_name, "
    "l.HOSPITAL_LAB_CODE AS terminal_hos, l.HOSPITAL_LAB_NAME AS terminal_hos_name, "
    "l.TRAN_NO AS ref_cyto_no, t.CHECKUP_OTHER_DESC AS reason_name "
    "FROM pap_tran t LEFT JOIN pap_lab l ON t.TR_NO = l.TR_NO WHERE t.ID_NO = ? "
    "UNION ALL "
    "SELECT 'R', TR_NO, TITLE_NAME, TITLE_CODE, FIRST_NAME, LAST_NAME, BIRTH_STRING, ID_NO, "
    "TR_DATE, '', HOSPITAL_CODE, HOSPITAL_NAME, REFER_TO_HOS, REFER_TO_HOS_NAME, '', REASON_NAME "
    "FROM refer_tran WHERE ID_NO = ? "
    "UNION ALL "
    "SELECT 'F', TR_NO, TITLE_NAME, TITLE_CODE, FIRST_NAME, LAST_NAME, BIRTH_STRING, ID_NO, "
    "TR_DATE, HOS_FLAG, HOSPITAL_CODE, HOSPITAL_NAME, FU_HOSPITAL_CODE, FU_HOSPITAL_NAME, '', '' "
    "FROM pap_activity WHERE ID_NO = ? "
    "UNION ALL "
    "SELECT 'H', TR_NO, TITLE_NAME, TITLE_CODE, FIRST_NAME, LAST_NAME, BIRTH_STRING, ID_NO, "
    "COLLECT_DATE, RESULT, HOSPITAL_CODE, '', LAB_CODE, '', COLLECT_METHOD, NEXT_STEP "
    "FROM hpv_tran WHERE ID_NO = ? "
    "UNION ALL "
    "SELECT 'V', TR_NO, TITLE_NAME, TITLE_CODE, FIRST_NAME, LAST_NAME, BIRTH_STRING, ID_NO, "
    "TR_DATE, VIA_RESULT, HOSPITAL_CODE, HOSPITAL_NAME, '', '', '', '' "
    "FROM via_tran WHERE ID_NO = ?"
    ") x ORDER BY tr_date DESC NULLS LAST");

// Binds `trNo` as the only parameter and collects `column` from each row in query order. No rows
// give an empty list, which joins to an empty string.
QStringList joinedTexts(DataModule& dm, const QString& sql, const QString& trNo,
                        const QString& column) {
    SqlQuery q(dm.db(), sql);
    q.bind(trNo).exec();
    QStringList out;
    while (q.next())
        out << q.text(column);
    return out;
}

// A request gets four lines. `det3` is set only when a category is present. `det4` holds the
// descriptions of the selected CATE_2 sub-categories, joined by " and ".
void requestLines(DataModule& dm, HistoryRow& r) {
    r.det =
        QStringLiteral("Ref.Pap No : ") + r.trNo + QStringLiteral(" หน่วยป้าย : ") + r.hospitalName;
    r.det2 = QStringLiteral("Ref.Cyto No : ") + r.refCytoNo + QStringLiteral(" หน่วยอ่านผล : ") +
             r.terminalHospitalName;
    if (!r.cate.isEmpty())
        r.det3 = QStringLiteral("ผลการตรวจ : ") + dm.codes().list(CodeListId::Cate).desc(r.cate);
    r.det4 =
        joinedTexts(dm,
                    QStringLiteral("SELECT id_pap.ID_DESC FROM pap_lab_sub JOIN id_pap "
                                   "ON id_pap.ID_TYPE = 'CATE_2' AND id_pap.ID_CODE = "
                                   "pap_lab_sub.CATE_SUB WHERE pap_lab_sub.TR_NO = ? AND "
                                   "pap_lab_sub.CATE_TYPE = 'CATE_2' AND "
                                   "pap_lab_sub.SELECT_FLAG = 'Y' ORDER BY pap_lab_sub.TRAN_NO"),
                    r.trNo, db::id_pap::ID_DESC)
            .join(QStringLiteral(" and "));
}

// An HPV test: its result (in `cate`) and the next step (in `reasonName`); the collection method
// travels in `refCytoNo`.
void hpvTestLines(DataModule& dm, HistoryRow& r) {
    r.det = QStringLiteral("ตรวจ HPV DNA เลขที่ : ") + r.trNo + QStringLiteral(" หน่วยเก็บตัวอย่าง : ") +
            r.hospitalCode;
    // The result code arrives in `cate`, and the step code in `reasonName`.
    r.det2 = QStringLiteral("ผลการตรวจ HPV : ") + hpv::resultText(hpv::resultFromCode(r.cate));
    const hpv::Step step = hpv::stepFromCode(r.reasonName);
    // The due date is read separately by `TR_NO`. An invalid date leaves the suffix that names it
    // off.
    const QDate due = dateFromDb(
        scalar(dm.db(), QStringLiteral("SELECT NEXT_DUE FROM hpv_tran WHERE TR_NO = ?"), {r.trNo}));
    // With no next step, `det3` stays empty.
    if (step != hpv::Step::None)
        r.det3 = QStringLiteral("ขั้นตอนต่อไป : ") +
                 hpv::stepText(step, r.refCytoNo == QLatin1String("S")) +
                 (due.isValid() ? QStringLiteral(" ภายใน ") + thaiDateShort(due) : QString());
    // These are cleared after use because they held the collection method and step code, not a
    // cyto number and reason.
    r.refCytoNo.clear();
    r.reasonName.clear();
}

// A VIA screening: where, and its result (in `cate`).
void viaLines(DataModule& dm, HistoryRow& r) {
    r.det = QStringLiteral("คัดกรองด้วยวิธี VIA ที่ : ") + r.hospitalName;
    // The result line is written only when a result code is present.
    if (!r.cate.isEmpty())
        r.det2 = QStringLiteral("ผลการตรวจ VIA : ") + dm.codes().list(CodeListId::Via).desc(r.cate);
}

// A referral needs no query: its destination and reason come straight from the union columns.
void referralLines(HistoryRow& r) {
    r.det = QStringLiteral("ส่งต่อไปที่ : ") + r.terminalHospitalName;
    r.det2 = QStringLiteral("เหตุผลในการส่งต่อ : ") + r.reasonName;
}

void activityLines(DataModule& dm, HistoryRow& r) {
    // For an activity, `cate` carries `HOS_FLAG`. "H" names the hospital of treatment; any other
    // value gives the fixed other-method text.
    r.det = r.cate == QLatin1String("H") ? QStringLiteral("รักษาที่ : ") + r.terminalHospitalName
                                         : QStringLiteral("ตรวจรักษาด้วยวิธีอื่น");
    // Only the activity's own method rows: a request may carry the same number.
    r.det += QStringLiteral(" วิธีการรักษา : ") +
             joinedTexts(dm,
                         QStringLiteral("SELECT TR_DETAIL FROM pap_tr WHERE TR_NO = ? AND "
                                        "TR_TYPE = 'FU' ORDER BY TRAN_NO"),
                         r.trNo, db::pap_tr::TR_DETAIL)
                 .join(QStringLiteral(" and "));
    // A second query reads the activity's diagnosis fields. Without a row, only `det` is filled.
    SqlQuery q(dm.db(), QStringLiteral("SELECT ICD_NAME, MORPHO_NAME, RESULT_GRADE_NAME, "
                                       "RESULT_CODE_NAME FROM pap_activity WHERE TR_NO = ?"));
    q.bind(r.trNo).exec();
    if (!q.next())
        return;
    const TreatmentView treatment(q.record());
    const QString icd = treatment.icdName();
    const QString morpho = treatment.morphoName();
    const QString grade = treatment.gradeName();
    const QString result = treatment.resultName();
    if (!icd.isEmpty())
        r.det2 = QStringLiteral("การวินิจฉัยโรค : ") + icd + QLatin1Char(' ');
    if (!morpho.isEmpty())
        r.det3 = QStringLiteral("Morphology : ") + morpho + QLatin1Char(' ');
    // Grade is appended to `det3` after morphology. With no morphology, `det3` starts with the
    // grade.
    if (!grade.isEmpty())
        r.det3 += QStringLiteral("Grade : ") + grade + QLatin1Char(' ');
    if (!result.isEmpty())
        r.det4 = QStringLiteral("ผลการรักษา : ") + result + QLatin1Char(' ');
}

}  // namespace

ClientHistoryDialogLogic::ClientHistoryDialogLogic(DataModule& dm, Interaction& ui)
    : m_dm(dm), m_ui(ui) {}

QVector<HistoryRow> ClientHistoryDialogLogic::readHistory(DataModule& dm, const QString& idNo) {
    SqlQuery q(dm.db(), kHistorySql);
    // There are five placeholders, one for each part of the union, and all take the same ID.
    q.bind(idNo).bind(idNo).bind(idNo).bind(idNo).bind(idNo).exec();
    QVector<HistoryRow> rows;
    while (q.next()) {
        HistoryRow r;
        // Columns by position: the union's names come from its first part.
        auto at = [&q](int i) { return q.value(i).isNull() ? QString() : q.value(i).toString(); };
        r.trCode = at(0);
        r.trNo = at(1);
        r.titleName = at(2);
        r.titleCode = at(3);
        r.firstName = at(4);
        r.lastName = at(5);
        r.birthString = at(6);
        r.idNo = at(7);
        r.trDate = dateFromDb(q.value(8));
        r.cate = at(9);
        r.hospitalCode = at(10);
        r.hospitalName = at(11);
        r.terminalHospital = at(12);
        r.terminalHospitalName = at(13);
        r.refCytoNo = at(14);
        r.reasonName = at(15);
        r.fullName = velmora::fullName(r.titleName, r.firstName, r.lastName);
        rows << r;
    }
    // Description lines are filled in a second pass, after the union query has been read to the
    // end.
    for (HistoryRow& r : rows) {
        if (r.trCode == QLatin1String("P"))
            requestLines(dm, r);
        else if (r.trCode == QLatin1String("R"))
            referralLines(r);
        else if (r.trCode == QLatin1String("H"))
            hpvTestLines(dm, r);
        else if (r.trCode == QLatin1String("V"))
            viaLines(dm, r);
        else
            activityLines(dm, r);
    }
    return rows;
}

void ClientHistoryDialogLogic::open(const QString& idNo) {
    m_idNo = idNo;
    m_rows.clear();
    m_current = -1;
    // When the read fails, any rows are dropped.
    if (!guarded(m_ui, [&] { m_rows = readHistory(m_dm, idNo); }))
        m_rows.clear();
    // The first row becomes current, or -1 when the history is empty.
    m_current = m_rows.isEmpty() ? -1 : 0;
}

void ClientHistoryDialogLogic::setCurrent(int row) {
    // An out-of-range row is ignored, and the current row stays as it was.
    if (row >= 0 && row < m_rows.size())
        m_current = row;
}

const HistoryRow* ClientHistoryDialogLogic::currentRow() const {
    // `m_current` only ever holds a valid index or -1, so this returns null exactly when there is
    // no row.
    return m_current >= 0 ? &m_rows[m_current] : nullptr;
}

QString ClientHistoryDialogLogic::fullName() const {
    return currentRow() ? currentRow()->fullName : QString();
}

QString ClientHistoryDialogLogic::birthString() const {
    return currentRow() ? currentRow()->birthString : QString();
}

QString ClientHistoryDialogLogic::idNo() const {
    return currentRow() ? currentRow()->idNo : QString();
}

Report ClientHistoryDialogLogic::printReport() const {
    // With no current row, an empty `HistoryRow` stands as the person on the printout.
    const HistoryRow person = currentRow() ? *currentRow() : HistoryRow{};
    return ClientHistoryPrintout::build(m_rows, person, m_dm.site().titleAndName(), Clock::now());
}

}  // namespace velmora
