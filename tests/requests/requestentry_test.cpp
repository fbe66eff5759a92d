// The request form's life: add with its numbering and item rows, the save sequence with its
// messages in their order, one transaction for items and request, cancel, edit permission,
// delete with its refusals, and find.
#include "platform/ThaiCalendar.h"
#include "requestentry_fixture.h"
#include "setup/SiteIdentityLogic.h"

using namespace velmora;
using namespace velmora::test;
using State = RequestFormLogic::State;

namespace {

// Reads one column of the site's init row as text; the tests use it to watch the PAP_NO and
// ACTIVITY_NO counters that add() moves on.
QString initValue(TestDb& db, const QString& column) {
    return db.dm().site().readInit().value(column).toString();
}

}  // namespace

// Add on a fresh form takes the next PAP_NO value for the request number, after the site's
// hospital code, and fills each item list from its codes with one unticked row per code.
TEST_F(RequestEntryTest, AddNumbersTheRequestAndOneUntickedRowPerCode) {
    logic.add();
    EXPECT_EQ(logic.state(), State::Add);
    EXPECT_EQ(logic.text("TR_NO"), "12345-1-00000001");
    // The two lists are compared pairwise by index, so they must keep the same length and order;
    // the streamed column name tells which pair failed.
    const QStringList defaults = {"PREV_PAP",  "CHECKUP_SCR",   "PREV_PAP_CODE", "LMP_CODE",
                                  "VIA_FLAG",  "PARA_1",        "PARA_4",        "CLINICAL_DX",
                                  "AREA_CODE", "HOSPITAL_CODE", "HOSPITAL_NAME", "HOS_AREA"};
    const QStringList expected = {"N",      "S",     "N",         "D",
                                  "N",      "0",     "0",         "Checkup Screening",
                                  "500101", "12345", "รพ. ทดสอบ", "500101"};
    for (int i = 0; i < defaults.size(); ++i)
        EXPECT_EQ(logic.text(defaults[i]), expected[i]) << defaults[i].toStdString();
    // The obtain date is the fixture clock's day, 15/06/2567 in the Thai calendar, which is the
    // date the later LMP and previous-smear dates are measured against.
    EXPECT_EQ(logic.date("OBTAIN_DATE"), QDate(2024, 6, 15));
    EXPECT_TRUE(logic.text("BIRTH_YEAR").isEmpty());
    EXPECT_EQ(logic.statusText(0), "Ref Pap No: 12345-1-00000001");
    EXPECT_EQ(logic.statusText(1), "Create Date: " + thaiDateTimeShort(Clock::now()));
    EXPECT_EQ(logic.statusText(2), "Last Updated: ");

    const RequestItems& it = logic.items();
    // 5 + 7 + 7 = 19 rows in all, the count later expected in pap_tr after a save.
    ASSERT_EQ(it.size(RequestItems::Specimen), 5);
    ASSERT_EQ(it.size(RequestItems::Treat), 7);
    ASSERT_EQ(it.size(RequestItems::CtrlCh), 7);
    EXPECT_EQ(it.code(RequestItems::Specimen, 0), "1");
    EXPECT_EQ(it.desc(RequestItems::Specimen, 4), "Other");
    EXPECT_EQ(it.criteria(RequestItems::Specimen, 4), "LockNote");
    // Item numbers follow one another: specimens, then treatments, then contraception.
    EXPECT_EQ(it.tranNo(RequestItems::Specimen, 0), "12345-1-00000001");
    // Specimens take 1 to 5, treatments 6 to 12 and contraception 13 to 19, so the seventh
    // contraception row, index 6, gets 00000019, the same value ACTIVITY_NO now holds.
    EXPECT_EQ(it.tranNo(RequestItems::CtrlCh, 6), "12345-1-00000019");
    for (const auto list : {RequestItems::Specimen, RequestItems::Treat, RequestItems::CtrlCh})
        for (qsizetype i = 0; i < it.size(list); ++i)
            EXPECT_FALSE(it.ticked(list, i));

    // The counters are advanced at once; the rows wait for save.
    EXPECT_EQ(initValue(db, "PAP_NO"), "00000001");
    EXPECT_EQ(initValue(db, "ACTIVITY_NO"), "00000019");
    // Nothing is written at add: both the request count and the item count stay at zero until
    // save.
    EXPECT_EQ(requests(), 0);
    EXPECT_EQ(items(), 0);
}

