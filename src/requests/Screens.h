// The contracts (platform/ScreenContract.h) of the request screens that other screens open: the
// request search (the follow-up form's too), the print choice (the result form's and the blank
// form's too) and the printed request form, which the cytology printouts show. The request form
// and the request view, which the main menu and the reports open, are in records/Screens.h.
#pragma once

#include "platform/ScreenContract.h"

#include <QString>
#include <QVariantMap>

namespace velmora {

// The page header of a printed form: the screening programme's title with its two emblems, or
// the facility's own name in their place (the print choice's second header).
enum class PrintHeader { Programme, Facility };

}  // namespace velmora

namespace velmora::screens {

struct RequestSearchDialog {
    static constexpr char name[] = "RequestSearchDialog";
    struct Args {
        bool search = false;  // search for `trNo` (Ref.Pap No) before the dialog shows
        QString trNo;
        bool allDates = false;  // with the all-dates box ticked
        bool operator==(const Args&) const = default;
    };
    struct Answer {
        QString trNo;  // the chosen request; empty when no row was current
        bool operator==(const Answer&) const = default;
    };
    static QVariantMap toMap(const Args& args);
    static Args argsOf(const QVariantMap& map);
    static QVariantMap toMap(const Answer& answer);
    static Answer answerOf(const QVariantMap& map);
};

struct PrintChoiceDialog {
    static constexpr char name[] = "PrintChoiceDialog";
    struct Args {
        QString caption;  // empty: its own, "พิมพ์ฟอร์มใบ Request"
        bool operator==(const Args&) const = default;
    };
    struct Answer {
        PrintHeader header = PrintHeader::Programme;
        bool blank = false;  // "เนื้อหาในฟอร์ม": the blank form rather than the recorded data
        bool operator==(const Answer&) const = default;
    };
    static QVariantMap toMap(const Args& args);
    static Args argsOf(const QVariantMap& map);
    static QVariantMap toMap(const Answer& answer);
    static Answer answerOf(const QVariantMap& map);
};

// The request form in the print preview: filled with request `trNo`, blank when it is empty.
struct PrintRequestForm {
    static constexpr char name[] = "PrintRequestForm";
    struct Args {
        QString trNo;
        PrintHeader header = PrintHeader::Programme;
        bool operator==(const Args&) const = default;
    };
    struct Answer {};
    static QVariantMap toMap(const Args& args);
    static Args argsOf(const QVariantMap& map);
};

// The translation of a print header, shared with the printed cytology report's contract.
QVariant headerValue(PrintHeader header);
PrintHeader headerOf(const QVariant& value);

}  // namespace velmora::screens
