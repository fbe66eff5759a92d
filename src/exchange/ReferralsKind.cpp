// Referrals to another hospital.
#include "ExchangeKinds.h"
#include "ExportSummary.h"

#include "platform/TextUtil.h"
#include "records/Schema.h"

namespace velmora::exchange {

namespace refer = db::refer_tran;

namespace {

// Fills the full_name display column on each row from the stored title, first and last names. The
// DataModule parameter is unnamed because this kind needs no lookups.
void displayColumns(MemData& t, DataModule&) {
    for (int r = 0; r < t.rowCount(); ++r)
        t.setValue(r, QStringLiteral("full_name"),
                   fullName(t.text(r, refer::TITLE_NAME), t.text(r, refer::FIRST_NAME),
                            t.text(r, refer::LAST_NAME)));
}

// One line per row, in the order of the five summary columns below: ID number, name, referred-to
// hospital, referral date and reason. It reads the full_name that displayColumns sets.
QVector<QStringList> summaryLines(const MemData& t, DataModule&) {
    QVector<QStringList> lines;
    for (int r = 0; r < t.rowCount(); ++r)
        lines << QStringList{t.text(r, refer::ID_NO), t.text(r, QStringLiteral("full_name")),
                             t.text(r, refer::REFER_TO_HOS_NAME),
                             summaryDate(t.value(r, refer::TR_DATE)),
                             t.text(r, refer::REASON_NAME)};
    return lines;
}

}  // namespace

// The referral kind has the letter R, no items file (items is nullopt) and export set 3, and it
// imports by TR_NO with no verification screen. In each summary column the third number is the
// previous column's third plus its fourth: 0+28=28, 28+45=73, 73+50=123 and 123+22=145.
ExchangeKindDefinition referralsKind() {
    return {
        .kind = ExchangeKind::Referral,
        .letter = 'R',
        .folderPrefix = QStringLiteral("Pap"),
        .main = LayoutId::ReferTran,
        .items = std::nullopt,
        .description = QStringLiteral("referrals"),
        .displayColumns = displayColumns,
        .exportTable = {refer::table, refer::TR_NO, refer::TR_NO.qualified()},
        .exportSet = {.number = 3,
                      .caption = QStringLiteral("ชุดข้อมูลที่ 3\nข้อมูลการส่งต่อ"),
                      .question = QStringLiteral("ต้องการ Export ข้อมูลการส่งต่อ จำนวน ")},
        .pageList = {QStringLiteral("TR_NO, TR_DATE, TITLE_NAME, FIRST_NAME, LAST_NAME, ID_NO, "
                                    "REFER_TO_HOS_NAME, EXPORT_DATE, SELECT_FLAG"),
                     {QStringLiteral("full_name")},
                     {{QStringLiteral("วันที่ส่งต่อ"), refer::TR_DATE, true},
                      {QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("full_name")},
                      {QStringLiteral("เลขประจำตัวประชาชน"), refer::ID_NO},
                      {QStringLiteral("ส่งต่อไปที่"), refer::REFER_TO_HOS_NAME},
                      {QStringLiteral("วันที่ Export"), refer::EXPORT_DATE, true}}},
        .summary =
            {
                .title = QStringLiteral("รายงานการ Export ข้อมูลการส่งต่อ"),
                .unitWords = QStringLiteral("หน่วยป้ายเสมียร์ "),
                .columns =
                    {
                        {"เลขประจำตัวประชาชน", 0, 0, 28},
                        {"ชื่อ-นามสกุล", 0, 28, 45},
                        {"ส่งต่อไปที่", 0, 73, 50},
                        {"วันที่ส่งต่อ", 0, 123, 22},
                        {"เหตุผล", 0, 145, 45},
                    },
                .lines = summaryLines,
            },
        .import = {refer::TR_NO, std::nullopt},
    };
}

}  // namespace velmora::exchange
