// Every report of the program in one table: its key (velmora-admin report KEY, and the name the
// report forms know it by), where the report selector lists it, its title, which criteria it
// reads, and how it is run to the lines its window saves as CSV. The selector, velmora-admin and
// the tests read this table; a new report is an entry here and its classes.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace velmora {

class DataModule;
class Interaction;

// The tab of the report selector that lists a report.
enum class ReportTab { Pap, Via, Programme, Hpv };

// The criteria a report reads: they decide the options velmora-admin takes for it and the form
// that runs it.
enum class ReportCriteria {
    PapList,      // smear and reading dates, the unit, the smear taker, the laboratory, the readers
    PapSummary,   // the same and a report year
    PapFollowUp,  // smear dates and the unit (referrals, treatments)
    Via,          // service dates and the provider
    Recall,       // year, unit, screening interval
    Indicators,   // year, unit, interval and smear dates
    SafetyNet,    // days a result may wait, report dates, unit
    LabQuality,   // report dates and the laboratory
    HpvTests,     // collection dates, the collecting unit and the laboratory
    Hpv,          // collection and report dates, the collecting unit, the laboratory, the method
};

struct ReportEntry {
    QString key;
    ReportTab tab;
    // The selector's line ("6.รายงานผล…"); empty for a report the selector reaches through the
    // window of another (the readers' laboratory quality through the laboratory's).
    QString listText;
    QString title;
    // The list's first order, for the two lists that have one.
    QString order;
    ReportCriteria criteria;
    // The window that shows it (a screen registered by name).
    QString screen;
};

// The criteria of one run, as velmora-admin's options give them; what a report does not read is
// left empty.
struct ReportArguments {
    QDate from, to;              // smear, service or report dates, both ends included
    QDate readFrom, readTo;      // reading dates of a Pap smear report
    QDate reportFrom, reportTo;  // report dates of an HPV DNA analysis
    QString unit, perform, lab, screener, cyto, patho, provider;
    std::optional<int> year;      // Buddhist era; this year when not given
    std::optional<int> interval;  // years; the site's screening interval when not given
    QString days;                 // the safety net's wait as typed; its own default when empty
    QString method;               // an HPV analysis's collection method: "S", "H"; empty: both
    QString title;                // the title of a Pap smear or VIA report; the key when empty
};

const QVector<ReportEntry>& reportCatalogue();
// The entry of `key`, or null for a key of no report.
const ReportEntry* reportEntry(const QString& key);
// The options of velmora-admin report that `criteria` reads, in the order its usage gives them.
QStringList reportOptions(ReportCriteria criteria);

// Runs the report of `entry` as its window would and gives the lines the window saves as CSV
// (column titles first); nullopt after the report's own message through `ui` when its criteria
// are refused or the database fails.
std::optional<QVector<QStringList>> reportLines(const ReportEntry& entry, DataModule& dm,
                                                Interaction& ui, const ReportArguments& args);

}  // namespace velmora
