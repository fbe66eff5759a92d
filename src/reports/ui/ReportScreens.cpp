#include "ReportScreens.h"

#include "LabQualityForm.h"
#include "PapAnalysisForm.h"
#include "ProgrammeIndicatorsForm.h"
#include "RecallListForm.h"
#include "ReportSelector.h"
#include "SafetyNetForm.h"
#include "ViaAnalysisForm.h"
#include "platform/ui/FitToScreen.h"
#include "platform/ui/ScreenRegistry.h"

namespace velmora {

PapReportRun papReportRunOf(const QVariantMap& args) {
    auto text = [&](const char* key) { return args.value(QString::fromLatin1(key)).toString(); };
    auto date = [&](const char* key) { return QDate::fromString(text(key), Qt::ISODate); };
    PapReportRun run;
    run.reportName = text("report");
    run.reportTitle = text("title");
    run.reportYear = args.value(QStringLiteral("year")).toInt();
    run.orderField = text("order");
    PapCriteria& c = run.criteria;
    c.dateFrom = date("from");
    c.dateTo = date("to");
    c.allDates = !c.dateFrom.isValid() || !c.dateTo.isValid();
    c.readFrom = date("read_from");
    c.readTo = date("read_to");
    c.allRead = !c.readFrom.isValid() || !c.readTo.isValid();
    c.hospital = text("unit");
    c.perform = text("perform");
    c.labHospital = text("lab");
    c.screener = text("screener");
    c.cyto = text("cyto");
    c.patho = text("patho");
    return run;
}

ViaReportRun viaReportRunOf(const QVariantMap& args) {
    auto text = [&](const char* key) { return args.value(QString::fromLatin1(key)).toString(); };
    auto date = [&](const char* key) { return QDate::fromString(text(key), Qt::ISODate); };
    ViaReportRun run;
    run.reportName = text("report");
    run.reportTitle = text("title");
    run.dateFrom = date("from");
    run.dateTo = date("to");
    run.allDates = !run.dateFrom.isValid() || !run.dateTo.isValid();
    run.provider = text("provider");
    run.orderField = text("order");
    return run;
}

void registerReportScreens() {
    ScreenRegistry::add(QStringLiteral("PapAnalysisForm"),
                        [](const ScreenContext& c, const QVariantMap& args) {
                            PapAnalysisForm form(c.dm, c.ui, c.parent);
                            if (!form.run(papReportRunOf(args)))
                                return QVariantMap{{QStringLiteral("result"), 2}};
                            fitToScreen(&form);
                            form.exec();
                            return QVariantMap{{QStringLiteral("result"), 1}};
                        });
    // The report selector of the main menu; it stays open while the reports it runs come and go.
    ScreenRegistry::add(QStringLiteral("ReportSelector"),
                        [](const ScreenContext& c, const QVariantMap&) {
                            ReportSelector selector(c.dm, c.ui, c.parent);
                            selector.exec();
                            return QVariantMap{{QStringLiteral("result"), 2}};
                        });
    ScreenRegistry::add(QStringLiteral("ViaAnalysisForm"),
                        [](const ScreenContext& c, const QVariantMap& args) {
                            ViaAnalysisForm form(c.dm, c.ui, c.parent);
                            if (!form.run(viaReportRunOf(args)))
                                return QVariantMap{{QStringLiteral("result"), 2}};
                            fitToScreen(&form);
                            form.exec();
                            return QVariantMap{{QStringLiteral("result"), 1}};
                        });
    // The recall list and the programme indicators of the follow-up and quality tab.
    ScreenRegistry::add(QStringLiteral("RecallListForm"),
                        [](const ScreenContext& c, const QVariantMap& args) {
                            RecallListForm form(c.dm, c.ui, c.parent);
                            if (!form.run(recallRunOf(c.dm, args)))
                                return QVariantMap{{QStringLiteral("result"), 2}};
                            fitToScreen(&form);
                            form.exec();
                            return QVariantMap{{QStringLiteral("result"), 1}};
                        });
    ScreenRegistry::add(QStringLiteral("ProgrammeIndicatorsForm"),
                        [](const ScreenContext& c, const QVariantMap& args) {
                            ProgrammeIndicatorsForm form(c.dm, c.ui, c.parent);
                            if (!form.run(indicatorRunOf(c.dm, args)))
                                return QVariantMap{{QStringLiteral("result"), 2}};
                            fitToScreen(&form);
                            form.exec();
                            return QVariantMap{{QStringLiteral("result"), 1}};
                        });
    // The abnormal results left without follow-up: {"days", "from", "to", "unit"}.
    ScreenRegistry::add(QStringLiteral("SafetyNetForm"),
                        [](const ScreenContext& c, const QVariantMap& args) {
                            SafetyNetForm form(c.dm, c.ui, c.parent);
                            if (!form.run(args))
                                return QVariantMap{{QStringLiteral("result"), 2}};
                            fitToScreen(&form);
                            form.exec();
                            return QVariantMap{{QStringLiteral("result"), 1}};
                        });
    // Laboratory quality, from the selector's tab "ติดตามและคุณภาพ".
    ScreenRegistry::add(QStringLiteral("LabQualityForm"),
                        [](const ScreenContext& c, const QVariantMap& args) {
                            LabQualityForm form(c.dm, c.ui, c.parent);
                            if (!form.run(labQualityRunOf(args)))
                                return QVariantMap{{QStringLiteral("result"), 2}};
                            fitToScreen(&form);
                            form.exec();
                            return QVariantMap{{QStringLiteral("result"), 1}};
                        });
}

}  // namespace velmora
