// HPV DNA tests, sent by the unit that collected the samples to the laboratory, and back from
// the laboratory with its results.
#include "ExchangeKinds.h"
#include "ExportSummary.h"

#include "platform/TextUtil.h"
#include "records/DataModule.h"
#include "records/HpvTriage.h"
#include "records/Schema.h"

namespace velmora::exchange {

namespace hpvt = db::hpv_tran;

namespace {

// Gives every row its full_name display column from the title, first name and last name through
// fullName. The DataModule is not used. Rows are read through text(), so a NULL name part arrives
// as empty text.
void displayColumns(MemData& t, DataModule&) {
    for (int r = 0; r < t.rowCount(); ++r) {
        // The lambda captures r by reference, so each call reads the current row. It takes a
        // db::Column directly, which lets the hpvt names be passed without a string.
        auto f = [&](const db::Column& column) { return t.text(r, column); };
        // setValue by name goes through columnIndex. It throws std::out_of_range if the HpvTran
        // layout has no full_name column. The name passes through the Text normalisation, so it is
        // cut to that column's width when the width is positive.
        t.setValue(r, QStringLiteral("full_name"),
                   fullName(f(hpvt::TITLE_NAME), f(hpvt::FIRST_NAME), f(hpvt::LAST_NAME)));
    }
}

// Builds one QStringList per row, with eight cells in the order of the eight summary columns
// declared in hpvKind. full_name is read as the table holds it, so it is empty unless the display
// columns were filled first.
QVector<QStringList> summaryLines(const MemData& t, DataModule&) {
    QVector<QStringList> lines;
    for (int r = 0; r < t.rowCount(); ++r) {
        auto f = [&](const QString& column) { return t.text(r, column); };
        // Age and collection date are passed as raw values to summaryNumber and summaryDate, not
        // as text. The RESULT code goes through hpv::resultFromCode and then hpv::resultText, so
        // the report shows the result's text rather than its code.
        lines << QStringList{f(hpvt::TR_NO),
                             f(hpvt::SPECIMEN_NO),
                             f(hpvt::ID_NO),
                             f(QStringLiteral("full_name")),
                             summaryNumber(t.value(r, hpvt::AGE)),
                             summaryDate(t.value(r, hpvt::COLLECT_DATE)),
                             f(hpvt::LAB_CODE),
                             hpv::resultText(hpv::resultFromCode(f(hpvt::RESULT)))};
    }
    return lines;
}

}  // namespace

// The letter 'H' is how ImportFileLogic finds this kind from a file's first letter. With no items
// layout, RecordExport reads and writes only the main file and counts one progress step per key.
// Because verification is set, an import goes through classify and the HpvImportVerify screen, and
// reports only the number taken.
ExchangeKindDefinition hpvKind() {
    // In the summary columns, each third number equals the previous column's third plus fourth: 28
    // = 0+28, 48 = 28+20, 74 = 48+26, and so on, up to 156+34 = 190. The .same condition uses
    // COALESCE, so a NULL name and an empty name compare equal and do not count as a conflict.
    return {
        .kind = ExchangeKind::Hpv,
        .letter = 'H',
        .folderPrefix = QStringLiteral("Hpv"),
        .main = LayoutId::HpvTran,
        .items = std::nullopt,
        .description = QStringLiteral("HPV DNA tests"),
        .displayColumns = displayColumns,
        .exportTable = {hpvt::table, hpvt::TR_NO, hpvt::TR_NO.qualified()},
        .exportSet = {.number = 7,
                      .caption = QStringLiteral("ชุดข้อมูลที่ 7\nข้อมูลการตรวจ HPV DNA"),
                      .question = QStringLiteral("ต้องการ Export ข้อมูลการตรวจ HPV DNA จำนวน "),
                      .unit =
                          UnitSelection{
                              .unitColumn = hpvt::HOSPITAL_CODE.qualified(),
                              .dateColumn = hpvt::COLLECT_DATE.qualified(),
                              .dateLabel = QStringLiteral("วันที่เก็บตัวอย่าง"),
                              .periodWords = QStringLiteral("วันที่เก็บตัวอย่าง "),
                              .ageColumn = hpvt::AGE.qualified(),
                              .targetAges = QStringLiteral("PAP"),
                              // Named for the unit that collected the samples, as requests are.
                              .fileNamedForUnit = true,
                          }},
        .pageList = {QStringLiteral("TR_NO, SPECIMEN_NO, TITLE_NAME, FIRST_NAME, LAST_NAME, AGE, "
                                    "COLLECT_DATE, RESULT, EXPORT_DATE, SELECT_FLAG"),
                     {QStringLiteral("full_name")},
                     {{QStringLiteral("เลขที่การตรวจ"), hpvt::TR_NO},
                      {QStringLiteral("เลขที่หลอด"), hpvt::SPECIMEN_NO},
                      {QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("full_name")},
                      {QStringLiteral("อายุ"), hpvt::AGE},
                      {QStringLiteral("วันที่เก็บตัวอย่าง"), hpvt::COLLECT_DATE, true},
                      {QStringLiteral("ผล"), hpvt::RESULT},
                      {QStringLiteral("วันที่ Export"), hpvt::EXPORT_DATE, true}}},
        .summary =
            {
                .title = QStringLiteral("รายงานการ Export ข้อมูลการตรวจ HPV DNA"),
                .unitWords = QStringLiteral("หน่วยเก็บตัวอย่าง "),
                .columns =
                    {
                        {"เลขที่การตรวจ", 0, 0, 28, false, true},
                        {"เลขที่หลอด", 0, 28, 20},
                        {"เลขประจำตัวประชาชน", 0, 48, 26, false, true},
                        {"ชื่อ-นามสกุล", 0, 74, 36},
                        {"อายุ", 0, 110, 8},
                        {"วันที่เก็บตัวอย่าง", 0, 118, 20},
                        {"ห้องปฏิบัติการ", 0, 138, 18},
                        {"ผลการตรวจ", 0, 156, 34},
                    },
                .lines = summaryLines,
            },
        .import =
            {hpvt::TR_NO,
             ImportVerification{
                 .screen = QStringLiteral("HpvImportVerify"),
                 .heading = QStringLiteral("ข้อมูลการตรวจ HPV DNA ที่ต้องการ Import ประกอบด้วย"),
                 .conflictEnd =
                     QStringLiteral("ราย ซึ่งพบว่าในเลขที่การตรวจเดียวกัน  รายชื่อผู้รับบริการไม่เหมือนกัน !!!"),
                 .contact = QStringLiteral("หน่วยเก็บตัวอย่าง"),
                 .columns = {{QStringLiteral("เลขที่การตรวจ"), hpvt::TR_NO},
                             {QStringLiteral("เลขที่หลอด"), hpvt::SPECIMEN_NO},
                             {QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("full_name")},
                             {QStringLiteral("อายุ"), hpvt::AGE},
                             {QStringLiteral("วันที่เก็บตัวอย่าง"), hpvt::COLLECT_DATE, true},
                             {QStringLiteral("ผล"), hpvt::RESULT}},
                 // A stored test of the same number is the same when it names the same
                 // woman.
                 .same =
                     QStringLiteral("COALESCE(s.FIRST_NAME, '') = COALESCE(i.FIRST_NAME, '') AND "
                                    "COALESCE(s.LAST_NAME, '') = COALESCE(i.LAST_NAME, '')"),
             },
             // The laboratory's file never blanks what the collecting unit wrote.
             {hpvt::HOSPITAL_CODE, hpvt::POP_NO,       hpvt::ID_NO,          hpvt::TITLE_CODE,
              hpvt::TITLE_NAME,    hpvt::FIRST_NAME,   hpvt::LAST_NAME,      hpvt::BIRTH_DATE,
              hpvt::BIRTH_DAY,     hpvt::BIRTH_MONTH,  hpvt::BIRTH_YEAR,     hpvt::BIRTH_STRING,
              hpvt::AGE,           hpvt::ADDRESS,      hpvt::MOO_NO,         hpvt::AREA_CODE,
              hpvt::TEL_NO,        hpvt::COLLECT_DATE, hpvt::COLLECT_METHOD, hpvt::SPECIMEN_NO,
              hpvt::PERFORM_CODE,  hpvt::LAB_CODE,     hpvt::CREATE_DATE}},
    };
}

}  // namespace velmora::exchange
