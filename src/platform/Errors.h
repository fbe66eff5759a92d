// Exceptions of the program: raised by data, file and conversion code, caught once at the
// screen-logic boundary and shown through Interaction's error box with their own text.
#pragma once

#include <QString>
#include <stdexcept>
#include <utility>

namespace velmora {

// The message is what the user reads; the detail (the statement the database refused, the
// database's own words behind a message of ours) is for whoever looks into the fault, and is
// shown only when asked for (velmora-admin --verbose).
class VelmoraError : public std::runtime_error {
public:
    explicit VelmoraError(const QString& message, QString detail = {})
        : std::runtime_error(message.toStdString()),
          m_message(message),
          m_detail(std::move(detail)) {}
    const QString& message() const { return m_message; }
    const QString& detail() const { return m_detail; }

private:
    QString m_message;
    QString m_detail;
};

// The database refused a statement or could not be opened.
class DbError : public VelmoraError {
public:
    using VelmoraError::VelmoraError;
};

// Another workstation or program held what a statement needed (a lock not granted in time, a
// deadlock): the work was undone, and doing it again may succeed.
class ConflictError : public DbError {
public:
    explicit ConflictError(QString detail)
        : DbError(QStringLiteral("บันทึกไม่ได้ในขณะนี้ เพราะเครื่องอื่นกำลังบันทึกข้อมูลเดียวกันอยู่ "
                                 "ยังไม่มีข้อมูลใดถูกบันทึก กรุณาบันทึกอีกครั้ง"),
                  std::move(detail)) {}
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
