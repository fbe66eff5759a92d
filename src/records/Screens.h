// The contracts (platform/ScreenContract.h) of the screens that are opened from a subsystem that
// does not stand on the screen's own, kept here where both sides can reach them: the windows of
// the main menu (app), and the request form, result form, request view, client history, area
// picker, population and name searches, local hospitals and smear takers, which the population,
// request, result, VIA, follow-up, report and export screens open across their subsystems.
#pragma once

#include "platform/ScreenContract.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace velmora::screens {

// ---- the main menu's windows: opened with nothing, answering nothing ----

struct PopulationForm {
    static constexpr char name[] = "PopulationForm";
    struct Args {};
    struct Answer {};
};

struct ViaForm {
    static constexpr char name[] = "ViaForm";
    struct Args {};
    struct Answer {};
};

// The main menu opens it empty; a report opens it on the test `trNo`.
struct HpvTestForm {
    static constexpr char name[] = "HpvTestForm";
    struct Args {
        QString trNo;  // empty: no test loaded
        bool operator==(const Args&) const = default;
    };
    struct Answer {};
    static QVariantMap toMap(const Args& args);
    static Args argsOf(const QVariantMap& map);
};

struct FollowUpForm {
    static constexpr char name[] = "FollowUpForm";
    struct Args {};
    struct Answer {};
};

// It answers Cancel when closed: it runs reports, it chooses nothing.
struct ReportSelector {
    static constexpr char name[] = "ReportSelector";
    struct Args {};
    struct Answer {};
};

struct ExportForm {
    static constexpr char name[] = "ExportForm";
    struct Args {};
    struct Answer {};
};

struct ImportFile {
    static constexpr char name[] = "ImportFile";
    struct Args {};
    struct Answer {};
};

// The print choice first; Cancel there prints nothing.
struct PrintBlankRequestForm {
    static constexpr char name[] = "PrintBlankRequestForm";
    struct Args {};
    struct Answer {};
};

// ---- the request and result forms ----

struct RequestForm {
    static constexpr char name[] = "RequestForm";
    enum class Mode {
        New,     // no request loaded
        Edit,    // the request search first; when nothing is chosen the form is not shown (Cancel)
        Manual,  // a new request for a cytology unit's slide, `manualNo` its reference
        Hpv,     // the triage smear of HPV test `hpvTrNo`: her request with the test named
    };
    struct Args {
        Mode mode = Mode::New;
        QString manualNo;
        QString hpvTrNo;
        bool operator==(const Args&) const = default;
    };
    struct Answer {
        QString trNo;  // the form's request when it closed; empty for none
        bool operator==(const Answer&) const = default;
    };
    static QVariantMap toMap(const Args& args);
    static Args argsOf(const QVariantMap& map);
    static QVariantMap toMap(const Answer& answer);
    static Answer answerOf(const QVariantMap& map);
};

// OK after a save that closed the form, Cancel otherwise.
struct ResultForm {
    static constexpr char name[] = "ResultForm";
    enum class Mode {
        Laboratory,  // the laboratory's form, no request loaded
        SelfRead,    // the result of request `trNo`, read by the unit whose own number is
                     // `readingUnitNo`
    };
    struct Args {
        Mode mode = Mode::Laboratory;
        QString trNo, readingUnitNo;
        bool operator==(const Args&) const = default;
    };
    struct Answer {};
    static QVariantMap toMap(const Args& args);
    static Args argsOf(const QVariantMap& map);
};

// ---- views of a woman's requests ----

// One request and its result, read only, on the tabs `mode` asks for.
struct RequestViewDialog {
    static constexpr char name[] = "RequestViewDialog";
    enum class Mode { All, RequestOnly, ResultOnly };
    struct Args {
        QString trNo;
        Mode mode = Mode::All;
        bool operator==(const Args&) const = default;
    };
    struct Answer {};
    static QVariantMap toMap(const Args& args);
    static Args argsOf(const QVariantMap& map);
};

struct ClientHistoryDialog {
    static constexpr char name[] = "ClientHistoryDialog";
    struct Args {
        QString idNo;
        bool operator==(const Args&) const = default;
    };
    struct Answer {};
    static QVariantMap toMap(const Args& args);
    static Args argsOf(const QVariantMap& map);
};

// ---- searches and pickers ----

struct PopulationSearchDialog {
    static constexpr char name[] = "PopulationSearchDialog";
    struct Args {};
    struct Answer {  // the chosen woman; empty when no row was current
        QString popNo, idNo;
        bool operator==(const Answer&) const = default;
    };
    static QVariantMap toMap(const Answer& answer);
    static Answer answerOf(const QVariantMap& map);
};

// The population register searched by name.
struct NameSearchDialog {
    static constexpr char name[] = "NameSearchDialog";
    struct Args {
        std::optional<QString> caption;    // another caption than its own
        std::optional<QString> firstName;  // searched before the dialog shows
        bool operator==(const Args&) const = default;
    };
    struct Answer {  // the chosen woman; empty when no row was current
        QString firstName, lastName, titleCode, idNo, birthDay, birthMonth, birthYear;
        QVariant age;
        bool operator==(const Answer&) const = default;
    };
    static QVariantMap toMap(const Args& args);
    static Args argsOf(const QVariantMap& map);
    static QVariantMap toMap(const Answer& answer);
    static Answer answerOf(const QVariantMap& map);
};

struct AreaPicker {
    static constexpr char name[] = "AreaPicker";
    struct Args {
        std::optional<QString> code;  // the area the lists open on; without it their first rows
        bool operator==(const Args&) const = default;
    };
    struct Answer {
        QString areaCode, changwat, amphor, areaCode2;
        bool operator==(const Answer&) const = default;
    };
    static QVariantMap toMap(const Args& args);
    static Args argsOf(const QVariantMap& map);
    static QVariantMap toMap(const Answer& answer);
    static Answer answerOf(const QVariantMap& map);
};

// ---- registers the entry forms define as they go ----

struct LocalHospitalForm {
    static constexpr char name[] = "LocalHospitalForm";
    struct Args {};
    struct Answer {};
};

// The smear takers (the VIA form's providers under another caption).
struct PerformerRegister {
    static constexpr char name[] = "PerformerRegister";
    struct Args {
        QString caption;  // empty: the register's own
        bool operator==(const Args&) const = default;
    };
    struct Answer {};
    static QVariantMap toMap(const Args& args);
    static Args argsOf(const QVariantMap& map);
};

}  // namespace velmora::screens
