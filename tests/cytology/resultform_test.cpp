/*
 * Drives ResultFormLogic without widgets. A FrozenClock fixes the time, a TestDb holds one request
 * R-1 and one lab staff code S1, and a ScriptedInteraction records every message or screen shown
 * and returns the answers queued beforehand. Tests call the form in the order a user would: find
 * or load a request, set fields and items, then save, cancel, edit, remove or hand off to another
 * screen. They then check its state, texts and selection lists, the rows in pap_lab and
 * pap_lab_sub, and what was shown. As the print and remove checks show, a screen with no queued
 * answer is cancelled and a question with no queued answer is not confirmed.
 */
#include "cytology/ResultFormLogic.h"
#include "faults.h"
#include "frozenclock.h"
#include "platform/Clock.h"
#include "platform/Interaction.h"
#include "platform/SqlQuery.h"
#include "records/Screens.h"
#include "scriptedinteraction.h"
#include "testdb.h"

#include <gtest/gtest.h>

#include <functional>

using namespace velmora;
using velmora::test::FrozenClock;
using velmora::test::ScriptedInteraction;
using velmora::test::Shown;
using velmora::test::TestDb;
using List = BethesdaSelections::List;

namespace {

// Today is 15 June 2024 (2567); the smear was taken on 10 June.
class ResultForm : public ::testing::Test {
protected:
    ResultForm() : clock(QDate(2024, 6, 15), QTime(9, 30)) {
        t.setUpSite();
        t.dm().site().writeInit({{InitColumn::OrgLab, QStringLiteral("Y")}});
        SqlQuery(
            t.db(),
            "INSERT INTO pap_tran (TR_NO, MANUAL_NO, ID_NO, TITLE_NAME, FIRST_NAME, LAST_NAME, "
            "OBTAIN_DATE, AGE, HOSPITAL_CODE, HOSPITAL_NAME) VALUES ('R-1', 'A12', "
            "'3500000000019', 'นาง', 'สมศรี', 'ใจดี', '2024-06-10', 45, 'H1', 'รพ.สต.บ้านสวน')")
            .exec();
        SqlQuery(t.db(),
                 "INSERT INTO id_setup (ID_TYPE, ID_CODE, ID_DESC, ID_PARENT, ID_LOCK) VALUES "
                 "('PER_POS', 'P1', 'นักวิทยาศาสตร์การแพทย์', NULL, NULL), "
                 "('LAB_CODE', 'S1', 'นางสาวเพ็ญ ศรีสุข', 'P1', '1')")
            .exec();
        // Reloads the code lists after the plain SQL inserts, so S1 and its position P1 can be
        // chosen; the save test later reads P1 and its description back through S1.
        t.dm().codes().reload();
    }

    // A new result for R-1 filled so that every save check passes.
    void fillValid() {
        ASSERT_TRUE(form.findByNumber("R-1"));
        form.setText("CYTO_NO", "L-55");
        // This adequacy, presence and category combination passes every check. The save-check test
        // breaks one of these settings per case.
        form.setAdequacy("010");
        form.setText("ADEQUACY_PRESENCE", "011");
        form.setCategory("100");
        form.setStaff(ResultFormLogic::Staff::Screener, "S1");
        form.setRecommend("5");
        // 14 June comes after the 10 June receipt and before the frozen 15 June, so both
        // date-order checks pass.
        ASSERT_TRUE(form.setDateText("REPORT_DATE", "14/06/2567"));
    }

    // Returns the index of code in the list, or -1. Tests toggle items by code through it because
    // positions in a list depend on the chosen category.
    qsizetype row(List list, const QString& code) const {
        for (qsizetype i = 0; i < form.selections().size(list); ++i)
            if (form.selections().code(list, i) == code)
                return i;
        return -1;
    }

    int count(const QString& sql) { return scalar(t.db(), sql).toInt(); }

