#include "ImportScreens.h"

#include "ImportVerifyDialog.h"
#include "exchange/ExchangeKinds.h"
#include "exchange/ImportFileLogic.h"
#include "platform/ui/FitToScreen.h"
#include "platform/ui/ScreenRegistry.h"

#include <QApplication>

namespace velmora {

namespace {

QVariantMap verify(const ScreenContext& c, const QVariantMap& args) {
    using namespace exchange;
    const auto* records = reinterpret_cast<const StagedRecords*>(
        args.value(QStringLiteral("records")).value<quintptr>());
    if (!records)
        return {{QStringLiteral("result"), 2}};
    ImportCounts counts;
    counts.total = args.value(QStringLiteral("total")).toLongLong();
    counts.fresh = args.value(QStringLiteral("fresh")).toLongLong();
    counts.same = args.value(QStringLiteral("same")).toLongLong();
    counts.conflict = args.value(QStringLiteral("conflict")).toLongLong();
    const QString letter = args.value(QStringLiteral("kind")).toString();
    const std::optional<ExchangeKind> kind =
        letter.size() == 1 ? exchangeKindOfLetter(letter.front()) : std::nullopt;
    if (!kind || !exchangeKind(*kind).import.verified())
        return {{QStringLiteral("result"), 2}};
    ImportVerifyDialog dialog(*kind, counts, *records, c.parent);
    fitToScreen(&dialog);
    const bool ok = dialog.exec() == QDialog::Accepted;
    return {{QStringLiteral("result"), ok ? 1 : 2}, {QStringLiteral("choice"), dialog.choice()}};
}

}  // namespace

void registerImportScreens() {
    ScreenRegistry::add(QStringLiteral("ImportFile"),
                        [](const ScreenContext& c, const QVariantMap&) {
                            exchange::ImportFileLogic(c.dm, c.ui).run();
                            return QVariantMap{{QStringLiteral("result"), 1}};
                        });
    // Each verified kind's screen, by the name its definition gives it.
    for (const exchange::ExchangeKindDefinition& kind : exchange::exchangeKinds())
        if (kind.import.verification)
            ScreenRegistry::add(kind.import.verification->screen, verify);
}

}  // namespace velmora
