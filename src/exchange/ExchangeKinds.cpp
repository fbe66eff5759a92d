/*
 * Holds the five exchange kind definitions in one static list and looks kinds up by enum value or
 * by file letter.
 */
#include "ExchangeKinds.h"

namespace velmora::exchange {

// Each kind's definition, in its own file.
ExchangeKindDefinition requestsKind();
ExchangeKindDefinition resultsKind();
ExchangeKindDefinition populationKind();
ExchangeKindDefinition referralsKind();
ExchangeKindDefinition followUpKind();

const QVector<ExchangeKindDefinition>& exchangeKinds() {
    // The list is built once, on first use, and its order must match the ExchangeKind values
    // because exchangeKind indexes it by the enum's integer.
    static const QVector<ExchangeKindDefinition> kinds = {
        requestsKind(), resultsKind(), populationKind(), referralsKind(), followUpKind(),
    };
    return kinds;
}

const ExchangeKindDefinition& exchangeKind(ExchangeKind kind) {
    return exchangeKinds()[static_cast<int>(kind)];
}

std::optional<ExchangeKind> exchangeKindOfLetter(QChar letter) {
    // The letter is matched case-insensitively, and the first kind with that letter wins.
    const QChar upper = letter.toUpper();
    for (const ExchangeKindDefinition& k : exchangeKinds())
        if (upper == QLatin1Char(k.letter))
            return k.kind;
    return std::nullopt;
}

// For the five kinds this gives the first four letters joined by separator, then lastSeparator
// before the fifth letter.
QString exchangeKindLetters(const QString& separator, const QString& lastSeparator) {
    QString letters;
    for (qsizetype i = 0; i < exchangeKinds().size(); ++i) {
        if (i > 0)
            letters += i + 1 == exchangeKinds().size() ? lastSeparator : separator;
        letters += QLatin1Char(exchangeKinds()[i].letter);
    }
    return letters;
}

}  // namespace velmora::exchange