    // Members are built in declaration order, so clock exists before t, ui and form. form takes
    // t.dm() and ui, so it must stay declared after them.
    FrozenClock clock;
    TestDb t;
    ScriptedInteraction ui;
    ResultFormLogic form{t.dm(), ui};
};

TEST_F(ResultForm, ARequestWithoutAResultStartsOneWithItsDefaults) {
    form.open();
    ASSERT_TRUE(form.findByNumber("R-1"));  // one row: loaded without showing the search
    EXPECT_TRUE(ui.shown.isEmpty());
    EXPECT_EQ(form.state(), ResultFormLogic::State::Insert);
    // The request number shows with its manual number in angle brackets.
    EXPECT_EQ(form.fullRequestNo(), "R-1 <A12>");
    EXPECT_EQ(form.fullName(), "นางสมศรี ใจดี");
    // The received date starts as the date the smear was taken.
    EXPECT_EQ(form.date("RECEIVE_DATE"), QDate(2024, 6, 10));
    EXPECT_EQ(form.text("HOSPITAL_LAB_CODE"), "12345");
    EXPECT_EQ(form.text("CATE_200"), "N");
    // The create stamp takes the frozen clock's date and time, and the update stamp stays empty
    // until a save.
    EXPECT_EQ(form.statusText(2), "Create: 15 มิ.ย. 2567 09:30");
    EXPECT_EQ(form.statusText(3), "Updated: ");
    const BethesdaSelections& s = form.selections();
    ASSERT_EQ(s.size(List::Limits), 4);
    EXPECT_EQ(s.code(List::Limits, 0), "021");
    for (qsizetype i = 0; i < 4; ++i)
        EXPECT_FALSE(s.ticked(List::Limits, i));
    // Every limit row gets its own item number, even before anything is ticked.
    EXPECT_NE(s.tranNo(List::Limits, 0), s.tranNo(List::Limits, 3));
    EXPECT_EQ(s.size(List::SubItems), 0);
    EXPECT_FALSE(form.enabled(ResultFormLogic::Command::Edit));
    EXPECT_TRUE(form.enabled(ResultFormLogic::Command::Save));
    EXPECT_EQ(count("SELECT count(*) FROM pap_lab"), 0);  // nothing written before the save

    // A number that matches nothing shows the search with the typed number.
    ui.cancelScreen();
    // cancelScreen makes the search return without a row, so findByNumber fails, but the screen's
    // arguments are still recorded.
    EXPECT_FALSE(form.findByNumber("NO-SUCH"));
    const screens::ResultSearchDialog::Args searched =
        openedWith<screens::ResultSearchDialog>(ui.last());
    EXPECT_TRUE(searched.search);
    EXPECT_EQ(searched.trNo, "NO-SUCH");
}

// Each case breaks one thing of a result that passes; the first failing check speaks.
TEST_F(ResultForm, SaveChecksRefuseInOrderWithTheirTexts) {
    const struct {
        const char* text;
        std::function<void(ResultFormLogic&)> breakIt;
    } cases[] = {
        {"Date Received ก่อน Date Taken ไม่ได้ ",
         [](auto& f) { f.setDateText("RECEIVE_DATE", "09/06/2567"); }},
        {"โปรดระบุ Adequacy of specimen", [](auto& f) { f.setAdequacy(""); }},
        {"โปรดระบุรายละเอียดของ Adequacy of specimen (011/012)",
         [](auto& f) { f.setText("ADEQUACY_PRESENCE", ""); }},
        {"โปรดระบุรายละเอียดของ Adequacy of specimen (031/032)",
         [](auto& f) { f.setAdequacy("030"); }},
        {"โปรดระบุ General Categorization", [](auto& f) { f.setCategory(""); }},
        {"โปรดระบุ Screener หรือ Cytotechnologist หรือ Pathologist",
         [](auto& f) { f.setStaff(ResultFormLogic::Staff::Screener, ""); }},
        {"โปรดระบุ Comment ",
         [](auto& f) {
             f.setRecommend("8");  // its criterion is LockNote
             // A comment made only of spaces counts as missing.
             f.setText("COMMENT_DESC", "   ");
         }},
        {"โปรดระบุ ข้อเลือกของ General Categorization", [](auto& f) { f.setCategory("200"); }},
        {"โปรดระบุ ข้อเลือกของ General Categorization ให้ถูกต้อง", [](auto& f) { f.setCategory("300"); }},
        {"โปรดระบุ Report Date ", [](auto& f) { f.setDateText("REPORT_DATE", "__/__/____"); }},
        {"ท่านระบุ Report Date หลังวันที่เครื่อง  โปรดตรวจสอบ Report Date และวันที่เครื่อง ",
         [](auto& f) { f.setDateText("REPORT_DATE", "16/06/2567"); }},
        {"Report Date ก่อน Date Received ไม่ได้ ",
         [](auto& f) { f.setDateText("REPORT_DATE", "09/06/2567"); }},
    };
    // Every case opens afresh and fills a valid entry, so only the broken field can fail. shown is
    // cleared after filling, so the count covers the save alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        form.open();
        fillValid();
        c.breakIt(form);
        ui.shown.clear();
        // A refused save shows exactly one red message, stays in entry, and writes neither the
        // result nor its items. cancelEntry then leaves the form ready for the next case.
        EXPECT_FALSE(form.saveEntry());
        ASSERT_EQ(ui.shown.size(), 1);
        EXPECT_EQ(ui.last().caption, "เก็บข้อมูล");
        EXPECT_EQ(ui.last().text, c.text);
        EXPECT_EQ(ui.last().tone, MessageTone::Red);
        EXPECT_TRUE(form.editing());
        EXPECT_EQ(count("SELECT count(*) FROM pap_lab"), 0);
        EXPECT_EQ(count("SELECT count(*) FROM pap_lab_sub"), 0);
        form.cancelEntry();
    }
}

