// Cytology results, sent by the laboratory back to the unit that took the smear, with their
// Bethesda items; the page and the summary show each result's request.
#include "ExchangeKinds.h"

#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "records/DataModule.h"
#include "records/Schema.h"

namespace velmora::exchange {

namespace pap = db::pap_tran;
namespace lab = db::pap_lab;

namespace {

void displayColumns(MemData& t, DataModule& dm) {
    SqlQuery request(dm.db(), QStringLiteral("SELECT TITLE_NAME, FIRST_NAME, LAST_NAME "
                                             "FROM pap_tran WHERE TR_NO = ?"));
    request.bind(QString());
    CodeLists& codes = dm.codes();
    for (int r = 0; r < t.rowCount(); ++r) {
        auto f = [&](const db::Column& column) { return t.text(r, column); };
        t.setValue(r, QStringLiteral("adeq_name"),
                   codes.list(CodeListId::Adeq).desc(f(lab::ADEQUACY)));
        t.setValue(r, QStringLiteral("presence_name"),
                   codes.list(CodeListId::Pres).desc(f(lab::ADEQUACY_PRESENCE)));
        t.setValue(r, QStringLiteral("reject_name"),
                   codes.list(CodeListId::Reject).desc(f(lab::ADEQUACY_REJECT)));
        t.setValue(r, QStringLiteral("cate_name"), codes.list(CodeListId::Cate).desc(f(lab::CATE)));
        request.bindAt(0, f(lab::TR_NO)).exec();
        // A result whose request is not stored here has no name to show.
        t.setValue(r, QStringLiteral("full_name"),
                   request.next()
                       ? fullName(request.text(pap::TITLE_NAME), request.text(pap::FIRST_NAME),
                                  request.text(pap::LAST_NAME))
                       : QString());
    }
}

}  // namespace

ExchangeKindDefinition resultsKind() {
    return {
        .kind = ExchangeKind::Cyto,
        .letter = 'C',
        .folderPrefix = QStringLiteral("Cyto"),
        .main = LayoutId::PapLab,
        .items = LayoutId::PapLabSub,
        .description = QStringLiteral("cytology results"),
        .displayColumns = displayColumns,
        .exportTable = {lab::table, lab::TR_NO, lab::TRAN_NO.qualified()},
        .pageList =
            {QStringLiteral(
                 "pap_lab.TRAN_NO, pap_lab.TR_NO, pap_tran.HOSPITAL_NAME, "
                 "pap_tran.TITLE_NAME, pap_tran.FIRST_NAME, pap_tran.LAST_NAME, pap_tran.AGE, "
                 "pap_lab.REPORT_DATE, pap_lab.EXPORT_DATE, pap_lab.SELECT_FLAG"),
             {QStringLiteral("full_name")},
             {{QStringLiteral("Ref.Cyto No"), lab::TRAN_NO},
              {QStringLiteral("Ref.Pap No"), lab::TR_NO},
              {QStringLiteral("หน่วยป้ายเสมียร์"), pap::HOSPITAL_NAME},
              {QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("full_name")},
              {QStringLiteral("อายุ"), pap::AGE},
              {QStringLiteral("วันที่ออกผล"), lab::REPORT_DATE, true},
              {QStringLiteral("วันที่ Export"), lab::EXPORT_DATE, true}}},
        .summaryColumns =
            {
                {"Ref.Pap.No", 0, 0, 26, false, true},
                {"Ref.Cyto.No", 0, 26, 26, false, true},
                {"Pap.No", 0, 52, 14},
                {"เลขประจำตัวประชาชน", 0, 66, 24, false, true},
                {"ชื่อ-นามสกุล", 0, 90, 36},
                {"อายุ", 0, 126, 7},
                {"หน่วยป้ายเสมียร์", 0, 133, 37},
                {"วันที่ป้ายเสมียร์", 0, 170, 20},
                {"Cyto No", 1, 0, 26, false, true},
                {"วันที่ออกผล", 1, 26, 26},
                {"หน่วยอ่านผลเซลล์วิทยา", 1, 52, 36},
                {"Specimen Adequacy", 1, 88, 51, true},
                {"General Categorization", 1, 139, 51, true},
            },
        .import = {lab::TR_NO, true},
    };
}

}  // namespace velmora::exchange
