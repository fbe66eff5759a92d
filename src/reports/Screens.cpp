/*
 * Converts each report screen's arguments to and from a QVariantMap, and maps the analysis
 * arguments onto the run structures the reports use. Each toMap writes dates as ISO text, and only
 * when they are valid. It leaves out a zero year, a zero interval, absent days and an empty
 * programme title. Each argsOf reads the values back, and a missing key becomes an empty string,
 * an invalid date or zero, so a round trip treats a missing key and an unset value alike.
 * openProgrammeReport sends a screen name to whichever of four screens shares
 * ProgrammeReport::Args.
 */
#include "Screens.h"

namespace velmora::screens {

namespace {

// A missing key yields an empty string, since an invalid QVariant converts to an empty QString.
QString text(const QVariantMap& map, const char* key) {
    return map.value(QString::fromLatin1(key)).toString();
}

QDate date(const QVariantMap& map, const char* key) {
    // A missing value, or text that isn't an ISO date, gives an invalid QDate.
    return QDate::fromString(text(map, key), Qt::ISODate);
}

// A date goes only when it is one: a missing date is no bound.
void insertDate(QVariantMap& map, const char* key, const QDate& day) {
    if (day.isValid())
        map.insert(QString::fromLatin1(key), day.toString(Qt::ISODate));
}

}  // namespace

// ---- PapAnalysisForm ----

QVariantMap PapAnalysisForm::toMap(const Args& a) {
    QVariantMap map{
        {QStringLiteral("report"), a.report},     {QStringLiteral("title"), a.title},
        {QStringLiteral("order"), a.order},       {QStringLiteral("unit"), a.unit},
        {QStringLiteral("perform"), a.perform},   {QStringLiteral("lab"), a.lab},
        {QStringLiteral("screener"), a.screener}, {QStringLiteral("cyto"), a.cyto},
        {QStringLiteral("patho"), a.patho},
    };
    insertDate(map, "from", a.from);
    insertDate(map, "to", a.to);
    insertDate(map, "read_from", a.readFrom);
    insertDate(map, "read_to", a.readTo);
    // Year 0 is left out; argsOf reads a missing year back as 0 through toInt.
    if (a.year != 0)
        map.insert(QStringLiteral("year"), a.year);
    return map;
}

PapAnalysisForm::Args PapAnalysisForm::argsOf(const QVariantMap& map) {
    Args a;
    a.report = text(map, "report");
    a.title = text(map, "title");
    a.order = text(map, "order");
    a.from = date(map, "from");
    a.to = date(map, "to");
    a.readFrom = date(map, "read_from");
    a.readTo = date(map, "read_to");
    a.unit = text(map, "unit");
    a.perform = text(map, "perform");
    a.lab = text(map, "lab");
    a.screener = text(map, "screener");
    a.cyto = text(map, "cyto");
    a.patho = text(map, "patho");
    a.year = map.value(QStringLiteral("year")).toInt();
    return a;
}

// ---- ViaAnalysisForm ----

QVariantMap ViaAnalysisForm::toMap(const Args& a) {
    QVariantMap map{{QStringLiteral("report"), a.report},
                    {QStringLiteral("title"), a.title},
                    {QStringLiteral("order"), a.order},
                    {QStringLiteral("provider"), a.provider}};
    insertDate(map, "from", a.from);
    insertDate(map, "to", a.to);
    return map;
}

ViaAnalysisForm::Args ViaAnalysisForm::argsOf(const QVariantMap& map) {
    Args a;
    a.report = text(map, "report");
    a.title = text(map, "title");
    a.order = text(map, "order");
    a.from = date(map, "from");
    a.to = date(map, "to");
    a.provider = text(map, "provider");
    return a;
}

// ---- HpvAnalysisForm ----

QVariantMap HpvAnalysisForm::toMap(const Args& a) {
    QVariantMap map{{QStringLiteral("report"), a.report}, {QStringLiteral("title"), a.title},
                    {QStringLiteral("order"), a.order},   {QStringLiteral("unit"), a.unit},
                    {QStringLiteral("lab"), a.lab},       {QStringLiteral("method"), a.method}};
    // The collection dates go under the plain from and to keys and the report dates under their
    // own keys, so argsOf must read the same keys.
    insertDate(map, "from", a.collectFrom);
    insertDate(map, "to", a.collectTo);
    insertDate(map, "report_from", a.reportFrom);
    insertDate(map, "report_to", a.reportTo);
    return map;
}

HpvAnalysisForm::Args HpvAnalysisForm::argsOf(const QVariantMap& map) {
    Args a;
    a.report = text(map, "report");
    a.title = text(map, "title");
    a.order = text(map, "order");
    a.collectFrom = date(map, "from");
    a.collectTo = date(map, "to");
    a.reportFrom = date(map, "report_from");
    a.reportTo = date(map, "report_to");
    a.unit = text(map, "unit");
    a.lab = text(map, "lab");
    a.method = text(map, "method");
    return a;
}

// ---- the follow-up and quality reports ----

QVariantMap ProgrammeReport::toMap(const Args& a) {
    QVariantMap map{{QStringLiteral("unit"), a.unit}, {QStringLiteral("lab"), a.lab}};
    if (a.year != 0)
        map.insert(QStringLiteral("year"), a.year);
    if (a.interval != 0)
        map.insert(QStringLiteral("interval"), a.interval);
    // days goes in only when set. argsOf tests contains, so 0 days survives the round trip as 0
    // rather than as no days.
    if (a.days)
        map.insert(QStringLiteral("days"), *a.days);
    insertDate(map, "from", a.from);
    insertDate(map, "to", a.to);
    if (!a.title.isEmpty())
        map.insert(QStringLiteral("title"), a.title);
    return map;
}

ProgrammeReport::Args ProgrammeReport::argsOf(const QVariantMap& map) {
    Args a;
    a.year = map.value(QStringLiteral("year")).toInt();
    a.interval = map.value(QStringLiteral("interval")).toInt();
    if (map.contains(QStringLiteral("days")))
        a.days = map.value(QStringLiteral("days")).toInt();
    a.from = date(map, "from");
    a.to = date(map, "to");
    a.unit = text(map, "unit");
    a.lab = text(map, "lab");
    a.title = text(map, "title");
    return a;
}

bool openProgrammeReport(Interaction& ui, const QString& screen,
                         const ProgrammeReport::Args& args) {
    // The generic lambda takes a default-constructed screen only to name its type. The first
    // screen whose name matches is opened and the || chain stops there; a name matching none opens
    // nothing and returns false.
    const auto open = [&](auto contract) {
        using Screen = decltype(contract);
        if (screen != screenName<Screen>())
            return false;
        openScreen<Screen>(ui, args);
        return true;
    };
    return open(RecallListForm{}) || open(SafetyNetForm{}) || open(LabQualityForm{}) ||
           open(ProgrammeIndicatorsForm{});
}

}  // namespace velmora::screens