TEST_F(ResultForm, SaveNumbersOnceAndWritesTheResultWithItsItems) {
    fillValid();
    form.setDateText("REPORT_DATE", "10/06/2567");  // the day it was received is accepted
    // Sub-item 101 is chosen under category 100 from fillValid, and limit row 0 is ticked with an
    // other text.
    form.toggleItem(List::SubItems, row(List::SubItems, "101"));
    form.toggleItem(List::Limits, 0);
    form.setItemOther(List::Limits, 0, "หนามาก");
    ui.shown.clear();
    // If the save fails, the messages shown are printed to explain why.
    ASSERT_TRUE(form.saveEntry()) << ui.texts().join(" | ").toStdString();
    EXPECT_EQ(form.state(), ResultFormLogic::State::Browse);
    const QString number = form.text("TRAN_NO");
    EXPECT_FALSE(number.isEmpty());
    EXPECT_EQ(form.fullResultNo(), number);
    EXPECT_EQ(form.text("SCREENER_NAME"), "นางสาวเพ็ญ ศรีสุข");
    EXPECT_EQ(form.text("SCREENER_POS_CODE"), "P1");
    EXPECT_EQ(form.text("SCREENER_POS_NAME"), "นักวิทยาศาสตร์การแพทย์");
    EXPECT_EQ(form.text("RECOMMEND_DESC"), "Routine screening");
    EXPECT_EQ(count("SELECT count(*) FROM pap_lab WHERE TR_NO = 'R-1'"), 1);
    // All four limit rows are stored, ticked or not; only the ticked row has SELECT_FLAG Y and the
    // other text.
    EXPECT_EQ(count("SELECT count(*) FROM pap_lab_sub WHERE TR_NO = 'R-1' AND CATE_TYPE = "
                    "'ADEQ_LIM'"),
              4);
    EXPECT_EQ(scalar(t.db(),
                     "SELECT CATE_OTHER FROM pap_lab_sub WHERE SELECT_FLAG = 'Y' AND "
                     "CATE_TYPE = 'ADEQ_LIM'")
                  .toString(),
              "หนามาก");
    // Every sub-item row of the list is stored under CATE_2, not only the ticked one.
    EXPECT_EQ(count("SELECT count(*) FROM pap_lab_sub WHERE CATE_TYPE = 'CATE_2'"),
              form.selections().size(List::SubItems));

    // Loaded again it shows in browse state; editing and saving keeps its number.
    form.loadRequest("R-1");
    EXPECT_EQ(form.state(), ResultFormLogic::State::Browse);
    // After a reload, the display lists only ticked sub-items, numbered from 1.
    EXPECT_EQ(
        form.selections().resultDisplay(),
        QStringList({"1:" + form.selections().desc(List::SubItems, row(List::SubItems, "101"))}));
    ASSERT_TRUE(form.edit());
    form.setText("COMMENT_DESC", "ไม่มีเซลล์ผิดปกติ");
    ASSERT_TRUE(form.saveEntry());
    // Saving an existing result again keeps its TRAN_NO and leaves a single pap_lab row.
    EXPECT_EQ(form.text("TRAN_NO"), number);
    EXPECT_EQ(count("SELECT count(*) FROM pap_lab"), 1);
}

