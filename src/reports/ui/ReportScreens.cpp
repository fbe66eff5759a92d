#include "ReportScreens.h"

#include "HpvAnalysisForm.h"
#include "LabQualityForm.h"
#include "PapAnalysisForm.h"
#include "ProgrammeIndicatorsForm.h"
#include "RecallListForm.h"
#include "ReportSelector.h"
#include "SafetyNetForm.h"
#include "ViaAnalysisForm.h"
#include "platform/ui/FitToScreen.h"
#include "platform/ui/ScreenRegistry.h"
#include "records/Screens.h"
#include "reports/Screens.h"

namespace velmora {

namespace {

// Runs the report in its window, then shows the window until it is closed; Cancel when the run
// was refused (its message shown) and no window opened.
template <class Screen, class Window, class Run>
void addReport(Run run) {
    ScreenRegistry::add<Screen>(
        [run](const ScreenContext& c,
              const typename Screen::Args& args) -> std::optional<typename Screen::Answer> {
            Window form(c.dm, c.ui, c.parent);
            if (!run(form, c, args))
                return std::nullopt;
            fitToScreen(&form);
            form.exec();
            return typename Screen::Answer{};
        });
}

}  // namespace

void registerReportScreens() {
    addReport<screens::PapAnalysisForm, PapAnalysisForm>(
        [](PapAnalysisForm& form, const ScreenContext&, const auto& args) {
            return form.run(papReportRunOf(args));
        });
    // The report selector of the main menu; it stays open while the reports it runs come and go.
    ScreenRegistry::add<screens::ReportSelector>(
        [](const ScreenContext& c, const auto&) -> std::optional<screens::ReportSelector::Answer> {
            ReportSelector selector(c.dm, c.ui, c.parent);
            selector.exec();
            return std::nullopt;
        });
    addReport<screens::ViaAnalysisForm, ViaAnalysisForm>(
        [](ViaAnalysisForm& form, const ScreenContext&, const auto& args) {
            return form.run(viaReportRunOf(args));
        });
    addReport<screens::HpvAnalysisForm, HpvAnalysisForm>(
        [](HpvAnalysisForm& form, const ScreenContext&, const auto& args) {
            return form.run(hpvReportRunOf(args));
        });
    // The follow-up and quality tab's reports.
    addReport<screens::RecallListForm, RecallListForm>(
        [](RecallListForm& form, const ScreenContext& c, const auto& args) {
            return form.run(recallRunOf(c.dm, args));
        });
    addReport<screens::ProgrammeIndicatorsForm, ProgrammeIndicatorsForm>(
        [](ProgrammeIndicatorsForm& form, const ScreenContext& c, const auto& args) {
            return form.run(indicatorRunOf(c.dm, args));
        });
    addReport<screens::SafetyNetForm, SafetyNetForm>(
        [](SafetyNetForm& form, const ScreenContext&, const auto& args) { return form.run(args); });
    addReport<screens::LabQualityForm, LabQualityForm>(
        [](LabQualityForm& form, const ScreenContext&, const auto& args) {
            return form.run(labQualityRunOf(args));
        });
}

}  // namespace velmora
