#include "PapAnalysisFormLogic.h"

#include "RequestRows.h"

#include "core/datamodule.h"
#include "core/guarded.h"
#include "core/interaction.h"

#include <QLocale>

namespace velmora {

namespace {

QString counted(qint64 n) {
    return QLocale(QLocale::English).toString(n);
}

QString percentText(double p) {
    return QLocale(QLocale::English).toString(p, 'f', 2);
}

bool isStaff(const QString& report) {
    return report == QLatin1String("pap_list5") || report == QLatin1String("pap_list6") ||
           report == QLatin1String("pap_list7") || report == QLatin1String("pap_list8");
}

qint64 sumOf(const SummaryTable& t, const char* field) {
    qint64 sum = 0;
    for (const SummaryRow& row : t.rows)
        sum += row.value(QString::fromLatin1(field)).toLongLong();
    return sum;
}

}  // namespace

QVariantMap PapPrintCall::toArgs() const {
    QVariantList n;
    for (const qint64 v : numbers)
        n << v;
    return {{QStringLiteral("layout"), layout},          {QStringLiteral("heading"), heading},
            {QStringLiteral("criteria"), criteriaLine},  {QStringLiteral("group"), groupLine},
            {QStringLiteral("report_name"), reportName}, {QStringLiteral("numbers"), n}};
}

PapAnalysisFormLogic::PapAnalysisFormLogic(Tdm& dm, Interaction& ui) : SearchLogic(dm, ui) {}

bool PapAnalysisFormLogic::pap_list1_run(const PapReportRun& run) {
    static const QStringList reports = {
        QStringLiteral("pap_list1"), QStringLiteral("pap_list2"), QStringLiteral("pap_list2_2"),
        QStringLiteral("pap_list4"), QStringLiteral("pap_list5"), QStringLiteral("pap_list6"),
        QStringLiteral("pap_list7"), QStringLiteral("pap_list8"), QStringLiteral("pap_spec")};
    if (!reports.contains(run.reportName)) {
        m_ui.ShowDlg1Button(caption(), QStringLiteral("รายงานนี้ยังไม่มีในโปรแกรมรุ่นนี้"), kRed);
        return false;
    }
    m_analysis = std::make_unique<PapAnalysis>(m_dm, run);
    m_heading = run.reportTitle;
    m_drilled = -1;
    m_drillDown.close();
    const bool ok = guarded(m_ui, [&] { m_criteria = m_analysis->criteriaLine(); });
    if (!ok)
        return false;
    return isList() ? search() : runSummary();
}

bool PapAnalysisFormLogic::isList() const {
    return m_analysis && m_analysis->run().reportName == QLatin1String("pap_list1");
}

bool PapAnalysisFormLogic::search() {
    if (!isList())
        return false;
    if (!guarded(m_ui, [&] { m_counts = m_analysis->requestCounts(); }))
        return false;
    return openResult(m_analysis->requestList(), RequestRows::computed(),
                      RequestRows::compute(m_dm));
}

bool PapAnalysisFormLogic::runSummary() {
    const QString report = m_analysis->run().reportName;
    return guarded(m_ui, [&] {
        if (report == QLatin1String("pap_list2"))
            m_summary = m_analysis->ageBands();
        else if (report == QLatin1String("pap_list2_2"))
            m_summary = m_analysis->ageBandsInArea();
        else if (report == QLatin1String("pap_list4"))
            m_summary = m_analysis->reasons();
        else if (isStaff(report))
            m_summary = m_analysis->staff();
        else if (report == QLatin1String("pap_spec")) {
            m_summary = m_analysis->yearlySummary();
            m_heading = m_analysis->yearlyHeading(m_summary.totalCount);
        }
    });
}

const QVector<SearchColumn>& PapAnalysisFormLogic::requestColumns() {
    static const QVector<SearchColumn> columns = {
        {QStringLiteral("Ref.Pap No"), QStringLiteral("full_pap")},
        {QStringLiteral("Pap No"), QStringLiteral("PAP_NO")},
        {QStringLiteral("HN"), QStringLiteral("HN_NO")},
        {QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("full_name")},
        {QStringLiteral("อายุ"), QStringLiteral("AGE")},
        {QStringLiteral("เหตุผลในการทำ\nPap smear"), QStringLiteral("reason")},
        {QStringLiteral("Specimen Adequacy"), QStringLiteral("adequacy_name")},
        {QStringLiteral("General Categorization"), QStringLiteral("result")},
        {QStringLiteral("ที่อยู่"), QStringLiteral("changwat")},
    };
    return columns;
}

const QVector<SearchColumn>& PapAnalysisFormLogic::drillDownColumns() {
    static const QVector<SearchColumn> columns = {
        {QStringLiteral("Ref.Pap No"), QStringLiteral("full_pap")},
        {QStringLiteral("Pap No"), QStringLiteral("PAP_NO")},
        {QStringLiteral("HN"), QStringLiteral("HN_NO")},
        {QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("full_name")},
        {QStringLiteral("อายุ"), QStringLiteral("AGE")},
        {QStringLiteral("Specimen adequacy"), QStringLiteral("adeq_result")},
        {QStringLiteral("General Cate."), QStringLiteral("result")},
        {QStringLiteral("ที่อยู่"), QStringLiteral("full_addr")},
    };
    return columns;
}

QString PapAnalysisFormLogic::staffTitle() const {
    const QString report = m_analysis->run().reportName;
    if (report == QLatin1String("pap_list6"))
        return QStringLiteral("Screener");
    if (report == QLatin1String("pap_list7"))
        return QStringLiteral("Cytologist");
    if (report == QLatin1String("pap_list8"))
        return QStringLiteral("Pathologist");
    return QStringLiteral("ผู้ป้ายเสมียร์");
}

QVector<SummaryColumn> PapAnalysisFormLogic::summaryColumns() const {
    using F = SummaryColumn::Format;
    const QString report = m_analysis ? m_analysis->run().reportName : QString();
    if (report == QLatin1String("pap_list2"))
        return {{QStringLiteral("อายุ"), QStringLiteral("AGE_DESC")},
                {QStringLiteral("ในพื้นที่"), QStringLiteral("INGRP"), F::Count},
                {QStringLiteral("นอกพื้นที่"), QStringLiteral("OUTGRP"), F::Count},
                {QStringLiteral("รวม"), QStringLiteral("MNUM"), F::Count}};
    if (report == QLatin1String("pap_list2_2"))
        return {{QStringLiteral("อายุ"), QStringLiteral("AGE_DESC")},
                {QStringLiteral("จำนวน\nประชากรในพื้นที่"), QStringLiteral("mpop"), F::Count},
                {QStringLiteral("จำนวน\nผู้รับบริการ"), QStringLiteral("MNUM"), F::Count},
                {QStringLiteral("ผลงาน\n(%)"), QStringLiteral("mpercent"), F::Percent}};
    if (report == QLatin1String("pap_list4"))
        return {{QStringLiteral("เหตุผลที่มาตรวจ Pap Smear"), QStringLiteral("reason_full")},
                {QStringLiteral("จำนวนผู้รับบริการ"), QStringLiteral("MNUM"), F::Count},
                {QStringLiteral("ร้อยละ"), QStringLiteral("mpercent"), F::Percent}};
    if (isStaff(report))
        return {{staffTitle(), QStringLiteral("name")},
                {QStringLiteral("จำนวนผู้รับบริการ"), QStringLiteral("MNUM"), F::Count}};
    if (report == QLatin1String("pap_spec"))
        return {{QStringLiteral("เดือน"), QStringLiteral("month_full")},
                {QStringLiteral("จำนวนผู้รับบริการ"), QStringLiteral("CNT"), F::Count},
                {QStringLiteral("ผลงาน (%)"), QStringLiteral("percent"), F::Percent}};
    return {};
}

QHash<QString, QString> PapAnalysisFormLogic::footers() const {
    QHash<QString, QString> f;
    if (!m_analysis)
        return f;
    const QString report = m_analysis->run().reportName;
    const SummaryTable& t = m_summary;
    if (report == QLatin1String("pap_list2")) {
        f.insert(QStringLiteral("INGRP"), counted(t.sumA));
        f.insert(QStringLiteral("OUTGRP"), counted(t.sumB));
        f.insert(QStringLiteral("MNUM"), counted(t.sumA + t.sumB));
    } else if (report == QLatin1String("pap_list2_2")) {
        f.insert(QStringLiteral("AGE_DESC"), QStringLiteral("รวมกลุ่มเป้าหมาย"));
        f.insert(QStringLiteral("mpop"), counted(t.sumA));
        f.insert(QStringLiteral("MNUM"), counted(t.sumB));
        f.insert(QStringLiteral("mpercent"),
                 t.sumA > 0 ? percentText(double(t.sumB) * 100 / double(t.sumA))
                            : QStringLiteral("0.00"));
    } else if (isStaff(report)) {
        f.insert(QStringLiteral("MNUM"), counted(t.sumA));
    } else if (report == QLatin1String("pap_spec")) {
        f.insert(QStringLiteral("CNT"), counted(t.sumA));
        f.insert(QStringLiteral("percent"),
                 t.totalCount > 0 ? percentText(double(t.sumA) * 100 / double(t.totalCount))
                                  : QStringLiteral("0.00"));
    } else if (report == QLatin1String("pap_list1")) {
        f.insert(QStringLiteral("PAP_NO"), counted(m_counts.total));
    }
    return f;
}

bool PapAnalysisFormLogic::sortByField(const QString& field) {
    if (!m_analysis)
        return false;
    PapReportRun& run = m_analysis->run();
    const QString report = run.reportName;
    if (report == QLatin1String("pap_list1")) {
        const std::optional<QString> order = PapAnalysis::requestListOrder(field);
        if (!order)
            return false;
        run.orderField = *order;
        return search();
    }
    QString order;
    if (report == QLatin1String("pap_list2"))
        order = field == QLatin1String("AGE_DESC") ? QStringLiteral("FROM_AGE") : field;
    else if (report == QLatin1String("pap_list4"))
        order = field == QLatin1String("reason_full") ? QStringLiteral("CODE") : field;
    else if (isStaff(report))
        order = field;
    if (!QStringList{QStringLiteral("FROM_AGE"), QStringLiteral("MNUM"), QStringLiteral("INGRP"),
                     QStringLiteral("OUTGRP"), QStringLiteral("CODE"), QStringLiteral("name")}
             .contains(order))
        return false;
    run.orderField = order;
    m_drilled = -1;
    m_drillDown.close();
    return runSummary();
}

bool PapAnalysisFormLogic::showRequestsOf(int row) {
    if (!m_analysis || row < 0 || row >= m_summary.rows.size() ||
        m_analysis->run().reportName == QLatin1String("pap_spec"))
        return false;
    m_drilled = row;
    return guarded(m_ui, [&] {
        m_drillDown.open(m_dm.db(), m_analysis->requestsOf(m_summary.rows[row]),
                         RequestRows::computed(), RequestRows::compute(m_dm));
    });
}

void PapAnalysisFormLogic::showRequest(const QString& trNo) {
    if (trNo.isEmpty())
        return;
    m_ui.openScreen(
        QStringLiteral("Tfrshowpap"),
        {{QStringLiteral("tr_no"), trNo}, {QStringLiteral("mode"), QStringLiteral("show_all")}});
}

PapPrintCall PapAnalysisFormLogic::printCall(bool drilledDown) {
    PapPrintCall call;
    if (!m_analysis)
        return call;
    const QString report = m_analysis->run().reportName;
    call.heading = m_heading;
    call.criteriaLine = m_criteria;
    call.reportName = report;
    const SummaryTable& t = m_summary;
    const bool level = drilledDown && m_drilled >= 0 && m_drilled < t.rows.size();
    const SummaryRow row = level ? t.rows[m_drilled] : SummaryRow();
    if (report == QLatin1String("pap_list1")) {
        call.layout = QStringLiteral("qrpap1");
        call.numbers = {m_counts.total, m_counts.withResult, m_counts.total - m_counts.withResult};
    } else if (report == QLatin1String("pap_spec")) {
        call.layout = QStringLiteral("qrpap14");
        call.heading = m_analysis->run().reportTitle;
        call.numbers = {t.totalCount, t.sumA};
    } else if (level) {
        call.layout = isStaff(report) && report != QLatin1String("pap_list5")
                          ? QStringLiteral("qrpap2d-result")
                          : QStringLiteral("qrpap2d");
        if (report == QLatin1String("pap_list4"))
            call.groupLine = row.value(QStringLiteral("reason_full")).toString();
        else if (isStaff(report))
            call.groupLine =
                staffTitle() + QStringLiteral(" : ") + row.value(QStringLiteral("name")).toString();
        else
            call.groupLine = row.value(QStringLiteral("AGE_DESC")).toString();
        call.numbers = {row.value(QStringLiteral("MNUM")).toLongLong()};
    } else if (report == QLatin1String("pap_list2")) {
        call.layout = QStringLiteral("qrpap2");
        qint64 requests = 0;
        guarded(m_ui, [&] { requests = m_analysis->requestCounts().total; });
        call.numbers = {requests, sumOf(t, "MNUM"), t.sumA, t.sumB};
    } else if (report == QLatin1String("pap_list2_2")) {
        call.layout = QStringLiteral("qrpap22");
        call.numbers = {t.sumA, t.sumB};
    } else if (report == QLatin1String("pap_list4")) {
        call.layout = QStringLiteral("qrpap4");
        call.numbers = {t.totalCount};
    } else if (isStaff(report)) {
        call.layout = QStringLiteral("qrpap5");
        call.numbers = {t.sumA};
    }
    return call;
}

void PapAnalysisFormLogic::print(bool drilledDown) {
    m_ui.openScreen(QStringLiteral("PrintPapReport"), printCall(drilledDown).toArgs());
}

}  // namespace velmora
