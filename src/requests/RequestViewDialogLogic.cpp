/*
 * Builds the read-only request view. open resets every held text, then load runs one query that
 * joins the request row of pap_tran with its pap_lab row and fills a key-to-text hash. The hash
 * keys match the ViewField keys that requestFields and resultFields list, so a widget walks those
 * lists and asks value(key) for each. Plain columns are copied as read, and computed texts come
 * from RequestTexts and the name and address helpers. Result keys are filled only when a lab row
 * joined, and the mode given to open only decides which tabs show.
 */
#include "RequestViewDialogLogic.h"

#include "RequestTexts.h"
#include "platform/Guarded.h"
#include "platform/Interaction.h"
#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "platform/ThaiCalendar.h"
#include "records/DataModule.h"
#include "records/PersonTexts.h"
#include "records/Schema.h"

namespace velmora {

namespace pap = db::pap_tran;
namespace lab = db::pap_lab;

namespace {
// Reads the column through dateFromDb, then formats it with thaiDateShort.
QString dateText(const SqlQuery& q, const QString& column) {
    return thaiDateShort(dateFromDb(q.value(column)));
}

// AGE is stored as a number; whole years print without decimals.
QString numberText(const QVariant& v) {
    // A null or empty AGE shows nothing. Otherwise 'g' with ten significant digits drops a zero
    // fraction, so 45.0 prints "45" and 45.5 prints "45.5".
    if (v.isNull() || v.toString().isEmpty())
        return {};
    return QString::number(v.toDouble(), 'g', 10);
}
}  // namespace

RequestViewDialogLogic::RequestViewDialogLogic(DataModule& dm, Interaction& ui)
    : m_dm(dm), m_ui(ui) {}

// Built once on first call and shared. Its order is the display order of the request tab. Each key
// must be one that load sets, because value() returns empty for a key never set. The third member
// is the unit suffix and the fourth marks a multiline field.
const QVector<ViewField>& RequestViewDialogLogic::requestFields() {
    static const QVector<ViewField> fields = {
        {QStringLiteral("full_pap"), QStringLiteral("Ref Pap No.")},
        {pap::PAP_NO, QStringLiteral("Pap No.")},
        {pap::OBTAIN_DATE, QStringLiteral("วันที่ป้ายเสมียร์")},
        {pap::HOSPITAL_NAME, QStringLiteral("หน่วยป้าย")},
        {QStringLiteral("full_name"), QStringLiteral("ชื่อ-นามสกุล")},
        {pap::BIRTH_STRING, QStringLiteral("วดป.เกิด")},
        {pap::AGE, QStringLiteral("อายุ"), QStringLiteral("ปี")},
        {pap::HN_NO, QStringLiteral("HN")},
        {pap::ID_NO, QStringLiteral("เลขประจำตัวประชาชน")},
        {QStringLiteral("full_addr"), QStringLiteral("ที่อยู่ถาวร")},
        {QStringLiteral("full_law_addr"), QStringLiteral("ที่อยู่ทะเบียนบ้าน")},
        {QStringLiteral("reason"), QStringLiteral("เหตุผลที่มารับบริการ")},
        {QStringLiteral("specimen"), QStringLiteral("ชนิดตัวอย่างที่ป้าย"), {}, true},
        {pap::CLINICAL_DX, QStringLiteral("Clinical Dx"), {}, true},
        {pap::PERTINEN_HIS, QStringLiteral("Pertinent Clinical History"), {}, true},
        {QStringLiteral("para"), QStringLiteral("Para")},
        {pap::LAST_CHILD_YR, QStringLiteral("ตั้งครรภ์ครั้งสุดท้าย")},
        {QStringLiteral("lmp_str"), QStringLiteral("ปี LMP")},
        {QStringLiteral("treatment"), QStringLiteral("Previous Treatment"), {}, true},
        {pap::CLINICAL_FINDING, QStringLiteral("Clinical Findings"), {}, true},
        {QStringLiteral("last_pap"), QStringLiteral("Last Pap Smear in 5 ปี")},
        {QStringLiteral("ctrl_ch"), QStringLiteral("การคุมกำเนิด"), {}, true},
        {pap::PERFORM_NAME, QStringLiteral("ผู้ป้ายเสมียร์")},
        {pap::PERFORM_POS_OTHER, QStringLiteral("ตำแหน่ง")},
    };
    return fields;
}

// The two line-list fields have no caption, so each runs on under the captioned name above it
// (adequacy under its name, interpretation under the category). All keys except the plain lab
// columns are the computed keys that load sets after a lab row is found.
const QVector<ViewField>& RequestViewDialogLogic::resultFields() {
    static const QVector<ViewField> fields = {
        {QStringLiteral("full_cyto"), QStringLiteral("Ref Cytologic No.")},
        {lab::CYTO_NO, QStringLiteral("Cytologic No.")},
        {lab::RECEIVE_DATE, QStringLiteral("Receive Date")},
        {lab::REPORT_DATE, QStringLiteral("Report Date")},
        {lab::HOSPITAL_LAB_NAME, QStringLiteral("หน่วยอ่านผล")},
        {QStringLiteral("adeq_name"), QStringLiteral("Adequacy of Specimen")},
        {QStringLiteral("adequacy_lines"), QString(), {}, true},
        {QStringLiteral("cate_name"), QStringLiteral("General Categorization")},
        {QStringLiteral("interpretation_lines"), QString(), {}, true},
        {QStringLiteral("recom_name"), QStringLiteral("Recommendation")},
        {lab::COMMENT_DESC, QStringLiteral("Comment"), {}, true},
        {lab::SCREENER_NAME, QStringLiteral("Screener")},
        {lab::CYTO_NAME, QStringLiteral("Cytotechnologist")},
        {lab::PATHO_NAME, QStringLiteral("Pathologist")},
    };
    return fields;
}

// Everything is reset before loading, so texts of a request shown earlier never remain when the
// new number is not found.
bool RequestViewDialogLogic::open(const QString& trNo, Mode mode) {
    m_mode = mode;
    m_found = m_hasResult = false;
    m_values.clear();
    m_adequacyLines.clear();
    m_interpretationLines.clear();
    // When guarded reports a failure, load may have filled part of the hash. The second reset
    // leaves the view empty and open returns false.
    if (!guarded(m_ui, [&] { load(trNo); })) {
        m_values.clear();
        m_adequacyLines.clear();
        m_interpretationLines.clear();
        m_found = m_hasResult = false;
    }
    return m_found;
}

void RequestViewDialogLogic::load(const QString& trNo) {
    // Both tables carry TR_NO and the bookkeeping dates, so the result's columns are named.
    SqlQuery q(m_dm.db(),
               QStringLiteral(
                   "SELECT t.*, l.TRAN_NO AS LAB_TRAN_NO, l.CATE_100, l.CYTO_NO, l.RECEIVE_DATE, "
                   "l.REPORT_DATE, l.HOSPITAL_LAB_NAME, l.ADEQUACY, l.ADEQUACY_PRESENCE, "
                   "l.ADEQUACY_REJECT, l.CATE, l.RECOMMEND, l.COMMENT_DESC, l.SCREENER_NAME, "
                   "l.CYTO_NAME, l.PATHO_NAME FROM pap_tran t LEFT OUTER JOIN pap_lab l "
                   "ON t.TR_NO = l.TR_NO WHERE t.TR_NO = ?"));
    // The LEFT OUTER JOIN returns the request row even without a lab row. No row at all means no
    // such request: m_found stays false and the hash stays empty.
    q.bind(trNo).exec();
    if (!q.next())
        return;
    m_found = true;
    const AreaCache& areas = m_dm.areas();
    // insert replaces an earlier text under the same key, so each key holds one text.
    auto set = [this](const QString& key, const QString& text) { m_values.insert(key, text); };

    // These columns are shown exactly as stored, under their own column name as key.
    for (const db::Column& plain :
         {pap::PAP_NO, pap::HOSPITAL_NAME, pap::BIRTH_STRING, pap::HN_NO, pap::ID_NO,
          pap::CLINICAL_DX, pap::PERTINEN_HIS, pap::LAST_CHILD_YR, pap::CLINICAL_FINDING,
          pap::PERFORM_NAME, pap::PERFORM_POS_OTHER})
        set(plain, q.text(plain));
    set(QStringLiteral("full_pap"), fullRequestNo(q.text(pap::TR_NO), q.text(pap::MANUAL_NO)));
    set(pap::OBTAIN_DATE, dateText(q, pap::OBTAIN_DATE));
    set(QStringLiteral("full_name"),
        fullName(q.text(pap::TITLE_NAME), q.text(pap::FIRST_NAME), q.text(pap::LAST_NAME)));
    set(pap::AGE, numberText(q.value(pap::AGE)));
    set(QStringLiteral("full_addr"),
        fullAddress(areas, q.text(pap::ADDRESS), q.text(pap::MOO_NO), q.text(pap::AREA_CODE)));
    set(QStringLiteral("full_law_addr"),
        RequestTexts::fullRegisteredAddress(areas, q.text(pap::LAW_ADDRESS),
                                            q.text(pap::LAW_MOO_NO), q.text(pap::LAW_AREA_CODE)));
    set(QStringLiteral("reason"),
        RequestTexts::reason(q.text(pap::CHECKUP_SCR), q.text(pap::CHECKUP_OTHER_DESC)));
    set(QStringLiteral("para"), RequestTexts::para(q.text(pap::PARA_1), q.text(pap::PARA_2),
                                                   q.text(pap::PARA_3), q.text(pap::PARA_4)));
    set(QStringLiteral("lmp_str"),
        RequestTexts::lmpText(q.text(pap::LMP_CODE), dateFromDb(q.value(pap::LMP)),
                              q.text(pap::LMP_YEAR)));
    set(QStringLiteral("last_pap"),
        RequestTexts::lastPap(q.text(pap::PREV_PAP_CODE), dateFromDb(q.value(pap::PREV_PAP_DATE)),
                              q.text(pap::PREV_PAP_NO)));
    set(QStringLiteral("specimen"), RequestTexts::specimen(m_dm, trNo));
    set(QStringLiteral("treatment"), RequestTexts::treatment(m_dm, trNo));
    set(QStringLiteral("ctrl_ch"), RequestTexts::birthControl(m_dm, trNo));

    // Without a result the result tab stays empty: no lines, not even the indented blank one.
    m_hasResult = !q.text(QStringLiteral("LAB_TRAN_NO")).isEmpty();
    // LAB_TRAN_NO comes from the joined pap_lab row. It is empty when no lab row matched, so none
    // of the result keys are set.
    if (!m_hasResult)
        return;
    for (const db::Column& plain : {lab::CYTO_NO, lab::HOSPITAL_LAB_NAME, lab::COMMENT_DESC,
                                    lab::SCREENER_NAME, lab::CYTO_NAME, lab::PATHO_NAME})
        set(plain, q.text(plain));
    set(QStringLiteral("full_cyto"),
        fullResultNo(q.text(QStringLiteral("LAB_TRAN_NO")), q.text(lab::CATE_100)));
    set(lab::RECEIVE_DATE, dateText(q, lab::RECEIVE_DATE));
    set(lab::REPORT_DATE, dateText(q, lab::REPORT_DATE));
    set(QStringLiteral("adeq_name"), RequestTexts::adequacyName(m_dm, q.text(lab::ADEQUACY)));
    set(QStringLiteral("cate_name"), RequestTexts::categoryName(m_dm, q.text(lab::CATE)));
    set(QStringLiteral("recom_name"),
        RequestTexts::recommendationName(m_dm, q.text(lab::RECOMMEND)));
    // The lines are kept as lists for line-by-line readers and also joined with '\n' into the
    // hash. value("adequacy_lines") and adequacyLines() therefore show the same text.
    m_adequacyLines = RequestTexts::adequacyLines(m_dm, trNo, q.text(lab::ADEQUACY_REJECT),
                                                  q.text(lab::ADEQUACY_PRESENCE));
    m_interpretationLines = RequestTexts::interpretationLines(m_dm, trNo);
    set(QStringLiteral("adequacy_lines"), m_adequacyLines.join(QLatin1Char('\n')));
    set(QStringLiteral("interpretation_lines"), m_interpretationLines.join(QLatin1Char('\n')));
}

}  // namespace velmora
