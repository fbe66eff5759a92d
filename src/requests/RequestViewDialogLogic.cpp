#include "RequestViewDialogLogic.h"

#include "RequestTexts.h"
#include "platform/Guarded.h"
#include "platform/Interaction.h"
#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "platform/ThaiCalendar.h"
#include "records/DataModule.h"
#include "records/PersonTexts.h"

namespace velmora {

namespace {
QString dateText(const SqlQuery& q, const QString& column) {
    return thaiDateShort(dateFromDb(q.value(column)));
}

// AGE is stored as a number; whole years print without decimals.
QString numberText(const QVariant& v) {
    if (v.isNull() || v.toString().isEmpty())
        return {};
    return QString::number(v.toDouble(), 'g', 10);
}
}  // namespace

RequestViewDialogLogic::RequestViewDialogLogic(DataModule& dm, Interaction& ui)
    : m_dm(dm), m_ui(ui) {}

RequestViewDialogLogic::Mode RequestViewDialogLogic::modeFromName(const QString& name) {
    if (name == QLatin1String("show_only_pap"))
        return Mode::RequestOnly;
    if (name == QLatin1String("show_only_lab"))
        return Mode::ResultOnly;
    return Mode::All;
}

const QVector<ViewField>& RequestViewDialogLogic::requestFields() {
    static const QVector<ViewField> fields = {
        {QStringLiteral("full_pap"), QStringLiteral("Ref Pap No.")},
        {QStringLiteral("PAP_NO"), QStringLiteral("Pap No.")},
        {QStringLiteral("OBTAIN_DATE"), QStringLiteral("วันที่ป้ายเสมียร์")},
        {QStringLiteral("HOSPITAL_NAME"), QStringLiteral("หน่วยป้าย")},
        {QStringLiteral("full_name"), QStringLiteral("ชื่อ-นามสกุล")},
        {QStringLiteral("BIRTH_STRING"), QStringLiteral("วดป.เกิด")},
        {QStringLiteral("AGE"), QStringLiteral("อายุ"), QStringLiteral("ปี")},
        {QStringLiteral("HN_NO"), QStringLiteral("HN")},
        {QStringLiteral("ID_NO"), QStringLiteral("เลขประจำตัวประชาชน")},
        {QStringLiteral("full_addr"), QStringLiteral("ที่อยู่ถาวร")},
        {QStringLiteral("full_law_addr"), QStringLiteral("ที่อยู่ทะเบียนบ้าน")},
        {QStringLiteral("reason"), QStringLiteral("เหตุผลที่มารับบริการ")},
        {QStringLiteral("specimen"), QStringLiteral("ชนิดตัวอย่างที่ป้าย"), {}, true},
        {QStringLiteral("CLINICAL_DX"), QStringLiteral("Clinical Dx"), {}, true},
        {QStringLiteral("PERTINEN_HIS"), QStringLiteral("Pertinent Clinical History"), {}, true},
        {QStringLiteral("para"), QStringLiteral("Para")},
        {QStringLiteral("LAST_CHILD_YR"), QStringLiteral("ตั้งครรภ์ครั้งสุดท้าย")},
        {QStringLiteral("lmp_str"), QStringLiteral("ปี LMP")},
        {QStringLiteral("treatment"), QStringLiteral("Previous Treatment"), {}, true},
        {QStringLiteral("CLINICAL_FINDING"), QStringLiteral("Clinical Findings"), {}, true},
        {QStringLiteral("last_pap"), QStringLiteral("Last Pap Smear in 5 ปี")},
        {QStringLiteral("ctrl_ch"), QStringLiteral("การคุมกำเนิด"), {}, true},
        {QStringLiteral("PERFORM_NAME"), QStringLiteral("ผู้ป้ายเสมียร์")},
        {QStringLiteral("PERFORM_POS_OTHER"), QStringLiteral("ตำแหน่ง")},
    };
    return fields;
}

const QVector<ViewField>& RequestViewDialogLogic::resultFields() {
    static const QVector<ViewField> fields = {
        {QStringLiteral("full_cyto"), QStringLiteral("Ref Cytologic No.")},
        {QStringLiteral("CYTO_NO"), QStringLiteral("Cytologic No.")},
        {QStringLiteral("RECEIVE_DATE"), QStringLiteral("Receive Date")},
        {QStringLiteral("REPORT_DATE"), QStringLiteral("Report Date")},
        {QStringLiteral("HOSPITAL_LAB_NAME"), QStringLiteral("หน่วยอ่านผล")},
        {QStringLiteral("adeq_name"), QStringLiteral("Adequacy of Specimen")},
        {QStringLiteral("adequacy_lines"), QString(), {}, true},
        {QStringLiteral("cate_name"), QStringLiteral("General Categorization")},
        {QStringLiteral("interpretation_lines"), QString(), {}, true},
        {QStringLiteral("recom_name"), QStringLiteral("Recommendation")},
        {QStringLiteral("COMMENT_DESC"), QStringLiteral("Comment"), {}, true},
        {QStringLiteral("SCREENER_NAME"), QStringLiteral("Screener")},
        {QStringLiteral("CYTO_NAME"), QStringLiteral("Cytotechnologist")},
        {QStringLiteral("PATHO_NAME"), QStringLiteral("Pathologist")},
    };
    return fields;
}

bool RequestViewDialogLogic::open(const QString& trNo, Mode mode) {
    m_mode = mode;
    m_found = m_hasResult = false;
    m_values.clear();
    m_adequacyLines.clear();
    m_interpretationLines.clear();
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
    q.bind(trNo).exec();
    if (!q.next())
        return;
    m_found = true;
    const AreaCache& areas = m_dm.areas();
    auto col = [&q](const char* name) { return q.text(QString::fromLatin1(name)); };
    auto set = [this](const char* key, const QString& text) {
        m_values.insert(QString::fromLatin1(key), text);
    };

    for (const char* plain :
         {"PAP_NO", "HOSPITAL_NAME", "BIRTH_STRING", "HN_NO", "ID_NO", "CLINICAL_DX",
          "PERTINEN_HIS", "LAST_CHILD_YR", "CLINICAL_FINDING", "PERFORM_NAME", "PERFORM_POS_OTHER"})
        set(plain, col(plain));
    set("full_pap", fullRequestNo(col("TR_NO"), col("MANUAL_NO")));
    set("OBTAIN_DATE", dateText(q, QStringLiteral("OBTAIN_DATE")));
    set("full_name", fullName(col("TITLE_NAME"), col("FIRST_NAME"), col("LAST_NAME")));
    set("AGE", numberText(q.value(QStringLiteral("AGE"))));
    set("full_addr", fullAddress(areas, col("ADDRESS"), col("MOO_NO"), col("AREA_CODE")));
    set("full_law_addr", RequestTexts::fullRegisteredAddress(
                             areas, col("LAW_ADDRESS"), col("LAW_MOO_NO"), col("LAW_AREA_CODE")));
    set("reason", RequestTexts::reason(col("CHECKUP_SCR"), col("CHECKUP_OTHER_DESC")));
    set("para", RequestTexts::para(col("PARA_1"), col("PARA_2"), col("PARA_3"), col("PARA_4")));
    set("lmp_str",
        RequestTexts::lmpText(col("LMP_CODE"), dateFromDb(q.value(QStringLiteral("LMP"))),
                              col("LMP_YEAR")));
    set("last_pap", RequestTexts::lastPap(col("PREV_PAP_CODE"),
                                          dateFromDb(q.value(QStringLiteral("PREV_PAP_DATE"))),
                                          col("PREV_PAP_NO")));
    set("specimen", RequestTexts::specimen(m_dm, trNo));
    set("treatment", RequestTexts::treatment(m_dm, trNo));
    set("ctrl_ch", RequestTexts::birthControl(m_dm, trNo));

    // Without a result the result tab stays empty: no lines, not even the indented blank one.
    m_hasResult = !col("LAB_TRAN_NO").isEmpty();
    if (!m_hasResult)
        return;
    for (const char* plain : {"CYTO_NO", "HOSPITAL_LAB_NAME", "COMMENT_DESC", "SCREENER_NAME",
                              "CYTO_NAME", "PATHO_NAME"})
        set(plain, col(plain));
    set("full_cyto", fullResultNo(col("LAB_TRAN_NO"), col("CATE_100")));
    set("RECEIVE_DATE", dateText(q, QStringLiteral("RECEIVE_DATE")));
    set("REPORT_DATE", dateText(q, QStringLiteral("REPORT_DATE")));
    set("adeq_name", RequestTexts::adequacyName(m_dm, col("ADEQUACY")));
    set("cate_name", RequestTexts::categoryName(m_dm, col("CATE")));
    set("recom_name", RequestTexts::recommendationName(m_dm, col("RECOMMEND")));
    m_adequacyLines =
        RequestTexts::adequacyLines(m_dm, trNo, col("ADEQUACY_REJECT"), col("ADEQUACY_PRESENCE"));
    m_interpretationLines = RequestTexts::interpretationLines(m_dm, trNo);
    set("adequacy_lines", m_adequacyLines.join(QLatin1Char('\n')));
    set("interpretation_lines", m_interpretationLines.join(QLatin1Char('\n')));
}

}  // namespace velmora
