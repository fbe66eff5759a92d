// The contracts (platform/ScreenContract.h) of the setup screens that other screens open: the
// setup menu and the site identity (the main menu's and the setup menu's), the hospital picker and
// register, the laboratory staff and the code-list editor (the request, result and follow-up
// forms'). The local hospitals and the smear takers, which the VIA form and the export open too,
// are in records/Screens.h.
#pragma once

#include "platform/ScreenContract.h"

#include <QString>
#include <QVariantMap>

namespace velmora {

// What the code-list editor is opened with.
struct CodeListArgs {
    QString query;        // selects every column of id_setup or id_pap for one list
    QString title;        // caption after "กำหนดข้อมูล"
    QString columnTitle;  // heading of the one shown column
    QString listType;     // ID_TYPE of added rows
    QString parent;       // ID_PARENT of added rows, empty for none
    unsigned columnIndex = 2;
    bool operator==(const CodeListArgs&) const = default;
};

}  // namespace velmora

namespace velmora::screens {

// It answers OK when "กลับหน้าจอหลัก" closed it, Cancel when the window was closed.
struct SetupMenu {
    static constexpr char name[] = "SetupMenu";
    struct Args {};
    struct Answer {};
};

// OK when saved, Cancel otherwise.
struct SiteIdentityForm {
    static constexpr char name[] = "SiteIdentityForm";
    struct Args {};
    struct Answer {};
};

struct HospitalRegisterForm {
    static constexpr char name[] = "HospitalRegisterForm";
    struct Args {};
    struct Answer {};
};

// Region, province and hospital of the national register.
struct HospitalPicker {
    static constexpr char name[] = "HospitalPicker";
    struct Args {};
    struct Answer {
        QString hospitalCode, hospitalName, area, hospitalTitle;
        bool operator==(const Answer&) const = default;
    };
    static QVariantMap toMap(const Answer& answer);
    static Answer answerOf(const QVariantMap& map);
};

// The screeners, the cytotechnologists or the pathologists of the laboratory.
struct LabStaffRegister {
    static constexpr char name[] = "LabStaffRegister";
    enum class Staff { Screener, Cyto, Patho };
    struct Args {
        Staff staff = Staff::Patho;
        bool operator==(const Args&) const = default;
    };
    struct Answer {};
    static QVariantMap toMap(const Args& args);
    static Args argsOf(const QVariantMap& map);
};

// One site code list (or the recommendations), opened from the small buttons beside lists.
struct CodeListEditor {
    static constexpr char name[] = "CodeListEditor";
    using Args = CodeListArgs;
    struct Answer {};
    static QVariantMap toMap(const Args& args);
    static Args argsOf(const QVariantMap& map);
};

}  // namespace velmora::screens
