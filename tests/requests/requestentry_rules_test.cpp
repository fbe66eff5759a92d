// The request form's leave-rules and clinical pages: Pap No, smear date, ID, title, birth date
// and age with the target-group warning, unit and smear taker, the choice groups, the reason
// list, the item lists, the last Pap smear and the registers opened from the form.
#include "platform/ThaiCalendar.h"
#include "requestentry_fixture.h"
#include "requests/LastPapSmear.h"
#include "setup/CodeListEditorLogic.h"

using namespace velmora;
using namespace velmora::test;
using Box = RequestFormLogic::Box;
using Focus = RequestFormLogic::Focus;

// SetUp opens the form in browse state, so every choice box starts closed.
TEST_F(RequestEntryTest, ChoiceGroupsOpenCloseAndClearTheirBoxes) {
    // Outside add and edit every box is closed.
    for (Box b : {Box::PrevPap, Box::Reason, Box::Lmp, Box::LmpYear, Box::ViaDate})
        EXPECT_FALSE(logic.choices().isOpen(b));
    logic.add();
    // Defaults: no last smear, checkup screening, LMP date known, no VIA.
    EXPECT_FALSE(logic.choices().isOpen(Box::PrevPap));
    EXPECT_FALSE(logic.choices().isOpen(Box::Reason));
    // After add(), only the LMP date box is open, matching the defaults listed above.
    EXPECT_TRUE(logic.choices().isOpen(Box::Lmp));
    EXPECT_FALSE(logic.choices().isOpen(Box::LmpYear));
    EXPECT_FALSE(logic.choices().isOpen(Box::ViaDate));

    // Last Pap smear: boxes open and close, values stay.
    logic.choices().choosePrevPap("C");
    // "C" opens the last-smear box.
    EXPECT_TRUE(logic.choices().isOpen(Box::PrevPap));
    logic.setText("PREV_PAP_NO", "เก่า-1");
    // "N" closes the last-smear box but keeps PREV_PAP_NO, unlike the LMP group below.
    logic.choices().choosePrevPap("N");
    EXPECT_FALSE(logic.choices().isOpen(Box::PrevPap));
    EXPECT_EQ(logic.text("PREV_PAP_NO"), "เก่า-1");

    // Screening reason: back to checkup screening empties the reason code.
    logic.choices().chooseCheckup("O");
    // Choosing "O" opens the reason box; going back to "S" closes it and empties
    // CHECKUP_OTHER_CODE.
    EXPECT_TRUE(logic.choices().isOpen(Box::Reason));
    logic.choices().reasonClosedUp("2");
    logic.choices().chooseCheckup("S");
    EXPECT_FALSE(logic.choices().isOpen(Box::Reason));
    EXPECT_EQ(logic.text("CHECKUP_OTHER_CODE"), "");

    // LMP: each choice clears what it closes.
    logic.setDateText("LMP", "01/06/2567");
    // Each chooseLmp call returns where focus should go. "Y" goes to the year box and clears the
    // LMP date. "D" goes to the date box and nulls LMP_YEAR. "R" returns None, clears both values
    // and closes both boxes.
    EXPECT_EQ(logic.choices().chooseLmp("Y"), Focus::LmpYear);
    EXPECT_FALSE(logic.date("LMP").isValid());
    EXPECT_TRUE(logic.choices().isOpen(Box::LmpYear));
    EXPECT_FALSE(logic.choices().isOpen(Box::Lmp));
    logic.setText("LMP_YEAR", "3");
    EXPECT_EQ(logic.choices().chooseLmp("D"), Focus::Lmp);
    EXPECT_TRUE(logic.value("LMP_YEAR").isNull());
    logic.setDateText("LMP", "01/06/2567");
    logic.choices().chooseLmp("Y");
    logic.setText("LMP_YEAR", "3");
    EXPECT_EQ(logic.choices().chooseLmp("R"), Focus::None);
    EXPECT_FALSE(logic.date("LMP").isValid());
    EXPECT_TRUE(logic.value("LMP_YEAR").isNull());
    EXPECT_FALSE(logic.choices().isOpen(Box::Lmp));
    EXPECT_FALSE(logic.choices().isOpen(Box::LmpYear));

    // Earlier VIA: "เคย" stores Y and opens the date; "ไม่เคย" clears it.
    logic.choices().chooseVia("Y");
    // chooseVia stores its letter directly in VIA_FLAG.
    EXPECT_EQ(logic.text("VIA_FLAG"), "Y");
    EXPECT_TRUE(logic.choices().isOpen(Box::ViaDate));
    logic.setDateText("VIA_DATE", "01/02/2566");
    // Date text is day/month/Buddhist year: 01/02/2566 is 2023-02-01, since 2566 − 543 = 2023.
    EXPECT_EQ(logic.date("VIA_DATE"), QDate(2023, 2, 1));
    logic.choices().chooseVia("N");
    // "N" clears VIA_DATE and closes its box.
    EXPECT_FALSE(logic.date("VIA_DATE").isValid());
    EXPECT_FALSE(logic.choices().isOpen(Box::ViaDate));
}

