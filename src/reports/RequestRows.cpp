/*
 * Describes the rows of Pap smear requests for a search. select and from give every column of
 * pap_tran together with its pap_lab result through a left join, so a request with no result still
 * gives a row whose laboratory columns are null. computed names the columns that compute fills.
 * compute gives a function that, for each row, turns codes into descriptions, builds the address,
 * name, number and reason texts, and reads the row's selected sub-items to form adeq_result and
 * result.
 */
#include "RequestRows.h"

#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "records/DataModule.h"
#include "records/Schema.h"

#include <memory>

namespace velmora {

namespace pap = db::pap_tran;
namespace lab = db::pap_lab;

QString RequestRows::select() {
    return QStringLiteral(
        "pap_tran.*, pap_lab.TRAN_NO, pap_lab.HOSPITAL_LAB_CODE, pap_lab.HOSPITAL_LAB_NAME, "
        "pap_lab.RECEIVE_DATE, pap_lab.REPORT_DATE, pap_lab.ADEQUACY, pap_lab.ADEQUACY_PRESENCE, "
        "pap_lab.ADEQUACY_REJECT, pap_lab.CATE, pap_lab.CATE_DESC, pap_lab.RECOMMEND_DESC, "
        "pap_lab.CYTO_NO, pap_lab.SCREENER_CODE, pap_lab.SCREENER_NAME, pap_lab.CYTO_CODE, "
        "pap_lab.CYTO_NAME, pap_lab.PATHO_CODE, pap_lab.PATHO_NAME");
}

QString RequestRows::from() {
    return QStringLiteral("pap_tran LEFT JOIN pap_lab ON pap_tran.TR_NO = pap_lab.TR_NO");
}

QStringList RequestRows::computed() {
    return {QStringLiteral("adequacy_name"), QStringLiteral("cate_name"),
            QStringLiteral("presence_name"), QStringLiteral("reject_name"),
            QStringLiteral("tumbon"),        QStringLiteral("amphor"),
            QStringLiteral("changwat"),      QStringLiteral("full_addr"),
            QStringLiteral("full_name"),     QStringLiteral("full_pap"),
            QStringLiteral("reason"),        QStringLiteral("adeq_result"),
            QStringLiteral("result")};
}

SearchResult::Compute RequestRows::compute(DataModule& dm) {
    // Shared so that every copy of the function uses one prepared query. It reads only the
    // ADEQ_LIM and CATE_2 items with SELECT_FLAG 'Y', in TRAN_NO order.
    auto items = std::make_shared<SqlQuery>(
        dm.db(), QStringLiteral("SELECT pap_lab_sub.CATE_TYPE, id_pap.ID_DESC FROM pap_lab_sub "
                                "LEFT JOIN id_pap ON pap_lab_sub.CATE_TYPE = id_pap.ID_TYPE "
                                "AND pap_lab_sub.CATE_SUB = id_pap.ID_CODE "
                                "WHERE pap_lab_sub.TR_NO = ? AND pap_lab_sub.SELECT_FLAG = 'Y' "
                                "AND pap_lab_sub.CATE_TYPE IN ('ADEQ_LIM', 'CATE_2') "
                                "ORDER BY pap_lab_sub.TRAN_NO"));
    // A first value for the query's one placeholder; bindAt(0, …) replaces it for each row.
    items->bind(QString());
    // The function keeps this pointer, so `dm` must outlive it.
    DataModule* data = &dm;
    return [data, items](SearchRow& row) {
        CodeLists& codes = data->codes();
        const QString adequacy = codes.list(CodeListId::Adeq).desc(row.text(lab::ADEQUACY));
        const QString cate = codes.list(CodeListId::Cate).desc(row.text(lab::CATE));
        const QString presence =
            codes.list(CodeListId::Pres).desc(row.text(lab::ADEQUACY_PRESENCE));
        const QString reject = codes.list(CodeListId::Reject).desc(row.text(lab::ADEQUACY_REJECT));
        row.set(QStringLiteral("adequacy_name"), adequacy);
        row.set(QStringLiteral("cate_name"), cate);
        row.set(QStringLiteral("presence_name"), presence);
        row.set(QStringLiteral("reject_name"), reject);

        const QString area = row.text(pap::AREA_CODE);
        const AreaCache& areas = data->areas();
        // An empty area code gives empty names without a lookup.
        const QString tumbon = area.isEmpty() ? QString() : areas.tumbon(area);
        const QString amphor = area.isEmpty() ? QString() : areas.amphor(area);
        const QString changwat = area.isEmpty() ? QString() : areas.changwat(area);
        row.set(QStringLiteral("tumbon"), tumbon);
        row.set(QStringLiteral("amphor"), amphor);
        row.set(QStringLiteral("changwat"), changwat);
        // Each area name found is appended with its prefix and a missing one is left out: an
        // address A with only a tumbon T gives "A ต.T".
        QString addr = row.text(pap::ADDRESS);
        if (!tumbon.isEmpty())
            addr += QStringLiteral(" ต.") + tumbon;
        if (!amphor.isEmpty())
            addr += QStringLiteral(" อ.") + amphor;
        if (!changwat.isEmpty())
            addr += QStringLiteral(" จ.") + changwat;
        row.set(QStringLiteral("full_addr"), addr);
        row.set(QStringLiteral("full_name"),
                fullName(row.text(pap::TITLE_NAME), row.text(pap::FIRST_NAME),
                         row.text(pap::LAST_NAME)));
        const QString trNo = row.text(pap::TR_NO);
        const QString manual = row.text(pap::MANUAL_NO);
        // For example, TR_NO 123 with MANUAL_NO 45 gives "123 <45>".
        row.set(QStringLiteral("full_pap"),
                manual.isEmpty() ? trNo : trNo + QStringLiteral(" <") + manual + QLatin1Char('>'));
        // CHECKUP_SCR "S" gives the fixed text; any other value gives the row's own description.
        row.set(QStringLiteral("reason"), row.text(pap::CHECKUP_SCR) == QLatin1String("S")
                                              ? QStringLiteral("CheckUp Screening")
                                              : row.text(pap::CHECKUP_OTHER_DESC));

        QStringList limits, subs;
        // Sub-items are read only when a pap_lab row joined; without one, both lists stay empty.
        if (!row.text(lab::TRAN_NO).isEmpty()) {
            items->bindAt(0, trNo).exec();
            // Items of the Limit list's type go to limits; all the others, CATE_2, go to subs.
            while (items->next())
                (items->text(db::pap_lab_sub::CATE_TYPE) == CodeLists::type(CodeListId::Limit)
                     ? limits
                     : subs)
                    << items->text(db::id_pap::ID_DESC);
        }
        // Presence and reject are joined with no separator between them.
        QString adeqResult = adequacy + QStringLiteral(": ") + presence + reject;
        if (!limits.isEmpty())
            adeqResult += QStringLiteral(" with ") + limits.join(QStringLiteral(" ,"));
        row.set(QStringLiteral("adeq_result"), adeqResult);
        // For example, cate C with subs a and b gives "C : a ,b"; with no subs it is C alone.
        row.set(
            QStringLiteral("result"),
            subs.isEmpty() ? cate : cate + QStringLiteral(" : ") + subs.join(QStringLiteral(" ,")));
    };
}

}  // namespace velmora
