// Loading a national hospital register file (CSV, UTF-8 or code page 874) into id_hospital:
// new codes are added, known codes updated, faulty rows refused with their line numbers, all
// in one transaction.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

namespace velmora {

struct HospitalLoadReport {
    struct Refused {
        int line;  // 1 = the header line
        QString reason;
    };
    // Set when the whole file was refused (nothing written); the counts are then zero.
    QString refusedWhole;
    int added = 0, updated = 0;
    QVector<Refused> refused;

    bool ok() const { return refusedWhole.isEmpty(); }
    // The Thai report shown to the user; at most `maxLines` refused lines are listed.
    QString text(int maxLines = 20) const;
};

class HospitalRegisterLoader {
public:
    // Columns the file must name, and those of id_hospital taken when present.
    static const QStringList& requiredColumns();
    static const QStringList& optionalColumns();

    explicit HospitalRegisterLoader(const QSqlDatabase& db) : m_db(db) {}

    // Throws FileError when the file cannot be read and DbError when writing fails (after the
    // transaction was rolled back).
    HospitalLoadReport loadFile(const QString& path);
    HospitalLoadReport loadBytes(const QByteArray& bytes);
    HospitalLoadReport loadText(const QString& text);

private:
    QSqlDatabase m_db;
};

}  // namespace velmora