// Cancel throws away the unsaved request but not the counter values it used, so the next add gets
// request 00000002 and items from 00000020, one past the 19 already taken.
TEST_F(RequestEntryTest, CancelledAddLeavesNoRowsAndGapsInTheNumbers) {
    logic.add();
    logic.setText("FIRST_NAME", "ยกเลิก");
    logic.cancelEntry();
    EXPECT_EQ(logic.state(), State::NoRequest);
    EXPECT_EQ(logic.text("TR_NO"), "");
    EXPECT_EQ(logic.items().size(RequestItems::Specimen), 0);
    EXPECT_EQ(requests(), 0);
    EXPECT_EQ(items(), 0);

    logic.add();
    EXPECT_EQ(logic.text("TR_NO"), "12345-1-00000002");
    EXPECT_EQ(logic.items().tranNo(RequestItems::Specimen, 0), "12345-1-00000020");
}

// Save from an empty new request: each attempt stops at the first failing check with its own
// message; putting that right leads to the next one, in the fixed order, until the request is
// written.
TEST_F(RequestEntryTest, SaveChecksStopAtTheFirstFailureInTheirOrder) {
    // A stored request with PAP_NO P1 under the same hospital code 12345 makes the first attempt's
    // P1 a duplicate; this row is also why requests() stays at 1 through the loop.
    insertRow(db.db(), "pap_tran",
              {{"TR_NO", "12345-1-00000900"}, {"PAP_NO", "P1"}, {"HOSPITAL_CODE", "12345"}});
    logic.add();
    const MessageTone red = MessageTone::Red;
    // Each step holds the change made before its attempt and the exact caption, text and tone of
    // the one dialog that attempt must show.
    struct Step {
        std::function<void()> fix;  // run before the attempt
        QString caption, text;
        MessageTone tone;
    };
    const QVector<Step> steps = {
        {[&] { logic.setText("PAP_NO", "P1"); }, "Pap no", "โปรดระบุ Pap No ที่ไม่ซ้ำกันในระบบ", red},
        {[&] {
             logic.setText("PAP_NO", "P2");
             // A hospital code of only spaces counts as missing.
             logic.setText("HOSPITAL_CODE", "  ");
         },
         "เก็บข้อมูล", "โปรดระบุหน่วยป้ายเสมียร์", red},
        {[&] {
             logic.setText("HOSPITAL_CODE", "12345");
             // A twelve-digit identity number is refused; kValidId from the fixture passes the
             // check.
             logic.setText("ID_NO", "110170020345");
         },
         "เก็บข้อมูล", "โปรดระบุเลขประจำตัวประชาชน", red},
        {[&] { logic.setText("ID_NO", kValidId); }, "เก็บข้อมูล", "โปรดระบุชื่อ", red},
        {[&] { logic.setText("FIRST_NAME", "สมศรี"); }, "เก็บข้อมูล", "โปรดระบุนามสกุล", red},
        {[&] { logic.setText("LAST_NAME", "โอ'ไบรอัน"); }, "เก็บข้อมูล", "โปรดระบุอายุหรือวันเดือนปีเกิด",
         red},
        {[&] { logic.setAgeText("201"); }, "เก็บข้อมูล", "โปรดระบุอายุหรือวันเดือนปีเกิดที่ถูกต้อง", red},
        {[&] { logic.setAgeText("45"); }, "เก็บข้อมูล", "โปรดระบุอายุหรือวันเดือนปีเกิด", red},
        {[&] {
             // Age 45 on its own still gets the same request for age or birth date; after the
             // birth year 2522 is set, that check passes, and the year is stored as "- - 2522"
             // with blank day and month.
             logic.setText("BIRTH_YEAR", "2522");
             // Checkup choice O then asks for a reason code, which reasonClosedUp supplies; the
             // stored row shows CLINICAL_DX changed from its default by this choice.
             logic.choices().chooseCheckup("O");
         },
         "เก็บข้อมูล", "โปรดระบุรหัสเหตุผลที่ผู้ป่วยมาตรวจ Pap smear", red},
        {[&] { logic.choices().reasonClosedUp("1"); }, "LMP", "โปรดระบุ LMP Date", red},
        {[&] { logic.choices().chooseLmp("Y"); }, "LMP", "โปรดระบุจำนวนปีที่หมดประจำเดือนแล้ว", red},
        {[&] {
             // LMP choice Y asks for the years since the last period; choice D asks for a date,
             // and 16/06/2567 is one day after the obtain date, so it is refused, while 01/06/2567
             // in the next step passes.
             logic.choices().chooseLmp("D");
             logic.setDateText("LMP", "16/06/2567");
         },
         "วันที่ LMP", "โปรดระบุวันที่ LMP ที่ถูกต้อง", red},
        {[&] {
             logic.setDateText("LMP", "01/06/2567");
             logic.choices().choosePrevPap("S");
             // 20/06/2567 is after the obtain date; this refusal is the only one in the sequence
             // shown in Normal tone instead of red.
             logic.setDateText("PREV_PAP_DATE", "20/06/2567");
         },
         "วันที่ตรวจ Pap Smear ครั้งสุดท้ายใน 5 ปี", "โปรดระบุวันที่ตรวจ Pap Smear ครั้งสุดท้ายใน 5 ปี ที่ถูกต้อง",
         MessageTone::Normal},
        {[&] { logic.setDateText("PREV_PAP_DATE", "01/01/2561"); }, "ชื่อผู้ทำสเมียร์",
         "โปรดระบุผู้ทำสเมียร์ ", red},
        {[&] {
             // leavePerformer is called after the code is set; the stored PERFORM_NAME is filled
             // from kPerformer through it.
             logic.setText("PERFORM_CODE", kPerformer);
             logic.leavePerformer();
             logic.setItemTicked(RequestItems::Specimen, 4, true);  // Other, needs a note
             // Specimen 4 carries the LockNote criteria, and a note of only spaces is refused the
             // same as no note.
             logic.setItemNote(RequestItems::Specimen, 4, "   ");
         },
         "เก็บข้อมูล", "โปรดระบุหมายเหตุของชนิดตัวอย่างที่ป้าย", red},
        {[&] { logic.setItemTicked(RequestItems::Specimen, 4, false); }, "ชนิดตัวอย่างที่ป้าย",
         "โปรดระบุชนิดตัวอย่างที่ป้ายอย้างน้อยหนึ่งตัวอย่าง", red},
        {[&] {
             // Specimen 4 with a real note passes both specimen checks; ticking treatment index 6,
             // stored as TR_CODE 9, then needs a note of its own.
             logic.setItemTicked(RequestItems::Specimen, 4, true);
             logic.setItemNote(RequestItems::Specimen, 4, "ปากมดลูกด้านใน");
             logic.setItemTicked(RequestItems::Treat, 6, true);
         },
         "เก็บข้อมูล", "โปรดระบุหมายเหตุของ Treatment", red},
    };
    // Each attempt clears the recorded messages first, so exactly one dialog per attempt can be
    // asserted; every refused save keeps the Add state and writes no item rows.
    for (int i = 0; i < steps.size(); ++i) {
        steps[i].fix();
        ui.shown.clear();
        EXPECT_FALSE(logic.saveEntry()) << "attempt " << i;
        ASSERT_EQ(ui.shown.size(), 1) << "attempt " << i;
        EXPECT_EQ(ui.last().kind, "dlg1");
        EXPECT_EQ(ui.last().caption, steps[i].caption) << "attempt " << i;
        EXPECT_EQ(ui.last().text, steps[i].text) << "attempt " << i;
        EXPECT_EQ(ui.last().tone, steps[i].tone) << "attempt " << i;
        EXPECT_EQ(logic.state(), State::Add);
        EXPECT_EQ(requests(), 1);
        EXPECT_EQ(items(), 0);
    }

    // The treatment note is the last fix; only this save writes item rows.
    logic.setItemNote(RequestItems::Treat, 6, "ผ่าตัด");
    ui.shown.clear();
    ASSERT_TRUE(logic.saveEntry());
    EXPECT_EQ(logic.state(), State::Browse);
    // The first save of a new request offers to print its form.
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.last().kind, "screen");
    EXPECT_EQ(ui.last().caption, "PrintChoiceDialog");

    const QString trNo = logic.text("TR_NO");
    // All 19 item rows are written whether ticked or not; only the two ticked ones, specimen 4 and
    // treatment 6, have SELECT_FLAG Y.
    EXPECT_EQ(countRows(db.db(), "SELECT count(*) FROM pap_tr WHERE TR_NO = ?", {trNo}), 19);
    EXPECT_EQ(
        countRows(db.db(), "SELECT count(*) FROM pap_tr WHERE TR_NO = ? AND SELECT_FLAG = 'Y'",
                  {trNo}),
        2);
    EXPECT_EQ(scalar(db.db(),
                     "SELECT TR_NOTE FROM pap_tr WHERE TR_NO = ? AND TR_TYPE = 'TREAT' "
                     "AND TR_CODE = '9'",
                     {trNo})
                  .toString(),
              "ผ่าตัด");
    SqlQuery row(db.db(), "SELECT * FROM pap_tran WHERE TR_NO = ?");
    row.bind(trNo).exec();
    ASSERT_TRUE(row.next());
    // A last name containing an apostrophe is stored unchanged.
    EXPECT_EQ(row.text("LAST_NAME"), "โอ'ไบรอัน");
    EXPECT_EQ(row.text("BIRTH_STRING"), "- - 2522");
    EXPECT_EQ(row.text("CLINICAL_DX"), "ตรวจติดตามผลผิดปกติครั้งก่อน");
    EXPECT_EQ(row.text("PERFORM_NAME"), "สมใจ รักงาน");
    // LAST_UPDATE holds the clock's now, the same time the third status field then shows.
    EXPECT_EQ(dateTimeFromDb(row.value("LAST_UPDATE")), Clock::now());
    EXPECT_EQ(dateFromDb(row.value("OBTAIN_DATE")), QDate(2024, 6, 15));
    EXPECT_EQ(logic.statusText(2), "Last Updated: " + thaiDateTimeShort(Clock::now()));
}