TEST_F(ResultForm, AFailedWriteLeavesTheDatabaseAsItWasAndTheFormAsTyped) {
    fillValid();
    // Makes inserts into pap_lab fail with the given message; the name no_results lets allowWrites
    // lift the fault later.
    test::refuseWrites(t.db(), "no_results", "INSERT", "pap_lab", "disk full");
    EXPECT_FALSE(form.saveEntry());
    EXPECT_EQ(ui.last().kind, "error");
    EXPECT_TRUE(form.editing());
    EXPECT_EQ(form.text("CYTO_NO"), "L-55");
    // No item rows remain either, so a failed result insert also takes back the items written with
    // it.
    EXPECT_EQ(count("SELECT count(*) FROM pap_lab_sub"), 0);  // the items went back too
    test::allowWrites(t.db(), "no_results", "pap_lab");
    // The same typed entry saves once the fault is lifted, writing the 4 limit rows plus every
    // sub-item row.
    ASSERT_TRUE(form.saveEntry());
    EXPECT_EQ(count("SELECT count(*) FROM pap_lab"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM pap_lab_sub"),
              4 + form.selections().size(List::SubItems));
}

TEST_F(ResultForm, AdequacyAndCategoryReplaceWhatDependsOnThem) {
    ASSERT_TRUE(form.findByNumber("R-1"));
    BethesdaSelections& s = form.selections();
    form.setAdequacy("010");
    form.setText("ADEQUACY_PRESENCE", "012");
    form.setCategory("200");
    // Category 200 offers only sub-items whose codes start with 2, as the loop checks.
    ASSERT_GT(s.size(List::SubItems), 0);
    for (qsizetype i = 0; i < s.size(List::SubItems); ++i)
        EXPECT_EQ(s.code(List::SubItems, i).left(1), "2");
    const QString firstNumber = s.tranNo(List::SubItems, 0);
    form.toggleItem(List::SubItems, 0);

    // 200, 300, then 200 again: only unticked rows of group 2, newly numbered.
    form.setCategory("300");
    EXPECT_EQ(s.code(List::SubItems, 0).left(1), "3");
    form.setCategory("200");
    EXPECT_EQ(s.code(List::SubItems, 0).left(1), "2");
    EXPECT_FALSE(s.ticked(List::SubItems, 0));
    EXPECT_NE(s.tranNo(List::SubItems, 0), firstNumber);

    // Unsatisfactory: no presence, no category, no sub-items, and no category to choose.
    form.toggleItem(List::SubItems, 0);
    form.setAdequacy("030");
    EXPECT_EQ(form.text("ADEQUACY_PRESENCE"), "");
    EXPECT_EQ(form.text("CATE"), "");
    EXPECT_EQ(s.size(List::SubItems), 0);
    EXPECT_FALSE(s.presenceShown());
    EXPECT_FALSE(s.categoryEnabled());
    // While the category is disabled, setting one has no effect.
    form.setCategory("100");
    EXPECT_EQ(form.text("CATE"), "");
    form.setText("ADEQUACY_REJECT", "031");
    // Going back to 010 clears the reject detail and enables the category. No sub-items return
    // until a category is chosen.
    form.setAdequacy("010");
    EXPECT_EQ(form.text("ADEQUACY_REJECT"), "");
    EXPECT_TRUE(s.categoryEnabled());
    EXPECT_EQ(s.size(List::SubItems), 0);
}

TEST_F(ResultForm, SuggestionFollowsTheTickedItemsAndNeverHidesAnAbnormalFinding) {
    const struct {
        const char* category;
        QStringList ticked;
        const char* presence;
        const char* expected;  // empty: unchanged
    } cases[] = {
        {"200", {"211", "231"}, "011", "4"},
        {"200", {"211"}, "011", "1"},
        {"200", {"222"}, "011", "1"},
        {"200", {"211"}, "012", "1"},  // an abnormal result is not sent back for a repeat smear
        {"200", {"232"}, "012", "4"},
        {"100", {"101"}, "011", "3"},
        {"100", {"101"}, "012", "2"},
        {"100", {}, "012", "2"},
        {"100", {}, "011", ""},
    };
    // RECOMMEND is preset to 9 before suggesting, so an empty expectation means the suggestion
    // left it unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                         .arg(c.category, c.ticked.join(','), c.presence)
                         .toStdString());
        form.open();
        ASSERT_TRUE(form.findByNumber("R-1"));
        form.setAdequacy("010");
        form.setText("ADEQUACY_PRESENCE", c.presence);
        form.setCategory(c.category);
        for (const QString& code : c.ticked) {
            ASSERT_GE(row(List::SubItems, code), 0) << code.toStdString();
            form.toggleItem(List::SubItems, row(List::SubItems, code));
        }
        form.setText("RECOMMEND", "9");
        form.suggestRecommendation();
        // *c.expected is false only when the expectation is the empty string.
        EXPECT_EQ(form.text("RECOMMEND"), *c.expected ? c.expected : "9");
        form.cancelEntry();
    }
}

