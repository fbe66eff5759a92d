/*
 * Turns the import verification screen's arguments and answer into QVariantMap values under fixed
 * keys, and back again. Args travel through toMap(Args) and argsOf, and Answer through
 * toMap(Answer) and answerOf.
 */
#include "Screens.h"

namespace velmora::screens {

namespace {
const QString kKind = QStringLiteral("kind");
const QString kTotal = QStringLiteral("total");
const QString kFresh = QStringLiteral("fresh");
const QString kSame = QStringLiteral("same");
const QString kConflict = QStringLiteral("conflict");
const QString kRecords = QStringLiteral("records");
const QString kChoice = QStringLiteral("choice");
}  // namespace

QVariantMap ImportVerify::toMap(const Args& args) {
    // The staged records go into the map as their address, held as a quintptr, and argsOf casts it
    // back. The map therefore means something only while that StagedRecords object lives.
    return {{kKind, int(args.kind)},
            {kTotal, args.counts.total},
            {kFresh, args.counts.fresh},
            {kSame, args.counts.same},
            {kConflict, args.counts.conflict},
            {kRecords, QVariant::fromValue(reinterpret_cast<quintptr>(args.records))}};
}

ImportVerify::Args ImportVerify::argsOf(const QVariantMap& map) {
    Args args;
    // A key missing from the map reads as 0. A missing records key therefore gives a null records
    // pointer.
    args.kind = exchange::ExchangeKind(map.value(kKind).toInt());
    args.counts.total = map.value(kTotal).toLongLong();
    args.counts.fresh = map.value(kFresh).toLongLong();
    args.counts.same = map.value(kSame).toLongLong();
    args.counts.conflict = map.value(kConflict).toLongLong();
    args.records =
        reinterpret_cast<const exchange::StagedRecords*>(map.value(kRecords).value<quintptr>());
    return args;
}

QVariantMap ImportVerify::toMap(const Answer& answer) {
    return {{kChoice, answer.mode == exchange::ImportMode::New ? QStringLiteral("New")
                                                               : QStringLiteral("All")}};
}

ImportVerify::Answer ImportVerify::answerOf(const QVariantMap& map) {
    // Any choice other than the exact text "New" reads as All, and so does a missing key.
    return {map.value(kChoice).toString() == QLatin1String("New") ? exchange::ImportMode::New
                                                                  : exchange::ImportMode::All};
}

}  // namespace velmora::screens