// Boundaries of single checks, each on an otherwise valid request.
TEST_F(RequestEntryTest, SaveCheckBoundaries) {
    // Each case starts from addValid(), applies one change and expects either a save or the given
    // first refusal.
    struct Case {
        const char* name;
        std::function<void(RequestFormLogic&)> change;
        QString refusal;  // empty: the save passes
    };
    const QString badAge = "โปรดระบุอายุหรือวันเดือนปีเกิดที่ถูกต้อง";
    const QString lastPap = "โปรดระบุวันที่ตรวจ Pap Smear ครั้งสุดท้ายใน 5 ปี ที่ถูกต้อง";
    // Age is accepted from 0 through 200; 201 and -1 are refused. With obtain year 2567 (2024),
    // 01/01/2561 (2018-01-01) passes and 31/12/2560 (2017-12-31) is refused, so the earliest
    // previous-smear date accepted lies in 2018.
    const QVector<Case> cases = {
        {"age 0", [](RequestFormLogic& l) { l.setAgeText("0"); }, {}},
        {"age 200", [](RequestFormLogic& l) { l.setAgeText("200"); }, {}},
        {"age 201", [](RequestFormLogic& l) { l.setAgeText("201"); }, badAge},
        {"age -1", [](RequestFormLogic& l) { l.setAgeText("-1"); }, badAge},
        {"last smear in the sixth year before",
         [](RequestFormLogic& l) {
             l.choices().choosePrevPap("C");
             l.setDateText("PREV_PAP_DATE", "01/01/2561");
         },
         {}},
        {"last smear in the seventh year before",
         [](RequestFormLogic& l) {
             l.choices().choosePrevPap("C");
             l.setDateText("PREV_PAP_DATE", "31/12/2560");
         },
         lastPap},
        {"same Pap No under another unit",
         [](RequestFormLogic& l) { l.setText("PAP_NO", "X9"); },
         {}},
        {"LMP unknown needs no date", [](RequestFormLogic& l) { l.choices().chooseLmp("R"); }, {}},
        {"treatment note missing, another specimen with its note",
         [](RequestFormLogic& l) {
             l.setItemTicked(RequestItems::Specimen, 4, true);
             l.setItemNote(RequestItems::Specimen, 4, "ช่องคลอด");
             l.setItemTicked(RequestItems::Treat, 6, true);
         },
         "โปรดระบุหมายเหตุของ Treatment"},
        {"treatment note missing",
         [](RequestFormLogic& l) { l.setItemTicked(RequestItems::Treat, 6, true); },
         "โปรดระบุหมายเหตุของ Treatment"},
        {"contraception has no check",
         [](RequestFormLogic& l) { l.setItemTicked(RequestItems::CtrlCh, 6, true); },
         {}},
    };
    // The stored X9 belongs to hospital 99999, so the same PAP_NO on this unit's request is
    // accepted.
    insertRow(db.db(), "pap_tran",
              {{"TR_NO", "99999-1-00000001"}, {"PAP_NO", "X9"}, {"HOSPITAL_CODE", "99999"}});
    // A refused case cancels its entry so the next addValid() starts from NoRequest; a saved case
    // leaves Browse, where add is still enabled.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addValid();
        c.change(logic);
        ui.shown.clear();
        const bool saved = logic.saveEntry();
        EXPECT_EQ(saved, c.refusal.isEmpty());
        if (!c.refusal.isEmpty()) {
            ASSERT_FALSE(ui.shown.isEmpty());
            EXPECT_EQ(ui.shown.front().text, c.refusal);
            logic.cancelEntry();
        }
    }
}