TEST_F(ResultForm, ListOfTickedItemsAndTheHintLine) {
    ASSERT_TRUE(form.findByNumber("R-1"));
    form.setAdequacy("010");
    form.setCategory("200");
    BethesdaSelections& s = form.selections();
    for (const char* code : {"211", "212", "221"})
        form.toggleItem(List::SubItems, row(List::SubItems, code));
    // Lines are numbered by position among the ticked items, in list order.
    const QStringList lines = s.resultDisplay();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], "2:" + s.desc(List::SubItems, row(List::SubItems, "212")));
    form.toggleItem(List::SubItems, row(List::SubItems, "212"));
    EXPECT_EQ(s.resultDisplay()[1], "2:" + s.desc(List::SubItems, row(List::SubItems, "221")));
    // Index -1 points at no row and gives an empty hint.
    EXPECT_EQ(s.hint(-1), "");
}

TEST_F(ResultForm, DeleteAndCancel) {
    fillValid();
    ASSERT_TRUE(form.saveEntry());

    // Cancelling an edit brings back the stored values.
    ASSERT_TRUE(form.edit());
    form.setText("CYTO_NO", "X");
    form.cancelEntry();
    EXPECT_EQ(form.state(), ResultFormLogic::State::Browse);
    EXPECT_EQ(form.text("CYTO_NO"), "L-55");

    // An exported result stays.
    SqlQuery(t.db(), "UPDATE pap_lab SET EXPORT_DATE = '2024-06-14'").exec();
    form.loadRequest("R-1");
    EXPECT_FALSE(form.remove());
    EXPECT_EQ(ui.last().text, "ไม่สามารถลบได้เนื่องจากมีการ Export ข้อมูลออกไปแล้ว  โปรดตรวจสอบ");
    SqlQuery(t.db(), "UPDATE pap_lab SET EXPORT_DATE = NULL").exec();
    // Reloading after the export date is cleared lets remove see the result as not exported.
    form.loadRequest("R-1");

    // Declined, then confirmed: the result and its items go, the request stays.
    EXPECT_FALSE(form.remove());
    EXPECT_EQ(ui.last().text,
              "ลบข้อมูลการอ่านผลเซลล์วิทยา Pap Smear ของผู้รับบริการชื่อ นางสมศรี ใจดี โปรดยืนยันการลบข้อมูลนี้");
    EXPECT_EQ(count("SELECT count(*) FROM pap_lab"), 1);
    // Queues the answer that confirms the next question.
    ui.answer(1);
    ASSERT_TRUE(form.remove());
    EXPECT_EQ(count("SELECT count(*) FROM pap_lab"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM pap_lab_sub"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM pap_tran"), 1);
    EXPECT_EQ(form.state(), ResultFormLogic::State::Closed);

    // A laboratory's record/edit after that starts a new result; cancelling it shows none, and
    // its item numbers are not handed out again.
    ASSERT_TRUE(form.edit());
    EXPECT_EQ(form.state(), ResultFormLogic::State::Insert);
    const QString cancelledNumber = form.selections().tranNo(List::Limits, 3);
    form.cancelEntry();
    ASSERT_TRUE(form.edit());
    // Item numbers are compared as strings, so they must sort in issue order; the new first number
    // is above the cancelled last one.
    EXPECT_GT(form.selections().tranNo(List::Limits, 0), cancelledNumber);
    form.cancelEntry();
    EXPECT_EQ(form.state(), ResultFormLogic::State::Closed);
    // After cancelling a new entry, the form holds no request and no limit rows.
    EXPECT_EQ(form.text("TR_NO"), "");
    EXPECT_EQ(form.selections().size(List::Limits), 0);
}

