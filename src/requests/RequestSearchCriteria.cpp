/*
 * Builds the shared parts of a request search: the column list, the WHERE criteria, a two-stage
 * statement, and the computed display fields of each row. The first stage sorts only pap_tran row
 * ids, plus pop_tran ids when the order reads the register, over the narrowest join the filter and
 * the order need. The second stage joins the full rows back by those ids. computeRequestRow then
 * fills the fields named by requestRowFields.
 */
#include "RequestSearchCriteria.h"

#include "platform/SearchQuery.h"
#include "platform/SearchRow.h"
#include "platform/TextUtil.h"
#include "records/AreaCache.h"
#include "records/PersonTexts.h"
#include "records/Schema.h"

namespace velmora {

namespace pap = db::pap_tran;

// pap_lab.TR_NO is aliased as LAB_TR_NO so that it does not collide with pap_tran.TR_NO in a row
// read by column name.
const QString kRequestColumns = QStringLiteral(
    "pap_tran.TR_NO, pap_tran.MANUAL_NO, pap_tran.PAP_NO, pap_tran.HN_NO, pap_tran.ID_NO, "
    "pap_tran.POP_NO, pap_tran.TITLE_CODE, pap_tran.TITLE_NAME, pap_tran.FIRST_NAME, "
    "pap_tran.LAST_NAME, pap_tran.BIRTH_DAY, pap_tran.BIRTH_MONTH, pap_tran.BIRTH_YEAR, "
    "pap_tran.BIRTH_STRING, pap_tran.AGE, pap_tran.OBTAIN_DATE, pap_tran.ADDRESS, "
    "pap_tran.MOO_NO, pap_tran.AREA_CODE, pap_tran.HOSPITAL_CODE, pap_tran.HOSPITAL_NAME, "
    "pap_lab.TR_NO AS LAB_TR_NO, pap_lab.TRAN_NO, pap_lab.CATE_100, pap_lab.CYTO_NO, "
    "pap_lab.RECEIVE_DATE, pap_lab.REPORT_DATE, pap_lab.HOSPITAL_LAB_CODE, "
    "pap_lab.HOSPITAL_LAB_NAME");

// This is a plain substring test: any condition text that mentions "pap_lab." counts, whichever
// criterion added it.
bool readsResult(const SearchCondition& where) {
    return where.sql().contains(QLatin1String("pap_lab."));
}

void sortRequestIdsFirst(SearchStatement& s, const QString& popJoin) {
    const QString labJoin = QStringLiteral(" LEFT JOIN pap_lab ON pap_tran.TR_NO = pap_lab.TR_NO");
    // pap_lab is joined into the key stage only when the filter or the order reads it; otherwise
    // only pap_tran is scanned for keys.
    const bool labInKeys = readsResult(s.where) || s.orderBy.contains(QLatin1String("pap_lab."));
    // The register may list one national ID twice, giving the request two rows: when the order
    // reads the register, each row's id of it travels with the request's.
    const bool popInKeys = !popJoin.isEmpty() && s.orderBy.contains(QLatin1String("pop_tran."));
    const SqlDialect& dialect = s.where.dialect();
    // The key stage carries the request's row id as K_TRAN, which the row stage joins back on.
    s.keySelect = dialect.rowId(pap::table) + QStringLiteral(" AS K_TRAN");
    s.keyFrom = pap::table.text();
    if (labInKeys)
        s.keyFrom += labJoin;
    // With the register in the order, its row id K_POP is kept as well, so each register row of a
    // repeated ID keeps its own place in the sorted list.
    if (popInKeys) {
        s.keySelect += QStringLiteral(", %1 AS K_POP").arg(dialect.rowId(db::pop_tran::table));
        s.keyFrom += popJoin;
    }
    // A request has at most one result (pap_lab.TR_NO is unique), so joining it again by the
    // number gives the same row.
    s.rowFrom =
        QStringLiteral("pap_tran ON %1 = k.K_TRAN").arg(dialect.rowId(pap::table)) + labJoin;
    if (popInKeys)
        s.rowFrom += QStringLiteral(" LEFT JOIN pop_tran ON %1 = k.K_POP")
                         .arg(dialect.rowId(db::pop_tran::table));
    else
        s.rowFrom += popJoin;
}

// Leaves the dates, the unit, the result status and the target flag as they are.
void RequestSearchCriteria::clearTexts() {
    trNo.clear();
    firstName.clear();
    lastName.clear();
}

// Each set criterion adds one condition. Empty texts add nothing, and allDates drops the date
// range, so a search for a single day has from equal to to.
void RequestSearchCriteria::apply(SearchCondition& where) const {
    if (!allDates)
        where.addDateRange(QStringLiteral("pap_tran.OBTAIN_DATE"), from, to);
    if (!trNo.isEmpty())
        where.add(QStringLiteral("pap_tran.TR_NO = ?"), {trNo});
    // The names are matched as prefixes, so "Som" finds "Somchai".
    if (!firstName.isEmpty())
        where.addNamePrefix(QStringLiteral("pap_tran.FIRST_NAME"), firstName);
    if (!lastName.isEmpty())
        where.addNamePrefix(QStringLiteral("pap_tran.LAST_NAME"), lastName);
    if (!hospitalCode.isEmpty())
        where.add(QStringLiteral("pap_tran.HOSPITAL_CODE = ?"), {hospitalCode});
    // A result row exists only once it was saved, and a saved one always has its number.
    if (resultStatus == WithResult)
        where.add(QStringLiteral("pap_lab.TRAN_NO IS NOT NULL"));
    else if (resultStatus == WithoutResult)
        where.add(QStringLiteral("pap_lab.TRAN_NO IS NULL"));
    // The searches count an age as a target age only when it opens a PAP band.
    if (targetOnly)
        where.add(
            QStringLiteral("pap_tran.AGE IN (SELECT FROM_AGE FROM pap_age WHERE TR_TYPE = 'PAP')"));
}

// These names must match those set in computeRequestRow.
QStringList requestRowFields() {
    return {QStringLiteral("full_name"), QStringLiteral("full_pap"), QStringLiteral("full_cyto"),
            QStringLiteral("is_pop"),    QStringLiteral("tumbon"),   QStringLiteral("amphor"),
            QStringLiteral("changwat")};
}

// Fills the computed fields from columns already in the row. Rows without a POP_ID_NO column never
// get is_pop set.
void computeRequestRow(const AreaCache& areas, SearchRow& r) {
    r.set(QStringLiteral("full_name"),
          fullName(r.text(pap::TITLE_NAME), r.text(pap::FIRST_NAME), r.text(pap::LAST_NAME)));
    r.set(QStringLiteral("full_pap"), fullRequestNo(r.text(pap::TR_NO), r.text(pap::MANUAL_NO)));
    r.set(QStringLiteral("full_cyto"),
          fullResultNo(r.text(db::pap_lab::TRAN_NO), r.text(db::pap_lab::CATE_100)));
    if (r.has(QStringLiteral("POP_ID_NO"))) {
        const QString id = r.text(pap::ID_NO);
        // An empty ID never marks "Pop". For example, ID "123" with POP_ID_NO "123" gives "Pop",
        // and no match gives an empty string.
        r.set(QStringLiteral("is_pop"), !id.isEmpty() && id == r.text(QStringLiteral("POP_ID_NO"))
                                            ? QStringLiteral("Pop")
                                            : QString());
    }
    // All three area names are looked up from the one AREA_CODE through the cache.
    const QString area = r.text(pap::AREA_CODE);
    r.set(QStringLiteral("tumbon"), areas.tumbon(area));
    r.set(QStringLiteral("amphor"), areas.amphor(area));
    r.set(QStringLiteral("changwat"), areas.changwat(area));
}

}  // namespace velmora
