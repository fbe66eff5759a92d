// The contracts (platform/ScreenContract.h) of the import's verification screens, which the
// import opens for a file of requests or of results. The export and the import themselves,
// which the main menu opens, are in records/Screens.h.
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
    };
    static QVariantMap toMap(const Args& args);
    static Args argsOf(const QVariantMap& map);
    static QVariantMap toMap(const Answer& answer);
    static Answer answerOf(const QVariantMap& map);
};

struct RequestImportVerify : ImportVerify {
    static constexpr char name[] = "RequestImportVerify";
};

struct ResultImportVerify : ImportVerify {
    static constexpr char name[] = "ResultImportVerify";
};

}  // namespace velmora::screens
