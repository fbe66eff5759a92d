// The exchange kinds, each in one definition: its file letter and layouts, the display columns its
// file carries, the table the export lists and stamps, its set and page on the export window, its
// printed summary, and how an import takes its records. The export, the summary, the windows, the
// import and the tools read their part here and ask nothing else of a kind. Each definition is a
// file of its own (RequestsKind.cpp, ResultsKind.cpp, ...) listed in exchangeKinds().
#pragma once

#include "MemData.h"
#include "RecordLayouts.h"

#include "platform/SearchQuery.h"
#include "platform/SearchResult.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace velmora {
class DataModule;
}

namespace velmora::exchange {

// The database side of an export: the table whose rows are ticked and stamped, the key that
// names a row, and the order of the list (the order they are written in).
struct ExportTable {
    QString table;    // db::pap_tran::table, db::pap_lab::table, ...
    QString key;      // unique in `table`: the ticked row's name
    QString orderBy;  // qualified column of `table`
};

// How the page of a kind sent for one smear-taking unit (requests, results) chooses: by that
// unit, by a date range instead of the rows never exported, and the target ages only. The other
// kinds are the site's own: the rows never exported, or all.
struct UnitSelection {
    QString unitColumn;   // qualified: the unit's code
    QString dateColumn;   // qualified: the date the range runs over
    QString dateLabel;    // that date on the page
    QString periodWords;  // before the range on the summary's period line
    QString ageColumn;    // qualified: the age the target group is read from
    QString targetAges;   // the target group's ages: pap_age.TR_TYPE
    // The file is named with the chosen unit's code; otherwise, as every other file, the site's.
    bool fileNamedForUnit = false;
};

// The kind's set on the export window.
struct ExportSetDefinition {
    // "ชุดข้อมูลที่ n": its place among the window's sets (ExportSet).
    int number;
    QString caption;   // of its button, lines separated by '\n'
    QString question;  // asked before the count of the records to export
    // What the list reads when more than the export table: a result's request joined to it.
    QString from;
    std::optional<UnitSelection> unit;
};

// What the export page lists and how its rows show: the columns read, the fields worked out
// for each row, and the grid's columns.
struct ExportPageList {
    QString select;
    QStringList computed;
    QVector<SearchColumn> columns;
    // The computed fields other than the woman's name, which the page works out for every kind
    // from the title and name columns: prepares what it reads for one listing and returns the
    // filling of a row. None when the name is all.
    SearchResult::Compute (*fields)(DataModule& dm) = nullptr;
};

// A column of a printed summary line: its heading, where it prints (the line of the record's
// band and the left edge, in millimetres) and whether it is an italic block of several values.
struct SummaryColumn {
    const char* heading;
    int line;
    double x, width;
    bool italic = false;
    bool number = false;  // a record or ID number: smaller type on one line, never broken
};

// The printed summary of an export of the kind.
struct SummaryDefinition {
    QString title;
    QString unitWords;               // before the unit on the line under the title
    QVector<SummaryColumn> columns;  // in the order of a line's texts
    // The lines of records of the main layout with their display columns filled, as they were
    // just written (a result's line reads its request and items from `dm`).
    QVector<QStringList> (*lines)(const MemData& records, DataModule& dm) = nullptr;
    bool siteNameOnly = false;  // the site line: the site's name, not its title and name
    bool periodLine = true;     // the period line under the site line (empty without a range)
};

// How the records of a file are set against the stored ones before the user chooses what to
// take, and the screen that shows it (ImportVerifyDialog).
struct ImportVerification {
    QString screen;   // its registered name
    QString heading;  // "... ที่ต้องการ Import ประกอบด้วย"
    QString conflictEnd;  // after the count of conflicts
    QString contact;      // whom the warning about conflicts tells the user to call
    // The columns of the records read, by the file's column names.
    QVector<SearchColumn> columns;
    // What tells a stored record `s` of the key to be the same as the file's `i` (SQL).
    QString same;
};

// How an import takes a file of the kind.
struct ImportRule {
    QString key;  // the column that names a record in the file and in the database
    // Verified kinds (requests, results) are counted against the stored records and the user
    // chooses what to take (ImportMode); the other kinds add new keys and replace changed ones
    // (importByKey).
    std::optional<ImportVerification> verification;
    bool verified() const { return verification.has_value(); }
};

struct ExchangeKindDefinition {
    ExchangeKind kind;
    char letter;           // first letter of the file name
    QString folderPrefix;  // of the export folder
    LayoutId main;
    std::optional<LayoutId> items;
    QString description;  // for tools and messages
    // Fills the display columns of the main layout from each record, the area and code lists
    // and the stored rows it names; none when the layout has none.
    void (*displayColumns)(MemData& records, DataModule& dm) = nullptr;
    ExportTable exportTable;
    ExportSetDefinition exportSet;
    ExportPageList pageList;
    SummaryDefinition summary;
    ImportRule import;

    // The unit code an export file is named with.
    const QString& fileCode(const QString& chosenUnit, const QString& siteCode) const {
        return exportSet.unit && exportSet.unit->fileNamedForUnit ? chosenUnit : siteCode;
    }
};

const ExchangeKindDefinition& exchangeKind(ExchangeKind kind);
// Every kind, in the order of ExchangeKind.
const QVector<ExchangeKindDefinition>& exchangeKinds();
// By letter, upper or lower case.
std::optional<ExchangeKind> exchangeKindOfLetter(QChar letter);
// The kinds' letters for a message, "P, C, O, R or F" with (", ", " or ").
QString exchangeKindLetters(const QString& separator, const QString& lastSeparator);

}  // namespace velmora::exchange
