/*
 * Reads an exchange file's table text one record at a time, through a TextReader for the container
 * and a LineReader for its lines, both held in a private State. The constructor reads the first
 * line and, under Checks::Import, requires it to equal the layout's header line. next() is then
 * called repeatedly: each non-empty line becomes one row appended to the caller's MemData, until
 * it returns false. Errors met while reading go through failAfterChecking, which drains the rest
 * of a container so that a failing checksum is reported in their place.
 */
#include "TableTextReader.h"

#include "TableText.h"

#include "container/ExchangeFile.h"
#include "platform/Errors.h"

#include <QDir>
#include <QLocale>
#include <filesystem>

namespace velmora::exchange {

namespace {

// Every message naming the file shows it with the platform's own separators.
QString shown(const QString& file) {
    return QDir::toNativeSeparators(file);
}

// Going through char8_t makes std::filesystem take the bytes as UTF-8, not as the narrow system
// encoding, so names in any script open.
std::filesystem::path toPath(const QString& file) {
    const QByteArray utf8 = file.toUtf8();
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(utf8.constData()), utf8.size()));
}

// Digits grouped in the English locale: 1048576 becomes "1,048,576".
QString bytesText(quint64 bytes) {
    return QLocale(QLocale::English).toString(bytes);
}

}  // namespace

// Members initialise in declaration order, and lines is built on text, so text must stay declared
// before lines. layout is a reference: the caller's layout must outlive the reader.
struct TableTextReader::State {
    State(const QString& file, const RecordLayout& layout, std::int32_t key, Checks checks)
        : file(file), layout(layout), checks(checks), text(toPath(file), key), lines(text) {}

    QString file;
    const RecordLayout& layout;
    Checks checks;
    TextReader text;
    LineReader lines;
    std::string line;
};

TableTextReader::TableTextReader(const QString& file, const RecordLayout& layout, std::int32_t key,
                                 Checks checks)
    : m(std::make_unique<State>(file, layout, key, checks)) {
    try {
        // any is false for a file without a single line; under Import that fails like a wrong
        // header.
        const bool any = m->lines.next(m->line);
        if (checks == Checks::Import && (!any || m->line != layoutHeaderLine(layout)))
            throw FileError(
                QStringLiteral("แฟ้ม %1 ไม่ใช่แฟ้มข้อมูล %2: คอลัมน์ในบรรทัดแรกไม่ตรงกับรูปแบบของแฟ้ม")
                    .arg(shown(file), layout.table()));
    } catch (const VelmoraError&) {
        // The application's own errors, and a line over the length limit, may be symptoms of a
        // damaged container, so the checksum is consulted first; any other container error passes
        // through unchanged.
        failAfterChecking(std::current_exception());
    } catch (const ContainerError& e) {
        if (e.reason() != ContainerError::Reason::LineTooLong)
            throw;
        failAfterChecking(std::current_exception());
    }
}

TableTextReader::~TableTextReader() = default;

bool TableTextReader::next(MemData& into) {
    try {
        while (m->lines.next(m->line)) {
            // An empty line (a stray line break at the end of a file) is not a record.
            if (m->line.empty())
                continue;
            // The row is appended first and readRecordLine writes straight into its cells, from
            // cell(row, 0) on.
            const int row = into.appendRow();
            try {
                readRecordLine(m->line, qint64(m->lines.lineNumber()), m->layout,
                               into.m_values.data() + into.cell(row, 0),
                               m->checks == Checks::Import);
            } catch (const ConversionError& e) {
                // Undoes appendRow: the values shrink back to where the row began and the count
                // drops, so into keeps only the earlier records.
                into.m_values.resize(into.cell(row, 0));
                --into.m_rowCount;
                throw ConversionError(
                    QStringLiteral("แฟ้ม %1: %2").arg(shown(m->file), e.message()));
            }
            return true;
        }
        return false;
    } catch (const VelmoraError&) {
        failAfterChecking(std::current_exception());
    } catch (const ContainerError& e) {
        if (e.reason() != ContainerError::Reason::LineTooLong)
            throw;
        failAfterChecking(std::current_exception());
    }
}

// A container's damage shows only in its checksum at the end, and may first have spoilt a line:
// the rest of the text is read, and a checksum that fails is the error to report.
void TableTextReader::failAfterChecking(std::exception_ptr error) {
    // Only a container has a checksum. finish reads the rest of the text, and a checksum that
    // fails throws from there, replacing the error passed in.
    if (m->text.header())
        m->text.finish();
    try {
        std::rethrow_exception(error);
    } catch (const ContainerError& e) {
        // The checksum held, or the file is plain text, so the original error stands. A line too
        // long is reported as the line after the last one counted, the one that overflowed.
        if (e.reason() != ContainerError::Reason::LineTooLong)
            throw;
        throw ConversionError(
            QStringLiteral("แฟ้ม %1: บรรทัดที่ %2 ยาวเกิน %3 ไบต์ จึงไม่ใช่ระเบียนของแฟ้มข้อมูล")
                .arg(shown(m->file))
                .arg(m->lines.lineNumber() + 1)
                .arg(bytesText(kMaxLineBytes)));
    }
}

qint64 TableTextReader::line() const {
    return qint64(m->lines.lineNumber());
}

quint64 TableTextReader::done() const {
    return m->text.done();
}

quint32 TableTextReader::textSum() const {
    return m->text.sum();
}

quint64 TableTextReader::size() const {
    return m->text.size();
}

const std::optional<ContainerHeader>& TableTextReader::header() const {
    return m->text.header();
}

// The container's detail is added in parentheses; folders, damaged files and oversized texts get
// their own wording, and every other reason gets the general message.
QString readFailureText(const QString& file, const ContainerError& error) {
    QString why = QString::fromStdString(error.what());
    if (!error.detail().empty())
        why += QStringLiteral(" (%1)").arg(QString::fromStdString(error.detail()));
    switch (error.reason()) {
        case ContainerError::Reason::Folder:
            return QStringLiteral("%1 เป็นโฟลเดอร์ ไม่ใช่แฟ้มข้อมูล โปรดเลือกแฟ้ม").arg(shown(file));
        case ContainerError::Reason::Damaged:
            return QStringLiteral(
                       "แฟ้ม %1 เสียหาย อ่านข้อมูลได้ไม่ครบถ้วน จึงไม่ได้นำเข้าข้อมูลใด "
                       "กรุณาขอให้หน่วยที่ส่งแฟ้มส่งแฟ้มมาใหม่\n%2")
                .arg(shown(file), why);
        case ContainerError::Reason::TooLarge:
            return QStringLiteral(
                       "แฟ้ม %1 มีข้อมูลเกินขนาดที่นำเข้าได้ (ข้อมูลในแฟ้มหนึ่งเมื่อขยายแล้ว"
                       "ต้องไม่เกิน %2 ไบต์ หรือ 1 GiB) จึงไม่ได้นำเข้าข้อมูลใด\n%3")
                .arg(shown(file), bytesText(kMaxTableText), why);
        case ContainerError::Reason::Other:
        case ContainerError::Reason::Locked:
        case ContainerError::Reason::Unsupported:
        case ContainerError::Reason::LineTooLong:
            break;
    }
    return QStringLiteral("อ่านแฟ้ม %1 ไม่ได้\n%2").arg(shown(file), why);
}

}  // namespace velmora::exchange
