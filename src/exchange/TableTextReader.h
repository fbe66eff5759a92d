// The records of an exchange file read one at a time from the file itself: memory holds one
// line and one record, however many the file has.
#pragma once

#include "MemData.h"

#include "container/Container.h"

#include <QString>
#include <memory>

namespace velmora::exchange {

class TableTextReader {
public:
    enum class Checks {
        // As an import takes a file: the first line must name the layout's columns, and a text
        // longer than its column refuses the file.
        Import,
        // The first line is read past and texts are cut to their columns.
        Lenient,
    };

    // Opens `file` and reads its first line. Throws ContainerError (the file, its container,
    // its text) and, with Checks::Import, FileError naming the file when the first line is not
    // the layout's.
    TableTextReader(const QString& file, const RecordLayout& layout, std::int32_t key,
                    Checks checks = Checks::Import);
    ~TableTextReader();
    TableTextReader(const TableTextReader&) = delete;
    TableTextReader& operator=(const TableTextReader&) = delete;

    // Appends the next record to `into` (of this reader's layout); false once the file is
    // through and its checksum held. Throws ConversionError naming the file, the line and the
    // column of a line that is no record (readRecordLine), and ContainerError. A file whose
    // checksum fails is reported as that, not as the line its damage spoilt.
    bool next(MemData& into);

    // The line of the record last read, from 1.
    qint64 line() const;
    // How far the text is read, of how much: for a progress bar.
    quint64 done() const;
    quint64 size() const;
    // The byte sum of the text read, which the checksum of a container covers.
    quint32 textSum() const;
    // Nullopt for a file of plain text.
    const std::optional<ContainerHeader>& header() const;

private:
    [[noreturn]] void failAfterChecking(std::exception_ptr error);

    struct State;
    std::unique_ptr<State> m;
};

// The user's words for a file the import cannot read, naming it: a folder, a damaged file to be
// sent again, a text over the size limit, ..., with the reader's own words on a second line.
QString readFailureText(const QString& file, const ContainerError& error);

}  // namespace velmora::exchange
