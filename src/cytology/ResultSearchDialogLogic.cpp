#include "ResultSearchDialogLogic.h"
#include "platform/SqlDialect.h"

#include "platform/Clock.h"
#include "platform/Guarded.h"
#include "platform/Interaction.h"
#include "records/Schema.h"

namespace velmora {

namespace lab = db::pap_lab;
namespace pap = db::pap_tran;

ResultSearchDialogLogic::ResultSearchDialogLogic(DataModule& dm, Interaction& ui)
    : SearchLogic(dm.db(), ui, QStringLiteral("pap_lab.TRAN_NO")), m_dm(dm) {
    criteria.from = criteria.to = reportFrom = reportTo = Clock::today();
}

const QVector<SearchColumn>& ResultSearchDialogLogic::columns() {
    static const QVector<SearchColumn> list = {
        {QStringLiteral("Ref.Cyto No"), QStringLiteral("full_cyto")},
        {QStringLiteral("Ref.Pap No"), QStringLiteral("full_pap")},
        {QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("full_name")},
        {.title = QStringLiteral("อายุ"), .field = pap::AGE, .narrow = true},
        {QStringLiteral("วันที่ป้าย"), pap::OBTAIN_DATE, true},
        {QStringLiteral("หน่วยป้ายเสมียร์"), pap::HOSPITAL_NAME},
        {QStringLiteral("วันที่ออกผล"), lab::REPORT_DATE, true},
        {QStringLiteral("หน่วยออกผล Lab"), lab::HOSPITAL_LAB_NAME},
    };
    return list;
}

void ResultSearchDialogLogic::open() {
    criteria.from = criteria.to = reportFrom = reportTo = Clock::today();
    guarded(m_ui, [this] { m_hospitals = m_dm.localHospitals(); });
}

bool ResultSearchDialogLogic::search() {
    SearchStatement s = newStatement();
    s.select = kRequestColumns;
    s.from = QStringLiteral("pap_tran LEFT JOIN pap_lab ON pap_tran.TR_NO = pap_lab.TR_NO");
    criteria.apply(s.where);
    if (!allReportDates)
        s.where.addDateRange(QStringLiteral("pap_lab.REPORT_DATE"), reportFrom, reportTo);
    if (!cytoNo.isEmpty())
        s.where.add(QStringLiteral("pap_lab.TRAN_NO = ?"), {cytoNo});
    if (!readsResult(s.where))
        s.countFrom = pap::table;
    s.orderBy = sortOrder();
    const bool byNumber = sortOrder().startsWith(QLatin1String("pap_lab.TRAN_NO"));
    if (byNumber && criteria.firstName.isEmpty() && criteria.lastName.isEmpty()) {
        byResultNumber(s);
    } else {
        // A name's beginning keeps few of the requests, found on the name index; walking the
        // numbers' indexes for them would read the whole register for a rare name. The
        // requests without a result come first, newest first, as byResultNumber lists them
        // (said outright: an order takes a key column for one without NULLs, and this join
        // gives the result's number NULLs).
        if (byNumber)
            s.orderBy = QStringLiteral("pap_lab.TRAN_NO IS NOT NULL, ") + s.orderBy +
                        QStringLiteral(", pap_tran.TR_NO DESC");
        sortRequestIdsFirst(s);
    }
    DataModule& dm = m_dm;  // looked up per row: a reload may replace the cache
    return openResult(s, requestRowFields(),
                      [&dm](SearchRow& r) { computeRequestRow(dm.areas(), r); });
}

void ResultSearchDialogLogic::byResultNumber(SearchStatement& s) const {
    // No index can order a left join by a column of its right side, and sorting every request
    // of a whole register takes most of a second. Requests without a result sort first (their
    // number is NULL): they are listed newest first, as found on the request number's index,
    // then the results in the order of their own number's index.
    const QString where = s.where.sql();
    s.listParts = {
        QStringLiteral(
            "SELECT %1 FROM pap_tran LEFT JOIN pap_lab ON pap_tran.TR_NO = pap_lab.TR_NO "
            "WHERE %2 AND pap_lab.TRAN_NO IS NULL ORDER BY pap_tran.TR_NO DESC")
            .arg(kRequestColumns, where),
        QStringLiteral("SELECT %1 FROM pap_lab JOIN pap_tran ON pap_tran.TR_NO = pap_lab.TR_NO "
                       "WHERE %2 ORDER BY %3")
            .arg(kRequestColumns, where, s.where.dialect().orderBy(s.orderBy))};
}

bool ResultSearchDialogLogic::sortByColumn(int column) {
    static const QStringList orders = {
        QStringLiteral("pap_lab.TRAN_NO, pap_lab.CATE_100"),
        QStringLiteral("pap_tran.TR_NO, pap_tran.MANUAL_NO"),
        QStringLiteral("pap_tran.FIRST_NAME_SORT, pap_tran.LAST_NAME_SORT"),
        QStringLiteral("pap_tran.AGE"),
        QStringLiteral("pap_tran.OBTAIN_DATE"),
        QStringLiteral("pap_tran.HOSPITAL_NAME_SORT"),
        QStringLiteral("pap_lab.REPORT_DATE"),
        QStringLiteral("pap_lab.HOSPITAL_LAB_NAME_SORT"),
    };
    return sortByOrder(orders, column);
}

}  // namespace velmora