TEST_F(ResultForm, SelfReadEntersOneResultAndCloses) {
    SqlQuery(t.db(),
             "INSERT INTO id_hospital (CODE, TITLE, NAME, AREA) VALUES "
             "('L9', 'โรงพยาบาล', 'ศูนย์', '500101')")
        .exec();
    // Opens for request R-1 with L/77 as the reading unit's number; no lab code is filled in for
    // it.
    form.openSelfRead("R-1", "L/77");
    EXPECT_EQ(form.mode(), ResultFormLogic::Mode::SelfRead);
    EXPECT_EQ(form.state(), ResultFormLogic::State::Insert);
    EXPECT_EQ(form.text("HOSPITAL_LAB_CODE"), "");  // the reading unit is chosen
    form.setLaboratory("L9");
    // The lab name is L9's TITLE and NAME joined by a space.
    EXPECT_EQ(form.text("HOSPITAL_LAB_NAME"), "โรงพยาบาล ศูนย์");
    EXPECT_TRUE(form.labNameWithProvince().startsWith("โรงพยาบาล ศูนย์ จ."));
    // Adequacy 030 with reject detail 031 needs no category, so this save passes without one.
    form.setAdequacy("030");
    form.setText("ADEQUACY_REJECT", "031");
    form.setStaff(ResultFormLogic::Staff::Screener, "S1");
    form.setDateText("REPORT_DATE", "15/06/2567");
    ASSERT_TRUE(form.saveEntry()) << ui.texts().join(" | ").toStdString();
    // A successful self-read save asks for the screen to close.
    EXPECT_TRUE(form.closeRequested());
    EXPECT_EQ(form.fullResultNo(), form.text("TRAN_NO") + " <L/77>");
    // The unit's number L/77 is stored in CATE_100 and shown after the result number in angle
    // brackets.
    EXPECT_EQ(scalar(t.db(), "SELECT CATE_100 FROM pap_lab").toString(), "L/77");
}

TEST_F(ResultForm, UnreadableDatesAndLongCytoNumbersKeepWhatWasThere) {
    ASSERT_TRUE(form.findByNumber("R-1"));
    form.setText("CYTO_NO", "L-1");
    // An 11-character CYTO_NO is refused with a dialog, and the earlier value is kept.
    form.setText("CYTO_NO", "12345678901");
    EXPECT_EQ(form.text("CYTO_NO"), "L-1");
    EXPECT_EQ(ui.last().kind, "dlg1");
    // 31/02 is not a valid date: setDateText returns false, shows an error and leaves REPORT_DATE
    // invalid, while RECEIVE_DATE keeps its default.
    EXPECT_FALSE(form.setDateText("REPORT_DATE", "31/02/2567"));
    EXPECT_EQ(ui.last().kind, "error");
    EXPECT_FALSE(form.date("REPORT_DATE").isValid());
    EXPECT_EQ(form.date("RECEIVE_DATE"), QDate(2024, 6, 10));
}

}  // namespace

