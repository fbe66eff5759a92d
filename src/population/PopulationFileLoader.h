// Loading the women of the site's area from the PERSON and HOME files of the national 43-file
// export: read and sort every person into new, updated, unchanged or skipped (the preview, as
// plain data), then write the new and updated women into pop_tran in one transaction.
#pragma once

#include "platform/Progress.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <array>

namespace velmora {

class DataModule;

// Why a person of the file is not loaded, in the order the checks run.
enum class PersonSkip {
    BadLine,      // the line has another number of fields than the header
    NotWoman,     // SEX is not 2
    NotInArea,    // TYPEAREA is not 1 or 3
    Discharged,   // DISCHARGE says dead, moved away or missing
    BadId,        // CID fails its check digit
    DuplicateId,  // the CID was on an earlier line of the file
    NoName,       // NAME or LNAME empty
    NoBirthDate,  // BIRTH is not a date
    TooLong,      // a name or house number longer than the register holds
    OutsideAges,  // not of a target age this year or in the next five
};
inline constexpr int kPersonSkipCount = 10;
QString personSkipText(PersonSkip reason);

// The columns of pop_tran that the files fill, in this order in every row below.
enum PopColumn {
    TitleCode,
    TitleName,
    FirstName,
    LastName,
    BirthDate,
    BirthDay,
    BirthMonth,
    BirthYear,
    BirthString,
    Age,
    Address,
    MooNo,
    AreaCode,
    TelNo,
    LawAddress,
    LawMooNo,
    LawAreaCode,
    kPopColumnCount
};
const QStringList& popColumnNames();
using PopValues = std::array<QVariant, kPopColumnCount>;

struct PopulationLoadOptions {
    bool allAges = false;  // else only the target ages of pap_age, this year and the next five
    int listed = 20;       // rows kept for the preview's lists, per kind
};

// One person as the preview lists her.
struct ListedPerson {
    int line = 0;  // of the PERSON file, 1 = the header
    QString id;
    QString name;    // title, first name, blank, last name
    QString detail;  // the changes of an update, the reason of a skip
};

struct NewWoman {
    int line = 0;
    QString id;
    PopValues values;
};

struct WomanUpdate {
    int line = 0;
    QString id;
    QString popNo;
    PopValues values;     // the stored row with the file's newer, non-empty values
    QStringList changes;  // "column: old -> new"
};

struct PopulationLoadPreview {
    // Set when the files as a whole were refused (a header without the needed fields); the
    // counts are then zero.
    QString refusedWhole;
    int persons = 0;  // data lines of the PERSON file
    QVector<NewWoman> added;
    QVector<WomanUpdate> updated;
    int unchanged = 0;  // in the register already: the same, or the register is newer
    std::array<int, kPersonSkipCount> skipped{};
    // Of the women written (new or updated): without a title (PRENAME not in the table and none
    // typed), without an address (no HOME row for her HID and none typed), and those whose lines
    // held control characters, which were dropped.
    int unknownTitle = 0;
    int withoutHome = 0;
    int controlsDropped = 0;

    // The first rows of each kind.
    QVector<ListedPerson> addedRows, updatedRows, unchangedRows;
    std::array<QVector<ListedPerson>, kPersonSkipCount> skippedRows;

    bool ok() const { return refusedWhole.isEmpty(); }
    int skippedTotal() const;
    // The counts as the user reads them (Thai), one kind a line.
    QString summary() const;
    // The lines of the summary below the kinds: the women written without a title or an
    // address, or with control characters dropped.
    QStringList notes() const;
};

struct PopulationLoadResult {
    bool cancelled = false;  // the user stopped it; nothing was written
    int added = 0, updated = 0;
};

class PopulationFileLoader {
public:
    // Fields each file's header must name.
    static const QStringList& personFields();
    static const QStringList& homeFields();

    explicit PopulationFileLoader(DataModule& dm) : m_dm(dm) {}

    // Reads both files (UTF-8 or code page 874) and sorts every person against the register;
    // writes nothing. An empty `homePath` loads without addresses. Throws FileError when a file
    // cannot be read.
    PopulationLoadPreview preview(const QString& personPath, const QString& homePath,
                                  const PopulationLoadOptions& options = {});
    PopulationLoadPreview previewBytes(const QByteArray& person, const QByteArray& home,
                                       const PopulationLoadOptions& options = {});

    // Writes what `preview` found, all or nothing, in one transaction: the new women numbered
    // by nextPopulationNo, the updates over their stored rows. Cancelling through `progress` leaves
    // the register as it was; so does any failure, which is thrown (DbError).
    PopulationLoadResult write(const PopulationLoadPreview& preview, Progress& progress);

private:
    DataModule& m_dm;
};

}  // namespace velmora
