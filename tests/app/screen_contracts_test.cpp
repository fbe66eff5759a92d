// The screens' contracts carry every field there and back through the map under Interaction,
// an empty value as well as a given one, and the menus open their screens with the arguments
// their buttons stand for.
#include "app/MainMenuLogic.h"
#include "cytology/Screens.h"
#include "exchange/Screens.h"
#include "records/Screens.h"
#include "reports/Screens.h"
#include "requests/Screens.h"
#include "scriptedinteraction.h"
#include "setup/Screens.h"
#include "setup/SetupMenuLogic.h"
#include "via/Screens.h"

#include <gtest/gtest.h>

using namespace velmora;
using velmora::test::ScriptedInteraction;

namespace {

// Round-trips each Args sample through argsMap and argsFrom and requires the result to equal the
// sample, so Args must be comparable with ==. SCOPED_TRACE puts the screen's name on any failure.
template <class Screen>
void expectArgsTravel(std::initializer_list<typename Screen::Args> samples) {
    for (const auto& args : samples) {
        SCOPED_TRACE(Screen::name);
        // Any field that argsMap leaves out, or that argsFrom reads back under another key or
        // default, shows up here as an inequality.
        EXPECT_EQ(argsFrom<Screen>(argsMap<Screen>(args)), args);
    }
}

// Like expectArgsTravel but for answers, and it also requires that a cancelled reply reads as no
// answer at all.
template <class Screen>
void expectAnswersTravel(std::initializer_list<typename Screen::Answer> samples) {
    for (const auto& answer : samples) {
        SCOPED_TRACE(Screen::name);
        EXPECT_EQ(answerFrom<Screen>(answerMap<Screen>(answer)), answer);
        // This check does not depend on the sample, so it repeats once per sample.
        EXPECT_EQ(answerFrom<Screen>(ScreenReply::cancel()), std::nullopt);
    }
}

}  // namespace

// Every screen contract is sampled, usually with a default-constructed value next to a filled one,
// so both the defaults and each set field must survive the map.
TEST(ScreenContracts, EveryFieldTravelsThereAndBack) {
    using RequestMode = screens::RequestForm::Mode;
    // Only the Manual mode carries a second field; the other modes leave it empty.
    expectArgsTravel<screens::RequestForm>(
        {{RequestMode::New, {}}, {RequestMode::Edit, {}}, {RequestMode::Manual, "U-9"}});
    // An empty number must come back as an empty answer, not as a cancel.
    expectAnswersTravel<screens::RequestForm>({{"12345-1-00000001"}, {""}});
    expectArgsTravel<screens::ResultForm>(
        {{}, {screens::ResultForm::Mode::SelfRead, "12345-1-00000001", "C/2567-12"}});
    using View = screens::RequestViewDialog::Mode;
    // Each of the three view modes must come back as itself.
    expectArgsTravel<screens::RequestViewDialog>(
        {{"R-1", View::All}, {"R-1", View::RequestOnly}, {"R-1", View::ResultOnly}});
    expectArgsTravel<screens::ClientHistoryDialog>({{"3500000000019"}});
    expectArgsTravel<screens::HpvTestForm>({{"H-2567-00000001"}, {""}});
    expectAnswersTravel<screens::PopulationSearchDialog>({{"P-7", "3500000000019"}});
    // A first name given empty searches every name; one left out searches nothing.
    expectArgsTravel<screens::NameSearchDialog>(
        {{"ค้นหาชื่อ", "ส"}, {std::nullopt, ""}, {std::nullopt, std::nullopt}});
    // Eight fields, the last an integer, next to an all-default answer.
    expectAnswersTravel<screens::NameSearchDialog>(
        {{"บุญมี", "ทองดี", "03", "3500000000019", "07", "02", "2520", 47}, {}});
    // A given code, an empty code and no code are three different arguments, so the map must tell
    // a missing value from an empty one.
    expectArgsTravel<screens::AreaPicker>({{"500101"}, {""}, {std::nullopt}});
    expectAnswersTravel<screens::AreaPicker>({{"500101", "เชียงใหม่", "เมือง", "5001"}});
    expectArgsTravel<screens::PerformerRegister>({{}, {"กำหนดรายชื่อผู้ให้บริการ"}});

    expectAnswersTravel<screens::HospitalPicker>({{"10670", "เมือง", "500100", "สสอ."}});
    using Staff = screens::LabStaffRegister::Staff;
    // Each staff kind must come back as itself.
    expectArgsTravel<screens::LabStaffRegister>({{Staff::Screener}, {Staff::Cyto}, {Staff::Patho}});
    // The query text travels as a plain string field among the others.
    expectArgsTravel<screens::CodeListEditor>({{"select * from ID_SETUP WHERE ID_TYPE = 'TREAT_FU'",
                                                "กำหนดวิธี", "วิธี", "TREAT_FU", "1", 3}});

    expectArgsTravel<screens::RequestSearchDialog>({{}, {true, "R-1", true}});
    expectAnswersTravel<screens::RequestSearchDialog>({{"R-1"}, {""}});
    expectArgsTravel<screens::PrintChoiceDialog>({{}, {"พิมพ์ Cytologic Report"}});
    // Both header kinds, each with a different flag value.
    expectAnswersTravel<screens::PrintChoiceDialog>(
        {{PrintHeader::Programme, false}, {PrintHeader::Facility, true}});
    expectArgsTravel<screens::PrintRequestForm>(
        {{"", PrintHeader::Programme}, {"R-1", PrintHeader::Facility}});
    expectArgsTravel<screens::ResultSearchDialog>({{}, {true, "R-1", "ก"}});
    expectAnswersTravel<screens::ResultSearchDialog>({{"R-1"}});
    expectArgsTravel<screens::PrintCytologyReport>({{"R-1", PrintHeader::Facility}});
    expectAnswersTravel<screens::ViaSearchDialog>({{"V-1"}});
    expectArgsTravel<screens::PrintViaForm>({{"V-1"}});

    // Fourteen fields, four of them dates and one a year, must all survive.
    expectArgsTravel<screens::PapAnalysisForm>(
        {{},
         {"pap_spec", "รายงานสรุป", "pap_no", QDate(2024, 1, 1), QDate(2024, 1, 31),
          QDate(2024, 2, 1), QDate(2024, 2, 29), "H1", "P1", "L1", "S1", "C1", "D1", 2567}});
    expectArgsTravel<screens::ViaAnalysisForm>(
        {{}, {"via_list4", "VIA", "via_no", QDate(2024, 1, 1), QDate(2024, 1, 31), "P1"}});
    // The third sample sets only three fields by name, so defaults and given values are mixed in
    // one sample.
    expectArgsTravel<screens::HpvAnalysisForm>(
        {{},
         {"hpv_list6", "คัดแยก", "", QDate(2024, 1, 1), QDate(2024, 1, 31), QDate(2024, 2, 1),
          QDate(2024, 2, 29), "H1", "L1", "S"},
         {.report = "hpv_list2", .collectTo = QDate(2024, 1, 31), .method = "H"}});
    expectArgsTravel<screens::HpvTestForm>({{}, {"99900-1-00000070"}});
    // No days is the safety net's default; 0 days is a wait of its own.
    expectArgsTravel<screens::SafetyNetForm>(
        {{}, {2567, 4, 0, QDate(2024, 1, 1), QDate(2024, 1, 31), "H1", "L1", "คุณภาพ"}});

    // The records read travel by address, valid while the screen is open.
    const screens::ImportVerify::Args verify{exchange::ExchangeKind::Cyto,
                                             {10, 4, 5, 1},
                                             reinterpret_cast<const exchange::StagedRecords*>(64)};
    // The fields are compared one by one rather than as a whole.
    const auto back = argsFrom<screens::ImportVerify>(argsMap<screens::ImportVerify>(verify));
    EXPECT_EQ(back.kind, verify.kind);
    EXPECT_EQ(back.counts.total, 10);
    EXPECT_EQ(back.counts.fresh, 4);
    EXPECT_EQ(back.counts.same, 5);
    EXPECT_EQ(back.counts.conflict, 1);
    // The records pointer must come back as the same address.
    EXPECT_EQ(back.records, verify.records);
    // Each import mode's answer round-trips; cancel is not checked for this screen.
    for (const auto mode : {exchange::ImportMode::All, exchange::ImportMode::New})
        EXPECT_EQ(answerFrom<screens::ImportVerify>(answerMap<screens::ImportVerify>({mode})),
                  screens::ImportVerify::Answer{mode});
}

