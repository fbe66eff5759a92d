// The contracts (platform/ScreenContract.h) of the cytology screens the result form opens: the
// result search and the printed cytology report. The result form itself, which the main menu
// and the request form open, is in records/Screens.h.
#pragma once

#include "platform/ScreenContract.h"
#include "requests/Screens.h"

#include <QString>
#include <QVariantMap>

namespace velmora::screens {

struct ResultSearchDialog {
    static constexpr char name[] = "ResultSearchDialog";
    struct Args {
        // Search for `trNo` and/or `firstName` over every date before the dialog shows.
        bool search = false;
        QString trNo, firstName;
        bool operator==(const Args&) const = default;
    };
    struct Answer {
        QString trNo;  // the chosen row's request; empty when no row was current
        bool operator==(const Answer&) const = default;
    };
    static QVariantMap toMap(const Args& args);
    static Args argsOf(const QVariantMap& map);
    static QVariantMap toMap(const Answer& answer);
    static Answer answerOf(const QVariantMap& map);
};

// The cytology report of request `trNo` in the print preview.
struct PrintCytologyReport {
    static constexpr char name[] = "PrintCytologyReport";
    struct Args {
        QString trNo;
        PrintHeader header = PrintHeader::Programme;
        bool operator==(const Args&) const = default;
    };
    struct Answer {};
    static QVariantMap toMap(const Args& args);
    static Args argsOf(const QVariantMap& map);
};

}  // namespace velmora::screens