// The item rows are written before the request row; when the request insert fails on the duplicate
// TR_NO, the item rows are undone with it.
TEST_F(RequestEntryTest, FailedWriteLeavesNothingHalfWrittenAndEverythingOnTheForm) {
    addValid();
    const QString trNo = logic.text("TR_NO");
    // Another installation stored a request with this number meanwhile: the request row cannot
    // be inserted after the item rows were.
    insertRow(db.db(), "pap_tran", {{"TR_NO", trNo}, {"HOSPITAL_CODE", "77777"}});
    // The failure is reported as an error dialog, no item row remains, and the form stays in Add
    // with its values, ticks and pending item changes, so a retry can write them all.
    EXPECT_FALSE(logic.saveEntry());
    EXPECT_EQ(ui.last().kind, "error");
    EXPECT_EQ(items(), 0);
    EXPECT_EQ(logic.state(), State::Add);
    EXPECT_EQ(logic.text("FIRST_NAME"), "สมศรี");
    EXPECT_TRUE(logic.items().ticked(RequestItems::Specimen, 1));
    EXPECT_TRUE(logic.items().hasPending());

    // Once the conflicting row is gone, the same form saves the request and all 19 items.
    SqlQuery(db.db(), "DELETE FROM pap_tran WHERE TR_NO = ?").bind(trNo).exec();
    EXPECT_TRUE(logic.saveEntry());
    EXPECT_EQ(items(), 19);
    EXPECT_EQ(requests(), 1);
}

