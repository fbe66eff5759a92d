// Every statement the program runs that a path without a screen reaches - the reports of the
// catalogue with their lists, drill-downs and orders, every search with each of its criteria and
// orders, the forms' and the registers' loads, saves and deletes, the exchange selections -
// gathered while the program works on a small demo register, then prepared one by one on a fresh
// database of the same engine. A statement that names a column or a table the schema does not have,
// or that the engine cannot read, fails here with its text, on SQLite and on PostgreSQL alike,
// whether or not the path that runs it meets a row in the other tests.
#include "DemoData.h"
#include "cytology/CytologyPrintouts.h"
#include "cytology/ResultFormLogic.h"
#include "cytology/ResultSearchDialogLogic.h"
#include "exchange/ExportFormLogic.h"
#include "exchange/ExportSelection.h"
#include "followup/FollowUpFormLogic.h"
#include "frozenclock.h"
#include "platform/SqlQuery.h"
#include "platform/StatementLog.h"
#include "platform/ThaiCalendar.h"
#include "population/NameSearchDialogLogic.h"
#include "population/PopulationFormLogic.h"
#include "population/PopulationSearchDialogLogic.h"
#include "records/Screens.h"
#include "reports/HpvAnalysisFormLogic.h"
#include "reports/LabQualityFormLogic.h"
#include "reports/PapAnalysisFormLogic.h"
#include "reports/ProgrammeIndicatorsFormLogic.h"
#include "reports/RecallListFormLogic.h"
#include "reports/ReportCatalogue.h"
#include "reports/SafetyNetFormLogic.h"
#include "reports/ViaAnalysisFormLogic.h"
#include "requests/ClientHistoryDialogLogic.h"
#include "requests/RequestFormLogic.h"
#include "requests/RequestSearchDialogLogic.h"
#include "requests/RequestViewDialogLogic.h"
#include "scriptedinteraction.h"
#include "setup/AreaPickerLogic.h"
#include "setup/CodeListEditorLogic.h"
#include "setup/HospitalPickerLogic.h"
#include "setup/HospitalRegisterFormLogic.h"
#include "setup/LocalHospitalFormLogic.h"
#include "setup/SiteIdentityLogic.h"
#include "setup/StaffRegisterLogic.h"
#include "testdb.h"
#include "validrequest.h"
#include "via/ViaFormLogic.h"
#include "via/ViaFormPrintout.h"
#include "via/ViaSearchDialogLogic.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <functional>
#include <memory>
#include <vector>

using namespace velmora;
using namespace velmora::test;

