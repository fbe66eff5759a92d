// The contract (platform/ScreenContract.h) of the import's verification screens: each verified
// exchange kind's, registered under the name its definition gives it
// (ImportVerification::screen in ExchangeKinds.h). The export and the import themselves, which
// the main menu opens, are in records/Screens.h.
#pragma once

#include "RecordImport.h"
#include "platform/ScreenContract.h"

#include <QVariantMap>

namespace velmora::screens {

// The counts, the conflict warning and the records read, and the choice of what to import.
struct ImportVerify {
    struct Args {
        exchange::ExchangeKind kind = exchange::ExchangeKind::Pap;
        exchange::ImportCounts counts;
        const exchange::StagedRecords* records = nullptr;  // valid while the screen is open
    };
    struct Answer {
        exchange::ImportMode mode = exchange::ImportMode::All;
        bool operator==(const Answer&) const = default;
    };
    static QVariantMap toMap(const Args& args);
    static Args argsOf(const QVariantMap& map);
    static QVariantMap toMap(const Answer& answer);
    static Answer answerOf(const QVariantMap& map);
};

}  // namespace velmora::screens
