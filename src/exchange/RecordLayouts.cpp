#include "RecordLayouts.h"

#include <array>

namespace velmora::exchange {

namespace {

LayoutColumn text(const char* name, int width) {
    return {QString::fromLatin1(name), ColumnKind::Text, width};
}
LayoutColumn date(const char* name) {
    return {QString::fromLatin1(name), ColumnKind::Date};
}
LayoutColumn number(const char* name) {
    return {QString::fromLatin1(name), ColumnKind::Number};
}
LayoutColumn integer(const char* name) {
    return {QString::fromLatin1(name), ColumnKind::Integer};
}
// A date of the database that the request file carries as text.
LayoutColumn dateText(const char* name, int width) {
    LayoutColumn c = text(name, width);
    c.dateText = true;
    return c;
}
LayoutColumn display(LayoutColumn c) {
    c.display = true;
    return c;
}

RecordLayout papTran() {
    return RecordLayout(LayoutId::PapTran, QStringLiteral("pap_tran"),
                        {
                            text("TR_NO", 20),
                            text("PAP_NO", 20),
                            text("HOSPITAL_CODE", 20),
                            date("OBTAIN_DATE"),
                            date("LAST_UPDATE"),
                            text("POP_NO", 21),
                            text("FIRST_NAME", 40),
                            text("LAST_NAME", 40),
                            text("HN_NO", 20),
                            text("ID_NO", 21),
                            date("BIRTH_DATE"),
                            number("AGE"),
                            text("ADDRESS", 60),
                            text("MOO_NO", 20),
                            text("AREA_CODE", 20),
                            text("TEL_NO", 30),
                            text("PREV_PAP", 1),
                            text("PREV_PAP_NO", 50),
                            text("PREV_RESULT", 250),
                            text("PERFORM_POS", 20),
                            text("PERFORM_NAME", 40),
                            text("INAREA_HOS", 20),
                            text("POP_HOSPITAL_INPUT", 20),
                            text("PAP_HOS_NO", 20),
                            text("TITLE_NAME", 20),
                            text("DOC_CONFIRM", 20),
                            text("TITLE_CODE", 20),
                            text("PERFORM_POS_OTHER", 50),
                            text("CHECKUP_SCR", 20),
                            text("CHECKUP_OTHER", 50),
                            text("CLINICAL_DX", 100),
                            text("PARA_1", 20),
                            text("PARA_2", 20),
                            text("PARA_3", 20),
                            text("PARA_4", 20),
                            text("LAST_CHILD_YR", 20),
                            dateText("LMP", 20),
                            text("PERTINEN_HIS", 20),
                            text("CLINICAL_FINDING", 20),
                            dateText("PREV_PAP_DATE", 20),
                            text("PREV_PAP_CODE", 20),
                            dateText("CREATE_DATE", 20),
                            text("PERFORM_CODE", 20),
                            text("CHECKUP_OTHER_CODE", 20),
                            text("CHECKUP_OTHER_DESC", 100),
                            dateText("EXPORT_DATE", 20),
                            text("SELECT_FLAG", 20),
                            text("HOS_AREA", 20),
                            text("BIRTH_DAY", 2),
                            text("BIRTH_MONTH", 2),
                            text("BIRTH_YEAR", 4),
                            text("BIRTH_STRING", 20),
                            text("LMP_CODE", 1),
                            integer("LMP_YEAR"),
                            text("LAW_ADDRESS", 60),
                            text("LAW_MOO_NO", 2),
                            text("LAW_AREA_CODE", 8),
                            text("VIA_FLAG", 1),
                            date("VIA_DATE"),
                            text("LAB_SHORT", 50),
                            text("HOSPITAL_NAME", 100),
                            display(text("full_name", 80)),
                            display(text("full_addr", 100)),
                            text("MANUAL_NO", 20),
                        });
}

RecordLayout papTr() {
    return RecordLayout(LayoutId::PapTr, QStringLiteral("pap_tr"),
                        {
                            text("TRAN_NO", 20),
                            text("TR_NO", 20),
                            text("TR_CODE", 20),
                            text("TR_TYPE", 20),
                            text("TR_NOTE", 200),
                            text("SELECT_FLAG", 20),
                            text("TR_DETAIL", 50),
                        });
}

RecordLayout papLab() {
    return RecordLayout(LayoutId::PapLab, QStringLiteral("pap_lab"),
                        {
                            text("TR_NO", 20),
                            text("HOSPITAL_LAB_CODE", 20),
                            date("RECEIVE_DATE"),
                            date("REPORT_DATE"),
                            date("CREATE_DATE"),
                            date("LAST_UPDATE"),
                            text("ADEQUACY", 20),
                            text("ADEQUACY_PRESENCE", 20),
                            text("ADEQUACY_LIMIT", 20),
                            text("ADEQUACY_REJECT", 20),
                            text("CATE", 20),
                            text("RECOMMEND", 20),
                            text("SCREENER_CODE", 20),
                            text("CYTO_CODE", 20),
                            text("PATHO_CODE", 20),
                            text("CATE_100", 20),
                            text("CATE_200", 20),
                            text("CATE_220", 20),
                            text("CYTO_NO", 20),
                            text("TRAN_NO", 20),
                            date("EXPORT_DATE"),
                            text("SELECT_FLAG", 20),
                            text("CATE_DESC", 250),
                            text("RECOMMEND_DESC", 200),
                            text("SCREENER_NAME", 80),
                            text("CYTO_NAME", 80),
                            text("PATHO_NAME", 80),
                            text("HOSPITAL_LAB_NAME", 100),
                            text("COMMENT_DESC", 200),
                            display(text("adeq_name", 80)),
                            display(text("presence_name", 80)),
                            display(text("reject_name", 80)),
                            display(text("cate_name", 80)),
                            text("SCREENER_POS_CODE", 10),
                            text("SCREENER_POS_NAME", 50),
                            text("CYTO_POS_CODE", 10),
                            text("CYTO_POS_NAME", 50),
                            text("PATHO_POS_CODE", 10),
                            text("PATHO_POS_NAME", 50),
                            display(text("full_name", 80)),
                        });
}

RecordLayout papLabSub() {
    return RecordLayout(LayoutId::PapLabSub, QStringLiteral("pap_lab_sub"),
                        {
                            text("TRAN_NO", 20),
                            text("TR_NO", 20),
                            text("CATE_SUB", 20),
                            text("CATE_TYPE", 20),
                            text("SELECT_FLAG", 20),
                            text("CATE_OTHER", 250),
                        });
}

RecordLayout popTran() {
    return RecordLayout(LayoutId::PopTran, QStringLiteral("pop_tran"),
                        {
                            display(text("full_addr", 100)),
                            display(text("tumbon", 80)),
                            display(text("amphor", 80)),
                            display(text("changwat", 80)),
                            display(text("full_name", 80)),
                            display(integer("cal_age")),
                            text("POP_NO", 21),
                            text("HOSPITAL_CODE", 10),
                            text("FIRST_NAME", 40),
                            text("LAST_NAME", 40),
                            date("BIRTH_DATE"),
                            text("BIRTH_DAY", 2),
                            text("BIRTH_MONTH", 2),
                            text("BIRTH_YEAR", 4),
                            text("BIRTH_STRING", 20),
                            text("ADDRESS", 60),
                            text("MOO_NO", 20),
                            text("AREA_CODE", 8),
                            text("TEL_NO", 30),
                            text("TITLE_NAME", 20),
                            text("TITLE_CODE", 20),
                            text("LAW_ADDRESS", 60),
                            text("LAW_MOO_NO", 20),
                            text("LAW_AREA_CODE", 8),
                            date("CREATE_DATE"),
                            date("LAST_UPDATE"),
                            integer("AGE"),
                            text("ID_NO", 20),
                            date("EXPORT_DATE"),
                            text("SELECT_FLAG", 1),
                        });
}

RecordLayout referTran() {
    return RecordLayout(LayoutId::ReferTran, QStringLiteral("refer_tran"),
                        {
                            text("TR_NO", 20),
                            text("HOSPITAL_CODE", 10),
                            text("HOSPITAL_NAME", 80),
                            date("TR_DATE"),
                            text("HN_NO", 10),
                            text("FIRST_NAME", 50),
                            text("LAST_NAME", 50),
                            text("TITLE_CODE", 5),
                            text("TITLE_NAME", 50),
                            text("ID_NO", 20),
                            date("BIRTH_DATE"),
                            date("CREATE_DATE"),
                            date("LAST_UPDATE"),
                            text("REFER_TO_HOS", 10),
                            text("REFER_TO_HOS_NAME", 80),
                            text("REASON_CODE", 10),
                            text("REASON_NAME", 50),
                            text("TR_NOTE", 100),
                            text("BIRTH_DAY", 2),
                            text("BIRTH_MONTH", 2),
                            text("BIRTH_YEAR", 4),
                            text("BIRTH_STRING", 20),
                            integer("AGE"),
                            text("PATENT_CODE", 5),
                            text("PATENT_NAME", 50),
                            text("SELECT_FLAG", 1),
                            date("EXPORT_DATE"),
                            display(text("full_name", 100)),
                        });
}

RecordLayout papActivity() {
    return RecordLayout(LayoutId::PapActivity, QStringLiteral("pap_activity"),
                        {
                            display(text("full_name", 100)),
                            date("EXPORT_DATE"),
                            display(text("treat", 100)),
                            display(text("place", 100)),
                            display(text("sum_note", 200)),
                            text("SELECT_FLAG", 1),
                            text("ICD_CODE", 10),
                            text("ICD_NAME", 100),
                            text("RESULT_GRADE", 10),
                            text("RESULT_GRADE_NAME", 50),
                            text("RESULT_CODE", 10),
                            text("RESULT_CODE_NAME", 80),
                            text("MORPHO", 10),
                            text("MORPHO_NAME", 80),
                            text("FU_HOSPITAL_CODE", 10),
                            text("FU_HOSPITAL_NAME", 80),
                            text("HOS_FLAG", 1),
                            text("TR_NO", 20),
                            text("HOSPITAL_CODE", 10),
                            text("HOSPITAL_NAME", 80),
                            date("TR_DATE"),
                            text("HN_NO", 10),
                            text("FIRST_NAME", 50),
                            text("LAST_NAME", 50),
                            text("TITLE_CODE", 10),
                            text("TITLE_NAME", 50),
                            text("ID_NO", 20),
                            date("BIRTH_DATE"),
                            date("CREATE_DATE"),
                            date("LAST_UPDATE"),
                            text("TR_NOTE", 100),
                            text("BIRTH_DAY", 2),
                            text("BIRTH_MONTH", 2),
                            text("BIRTH_YEAR", 4),
                            text("BIRTH_STRING", 20),
                            integer("AGE"),
                        });
}

}  // namespace

RecordLayout::RecordLayout(LayoutId id, QString table, QVector<LayoutColumn> columns)
    : m_id(id), m_table(std::move(table)), m_columns(std::move(columns)) {
    for (int i = 0; i < m_columns.size(); ++i)
        m_byName.insert(m_columns[i].name.toUpper(), i);
    for (int i = 0; i < int(m_columns.size()); ++i)
        m_asWritten.insert(m_columns[i].name, i);
}

int RecordLayout::indexOf(const QString& name) const {
    // Names mostly come as the layout writes them: found without upper-casing a copy.
    if (const auto exact = m_asWritten.constFind(name); exact != m_asWritten.cend())
        return *exact;
    return m_byName.value(name.toUpper(), -1);
}

const RecordLayout& recordLayout(LayoutId id) {
    static const std::array<RecordLayout, 7> layouts = {
        papTran(), papTr(), papLab(), papLabSub(), popTran(), referTran(), papActivity(),
    };
    return layouts[static_cast<std::size_t>(id)];
}

const QVector<ExchangeKindInfo>& exchangeKinds() {
    static const QVector<ExchangeKindInfo> kinds = {
        {ExchangeKind::Pap, 'P', QStringLiteral("Pap"), LayoutId::PapTran, LayoutId::PapTr,
         QStringLiteral("Pap smear requests")},
        {ExchangeKind::Cyto, 'C', QStringLiteral("Cyto"), LayoutId::PapLab, LayoutId::PapLabSub,
         QStringLiteral("cytology results")},
        {ExchangeKind::Population, 'O', QStringLiteral("Pap"), LayoutId::PopTran, std::nullopt,
         QStringLiteral("population")},
        {ExchangeKind::Referral, 'R', QStringLiteral("Pap"), LayoutId::ReferTran, std::nullopt,
         QStringLiteral("referrals")},
        {ExchangeKind::FollowUp, 'F', QStringLiteral("Pap"), LayoutId::PapActivity, LayoutId::PapTr,
         QStringLiteral("treatment and follow-up")},
    };
    return kinds;
}

const ExchangeKindInfo& exchangeKind(ExchangeKind kind) {
    return exchangeKinds()[static_cast<int>(kind)];
}

std::optional<ExchangeKind> exchangeKindOfLetter(QChar letter) {
    const QChar upper = letter.toUpper();
    for (const ExchangeKindInfo& k : exchangeKinds())
        if (upper == QLatin1Char(k.letter))
            return k.kind;
    return std::nullopt;
}

}  // namespace velmora::exchange
