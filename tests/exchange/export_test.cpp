// The export: the pages' lists and ticks, the files of every kind read back as the records are
// stored, the marks written only after the files, and nothing left by a failed export.
#include "container/Container.h"
#include "exchange/DisplayColumns.h"
#include "exchange/ExportFormLogic.h"
#include "exchange/RecordExport.h"
#include "exchange/TableText.h"
#include "faults.h"
#include "frozenclock.h"
#include "platform/Folders.h"
#include "platform/SqlQuery.h"
#include "scriptedinteraction.h"
#include "tablerows.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>

using namespace velmora;
using namespace velmora::exchange;
using namespace velmora::test;

namespace {

// The records as the database holds them, as an export table with its display columns, their
// texts as a file carries them: a line break as a blank, an empty text as NULL.
MemData stored(DataModule& dm, LayoutId layout, const QString& sql) {
    // The table takes the layout's columns, and each query row is appended as it comes, so the
    // query's ORDER BY (where it has one) decides the row order that expectSame compares.
    MemData t(layout);
    SqlQuery q(dm.db(), sql);
    q.exec();
    while (q.next())
        t.appendRecord(q.record());
    // The display columns are filled only after every row is in. This way the expected table
    // carries the same derived values, such as full_name, that the export writes into its file.
    fillDisplayColumns(t, dm);
    // Only string values are rewritten; numbers, dates and nulls stay as the query returned them.
    for (int r = 0; r < t.rowCount(); ++r)
        for (int c = 0; c < t.columnCount(); ++c)
            if (t.value(r, c).typeId() == QMetaType::QString) {
                QString text = t.value(r, c).toString();
                // CR and LF each become one blank, so a stored "a\r\nb" is expected as "a  b" with
                // two blanks, the form the referral note takes in EveryKindReadsBackAsStored.
                text.replace(QLatin1Char('\r'), QLatin1Char(' '))
                    .replace(QLatin1Char('\n'), QLatin1Char(' '));
                // An empty text becomes a null QVariant, because the file gives back null for an
                // empty value, and comparing "" with null would fail.
                t.setValue(r, c, text.isEmpty() ? QVariant() : QVariant(text));
            }
    return t;
}

// Every value of two tables, the differences named by row and column.
void expectSame(const MemData& actual, const MemData& expected) {
    // The row counts must match before the loop, which indexes actual by expected's rows. Columns
    // are taken from expected, so both tables must share one layout.
    ASSERT_EQ(actual.rowCount(), expected.rowCount());
    for (int r = 0; r < expected.rowCount(); ++r)
        for (int c = 0; c < expected.columnCount(); ++c)
            EXPECT_TRUE(actual.value(r, c) == expected.value(r, c))
                << "row " << r << " " << expected.layout().column(c).name.toStdString() << ": "
                << actual.value(r, c).toString().toStdString() << " instead of "
                << expected.value(r, c).toString().toStdString();
}

// Reads an exchange file, decoded with kExchangeKey, into a fresh table of the given layout. An
// items file is read the same way under the main file's name plus "x".
MemData readBack(LayoutId layout, const QString& file) {
    MemData t(layout);
    fileToMemData(t, file, kExchangeKey);
    return t;
}

// Only TR_NO, unit, age and obtain date vary between requests. PAP_NO is "P" plus TR_NO's last two
// characters, so "12345-1-00000001" gives "P01".
QVariantMap request(const QString& trNo, const QString& unit, int age, const QString& obtained) {
    return {{"TR_NO", trNo},
            {"PAP_NO", "P" + trNo.right(2)},
            {"HOSPITAL_CODE", unit},
            {"HOSPITAL_NAME", "รพ.สต.บ้านสวน"},
            {"ID_NO", "3500000000019"},
            {"TITLE_NAME", "นาง"},
            {"FIRST_NAME", "บุญมี"},
            {"LAST_NAME", "ทองดี"},
            {"AGE", age},
            {"ADDRESS", "12/3"},
            {"AREA_CODE", "500101"},
            {"OBTAIN_DATE", obtained},
            {"LAB_SHORT", "ศูนย์"}};
}

// Today is 15 June 2024, 11:00, at site 12345. Requests of unit 12345: R1 (35 years, two items),
// R2 (41, ticked earlier, never exported), R3 (30, exported in May); R4 of another unit.
class Export : public ::testing::Test {
protected:
    // The clock is declared first and so is built before the database and the form. Every folder
    // and file name in these tests, such as 240615 and 2406151100, follows from it.
    Export() : clock(QDate(2024, 6, 15), QTime(11, 0)) {
        t.setUpSite();
        // Exports write under this program folder inside the test's directory, where folder(n) and
        // programFiles() look for them.
        program = QDir(t.dir()).filePath("program");
        QDir().mkpath(program);
        setProgramFolder(program);
        insertRow(t.db(), "pap_tran", request("12345-1-00000001", "12345", 35, "2024-06-01"));
        QVariantMap r2 = request("12345-1-00000002", "12345", 41, "2024-06-10");
        // SELECT_FLAG "Y" is the stored tick, which the page shows as ticked after a search.
        r2["SELECT_FLAG"] = "Y";
        insertRow(t.db(), "pap_tran", r2);
        QVariantMap r3 = request("12345-1-00000003", "12345", 30, "2024-04-20");
        // An EXPORT_DATE keeps R3 out of a plain search, which lists only records never exported;
        // a date range brings it back.
        r3["EXPORT_DATE"] = "2024-05-01 09:30:00";
        insertRow(t.db(), "pap_tran", r3);
        // R4's unit 99999 is not the site's, so no search of unit 12345 finds it.
        insertRow(t.db(), "pap_tran", request("99999-1-00000004", "99999", 35, "2024-06-02"));
        // Both items hang on R1 through TR_NO. R2 has none, which is why the second export's items
        // file is empty.
        for (const auto& [no, code, type] : {std::tuple{"12345-1-00000011", "1", "SPECIMEN"},
                                             std::tuple{"12345-1-00000012", "2", "TREAT"}})
            insertRow(t.db(), "pap_tr",
                      {{"TRAN_NO", no},
                       {"TR_NO", "12345-1-00000001"},
                       {"TR_CODE", code},
                       {"TR_TYPE", type},
                       {"TR_DETAIL", "รายการ " + QString(code)}});
        form.show();
    }
    // The program folder is set through a free function and outlives the fixture, so it is cleared
    // to keep later code from writing into this test's directory.
    ~Export() override { setProgramFolder({}); }

