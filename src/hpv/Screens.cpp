/*
 * Converts the HPV screen contracts to and from the QVariantMap passed between screens: the search
 * answer under the TR_NO column name, the letter's argument under "tr_no".
 */
#include "Screens.h"

#include "records/Schema.h"

namespace velmora::screens {

QVariantMap HpvSearchDialog::toMap(const Answer& answer) {
    return {{db::hpv_tran::TR_NO, answer.trNo}};
}

HpvSearchDialog::Answer HpvSearchDialog::answerOf(const QVariantMap& map) {
    return {map.value(db::hpv_tran::TR_NO).toString()};
}

QVariantMap HpvResultLetter::toMap(const Args& args) {
    return {{QStringLiteral("tr_no"), args.trNo}};
}

HpvResultLetter::Args HpvResultLetter::argsOf(const QVariantMap& map) {
    return {map.value(QStringLiteral("tr_no")).toString()};
}

}  // namespace velmora::screens
