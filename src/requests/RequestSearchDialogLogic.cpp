#include "RequestSearchDialogLogic.h"

#include "platform/Clock.h"
#include "platform/Guarded.h"
#include "platform/Interaction.h"
#include "records/Schema.h"

namespace velmora {

namespace pap = db::pap_tran;

namespace {
const QString kByNumber = QStringLiteral("pap_tran.TR_NO, pap_tran.MANUAL_NO");
const QString kMembersFirst = QStringLiteral("pop_tran.ID_NO DESC");

// Members of the register first, as two lists one after the other, each along an index that
// gives its order: the register's IDs from the last, each with her requests; then the requests
// of nobody in the register, by their IDs from the last. Sorting the whole join would read every
// request before the first row shows.
QStringList membersFirstParts(const SearchStatement& s) {
    const SqlDialect& dialect = s.where.dialect();
    const QString labJoin = QStringLiteral(" LEFT JOIN pap_lab ON pap_tran.TR_NO = pap_lab.TR_NO");
    return {
        QStringLiteral("SELECT %1 FROM pop_tran JOIN pap_tran ON pap_tran.ID_NO = pop_tran.ID_NO"
                       "%2 WHERE pop_tran.ID_NO <> '' AND %3 ORDER BY %4")
            .arg(s.select, labJoin, s.where.sql(), dialect.orderBy(kMembersFirst)),
        QStringLiteral("SELECT %1 FROM pap_tran%2 LEFT JOIN pop_tran ON pap_tran.ID_NO = "
                       "pop_tran.ID_NO AND pop_tran.ID_NO <> '' WHERE pop_tran.ID_NO IS NULL "
                       "AND %3 ORDER BY %4")
            .arg(s.select, labJoin, s.where.sql(),
                 dialect.orderBy(QStringLiteral("pap_tran.ID_NO DESC"))),
    };
}
// The count of the requests joined to the register (a request has at most one result, so the
// result's join adds no rows), as the requests and the rows that the register's second and later
// rows of one national ID add: counting the requests reads one index, where the join would
// look every request up in the register.
QStringList requestCountParts(const SearchCondition& where) {
    return {
        QStringLiteral("SELECT COUNT(*) FROM pap_tran WHERE %1").arg(where.sql()),
        QStringLiteral("SELECT COUNT(*) FROM pop_tran JOIN pap_tran ON pap_tran.ID_NO = "
                       "pop_tran.ID_NO WHERE pop_tran.ID_NO <> '' AND EXISTS (SELECT 1 FROM "
                       "pop_tran p WHERE p.ID_NO = pop_tran.ID_NO AND p.POP_NO < pop_tran.POP_NO) "
                       "AND %1")
            .arg(where.sql()),
    };
}
}  // namespace

RequestSearchDialogLogic::RequestSearchDialogLogic(DataModule& dm, Interaction& ui)
    : SearchLogic(dm.db(), ui, kByNumber), m_dm(dm) {
    criteria.from = criteria.to = Clock::today();
}

const QVector<SearchColumn>& RequestSearchDialogLogic::columns() {
    static const QVector<SearchColumn> list = {
        {QStringLiteral("Ref.Pap No"), QStringLiteral("full_pap")},
        {QStringLiteral("Pap No"), pap::PAP_NO},
        {QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("full_name")},
        {.title = QStringLiteral("Pop"), .field = QStringLiteral("is_pop"), .narrow = true},
        {.title = QStringLiteral("อายุ"), .field = pap::AGE, .narrow = true},
        {QStringLiteral("วันที่ป้าย"), pap::OBTAIN_DATE, true},
        {QStringLiteral("ที่อยู่"), QStringLiteral("changwat")},
        {QStringLiteral("หน่วยป้าย"), pap::HOSPITAL_NAME},
        {QStringLiteral("วันที่ออกผล"), db::pap_lab::REPORT_DATE, true},
        {QStringLiteral("สถานที่ออกผล Lab"), db::pap_lab::HOSPITAL_LAB_NAME},
    };
    return list;
}

void RequestSearchDialogLogic::open() {
    criteria.from = criteria.to = Clock::today();
    guarded(m_ui, [this] { m_hospitals = m_dm.localHospitals(); });
}

bool RequestSearchDialogLogic::search() {
    SearchStatement s = newStatement();
    s.select = kRequestColumns + QStringLiteral(", pop_tran.ID_NO AS POP_ID_NO");
    // A request without an ID is nobody's in the register, however many rows lack an ID there.
    const QString popJoin = QStringLiteral(
        " LEFT JOIN pop_tran ON pap_tran.ID_NO = pop_tran.ID_NO AND pop_tran.ID_NO <> ''");
    s.from =
        QStringLiteral("pap_tran LEFT JOIN pap_lab ON pap_tran.TR_NO = pap_lab.TR_NO") + popJoin;
    criteria.apply(s.where);
    if (!readsResult(s.where))
        s.countParts = requestCountParts(s.where);
    s.orderBy = sortOrder();
    sortRequestIdsFirst(s, popJoin);
    if (s.orderBy == kMembersFirst)
        s.listParts = membersFirstParts(s);
    DataModule& dm = m_dm;  // looked up per row: a reload may replace the cache
    return openResult(s, requestRowFields(),
                      [&dm](SearchRow& r) { computeRequestRow(dm.areas(), r); });
}

bool RequestSearchDialogLogic::sortByColumn(int column) {
    static const QStringList orders = {
        kByNumber,
        QStringLiteral("pap_tran.PAP_NO"),
        QStringLiteral("pap_tran.FIRST_NAME_SORT, pap_tran.LAST_NAME_SORT"),
        kMembersFirst,  // members of the register first
        QStringLiteral("pap_tran.AGE"),
        QStringLiteral("pap_tran.OBTAIN_DATE"),
        QStringLiteral("pap_tran.AREA_CODE"),
        QStringLiteral("pap_tran.HOSPITAL_NAME_SORT"),
        QStringLiteral("pap_lab.REPORT_DATE"),
        QStringLiteral("pap_lab.HOSPITAL_LAB_NAME_SORT"),
    };
    return sortByOrder(orders, column);
}

}  // namespace velmora
