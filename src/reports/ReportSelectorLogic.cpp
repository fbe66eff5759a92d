#include "ReportSelectorLogic.h"

#include "platform/Clock.h"
#include "platform/Interaction.h"
#include "records/DataModule.h"

namespace velmora {

namespace {

const QString kAll = QStringLiteral("ทั้งหมด");

// The first group's caption and unit label of most reports.
const QString kSmearCaption = QStringLiteral("วันที่ป้ายเสมียร์/ สถานบริการป้ายเสมียร์/ผู้ป้ายเสมียร์");
const QString kSmearUnit = QStringLiteral("สถานบริการป้ายเสมียร์");

// Items of the Pap smear list that change the criteria (from 0).
constexpr int kSummary = 10;
constexpr int kReferrals = 11;
constexpr int kFollowUp = 12;

QString iso(const QDate& d) {
    return d.toString(Qt::ISODate);
}

// A VIA report's title: its list text without the leading number.
QString withoutNumber(const QString& text) {
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    return dot < 0 ? text : text.mid(dot + 1);
}

}  // namespace

ReportSelectorLogic::ReportSelectorLogic(DataModule& dm, Interaction& ui) : m_dm(dm), m_ui(ui) {
    start();
}

const QVector<SelectorReport>& ReportSelectorLogic::papReports() {
    static const QVector<SelectorReport> list = {
        {QStringLiteral("1.รายชื่อผู้รับบริการ (รวมทุกอายุ)"), QStringLiteral("pap_list1"),
         QStringLiteral("รายชื่อผู้รับบริการตรวจ Pap smear (รวมทุกอายุ)"), QStringLiteral("pap_no")},
        {QStringLiteral("2.รายงานผู้รับบริการ แยกตามกลุ่มเป้าหมายในและนอกพื้นที่"),
         QStringLiteral("pap_list2"),
         QStringLiteral("รายงานผู้รับบริการตรวจ Pap smear  แยกตามกลุ่มเป้าหมายในและนอกพื้นที่"),
         QStringLiteral("PAP_AGE.FROM_AGE")},
        {QStringLiteral("3.รายงานผู้รับบริการ แยกตามกลุ่มเป้าหมายในพื้นที่"), QStringLiteral("pap_list2_2"),
         QStringLiteral("รายงานผู้รับบริการตรวจ Pap smear  แยกตามกลุ่มเป้าหมายในพื้นที่"),
         QStringLiteral("PAP_AGE.FROM_AGE")},
        {QStringLiteral("4.รายงานผู้รับบริการ  แยกตามเหตุผลที่มารับบริการ"), QStringLiteral("pap_list4"),
         QStringLiteral("รายงานผู้รับบริการตรวจ Pap smear  แยกตามเหตุผลที่มาตรวจ"),
         QStringLiteral("PAP_TRAN.CHECKUP_OTHER_CODE")},
        {QStringLiteral("5.รายงานผู้รับบริการ แยกตามผู้ป้ายเสมียร์"), QStringLiteral("pap_list5"),
         QStringLiteral("รายงานผู้รับบริการตรวจ Pap smear  แยกตามผู้ป้ายเสมียร์"),
         QStringLiteral("PAP_TRAN.PERFORM_CODE")},
        {QStringLiteral("6.รายงานผลทางเซลล์วิทยา แยกตาม Specimen Adequacy"),
         QStringLiteral("pap_list9"),
         QStringLiteral("รายงานผลทางเซลล์วิทยา  แยกตาม Specimen Adequacy"),
         QStringLiteral("PAP_LAB.ADEQUACY")},
        {QStringLiteral("7.รายงานผลทางเซลล์วิทยา แยกตาม General Categorization"),
         QStringLiteral("pap_list10"),
         QStringLiteral("รายงานผลทางเซลล์วิทยา  แยกตาม General Categorization"),
         QStringLiteral("PAP_LAB.CATE")},
        {QStringLiteral("8.รายงานการอ่านผลเซลล์วิทยา แยกตาม Screener"), QStringLiteral("pap_list6"),
         QStringLiteral("รายงานการอ่านผลเซลล์วิทยา  แยกตาม Screener"),
         QStringLiteral("PAP_LAB.SCREENER_CODE")},
        {QStringLiteral("9.รายงานการอ่านผลเซลล์วิทยา แยกตาม Cytologist"), QStringLiteral("pap_list7"),
         QStringLiteral("รายงานการอ่านผลเซลล์วิทยา  แยกตาม Cytologist"),
         QStringLiteral("PAP_LAB.CYTO_CODE")},
        {QStringLiteral("10.รายงานการอ่านผลเซลล์วิทยา แยกตาม Pathologist"),
         QStringLiteral("pap_list8"), QStringLiteral("รายงานการอ่านผลเซลล์วิทยา  แยกตาม Pathologist"),
         QStringLiteral("PAP_LAB.PATHO_CODE")},
        {QStringLiteral("11.รายงานสรุปผลการดำเนินงาน"), QStringLiteral("pap_spec"),
         QStringLiteral("รายงานสรุปผลการดำเนินงาน"), QString()},
        {QStringLiteral("12.รายงานการส่งต่อ"), QStringLiteral("pap_refer"),
         QStringLiteral("รายงานการส่งต่อ"), QString()},
        {QStringLiteral("13.รายงานการติดตามผู้ป่วย"), QStringLiteral("pap_fu"),
         QStringLiteral("รายงานการติดตามผู้ป่วย"), QString()},
    };
    return list;
}

const QVector<SelectorReport>& ReportSelectorLogic::viaReports() {
    static const QVector<SelectorReport> list = [] {
        const QVector<std::pair<QString, QString>> items = {
            {QStringLiteral("1.รายชื่อผู้รับบริการ"), QStringLiteral("via_list1")},
            {QStringLiteral("2.รายชื่อผู้รับบริการ แยกตามผู้ให้บริการ"), QStringLiteral("via_list4")},
            {QStringLiteral("3.รายงานผู้รับบริการ แยกตามผลการตรวจภายใน"), QStringLiteral("via_pv")},
            {QStringLiteral("4.รายงานผู้รับบริการ แยกตามการสงสัย/ไม่สงสัยมะเร็ง"),
             QStringLiteral("via_cancer")},
            {QStringLiteral("5.รายงานผู้รับบริการ แยกตามการเห็น SCJ ชัดเจน/ไม่ชัดเจน"),
             QStringLiteral("via_scj")},
            {QStringLiteral("6.รายงานผู้รับบริการ แยกตามผลการตรวจ VIA"), QStringLiteral("via_result")},
            {QStringLiteral("7.รายงานผู้รับบริการ แยกตามการรักษาด้วยวิธีจี้เย็น"), QStringLiteral("via_cryo")},
            {QStringLiteral("8.รายงานการส่งต่อผู้รับบริการ แยกตามหน่วยงานที่ส่งไป"),
             QStringLiteral("via_refer_hos")},
            {QStringLiteral("9.รายงานการส่งต่อผู้รับบริการ แยกตามเหตุผลที่ส่งต่อ"),
             QStringLiteral("via_refer_reason")},
            {QStringLiteral("10.รายงานการส่งผู้รับบริการทำ Pap smear"), QStringLiteral("via_pap")},
            {QStringLiteral("11.รายงานสรุปจำนวนผู้รับบริการ  แยกรายเดือน"), QStringLiteral("via_month")},
            {QStringLiteral("12.รายงานสรุปจำนวนผู้รับบริการ  แยกตามเหตุผลที่มารับบริการ"),
             QStringLiteral("via_status")},
        };
        QVector<SelectorReport> out;
        for (const auto& [text, key] : items)
            out.append({text, key, withoutNumber(text), QString()});
        // The two lists have titles and orders of their own.
        out[0].title = QStringLiteral("รายชื่อผู้รับบริการตรวจ VIA");
        out[0].order = QStringLiteral("via_no");
        out[1].title = QStringLiteral("รายชื่อผู้รับบริการตรวจ VIA แยกตามผู้ให้บริการ");
        out[1].order = QStringLiteral("VIA_TRAN.PERFORM_CODE");
        return out;
    }();
    return list;
}

const QVector<SelectorReport>& ReportSelectorLogic::programmeReports() {
    static const QVector<SelectorReport> list = {
        {QStringLiteral("1.ผู้ที่ถึงกำหนดตรวจ"), QStringLiteral("RecallListForm"),
         QStringLiteral("ผู้ที่ถึงกำหนดตรวจ"), QString()},
        {QStringLiteral("2.ผลผิดปกติที่ยังไม่ได้ติดตาม"), QStringLiteral("SafetyNetForm"),
         QStringLiteral("ผลผิดปกติที่ยังไม่ได้ติดตาม"), QString()},
        {QStringLiteral("3.คุณภาพการอ่านผลของห้องปฏิบัติการ"), QStringLiteral("LabQualityForm"),
         QStringLiteral("คุณภาพการอ่านผลของห้องปฏิบัติการ"), QString()},
        {QStringLiteral("4.ตัวชี้วัดการดำเนินงาน"), QStringLiteral("ProgrammeIndicatorsForm"),
         QStringLiteral("ตัวชี้วัดการดำเนินงาน"), QString()},
    };
    return list;
}

QVector<SelectorChoice> ReportSelectorLogic::units() {
    QVector<SelectorChoice> out{{QString(), kAll}};
    for (const LocalHospital& h : m_dm.localHospitals())
        out.append({h.code, (h.name + QStringLiteral("  ") + h.title).trimmed()});
    return out;
}

QVector<SelectorChoice> ReportSelectorLogic::staff(CodeListId list) {
    QVector<SelectorChoice> out{{QString(), kAll}};
    for (const CodeEntry& e : m_dm.codes().list(list).rows())
        out.append({e.code, e.code + QStringLiteral("  ") + e.desc});
    return out;
}

QVector<SelectorChoice> ReportSelectorLogic::performers() {
    return staff(CodeListId::Perform);
}
QVector<SelectorChoice> ReportSelectorLogic::screeners() {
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
    m_pap.year = QString::number(today.year() + 543);
    m_via = ViaCriteriaState{};
    m_via.dates = {today, today, false};
    m_smearTickForced = m_readTickForced = false;
    choosePapReport(0);
    m_programme = ProgrammeCriteriaState{};
    m_programme.year = QString::number(today.year() + 543);
    m_programme.interval = m_dm.site().recallYears();
    m_programme.dates = {today, today, true};  // the register as a whole unless narrowed
    chooseProgrammeReport(0);
}

void ReportSelectorLogic::chooseProgrammeReport(int item) {
    ProgrammeCriteriaState& p = m_programme;
    p.item = item;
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
    p.datesCaption = indicators ? QStringLiteral("วันที่ป้ายเสมียร์") : QStringLiteral("วันที่รายงานผล");
}

void ReportSelectorLogic::choosePapReport(int item) {
    PapCriteriaState& p = m_pap;
    p.item = item;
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
    if (item != kSummary && item != kReferrals && item != kFollowUp)
        return;

    // These reports read no result: the reading criteria go, every reading date included.
    p.readingGroupShown = false;
    if (!p.read.all) {
        p.read.all = true;
        m_readTickForced = true;
    }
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

QVariantMap ReportSelectorLogic::papArguments() const {
    const PapCriteriaState& p = m_pap;
    const SelectorReport& report = papReports().value(p.item);
    QVariantMap args{
        {QStringLiteral("report"), report.key},   {QStringLiteral("title"), report.title},
        {QStringLiteral("order"), report.order},  {QStringLiteral("unit"), p.unit},
        {QStringLiteral("perform"), p.perform},   {QStringLiteral("lab"), p.lab},
        {QStringLiteral("screener"), p.screener}, {QStringLiteral("cyto"), p.cyto},
        {QStringLiteral("patho"), p.patho},
    };
    // Dates go only when they restrict the report: without them the report covers every date.
    if (!p.smear.all) {
        args.insert(QStringLiteral("from"), iso(p.smear.from));
        args.insert(QStringLiteral("to"), iso(p.smear.to));
    }
    if (!p.read.all) {
        args.insert(QStringLiteral("read_from"), iso(p.read.from));
        args.insert(QStringLiteral("read_to"), iso(p.read.to));
    }
    if (p.item == kSummary)
        args.insert(QStringLiteral("year"), year());
    return args;
}

QVariantMap ReportSelectorLogic::viaArguments() const {
    const SelectorReport& report = viaReports().value(m_via.item);
    QVariantMap args{
        {QStringLiteral("report"), report.key},
        {QStringLiteral("title"), report.title},
        {QStringLiteral("order"), report.order},
        {QStringLiteral("provider"), m_via.provider},
    };
    if (!m_via.dates.all) {
        args.insert(QStringLiteral("from"), iso(m_via.dates.from));
        args.insert(QStringLiteral("to"), iso(m_via.dates.to));
    }
    return args;
}

QVariantMap ReportSelectorLogic::programmeArguments() const {
    const ProgrammeCriteriaState& p = m_programme;
    QVariantMap args;
    if (p.yearShown)
        args.insert(QStringLiteral("year"), programmeYear());
    if (p.intervalShown)
        args.insert(QStringLiteral("interval"), p.interval);
    if (p.daysShown)
        args.insert(QStringLiteral("days"), p.days);
    if (p.datesShown && !p.dates.all) {
        args.insert(QStringLiteral("from"), iso(p.dates.from));
        args.insert(QStringLiteral("to"), iso(p.dates.to));
    }
    if (p.unitShown)
        args.insert(QStringLiteral("unit"), p.unit);
    if (p.labShown)
        args.insert(QStringLiteral("lab"), p.lab);
    return args;
}

int ReportSelectorLogic::latestYear() const {
    return Clock::today().year() + 543 + 1;
}

int ReportSelectorLogic::acceptedYear(const QString& text) const {
    bool number = false;
    const int y = text.trimmed().toInt(&number);
    return number && y >= kEarliestYear && y <= latestYear() ? y : 0;
}

int ReportSelectorLogic::year() const {
    return acceptedYear(m_pap.year);
}

int ReportSelectorLogic::programmeYear() const {
    return acceptedYear(m_programme.year);
}

bool ReportSelectorLogic::yearRefused(int year) {
    if (year != 0)
        return false;
    m_ui.messageBox(QStringLiteral("ปีที่เลือก"),
                    QStringLiteral("ปีที่เลือกไม่ถูกต้อง กรุณาระบุปี พ.ศ. 4 หลัก ตั้งแต่ %1 ถึง %2")
                        .arg(kEarliestYear)
                        .arg(latestYear()),
                    kRed);
    return true;
}

bool ReportSelectorLogic::programmeCriteriaRefused() {
    const ProgrammeCriteriaState& p = m_programme;
    if (p.yearShown && yearRefused(programmeYear()))
        return true;
    if (p.intervalShown && (p.interval < kMinInterval || p.interval > kMaxInterval)) {
        m_ui.messageBox(QStringLiteral("ระยะห่างการตรวจ"),
                        QStringLiteral("ระยะห่างการตรวจต้องอยู่ระหว่าง %1 ถึง %2 ปี โปรดตรวจสอบ")
                            .arg(kMinInterval)
                            .arg(kMaxInterval),
                        kRed);
        return true;
    }
    if (p.daysShown && (p.days < 1 || p.days > kMaxDays)) {
        m_ui.messageBox(QStringLiteral("จำนวนวัน"),
                        QStringLiteral("จำนวนวันต้องอยู่ระหว่าง 1 ถึง %1 วัน โปรดตรวจสอบ").arg(kMaxDays),
                        kRed);
        return true;
    }
    if (p.datesShown && !p.dates.all &&
        (!p.dates.from.isValid() || !p.dates.to.isValid() || p.dates.from > p.dates.to)) {
        m_ui.messageBox(QStringLiteral("วันที่"),
                        QStringLiteral("ช่วงวันที่ไม่ถูกต้อง วันที่เริ่มต้องไม่เกินวันที่สิ้นสุด โปรดตรวจสอบ"), kRed);
        return true;
    }
    return false;
}

bool ReportSelectorLogic::run() {
    if (m_tab == Tab::Programme) {
        if (m_programme.item < 0 || m_programme.item >= programmeReports().size() ||
            programmeCriteriaRefused())
            return false;
        m_ui.openScreen(programmeReports()[m_programme.item].key, programmeArguments());
        return true;
    }
    if (m_tab == Tab::Via) {
        if (m_via.item < 0 || m_via.item >= viaReports().size())
            return false;
        m_ui.openScreen(QStringLiteral("ViaAnalysisForm"), viaArguments());
        return true;
    }
    if (m_pap.item < 0 || m_pap.item >= papReports().size())
        return false;
    if (m_pap.item == kSummary && yearRefused(year()))
        return false;
    m_ui.openScreen(QStringLiteral("PapAnalysisForm"), papArguments());
    return true;
}

}  // namespace velmora
