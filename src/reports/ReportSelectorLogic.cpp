/*
 * Keeps the report selector's criteria for its four tabs and turns them into the arguments of the
 * report form it opens. The report lists come from the catalogue and are built once each; the
 * pickers' entries are read from DataModule on every call. start resets every tab to today's dates
 * and the current Buddhist-era year. choosePapReport and chooseProgrammeReport then decide which
 * controls show and clear the criteria a report does not read. run checks the showing tab's item
 * and criteria, tells the user through `ui` what is refused, and opens the form with that tab's
 * arguments.
 */
#include "ReportSelectorLogic.h"

#include "ReportCatalogue.h"

#include "platform/Clock.h"
#include "platform/Interaction.h"
#include "records/DataModule.h"

namespace velmora {

namespace {

// The first entry of every picker, paired with an empty code that restricts nothing.
const QString kAll = QStringLiteral("ทั้งหมด");

// The first group's caption and unit label of most reports.
const QString kSmearCaption = QStringLiteral("วันที่ป้ายเสมียร์/ สถานบริการป้ายเสมียร์/ผู้ป้ายเสมียร์");
const QString kSmearUnit = QStringLiteral("สถานบริการป้ายเสมียร์");

// Items of the Pap smear list that change the criteria (from 0).
constexpr int kSummary = 10;
// These index papReports(), so they follow the order of the catalogue's listed Pap smear entries.
constexpr int kReferrals = 11;
constexpr int kFollowUp = 12;

// The lines of one tab of the selector, from the report catalogue; a programme report hands
// over the screen it opens as its key.
QVector<SelectorReport> listOf(ReportTab tab) {
    // Entries with no listText are left out, so item indexes count only the listed reports, in
    // catalogue order.
    QVector<SelectorReport> out;
    for (const ReportEntry& e : reportCatalogue())
        if (e.tab == tab && !e.listText.isEmpty())
            out.append(
                {e.listText, tab == ReportTab::Programme ? e.screen : e.key, e.title, e.order});
    return out;
}

}  // namespace

// Starting here gives every tab its criteria before the screen first shows them.
ReportSelectorLogic::ReportSelectorLogic(DataModule& dm, Interaction& ui) : m_dm(dm), m_ui(ui) {
    start();
}

const QVector<SelectorReport>& ReportSelectorLogic::papReports() {
    // Built on the first call and kept from then on; the other three lists work the same way.
    static const QVector<SelectorReport> list = listOf(ReportTab::Pap);
    return list;
}

const QVector<SelectorReport>& ReportSelectorLogic::viaReports() {
    static const QVector<SelectorReport> list = listOf(ReportTab::Via);
    return list;
}

const QVector<SelectorReport>& ReportSelectorLogic::programmeReports() {
    static const QVector<SelectorReport> list = listOf(ReportTab::Programme);
    return list;
}

const QVector<SelectorReport>& ReportSelectorLogic::hpvReports() {
    static const QVector<SelectorReport> list = listOf(ReportTab::Hpv);
    return list;
}

QVector<SelectorChoice> ReportSelectorLogic::hpvMethods() {
    // The "all" entry's empty code stands for both methods.
    QVector<SelectorChoice> out{{QString(), kAll}};
    for (HpvMethod m : {HpvMethod::SelfSampled, HpvMethod::HealthWorker})
        out.append({hpvMethodCode(m), hpvMethodText(m)});
    return out;
}

QVector<SelectorChoice> ReportSelectorLogic::units() {
    QVector<SelectorChoice> out{{QString(), kAll}};
    for (const LocalHospital& h : m_dm.localHospitals())
        out.append({h.code, (h.name + QStringLiteral("  ") + h.title).trimmed()});
    return out;
}

QVector<SelectorChoice> ReportSelectorLogic::staff(CodeListId list) {
    QVector<SelectorChoice> out{{QString(), kAll}};
    // Every row of the code list becomes a choice, labelled with its code and then its
    // description.
    for (const CodeEntry& e : m_dm.codes().list(list).rows())
        out.append({e.code, e.code + QStringLiteral("  ") + e.desc});
    return out;
}

QVector<SelectorChoice> ReportSelectorLogic::performers() {
    return staff(CodeListId::Perform);
}
QVector<SelectorChoice> ReportSelectorLogic::screeners() {
    // Screeners come from the Lab code list.
    return staff(CodeListId::Lab);
}
QVector<SelectorChoice> ReportSelectorLogic::cytologists() {
    return staff(CodeListId::Cyto);
}
QVector<SelectorChoice> ReportSelectorLogic::pathologists() {
    return staff(CodeListId::Patho);
}

void ReportSelectorLogic::start() {
    const QDate today = Clock::today();
    m_tab = Tab::Pap;
    m_pap = PapCriteriaState{};
    m_pap.smear = {today, today, false};
    m_pap.read = {today, today, false};
    // For example, in 2024 the year box starts at "2567".
    m_pap.year = QString::number(today.year() + 543);
    m_via = ViaCriteriaState{};
    m_via.dates = {today, today, false};
    // The flags are cleared before choosePapReport(0), so no tick left from an earlier showing is
    // taken back.
    m_smearTickForced = m_readTickForced = false;
    // Lays out the controls of item 0 on the fresh criteria.
    choosePapReport(0);
    m_programme = ProgrammeCriteriaState{};
    m_programme.year = QString::number(today.year() + 543);
    // The site's interval replaces the state's default of 5.
    m_programme.interval = m_dm.site().recallYears();
    m_programme.dates = {today, today, true};  // the register as a whole unless narrowed
    // Sets which programme controls show for the first report, after its criteria are set.
    chooseProgrammeReport(0);
    m_hpv = HpvCriteriaState{};
    m_hpv.collected = {today, today, false};
    // HPV report dates start ticked for every date, unlike collection dates.
    m_hpv.reported = {today, today, true};
}

void ReportSelectorLogic::chooseProgrammeReport(int item) {
    ProgrammeCriteriaState& p = m_programme;
    p.item = item;
    // For an item outside the list, value() gives an empty report, so no key matches and every
    // control is hidden.
    const QString key = programmeReports().value(item).key;
    const bool recall = key == QLatin1String("RecallListForm");
    const bool safety = key == QLatin1String("SafetyNetForm");
    const bool lab = key == QLatin1String("LabQualityForm");
    const bool indicators = key == QLatin1String("ProgrammeIndicatorsForm");
    p.yearShown = recall || indicators;
    p.intervalShown = recall || indicators;
    p.daysShown = safety;
    p.datesShown = safety || lab || indicators;
    p.unitShown = recall || safety || indicators;
    p.labShown = lab;
    // Only the indicators read smear dates; safety net and laboratory read report dates.
    p.datesCaption = indicators ? QStringLiteral("วันที่ป้ายเสมียร์") : QStringLiteral("วันที่รายงานผล");
}

void ReportSelectorLogic::choosePapReport(int item) {
    PapCriteriaState& p = m_pap;
    p.item = item;
    // First the ticks the previous report forced are taken back. For example, the summary ticks
    // smear dates; choosing item 0 afterwards unticks them unless the user has ticked the box
    // since, because tickAllSmearDates clears the flag.
    if (m_smearTickForced)
        p.smear.all = false;
    if (m_readTickForced)
        p.read.all = false;
    m_smearTickForced = m_readTickForced = false;

    p.firstGroupCaption = kSmearCaption;
    p.unitLabel = kSmearUnit;
    p.readingGroupShown = true;
    p.performShown = true;
    p.yearShown = false;
    // Every other item keeps the common layout set above.
    if (item != kSummary && item != kReferrals && item != kFollowUp)
        return;

    // These reports read no result: the reading criteria go, every reading date included.
    p.readingGroupShown = false;
    // A tick counts as forced only when the box was not ticked already, so a tick the user made
    // survives the next choice.
    if (!p.read.all) {
        p.read.all = true;
        m_readTickForced = true;
    }
    // The hidden pickers are emptied so they no longer restrict the report; the unit is cleared
    // because its label now names another place.
    p.lab.clear();
    p.screener.clear();
    p.cyto.clear();
    p.patho.clear();
    p.performShown = false;
    p.perform.clear();
    p.unit.clear();
    if (item == kSummary) {
        // A year's summary: the year box stands over the dates, which cover every day.
        if (!p.smear.all) {
            p.smear.all = true;
            m_smearTickForced = true;
        }
        p.yearShown = true;
    } else if (item == kReferrals) {
        p.unitLabel = QStringLiteral("สถานพยาบาลที่ส่งต่อไป");
        p.firstGroupCaption = QStringLiteral("วันที่ส่งต่อ / สถานพยาบาลที่ส่งต่อไป");
    } else {
        p.unitLabel = QStringLiteral("สถานพยาบาลที่ไปรักษาต่อ");
        p.firstGroupCaption = QStringLiteral("วันที่ได้รับการรักษา / สถานพยาบาลที่ไปรักษาต่อ");
    }
}

void ReportSelectorLogic::tickAllSmearDates(bool ticked) {
    m_pap.smear.all = ticked;
    m_smearTickForced = false;
}

void ReportSelectorLogic::tickAllReadingDates(bool ticked) {
    m_pap.read.all = ticked;
    m_readTickForced = false;
}

screens::PapAnalysisForm::Args ReportSelectorLogic::papArguments() const {
    const PapCriteriaState& p = m_pap;
    // value() gives an empty report for an item outside the list; run checks the range before
    // calling this.
    const SelectorReport& report = papReports().value(p.item);
    screens::PapAnalysisForm::Args args;
    args.report = report.key;
    args.title = report.title;
    args.order = report.order;
    args.unit = p.unit;
    args.perform = p.perform;
    args.lab = p.lab;
    args.screener = p.screener;
    args.cyto = p.cyto;
    args.patho = p.patho;
    // Dates go only when they restrict the report: without them the report covers every date.
    if (!p.smear.all) {
        args.from = p.smear.from;
        args.to = p.smear.to;
    }
    if (!p.read.all) {
        args.readFrom = p.read.from;
        args.readTo = p.read.to;
    }
    // Only the summary takes a year; year() gives 0 for an unacceptable box, which run refuses
    // before opening.
    if (p.item == kSummary)
        args.year = year();
    return args;
}

screens::ViaAnalysisForm::Args ReportSelectorLogic::viaArguments() const {
    const SelectorReport& report = viaReports().value(m_via.item);
    screens::ViaAnalysisForm::Args args;
    args.report = report.key;
    args.title = report.title;
    args.order = report.order;
    args.provider = m_via.provider;
    if (!m_via.dates.all) {
        args.from = m_via.dates.from;
        args.to = m_via.dates.to;
    }
    return args;
}

screens::ProgrammeReport::Args ReportSelectorLogic::programmeArguments() const {
    const ProgrammeCriteriaState& p = m_programme;
    screens::ProgrammeReport::Args args;
    // Each criterion goes only when its control is shown, so a hidden value kept for another
    // report is not sent.
    if (p.yearShown)
        args.year = programmeYear();
    if (p.intervalShown)
        args.interval = p.interval;
    if (p.daysShown)
        args.days = p.days;
    // Dates also need "ทุกวันที่" unticked.
    if (p.datesShown && !p.dates.all) {
        args.from = p.dates.from;
        args.to = p.dates.to;
    }
    if (p.unitShown)
        args.unit = p.unit;
    if (p.labShown)
        args.lab = p.lab;
    return args;
}

screens::HpvAnalysisForm::Args ReportSelectorLogic::hpvArguments() const {
    const SelectorReport& report = hpvReports().value(m_hpv.item);
    screens::HpvAnalysisForm::Args args;
    args.report = report.key;
    args.title = report.title;
    args.order = report.order;
    if (!m_hpv.collected.all) {
        args.collectFrom = m_hpv.collected.from;
        args.collectTo = m_hpv.collected.to;
    }
    if (!m_hpv.reported.all) {
        args.reportFrom = m_hpv.reported.from;
        args.reportTo = m_hpv.reported.to;
    }
    args.unit = m_hpv.unit;
    args.lab = m_hpv.lab;
    args.method = hpvMethodCode(m_hpv.method);
    return args;
}

int ReportSelectorLogic::latestYear() const {
    // Next Buddhist-era year: in 2024, 2024 + 543 + 1 = 2568, so the accepted years run from 2500
    // to 2568.
    return Clock::today().year() + 543 + 1;
}

int ReportSelectorLogic::acceptedYear(const QString& text) const {
    bool number = false;
    // Spaces around the number are accepted; text that is not a number, such as "25x7", gives 0.
    const int y = text.trimmed().toInt(&number);
    return number && y >= kEarliestYear && y <= latestYear() ? y : 0;
}

int ReportSelectorLogic::year() const {
    return acceptedYear(m_pap.year);
}

int ReportSelectorLogic::programmeYear() const {
    return acceptedYear(m_programme.year);
}

// Only 0, the value acceptedYear gives for a refused year, brings the message.
bool ReportSelectorLogic::yearRefused(int year) {
    if (year != 0)
        return false;
    m_ui.messageBox(QStringLiteral("ปีที่เลือก"),
                    QStringLiteral("ปีที่เลือกไม่ถูกต้อง กรุณาระบุปี พ.ศ. 4 หลัก ตั้งแต่ %1 ถึง %2")
                        .arg(kEarliestYear)
                        .arg(latestYear()),
                    MessageTone::Red);
    return true;
}

bool ReportSelectorLogic::programmeCriteriaRefused() {
    const ProgrammeCriteriaState& p = m_programme;
    if (p.yearShown && yearRefused(programmeYear()))
        return true;
    // An interval of 0 or 21 is refused; 1 and 20 pass.
    if (p.intervalShown && (p.interval < kMinInterval || p.interval > kMaxInterval)) {
        m_ui.messageBox(QStringLiteral("ระยะห่างการตรวจ"),
                        QStringLiteral("ระยะห่างการตรวจต้องอยู่ระหว่าง %1 ถึง %2 ปี โปรดตรวจสอบ")
                            .arg(kMinInterval)
                            .arg(kMaxInterval),
                        MessageTone::Red);
        return true;
    }
    // Days run from 1 to 3650.
    if (p.daysShown && (p.days < 1 || p.days > kMaxDays)) {
        m_ui.messageBox(QStringLiteral("จำนวนวัน"),
                        QStringLiteral("จำนวนวันต้องอยู่ระหว่าง 1 ถึง %1 วัน โปรดตรวจสอบ").arg(kMaxDays),
                        MessageTone::Red);
        return true;
    }
    // The dates are checked last, and only when shown, so the user sees one message at a time.
    return p.datesShown && datesRefused(p.dates, QStringLiteral("วันที่"));
}

bool ReportSelectorLogic::datesRefused(const SelectorDates& dates, const QString& caption) {
    // A ticked "ทุกวันที่" passes whatever the dates hold; otherwise both dates must be valid, and
    // one single day (from equal to to) passes.
    if (dates.all || (dates.from.isValid() && dates.to.isValid() && dates.from <= dates.to))
        return false;
    m_ui.messageBox(caption, QStringLiteral("ช่วงวันที่ไม่ถูกต้อง วันที่เริ่มต้องไม่เกินวันที่สิ้นสุด โปรดตรวจสอบ"),
                    MessageTone::Red);
    return true;
}

bool ReportSelectorLogic::run() {
    if (m_tab == Tab::Hpv) {
        // An item outside the list opens nothing; collection dates are checked before report
        // dates.
        if (m_hpv.item < 0 || m_hpv.item >= hpvReports().size() ||
            datesRefused(m_hpv.collected, QStringLiteral("วันที่เก็บตัวอย่าง")) ||
            datesRefused(m_hpv.reported, QStringLiteral("วันที่รายงานผล")))
            return false;
        openScreen<screens::HpvAnalysisForm>(m_ui, hpvArguments());
        return true;
    }
    if (m_tab == Tab::Programme) {
        if (m_programme.item < 0 || m_programme.item >= programmeReports().size() ||
            programmeCriteriaRefused())
            return false;
        // The result of opening the programme screen is passed through as run's result.
        return screens::openProgrammeReport(m_ui, programmeReports()[m_programme.item].key,
                                            programmeArguments());
    }
    if (m_tab == Tab::Via) {
        // VIA needs only a listed item; its dates are not checked.
        if (m_via.item < 0 || m_via.item >= viaReports().size())
            return false;
        openScreen<screens::ViaAnalysisForm>(m_ui, viaArguments());
        return true;
    }
    // What remains is the Pap smear tab.
    if (m_pap.item < 0 || m_pap.item >= papReports().size())
        return false;
    // Only the summary checks the year box; the other Pap smear reports ignore it.
    if (m_pap.item == kSummary && yearRefused(year()))
        return false;
    openScreen<screens::PapAnalysisForm>(m_ui, papArguments());
    return true;
}

}  // namespace velmora