namespace velmora {

PapReportRun papReportRunOf(const screens::PapAnalysisForm::Args& a) {
    PapReportRun run;
    run.reportName = a.report;
    run.reportTitle = a.title;
    run.reportYear = a.year;
    run.orderField = a.order;
    PapCriteria& c = run.criteria;
    c.dateFrom = a.from;
    c.dateTo = a.to;
    // allDates is true unless both ends are valid, so a lone from date still sets it; allRead
    // follows the same rule.
    c.allDates = !c.dateFrom.isValid() || !c.dateTo.isValid();
    c.readFrom = a.readFrom;
    c.readTo = a.readTo;
    c.allRead = !c.readFrom.isValid() || !c.readTo.isValid();
    c.hospital = a.unit;
    c.perform = a.perform;
    c.labHospital = a.lab;
    c.screener = a.screener;
    c.cyto = a.cyto;
    c.patho = a.patho;
    return run;
}

ViaReportRun viaReportRunOf(const screens::ViaAnalysisForm::Args& a) {
    ViaReportRun run;
    run.reportName = a.report;
    run.reportTitle = a.title;
    run.dateFrom = a.from;
    run.dateTo = a.to;
    // As with the Pap run, allDates is set unless both dates are valid.
    run.allDates = !run.dateFrom.isValid() || !run.dateTo.isValid();
    run.provider = a.provider;
    run.orderField = a.order;
    return run;
}

HpvReportRun hpvReportRunOf(const screens::HpvAnalysisForm::Args& a) {
    HpvReportRun run;
    run.reportName = a.report;
    run.reportTitle = a.title;
    run.orderField = a.order;
    run.collectFrom = a.collectFrom;
    run.collectTo = a.collectTo;
    run.reportFrom = a.reportFrom;
    run.reportTo = a.reportTo;
    run.unit = a.unit;
    run.lab = a.lab;
    // When hpvMethodOf finds no method for the code, the run takes HpvMethod::All.
    run.method = hpvMethodOf(a.method).value_or(HpvMethod::All);
    return run;
}

}  // namespace velmora
