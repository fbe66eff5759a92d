/*
 * Builds and parses exchange file names from the kind's letter, the unit code and the time of
 * creation.
 */
#include "ExchangeFileNames.h"

#include "ExchangeKinds.h"

#include "platform/Clock.h"

#include <QDir>
#include <QFileInfo>

namespace velmora::exchange {

QString exchangeFileName(ExchangeKind kind, const QString& unitCode, const QDateTime& at) {
    // The time goes down to the minute, so two files of one kind and unit written within the same
    // minute get the same name.
    return QLatin1Char(exchangeKind(kind).letter) + unitCode + QLatin1Char('-') +
           at.toString(QStringLiteral("yyMMddHHmm")) + QStringLiteral(".pap");
}

QString exchangeFilePath(const QString& folder, ExchangeKind kind, const QString& unitCode) {
    return QDir(folder).filePath(exchangeFileName(kind, unitCode, Clock::now()));
}

QString itemsFilePath(const QString& mainFile) {
    // For example, "a.pap" gives "a.papx".
    return mainFile + QLatin1Char('x');
}

std::optional<ExchangeKind> exchangeKindOfFile(const QString& file) {
    // Names from other sites may use either separator.
    QString name = file;
    // Turning backslashes into slashes lets QFileInfo strip a Windows-style folder on every
    // platform.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = QFileInfo(name).fileName();
    // A path ending in a separator has an empty file name, which gives nullopt.
    if (name.isEmpty())
        return std::nullopt;
    return exchangeKindOfLetter(name.front());
}

}  // namespace velmora::exchange