namespace {

// Rows of the demo register the forms open, looked up before anything listens.
struct DemoRows {
    QDate today;  // the day after the last smear, when the clock stops
    // The site's organisation code from its settings; the screening pick and several criteria are
    // narrowed to it.
    QString site;
    QString performer;          // a smear taker of the site's list
    QString reported, pending;  // a request with a result, and one without
    QString womanWithHistory;   // the ID of a woman referred and treated
    QString screening;          // a VIA screening of the site
    QString member, memberId;   // a woman of the population register
    QString stranger;           // the ID of a woman with requests, not in the register
    QString lab;                // a reading laboratory
};

// First column of the first row as text, empty when the statement meets no row, which the test
// checks before driving anything.
QString first(const QSqlDatabase& db, const QString& sql) {
    return scalar(db, sql).toString();
}

// Each key takes the lowest match under its ORDER BY, so the same demo register always yields the
// same rows.
DemoRows demoRows(DataModule& dm) {
    const QSqlDatabase db = dm.db();
    DemoRows r;
    // A last smear on day D makes today D plus one, so every demo row lies in the past of the
    // frozen clock.
    r.today = dateFromDb(scalar(db, "SELECT MAX(OBTAIN_DATE) FROM pap_tran")).addDays(1);
    r.site = dm.site().orgCode();
    r.performer =
        first(db, "SELECT ID_CODE FROM id_setup WHERE ID_TYPE = 'PER_CODE' ORDER BY ID_CODE");
    r.reported = first(db, "SELECT TR_NO FROM pap_lab ORDER BY TR_NO");
    r.pending = first(db,
                      "SELECT TR_NO FROM pap_tran WHERE TR_NO NOT IN (SELECT TR_NO FROM pap_lab) "
                      "ORDER BY TR_NO");
    // Prefer a referred woman who also has treatment activity, so her history meets both kinds of
    // row; otherwise any referred woman.
    r.womanWithHistory = first(db,
                               "SELECT ID_NO FROM refer_tran WHERE ID_NO IN "
                               "(SELECT ID_NO FROM pap_activity) ORDER BY ID_NO");
    if (r.womanWithHistory.isEmpty())
        r.womanWithHistory = first(db, "SELECT ID_NO FROM refer_tran ORDER BY ID_NO");
    r.screening =
        scalar(db, "SELECT TR_NO FROM via_tran WHERE HOSPITAL_CODE = ? ORDER BY TR_NO", {r.site})
            .toString();
    r.member = first(db, "SELECT POP_NO FROM pop_tran ORDER BY POP_NO");
    // Same ordering as the line above, so the ID belongs to the member chosen there.
    r.memberId = first(db, "SELECT ID_NO FROM pop_tran ORDER BY POP_NO");
    // The IS NOT NULL matters: a single NULL in a NOT IN list makes the test unknown for every
    // row, and the query would return nothing.
    r.stranger = first(db,
                       "SELECT ID_NO FROM pap_tran WHERE ID_NO NOT IN (SELECT ID_NO FROM pop_tran "
                       "WHERE ID_NO IS NOT NULL) ORDER BY ID_NO");
    // The laboratory of the lowest-numbered result, the same row that gave the reported request.
    r.lab = first(db, "SELECT HOSPITAL_LAB_CODE FROM pap_lab ORDER BY TR_NO");
    return r;
}

// ---- the reports ----

void driveReports(DataModule& dm, const DemoRows& demo) {
    // Any question the report logic asks goes to this scripted interaction; nothing is queued for
    // it here.
    ScriptedInteraction ui;
    // Each report with no criterion, then with every criterion it reads.
    ReportArguments every;
    // The dated criteria span three years back from the demo's today, the same window the searches
    // and the exchange use below.
    every.from = demo.today.addYears(-3);
    every.to = demo.today;
    every.readFrom = demo.today.addYears(-3);
    every.readTo = demo.today;
    every.unit = demo.site;
    every.perform = demo.performer;
    every.lab = demo.lab;
    // S1 serves as the staff code for all three staff criteria.
    every.screener = every.cyto = every.patho = QStringLiteral("S1");
    every.provider = demo.performer;
    // Years here are in the Thai Buddhist era, 543 ahead of the Gregorian year.
    every.year = demo.today.year() + 543;
    every.interval = 3;
    every.days = QStringLiteral("30");
    every.reportFrom = demo.today.addYears(-3);
    every.reportTo = demo.today;
    every.method = QStringLiteral("S");
    // Each catalogue entry runs twice: with only the year, leaving every other criterion empty,
    // then with all of them, so both branches of each optional condition reach the log.
    for (const ReportEntry& entry : reportCatalogue())
        for (const ReportArguments& args : {ReportArguments{.year = every.year}, every})
            reportLines(entry, dm, ui, args);

    // The Pap smear reports' lists, orders and the level under each summary row.
    for (const QString& name : PapAnalysisFormLogic::reportNames()) {
        PapAnalysisFormLogic form(dm, ui);
        PapReportRun run;
        run.reportName = name;
        run.reportYear = demo.today.year() + 543;
        // A report that does not run on these rows is skipped rather than failing the test; only
        // its statements matter here.
        if (!form.runReport(run))
            continue;
        // A list report has no summary: it is counted, then ordered by each field of the request,
        // referral and treatment column sets.
        if (form.isList()) {
            // Calls such as rowCount and count are made for the statements behind them; their
            // values are not checked.
            form.search();
            form.rowCount();
            for (const QVector<SearchColumn>* columns :
                 {&PapAnalysisFormLogic::requestColumns(), &PapAnalysisFormLogic::referralColumns(),
                  &PapAnalysisFormLogic::treatmentColumns()})
                for (const SearchColumn& c : *columns)
                    form.sortByField(c.field);
            continue;
        }
        for (const SummaryColumn& c : form.summaryColumns())
            form.sortByField(c.field);
        // Each summary row is drilled into, and each item of its breakdown when the report has
        // one.
        for (int row = 0; row < form.summary().rows.size(); ++row) {
            form.showRequestsOf(row);
            form.drillDown().count();
            if (!form.hasBreakdown())
                continue;
            for (int item = 0; item < form.breakdown().rows.size(); ++item) {
                form.showRequestsOfItem(item);
                form.drillDown().count();
            }
        }
    }

    // The VIA reports likewise.
    for (const ReportEntry& entry : reportCatalogue()) {
        // Only the catalogue's VIA entries; the VIA logic runs them by their key.
        if (entry.tab != ReportTab::Via)
            continue;
        ViaAnalysisFormLogic form(dm, ui);
        ViaReportRun run;
        run.reportName = entry.key;
        if (!form.runReport(run))
            continue;
        if (form.isList()) {
            form.search();
            form.rowCount();
            for (const SearchColumn& c : ViaAnalysisFormLogic::listColumns())
                form.sortByField(c.field);
            continue;
        }
        for (const SummaryColumn& c : form.summaryColumns())
            form.sortByField(c.field);
        for (int row = 0; row < form.summary().rows.size(); ++row) {
            form.showScreeningsOf(row);
            form.drillDown().count();
        }
    }

    // The HPV analyses likewise, the tests behind a row read too.
    for (const QString& name : HpvAnalysis::reportNames()) {
        // The HPV report names come from the analysis itself, not from the catalogue.
        HpvAnalysisFormLogic form(dm, ui);
        HpvReportRun run;
        run.reportName = name;
        if (!form.runReport(run))
            continue;
        if (form.isList()) {
            form.rowCount();
            for (const SearchColumn& c : HpvAnalysisFormLogic::listColumns())
                form.sortByField(c.field);
            continue;
        }
        for (const SummaryColumn& c : form.summaryColumns())
            form.sortByField(c.field);
        for (int row = 0; row < form.summary().rows.size(); ++row) {
            form.showTestsOf(row);
            form.drillDown().count();
            form.drillDown().fetchAll();
        }
    }

    // The programme's lists as their windows page through them.
    SafetyNetFormLogic safetyNet(dm, ui);
    // The safety net runs only when criteria can be made from an empty input.
    if (const auto criteria = safetyNet.criteriaOf({}); criteria && safetyNet.run(*criteria)) {
        safetyNet.search();
        safetyNet.rowCount();
    }
    RecallListFormLogic recall(dm, ui);
    // The recall list takes its run from the year alone.
    if (recall.run(recallRunOf(dm, {.year = every.year.value()}))) {
        recall.search();
        recall.rowCount();
    }

    // The laboratory's quality at each level, with the results under each row.
    LabQualityFormLogic quality(dm, ui);
    if (quality.run(LabQualityRun{}))
        for (const QualityLevel level : kQualityLevels) {
            quality.setLevel(level);
            for (int row = 0; row < quality.rows().size(); ++row) {
                quality.showResultsOf(row);
                quality.drillDown().count();
            }
        }

    // The programme indicators with the women, requests or HPV tests behind each figure, over
    // every date and over a period at the site.
    for (const IndicatorRun& run : {indicatorRunOf(dm, {.year = every.year.value()}),
                                    indicatorRunOf(dm, {.year = every.year.value(),
                                                       .from = every.from,
                                                       .to = every.to,
                                                       .unit = demo.site})}) {
        // Each indicator run gets its own form, so the second starts with no state left by the
        // first.
        ProgrammeIndicatorsFormLogic indicators(dm, ui);
        if (!indicators.run(run))
            continue;
        for (int row = 0; row < indicators.summary().rows.size(); ++row)
            for (const bool numerator : {true, false}) {
                indicators.showMembersOf(row, numerator);
                indicators.drillDown().count();
            }
    }
}

// ---- the searches ----

// A search as its dialog runs it: counted, then ordered by each column title.
void searchEveryWay(SearchLogic& search, int columns) {
    // Searching comes first so each order applies to a result; a column that will not sort returns
    // false and its count is not run again.
    search.search();
    search.rowCount();
    for (int c = 0; c < columns; ++c)
        if (search.sortByColumn(c))
            search.rowCount();
}

void driveSearches(DataModule& dm, const DemoRows& demo) {
    ScriptedInteraction ui;
    {
        RequestSearchDialogLogic search(dm, ui);
        search.open();
        // Column count from the dialog's static column list; the VIA search below passes 0 and is
        // never sorted.
        const int columns = int(RequestSearchDialogLogic::columns().size());
        searchEveryWay(search, columns);
        // Every criterion at once; single letters for the names keep the name conditions in the
        // statement.
        search.criteria = {.trNo = demo.reported,
                           .firstName = QStringLiteral("ส"),
                           .lastName = QStringLiteral("ใ"),
                           .from = demo.today.addYears(-3),
                           .to = demo.today,
                           .hospitalCode = demo.site,
                           .resultStatus = RequestSearchCriteria::WithResult,
                           .targetOnly = true};
        searchEveryWay(search, columns);
        // The other branch: all dates and requests without a result, the rest left empty.
        search.criteria = {.allDates = true, .resultStatus = RequestSearchCriteria::WithoutResult};
        searchEveryWay(search, columns);
    }
    {
        ResultSearchDialogLogic search(dm, ui);
        search.open();
        const int columns = int(ResultSearchDialogLogic::columns().size());
        searchEveryWay(search, columns);
        search.criteria = {.trNo = demo.reported,
                           .firstName = QStringLiteral("ส"),
                           .lastName = QStringLiteral("ใ"),
                           .allDates = true,
                           .hospitalCode = demo.site,
                           .resultStatus = RequestSearchCriteria::WithResult,
                           .targetOnly = true};
        // Criteria shared with the request search, plus the result search's own number and
        // report-date range.
        search.cytoNo = QStringLiteral("1");
        search.allReportDates = false;
        search.reportFrom = demo.today.addYears(-3);
        search.reportTo = demo.today;
        searchEveryWay(search, columns);
    }
    {
        ViaSearchDialogLogic search(dm, ui);
        search.open();
        searchEveryWay(search, 0);
        search.viaNo = QStringLiteral("1");
        search.firstName = QStringLiteral("ส");
        search.lastName = QStringLiteral("ใ");
        search.allDates = true;
        searchEveryWay(search, 0);
    }
    {
        PopulationSearchDialogLogic search(dm, ui);
        const int columns = int(PopulationSearchDialogLogic::columns().size());
        searchEveryWay(search, columns);
        search.idNo = demo.memberId;
        search.firstName = QStringLiteral("ส");
        search.lastName = QStringLiteral("ใ");
        searchEveryWay(search, columns);
    }
    {
        NameSearchDialogLogic search(dm, ui);
        search.setCriterion(QString());
        search.setCriterion(QStringLiteral("ส"));
        search.rowCount();
    }
}

// ---- the forms ----

void driveRequestForm(DataModule& dm, const DemoRows& demo) {
    ScriptedInteraction ui;
    RequestFormLogic form(dm, ui);
    form.open();
    form.load(demo.reported);
    form.selfRead();
    // A new request of a woman the register knows: her links, then the save and the register.
    form.add();
    fillValidRequest(form, demo.performer);
    form.setDateText(QStringLiteral("LMP"), thaiDateText(demo.today.addMonths(-1)));
    form.setText(QStringLiteral("PAP_NO"), QStringLiteral("X1"));
    form.leavePapNo();
    form.leaveUnit();
    form.setText(QStringLiteral("ID_NO"), demo.memberId);
    form.leaveIdNo();
    // Saved first, so the population link, the edit and the second save work on a stored row.
    form.saveEntry();
    form.makePopulationMember();
    form.edit();
    form.setText(QStringLiteral("TEL_NO"), QStringLiteral("0812345678"));
    form.saveEntry();
    // The answer is queued before remove, so the question remove asks is answered with 1.
    ui.answer(1);
    form.remove();
    // A woman the register does not know, written into it.
    form.add();
    fillValidRequest(form, demo.performer);
    form.setDateText(QStringLiteral("LMP"), thaiDateText(demo.today.addMonths(-1)));
    form.leaveIdNo();
    form.setText(QStringLiteral("AREA_CODE"), QStringLiteral("10010100"));
    form.makePopulationMember();
    // The second request is cancelled, so only the first ever reaches the table, and that one was
    // removed above.
    form.cancelEntry();

    RequestViewDialogLogic view(dm, ui);
    view.open(demo.reported, RequestViewDialogLogic::Mode::All);
    ClientHistoryDialogLogic history(dm, ui);
    history.open(demo.womanWithHistory);
    // The printouts build from the stored request, running their own reads; their output is
    // discarded.
    RequestFormPrintout::filled(dm, demo.reported, PrintHeader::Programme);
    CytologyReportPrintout::build(dm, demo.reported, PrintHeader::Programme);
}

void driveResultForm(DataModule& dm, const DemoRows& demo) {
    ScriptedInteraction ui;
    ResultFormLogic form(dm, ui);
    form.open();
    // The reported request is loaded, edited and saved unchanged, then removed after a queued
    // answer.
    form.findByNumber(demo.reported);
    form.labNameWithProvince();
    form.edit();
    form.saveEntry();
    form.history();
    ui.answer(1);
    form.remove();
    // A request without a result: a new one, filled and saved.
    form.findByNumber(demo.pending);
    form.findByName(QStringLiteral("ส"));
    form.findByNumber(demo.pending);
    form.setLaboratory(demo.lab);
    form.setStaff(ResultFormLogic::Staff::Screener, QStringLiteral("S1"));
    form.setAdequacy(BethesdaSelections::kSatisfactory);
    form.setText(QStringLiteral("ADEQUACY_PRESENCE"), QStringLiteral("011"));
    form.setCategory(QStringLiteral("100"));
    form.suggestRecommendation();
    form.setRecommend(QStringLiteral("1"));
    form.setDateText(QStringLiteral("RECEIVE_DATE"), thaiDateText(demo.today));
    form.setDateText(QStringLiteral("REPORT_DATE"), thaiDateText(demo.today));
    form.saveEntry();
    form.cancelEntry();
    // The self-read entry for the pending request is opened and cancelled without saving.
    form.openSelfRead(demo.pending, QStringLiteral("R-1"));
    form.cancelEntry();
}

void driveViaForm(DataModule& dm, const DemoRows& demo) {
    ScriptedInteraction ui;
    ViaFormLogic form(dm, ui);
    form.open();
    form.load(demo.screening);
    form.edit();
    form.saveEntry();
    // The printout is built while the screening still exists, before the queued answer lets remove
    // delete it.
    ViaFormPrintout::build(dm, demo.screening);
    ui.answer(1);
    form.remove();
    form.add();
    form.setText(QStringLiteral("ID_NO"), demo.memberId);
    form.leaveIdNo();
    // Queued for the population search that pickFromPopulation opens, returning the member's ID.
    ui.answerScreen<screens::PopulationSearchDialog>({.idNo = demo.memberId});
    form.pickFromPopulation();
    form.setText(QStringLiteral("PERFORM_CODE"), demo.performer);
    form.leavePerformer();
    form.setText(QStringLiteral("REFER_TO_HOS"), demo.site);
    form.leaveReferHospital();
    form.setText(QStringLiteral("DIAG_HOS"), demo.site);
    form.leaveDiagHospital();
    // A new screening saved with a performer and both hospitals set to the site.
    form.saveEntry();
}

void driveFollowUpForm(DataModule& dm, const DemoRows& demo) {
    ScriptedInteraction ui;
    FollowUpFormLogic form(dm, ui);
    form.chooseByNumber(demo.reported);
    // Queued for the name search chooseByName opens; it returns the woman with history.
    ui.answerScreen<screens::NameSearchDialog>(
        {.firstName = QStringLiteral("สมศรี"), .idNo = demo.womanWithHistory});
    form.chooseByName(QStringLiteral("ส"));
    // Referral 0 is edited then cancelled, so the edit path's reads run without a write.
    form.startEditReferral(0);
    form.cancelReferral();
    form.startAddReferral();
    ReferralDialogLogic& referral = form.referralDialog();
    referral.setText(QStringLiteral("REFER_TO_HOS"), demo.site);
    referral.leaveHospital();
    referral.setText(QStringLiteral("REASON_CODE"), QStringLiteral("01"));
    referral.leaveReason();
    referral.leavePatent();
    referral.setDateText(thaiDateText(demo.today));
    // The saved referral is then deleted after a queued true.
    form.saveReferral();
    ui.answer(true);
    form.deleteReferral(0);

    form.startAddActivity();
    TreatmentDialogLogic& treatment = form.treatmentDialog();
    treatment.setPlace(QStringLiteral("H"));
    treatment.setText(QStringLiteral("FU_HOSPITAL_CODE"), demo.site);
    treatment.leaveFacility();
    treatment.leaveIcd();
    treatment.leaveMorpho();
    treatment.leaveGrade();
    treatment.leaveResult();
    treatment.addMethod();
    treatment.setMethodCode(0, QStringLiteral("1"));
    // The treatment is saved with one method, coded 1, before the activity is finished.
    treatment.saveEntry();
    form.finishActivity();
    form.startEditActivity(0);
    form.finishActivity();
    ui.answer(true);
    form.deleteActivity(0);
}

void drivePopulationForm(DataModule& dm, const DemoRows& demo) {
    ScriptedInteraction ui;
    PopulationFormLogic form(dm, ui);
    // The member is saved unchanged, then removed; a new member is added with the stranger's ID,
    // which has requests but no register row.
    form.load(demo.member);
    form.edit();
    form.save();
    ui.answer(true);
    form.remove();
    form.add();
    form.setField(QStringLiteral("ID_NO"), demo.stranger);
    form.leaveId();
    form.setField(QStringLiteral("TITLE_CODE"), QStringLiteral("3"));
    form.leaveTitle();
    form.save();
}

// The registers of the setup menu, and the code lists the forms open the editor on.
void driveSetup(DataModule& dm, const DemoRows& demo) {
    // The forms' define calls ask this interaction for the code list editor, and each screen they
    // ask for is kept in openers.shown for the loop below.
    ScriptedInteraction openers;
    RequestFormLogic(dm, openers).defineReasons();
    ResultFormLogic(dm, openers).defineRecommendations();
    FollowUpFormLogic followUp(dm, openers);
    for (const char* type : {"REF_RS", "PATENT", "ICD", "MORPHO", "RES_GRADE", "RESULT"})
        followUp.defineCodes(QString::fromLatin1(type));
    followUp.defineCodes(QStringLiteral("TREAT_FU"), QStringLiteral("1"));
    followUp.defineCodes(QStringLiteral("TREAT_FU"), QStringLiteral("2"));
    PerformerRegisterLogic(dm, openers).definePositions();
    // A separate interaction, so the editors' own prompts do not add to the list being walked.
    ScriptedInteraction ui;
    for (const Shown& opened : openers.shown) {
        // Only screens with the editor's caption; other entries of the list are skipped.
        if (opened.kind != QLatin1String("screen") ||
            opened.caption != screenName<screens::CodeListEditor>())
            continue;
        // The editor opens with the arguments the form asked for, so every code list a form can
        // edit gets an entry added, renamed and removed.
        CodeListEditorLogic editor(dm, ui, openedWith<screens::CodeListEditor>(opened));
        editor.add();
        editor.setEditText(QStringLiteral("รายการทดลอง"));
        editor.save();
        editor.edit();
        editor.setEditText(QStringLiteral("รายการทดลองใหม่"));
        editor.save();
        ui.answer(true);
        editor.remove();
    }

    // Held through the base class so one loop drives the performer register and each laboratory
    // staff list alike.
    std::vector<std::unique_ptr<StaffRegisterLogic>> registers;
    registers.push_back(std::make_unique<PerformerRegisterLogic>(dm, ui));
    using Staff = LabStaffRegisterLogic::Staff;
    for (const Staff staff : {Staff::Screener, Staff::Cyto, Staff::Patho})
        registers.push_back(std::make_unique<LabStaffRegisterLogic>(dm, ui, staff));
    for (const auto& staff : registers) {
        staff->add();
        staff->setName(QStringLiteral("สมใจ รักงาน"));
        staff->setPosition(QStringLiteral("1"));
        staff->save();
        staff->edit();
        staff->setName(QStringLiteral("สมใจ รักดี"));
        staff->save();
        // True is queued for remove's question, so the person added above is deleted again.
        ui.answer(true);
        staff->remove();
    }

    LocalHospitalFormLogic local(dm, ui);
    local.open();
    // Index 0 picks the first entry of the province and district boxes.
    local.setProvince(0);
    local.setDistrict(0);
    local.leaveNameBox(QStringLiteral("โรง"));
    local.tickAll();
    local.copy();
    // Ordered by each column of the local hospital table, named by its text.
    for (const db::Column& c : db::id_hospital_local::columns)
        local.sortBy(c.text());
    local.deleteLine(0);
    local.close();

    HospitalRegisterFormLogic national(dm, ui);
    national.open();
    national.setProvince(0);
    national.add();
    // A hospital code set directly on the form's field, then passed through leaveCode before
    // saving.
    national.editCode = QStringLiteral("99999");
    national.leaveCode();
    national.editName = QStringLiteral("โรงพยาบาลทดลอง");
    national.setArea(QStringLiteral("10010100"));
    national.save();
    // Queued for the prompt findCode asks, then a name for the one findName asks.
    ui.answer(QStringLiteral("99999"));
    national.findCode();
    ui.answer(QStringLiteral("โรงพยาบาล"));
    national.findName();
    ui.answer(true);
    national.remove();

    AreaPickerLogic areas(dm);
    areas.open();
    // The area picker is positioned on the same area code the request and hospital forms were
    // given.
    areas.position(QStringLiteral("10010100"));
    HospitalPickerLogic hospitals(dm);
    hospitals.open();
    hospitals.setGroup(0);
    hospitals.setProvince(0);
    hospitals.findHospital(demo.site);
    HospitalPickerLogic::isHealthOffice(dm, demo.site);

    SiteIdentityLogic site(dm, ui, SiteIdentityLogic::Options{});
    site.open();
    site.leaveCode();
    site.reloadHospitals();
    site.ok();
}

void driveForms(DataModule& dm, const DemoRows& demo) {
    // The forms run in this order on the one register, each with its own interaction, so a queued
    // answer never crosses into another form.
    driveRequestForm(dm, demo);
    driveResultForm(dm, demo);
    driveViaForm(dm, demo);
    driveFollowUpForm(dm, demo);
    drivePopulationForm(dm, demo);
    driveSetup(dm, demo);
}

// ---- the exchange ----

void driveExchange(DataModule& dm, const DemoRows& demo) {
    ScriptedInteraction ui;
    for (const exchange::ExchangeKindDefinition& kind : exchange::exchangeKinds()) {
        exchange::ExportPage page(dm, ui, kind.kind);
        exchange::ExportSelection& s = page.selection();
        s.unit = demo.site;
        // Never exported; a date range of the target group; everything.
        for (int way = 0; way < 3; ++way) {
            s.dateRange = way == 1;
            s.targetGroupOnly = way == 1;
            s.from = demo.today.addYears(-3);
            s.to = demo.today;
            s.all = way == 2;
            page.search();
            page.rowCount();
            // Ticking and reading the ticked and unticked keys run the page's queries for them;
            // exportKeys then selects the keys straight from the database.
            page.tickTargetGroup();
            page.tickedKeys();
            page.untickedKeys();
            exchange::exportKeys(dm.db(), s);
        }
    }
}

// ---- preparing ----

// Statements that read or change rows; the others (settings, transactions) are the engine's
// own words, not the schema's.
bool readsOrWritesRows(const QString& sql) {
    static const QRegularExpression dml(
        QStringLiteral("^\\s*(SELECT|INSERT|UPDATE|DELETE|VALUES|WITH)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return dml.match(sql).hasMatch();
}

// What the engine says preparing `sql`; empty when it takes it. On PostgreSQL the driver
// prepares on the server.
QString refusal(const QSqlDatabase& db, const QString& sql) {
    // Only prepared, never executed, so the fresh database needs no rows and stays unchanged.
    QSqlQuery q(db);
    if (q.prepare(sql))
        return {};
    const QString words = q.lastError().text();
    // An error with no text still counts as a refusal, so a failure is never read as acceptance.
    return words.isEmpty() ? QStringLiteral("refused") : words;
}

// One gathering per area: a name for the trace, the function that drives it, and the statements
// logged while it ran.
struct Area {
    const char* name;
    std::function<void(DataModule&, const DemoRows&)> drive;
    QStringList statements;
};

}  // namespace

TEST(Statements, EveryStatementGatheredPreparesOnAFreshDatabase) {
    // Each area starts with no statements; the loop below fills them.
    QVector<Area> areas = {{"reports", driveReports},
                           {"searches", driveSearches},
                           {"forms", driveForms},
                           {"exchange", driveExchange}};
    {
        // The demo's TestDb is destroyed at the end of this scope, before the fresh one is made.
        TestDb t;
        makeDemo(t.path(),
                 DemoSize{.women = 30,
                          .requests = 60,
                          .results = 45,
                          .via = 15,
                          .referrals = 8,
                          .activities = 8,
                          .hpv = 20},
                 5);
        // makeDemo writes through the database path, so the site settings and code lists are
        // reloaded into the data module.
        t.dm().site().reload();
        t.dm().codes().reload();
        const DemoRows demo = demoRows(t.dm());
        // The clock stays at nine on the demo's today while every area runs, so whatever the forms
        // read from the clock falls on that day.
        const FrozenClock clock(demo.today, QTime(9, 0));
        for (const QString& key : {demo.reported, demo.pending, demo.womanWithHistory,
                                   demo.screening, demo.member, demo.stranger, demo.performer})
            ASSERT_FALSE(key.isEmpty()) << "the demo register lacks a row the forms open";
        for (Area& area : areas) {
            // A log per area, so each statement is reported under the area that ran it.
            const StatementLog log;
            area.drive(t.dm(), demo);
            area.statements = log.statements();
        }
    }

    // A new, empty database of the same engine; preparing against it checks statements against the
    // schema alone.
    TestDb fresh;
    // The engine refuses a misspelt column when preparing, so what follows can fail.
    ASSERT_FALSE(refusal(fresh.db(), "SELECT TR_NUMBER FROM pap_tran WHERE TR_NO = ?").isEmpty());
    for (const Area& area : areas) {
        SCOPED_TRACE(area.name);
        EXPECT_FALSE(area.statements.isEmpty()) << "nothing gathered";
        for (const QString& sql : area.statements)
            if (readsOrWritesRows(sql)) {
                const QString words = refusal(fresh.db(), sql);
                // The engine's words and the statement are both printed, and the loop goes on, so
                // one run lists every refusal.
                EXPECT_TRUE(words.isEmpty()) << words.toStdString() << "\n" << sql.toStdString();
            }
    }
}
