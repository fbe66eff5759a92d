// The contracts (platform/ScreenContract.h) of the VIA screens the VIA form opens: its search
// and its printed form. The VIA form itself, which the main menu opens, is in records/Screens.h.
#pragma once

#include "platform/ScreenContract.h"

#include <QString>
#include <QVariantMap>

namespace velmora::screens {

struct ViaSearchDialog {
    static constexpr char name[] = "ViaSearchDialog";
    struct Args {};
    struct Answer {
        QString trNo;  // the chosen screening; empty when no row was current
        bool operator==(const Answer&) const = default;
    };
    static QVariantMap toMap(const Answer& answer);
    static Answer answerOf(const QVariantMap& map);
};

// The printed form of screening `trNo` in the print preview.
struct PrintViaForm {
    static constexpr char name[] = "PrintViaForm";
    struct Args {
        QString trNo;
        bool operator==(const Args&) const = default;
    };
    struct Answer {};
    static QVariantMap toMap(const Args& args);
    static Args argsOf(const QVariantMap& map);
};

}  // namespace velmora::screens