// An edited save clears EXPORT_DATE and SELECT_FLAG on the request, updates the item rows in place
// so the count stays at 19, and shows no print choice.
TEST_F(RequestEntryTest, EditedSaveClearsExportMarksAndDoesNotOfferPrinting) {
    addValid();
    ASSERT_TRUE(logic.saveEntry());
    const QString trNo = logic.text("TR_NO");
    // The update has no WHERE clause; the saved request is the only pap_tran row here.
    SqlQuery(db.db(), "UPDATE pap_tran SET EXPORT_DATE = '2024-06-15 11:00:00', SELECT_FLAG = 'Y'")
        .exec();
    logic.load(trNo);
    ASSERT_TRUE(logic.edit());
    logic.setText("HN_NO", "HN-77");
    logic.setItemTicked(RequestItems::CtrlCh, 0, true);
    logic.setItemNote(RequestItems::CtrlCh, 0, "2 ปี");
    ui.shown.clear();
    ASSERT_TRUE(logic.saveEntry());
    EXPECT_TRUE(ui.shown.isEmpty());
    SqlQuery row(db.db(), "SELECT EXPORT_DATE, SELECT_FLAG, HN_NO FROM pap_tran WHERE TR_NO = ?");
    row.bind(trNo).exec();
    ASSERT_TRUE(row.next());
    EXPECT_TRUE(row.value("EXPORT_DATE").isNull());
    EXPECT_TRUE(row.value("SELECT_FLAG").isNull());
    EXPECT_EQ(row.text("HN_NO"), "HN-77");
    EXPECT_EQ(scalar(db.db(),
                     "SELECT TR_NOTE FROM pap_tr WHERE TR_NO = ? AND TR_TYPE = 'CTRL_CH' "
                     "AND TR_CODE = '1' AND SELECT_FLAG = 'Y'",
                     {trNo})
                  .toString(),
              "2 ปี");
    EXPECT_EQ(items(), 19);
}