    // The n-th export folder of the frozen day: the first export goes to (1), and another export
    // on the same day takes (2).
    QString folder(int n) const { return program + QStringLiteral("/PapExport240615(%1)").arg(n); }
    // Gives one entry per request in TR_NO order: its last digit, EXPORT_DATE and SELECT_FLAG
    // joined by colons. "1:2024-06-15 11:00:00:" reads as R1 marked at the frozen time with no
    // tick left, and "2::" as R2 neither marked nor ticked.
    QStringList exportDates() {
        QStringList out;
        SqlQuery q(t.db(), "SELECT TR_NO, EXPORT_DATE, SELECT_FLAG FROM pap_tran ORDER BY TR_NO");
        q.exec();
        while (q.next())
            out << q.text("TR_NO").right(1) + ":" + q.text("EXPORT_DATE") + ":" +
                       q.text("SELECT_FLAG");
        return out;
    }
    // The texts of all shown messages of one kind, in the order they were shown.
    QStringList texts(const QString& kind) const {
        QStringList out;
        for (const Shown& s : ui.shown)
            if (s.kind == kind)
                out << s.text;
        return out;
    }

    // Members are built in declaration order, so the form gets an existing database and the
    // scripted interaction it will ask.
    FrozenClock clock;
    TestDb t;
    QString program;
    ScriptedInteraction ui;
    ExportFormLogic form{t.dm(), ui};
};

TEST_F(Export, RequestsAreFoundTickedWrittenAndThenMarked) {
    ExportPage& page = form.page(ExportSet::Requests);
    // A fresh page starts on the site's own unit.
    EXPECT_EQ(page.selection().unit, "12345");  // the site's own unit to begin with
    page.selection().unit.clear();
    // With no unit, the search is refused with a red message.
    EXPECT_FALSE(page.search());
    EXPECT_EQ(ui.last().text, "โปรดระบุหน่วยงานป้ายเสมียร์");
    EXPECT_EQ(ui.last().tone, MessageTone::Red);
    EXPECT_FALSE(form.exportTicked(ExportSet::Requests));  // nothing found yet
    // The same message comes whether no rows were found or none were ticked.
    EXPECT_EQ(ui.last().text, "โปรดเลือกข้อมูลที่ต้องการ Export");

    page.selection().unit = "12345";
    ASSERT_TRUE(page.search());
    ASSERT_EQ(page.rowCount(), 2);  // R1 and R2: never exported, of this unit
    // full_name joins TITLE_NAME and FIRST_NAME with no blank, then puts one blank before
    // LAST_NAME.
    EXPECT_EQ(page.row(0).text("full_name"), "นางบุญมี ทองดี");
    EXPECT_FALSE(page.ticked(0));
    EXPECT_TRUE(page.ticked(1));  // as stored

    page.tickAll(false);
    EXPECT_FALSE(form.exportTicked(ExportSet::Requests));
    EXPECT_EQ(ui.last().text, "โปรดเลือกข้อมูลที่ต้องการ Export");
    page.setTicked(0, true);
    // The answer is queued before the call that asks for it. Answering 2 declines the
    // confirmation, so nothing is written and no folder is made.
    ui.answer(2);  // "ไม่ Export"
    EXPECT_FALSE(form.exportTicked(ExportSet::Requests));
    // The confirmation counts only ticked rows: one here.
    EXPECT_EQ(ui.last().text, "ต้องการ Export ข้อมูลพื้นฐานการตรวจ Pap Smear จำนวน 1 ราย ?");
    EXPECT_FALSE(QFileInfo::exists(folder(1)));

    // This is taken before the export because the export sets R1's EXPORT_DATE only after writing
    // the file. The file must therefore hold the record as it was, with EXPORT_DATE still null.
    const MemData r1 = stored(t.dm(), LayoutId::PapTran,
                              "SELECT * FROM pap_tran WHERE TR_NO = '12345-1-00000001'");
    // Cleared so that texts("dlg1") sees only this export's messages.
    ui.shown.clear();
    // Answering 1 accepts the confirmation.
    ui.answer(1);
    ASSERT_TRUE(form.exportTicked(ExportSet::Requests));
    // The main file's name is P, the unit and the frozen stamp; its items file has the same name
    // with "x" appended.
    const QString main = folder(1) + "/P12345-2406151100.pap";
    EXPECT_EQ(texts("dlg1"),
              (QStringList{"โปรดตรวจสอบเครื่องพิมพ์  เพื่อพิมพ์ใบสรุปการ Export ข้อมูล",
                           "ข้อมูลที่ Export เก็บไว้ " + QDir::toNativeSeparators(folder(1))}));
    // Each successful export gives one printed report, with one detail line per exported record.
    ASSERT_EQ(ui.reports.size(), 1);
    EXPECT_EQ(ui.reports[0].title, "รายงานการ Export ข้อมูลพื้นฐานการตรวจ Pap Smear");
    EXPECT_EQ(ui.reports[0].details.size(), 1);

    // The file holds R1 as it was stored before this export, and its two items.
    expectSame(readBack(LayoutId::PapTran, main), r1);
    EXPECT_TRUE(readBack(LayoutId::PapTran, main).value(0, "EXPORT_DATE").isNull());
    // pap_tr holds only R1's two items at this point, so the whole table is the expected content
    // of the items file.
    const MemData items = readBack(LayoutId::PapTr, main + "x");
    expectSame(items, stored(t.dm(), LayoutId::PapTr, "SELECT * FROM pap_tr ORDER BY TRAN_NO"));
    EXPECT_EQ(items.rowCount(), 2);

    // R1 is marked; R2's tick, taken off here, is cleared though R2 was not sent.
    EXPECT_EQ(exportDates(),
              (QStringList{"1:2024-06-15 11:00:00:", "2::", "3:2024-05-01 09:30:00:", "4::"}));
    // The list shows what is stored now: R1 has left the records never exported.
    ASSERT_EQ(page.rowCount(), 1);
    // R2 is still listed, now unticked and still unmarked.
    EXPECT_EQ(page.row(0).text("TR_NO"), "12345-1-00000002");

    // The same day again: a folder of its own; a request without items, an items file of its
    // header line only.
    page.tickAll(true);
    // tickAll ticks R2, the only row left.
    ui.answer(1);
    ASSERT_TRUE(form.exportTicked(ExportSet::Requests));
    // Folder (1) already exists, so the day's second export goes to (2). The file name stays the
    // same because the stamp is the frozen minute.
    const QString second = folder(2) + "/P12345-2406151100.pap";
    EXPECT_EQ(readBack(LayoutId::PapTran, second).rowCount(), 1);
    // R2 has no items, so its items file holds only the header line and reads back as zero rows.
    EXPECT_EQ(readBack(LayoutId::PapTr, second + "x").rowCount(), 0);
}

TEST_F(Export, DateRangesAndTheTargetGroup) {
    ExportPage& page = form.page(ExportSet::Requests);
    // A date range also lists records already exported, while the unit still applies. Against the
    // fixture's OBTAIN_DATE values, R1 (1 June) and R3 (20 April) fall inside, R2 (10 June) falls
    // after, and R4 is of another unit.
    page.selection().dateRange = true;
    page.selection().from = QDate(2024, 4, 20);
    page.selection().to = QDate(2024, 6, 1);  // the whole last day
    ASSERT_TRUE(page.search());
    ASSERT_EQ(page.rowCount(), 2);  // R1 and R3, exported or not
    EXPECT_EQ(page.row(1).text("TR_NO"), "12345-1-00000003");

    // Back to the plain search, which lists R1 and R2 again.
    page.selection().dateRange = false;
    ASSERT_TRUE(page.search());
    page.tickTargetGroup();  // R1 is 35, a target age; R2 (41) keeps its stored tick
    EXPECT_TRUE(page.ticked(0));
    EXPECT_TRUE(page.ticked(1));
    // With every tick removed, tickTargetGroup ticks only R1: it adds ticks by age and does not
    // bring back stored ones.
    page.tickAll(false);
    page.tickTargetGroup();
    EXPECT_TRUE(page.ticked(0));
    EXPECT_FALSE(page.ticked(1));

    // targetGroupOnly filters the search itself by age, so R2 (41) drops out.
    page.selection().targetGroupOnly = true;
    ASSERT_TRUE(page.search());
    EXPECT_EQ(page.rowCount(), 1);

    page.selection().dateRange = true;
    // A one-day range on 1 January 2024 matches no request, and the failed search shows its
    // message under the given caption.
    page.selection().from = page.selection().to = QDate(2024, 1, 1);
    EXPECT_FALSE(page.search());
    EXPECT_EQ(ui.last().text, "ไม่มีข้อมูล");
    EXPECT_EQ(ui.last().caption, "Export ข้อมูล");

    // The summary's lines name the unit and the period.
    page.selection().from = QDate(2024, 6, 1);
    page.selection().to = QDate(2024, 6, 30);
    // heading reads the page's current selection, so the new range reaches periodLine without
    // another search.
    const ExportHeading h = form.heading(ExportSet::Requests, 2);
    EXPECT_EQ(h.unitLine.left(17), "หน่วยป้ายเสมียร์ ");
    // Years are written in the Buddhist era, 543 more than the Gregorian, so 2024 shows as 2567.
    EXPECT_EQ(h.periodLine, "วันที่ป้ายเสมียร์ 01 มิ.ย. 2567 ถึงวันที่ 30 มิ.ย. 2567");
}

TEST_F(Export, EveryKindReadsBackAsStored) {
    // H1 goes into both hospital tables; the H1 request below is the one the laboratory result
    // belongs to.
    insertRow(t.db(), "id_hospital", {{"CODE", "H1"}, {"TITLE", "รพ.สต."}, {"NAME", "บ้านสวน"}});
    insertRow(t.db(), "id_hospital_local",
              {{"CODE", "H1"}, {"TITLE", "รพ.สต."}, {"NAME", "บ้านสวน"}});
    // This request is only the parent of the result rows; no case here exports requests.
    insertRow(t.db(), "pap_tran", request("H1-1-00000005", "H1", 45, "2024-06-03"));
    insertRow(t.db(), "pap_lab",
              {{"TRAN_NO", "12345-1-00000021"},
               {"TR_NO", "H1-1-00000005"},
               {"ADEQUACY", "1"},
               {"CATE", "1"},
               {"CYTO_NO", "C-9"},
               {"REPORT_DATE", "2024-06-12"},
               {"HOSPITAL_LAB_NAME", "ศูนย์วิทยาศาสตร์การแพทย์"}});
    // The result's sub item, expected in the cytology items file.
    insertRow(t.db(), "pap_lab_sub",
              {{"TRAN_NO", "12345-1-00000022"},
               {"TR_NO", "H1-1-00000005"},
               {"CATE_SUB", "1"},
               {"CATE_TYPE", "ADEQ_LIM"},
               {"SELECT_FLAG", "Y"}});
    // Born 5 March 1977, she is 47 on 15 June 2024, the cal_age the population list must show.
    // BIRTH_YEAR is 1977 plus 543.
    insertRow(t.db(), "pop_tran",
              {{"POP_NO", "12345-1-00000031"},
               {"ID_NO", "3500000000019"},
               {"TITLE_NAME", "นาง"},
               {"FIRST_NAME", "บุญมี"},
               {"LAST_NAME", "ทองดี"},
               {"BIRTH_DATE", "1977-03-05"},
               {"BIRTH_YEAR", "2520"},
               {"AREA_CODE", "500101"}});
    // The CRLF in TR_NOTE must arrive as two blanks. With no title or last name, full_name is the
    // first name and a blank.
    insertRow(t.db(), "refer_tran",
              {{"TR_NO", "12345-1-00000041"},
               {"TR_DATE", "2024-06-14"},
               {"ID_NO", "3500000000019"},
               {"FIRST_NAME", "บุญมี"},
               {"REFER_TO_HOS_NAME", "ศูนย์"},
               {"TR_NOTE", "บรรทัดแรก\r\nบรรทัดสอง"}});
    insertRow(t.db(), "pap_activity",
              {{"TR_NO", "12345-1-00000051"},
               {"TR_DATE", "2024-06-14"},
               {"HOS_FLAG", "O"},
               {"ID_NO", "3500000000019"},
               {"AGE", 47}});
    // pap_tr also holds R1's two items from the fixture, so the follow-up case compares only the
    // items of activity 51.
    insertRow(t.db(), "pap_tr",
              {{"TRAN_NO", "12345-1-00000052"},
               {"TR_NO", "12345-1-00000051"},
               {"TR_CODE", "3"},
               {"TR_TYPE", "FU"},
               {"TR_DETAIL", "Cryotherapy"}});

    // Each case exports one kind and checks its main file, and its items file only where the kind
    // has one.
    struct Case {
        ExportSet set;
        const char* file;  // in the kind's first folder
        LayoutId main;
        const char* table;
        std::optional<LayoutId> items;
        const char* itemsSql;
        // What the page's list works out for the record's row.
        QVariantMap shown;
    };
    // Order matters. The population, referral and follow-up files share the day's PapExport folder
    // name, so they land in (1), (2) and (3) as the loop exports them in turn. Cytology has its
    // own CytoExport folder.
    const Case cases[] = {
        {ExportSet::Cytology,
         "CytoExport240615(1)/C12345-2406151100.pap",
         LayoutId::PapLab,
         "pap_lab",
         LayoutId::PapLabSub,
         "SELECT * FROM pap_lab_sub",
         {{"full_name", "นางบุญมี ทองดี"}}},
        {ExportSet::Population,
         "PapExport240615(1)/O12345-2406151100.pap",
         LayoutId::PopTran,
         "pop_tran",
         std::nullopt,
         nullptr,
         {{"full_name", "นางบุญมี ทองดี"}, {"cal_age", 47}}},
        {ExportSet::Referrals,
         "PapExport240615(2)/R12345-2406151100.pap",
         LayoutId::ReferTran,
         "refer_tran",
         std::nullopt,
         nullptr,
         {{"full_name", "บุญมี "}}},
        {ExportSet::FollowUp,
         "PapExport240615(3)/F12345-2406151100.pap",
         LayoutId::PapActivity,
         "pap_activity",
         LayoutId::PapTr,
         "SELECT * FROM pap_tr WHERE TR_NO = '12345-1-00000051'",
         {{"treat", "Cryotherapy"}, {"place", "ตรวจรักษาด้วยวิธีอื่น"}}},
    };
    // The cytology search looks at unit H1, where the result's request belongs, while the file
    // name still carries the site's unit 12345.
    form.page(ExportSet::Cytology).selection().unit = "H1";  // the file still carries 12345
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ExportPage& page = form.page(c.set);
        ASSERT_TRUE(page.search());
        // Values are compared as text, so an int such as 47 matches whatever type the list
        // computes.
        for (const auto& [field, value] : c.shown.asKeyValueRange())
            EXPECT_EQ(page.row(0).value(field).toString(), value.toString()) << field.toStdString();
        page.tickAll(true);
        // Taken before the export marks the rows, so EXPORT_DATE is still null in the expected
        // table.
        const MemData expected =
            stored(t.dm(), c.main, QStringLiteral("SELECT * FROM %1").arg(c.table));
        ui.answer(1);
        ASSERT_TRUE(form.exportTicked(c.set));
        const QString main = program + "/" + c.file;
        // The file must equal the table as stored before the export, and each table holds just one
        // record.
        const MemData back = readBack(c.main, main);
        expectSame(back, expected);
        EXPECT_EQ(back.rowCount(), 1);
        if (c.items)
            expectSame(readBack(*c.items, main + "x"), stored(t.dm(), *c.items, c.itemsSql));
        // After each export, every row of that kind's table carries an EXPORT_DATE.
        EXPECT_EQ(
            countRows(
                t.db(),
                QStringLiteral("SELECT count(*) FROM %1 WHERE EXPORT_DATE IS NULL").arg(c.table)),
            0);
    }
    // A line break inside a value travels as a blank.
    EXPECT_EQ(readBack(LayoutId::ReferTran, program + "/" + cases[2].file).text(0, "TR_NOTE"),
              "บรรทัดแรก  บรรทัดสอง");
    // place, a display column, travels in the file like the stored columns.
    EXPECT_EQ(readBack(LayoutId::PapActivity, program + "/" + cases[3].file).text(0, "place"),
              "ตรวจรักษาด้วยวิธีอื่น");
}