TEST_F(RequestEntryTest, EditingAStoredRequestWithoutAnLmpChoiceKeepsItsDate) {
    // This stored request has an LMP date but no LMP choice. The test expects that on edit the
    // date is kept while the year box, not the date box, is open.
    insertRow(db.db(), "pap_tran",
              {{"TR_NO", "12345-1-00000500"},
               {"HOSPITAL_CODE", "12345"},
               {"LMP", "2024-05-01"},
               {"CHECKUP_SCR", "O"},
               {"CHECKUP_OTHER_CODE", "2"},
               {"VIA_FLAG", "Y"},
               {"VIA_DATE", "2023-01-05"}});
    logic.load("12345-1-00000500");
    // edit() must succeed on the loaded request. The boxes are checked only after it.
    ASSERT_TRUE(logic.edit());
    EXPECT_EQ(logic.date("LMP"), QDate(2024, 5, 1));
    EXPECT_FALSE(logic.choices().isOpen(Box::Lmp));
    EXPECT_TRUE(logic.choices().isOpen(Box::LmpYear));
    // The other groups keep their stored choices and values.
    EXPECT_EQ(logic.text("CHECKUP_OTHER_CODE"), "2");
    EXPECT_EQ(logic.date("VIA_DATE"), QDate(2023, 1, 5));
}

TEST_F(RequestEntryTest, EveryReasonCloseUpAppendsItsDescriptionToTheDiagnosis) {
    logic.add();
    logic.choices().chooseCheckup("O");
    // Each call appends the reason's description to CLINICAL_DX after a single space, even when
    // the same reason is chosen again. CHECKUP_OTHER_CODE ends with the last code chosen, here
    // "3".
    logic.choices().reasonClosedUp("1");
    EXPECT_EQ(logic.text("CLINICAL_DX"), "ตรวจติดตามผลผิดปกติครั้งก่อน");
    EXPECT_EQ(logic.text("CHECKUP_OTHER_DESC"), "ตรวจติดตามผลผิดปกติครั้งก่อน");
    logic.choices().reasonClosedUp("1");
    EXPECT_EQ(logic.text("CLINICAL_DX"), "ตรวจติดตามผลผิดปกติครั้งก่อน ตรวจติดตามผลผิดปกติครั้งก่อน");
    logic.choices().reasonClosedUp("3");
    EXPECT_EQ(logic.text("CLINICAL_DX"),
              "ตรวจติดตามผลผิดปกติครั้งก่อน ตรวจติดตามผลผิดปกติครั้งก่อน ตรวจตามนัดหลังการรักษา");
    EXPECT_EQ(logic.text("CHECKUP_OTHER_CODE"), "3");
}

TEST_F(RequestEntryTest, ItemListsTickAndNoteOnlyWhileEditing) {
    logic.add();
    logic.toggleItem(RequestItems::Specimen, 2);
    EXPECT_TRUE(logic.items().ticked(RequestItems::Specimen, 2));
    logic.toggleItem(RequestItems::Specimen, 2);
    EXPECT_FALSE(logic.items().ticked(RequestItems::Specimen, 2));
    fillValid();
    ASSERT_TRUE(logic.saveEntry());
    // After the save the form is no longer adding or editing. This tick and this note are ignored,
    // and no item change is pending.
    logic.toggleItem(RequestItems::Specimen, 2);
    logic.setItemNote(RequestItems::Specimen, 2, "ไม่ได้");
    EXPECT_FALSE(logic.items().ticked(RequestItems::Specimen, 2));
    EXPECT_EQ(logic.items().note(RequestItems::Specimen, 2), "");
    EXPECT_FALSE(logic.items().hasPending());
}