namespace {

TEST_F(ResultForm, HandOffsToOtherScreens) {
    // No request: history asks for a client, nothing opens.
    form.history();
    EXPECT_EQ(ui.last().text, "โปรดเลือกผู้มารับบริการ  ");
    ASSERT_TRUE(form.findByNumber("R-1"));
    // cancelEntry ends the entry that the find started, and loadRequest then loads R-1 again.
    form.cancelEntry();
    form.loadRequest("R-1");
    form.viewRequest();
    const screens::RequestViewDialog::Args viewed =
        openedWith<screens::RequestViewDialog>(ui.last());
    EXPECT_EQ(viewed.mode, screens::RequestViewDialog::Mode::RequestOnly);
    EXPECT_EQ(viewed.trNo, "R-1");
    form.history();
    // The history screen is opened for the request's ID_NO.
    EXPECT_EQ(openedWith<screens::ClientHistoryDialog>(ui.last()).idNo, "3500000000019");
    // Queues the facility header as the print choice. print then opens the report screen with that
    // choice and returns the same arguments.
    ui.answerScreen<screens::PrintChoiceDialog>({PrintHeader::Facility, false});
    const std::optional<screens::PrintCytologyReport::Args> printed = form.print();
    // shown[size - 2] is the choice screen, shown just before the report screen.
    EXPECT_EQ(openedWith<screens::PrintChoiceDialog>(ui.shown[ui.shown.size() - 2]).caption,
              "พิมพ์ Cytologic Report");
    const screens::PrintCytologyReport::Args report =
        openedWith<screens::PrintCytologyReport>(ui.last());
    EXPECT_EQ(report.trNo, "R-1");
    EXPECT_EQ(report.header, PrintHeader::Facility);
    ASSERT_TRUE(printed);
    EXPECT_EQ(printed->trNo, report.trNo);
    EXPECT_EQ(printed->header, report.header);
    const qsizetype before = ui.shown.size();
    // No answer is queued this time, so the choice is cancelled, only that one screen is added,
    // and print returns nothing.
    EXPECT_FALSE(form.print());  // the choice cancelled: nothing printed
    EXPECT_EQ(ui.shown.size(), before + 1);
    form.defineStaff(ResultFormLogic::Staff::Patho);
    EXPECT_EQ(openedWith<screens::LabStaffRegister>(ui.last()).staff,
              screens::LabStaffRegister::Staff::Patho);
    form.defineRecommendations();
    EXPECT_EQ(openedWith<screens::CodeListEditor>(ui.last()).listType, "RECOM");

    // A slide without a request: the request form with the unit's number, then the search by
    // the new request's number loads it.
    SqlQuery(t.db(),
             "INSERT INTO pap_tran (TR_NO, MANUAL_NO, OBTAIN_DATE) VALUES ('R-2', 'U-9', "
             "'2024-06-12')")
        .exec();
    // Two answers are queued in order: U-9 for the input prompt, then R-2 from the request form.
    ui.answer(QStringLiteral("U-9"));
    ui.answerScreen<screens::RequestForm>({"R-2"});
    ASSERT_TRUE(form.addRequest());
    // The prompt was shown second to last, just before the request form.
    const Shown& input = ui.shown[ui.shown.size() - 2];
    EXPECT_EQ(input.caption, "เพิ่มข้อมูลการตรวจ Pap Smear เอง");
    const screens::RequestForm::Args manual = openedWith<screens::RequestForm>(ui.last());
    EXPECT_EQ(manual.mode, screens::RequestForm::Mode::Manual);
    EXPECT_EQ(manual.manualNo, "U-9");
    // The new request R-2 is loaded, and a result entry is started for it.
    EXPECT_EQ(form.fullRequestNo(), "R-2 <U-9>");
    EXPECT_EQ(form.state(), ResultFormLogic::State::Insert);

    // A name that finds no one shows the search; OK on no row asks to choose.
    ui.answerScreen<screens::ResultSearchDialog>({""});
    // The search screen returns an empty row. Pressing OK on no row shows a message asking to
    // choose, which is why the search is second to last.
    EXPECT_FALSE(form.findByName("ก"));
    EXPECT_EQ(openedWith<screens::ResultSearchDialog>(ui.shown[ui.shown.size() - 2]).firstName,
              "ก");
    EXPECT_EQ(ui.last().caption, "บันทึกผลอ่านเซลล์วิทยา");
    EXPECT_EQ(ui.last().text, "โปรดเลือกข้อมูลที่ต้องการบันทึก");
}

}  // namespace
