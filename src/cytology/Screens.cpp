/*
 * Converts the arguments and answers of the result search and the printed cytology report to and
 * from the QVariantMap that the screen registry passes. Each key written by a toMap is read back
 * by the matching argsOf or answerOf.
 */
#include "Screens.h"

#include "records/Schema.h"

namespace velmora::screens {

namespace pap = db::pap_tran;

namespace {
const QString kSearch = QStringLiteral("search");
}  // namespace

// The request number and the first name are keyed by the request table's column names, so the
// search flag needs its own key.
QVariantMap ResultSearchDialog::toMap(const Args& args) {
    return {{kSearch, args.search}, {pap::TR_NO, args.trNo}, {pap::FIRST_NAME, args.firstName}};
}

ResultSearchDialog::Args ResultSearchDialog::argsOf(const QVariantMap& map) {
    // A missing key gives the default: false for the flag and an empty text for the number and the
    // name.
    return {map.value(kSearch).toBool(), map.value(pap::TR_NO).toString(),
            map.value(pap::FIRST_NAME).toString()};
}

QVariantMap ResultSearchDialog::toMap(const Answer& answer) {
    return {{pap::TR_NO, answer.trNo}};
}

ResultSearchDialog::Answer ResultSearchDialog::answerOf(const QVariantMap& map) {
    return {map.value(pap::TR_NO).toString()};
}

QVariantMap PrintCytologyReport::toMap(const Args& args) {
    // The report uses plain lower-case keys. The header goes in through headerValue and comes back
    // through headerOf.
    return {{QStringLiteral("tr_no"), args.trNo},
            {QStringLiteral("header"), headerValue(args.header)}};
}

PrintCytologyReport::Args PrintCytologyReport::argsOf(const QVariantMap& map) {
    return {map.value(QStringLiteral("tr_no")).toString(),
            headerOf(map.value(QStringLiteral("header")))};
}

}  // namespace velmora::screens
