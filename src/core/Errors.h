// Exceptions of the program: raised by data, file and conversion code, caught once at the
// screen-logic boundary and shown through Interaction's error box with their own text.
#pragma once

#include <QString>
#include <stdexcept>

namespace velmora {

class VelmoraError : public std::runtime_error {
public:
    explicit VelmoraError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The database refused a statement or could not be opened.
class DbError : public VelmoraError {
public:
    using VelmoraError::VelmoraError;
};

// Another workstation held what a statement needed (a lock not granted in time, a deadlock):
// the work was undone, and doing it again may succeed. The message says so before the
// database's own words.
class ConflictError : public DbError {
public:
    explicit ConflictError(const QString& detail)
        : DbError(QStringLiteral("บันทึกไม่ได้ในขณะนี้ เพราะเครื่องอื่นกำลังบันทึกข้อมูลเดียวกันอยู่ "
                                 "ยังไม่มีข้อมูลใดถูกบันทึก กรุณาบันทึกอีกครั้ง\n") +
                  detail) {}
};

// A file could not be read, written or created.
class FileError : public VelmoraError {
public:
    using VelmoraError::VelmoraError;
};

// A text could not be converted to the number or date it should hold.
class ConversionError : public VelmoraError {
public:
    using VelmoraError::VelmoraError;
};

}  // namespace velmora
