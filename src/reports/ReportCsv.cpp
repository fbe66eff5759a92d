/*
 * Turns report rows into CSV text and files. Fields are quoted only when they need it, joined with
 * commas, and each line is ended with "\n"; writeCsv puts a UTF-8 byte-order mark before that
 * text. csvListLines and csvSummaryLines build the string lines, column titles first, from a
 * search result or from a summary table. saveCsvAs asks for the path first and only then calls its
 * `lines` callback to build the lines. countText and shareText format figures for the grids with
 * English grouping, and csvFigure formats them without it.
 */
#include "ReportCsv.h"

#include <QLocale>

#include "platform/Errors.h"
#include "platform/Guarded.h"
#include "platform/Interaction.h"
#include "platform/SearchResult.h"

#include <QSaveFile>

namespace velmora {

namespace {

// A field is quoted only when it holds a comma, a quote, CR or LF. For example, a"b,c becomes
// "a""b,c" while abc stays as it is, and an empty field stays empty.
QString csvField(const QString& s) {
    static const QString special = QStringLiteral(",\"\r\n");
    for (const QChar c : s)
        if (special.contains(c)) {
            QString quoted = s;
            quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            return QLatin1Char('"') + quoted + QLatin1Char('"');
        }
    return s;
}

}  // namespace

QString csvLine(const QStringList& fields) {
    QStringList out;
    out.reserve(fields.size());
    for (const QString& f : fields)
        out << csvField(f);
    return out.join(QLatin1Char(','));
}

QByteArray csvText(const QVector<QStringList>& lines) {
    QByteArray out;
    for (const QStringList& line : lines) {
        out += csvLine(line).toUtf8();
        out += '\n';
    }
    return out;
}

void writeCsv(const QString& path, const QVector<QStringList>& lines) {
    // Written whole or not at all: an existing file is replaced only once the new one is.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("เขียนแฟ้ม %1 ไม่ได้: %2").arg(path, file.errorString()));
    // These are the three bytes of the UTF-8 byte-order mark; csvText adds none, so only the file
    // carries it.
    file.write("\xEF\xBB\xBF");
    file.write(csvText(lines));
    // A failed write surfaces here: the commit is refused and the error text comes from the file.
    if (!file.commit())
        throw FileError(QStringLiteral("เขียนแฟ้ม %1 ไม่ได้: %2").arg(path, file.errorString()));
}

namespace {

// Only LF is replaced, so a title of two lines becomes one line joined by a space.
QString oneLine(QString title) {
    return title.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

}  // namespace

QVector<QStringList> csvListLines(const QVector<SearchColumn>& columns, SearchResult& rows,
                                  const CsvField& field) {
    QVector<QStringList> lines;
    QStringList titles;
    for (const SearchColumn& c : columns)
        titles << oneLine(c.title);
    lines << titles;
    // The loop stops at the first null row, which reads `rows` to its end; each index is fetched
    // twice.
    for (qsizetype i = 0; !rows.row(i).isNull(); ++i) {
        const SearchRow& row = rows.row(i);
        QStringList fields;
        for (const SearchColumn& c : columns)
            fields << (field ? field(row, c) : columnText(row.value(c.field), c.date));
        lines << fields;
    }
    return lines;
}

QVector<QStringList> csvSummaryLines(
    const QVector<SummaryColumn>& columns, const SummaryTable& table,
    const QHash<QString, QString>& footers,
    const std::function<QString(const QVariant&, SummaryColumn::Format)>& figure) {
    QVector<QStringList> lines;
    QStringList titles;
    for (const SummaryColumn& c : columns)
        titles << oneLine(c.title);
    lines << titles;
    for (const SummaryRow& row : table.rows) {
        QStringList fields;
        for (const SummaryColumn& c : columns)
            fields << figure(row.value(c.field), c.format);
        lines << fields;
    }
    QStringList totals;
    for (const SummaryColumn& c : columns)
        totals << QString(footers.value(c.field)).remove(QLatin1Char(','));
    // Totals is empty only when there are no columns.
    if (!totals.isEmpty() && totals.first().isEmpty())
        totals.first() = QStringLiteral("รวม");
    lines << totals;
    return lines;
}

QString saveCsvAs(Interaction& ui, const QString& suggested,
                  const std::function<QVector<QStringList>()>& lines) {
    const QString path =
        ui.chooseSaveFile(QStringLiteral("บันทึกเป็น CSV"), suggested, QStringLiteral("CSV (*.csv)"));
    // The lines are built only once a path is chosen; guarded returns false when writing throws,
    // and the reason is then shown through `ui`.
    if (path.isEmpty() || !guarded(ui, [&] { writeCsv(path, lines()); }))
        return {};
    return path;
}

QString countText(qint64 n) {
    // The English locale fixes the group separator whatever the system's locale, e.g. 1234 gives
    // "1,234".
    return QLocale(QLocale::English).toString(n);
}

QString shareText(double p) {
    return QLocale(QLocale::English).toString(p, 'f', 2);
}

QString csvFigure(const QVariant& v, SummaryColumn::Format format) {
    // Both a null and an invalid value give an empty field.
    if (v.isNull() || !v.isValid())
        return {};
    switch (format) {
        case SummaryColumn::Format::Count:
            // Count becomes an integer without separators, e.g. 1234 gives "1234"; Percent keeps
            // two decimals, e.g. 12.5 gives "12.50".
            return QString::number(v.toLongLong());
        case SummaryColumn::Format::Percent:
            return QString::number(v.toDouble(), 'f', 2);
        case SummaryColumn::Format::Text:
            break;
    }
    // Text falls through to the value's own text.
    return v.toString();
}

}  // namespace velmora