TEST_F(RequestEntryTest, AgeAndBirthYearFollowEachOther) {
    logic.add();
    logic.setText("BIRTH_DAY", "5");
    logic.setText("BIRTH_MONTH", "3");
    // enterAge and leaveAge bracket the age edit. The last block shows that when the age text is
    // unchanged between them, BIRTH_YEAR is left alone.
    logic.identity().enterAge();
    logic.setAgeText("45");
    logic.identity().leaveAge();
    EXPECT_EQ(logic.text("BIRTH_YEAR"), "2522");  // 2024 - 45 + 543
    // Only the year can follow from an age, so the typed day and month are cleared.
    EXPECT_EQ(logic.text("BIRTH_DAY"), "");
    EXPECT_EQ(logic.text("BIRTH_MONTH"), "");
    EXPECT_TRUE(ui.shown.isEmpty());  // 45 is in the target group

    // A later smear date recomputes the age from the year.
    logic.setDateText("OBTAIN_DATE", "15/06/2568");
    // The smear date 15/06/2568 is 2025-06-15, and the birth year 2522 is 1979. The age becomes
    // 2025 − 1979 = 46, which is outside the target group, so a Normal-tone warning follows.
    logic.identity().leaveObtainDate();
    EXPECT_EQ(logic.ageText(), "46");
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.last().caption, "อายุผู้รับบริการ");
    EXPECT_EQ(ui.last().text, "อายุไม่อยู่ในกลุ่มเป้าหมาย");
    EXPECT_EQ(ui.last().tone, MessageTone::Normal);

    // The same age typed again changes nothing.
    logic.setText("BIRTH_YEAR", "2520");
    logic.identity().enterAge();
    logic.identity().leaveAge();
    EXPECT_EQ(logic.text("BIRTH_YEAR"), "2520");
}

TEST_F(RequestEntryTest, AChristianEraBirthYearWarnsTwiceAndSaveRefusesTheAge) {
    addValid();
    ui.shown.clear();
    // The year 1970 is read as Buddhist era: 1970 − 543 = 1427, so the age is 2024 − 1427 = 597.
    // This gives the target-group warning and then the birth-date warning.
    logic.setText("BIRTH_YEAR", "1970");
    EXPECT_EQ(logic.identity().leaveBirthYear(), Focus::None);
    EXPECT_EQ(logic.ageText(), QString::number(2024 - (1970 - 543)));
    ASSERT_EQ(ui.shown.size(), 2);
    EXPECT_EQ(ui.shown[0].text, "อายุไม่อยู่ในกลุ่มเป้าหมาย");
    EXPECT_EQ(ui.shown[1].caption, "วันเดือนปีเกิด");
    EXPECT_EQ(ui.shown[1].text, "วันเดือนปีเกิดไม่ถูกต้อง  โปรดตรวจสอบ");
    // The year stays in the form, so save refuses the impossible age.
    EXPECT_FALSE(logic.saveEntry());
    EXPECT_EQ(ui.last().text, "โปรดระบุอายุหรือวันเดือนปีเกิดที่ถูกต้อง");
}

TEST_F(RequestEntryTest, BadBirthDayOrMonthMovesTheFocus) {
    logic.add();
    struct Case {
        QString day, month, year;
        Focus focus;
    };
    // 32 is no day and 13 is no month. 30/2/2567 fails because February 2024 has 29 days.
    // 29/2/2567 passes because 2024 is a leap year. All-empty fields are accepted.
    const QVector<Case> cases = {{"32", "", "", Focus::BirthDay},
                                 {"5", "13", "", Focus::BirthMonth},
                                 {"30", "2", "2567", Focus::BirthDay},
                                 {"29", "2", "2567", Focus::None},
                                 {"", "", "", Focus::None}};
    for (const Case& c : cases) {
        logic.setText("BIRTH_DAY", c.day);
        logic.setText("BIRTH_MONTH", c.month);
        logic.setText("BIRTH_YEAR", c.year);
        ui.shown.clear();
        EXPECT_EQ(logic.identity().leaveBirthDayOrMonth(), c.focus)
            << c.day.toStdString() << "/" << c.month.toStdString();
        // Each refused case shows exactly one message, and each accepted case shows none.
        EXPECT_EQ(ui.shown.size(), c.focus == Focus::None ? 0 : 1);
    }
}

