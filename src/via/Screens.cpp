/*
 * Converts the two VIA screen contracts to and from maps: the search answer is keyed by the TR_NO
 * column name, and the print arguments by "tr_no". A missing key reads back as an empty number.
 */
#include "Screens.h"

#include "records/Schema.h"

namespace velmora::screens {

QVariantMap ViaSearchDialog::toMap(const Answer& answer) {
    return {{db::via_tran::TR_NO, answer.trNo}};
}

ViaSearchDialog::Answer ViaSearchDialog::answerOf(const QVariantMap& map) {
    return {map.value(db::via_tran::TR_NO).toString()};
}

QVariantMap PrintViaForm::toMap(const Args& args) {
    return {{QStringLiteral("tr_no"), args.trNo}};
}

PrintViaForm::Args PrintViaForm::argsOf(const QVariantMap& map) {
    return {map.value(QStringLiteral("tr_no")).toString()};
}

}  // namespace velmora::screens
