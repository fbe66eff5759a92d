/*
 * Finds a woman's newest Pap smear request inside a window before a given smear and composes the
 * last-smear date, number and result text from it. findLastPapSmear queries pap_tran by national
 * ID and date range, takes the first row of its ordering and then calls papResultText for that
 * request. papResultText reads the request's pap_lab category and its ticked pap_lab_sub items and
 * turns both into descriptions through the code lists.
 */
#include "LastPapSmear.h"

#include "platform/SqlQuery.h"
#include "records/DataModule.h"
#include "records/Schema.h"

namespace velmora {

namespace pap = db::pap_tran;

LastPapSmear findLastPapSmear(DataModule& dm, const QString& idNo, const QDate& obtainDate) {
    LastPapSmear last;
    // An empty ID or an invalid smear date returns found = false with empty fields, without
    // querying.
    if (idNo.isEmpty() || !obtainDate.isValid())
        return last;
    // A request dated after this smear is not an earlier one: taking it would put a last-smear
    // date after the smear date, which save then refuses.
    SqlQuery q(dm.db(), QStringLiteral("SELECT TR_NO, PAP_NO, OBTAIN_DATE FROM pap_tran "
                                       "WHERE ID_NO = ? AND OBTAIN_DATE >= ? AND OBTAIN_DATE < ? "
                                       "ORDER BY OBTAIN_DATE DESC, TR_NO DESC"));  // no NULL dates
    // Window example: obtainDate 2024-03-15 binds 2019-01-01 and 2024-03-16. Any smear from
    // 2019-01-01 through 2024-03-15 qualifies, including one on the same day, because the upper
    // bound is exclusive.
    q.bind(idNo)
        .bind(dbDate(QDate(obtainDate.year() - 5, 1, 1)))
        .bind(dbDate(obtainDate.addDays(1)))
        .exec();
    // Only the first row counts: the newest date, and on a tie the greatest TR_NO.
    if (!q.next())
        return last;
    last.found = true;
    const QString trNo = q.text(pap::TR_NO);
    const QString papNo = q.text(pap::PAP_NO);
    last.date = dateFromDb(q.value(pap::OBTAIN_DATE));
    last.number = papNo.isEmpty() ? trNo : trNo + QStringLiteral(" (") + papNo + QLatin1Char(')');
    // A composed text longer than PREV_RESULT keeps its beginning.
    last.result = papResultText(dm, trNo).left(pap::PREV_RESULT.width);
    return last;
}

QString papResultText(DataModule& dm, const QString& trNo) {
    QString text;
    SqlQuery lab(dm.db(), QStringLiteral("SELECT CATE FROM pap_lab WHERE TR_NO = ?"));
    lab.bind(trNo).exec();
    // A request without a pap_lab row has no result, and the text stays empty.
    if (!lab.next())
        return text;
    const QString cate = lab.text(db::pap_lab::CATE);
    if (!cate.isEmpty())
        text = dm.codes().list(CodeListId::Cate).desc(cate);
    SqlQuery items(dm.db(), QStringLiteral("SELECT CATE_SUB FROM pap_lab_sub WHERE TR_NO = ? AND "
                                           "CATE_TYPE = 'CATE_2' AND SELECT_FLAG = 'Y' "
                                           "ORDER BY TRAN_NO"));
    items.bind(trNo).exec();
    const CodeList& interpretations = dm.codes().list(CodeListId::Cate100);
    // The first ticked item is preceded by " : " and later ones by " and ", giving e.g. "desc : A
    // and B". Without a category the text starts with the separator.
    bool first = true;
    while (items.next()) {
        text += first ? QStringLiteral(" : ") : QStringLiteral(" and ");
        first = false;
        text += interpretations.desc(items.text(db::pap_lab_sub::CATE_SUB));
    }
    return text;
}

}  // namespace velmora
