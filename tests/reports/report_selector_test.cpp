// The report selector: its pickers, what it hands to the report forms, the changes the summary,
// referral and follow-up reports make to the criteria and their undoing, the year check, and
// the window driven offscreen.
#include "app/ui/MainMenu.h"
#include "frozenclock.h"
#include "records/SiteSettings.h"
#include "reports/ReportSelectorLogic.h"
#include "reports/ui/ReportScreens.h"
#include "reports/ui/ReportSelector.h"
#include "scriptedinteraction.h"
#include "tablerows.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <functional>
#include <tuple>

using namespace velmora;
using namespace velmora::test;

namespace {

// Item numbers of the Pap smear list, from 0.
constexpr int kList = 0, kAdequacy = 5, kSummary = 10, kReferrals = 11, kFollowUp = 12;

// Each test gets a site database with extra units and staff codes, a clock frozen at 15 June 2024
// and a scripted interaction that records what would be shown. In the Buddhist-era years the year
// boxes use (2024 + 543), that day falls in 2567.
class ReportSelectorTest : public ::testing::Test {
protected:
    ReportSelectorTest() {
        t.setUpSite();
        // Two units whose codes are in the opposite order of their names.
        insertRow(t.db(), "id_hospital_local",
                  {{"CODE", "A1"}, {"NAME", "หนองบัว"}, {"TITLE", "รพ.สต."}});
        // A1 is named หนองบัว and B2 is named กุดจับ, so sorting by name puts B2 first although
        // its code sorts second.
        insertRow(t.db(), "id_hospital_local",
                  {{"CODE", "B2"}, {"NAME", "กุดจับ"}, {"TITLE", "รพ."}});
        // One performer code and three LAB_CODE rows told apart by ID_LOCK. The picker test
        // expects 1 among the screeners, 2 among the cytologists and 3 among the pathologists.
        for (const auto& [type, code, desc, lock] :
             {std::tuple{"PER_CODE", "P1", "สมหญิง", ""}, std::tuple{"LAB_CODE", "S1", "สุดา", "1"},
              std::tuple{"LAB_CODE", "C1", "ชไม", "2"}, std::tuple{"LAB_CODE", "D1", "ดวงใจ", "3"}})
            insertRow(t.db(), "id_setup",
                      {{"ID_TYPE", type}, {"ID_CODE", code}, {"ID_DESC", desc}, {"ID_LOCK", lock}});
        // The pickers are expected to list the rows just inserted, so the cached codes are
        // reloaded after the inserts.
        t.dm().codes().reload();
    }

    // The screens opened, with their arguments.
    QList<Shown> opened() const {
        // Keeps only the entries of kind "screen", leaving out message dialogs, so the lists below
        // count report forms opened.
        QList<Shown> out;
        for (const Shown& s : ui.shown)
            if (s.kind == QLatin1String("screen"))
                out << s;
        return out;
    }

    // The frozen clock sets "today", 2024-06-15, which the expected default dates below rely on.
    FrozenClock clock{QDate(2024, 6, 15), QTime(9, 0)};
    TestDb t;
    ScriptedInteraction ui;
};

// The window's own controls of a kind, not those of the date boxes' drop-down calendars.
template <class T>
QList<T*> controlsOf(QWidget& window) {
    // A drop-down calendar is its own top-level window, so comparing w->window() with the selector
    // drops its controls from the counts.
    QList<T*> out;
    for (T* w : window.findChildren<T*>())
        if (w->window() == &window)
            out << w;
    return out;
}

// Reduces choices to their codes so that the order of a picker can be compared as one list.
QStringList codesOf(const QVector<SelectorChoice>& choices) {
    QStringList out;
    for (const SelectorChoice& c : choices)
        out << c.code;
    return out;
}

}  // namespace

