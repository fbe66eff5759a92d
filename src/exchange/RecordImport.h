// Takes an exchange file of another site into the database: the file and its items file read
// and checked record by record into temporary tables before anything is written, requests and
// results classified against the stored ones, and every write of one import in one transaction
// after a backup of the file. Memory holds a record or a page of them, whatever the file's size.
#pragma once

#include "RecordLayouts.h"
#include "StagedRecords.h"

#include <exception>

#include <QString>
#include <memory>

namespace velmora {
class Progress;
class DataModule;
}  // namespace velmora

namespace velmora::exchange {

// The records of one exchange file and of its items file, held on the connection they were read
// for while the import object lives.
struct ImportFiles {
    ExchangeKind kind;
    QString file;
    std::unique_ptr<StagedRecords> records;
    std::unique_ptr<StagedRecords> items;  // for the kinds with an items file
};

// Reads `file` (and, for kinds with items, the file of its name with "x" appended) as `kind`
// into temporary tables of `dm`'s connection, a record at a time. Refuses, naming the file, the
// line and the column: a file that is not of the kind's layout (its first line), a line with
// fewer or more fields than the first names, a value with a control character (tabs and line
// breaks become blanks), a text longer than its column, a date or number that is none, a record
// without its number, a number twice; and, naming the file, an items file chosen instead of its
// main file, a missing items file, a folder, a damaged file and one whose text is longer than
// kMaxTableText. Throws FileError, ConversionError or DbError, and ImportCancelled when
// `progress` was cancelled; nothing is written either way, and a lack of memory is one of these
// errors too.
ImportFiles readImportFiles(DataModule& dm, const QString& file, ExchangeKind kind,
                            Progress& progress);
ImportFiles readImportFiles(DataModule& dm, const QString& file, ExchangeKind kind);

// How the requests or results of a file stand against the stored ones.
struct ImportCounts {
    qsizetype total = 0;
    qsizetype fresh = 0;     // no stored record of that request number
    qsizetype same = 0;      // stored, the same woman (requests) or the same result number
    qsizetype conflict = 0;  // stored, another woman or another result
};
// For a verified kind: its records by their key, the same or not as its verification tells
// (ImportVerification::same).
ImportCounts classify(DataModule& dm, const ImportFiles& files);

enum class ImportMode {
    All,  // every record, replacing a stored one of the same request number with its items
    New,  // only the records whose request number is not stored
};

struct ImportResult {
    qsizetype taken = 0;     // requests or results written
    qsizetype added = 0;     // population, referrals, follow-up: new keys
    qsizetype replaced = 0;  //   stored keys whose record differed
    qsizetype skipped = 0;   //   stored keys with the same record
    qsizetype items = 0;     // item rows written
    QString backup;          // the copy of the database made first; empty on a server
};

// The user stopped the import while it wrote: everything was undone. Not an error of the
// program (guarded() lets it pass), so the caller tells it as a plain message.
class ImportCancelled : public std::exception {
public:
    static QString message() { return QStringLiteral("ยกเลิกการ Import แล้ว ไม่มีข้อมูลใดถูกบันทึก"); }
    const char* what() const noexcept override { return "import cancelled"; }
};

// Writes the records: one transaction, after a backup of an SQLite file (made only when
// something is to be written). A failure at any row leaves the database as it was; the message
// names the file, the record and the reason, or the connection to the server when that was
// lost. Throws DbError, FileError or ConversionError, and ImportCancelled when the progress
// window was cancelled.
ImportResult importRecords(DataModule& dm, const ImportFiles& files, ImportMode mode,
                           Progress& progress);

}  // namespace velmora::exchange
