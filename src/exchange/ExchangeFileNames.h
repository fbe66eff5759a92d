// Names of the exchange files: kind letter, unit code, "-", the moment as "yymmddhhnn", ".pap";
// the items file is the main file's name with "x" appended.
#pragma once

#include "RecordLayouts.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace velmora::exchange {

// The file name alone, e.g. "P12345-0912091530.pap".
QString exchangeFileName(ExchangeKind kind, const QString& unitCode, const QDateTime& at);
// The main file in `folder`, named for the moment Clock::now().
QString exchangeFilePath(const QString& folder, ExchangeKind kind, const QString& unitCode);
QString itemsFilePath(const QString& mainFile);

// The kind a file holds by the first letter of its name (without its folder), upper-cased;
// nullopt for any other letter.
std::optional<ExchangeKind> exchangeKindOfFile(const QString& file);

}  // namespace velmora::exchange
