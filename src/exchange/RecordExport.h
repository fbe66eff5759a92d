// Writes chosen records of one kind to a new export folder and marks them as exported. The
// exchange files are complete on disk before anything is marked, and every mark of one export
// is written in one transaction: a record is never marked without its file, and a failed or
// cancelled export leaves neither marks nor files.
#pragma once

#include "ExportSummary.h"
#include "RecordLayouts.h"

#include <QStringList>
#include <optional>

namespace velmora {
class Progress;
class DataModule;
}  // namespace velmora

namespace velmora::exchange {

struct ExportOutcome {
    QString folder;
    QString mainFile;
    QString itemsFile;  // empty for a kind without items
    qsizetype records = 0;
    qsizetype items = 0;
    ExportSummary summary;
    // False on a file open for reading only: the files were written, the records not marked.
    bool marked = true;
};

class RecordExport {
public:
    // How many records are read, written and marked at a time.
    static constexpr qsizetype kBatch = 1000;

    RecordExport(DataModule& dm, ExchangeKind kind) : m_dm(dm), m_kind(kind) {}

    // Exports the records named by `keys` (the key of the kind's table, in the order they are
    // written) as they are stored, into a new dated folder under `parent` (the program folder
    // when empty), the main file named with `fileCode`. Then marks them: EXPORT_DATE now,
    // SELECT_FLAG cleared; the ticks of `untick` (rows not exported) are cleared with them. A
    // file open for reading only is not marked.
    // Nullopt when the user cancelled while the records were read. Throws DbError or FileError.
    std::optional<ExportOutcome> run(const QStringList& keys, const QString& fileCode,
                                     const QStringList& untick, Progress& progress,
                                     const QString& parent = {});

private:
    DataModule& m_dm;
    ExchangeKind m_kind;
};

}  // namespace velmora::exchange