TEST_F(RequestEntryTest, SmearDateFarFromTodayWarnsButSaves) {
    addValid();
    // Today is 2024-06-15 and 11/05/2566 is 2023-05-11. That is 366 days to 2024-05-11 plus 35
    // more, giving 401 days.
    logic.setDateText("OBTAIN_DATE", "11/05/2566");  // 401 days before today
    ui.shown.clear();
    logic.identity().leaveObtainDate();
    ASSERT_FALSE(ui.shown.isEmpty());
    EXPECT_EQ(ui.shown[0].caption, "บันทึกข้อมูลพื้นฐานการตรวจ Pap smear");
    EXPECT_EQ(ui.shown[0].text,
              "วันที่ในเครื่องของท่านปัจจุบัน เป็น วันที่ 15 มิ.ย. 2567 "
              "ถูกต้องหรือไม่ ถ้าถูกต้องแล้ว  โปรดตรวจสอบวันที่ป้ายเสมียร์");
    EXPECT_EQ(ui.shown[0].tone, MessageTone::Normal);
    logic.setDateText("LMP", "01/05/2566");
    // The warning does not block the save.
    EXPECT_TRUE(logic.saveEntry());

    // 365 days is still near enough.
    logic.add();
    // 16/06/2566 is 2023-06-16, 365 days before today because of 29 February 2024. The limit
    // therefore lies above 365 days.
    logic.setDateText("OBTAIN_DATE", "16/06/2566");
    ui.shown.clear();
    logic.identity().leaveObtainDate();
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(RequestEntryTest, LeavingTheIdBox) {
    logic.add();
    logic.setText("ID_NO", "110170020345");
    // Twelve digits give an error, and leaveIdNo returns false, so focus stays.
    EXPECT_FALSE(logic.identity().leaveIdNo());
    EXPECT_EQ(ui.last().kind, "error");
    EXPECT_EQ(ui.last().text, "โปรดระบุเลขประจำตัวประชาชนให้ครบ 13 หลัก");
    // A wrong check digit only warns: the focus moves on and the links still run (her earlier
    // request fills the form and the last Pap smear).
    insertRow(db.db(), "pap_tran",
              {{"TR_NO", "1-1-0000000Z"},
               {"ID_NO", "1101700203451"},
               {"OBTAIN_DATE", "2022-03-01"},
               {"FIRST_NAME", "มาลี"},
               {"LAST_NAME", "บุญมา"}});
    logic.setText("ID_NO", "1101700203451");
    // Thirteen digits with a bad check digit only warn. leaveIdNo returns true and the earlier
    // request of that ID still fills the form.
    EXPECT_TRUE(logic.leaveIdNo());
    EXPECT_EQ(ui.shown.value(ui.shown.size() - 1).caption, "เลขประจำตัวประชาชน");
    EXPECT_TRUE(ui.texts().contains("เลขประจำตัวประชาชนไม่ถูกต้อง"));
    EXPECT_EQ(logic.text("ID_NO"), "1101700203451");
    EXPECT_EQ(logic.text("FIRST_NAME"), "มาลี");
    // PREV_PAP_DATE comes from the earlier request's OBTAIN_DATE.
    EXPECT_EQ(logic.text("PREV_PAP_DATE"), "2022-03-01");
    logic.cancelEntry();
    logic.add();
    // idTextValid is static and checks the check digit without a form. kValidId passes it, so its
    // leave below shows nothing.
    EXPECT_FALSE(RequestIdentityRules::idTextValid("1101700203451"));
    EXPECT_TRUE(RequestIdentityRules::idTextValid(kValidId));
    ui.shown.clear();
    logic.setText("ID_NO", kValidId);
    EXPECT_TRUE(logic.identity().leaveIdNo());
    EXPECT_TRUE(ui.shown.isEmpty());
    // No earlier request: the last-Pap-smear part keeps its defaults.
    EXPECT_EQ(logic.text("PREV_PAP_CODE"), "N");
    EXPECT_EQ(logic.text("PREV_PAP_NO"), "");
}

TEST_F(RequestEntryTest, LastPapSmearComesFromTheNewestEarlierRequestWithItsResult) {
    const QString id = kValidId;
    // Three earlier requests are dated 2017-12-31 (A), 2021-03-02 (B, with a Pap No) and
    // 2019-01-01 (C). Only B has a result.
    insertRow(db.db(), "pap_tran",
              {{"TR_NO", "1-1-0000000A"}, {"ID_NO", id}, {"OBTAIN_DATE", "2017-12-31"}});
    insertRow(db.db(), "pap_tran",
              {{"TR_NO", "1-1-0000000B"},
               {"ID_NO", id},
               {"OBTAIN_DATE", "2021-03-02"},
               {"PAP_NO", "77/64"}});
    insertRow(db.db(), "pap_tran",
              {{"TR_NO", "1-1-0000000C"}, {"ID_NO", id}, {"OBTAIN_DATE", "2019-01-01"}});
    insertRow(db.db(), "pap_lab", {{"TRAN_NO", "L1"}, {"TR_NO", "1-1-0000000B"}, {"CATE", "200"}});
    int n = 0;
    // n numbers the sub-rows S1..S3 so that each TRAN_NO is distinct.
    for (const auto& [code, flag] : std::initializer_list<std::pair<const char*, const char*>>{
             {"101", "Y"}, {"102", "N"}, {"103", "Y"}})
        insertRow(db.db(), "pap_lab_sub",
                  {{"TRAN_NO", QString("S%1").arg(++n)},
                   {"TR_NO", "1-1-0000000B"},
                   {"CATE_TYPE", "CATE_2"},
                   {"CATE_SUB", code},
                   {"SELECT_FLAG", flag}});
    logic.add();
    logic.setText("ID_NO", id);
    ASSERT_TRUE(logic.identity().leaveIdNo());
    // B is the newest, so the code becomes "C". The number is TR_NO followed by PAP_NO in
    // parentheses. The result text joins the selected sub-items 101 and 103 with "and", and 102,
    // flagged N, is left out.
    EXPECT_EQ(logic.text("PREV_PAP_CODE"), "C");
    EXPECT_EQ(logic.date("PREV_PAP_DATE"), QDate(2021, 3, 2));
    EXPECT_EQ(logic.text("PREV_PAP_NO"), "1-1-0000000B (77/64)");
    EXPECT_EQ(logic.text("PREV_RESULT"),
              "Epithelial cell abnormalities : Trichomonas spp. and Bacterial vaginosis");

    // Only requests from 1 January five calendar years back count, and none after the smear.
    struct Case {
        QString obtain;  // smear date of the new request
        QString found;   // PREV_PAP_NO, empty when none
    };
    // Window start is 1 January of the smear year minus five. For 2022-12-31 it is 2017-01-01, so
    // B is found. For 2021-03-01, B is later, so C is found. For 2017-12-31, A on the same day
    // counts. For 2025 and 2026 the starts are 2020 and 2021, so B is found. For 2027 the start is
    // 2022-01-01, so none is found.
    const QVector<Case> cases = {
        {"2022-12-31", "1-1-0000000B (77/64)"}, {"2021-03-01", "1-1-0000000C"},
        {"2017-12-31", "1-1-0000000A"},         {"2025-01-01", "1-1-0000000B (77/64)"},
        {"2026-01-01", "1-1-0000000B (77/64)"}, {"2027-01-01", ""}};
    for (const Case& c : cases) {
        const LastPapSmear last =
            findLastPapSmear(db.dm(), id, QDate::fromString(c.obtain, Qt::ISODate));
        EXPECT_EQ(last.found, !c.found.isEmpty()) << c.obtain.toStdString();
        EXPECT_EQ(last.number, c.found) << c.obtain.toStdString();
    }
    // A request without a result gives an empty result text.
    EXPECT_EQ(papResultText(db.dm(), "1-1-0000000C"), "");
}

TEST_F(RequestEntryTest, DuplicatePapNoOfTheSameUnitOffersTheExistingRequest) {
    insertRow(db.db(), "pap_tran",
              {{"TR_NO", "12345-1-00000900"},
               {"PAP_NO", "P1"},
               {"HOSPITAL_CODE", "12345"},
               {"FIRST_NAME", "เดิม"}});
    insertRow(db.db(), "pap_tran",
              {{"TR_NO", "55555-1-00000001"}, {"PAP_NO", "P2"}, {"HOSPITAL_CODE", "55555"}});
    logic.add();
    // P2 is stored under unit 55555, not the new request's unit, so no question is asked.
    logic.setText("PAP_NO", "P2");  // another unit's number
    logic.leavePapNo();
    EXPECT_TRUE(ui.shown.isEmpty());

    logic.setText("PAP_NO", "P1");
    // Without a scripted answer the form stays in Add, and dupTrNo remembers the existing request.
    logic.leavePapNo();  // unscripted: "do not show"
    EXPECT_EQ(ui.last().kind, "dlg2");
    EXPECT_EQ(ui.last().caption, "Pap no");
    EXPECT_EQ(ui.last().text, "Pap No P1 ซ้ำกันในระบบ  ต้องการให้แสดงข้อมูล Pap No เดียวกันนี้");
    EXPECT_EQ(logic.state(), RequestFormLogic::State::Add);
    EXPECT_EQ(logic.dupTrNo(), "12345-1-00000900");

    ui.answer(1);
    // Answer 1 drops the new request and loads the existing one in browse state.
    logic.leavePapNo();
    EXPECT_EQ(logic.state(), RequestFormLogic::State::Browse);
    EXPECT_EQ(logic.text("TR_NO"), "12345-1-00000900");
    EXPECT_EQ(logic.text("FIRST_NAME"), "เดิม");
    EXPECT_EQ(items(), 0);  // the discarded new request left nothing
}

TEST_F(RequestEntryTest, TitlePerformerAndUnitFillTheirTexts) {
    logic.add();
    logic.setText("TITLE_CODE", "02");
    // Title code "02" fills TITLE_NAME; an empty code empties it.
    logic.identity().leaveTitle();
    EXPECT_EQ(logic.text("TITLE_NAME"), "นางสาว");
    logic.setText("TITLE_CODE", "");
    logic.identity().leaveTitle();
    EXPECT_EQ(logic.text("TITLE_NAME"), "");

    insertRow(db.db(), "id_setup",
              {{"ID_TYPE", "PER_CODE"},
               {"ID_CODE", "P02"},
               {"ID_DESC", "มานี"},
               {"ID_PARENT", "1"},
               {"ID_OTHER_DESC", "แพทย์ประจำบ้าน"}});
    logic.setText("PERFORM_CODE", kPerformer);
    // P01 from the fixture has ID_PARENT 2, which becomes PERFORM_POS "2". Without its own
    // ID_OTHER_DESC, the position text is "พยาบาลวิชาชีพ".
    logic.leavePerformer();
    EXPECT_EQ(logic.text("PERFORM_NAME"), "สมใจ รักงาน");
    EXPECT_EQ(logic.text("PERFORM_POS"), "2");
    EXPECT_EQ(logic.text("PERFORM_POS_OTHER"), "พยาบาลวิชาชีพ");
    logic.setText("PERFORM_CODE", "P02");
    logic.leavePerformer();
    // P02 has an ID_OTHER_DESC, and that text becomes PERFORM_POS_OTHER.
    EXPECT_EQ(logic.text("PERFORM_POS_OTHER"), "แพทย์ประจำบ้าน");
}

TEST_F(RequestEntryTest, UnitChoiceTakesTheUnitFromTheNationalRegister) {
    db.dm().site().writeInit({{InitColumn::OrgCw, "Y"}});
    db.dm().site().reload();
    insertRow(db.db(), "id_hospital",
              {{"CODE", "99001"}, {"TITLE", "รพช."}, {"NAME", "สันทราย"}, {"AREA", "500101"}});
    // A new form is built and opened after the site reload so that it sees OrgCw Y. The fixture's
    // form was opened before the flag was set.
    RequestFormLogic form(db.dm(), ui);
    form.open();
    EXPECT_TRUE(form.unitChoice());
    form.add();
    // With unit choice on, add() leaves the unit empty for the user to fill.
    EXPECT_EQ(form.text("HOSPITAL_CODE"), "");
    EXPECT_EQ(form.text("HOSPITAL_NAME"), "");
    form.setText("HOSPITAL_CODE", "99001");
    form.leaveUnit();
    // The unit name is the register's TITLE and NAME joined by a space. HOS_AREA is the register's
    // AREA.
    EXPECT_EQ(form.text("HOSPITAL_NAME"), "รพช. สันทราย");
    EXPECT_EQ(form.text("HOS_AREA"), "500101");
    EXPECT_EQ(form.unitNameWithProvince(), "รพช. สันทราย จ." + db.dm().areas().changwat("500101"));
    // An empty code clears both the name and the area.
    form.setText("HOSPITAL_CODE", "");
    form.leaveUnit();
    EXPECT_EQ(form.text("HOSPITAL_NAME"), "");
    EXPECT_EQ(form.text("HOS_AREA"), "");
}

TEST_F(RequestEntryTest, AddressPickerAndCopyButtons) {
    logic.add();
    ui.answerScreen<screens::AreaPicker>({.areaCode = "100101"});
    // The picker opens at "500101"; the scripted answer, 100101, goes to LAW_AREA_CODE and focus
    // moves on to the reason group.
    EXPECT_EQ(logic.pickArea(true), Focus::ReasonGroup);
    EXPECT_EQ(openedWith<screens::AreaPicker>(ui.last()).code, "500101");
    EXPECT_EQ(logic.text("LAW_AREA_CODE"), "100101");
    EXPECT_EQ(logic.registeredChangwat(), db.dm().areas().changwat("100101"));
    logic.setText("LAW_ADDRESS", "9/1");
    logic.setText("LAW_MOO_NO", "4");
    // Registration address, moo and area are copied into the current-address fields.
    logic.copyFromRegistration();
    EXPECT_EQ(logic.text("ADDRESS"), "9/1");
    EXPECT_EQ(logic.text("MOO_NO"), "4");
    EXPECT_EQ(logic.text("AREA_CODE"), "100101");
    logic.setText("ADDRESS", "12");
    logic.copyFromPermanent();
    EXPECT_EQ(logic.text("LAW_ADDRESS"), "12");
    // With false the call returns Stay, the case this test labels as a cancelled picker.
    EXPECT_EQ(logic.pickArea(false), Focus::Stay);  // picker cancelled
}

TEST_F(RequestEntryTest, DateBoxesWarnAboutTheFutureAndRefuseNonDates) {
    logic.add();
    // 16/06/2567 is 2024-06-16, one day after today. It warns, but the date is stored.
    logic.setDateText("LMP", "16/06/2567");
    EXPECT_EQ(ui.last().caption, "วันที่ LMP");
    EXPECT_EQ(ui.last().text, "โปรดระบุวันที่ LMP ที่ถูกต้อง");
    EXPECT_EQ(logic.date("LMP"), QDate(2024, 6, 16));  // the value stays
    logic.setDateText("PREV_PAP_DATE", "01/07/2567");
    EXPECT_EQ(ui.last().caption, "วันที่ตรวจ Pap Smear ครั้งสุดท้ายใน 5 ปี");
    ui.shown.clear();
    // An impossible date is refused with an error and leaves the earlier LMP in place.
    EXPECT_FALSE(logic.setDateText("LMP", "45/13/2567"));
    EXPECT_EQ(ui.last().kind, "error");
    EXPECT_EQ(logic.date("LMP"), QDate(2024, 6, 16));
    // A mask of blanks is accepted and clears the date.
    EXPECT_TRUE(logic.setDateText("LMP", "  /  /    "));
    EXPECT_FALSE(logic.date("LMP").isValid());
}

TEST_F(RequestEntryTest, RegistersReloadTheirListsWhenTheyClose) {
    logic.add();
    EXPECT_EQ(db.dm().codes().list(CodeListId::PapReason).size(), 4);
    // The new reason row is inserted before the editor opens. The count rising from 4 to 5 shows
    // the list is read again after the editor returns.
    insertRow(db.db(), "id_setup", {{"ID_TYPE", "PAP_REA"}, {"ID_CODE", "4"}, {"ID_DESC", "อื่นๆ"}});
    logic.defineReasons();
    const CodeListArgs args = openedWith<screens::CodeListEditor>(ui.last());
    EXPECT_EQ(args.title, "เหตุผลในการมาตรวจ Pap Smear");
    EXPECT_EQ(args.columnTitle, "เหตุผล");
    EXPECT_EQ(args.listType, "PAP_REA");
    EXPECT_EQ(args.columnIndex, 2u);
    EXPECT_EQ(db.dm().codes().list(CodeListId::PapReason).size(), 5);

    insertRow(db.db(), "id_hospital_local", {{"CODE", "99001"}, {"NAME", "สันทราย"}});
    const auto before = logic.localHospitals().size();
    logic.defineLocalHospitals();
    EXPECT_EQ(ui.last().caption, "LocalHospitalForm");
    // The local hospital list likewise grows by the row inserted before defineLocalHospitals.
    EXPECT_EQ(logic.localHospitals().size(), before + 1);
    logic.defineSmearTakers();
    EXPECT_EQ(ui.last().caption, "PerformerRegister");
}