// Each picker starts with an "all" choice (ทั้งหมด) whose code is empty, then its entries. Units
// are listed by name as "name  title", and staff are listed as "code  description", separated by
// two spaces.
TEST_F(ReportSelectorTest, PickersOfferAllFirstThenTheirList) {
    ReportSelectorLogic logic(t.dm(), ui);
    struct Case {
        const char* name;
        QVector<SelectorChoice> choices;
        QStringList codes;
        QString secondText;
    } cases[] = {
        {"units by name", logic.units(), {"", "B2", "A1"}, "กุดจับ  รพ."},
        {"smear takers", logic.performers(), {"", "P1"}, "P1  สมหญิง"},
        {"screeners", logic.screeners(), {"", "S1"}, "S1  สุดา"},
        {"cytologists", logic.cytologists(), {"", "C1"}, "C1  ชไม"},
        {"pathologists", logic.pathologists(), {"", "D1"}, "D1  ดวงใจ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codesOf(c.choices), c.codes);
        // Guards the [1] index below for a picker that came back with only the "all" entry.
        ASSERT_GE(c.choices.size(), 2);
        EXPECT_EQ(c.choices[0].text, QStringLiteral("ทั้งหมด"));
        EXPECT_EQ(c.choices[1].text, c.secondText);
    }
}

// For each case, a fresh selector is set up and run, and exactly one report form must open, with
// the expected caption and arguments. Arguments not in the expected map, such as dates over a
// ticked range, must be absent.
TEST_F(ReportSelectorTest, HandsTheChosenReportAndItsCriteriaToTheReportForm) {
    const QDate today(2024, 6, 15);
    using Setup = std::function<void(ReportSelectorLogic&)>;
    using Pap = screens::PapAnalysisForm;
    using Via = screens::ViaAnalysisForm;
    struct Case {
        const char* name;
        Setup setup;
        QString screen;
        QVariantMap args;  // as the report form's contract writes them
    };
    // In the first case nothing is changed: the first Pap smear list, with both the smear and the
    // reading date pairs on today.
    const Case cases[] = {
        {"the list on today's dates, every picker on all", [](ReportSelectorLogic&) {},
         "PapAnalysisForm",
         argsMap<Pap>({.report = "pap_list1",
                       .title = "รายชื่อผู้รับบริการตรวจ Pap smear (รวมทุกอายุ)",
                       .order = "pap_no",
                       .from = today,
                       .to = today,
                       .readFrom = today,
                       .readTo = today})},
        {"all smear dates ticked, chosen unit and staff",
         [](ReportSelectorLogic& l) {
             // With every smear date ticked, the smear "from" set afterwards is not handed over.
             // The reading pair is still bounded, from 1 Feb to today.
             l.choosePapReport(kAdequacy);
             l.tickAllSmearDates(true);
             l.pap().smear.from = QDate(2024, 1, 1);
             l.pap().read.from = QDate(2024, 2, 1);
             l.pap().unit = "B2";
             l.pap().perform = "P1";
             l.pap().lab = "A1";
             l.pap().screener = "S1";
             l.pap().cyto = "C1";
             l.pap().patho = "D1";
         },
         "PapAnalysisForm",
         argsMap<Pap>({.report = "pap_list9",
                       .title = "รายงานผลทางเซลล์วิทยา  แยกตาม Specimen Adequacy",
                       .order = "PAP_LAB.ADEQUACY",
                       .readFrom = QDate(2024, 2, 1),
                       .readTo = today,
                       .unit = "B2",
                       .perform = "P1",
                       .lab = "A1",
                       .screener = "S1",
                       .cyto = "C1",
                       .patho = "D1"})},
        {"the summary of a year, over all dates",
         [](ReportSelectorLogic& l) {
             // The summary ticks all dates and clears the pickers, so only the report, its title
             // and the year 2566, now a number, are handed over.
             l.choosePapReport(kSummary);
             l.pap().year = "2566";
         },
         "PapAnalysisForm",
         argsMap<Pap>({.report = "pap_spec", .title = "รายงานสรุปผลการดำเนินงาน", .year = 2566})},
        {"referrals to a hospital over referral dates",
         [](ReportSelectorLogic& l) {
             // The unit is set after the report is chosen, so choosing the referral report cannot
             // clear it; the dates handed over are the referral dates, on today.
             l.choosePapReport(kReferrals);
             l.pap().unit = "A1";
         },
         "PapAnalysisForm",
         argsMap<Pap>({.report = "pap_refer",
                       .title = "รายงานการส่งต่อ",
                       .from = today,
                       .to = today,
                       .unit = "A1"})},
        {"the VIA list on today",
         [](ReportSelectorLogic& l) { l.setTab(ReportSelectorLogic::Tab::Via); }, "ViaAnalysisForm",
         argsMap<Via>({.report = "via_list1",
                       .title = "รายชื่อผู้รับบริการตรวจ VIA",
                       .order = "via_no",
                       .from = today,
                       .to = today})},
        {"VIA by provider over all dates, the Pap smear dates no matter",
         [](ReportSelectorLogic& l) {
             // A Pap smear report chosen first has no effect on the VIA hand-over. VIA item 1 is
             // via_list4, and its ticked dates give no from or to.
             l.choosePapReport(kSummary);
             l.setTab(ReportSelectorLogic::Tab::Via);
             l.chooseViaReport(1);
             l.via().dates.all = true;
             l.via().provider = "P1";
         },
         "ViaAnalysisForm",
         argsMap<Via>({.report = "via_list4",
                       .title = "รายชื่อผู้รับบริการตรวจ VIA แยกตามผู้ให้บริการ",
                       .order = "VIA_TRAN.PERFORM_CODE",
                       .provider = "P1"})},
        {"a VIA count by month",
         [](ReportSelectorLogic& l) {
             // Only the start of the month count's range is moved, so "to" stays on today.
             l.setTab(ReportSelectorLogic::Tab::Via);
             l.chooseViaReport(10);
             l.via().dates.from = QDate(2024, 1, 1);
         },
         "ViaAnalysisForm",
         argsMap<Via>({.report = "via_month",
                       .title = "รายงานสรุปจำนวนผู้รับบริการ  แยกรายเดือน",
                       .from = QDate(2024, 1, 1),
                       .to = today})},
        // The follow-up and quality tab hands over only the criteria each report takes.
        {"the recall list of this year on the site's interval",
         [](ReportSelectorLogic& l) { l.setTab(ReportSelectorLogic::Tab::Programme); },
         "RecallListForm", argsMap<screens::RecallListForm>({.year = 2567, .interval = 5})},
        {"the safety net of a unit over report dates, 30 days",
         [](ReportSelectorLogic& l) {
             // Item 1 is the safety net, which takes days, dates and unit but not the lab, so B2
             // is not handed over. Its dates start ticked and have to be unticked for 1 Jan to
             // count.
             l.setTab(ReportSelectorLogic::Tab::Programme);
             l.chooseProgrammeReport(1);
             l.programme().days = 30;
             l.programme().unit = "A1";
             l.programme().lab = "B2";
             l.programme().dates.all = false;  // the whole register at first
             l.programme().dates.from = QDate(2024, 1, 1);
         },
         "SafetyNetForm",
         argsMap<screens::SafetyNetForm>(
             {.days = 30, .from = QDate(2024, 1, 1), .to = today, .unit = "A1"})},
        {"the laboratory quality of a reading unit over every date",
         [](ReportSelectorLogic& l) {
             // Item 2 is the laboratory quality report, which takes the lab and the dates but not
             // the unit. With every date ticked, only the lab is left to hand over.
             l.setTab(ReportSelectorLogic::Tab::Programme);
             l.chooseProgrammeReport(2);
             l.programme().dates.all = true;
             l.programme().unit = "A1";
             l.programme().lab = "B2";
         },
         "LabQualityForm", argsMap<screens::LabQualityForm>({.lab = "B2"})},
        // The HPV DNA tab: collection dates from today, report dates open at first.
        {"the HPV tests collected today",
         [](ReportSelectorLogic& l) { l.setTab(ReportSelectorLogic::Tab::Hpv); }, "HpvAnalysisForm",
         argsMap<screens::HpvAnalysisForm>({.report = "hpv_list1",
                                            .title = "รายชื่อผู้รับการตรวจหาเชื้อ HPV DNA",
                                            .collectFrom = today,
                                            .collectTo = today})},
        {"the HPV triage of a unit's self-sampled tests reported in a period",
         [](ReportSelectorLogic& l) {
             // Item 5 is hpv_list6. Collection dates are ticked off while report dates are bounded
             // from 1 Jan to today, and the self-sampled method is handed over as "S".
             l.setTab(ReportSelectorLogic::Tab::Hpv);
             l.chooseHpvReport(5);
             l.hpv().collected.all = true;
             l.hpv().reported.all = false;
             l.hpv().reported.from = QDate(2024, 1, 1);
             l.hpv().unit = "A1";
             l.hpv().lab = "B2";
             l.hpv().method = HpvMethod::SelfSampled;
         },
         "HpvAnalysisForm",
         argsMap<screens::HpvAnalysisForm>(
             {.report = "hpv_list6",
              .title = "รายงานผลการตรวจคัดแยกของผู้ที่พบเชื้อ HPV ชนิดความเสี่ยงสูงอื่น",
              .reportFrom = QDate(2024, 1, 1),
              .reportTo = today,
              .unit = "A1",
              .lab = "B2",
              .method = "S"})},
        {"the indicators of a year and interval over every smear date",
         [](ReportSelectorLogic& l) {
             // Item 3 is the indicators report. The year text becomes the number 2566, and days,
             // which this report does not take, is left out. No smear dates are handed over
             // because they start ticked.
             l.setTab(ReportSelectorLogic::Tab::Programme);
             l.chooseProgrammeReport(3);
             l.programme().year = "2566";
             l.programme().interval = 3;
             l.programme().days = 10;
         },
         "ProgrammeIndicatorsForm",
         argsMap<screens::ProgrammeIndicatorsForm>({.year = 2566, .interval = 3})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh ScriptedInteraction per case leaves exactly this run's screen in shown.
        ScriptedInteraction seen;
        ReportSelectorLogic logic(t.dm(), seen);
        c.setup(logic);
        // run() returns true once the form has been opened.
        EXPECT_TRUE(logic.run());
        ASSERT_EQ(seen.shown.size(), 1);
        EXPECT_EQ(seen.last().kind, QStringLiteral("screen"));
        EXPECT_EQ(seen.last().caption, c.screen);
        EXPECT_EQ(seen.last().args, c.args);
    }
}

// The analysis form reads back what the selector hands over: ticked dates are no restriction.
TEST_F(ReportSelectorTest, TheAnalysisFormReadsTheHandOverBack) {
    // Arguments produced by the selector are parsed back with papReportRunOf to check that the two
    // agree on what each one means.
    ReportSelectorLogic logic(t.dm(), ui);
    logic.choosePapReport(kAdequacy);
    // With the reading dates ticked, allRead comes back true. The smear pair keeps its start, 1
    // Mar, and today as its end, 15 Jun.
    logic.tickAllReadingDates(true);
    logic.pap().smear.from = QDate(2024, 3, 1);
    logic.pap().screener = "S1";
    PapReportRun run = papReportRunOf(logic.papArguments());
    EXPECT_EQ(run.reportName, QStringLiteral("pap_list9"));
    EXPECT_EQ(run.orderField, QStringLiteral("PAP_LAB.ADEQUACY"));
    EXPECT_FALSE(run.criteria.allDates);
    EXPECT_EQ(run.criteria.dateFrom, QDate(2024, 3, 1));
    EXPECT_EQ(run.criteria.dateTo, QDate(2024, 6, 15));
    EXPECT_TRUE(run.criteria.allRead);
    EXPECT_EQ(run.criteria.screener, QStringLiteral("S1"));
    // No unit was chosen, so the hospital criterion comes back empty.
    EXPECT_TRUE(run.criteria.hospital.isEmpty());

    // Choosing the summary on the same selector then ticks both date groups and hands over the
    // year, 2567.
    logic.choosePapReport(kSummary);
    logic.pap().year = "2567";
    run = papReportRunOf(logic.papArguments());
    EXPECT_EQ(run.reportYear, 2567);
    EXPECT_TRUE(run.criteria.allDates);
    EXPECT_TRUE(run.criteria.allRead);
}

// Every picker is set before a report is chosen. The check is then the first group's caption, the
// unit label, which groups are shown and what the choice cleared or ticked.
TEST_F(ReportSelectorTest, SummaryReferralAndFollowUpChangeTheCriteria) {
    const QString smearCaption = QStringLiteral("วันที่ป้ายเสมียร์/ สถานบริการป้ายเสมียร์/ผู้ป้ายเสมียร์");
    struct Case {
        int item;
        QString caption, unitLabel;
        bool readingShown, performShown, yearShown, allSmear;
    } cases[] = {
        {kList, smearCaption, "สถานบริการป้ายเสมียร์", true, true, false, false},
        {kSummary, smearCaption, "สถานบริการป้ายเสมียร์", false, false, true, true},
        {kReferrals, "วันที่ส่งต่อ / สถานพยาบาลที่ส่งต่อไป", "สถานพยาบาลที่ส่งต่อไป", false, false, false,
         false},
        {kFollowUp, "วันที่ได้รับการรักษา / สถานพยาบาลที่ไปรักษาต่อ", "สถานพยาบาลที่ไปรักษาต่อ", false, false,
         false, false},
    };
    for (const Case& c : cases) {
        // Traced as item + 1, the number the report's list text starts with, for example 13 for
        // kFollowUp.
        SCOPED_TRACE(c.item + 1);
        ReportSelectorLogic logic(t.dm(), ui);
        auto& p = logic.pap();
        p.unit = "A1";
        p.perform = "P1";
        p.lab = "B2";
        p.screener = "S1";
        p.cyto = "C1";
        p.patho = "D1";
        logic.choosePapReport(c.item);
        EXPECT_EQ(p.firstGroupCaption, c.caption);
        EXPECT_EQ(p.unitLabel, c.unitLabel);
        EXPECT_EQ(p.readingGroupShown, c.readingShown);
        EXPECT_EQ(p.performShown, c.performShown);
        EXPECT_EQ(p.yearShown, c.yearShown);
        EXPECT_EQ(p.smear.all, c.allSmear);
        // What is hidden is cleared, so that it restricts nothing unseen.
        EXPECT_EQ(p.read.all, !c.readingShown);
        // Read after the choice, so the values are whatever choosePapReport left behind.
        const QStringList kept = {p.unit, p.perform, p.lab, p.screener, p.cyto, p.patho};
        // The list keeps all six pickers. Each of the other three reports hides the reading group
        // and empties all six, the unit among them, although the unit label stays shown.
        const QStringList expected = c.readingShown
                                         ? QStringList{"A1", "P1", "B2", "S1", "C1", "D1"}
                                         : QStringList{"", "", "", "", "", ""};
        EXPECT_EQ(kept, expected);
    }
}

// A tick that the summary or the referral report made is taken back with the next report; one
// the user made stays.
TEST_F(ReportSelectorTest, TicksAReportMadeAreUndoneTheUsersStay) {
    // Replays a sequence of report choices and tick changes, then checks both "all dates" ticks.
    // For example, summary then referrals leaves smear unticked but reading ticked, because the
    // referral report hides the reading group too.
    enum Step { Choose, TickSmear, TickRead };
    struct Action {
        Step step;
        int value;  // the item, or the tick (1) or untick (0)
    };
    struct Case {
        const char* name;
        QVector<Action> actions;
        bool allSmear, allRead;
    } cases[] = {
        {"summary, then the list", {{Choose, kSummary}, {Choose, kList}}, false, false},
        {"referrals, then the list", {{Choose, kReferrals}, {Choose, kList}}, false, false},
        {"summary, then referrals", {{Choose, kSummary}, {Choose, kReferrals}}, false, true},
        {"summary, referrals, list",
         {{Choose, kSummary}, {Choose, kReferrals}, {Choose, kList}},
         false,
         false},
        {"the user ticked before the summary",
         {{TickSmear, 1}, {TickRead, 1}, {Choose, kSummary}, {Choose, kAdequacy}},
         true,
         true},
        {"the user ticked again under the summary",
         {{Choose, kSummary}, {TickSmear, 0}, {TickSmear, 1}, {Choose, kList}},
         true,
         false},
        {"the user unticked under the summary",
         {{Choose, kSummary}, {TickSmear, 0}, {Choose, kList}},
         false,
         false},
        {"the summary chosen twice", {{Choose, kSummary}, {Choose, kSummary}}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportSelectorLogic logic(t.dm(), ui);
        for (const Action& a : c.actions) {
            // Ticks go through the logic's tick methods rather than setting the fields, so the
            // selector records them as the user's own.
            if (a.step == Choose)
                logic.choosePapReport(a.value);
            else if (a.step == TickSmear)
                logic.tickAllSmearDates(a.value != 0);
            else
                logic.tickAllReadingDates(a.value != 0);
        }
        // A tick the user gave before or after the summary survives a later choice, and a summary
        // chosen twice keeps its ticks.
        EXPECT_EQ(logic.pap().smear.all, c.allSmear);
        EXPECT_EQ(logic.pap().read.all, c.allRead);
    }
}

// The summary's year must be a four-digit Buddhist-era year from 2500 to 2568. Surrounding spaces
// are accepted. A two-digit year, a fraction and a Gregorian year such as 2024 are refused, with a
// red dialog.
TEST_F(ReportSelectorTest, TheSummaryRefusesWhatIsNotAYear) {
    const QString message = QStringLiteral("ปีที่เลือกไม่ถูกต้อง กรุณาระบุปี พ.ศ. 4 หลัก ตั้งแต่ 2500 ถึง 2568");
    struct Case {
        QString text;
        int year;  // 0: refused
    } cases[] = {
        {"2567", 2567}, {" 2566 ", 2566}, {"2500", 2500}, {"2568", 2568}, {"", 0},     {"abc", 0},
        {"67", 0},      {"2499", 0},      {"2569", 0},    {"2567.5", 0},  {"2024", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Each text gets its own selector and recorder, so shown holds a single entry: the form or
        // the dialog.
        ScriptedInteraction seen;
        ReportSelectorLogic logic(t.dm(), seen);
        logic.choosePapReport(kSummary);
        logic.pap().year = c.text;
        // run() reports false when the year is refused and no form opens.
        EXPECT_EQ(logic.run(), c.year != 0);
        ASSERT_EQ(seen.shown.size(), 1);
        if (c.year != 0) {
            EXPECT_EQ(openedWith<screens::PapAnalysisForm>(seen.last()).year, c.year);
        } else {
            // A refused year shows a "dlg1" dialog in the red tone, with the exact message.
            EXPECT_EQ(seen.last().kind, QStringLiteral("dlg1"));
            EXPECT_EQ(seen.last().text, message);
            EXPECT_EQ(seen.last().tone, MessageTone::Red);
        }
    }
    // The year belongs to the summary alone: any other report runs whatever the box holds.
    ReportSelectorLogic logic(t.dm(), ui);
    // The year box holds text no year check accepts, yet the default list report ignores it.
    logic.pap().year = "abc";
    EXPECT_TRUE(logic.run());
    // The fixture's own ui saw nothing until now, since each case above used its own recorder.
    ASSERT_EQ(opened().size(), 1);
    // A report other than the summary gets 0 for the year.
    EXPECT_EQ(openedWith<screens::PapAnalysisForm>(opened()[0]).year, 0);
}

// Drives the selector window offscreen. Three reports are run with the Show button, and the window
// must stay open between them.
TEST_F(ReportSelectorTest, TheWindowRunsOneReportAfterAnother) {
    ReportSelector window(t.dm(), ui);
    // Shown first so that isVisible() below reflects what choosing a report hides.
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("วิเคราะห์ข้อมูล/รายงาน"));
    QTabWidget* tabs = window.tabs();
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Pap Smear"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("VIA"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("ติดตามและคุณภาพ"));
    EXPECT_EQ(tabs->tabText(3), QStringLiteral("HPV DNA"));
    EXPECT_EQ(tabs->currentIndex(), 0);
    // Reads a list widget's item texts in order.
    auto texts = [](QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    };
    // The Pap smear list has 13 items, numbered from 1 in their texts, so index 3 reads "4.".
    ASSERT_EQ(texts(window.papList()).size(), 13);
    EXPECT_EQ(texts(window.papList())[3],
              QStringLiteral("4.รายงานผู้รับบริการ  แยกตามเหตุผลที่มารับบริการ"));
    EXPECT_EQ(texts(window.papList())[12], QStringLiteral("13.รายงานการติดตามผู้ป่วย"));
    ASSERT_EQ(texts(window.viaList()).size(), 12);
    EXPECT_EQ(texts(window.viaList())[7],
              QStringLiteral("8.รายงานการส่งต่อผู้รับบริการ แยกตามหน่วยงานที่ส่งไป"));
    EXPECT_EQ(window.papList()->currentRow(), 0);
    EXPECT_EQ(window.viaList()->currentRow(), 0);
    // The twelve combo boxes across the tabs all start on the "all" choice.
    const QList<QComboBox*> pickers = controlsOf<QComboBox>(window);
    EXPECT_EQ(pickers.size(), 12);
    for (QComboBox* box : pickers) {
        EXPECT_EQ(box->currentText(), QStringLiteral("ทั้งหมด"));
    }

    // The reading group is found by its title, since the window gives no accessor for it.
    QGroupBox* reading = nullptr;
    for (QGroupBox* g : window.findChildren<QGroupBox*>())
        if (g->title() == QStringLiteral("วันที่อ่านผล / สถานบริการอ่านผล/ผู้อ่าน"))
            reading = g;
    ASSERT_NE(reading, nullptr);
    // The Pap smear year, then the third tab's year, interval and days.
    ASSERT_EQ(controlsOf<QSpinBox>(window).size(), 4);
    // The first spin box of the Pap smear tab is the summary year. It starts at 2567, the frozen
    // clock's year.
    QSpinBox* year = tabs->widget(0)->findChild<QSpinBox*>();
    ASSERT_NE(year, nullptr);
    EXPECT_EQ(year->value(), 2567);

    // The summary hides the reading group and shows the year; the list brings them back.
    window.papList()->setCurrentRow(kSummary);
    // Choosing the summary in the list widget must reach the window, so the reading group is
    // hidden and the year box is shown.
    EXPECT_FALSE(reading->isVisible());
    EXPECT_TRUE(year->isVisible());
    year->setValue(2566);
    window.showButton()->click();
    // Going back to the list must show the reading group again and hide the year. The summary's
    // date ticks are undone, so the list runs on today.
    window.papList()->setCurrentRow(kList);
    EXPECT_TRUE(reading->isVisible());
    EXPECT_FALSE(year->isVisible());
    window.showButton()->click();

    // On the VIA tab, row 5 is the report by VIA result.
    tabs->setCurrentIndex(1);
    window.viaList()->setCurrentRow(5);
    window.showButton()->click();

    // Three form openings in click order: the summary, the list and the VIA report.
    const QList<Shown> runs = opened();
    ASSERT_EQ(runs.size(), 3);
    const screens::PapAnalysisForm::Args summary = openedWith<screens::PapAnalysisForm>(runs[0]);
    EXPECT_EQ(summary.report, QStringLiteral("pap_spec"));
    EXPECT_EQ(summary.year, 2566);
    const screens::PapAnalysisForm::Args list = openedWith<screens::PapAnalysisForm>(runs[1]);
    EXPECT_EQ(list.report, QStringLiteral("pap_list1"));
    EXPECT_EQ(list.from, QDate(2024, 6, 15));
    EXPECT_EQ(list.readTo, QDate(2024, 6, 15));
    const screens::ViaAnalysisForm::Args via = openedWith<screens::ViaAnalysisForm>(runs[2]);
    EXPECT_EQ(via.report, QStringLiteral("via_result"));
    EXPECT_EQ(via.title, QStringLiteral("รายงานผู้รับบริการ แยกตามผลการตรวจ VIA"));
    EXPECT_TRUE(window.isVisible()) << "the selector stays for the next report";
}

// The follow-up and quality tab: the criteria its reports take and their checks.
TEST_F(ReportSelectorTest, TheFollowUpTabShowsTheCriteriaOfItsReportAndChecksThem) {
    using State = ReportSelectorLogic::ProgrammeCriteriaState;
    // The recall interval is written to the site settings before the selector is built. The
    // selector then starts with 4 where the default site gives 5.
    t.dm().site().writeInit({{InitColumn::RecallYears, 4}});
    ReportSelectorLogic logic(t.dm(), ui);
    EXPECT_EQ(logic.programme().interval, 4) << "the interval starts at the site's setting";
    // The safety net's days start at 90.
    EXPECT_EQ(logic.programme().days, 90);
    // Which criteria each of the four reports on the third tab shows. The indicators report's
    // dates are smear dates, while the other reports use report dates.
    const struct {
        int item;
        bool year, interval, days, dates, unit, lab;
        QString datesCaption;
    } shown[] = {
        {0, true, true, false, false, true, false, "วันที่รายงานผล"},
        {1, false, false, true, true, true, false, "วันที่รายงานผล"},
        {2, false, false, false, true, false, true, "วันที่รายงานผล"},
        {3, true, true, false, true, true, false, "วันที่ป้ายเสมียร์"},
    };
    for (const auto& c : shown) {
        SCOPED_TRACE(c.item);
        logic.chooseProgrammeReport(c.item);
        const State& p = logic.programme();
        EXPECT_EQ(std::tuple(p.yearShown, p.intervalShown, p.daysShown, p.datesShown, p.unitShown,
                             p.labShown),
                  std::tuple(c.year, c.interval, c.days, c.dates, c.unit, c.lab));
        // The caption is compared only where dates are shown; a hidden caption is not checked.
        if (c.dates) {
            EXPECT_EQ(p.datesCaption, c.datesCaption);
        }
    }

    logic.setTab(ReportSelectorLogic::Tab::Programme);
    // Each case breaks one criterion its report takes. That criterion must be refused with a red
    // dialog captioned with its name: a year below 2500, an empty year, an interval of 0 or 21, no
    // days, or a start after today's end.
    const struct {
        int item;
        std::function<void(State&)> change;
        QString caption;
    } refused[] = {
        {0, [](State& p) { p.year = "2499"; }, "ปีที่เลือก"},
        {3, [](State& p) { p.year = ""; }, "ปีที่เลือก"},
        {0, [](State& p) { p.interval = 0; }, "ระยะห่างการตรวจ"},
        {3, [](State& p) { p.interval = 21; }, "ระยะห่างการตรวจ"},
        {1, [](State& p) { p.days = 0; }, "จำนวนวัน"},
        {2,
         [](State& p) {
             p.dates.all = false;
             p.dates.from = QDate(2024, 6, 16);
         },
         "วันที่"},
    };
    // A new selector for each case, so that earlier changes cannot mix with this one.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.caption.toStdString());
        ScriptedInteraction seen;
        ReportSelectorLogic l(t.dm(), seen);
        l.setTab(ReportSelectorLogic::Tab::Programme);
        l.chooseProgrammeReport(c.item);
        c.change(l.programme());
        EXPECT_FALSE(l.run());
        ASSERT_EQ(seen.shown.size(), 1);
        EXPECT_EQ(seen.last().kind, QStringLiteral("dlg1"));
        EXPECT_EQ(seen.last().caption, c.caption);
        EXPECT_EQ(seen.last().tone, MessageTone::Red);
    }
    // A criterion the report does not take is not checked: the safety net has no year.
    ScriptedInteraction seen;
    // The safety net has no year, so "abc" in the year goes unchecked and the run succeeds.
    ReportSelectorLogic l(t.dm(), seen);
    l.setTab(ReportSelectorLogic::Tab::Programme);
    l.chooseProgrammeReport(1);
    l.programme().year = "abc";
    EXPECT_TRUE(l.run());
}

// Drives the third tab. The days box belongs to the safety net alone, so it is hidden on the
// recall list, and a value set in it is handed over only when that report runs.
TEST_F(ReportSelectorTest, TheWindowsThirdTabRunsItsReports) {
    ReportSelector window(t.dm(), ui);
    window.show();
    window.tabs()->setCurrentIndex(2);
    QListWidget* list = window.programmeList();
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("1.ผู้ที่ถึงกำหนดตรวจ"));
    QSpinBox* days = nullptr;
    // The days box is told apart from the year and interval boxes by its " วัน" suffix.
    for (QSpinBox* box : window.tabs()->widget(2)->findChildren<QSpinBox*>())
        if (box->suffix() == QStringLiteral(" วัน"))
            days = box;
    ASSERT_NE(days, nullptr);
    EXPECT_FALSE(days->isVisible());
    list->setCurrentRow(1);
    EXPECT_TRUE(days->isVisible());
    EXPECT_EQ(days->value(), 90);
    days->setValue(45);
    window.showButton()->click();
    list->setCurrentRow(0);
    EXPECT_FALSE(days->isVisible());
    window.showButton()->click();
    const QList<Shown> runs = opened();
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(openedWith<screens::SafetyNetForm>(runs[0]).days, 45);
    // The recall run after the safety net still gets the site's interval, 5, and the frozen year,
    // 2567.
    const screens::RecallListForm::Args recall = openedWith<screens::RecallListForm>(runs[1]);
    EXPECT_EQ(recall.interval, 5);
    EXPECT_EQ(recall.year, 2567);
}

// Drives the HPV DNA tab with its seven reports and its method picker. Both of its date ranges are
// then checked through the logic.
TEST_F(ReportSelectorTest, TheHpvTabRunsItsReportsAndChecksItsDates) {
    ReportSelector window(t.dm(), ui);
    window.show();
    window.tabs()->setCurrentIndex(3);
    QListWidget* list = window.hpvList();
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    EXPECT_EQ(texts, (QStringList{"1.รายชื่อผู้รับการตรวจ HPV", "2.ผลการตรวจ HPV แยกตามผล",
                                  "3.แยกตามกลุ่มอายุ", "4.แยกตามหน่วยบริการ", "5.แยกตามวิธีเก็บตัวอย่าง",
                                  "6.ผลการตรวจคัดแยก", "7.รายเดือน"}));
    // The method picker: every test, then the two methods.
    QComboBox* method = nullptr;
    // The method picker is the only combo box expected to carry the data "S", which identifies it
    // among the twelve.
    for (QComboBox* box : controlsOf<QComboBox>(window))
        if (box->findData("S") >= 0)
            method = box;
    ASSERT_NE(method, nullptr);
    // Three entries: "all" and the two methods, with "H" chosen below by its data.
    EXPECT_EQ(method->count(), 3);
    method->setCurrentIndex(method->findData("H"));
    list->setCurrentRow(6);
    window.showButton()->click();
    ASSERT_EQ(opened().size(), 1);
    const screens::HpvAnalysisForm::Args months = openedWith<screens::HpvAnalysisForm>(opened()[0]);
    EXPECT_EQ(months.report, "hpv_list7");
    EXPECT_EQ(months.method, "H");
    // Collection dates start on today, while report dates start ticked, so no reportFrom is handed
    // over.
    EXPECT_EQ(months.collectFrom, QDate(2024, 6, 15));
    EXPECT_FALSE(months.reportFrom.isValid());

    // A range that ends before it starts is refused, on either pair of dates; ticked, it is none.
    for (bool reportDates : {false, true}) {
        SCOPED_TRACE(reportDates);
        ScriptedInteraction seen;
        ReportSelectorLogic l(t.dm(), seen);
        l.setTab(ReportSelectorLogic::Tab::Hpv);
        // Either date pair is changed through a reference, so the same steps test both.
        SelectorDates& dates = reportDates ? l.hpv().reported : l.hpv().collected;
        // From 1 Feb to 31 Jan, unticked: an end before the start.
        dates = {QDate(2024, 2, 1), QDate(2024, 1, 31), false};
        EXPECT_FALSE(l.run());
        ASSERT_EQ(seen.shown.size(), 1);
        // The dialog is captioned with the pair that failed, either report dates or collection
        // dates.
        EXPECT_EQ(seen.last().caption, reportDates ? "วันที่รายงานผล" : "วันที่เก็บตัวอย่าง");
        // Once the pair is ticked it is no restriction, so the same range no longer blocks the
        // run.
        dates.all = true;
        EXPECT_TRUE(l.run());
    }
}

// The main menu's "วิเคราะห์ข้อมูล/รายงาน" opens the selector once the report screens are there.
TEST_F(ReportSelectorTest, TheMainMenuButtonOpensTheSelector) {
    // The report screens are registered first; the menu's button opens the selector only once they
    // are there.
    registerReportScreens();
    MainMenu menu(t.dm(), ui);
    QPushButton* button = menu.button(QStringLiteral("reports"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("วิเคราะห์ข้อมูล/รายงาน"));
    EXPECT_TRUE(button->isEnabled());
    // The click opens the ReportSelector screen through the scripted interaction rather than a
    // real window.
    button->click();
    ASSERT_EQ(opened().size(), 1);
    EXPECT_EQ(opened()[0].caption, QStringLiteral("ReportSelector"));
}
