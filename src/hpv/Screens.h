// The contracts of the HPV screens that other screens open (platform/ScreenContract.h).
#pragma once

#include <QString>
#include <QVariantMap>

namespace velmora::screens {

struct HpvSearchDialog {
    static constexpr char name[] = "HpvSearchDialog";
    struct Args {};
    struct Answer {
        QString trNo;  // the chosen test; empty when no row was current
        bool operator==(const Answer&) const = default;
    };
    static QVariantMap toMap(const Answer& answer);
    static Answer answerOf(const QVariantMap& map);
};

// The letter to the woman of test `trNo` in the print preview.
struct HpvResultLetter {
    static constexpr char name[] = "HpvResultLetter";
    struct Args {
        QString trNo;
        bool operator==(const Args&) const = default;
    };
    struct Answer {};
    static QVariantMap toMap(const Args& args);
    static Args argsOf(const QVariantMap& map);
};

}  // namespace velmora::screens
