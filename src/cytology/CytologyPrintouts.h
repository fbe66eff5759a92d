// The three printed A4 forms that carry a Pap smear between the smear-taking unit and the
// laboratory: the request form, blank or filled with one request, both with the whole
// Bethesda 2001 checklist to tick by hand; and the cytology report of one request with its
// recorded result in words. Each is one page, built as data for the print preview.
#pragma once

#include "platform/Report.h"
#include "requests/Screens.h"

#include <QDate>
#include <QString>

namespace velmora {

class DataModule;

class RequestFormPrintout {
public:
    // The blank form: labels, dotted lines and tick boxes only. `facility` is the name the
    // facility header shows.
    static PrintedForm blank(PrintHeader header, const QString& facility);
    // The form filled with request `trNo`; a request that no longer exists prints the blank
    // form with a note saying so.
    static PrintedForm filled(DataModule& dm, const QString& trNo, PrintHeader header);
};

class CytologyReportPrintout {
public:
    // The report of request `trNo` with its result; without them, the empty report with a note.
    static PrintedForm build(DataModule& dm, const QString& trNo, PrintHeader header);
    // Calendar days from the smear to the report, 0 counted as 1; empty without both dates.
    static QString days(const QDate& obtain, const QDate& report);
};

}  // namespace velmora
