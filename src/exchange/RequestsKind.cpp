// Pap smear requests, sent by the unit that took the smear to the laboratory, with their
// specimen, treatment and contraception items.
#include "ExchangeKinds.h"
#include "ExportSummary.h"

#include "platform/TextUtil.h"
#include "records/DataModule.h"
#include "records/Schema.h"

namespace velmora::exchange {

namespace pap = db::pap_tran;

namespace {

// Sets full_name and full_addr on every row. The address is the stored ADDRESS, followed by the
// sub-district, district and province names that the area cache gives for AREA_CODE. With ADDRESS
// "12" and an empty AREA_CODE, full_addr is just "12". With a code it becomes "12 ต.<tumbon>
// อ.<amphor> จ.<changwat>".
void displayColumns(MemData& t, DataModule& dm) {
    // The cache is taken once, before the loop, as a reference, not fetched for each row.
    const AreaCache& areas = dm.areas();
    for (int r = 0; r < t.rowCount(); ++r) {
        // The lambda captures r by reference, so it always reads the row the loop is on.
        auto f = [&](const db::Column& column) { return t.text(r, column); };
        t.setValue(r, QStringLiteral("full_name"),
                   fullName(f(pap::TITLE_NAME), f(pap::FIRST_NAME), f(pap::LAST_NAME)));
        QString addr = f(pap::ADDRESS);
        const QString area = f(pap::AREA_CODE);
        // An empty area code adds nothing, so no area names are looked up for an empty key.
        if (!area.isEmpty())
            addr += QStringLiteral(" ต.") + areas.tumbon(area) + QStringLiteral(" อ.") +
                    areas.amphor(area) + QStringLiteral(" จ.") + areas.changwat(area);
        t.setValue(r, QStringLiteral("full_addr"), addr);
    }
}

// Nine fields, in the order of the summary columns below. AGE goes through summaryNumber and
// OBTAIN_DATE through summaryDate, and both full_name and full_addr come from displayColumns.
QVector<QStringList> summaryLines(const MemData& t, DataModule&) {
    QVector<QStringList> lines;
    for (int r = 0; r < t.rowCount(); ++r) {
        auto f = [&](const QString& column) { return t.text(r, column); };
        lines << QStringList{f(pap::TR_NO),
                             f(pap::PAP_NO),
                             f(pap::ID_NO),
                             f(QStringLiteral("full_name")),
                             summaryNumber(t.value(r, pap::AGE)),
                             f(pap::HOSPITAL_NAME),
                             summaryDate(t.value(r, pap::OBTAIN_DATE)),
                             f(QStringLiteral("full_addr")),
                             f(pap::LAB_SHORT)};
    }
    return lines;
}

}  // namespace

ExchangeKindDefinition requestsKind() {
    return {
        .kind = ExchangeKind::Pap,
        .letter = 'P',
        .folderPrefix = QStringLiteral("Pap"),
        .main = LayoutId::PapTran,
        .items = LayoutId::PapTr,
        .description = QStringLiteral("Pap smear requests"),
        .displayColumns = displayColumns,
        .exportTable = {pap::table, pap::TR_NO, pap::TR_NO.qualified()},
        .exportSet = {.number = 1,
                      .caption = QStringLiteral("ชุดข้อมูลที่ 1\nข้อมูลพื้นฐานการตรวจ Pap smear"),
                      .question = QStringLiteral("ต้องการ Export ข้อมูลพื้นฐานการตรวจ Pap Smear จำนวน "),
                      .unit =
                          UnitSelection{
                              .unitColumn = pap::HOSPITAL_CODE.qualified(),
                              .dateColumn = pap::OBTAIN_DATE.qualified(),
                              .dateLabel = QStringLiteral("วันที่ป้าย"),
                              .periodWords = QStringLiteral("วันที่ป้ายเสมียร์ "),
                              .ageColumn = pap::AGE.qualified(),
                              .targetAges = QStringLiteral("PAP"),
                              // The request file is named for the unit that took the smears.
                              .fileNamedForUnit = true,
                          }},
        .pageList = {QStringLiteral("TR_NO, PAP_NO, HN_NO, TITLE_NAME, FIRST_NAME, LAST_NAME, AGE, "
                                    "OBTAIN_DATE, EXPORT_DATE, SELECT_FLAG"),
                     {QStringLiteral("full_name")},
                     {{QStringLiteral("Ref.Pap No"), pap::TR_NO},
                      {QStringLiteral("Pap No"), pap::PAP_NO},
                      {QStringLiteral("HN"), pap::HN_NO},
                      {QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("full_name")},
                      {QStringLiteral("อายุ"), pap::AGE},
                      {QStringLiteral("วันที่ป้าย"), pap::OBTAIN_DATE, true},
                      {QStringLiteral("วันที่ Export"), pap::EXPORT_DATE, true}}},
        .summary =
            {
                .title = QStringLiteral("รายงานการ Export ข้อมูลพื้นฐานการตรวจ Pap Smear"),
                .unitWords = QStringLiteral("หน่วยป้ายเสมียร์ "),
                .columns =
                    {
                        {"Ref.Pap.No", 0, 0, 26, false, true},
                        {"Pap.No", 0, 26, 14},
                        {"เลขประจำตัวประชาชน", 0, 40, 24, false, true},
                        {"ชื่อ-นามสกุล", 0, 64, 29},
                        {"อายุ", 0, 93, 7},
                        {"หน่วยป้ายเสมียร์", 0, 100, 22},
                        {"วันที่ป้ายเสมียร์", 0, 122, 17},
                        {"ที่อยู่", 0, 139, 34},
                        {"หน่วยอ่านผล", 0, 173, 17},
                    },
                .lines = summaryLines,
            },
        .import = {pap::TR_NO,
                   ImportVerification{
                       .screen = QStringLiteral("RequestImportVerify"),
                       .heading = QStringLiteral(
                           "ข้อมูลบันทึกพื้นฐานการตรวจ Pap smear ที่ต้องการ Import ประกอบด้วย"),
                       .conflictEnd = QStringLiteral(
                           "ราย ซึ่งพบว่าใน Ref.Pap No. เดียวกัน  รายชื่อผู้รับบริการไม่เหมือนกัน !!!"),
                       .contact = QStringLiteral("หน่วยป้ายเสมียร์"),
                       .columns = {{QStringLiteral("Ref.Pap No"), pap::TR_NO},
                                   {QStringLiteral("Pap No"), pap::PAP_NO},
                                   {QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("full_name")},
                                   {QStringLiteral("อายุ"), pap::AGE},
                                   {QStringLiteral("วันที่ป้าย"), pap::OBTAIN_DATE, true},
                                   {QStringLiteral("หน่วยป้าย"), pap::HOSPITAL_NAME}},
                       // A stored request of the same number is the same when it names the
                       // same woman.
                       .same = QStringLiteral(
                           "COALESCE(s.FIRST_NAME, '') = COALESCE(i.FIRST_NAME, '') AND "
                           "COALESCE(s.LAST_NAME, '') = COALESCE(i.LAST_NAME, '')"),
                   }},
    };
}

}  // namespace velmora::exchange
