/*
 * Reads a hospital register file and loads it into id_hospital. The bytes are decoded as UTF-8 or
 * code page 874 and parsed as CSV with trimmed fields, and the header is checked before any row is
 * touched. The header maps known column names, in any case, to field positions. A repeated known
 * column or a missing required one refuses the whole file. The area codes and existing hospital
 * codes are read once, then one INSERT and one UPDATE are prepared over the columns the file
 * carries. Inside a single transaction each data row is checked and then inserted or updated. A
 * faulty row is listed in the report and does not stop the rows after it.
 */
#include "HospitalRegisterLoader.h"

#include "platform/Cp874.h"
#include "platform/CsvReader.h"
#include "platform/Errors.h"
#include "platform/SqlQuery.h"
#include "platform/Transaction.h"
#include "records/Schema.h"

#include <QFile>
#include <QHash>
#include <QSet>

namespace velmora {

namespace hos = db::id_hospital;

namespace {

// The width of a text column of id_hospital.
int widthOf(const QString& column) {
    // Returns 0 for a name not in id_hospital's column list.
    for (const db::Column& c : hos::columns)
        if (column == c)
            return c.width;
    return 0;
}

// The specific reason comes first, followed by a fixed note naming the four required columns, so
// every whole-file refusal ends the same way.
QString refusedHeader(const QString& why) {
    return why + QStringLiteral(
                     "  แฟ้มทะเบียนสถานพยาบาลต้องมีบรรทัดหัวแฟ้มที่มีอย่างน้อยคอลัมน์ "
                     "CODE, NAME, TITLE, AREA  จึงไม่ได้นำเข้าข้อมูล  โปรดตรวจสอบ");
}

}  // namespace

const QStringList& HospitalRegisterLoader::requiredColumns() {
    static const QStringList columns{hos::CODE, hos::NAME, hos::TITLE, hos::AREA};
    return columns;
}

const QStringList& HospitalRegisterLoader::optionalColumns() {
    static const QStringList columns{hos::BED,   hos::DEP,      hos::HTYPE,
                                     hos::MINIS, hos::SPECIFIC, hos::STATUS};
    return columns;
}

// A whole-file refusal is returned alone. Otherwise the summary is followed by at most maxLines
// refused lines and a count of the rest. For example, 25 refused lines with the default of 20
// gives 20 listed lines and then "... and 5 more".
QString HospitalLoadReport::text(int maxLines) const {
    if (!ok())
        return refusedWhole;
    QString out = QStringLiteral(
                      "นำเข้าทะเบียนสถานพยาบาลแล้ว  เพิ่ม %1 แห่ง  ปรับปรุง %2 แห่ง  "
                      "ไม่รับ %3 บรรทัด")
                      .arg(added)
                      .arg(updated)
                      .arg(refused.size());
    const qsizetype shown = std::min<qsizetype>(refused.size(), maxLines);
    for (qsizetype i = 0; i < shown; ++i)
        out += QStringLiteral("\nบรรทัด %1: %2").arg(refused[i].line).arg(refused[i].reason);
    if (refused.size() > shown)
        out += QStringLiteral("\n... และอีก %1 บรรทัด").arg(refused.size() - shown);
    return out;
}

HospitalLoadReport HospitalRegisterLoader::loadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("เปิดแฟ้ม %1 ไม่ได้: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    // The error is checked after readAll, so a partial read throws instead of loading part of the
    // file.
    if (file.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("อ่านแฟ้ม %1 ไม่ได้: %2").arg(path, file.errorString()));
    return loadBytes(bytes);
}

HospitalLoadReport HospitalRegisterLoader::loadBytes(const QByteArray& bytes) {
    return loadText(decodeUtf8OrCp874(bytes));
}

HospitalLoadReport HospitalRegisterLoader::loadText(const QString& input) {
    HospitalLoadReport report;
    const QVector<CsvRecord> records = readCsv(input, CsvOptions{.trimFields = true});
    // An empty input gives no records and is refused as a whole, with nothing written and both
    // counts left at zero.
    if (records.isEmpty()) {
        report.refusedWhole = refusedHeader(QStringLiteral("แฟ้มนี้ไม่มีข้อมูล"));
        return report;
    }

    // The header: names in any case; unknown columns are read past.
    const CsvRecord& header = records.front();
    QHash<QString, int> position;  // id_hospital column -> field index
    const QStringList known = requiredColumns() + optionalColumns();
    for (int i = 0; i < header.fields.size(); ++i) {
        const QString name = header.fields[i].toUpper();
        if (!known.contains(name))
            continue;
        // Two fields under one known name are refused, because position can hold only one index
        // per name.
        if (position.contains(name)) {
            report.refusedWhole =
                refusedHeader(QStringLiteral("คอลัมน์ %1 มีซ้ำในบรรทัดหัวแฟ้ม").arg(name));
            return report;
        }
        position.insert(name, i);
    }
    QStringList missing;
    for (const QString& c : requiredColumns())
        if (!position.contains(c))
            missing << c;
    if (!missing.isEmpty()) {
        report.refusedWhole = refusedHeader(
            QStringLiteral("บรรทัดหัวแฟ้มไม่มีคอลัมน์ %1").arg(missing.join(QStringLiteral(", "))));
        return report;
    }
    // The file's known columns, in requiredColumns then optionalColumns order whatever the header
    // order. The INSERT column list, the values of each row and the UPDATE bindings all follow
    // this one order.
    QStringList columns;  // in table order
    for (const QString& c : known)
        if (position.contains(c))
            columns << c;

    // Both sets hold the table as it was before the load. Codes inserted during this run are not
    // added to existing, and seenOnLine refuses a repeat, so each code is written at most once.
    QSet<QString> areas;
    {
        SqlQuery q(m_db, QStringLiteral("SELECT AREA_CODE FROM id_area"));
        q.exec();
        while (q.next())
            areas.insert(q.value(0).toString());
    }
    QSet<QString> existing;
    {
        SqlQuery q(m_db, QStringLiteral("SELECT CODE FROM id_hospital"));
        q.exec();
        while (q.next())
            existing.insert(q.value(0).toString());
    }

    // With columns CODE, NAME, TITLE, AREA, BED, this builds an INSERT with five "?" and "SET NAME
    // = ?, TITLE = ?, AREA = ?, BED = ?". CODE is left out of SET because it is bound last, in the
    // WHERE.
    QStringList marks, sets;
    for (const QString& c : columns) {
        marks << QStringLiteral("?");
        if (c != hos::CODE)
            sets << c + QStringLiteral(" = ?");
    }
    Transaction transaction(m_db);
    SqlQuery insert(m_db,
                    QStringLiteral("INSERT INTO id_hospital (%1) VALUES (%2)")
                        .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    SqlQuery update(m_db, QStringLiteral("UPDATE id_hospital SET %1 WHERE CODE = ?")
                              .arg(sets.join(QStringLiteral(", "))));

    QHash<QString, int> seenOnLine;  // code -> line of the file that carried it first
    // Record 0 is the header. rec.line comes from the reader, so refusals name the line of the
    // file, not the record index.
    for (qsizetype r = 1; r < records.size(); ++r) {
        const CsvRecord& rec = records[r];
        const auto refuse = [&](const QString& reason) {
            report.refused << HospitalLoadReport::Refused{rec.line, reason};
        };
        if (rec.unclosedQuote) {
            refuse(QStringLiteral("เครื่องหมาย \" ไม่ได้ปิด"));
            continue;
        }
        if (rec.fields.size() != header.fields.size()) {
            refuse(QStringLiteral("มี %1 ช่อง แต่บรรทัดหัวแฟ้มมี %2 ช่อง")
                       .arg(rec.fields.size())
                       .arg(header.fields.size()));
            continue;
        }
        const auto value = [&](const QString& c) { return rec.fields[position.value(c)]; };
        const QString code = value(hos::CODE);
        const QString area = value(hos::AREA);
        QString fault;
        // The checks run in order and only the first failure is kept; a row with both an empty
        // code and an empty name reports only the code.
        if (code.isEmpty())
            fault = QStringLiteral("ไม่มีรหัสสถานพยาบาล (CODE)");
        else if (value(hos::NAME).isEmpty())
            fault = QStringLiteral("ไม่มีชื่อสถานพยาบาล (NAME)");
        else if (area.isEmpty())
            fault = QStringLiteral("ไม่มีรหัสพื้นที่ (AREA)");
        else if (!areas.contains(area))
            fault = QStringLiteral("รหัสพื้นที่ %1 ไม่มีในตารางพื้นที่ (id_area)").arg(area);
        else if (seenOnLine.contains(code))
            fault = QStringLiteral("รหัส %1 ซ้ำกับบรรทัด %2").arg(code).arg(seenOnLine.value(code));
        // The loop stops at the first fault. A row that passes holds exactly one value per column.
        QVariantList values;
        for (const QString& c : columns) {
            if (!fault.isEmpty())
                break;
            const QString v = value(c);
            // For BED, "12" gives 12.0, an empty field gives a null double, and a non-number such
            // as "twelve" refuses the row.
            if (c == hos::BED) {
                bool number = true;
                const double beds = v.isEmpty() ? 0 : v.toDouble(&number);
                if (!number)
                    fault = QStringLiteral("จำนวนเตียง (BED) ไม่ใช่ตัวเลข: %1").arg(v);
                values << (v.isEmpty() ? QVariant(QMetaType::fromType<double>()) : QVariant(beds));
            } else if (v.size() > widthOf(c)) {
                fault = QStringLiteral("%1 ยาวเกิน %2 ตัวอักษร").arg(c).arg(widthOf(c));
            } else {
                values << textOrNull(v);
            }
        }
        if (!fault.isEmpty()) {
            refuse(fault);
            continue;
        }
        // A code is recorded only after its row passes every check, so a refused line does not
        // block a later line carrying the same code.
        seenOnLine.insert(code, rec.line);
        if (existing.contains(code)) {
            int i = 0;
            for (qsizetype c = 0; c < columns.size(); ++c)
                if (columns[c] != hos::CODE)
                    update.bindAt(i++, values[c]);
            update.bindAt(i, code);
            update.exec();
            ++report.updated;
        } else {
            for (qsizetype c = 0; c < columns.size(); ++c)
                insert.bindAt(int(c), values[c]);
            insert.exec();
            ++report.added;
        }
    }
    // Every accepted row is committed together, even when some lines were refused.
    transaction.commit();
    return report;
}

}  // namespace velmora
