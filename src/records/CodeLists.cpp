#include "CodeLists.h"
#include "platform/SqlDialect.h"

#include "platform/SqlQuery.h"

#include <iterator>

namespace velmora {

namespace {

struct CodeQuery {
    CodeListId id;
    const char* table;
    const char* type;
    const char* filterColumn;  // extra equality test, or nullptr
    const char* filterValue;
    const char* order;
    bool withPosition;  // carries positionDescription
};

// Lists without an order of their own come in code order.
constexpr CodeQuery kCodeQueries[] = {
    {CodeListId::Title, "id_setup", "TITLE", nullptr, nullptr, "ID_CODE", false},
    {CodeListId::Treat, "id_pap", "TREAT", nullptr, nullptr, "ID_CODE", false},
    {CodeListId::Specimen, "id_pap", "SPECIMEN", nullptr, nullptr, "ID_CODE", false},
    {CodeListId::Perform, "id_setup", "PER_CODE", nullptr, nullptr, "ID_CODE", true},
    {CodeListId::PerPos, "id_setup", "PER_POS", nullptr, nullptr, "ID_DESC_SORT", false},
    {CodeListId::Adeq, "id_pap", "ADEQ", nullptr, nullptr, "ID_CODE", false},
    {CodeListId::Pres, "id_pap", "ADEQ_PRE", nullptr, nullptr, "ID_CODE", false},
    {CodeListId::Reject, "id_pap", "ADEQ_REJ", nullptr, nullptr, "ID_CODE", false},
    {CodeListId::Limit, "id_pap", "ADEQ_LIM", nullptr, nullptr, "ID_CODE", false},
    {CodeListId::Cate, "id_pap", "CATE", nullptr, nullptr, "ID_CODE", false},
    {CodeListId::Cate100, "id_pap", "CATE_2", nullptr, nullptr, "ID_CODE", false},
    {CodeListId::Recom, "id_pap", "RECOM", nullptr, nullptr, "ID_CRITERIA DESC, ID_CODE", false},
    {CodeListId::Lab, "id_setup", "LAB_CODE", "ID_LOCK", "1", "ID_DESC_SORT", true},
    {CodeListId::Cyto, "id_setup", "LAB_CODE", "ID_LOCK", "2", "ID_DESC_SORT", true},
    {CodeListId::Patho, "id_setup", "LAB_CODE", "ID_LOCK", "3", "ID_DESC_SORT", true},
    {CodeListId::ViaStatus, "id_pap", "VIA_STATUS", nullptr, nullptr, "ID_CODE", false},
    {CodeListId::ViaSum, "id_pap", "VIA_SUM", nullptr, nullptr, "ID_CODE", false},
    {CodeListId::Pv, "id_pap", "PV_RESULT", nullptr, nullptr, "ID_CODE", false},
    {CodeListId::Via, "id_pap", "VIA_RESULT", nullptr, nullptr, "ID_CODE", false},
    {CodeListId::Scj, "id_pap", "SCJ_SEEN", nullptr, nullptr, "ID_CODE", false},
    {CodeListId::DbtCancer, "id_pap", "DBT_CANCER", nullptr, nullptr, "ID_CODE", false},
    {CodeListId::Cryo, "id_pap", "CRYO_STATE", nullptr, nullptr, "ID_CODE", false},
    {CodeListId::ReferA, "id_pap", "REFER_A", nullptr, nullptr, "ID_CODE", false},
    {CodeListId::ReferB, "id_pap", "REFER_B", nullptr, nullptr, "ID_CODE", false},
    {CodeListId::PapOfVia, "id_pap", "PAP_OF_VIA", nullptr, nullptr, "ID_CODE", false},
    {CodeListId::CtrlCh, "id_pap", "CTRL_CH", nullptr, nullptr, "ID_CODE", false},
    {CodeListId::PapReason, "id_setup", "PAP_REA", nullptr, nullptr, "ID_DESC_SORT", false},
    {CodeListId::ReferReason, "id_setup", "REF_RS", nullptr, nullptr, "ID_DESC_SORT", false},
    {CodeListId::Patent, "id_setup", "PATENT", nullptr, nullptr, "ID_DESC_SORT", true},
    {CodeListId::TreatFu, "id_setup", "TREAT_FU", "ID_PARENT", "1", "ID_DESC_SORT", false},
    {CodeListId::Treat2, "id_setup", "TREAT_FU", "ID_PARENT", "2", "ID_DESC_SORT", false},
    {CodeListId::Fu, "id_setup", "TREAT_FU", nullptr, nullptr, "ID_DESC_SORT", false},
    {CodeListId::Result, "id_setup", "RESULT", nullptr, nullptr, "ID_DESC_SORT", false},
    {CodeListId::ResultGrade, "id_setup", "RES_GRADE", nullptr, nullptr, "ID_DESC_SORT", false},
    {CodeListId::Morpho, "id_setup", "MORPHO", nullptr, nullptr, "ID_DESC_SORT", false},
    {CodeListId::Icd, "id_setup", "ICD", nullptr, nullptr, "ID_DESC_SORT", false},
    {CodeListId::NtargetReason, "id_setup", "NTARGET_R", nullptr, nullptr, "ID_CODE", true},
    {CodeListId::HpvTest, "id_setup", "HPV_TEST", nullptr, nullptr, "ID_CODE", false},
};

// The table is indexed by the enum: every list has its row, in the enum's order.
constexpr bool tableFollowsEnum() {
    if (std::size(kCodeQueries) != std::size_t(kCodeListCount))
        return false;
    for (int i = 0; i < kCodeListCount; ++i)
        if (kCodeQueries[i].id != CodeListId(i))
            return false;
    return true;
}
static_assert(tableFollowsEnum(), "kCodeQueries must list every CodeListId in order");

QString readText(const SqlQuery& q, const QString& column) {
    return q.record().indexOf(column) < 0 ? QString() : q.text(column);
}

}  // namespace

CodeLists::CodeLists(const QSqlDatabase& db) : m_db(db) {}

const CodeList& CodeLists::list(CodeListId id) {
    std::optional<CodeList>& cached = m_lists[std::size_t(id)];
    if (cached)
        return *cached;
    const CodeQuery& def = kCodeQueries[std::size_t(id)];
    QString sql =
        QStringLiteral("SELECT * FROM %1 WHERE ID_TYPE = ?").arg(QLatin1String(def.table));
    QVariantList values{QString::fromLatin1(def.type)};
    if (def.filterColumn) {
        sql += QStringLiteral(" AND %1 = ?").arg(QLatin1String(def.filterColumn));
        values << QString::fromLatin1(def.filterValue);
    }
    sql += QStringLiteral(" ORDER BY ") +
           SqlDialect::forDatabase(m_db).orderBy(QLatin1String(def.order));
    SqlQuery q(m_db, sql);
    for (const QVariant& v : values)
        q.bind(v);
    q.exec();
    QVector<CodeEntry> rows;
    while (q.next()) {
        CodeEntry e;
        e.type = q.text(QStringLiteral("ID_TYPE"));
        e.code = q.text(QStringLiteral("ID_CODE"));
        e.desc = q.text(QStringLiteral("ID_DESC"));
        e.parent = q.text(QStringLiteral("ID_PARENT"));
        e.fullDescription = readText(q, QStringLiteral("FULL_DESC"));
        e.criteria = readText(q, QStringLiteral("ID_CRITERIA"));
        e.otherDescription = readText(q, QStringLiteral("ID_OTHER_DESC"));
        e.lock = readText(q, QStringLiteral("ID_LOCK"));
        rows << e;
    }
    if (def.withPosition) {
        const CodeList& positions = list(CodeListId::PerPos);
        for (CodeEntry& e : rows)
            e.positionDescription = positions.desc(e.parent);
    }
    cached = CodeList(std::move(rows));
    return *cached;
}

QString CodeLists::type(CodeListId id) {
    return QString::fromLatin1(kCodeQueries[int(id)].type);
}

void CodeLists::reload() {
    for (auto& l : m_lists)
        l.reset();
}

}  // namespace velmora