// Cancel in Edit reloads the stored request: the changed name and the unticked specimen go back,
// and no item change is left pending.
TEST_F(RequestEntryTest, CancelledEditReturnsToTheStoredValuesAndItems) {
    addValid();
    ASSERT_TRUE(logic.saveEntry());
    ASSERT_TRUE(logic.edit());
    logic.setText("FIRST_NAME", "เปลี่ยน");
    logic.setItemTicked(RequestItems::Specimen, 1, false);
    logic.cancelEntry();
    EXPECT_EQ(logic.state(), State::Browse);
    EXPECT_EQ(logic.text("FIRST_NAME"), "สมศรี");
    EXPECT_TRUE(logic.items().ticked(RequestItems::Specimen, 1));
    EXPECT_FALSE(logic.items().hasPending());
}

// Edit is allowed for the site's own hospital code, or for another unit's request that has a
// MANUAL_NO or when the site's OrgCw is Y; a refusal shows one error and keeps Browse.
TEST_F(RequestEntryTest, EditPermission) {
    struct Case {
        const char* name;
        QString hospital, manualNo, orgCw;
        bool allowed;
    };
    const QVector<Case> cases = {
        {"own unit", "12345", "", "N", true},
        {"another unit", "55555", "", "N", false},
        {"another unit keyed in by a cytology unit", "55555", "M-1", "N", true},
        {"another unit at a health office", "55555", "", "Y", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.dm().site().writeInit({{InitColumn::OrgCw, c.orgCw}});
        // arg(++n, 8, 10, '0') pads the counter to eight digits, giving 55555-1-00000001,
        // 55555-1-00000002 and so on, so each case loads its own row.
        const QString trNo = QStringLiteral("55555-1-%1").arg(++n, 8, 10, QLatin1Char('0'));
        insertRow(db.db(), "pap_tran",
                  {{"TR_NO", trNo}, {"HOSPITAL_CODE", c.hospital}, {"MANUAL_NO", c.manualNo}});
        logic.load(trNo);
        ui.shown.clear();
        EXPECT_EQ(logic.edit(), c.allowed);
        EXPECT_EQ(logic.state(), c.allowed ? State::Edit : State::Browse);
        if (!c.allowed) {
            ASSERT_EQ(ui.shown.size(), 1);
            EXPECT_EQ(ui.last().kind, "error");
            EXPECT_EQ(ui.last().text, "ไม่สามารถแก้ไขได้.");
        }
        // Cancelling after an allowed or a refused edit puts the form back in a known state before
        // the next case changes OrgCw.
        logic.cancelEntry();
    }
    // Loading an unknown number leaves NoRequest, and edit then gives the same refusal text.
    logic.load("none");
    EXPECT_EQ(logic.state(), State::NoRequest);
    EXPECT_FALSE(logic.edit());
    EXPECT_EQ(ui.last().text, "ไม่สามารถแก้ไขได้.");
}

// The health-office tick decides whether requests of other units may be edited; the open
// request form must follow a save of the site identity without a restart.
TEST_F(RequestEntryTest, HealthOfficeTickTakesEffectAtOnce) {
    // A hospital row for code 12345 is present for the site identity form, whose save must pass
    // with no message.
    insertRow(db.db(), "id_hospital",
              {{"CODE", "12345"}, {"TITLE", "รพ."}, {"NAME", "ทดสอบ"}, {"AREA", "500101"}});
    insertRow(db.db(), "pap_tran", {{"TR_NO", "55555-1-00000001"}, {"HOSPITAL_CODE", "55555"}});
    // Each tick is saved through a fresh SiteIdentityLogic with its own interaction; ok() must
    // succeed and show nothing.
    const auto saveTick = [&](const char* tick) {
        ScriptedInteraction setupUi;
        SiteIdentityLogic site(db.dm(), setupUi, SiteIdentityLogic::Options::siteIdentity());
        site.open();
        site.orgCw = tick;
        ASSERT_TRUE(site.ok());
        EXPECT_TRUE(setupUi.shown.isEmpty());
    };
    // The loaded request belongs to 55555, so only the tick decides whether edit is allowed.
    logic.load("55555-1-00000001");
    EXPECT_FALSE(logic.edit());

    // The same loaded form sees Y and then N without reloading or reopening.
    saveTick("Y");
    EXPECT_EQ(db.dm().site().orgCw(), "Y");
    EXPECT_TRUE(logic.edit());
    logic.cancelEntry();

    saveTick("N");
    EXPECT_EQ(db.dm().site().orgCw(), "N");
    EXPECT_FALSE(logic.edit());
    EXPECT_EQ(logic.state(), State::Browse);
}

// Refusals come before any question; a request with both an export date and a report date gets the
// export message, so export is checked first, and a manual number does not lift it.
TEST_F(RequestEntryTest, DeleteRefusalsAndConfirmation) {
    const QString exported = "ไม่สามารถลบได้เนื่องจากมีการ Export ข้อมูลออกไปแล้ว  โปรดตรวจสอบ";
    const QString reported = "ไม่สามารถลบได้เนื่องจากมีข้อมูลบันทึกผลทางเซลล์วิทยาแล้ว  โปรดตรวจสอบ";
    struct Case {
        const char* name;
        QString exportDate, manualNo, reportDate;
        bool withResult;
        int confirm;      // answer to the question, 0 when none is expected
        QString refusal;  // empty: asked
        bool deleted;
    };
    const QVector<Case> cases = {
        {"exported, reported", "2024-06-01", "", "2024-06-02", true, 0, exported, false},
        {"reported", "", "", "2024-06-02", true, 0, reported, false},
        {"exported with a manual number", "2024-06-01", "M-1", "", false, 0, exported, false},
        {"result row without a report date", "", "", "", true, 1, {}, true},
        {"question cancelled", "", "", "", false, 2, {}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Delete has no ownership rule: the request is another unit's.
        const QString trNo = QStringLiteral("55555-1-%1").arg(++n, 8, 10, QLatin1Char('0'));
        // An empty export date in a case is stored as NULL, not as an empty string.
        insertRow(db.db(), "pap_tran",
                  {{"TR_NO", trNo},
                   {"HOSPITAL_CODE", "55555"},
                   {"TITLE_NAME", "นาง"},
                   {"FIRST_NAME", "ลบ"},
                   {"LAST_NAME", "ได้"},
                   {"EXPORT_DATE", c.exportDate.isEmpty() ? QVariant() : QVariant(c.exportDate)},
                   {"MANUAL_NO", c.manualNo}});
        // Two item rows per request, so 2 * left item rows are expected to remain.
        insertRow(db.db(), "pap_tr",
                  {{"TRAN_NO", trNo + "-a"}, {"TR_NO", trNo}, {"TR_TYPE", "SPECIMEN"}});
        insertRow(db.db(), "pap_tr",
                  {{"TRAN_NO", trNo + "-b"}, {"TR_NO", trNo}, {"TR_TYPE", "TREAT"}});
        if (c.withResult)
            insertRow(
                db.db(), "pap_lab",
                {{"TRAN_NO", "L" + trNo},
                 {"TR_NO", trNo},
                 {"REPORT_DATE", c.reportDate.isEmpty() ? QVariant() : QVariant(c.reportDate)}});
        logic.load(trNo);
        ui.shown.clear();
        // An answer is queued only when a question is expected: 1 confirms the delete, 2 cancels
        // it.
        if (c.confirm)
            ui.answer(c.confirm);
        EXPECT_EQ(logic.remove(), c.deleted);
        ASSERT_EQ(ui.shown.size(), 1);
        EXPECT_EQ(ui.last().caption, "ลบข้อมูลพื้นฐานการตรวจ Pap Smear");
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(ui.last().kind, "dlg2");
            // Title and first name are joined without a space, then a space and the last name.
            EXPECT_EQ(ui.last().text,
                      "ลบข้อมูลพื้นฐานการตรวจ Pap Smear ของผู้รับบริการชื่อ นางลบ ได้ "
                      "โปรดยืนยันการลบข้อมูลนี้");
        } else {
            EXPECT_EQ(ui.last().text, c.refusal);
            EXPECT_EQ(ui.last().tone, MessageTone::Red);
        }
        const int left = c.deleted ? 0 : 1;
        EXPECT_EQ(countRows(db.db(), "SELECT count(*) FROM pap_tran WHERE TR_NO = ?", {trNo}),
                  left);
        EXPECT_EQ(countRows(db.db(), "SELECT count(*) FROM pap_tr WHERE TR_NO = ?", {trNo}),
                  2 * left);
        // A result row is never deleted with the request.
        EXPECT_EQ(countRows(db.db(), "SELECT count(*) FROM pap_lab WHERE TR_NO = ?", {trNo}),
                  c.withResult ? 1 : 0);
        // A delete ends in NoRequest; a refused or cancelled one keeps the request loaded in
        // Browse.
        EXPECT_EQ(logic.state(), c.deleted ? State::NoRequest : State::Browse);
    }
}

// openForEdit first shows the search dialog: with no choice it returns false and loads nothing;
// with the site's own request it opens in Edit.
TEST_F(RequestEntryTest, FindLoadsTheChosenRequestAndTheMenuEditEntry) {
    addValid();
    ASSERT_TRUE(logic.saveEntry());
    const QString own = logic.text("TR_NO");
    insertRow(db.db(), "pap_tran", {{"TR_NO", "55555-1-00000001"}, {"HOSPITAL_CODE", "55555"}});

    // A second form shares the database and interaction and is opened with no request loaded.
    RequestFormLogic form(db.dm(), ui);
    form.open();
    ui.shown.clear();
    EXPECT_FALSE(form.openForEdit());  // nothing chosen: the form is not shown
    EXPECT_EQ(ui.last().caption, "RequestSearchDialog");
    EXPECT_EQ(form.state(), State::NoRequest);

    ui.answerScreen<screens::RequestSearchDialog>({own});
    EXPECT_TRUE(form.openForEdit());
    EXPECT_EQ(form.state(), State::Edit);
    EXPECT_EQ(form.text("FIRST_NAME"), "สมศรี");
    EXPECT_EQ(form.items().size(RequestItems::Treat), 7);
    EXPECT_TRUE(form.items().ticked(RequestItems::Specimen, 1));

    // Another unit's request is shown in browse state after the refusal.
    form.cancelEntry();
    ui.answerScreen<screens::RequestSearchDialog>({"55555-1-00000001"});
    // Another unit's chosen request still counts as opened, returning true, but the edit is
    // refused and the form stays in Browse.
    EXPECT_TRUE(form.openForEdit());
    EXPECT_EQ(form.state(), State::Browse);
    EXPECT_EQ(ui.last().text, "ไม่สามารถแก้ไขได้.");
}

// The browse commands are enabled only outside Add or Edit, and the entry commands only inside
// them.
TEST_F(RequestEntryTest, EnabledCommandsFollowTheState) {
    using C = RequestFormLogic::Command;
    const QVector<C> browsing = {C::Add, C::Edit, C::Delete, C::SelfRead};
    const QVector<C> editing = {C::Save, C::Cancel, C::CopyAddress, C::PopulationPick};
    auto expectState = [&](bool edit) {
        for (C c : browsing)
            EXPECT_EQ(logic.enabled(c), !edit);
        for (C c : editing)
            EXPECT_EQ(logic.enabled(c), edit);
    };
    expectState(false);
    logic.add();
    expectState(true);
    // A command that is not enabled does nothing.
    logic.add();
    EXPECT_EQ(logic.text("TR_NO"), "12345-1-00000001");
    logic.cancelEntry();
    expectState(false);
}
