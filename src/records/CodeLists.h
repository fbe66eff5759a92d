// The shared code lists of the screens, read once from id_pap and id_setup and kept in memory
// until a list is edited.
#pragma once

#include "CodeList.h"

#include <QSqlDatabase>
#include <array>
#include <optional>

namespace velmora {

// One shared lookup each; the comment names the list type (ID_TYPE) it reads.
enum class CodeListId {
    Title,          // TITLE
    Treat,          // TREAT
    Specimen,       // SPECIMEN
    Perform,        // PER_CODE
    PerPos,         // PER_POS
    Adeq,           // ADEQ
    Pres,           // ADEQ_PRE
    Reject,         // ADEQ_REJ
    Limit,          // ADEQ_LIM
    Cate,           // CATE
    Cate100,        // CATE_2
    Recom,          // RECOM
    Lab,            // LAB_CODE with ID_LOCK 1
    Cyto,           // LAB_CODE with ID_LOCK 2
    Patho,          // LAB_CODE with ID_LOCK 3
    ViaStatus,      // VIA_STATUS
    ViaSum,         // VIA_SUM
    Pv,             // PV_RESULT
    Via,            // VIA_RESULT
    Scj,            // SCJ_SEEN
    DbtCancer,      // DBT_CANCER
    Cryo,           // CRYO_STATE
    ReferA,         // REFER_A
    ReferB,         // REFER_B
    PapOfVia,       // PAP_OF_VIA
    CtrlCh,         // CTRL_CH
    PapReason,      // PAP_REA
    ReferReason,    // REF_RS
    Patent,         // PATENT
    TreatFu,        // TREAT_FU with ID_PARENT 1
    Treat2,         // TREAT_FU with ID_PARENT 2
    Fu,             // TREAT_FU
    Result,         // RESULT
    ResultGrade,    // RES_GRADE
    Morpho,         // MORPHO
    Icd,            // ICD
    NtargetReason,  // NTARGET_R
    HpvTest,        // HPV_TEST
};
inline constexpr int kCodeListCount = int(CodeListId::HpvTest) + 1;

class CodeLists {
public:
    explicit CodeLists(const QSqlDatabase& db);

    // The list, read on first use and kept.
    const CodeList& list(CodeListId id);
    // Drops every kept list: the next use reads it again.
    void reload();
    // The list's type as its table keeps it (ID_TYPE: "ADEQ_LIM" for the limits).
    static QString type(CodeListId id);

private:
    QSqlDatabase m_db;
    std::array<std::optional<CodeList>, kCodeListCount> m_lists;
};

}  // namespace velmora