TEST_F(Export, AFailedOrCancelledExportMarksNothingAndLeavesNoFile) {
    ExportPage& page = form.page(ExportSet::Requests);
    // R1 and R2 are found; each later attempt searches again before it exports.
    ASSERT_TRUE(page.search());
    // Every failure below must leave these marks as they are.
    const QStringList before = exportDates();
    // Lists everything in the program folder, so an empty list means no export folder was left
    // behind.
    auto programFiles = [&] {
        return QDir(program).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    };

    // The user cancels while the records are read.
    ui.cancelProgressAfter = 0;
    ui.answer(1);
    EXPECT_FALSE(form.exportTicked(ExportSet::Requests));
    EXPECT_EQ(ui.last().text, "ยกเลิกการ Export แล้ว ไม่มีข้อมูลใดถูก Export");
    // Reset before the next attempt so its progress is not cancelled.
    ui.cancelProgressAfter = -1;
    EXPECT_EQ(exportDates(), before);
    EXPECT_TRUE(programFiles().isEmpty());

    // The marks are refused after the files were written: the files go again.
    refuseWrites(t.db(), "no_marks", "UPDATE", "pap_tran", "ห้ามแก้ไขคำขอ");
    ASSERT_TRUE(page.search());
    // With pap_tran updates refused under the name no_marks, the files are written but the marking
    // fails. The export must then remove the files it wrote.
    ui.answer(1);
    EXPECT_FALSE(form.exportTicked(ExportSet::Requests));
    EXPECT_EQ(ui.last().kind, "error");
    // The database's refusal text is passed on in the error message.
    EXPECT_TRUE(ui.last().text.contains("ห้ามแก้ไขคำขอ")) << ui.last().text.toStdString();
    EXPECT_EQ(exportDates(), before);
    EXPECT_TRUE(programFiles().isEmpty());
    // No report is printed for a failed export.
    EXPECT_TRUE(ui.reports.isEmpty());
    // The refusal is lifted by its name, so the last attempt fails for another reason.
    allowWrites(t.db(), "no_marks", "pap_tran");

    // No folder can be made: nothing is marked.
    QFile blocker(QDir(t.dir()).filePath("a-file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    setProgramFolder(blocker.fileName() + "/program");
    ASSERT_TRUE(page.search());
    ui.answer(1);
    EXPECT_FALSE(form.exportTicked(ExportSet::Requests));
    EXPECT_EQ(ui.last().kind, "error");
    EXPECT_TRUE(ui.last().text.startsWith("สร้าง Folder ไม่ได้ ")) << ui.last().text.toStdString();
    // The folder error leaves every mark as before.
    EXPECT_EQ(exportDates(), before);
}

TEST(ExportSets, SevenSetsAndAnEmptyVIAPage) {
    const auto& sets = ExportFormLogic::sets();
    // Seven sets; the one at index 5 has no exchange kind.
    ASSERT_EQ(sets.size(), 7);
    EXPECT_EQ(sets[6].kind, ExchangeKind::Hpv);
    EXPECT_EQ(sets[1].caption, "ชุดข้อมูลที่ 2 ประชากรในพื้นที่");
    EXPECT_FALSE(sets[5].kind.has_value());
    EXPECT_EQ(sets[4].kind, ExchangeKind::Cyto);
    // Each set stands at its number, which no two kinds share.
    for (qsizetype i = 0; i < sets.size(); ++i)
        EXPECT_EQ(int(sets[i].set), i + 1);
}

}  // namespace

namespace {

// velmora-admin export: the same export without a screen, for a scheduled job.
TEST_F(Export, WithoutAScreen) {
    // With no flags, exportKeys lists the unit's never-exported requests, R1 and R2, in TR_NO
    // order.
    EXPECT_EQ(exportKeys(t.db(), {.kind = ExchangeKind::Pap, .unit = "12345"}),
              (QStringList{"12345-1-00000001", "12345-1-00000002"}));
    // all adds R3, already exported, for three; R4 stays out as another unit's.
    EXPECT_EQ(exportKeys(t.db(), {.kind = ExchangeKind::Pap, .all = true, .unit = "12345"}).size(),
              3);

    const QString out = QDir(t.dir()).filePath("outbox");
    QProcess admin;
    // The tool gets the database path, the kind letter P, an output folder and a June range: R1 (1
    // June) and R2 (10 June) fall inside it, R3 (April) does not.
    admin.start(VELMORA_ADMIN_TOOL, {"export", t.path(), "P", "--out", out, "--from", "2024-06-01",
                                     "--to", "2024-06-30"});
    ASSERT_TRUE(admin.waitForFinished(60000));
    const QString said = QString::fromUtf8(admin.readAllStandardOutput());
    // On a non-zero exit, the tool's error output is shown.
    ASSERT_EQ(admin.exitCode(), 0) << admin.readAllStandardError().toStdString();
    // The tool's clock is the machine's; the file is named for its own moment.
    const QStringList files = QDir(out).entryList({"PapExport*"}, QDir::Dirs);
    // One run makes exactly one folder.
    ASSERT_EQ(files.size(), 1) << said.toStdString();
    const QStringList written = QDir(out + "/" + files[0]).entryList(QDir::Files, QDir::Name);
    // The main file and its items file.
    ASSERT_EQ(written.size(), 2);
    // R1's two items are the only items among the exported records.
    EXPECT_TRUE(said.startsWith("exported 2 records (2 items)")) << said.toStdString();
    // entryList sorts by name, so the .pap main file comes before its .papx items file.
    EXPECT_EQ(readBack(LayoutId::PapTran, out + "/" + files[0] + "/" + written[0]).rowCount(), 2);
    // R1 and R2 are now marked, besides R3 marked in May.
    EXPECT_EQ(countRows(t.db(), "SELECT count(*) FROM pap_tran WHERE EXPORT_DATE IS NOT NULL"), 3);

    // An unknown kind letter ends the tool with exit code 2.
    admin.start(VELMORA_ADMIN_TOOL, {"export", t.path(), "X", "--out", out});
    ASSERT_TRUE(admin.waitForFinished(60000));
    EXPECT_EQ(admin.exitCode(), 2);
}

}  // namespace
