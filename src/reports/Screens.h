// The contracts (platform/ScreenContract.h) of the analysis windows the report selector opens:
// the Pap smear, VIA and HPV DNA analyses and the follow-up and quality reports, with the runs
// their windows make of what they are handed.
#pragma once

#include "HpvAnalysis.h"
#include "PapCriteria.h"
#include "ViaAnalysis.h"
#include "platform/ScreenContract.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace velmora::screens {

// Cancel when the run is refused (its message shown), OK when the window was shown.
struct PapAnalysisForm {
    static constexpr char name[] = "PapAnalysisForm";
    struct Args {
        QString report, title, order;  // the report's key and title, its list's first order
        QDate from, to;                // smear dates; either missing: every date
        QDate readFrom, readTo;        // reading dates; either missing: every date
        QString unit, perform, lab, screener, cyto, patho;  // codes; empty: all
        int year = 0;  // the summary's year (Buddhist era); 0 for the other reports
        bool operator==(const Args&) const = default;
    };
    struct Answer {};
    static QVariantMap toMap(const Args& args);
    static Args argsOf(const QVariantMap& map);
};

// Cancel when the run is refused, OK when the window was shown.
struct ViaAnalysisForm {
    static constexpr char name[] = "ViaAnalysisForm";
    struct Args {
        QString report, title, order;
        QDate from, to;    // service dates; either missing: every date
        QString provider;  // empty: every provider
        bool operator==(const Args&) const = default;
    };
    struct Answer {};
    static QVariantMap toMap(const Args& args);
    static Args argsOf(const QVariantMap& map);
};

// Cancel when the run is refused, OK when the window was shown.
struct HpvAnalysisForm {
    static constexpr char name[] = "HpvAnalysisForm";
    struct Args {
        QString report, title, order;
        QDate collectFrom, collectTo;  // collection dates; a missing end leaves that side open
        QDate reportFrom, reportTo;    // report dates likewise
        QString unit, lab;             // the collecting unit, the laboratory; empty: all
        QString method;                // "S" self-sampled, "H" health worker; empty: both
        bool operator==(const Args&) const = default;
    };
    struct Answer {};
    static QVariantMap toMap(const Args& args);
    static Args argsOf(const QVariantMap& map);
};

// The follow-up and quality reports ("ติดตามและคุณภาพ"): each reads the criteria it takes and
// leaves the others. Cancel when the run is refused, OK when the window was shown.
struct ProgrammeReport {
    struct Args {
        int year = 0;             // Buddhist era; 0 when not given
        int interval = 0;         // the screening interval in years; 0: the site's
        std::optional<int> days;  // the days a result may wait for its follow-up; none: 90
        QDate from, to;           // report or smear dates; a missing end leaves that side open
        QString unit, lab;        // codes; empty: all
        QString title;            // the laboratory quality's title; empty: its caption
        bool operator==(const Args&) const = default;
    };
    struct Answer {};
    static QVariantMap toMap(const Args& args);
    static Args argsOf(const QVariantMap& map);
};

struct RecallListForm : ProgrammeReport {
    static constexpr char name[] = "RecallListForm";
};

struct SafetyNetForm : ProgrammeReport {
    static constexpr char name[] = "SafetyNetForm";
};

struct LabQualityForm : ProgrammeReport {
    static constexpr char name[] = "LabQualityForm";
};

struct ProgrammeIndicatorsForm : ProgrammeReport {
    static constexpr char name[] = "ProgrammeIndicatorsForm";
};

// Opens the follow-up and quality report registered as `screen`; false for a name that is none
// of them.
bool openProgrammeReport(Interaction& ui, const QString& screen, const ProgrammeReport::Args& args);

}  // namespace velmora::screens

namespace velmora {

// The run of the Pap smear analysis form from what it is handed.
PapReportRun papReportRunOf(const screens::PapAnalysisForm::Args& args);
// The run of the VIA analysis form from what it is handed.
ViaReportRun viaReportRunOf(const screens::ViaAnalysisForm::Args& args);
// The run of the HPV analysis form from what it is handed; a method that is neither "S" nor "H"
// keeps every test.
HpvReportRun hpvReportRunOf(const screens::HpvAnalysisForm::Args& args);

}  // namespace velmora