// The buttons of the main and setup menus must open their screen with the arguments given below.
TEST(ScreenContracts, MenuButtonsOpenTheirScreensWithTheirArguments) {
    // What the button of that name opens, as its screen is told.
    const auto opened = [](const auto& buttons, const char* name) -> test::Shown {
        // The first button with that name is opened in a fresh interaction, which must show
        // exactly one screen captioned with the button's screen name.
        for (const auto& b : buttons) {
            if (b.name != QLatin1String(name))
                continue;
            ScriptedInteraction ui;
            b.screen.open(ui);
            EXPECT_EQ(ui.shown.size(), 1);
            EXPECT_EQ(ui.last().caption, b.screen.name);
            return ui.last();
        }
        // If no button has that name, the test fails and an empty Shown is returned so the loop
        // goes on.
        ADD_FAILURE() << "no button " << name;
        return {};
    };
    using RequestMode = screens::RequestForm::Mode;
    // The new and edit buttons both open the request form and differ only in its mode.
    for (const auto& [button, mode] :
         {std::pair{"newRequest", RequestMode::New}, std::pair{"editRequest", RequestMode::Edit}}) {
        SCOPED_TRACE(button);
        const test::Shown shown = opened(MainMenuLogic::buttons(), button);
        EXPECT_EQ(test::openedWith<screens::RequestForm>(shown).mode, mode);
    }
    using Staff = screens::LabStaffRegister::Staff;
    // The three staff buttons of the setup menu each open the lab staff register for their own
    // staff kind.
    for (const auto& [button, staff] :
         {std::pair{"screeners", Staff::Screener}, std::pair{"cytotechnologists", Staff::Cyto},
          std::pair{"pathologists", Staff::Patho}}) {
        SCOPED_TRACE(button);
        const test::Shown shown = opened(SetupMenuLogic::buttons(), button);
        EXPECT_EQ(test::openedWith<screens::LabStaffRegister>(shown).staff, staff);
    }
}
