#include "ReportCsv.h"

#include "core/Errors.h"
#include "core/Guarded.h"
#include "core/Interaction.h"

#include <QSaveFile>

namespace velmora {

namespace {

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
    file.write("\xEF\xBB\xBF");
    file.write(csvText(lines));
    if (!file.commit())
        throw FileError(QStringLiteral("เขียนแฟ้ม %1 ไม่ได้: %2").arg(path, file.errorString()));
}

QString saveCsvAs(Interaction& ui, const QString& suggested,
                  const std::function<QVector<QStringList>()>& lines) {
    const QString path =
        ui.chooseSaveFile(QStringLiteral("บันทึกเป็น CSV"), suggested, QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty() || !guarded(ui, [&] { writeCsv(path, lines()); }))
        return {};
    return path;
}

}  // namespace velmora
