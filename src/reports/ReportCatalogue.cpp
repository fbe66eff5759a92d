/*
 * Builds the fixed table of analysis reports once and answers lookups, option lists and CSV runs
 * for it. makeCatalogue fills the entries for each tab through small builders. It then adds the
 * HPV test list and one laboratory quality entry per reader level, and gives the two VIA lists
 * their own titles and orders. reportOptions names the options each criteria kind takes.
 * reportLines sends an entry by its criteria to a helper, which fills that report's run from
 * ReportArguments and runs the form logic with the given Interaction. The helper returns the
 * form's lines, or nullopt when the run was refused or failed.
 */
#include "ReportCatalogue.h"

#include "HpvAnalysisFormLogic.h"
#include "HpvTestList.h"
#include "LabQualityFormLogic.h"
#include "PapAnalysisFormLogic.h"
#include "ProgrammeIndicatorsFormLogic.h"
#include "RecallListFormLogic.h"
#include "SafetyNetFormLogic.h"
#include "ViaAnalysisFormLogic.h"

#include "Screens.h"
#include "platform/Clock.h"
#include "platform/Guarded.h"
#include "platform/Interaction.h"

#include <algorithm>

namespace velmora {

namespace {

// Every Pap entry opens PapAnalysisForm. order is passed through as given, and is empty for the
// summary, referral and follow-up reports.
ReportEntry pap(const QString& key, const QString& listText, const QString& title,
                const QString& order, ReportCriteria criteria) {
    return {
        key, ReportTab::Pap, listText, title, order, criteria, QStringLiteral("PapAnalysisForm")};
}

// A VIA report's title is its list text without the leading number.
ReportEntry via(const QString& key, const QString& listText) {
    // The title is everything after the first dot, so "10.X" gives "X". Text with no dot is used
    // whole.
    const qsizetype dot = listText.indexOf(QLatin1Char('.'));
    return {key,
            ReportTab::Via,
            listText,
            dot < 0 ? listText : listText.mid(dot + 1),
            QString(),
            ReportCriteria::Via,
            QStringLiteral("ViaAnalysisForm")};
}

ReportEntry programme(const QString& key, const QString& listText, ReportCriteria criteria,
                      const QString& screen) {
    // There is no dot check here: with no dot, indexOf gives -1 and mid(0) keeps the whole text.
    // An empty list text therefore gives an empty title, which the callers below then set.
    const qsizetype dot = listText.indexOf(QLatin1Char('.'));
    return {key,   ReportTab::Programme, listText, listText.mid(dot + 1), QString(), criteria,
            screen};
}

// HPV entries take their title as given and open the HPV analysis screen.
ReportEntry hpvReport(const QString& key, const QString& listText, const QString& title) {
    return {key,
            ReportTab::Hpv,
            listText,
            title,
            QString(),
            ReportCriteria::Hpv,
            screenName<screens::HpvAnalysisForm>()};
}

// Entries keep this order in the list. Keys must be unique, because reportEntry returns the first
// match.
QVector<ReportEntry> makeCatalogue() {
    QVector<ReportEntry> list = {
        pap(QStringLiteral("pap_list1"), QStringLiteral("1.รายชื่อผู้รับบริการ (รวมทุกอายุ)"),
            QStringLiteral("รายชื่อผู้รับบริการตรวจ Pap smear (รวมทุกอายุ)"), QStringLiteral("pap_no"),
            ReportCriteria::PapList),
        pap(QStringLiteral("pap_list2"),
            QStringLiteral("2.รายงานผู้รับบริการ แยกตามกลุ่มเป้าหมายในและนอกพื้นที่"),
            QStringLiteral("รายงานผู้รับบริการตรวจ Pap smear  แยกตามกลุ่มเป้าหมายในและนอกพื้นที่"),
            QStringLiteral("PAP_AGE.FROM_AGE"), ReportCriteria::PapList),
        pap(QStringLiteral("pap_list2_2"), QStringLiteral("3.รายงานผู้รับบริการ แยกตามกลุ่มเป้าหมายในพื้นที่"),
            QStringLiteral("รายงานผู้รับบริการตรวจ Pap smear  แยกตามกลุ่มเป้าหมายในพื้นที่"),
            QStringLiteral("PAP_AGE.FROM_AGE"), ReportCriteria::PapList),
        pap(QStringLiteral("pap_list4"), QStringLiteral("4.รายงานผู้รับบริการ  แยกตามเหตุผลที่มารับบริการ"),
            QStringLiteral("รายงานผู้รับบริการตรวจ Pap smear  แยกตามเหตุผลที่มาตรวจ"),
            QStringLiteral("PAP_TRAN.CHECKUP_OTHER_CODE"), ReportCriteria::PapList),
        pap(QStringLiteral("pap_list5"), QStringLiteral("5.รายงานผู้รับบริการ แยกตามผู้ป้ายเสมียร์"),
            QStringLiteral("รายงานผู้รับบริการตรวจ Pap smear  แยกตามผู้ป้ายเสมียร์"),
            QStringLiteral("PAP_TRAN.PERFORM_CODE"), ReportCriteria::PapList),
        pap(QStringLiteral("pap_list9"),
            QStringLiteral("6.รายงานผลทางเซลล์วิทยา แยกตาม Specimen Adequacy"),
            QStringLiteral("รายงานผลทางเซลล์วิทยา  แยกตาม Specimen Adequacy"),
            QStringLiteral("PAP_LAB.ADEQUACY"), ReportCriteria::PapList),
        pap(QStringLiteral("pap_list10"),
            QStringLiteral("7.รายงานผลทางเซลล์วิทยา แยกตาม General Categorization"),
            QStringLiteral("รายงานผลทางเซลล์วิทยา  แยกตาม General Categorization"),
            QStringLiteral("PAP_LAB.CATE"), ReportCriteria::PapList),
        pap(QStringLiteral("pap_list6"), QStringLiteral("8.รายงานการอ่านผลเซลล์วิทยา แยกตาม Screener"),
            QStringLiteral("รายงานการอ่านผลเซลล์วิทยา  แยกตาม Screener"),
            QStringLiteral("PAP_LAB.SCREENER_CODE"), ReportCriteria::PapList),
        pap(QStringLiteral("pap_list7"),
            QStringLiteral("9.รายงานการอ่านผลเซลล์วิทยา แยกตาม Cytologist"),
            QStringLiteral("รายงานการอ่านผลเซลล์วิทยา  แยกตาม Cytologist"),
            QStringLiteral("PAP_LAB.CYTO_CODE"), ReportCriteria::PapList),
        pap(QStringLiteral("pap_list8"),
            QStringLiteral("10.รายงานการอ่านผลเซลล์วิทยา แยกตาม Pathologist"),
            QStringLiteral("รายงานการอ่านผลเซลล์วิทยา  แยกตาม Pathologist"),
            QStringLiteral("PAP_LAB.PATHO_CODE"), ReportCriteria::PapList),
        pap(QStringLiteral("pap_spec"), QStringLiteral("11.รายงานสรุปผลการดำเนินงาน"),
            QStringLiteral("รายงานสรุปผลการดำเนินงาน"), QString(), ReportCriteria::PapSummary),
        pap(QStringLiteral("pap_refer"), QStringLiteral("12.รายงานการส่งต่อ"),
            QStringLiteral("รายงานการส่งต่อ"), QString(), ReportCriteria::PapFollowUp),
        pap(QStringLiteral("pap_fu"), QStringLiteral("13.รายงานการติดตามผู้ป่วย"),
            QStringLiteral("รายงานการติดตามผู้ป่วย"), QString(), ReportCriteria::PapFollowUp),
        via(QStringLiteral("via_list1"), QStringLiteral("1.รายชื่อผู้รับบริการ")),
        via(QStringLiteral("via_list4"), QStringLiteral("2.รายชื่อผู้รับบริการ แยกตามผู้ให้บริการ")),
        via(QStringLiteral("via_pv"), QStringLiteral("3.รายงานผู้รับบริการ แยกตามผลการตรวจภายใน")),
        via(QStringLiteral("via_cancer"),
            QStringLiteral("4.รายงานผู้รับบริการ แยกตามการสงสัย/ไม่สงสัยมะเร็ง")),
        via(QStringLiteral("via_scj"),
            QStringLiteral("5.รายงานผู้รับบริการ แยกตามการเห็น SCJ ชัดเจน/ไม่ชัดเจน")),
        via(QStringLiteral("via_result"), QStringLiteral("6.รายงานผู้รับบริการ แยกตามผลการตรวจ VIA")),
        via(QStringLiteral("via_cryo"), QStringLiteral("7.รายงานผู้รับบริการ แยกตามการรักษาด้วยวิธีจี้เย็น")),
        via(QStringLiteral("via_refer_hos"),
            QStringLiteral("8.รายงานการส่งต่อผู้รับบริการ แยกตามหน่วยงานที่ส่งไป")),
        via(QStringLiteral("via_refer_reason"),
            QStringLiteral("9.รายงานการส่งต่อผู้รับบริการ แยกตามเหตุผลที่ส่งต่อ")),
        via(QStringLiteral("via_pap"), QStringLiteral("10.รายงานการส่งผู้รับบริการทำ Pap smear")),
        via(QStringLiteral("via_month"), QStringLiteral("11.รายงานสรุปจำนวนผู้รับบริการ  แยกรายเดือน")),
        via(QStringLiteral("via_status"),
            QStringLiteral("12.รายงานสรุปจำนวนผู้รับบริการ  แยกตามเหตุผลที่มารับบริการ")),
        programme(QStringLiteral("recall"), QStringLiteral("1.ผู้ที่ถึงกำหนดตรวจ"),
                  ReportCriteria::Recall, screenName<screens::RecallListForm>()),
        programme(QStringLiteral("safety_net"), QStringLiteral("2.ผลผิดปกติที่ยังไม่ได้ติดตาม"),
                  ReportCriteria::SafetyNet, screenName<screens::SafetyNetForm>()),
        programme(QStringLiteral("lab_quality"), QStringLiteral("3.คุณภาพการอ่านผลของห้องปฏิบัติการ"),
                  ReportCriteria::LabQuality, screenName<screens::LabQualityForm>()),
        programme(QStringLiteral("indicators"), QStringLiteral("4.ตัวชี้วัดการดำเนินงาน"),
                  ReportCriteria::Indicators, screenName<screens::ProgrammeIndicatorsForm>()),
        hpvReport(QStringLiteral("hpv_list1"), QStringLiteral("1.รายชื่อผู้รับการตรวจ HPV"),
                  QStringLiteral("รายชื่อผู้รับการตรวจหาเชื้อ HPV DNA")),
        hpvReport(QStringLiteral("hpv_list2"), QStringLiteral("2.ผลการตรวจ HPV แยกตามผล"),
                  QStringLiteral("รายงานผลการตรวจหาเชื้อ HPV DNA แยกตามผลการตรวจ")),
        hpvReport(QStringLiteral("hpv_list3"), QStringLiteral("3.แยกตามกลุ่มอายุ"),
                  QStringLiteral("รายงานผู้รับการตรวจหาเชื้อ HPV DNA แยกตามกลุ่มอายุ")),
        hpvReport(QStringLiteral("hpv_list4"), QStringLiteral("4.แยกตามหน่วยบริการ"),
                  QStringLiteral("รายงานผู้รับการตรวจหาเชื้อ HPV DNA แยกตามหน่วยบริการ")),
        hpvReport(QStringLiteral("hpv_list5"), QStringLiteral("5.แยกตามวิธีเก็บตัวอย่าง"),
                  QStringLiteral("รายงานผู้รับการตรวจหาเชื้อ HPV DNA แยกตามวิธีเก็บตัวอย่าง")),
        hpvReport(QStringLiteral("hpv_list6"), QStringLiteral("6.ผลการตรวจคัดแยก"),
                  QStringLiteral("รายงานผลการตรวจคัดแยกของผู้ที่พบเชื้อ HPV ชนิดความเสี่ยงสูงอื่น")),
        hpvReport(QStringLiteral("hpv_list7"), QStringLiteral("7.รายเดือน"),
                  QStringLiteral("รายงานสรุปจำนวนการตรวจหาเชื้อ HPV DNA แยกรายเดือน")),
    };
    // The list of HPV tests is read as CSV; on screen the HPV search lists them.
    ReportEntry hpvTests = programme(QStringLiteral("hpv_tests"), QString(),
                                     ReportCriteria::HpvTests, QStringLiteral("HpvSearchDialog"));
    // Its list text is empty, so the builder leaves the title empty and it is set here.
    hpvTests.title = QStringLiteral("รายชื่อการตรวจ HPV DNA");
    list.append(hpvTests);
    // The two VIA lists have titles and orders of their own.
    for (ReportEntry& e : list) {
        if (e.key == QLatin1String("via_list1")) {
            e.title = QStringLiteral("รายชื่อผู้รับบริการตรวจ VIA");
            e.order = QStringLiteral("via_no");
        } else if (e.key == QLatin1String("via_list4")) {
            e.title = QStringLiteral("รายชื่อผู้รับบริการตรวจ VIA แยกตามผู้ให้บริการ");
            e.order = QStringLiteral("VIA_TRAN.PERFORM_CODE");
        }
    }
    // The readers' laboratory quality: the laboratory's window shows them by its level choice.
    for (QualityLevel level : kQualityLevels) {
        if (level == QualityLevel::Laboratory)
            continue;
        ReportEntry reader =
            programme(LabQualityFormLogic::reportKey(level), QString(), ReportCriteria::LabQuality,
                      screenName<screens::LabQualityForm>());
        reader.title = QStringLiteral("คุณภาพการอ่านผลของห้องปฏิบัติการ");
        list.append(reader);
    }
    return list;
}

// Today's year in the Buddhist era: the Gregorian year plus 543.
int thisYear() {
    return Clock::today().year() + 543;
}

// The title falls back to the key, not the entry's title. The report year defaults to this year.
std::optional<QVector<QStringList>> papLines(const ReportEntry& entry, DataModule& dm,
                                             Interaction& ui, const ReportArguments& a) {
    PapReportRun run;
    run.reportName = entry.key;
    run.reportTitle = a.title.isEmpty() ? entry.key : a.title;
    run.reportYear = a.year.value_or(thisYear());
    PapCriteria& c = run.criteria;
    c.dateFrom = a.from;
    c.dateTo = a.to;
    c.readFrom = a.readFrom;
    c.readTo = a.readTo;
    // A date range or read range counts only when both of its ends are valid; otherwise all dates
    // are taken.
    c.allDates = !c.dateFrom.isValid() || !c.dateTo.isValid();
    c.allRead = !c.readFrom.isValid() || !c.readTo.isValid();
    c.hospital = a.unit;
    c.perform = a.perform;
    c.labHospital = a.lab;
    c.screener = a.screener;
    c.cyto = a.cyto;
    c.patho = a.patho;
    PapAnalysisFormLogic form(dm, ui);
    if (!form.runReport(run))
        return std::nullopt;
    return form.tableText();
}

// Only dateFrom decides allDates, so a valid from with an invalid to still counts as a range. The
// title falls back to the key.
std::optional<QVector<QStringList>> viaLines(const ReportEntry& entry, DataModule& dm,
                                             Interaction& ui, const ReportArguments& a) {
    ViaReportRun run;
    run.reportName = entry.key;
    run.reportTitle = a.title.isEmpty() ? entry.key : a.title;
    run.dateFrom = a.from;
    run.dateTo = a.to;
    run.allDates = !run.dateFrom.isValid();
    run.provider = a.provider;
    ViaAnalysisFormLogic form(dm, ui);
    if (!form.runReport(run))
        return std::nullopt;
    return form.csvLines();
}

std::optional<QVector<QStringList>> hpvLines(const ReportEntry& entry, DataModule& dm,
                                             Interaction& ui, const ReportArguments& a) {
    // The method is checked before any run is built. A method text that hpvMethodOf does not
    // accept stops with the message box.
    const std::optional<HpvMethod> method = hpvMethodOf(a.method);
    if (!method) {
        ui.messageBox(HpvAnalysisFormLogic::caption(),
                      QStringLiteral("วิธีเก็บตัวอย่างต้องเป็น S (เก็บตัวอย่างด้วยตนเอง) หรือ H "
                                     "(เจ้าหน้าที่เก็บตัวอย่าง)"),
                      MessageTone::Red);
        return std::nullopt;
    }
    HpvReportRun run;
    run.reportName = entry.key;
    // Unlike the Pap and VIA runs, the title falls back to the entry's title.
    run.reportTitle = a.title.isEmpty() ? entry.title : a.title;
    run.collectFrom = a.from;
    run.collectTo = a.to;
    run.reportFrom = a.reportFrom;
    run.reportTo = a.reportTo;
    run.unit = a.unit;
    run.lab = a.lab;
    run.method = *method;
    HpvAnalysisFormLogic form(dm, ui);
    if (!form.runReport(run))
        return std::nullopt;
    return form.csvLines();
}

// The recall list and the indicators take their criteria as their windows are handed them.
screens::ProgrammeReport::Args programmeArguments(const ReportArguments& a) {
    screens::ProgrammeReport::Args args;
    args.unit = a.unit;
    args.interval = a.interval.value_or(0);
    args.year = a.year.value_or(thisYear());
    args.from = a.from;
    args.to = a.to;
    return args;
}

std::optional<QVector<QStringList>> safetyNetLines(DataModule& dm, Interaction& ui,
                                                   const ReportArguments& a) {
    screens::SafetyNetForm::Args args;
    args.unit = a.unit;
    // Blank days leave args.days at its default. Text that is not a whole number becomes -1, so
    // criteriaOf refuses it as it refuses days out of range.
    if (!a.days.trimmed().isEmpty()) {
        // Days that are no whole number are refused as days out of range are.
        bool number = false;
        const int days = a.days.trimmed().toInt(&number);
        args.days = number ? days : -1;
    }
    args.from = a.from;
    args.to = a.to;
    SafetyNetFormLogic form(dm, ui);
    // criteriaOf gives nullopt for arguments it refuses, and reportLines then returns nothing
    // without running.
    const std::optional<SafetyNetCriteria> c = form.criteriaOf(args);
    if (!c || !form.run(*c))
        return std::nullopt;
    return form.csvLines();
}

// The title is the entry's key. The level is set after the run from that key, and the dereference
// needs levelOfReport to give a level for every LabQuality key in the catalogue.
std::optional<QVector<QStringList>> labQualityLines(const ReportEntry& entry, DataModule& dm,
                                                    Interaction& ui, const ReportArguments& a) {
    LabQualityRun run;
    run.title = entry.key;
    run.from = a.from;
    run.to = a.to;
    run.lab = a.lab;
    LabQualityFormLogic form(dm, ui);
    if (!form.run(run))
        return std::nullopt;
    form.setLevel(*LabQualityFormLogic::levelOfReport(entry.key));
    return form.csvLines();
}

}  // namespace

// Built on the first call and kept for the life of the program.
const QVector<ReportEntry>& reportCatalogue() {
    static const QVector<ReportEntry> list = makeCatalogue();
    return list;
}

// Linear search by key. The returned pointer stays valid because the list is never changed after
// it is built.
const ReportEntry* reportEntry(const QString& key) {
    const QVector<ReportEntry>& list = reportCatalogue();
    const auto at =
        std::find_if(list.begin(), list.end(), [&](const ReportEntry& e) { return e.key == key; });
    return at == list.end() ? nullptr : &*at;
}

// papList is shared by the Pap list and the summary, which adds "year".
QStringList reportOptions(ReportCriteria criteria) {
    const QStringList papList = {QStringLiteral("from"),      QStringLiteral("to"),
                                 QStringLiteral("read-from"), QStringLiteral("read-to"),
                                 QStringLiteral("unit"),      QStringLiteral("perform"),
                                 QStringLiteral("lab"),       QStringLiteral("screener"),
                                 QStringLiteral("cyto"),      QStringLiteral("patho")};
    switch (criteria) {
        case ReportCriteria::PapList:
            return papList;
        case ReportCriteria::PapSummary:
            return papList + QStringList{QStringLiteral("year")};
        case ReportCriteria::PapFollowUp:
            // The referrals and treatments take the dates and the unit as their own.
            return {QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("unit")};
        case ReportCriteria::Via:
            return {QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("provider")};
        case ReportCriteria::Recall:
            return {QStringLiteral("year"), QStringLiteral("unit"), QStringLiteral("interval")};
        case ReportCriteria::Indicators:
            return {QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("unit"),
                    QStringLiteral("year"), QStringLiteral("interval")};
        case ReportCriteria::SafetyNet:
            return {QStringLiteral("days"), QStringLiteral("from"), QStringLiteral("to"),
                    QStringLiteral("unit")};
        case ReportCriteria::LabQuality:
            return {QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("lab")};
        case ReportCriteria::HpvTests:
            return {QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("unit"),
                    QStringLiteral("lab")};
        case ReportCriteria::Hpv:
            return {QStringLiteral("from"),        QStringLiteral("to"),
                    QStringLiteral("report-from"), QStringLiteral("report-to"),
                    QStringLiteral("unit"),        QStringLiteral("lab"),
                    QStringLiteral("method")};
    }
    // Reached only for a value that is none of the cases above.
    return {};
}

// Each helper builds its own form logic for one run. Messages and error boxes go through ui before
// nullopt is returned.
std::optional<QVector<QStringList>> reportLines(const ReportEntry& entry, DataModule& dm,
                                                Interaction& ui, const ReportArguments& args) {
    switch (entry.criteria) {
        case ReportCriteria::PapList:
        case ReportCriteria::PapSummary:
        case ReportCriteria::PapFollowUp:
            return papLines(entry, dm, ui, args);
        case ReportCriteria::Via:
            return viaLines(entry, dm, ui, args);
        case ReportCriteria::Recall: {
            // run reads the grid's first rows. csvLines then opens its own result, so every woman
            // is written.
            RecallListFormLogic form(dm, ui);
            if (!form.run(recallRunOf(dm, programmeArguments(args))))
                return std::nullopt;
            return form.csvLines();
        }
        case ReportCriteria::Indicators: {
            ProgrammeIndicatorsFormLogic form(dm, ui);
            if (!form.run(indicatorRunOf(dm, programmeArguments(args))))
                return std::nullopt;
            return form.csvLines();
        }
        case ReportCriteria::SafetyNet:
            return safetyNetLines(dm, ui, args);
        case ReportCriteria::LabQuality:
            return labQualityLines(entry, dm, ui, args);
        case ReportCriteria::HpvTests: {
            QVector<QStringList> lines;
            // Inside guarded, a database error shows its box and the report gives nullopt instead
            // of throwing.
            if (!guarded(ui, [&] {
                    lines = HpvTestList::lines(dm, {args.from, args.to, args.unit, args.lab});
                }))
                return std::nullopt;
            return lines;
        }
        case ReportCriteria::Hpv:
            return hpvLines(entry, dm, ui, args);
    }
    // Reached only for a criteria value that is none of the cases above.
    return std::nullopt;
}

}  // namespace velmora
