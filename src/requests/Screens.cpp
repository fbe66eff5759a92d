/*
 * Converts each screen contract's Args and Answer to and from a QVariantMap, so the screen that
 * opens another and the screen opened read the same keys. Keys are short fixed names, plus the
 * TR_NO column name for request numbers. Every reader uses defaults for keys that are missing: a
 * missing flag reads false, a missing text reads empty, and a missing header reads Programme. The
 * header helpers are shared with the cytology report's contract.
 */
#include "Screens.h"

#include "records/Schema.h"

namespace velmora::screens {

namespace {
const QString kTrNo = QStringLiteral("tr_no");
const QString kHeader = QStringLiteral("header");
const QString kCaption = QStringLiteral("caption");
}  // namespace

// Facility travels as 1 and Programme as 0. headerOf maps back only 1 to Facility, so 0, null or a
// missing value all read as Programme.
QVariant headerValue(PrintHeader header) {
    return header == PrintHeader::Facility ? 1 : 0;
}

PrintHeader headerOf(const QVariant& value) {
    return value.toInt() == 1 ? PrintHeader::Facility : PrintHeader::Programme;
}

// ---- RequestSearchDialog ----

namespace {
const QString kSearch = QStringLiteral("search");
const QString kAllDates = QStringLiteral("ALL_DATES");
}  // namespace

QVariantMap RequestSearchDialog::toMap(const Args& args) {
    // The request number is stored under the TR_NO column name, the same key the Answer uses.
    return {{kSearch, args.search}, {db::pap_tran::TR_NO, args.trNo}, {kAllDates, args.allDates}};
}

RequestSearchDialog::Args RequestSearchDialog::argsOf(const QVariantMap& map) {
    return {map.value(kSearch).toBool(), map.value(db::pap_tran::TR_NO).toString(),
            map.value(kAllDates).toBool()};
}

QVariantMap RequestSearchDialog::toMap(const Answer& answer) {
    return {{db::pap_tran::TR_NO, answer.trNo}};
}

RequestSearchDialog::Answer RequestSearchDialog::answerOf(const QVariantMap& map) {
    return {map.value(db::pap_tran::TR_NO).toString()};
}

// ---- PrintChoiceDialog ----

namespace {
const QString kContent = QStringLiteral("content");
}  // namespace

// An empty caption sends an empty map. argsOf then reads an empty caption back, which the dialog
// takes as its own caption.
QVariantMap PrintChoiceDialog::toMap(const Args& args) {
    if (args.caption.isEmpty())
        return {};
    return {{kCaption, args.caption}};
}

PrintChoiceDialog::Args PrintChoiceDialog::argsOf(const QVariantMap& map) {
    return {map.value(kCaption).toString()};
}

QVariantMap PrintChoiceDialog::toMap(const Answer& answer) {
    // blank travels as 1 or 0, and answerOf treats only 1 as the blank form.
    return {{kHeader, headerValue(answer.header)}, {kContent, answer.blank ? 1 : 0}};
}

PrintChoiceDialog::Answer PrintChoiceDialog::answerOf(const QVariantMap& map) {
    return {headerOf(map.value(kHeader)), map.value(kContent).toInt() == 1};
}

// ---- PrintRequestForm ----

QVariantMap PrintRequestForm::toMap(const Args& args) {
    // An empty trNo travels as is and asks for the blank request form.
    return {{kTrNo, args.trNo}, {kHeader, headerValue(args.header)}};
}

PrintRequestForm::Args PrintRequestForm::argsOf(const QVariantMap& map) {
    return {map.value(kTrNo).toString(), headerOf(map.value(kHeader))};
}

}  // namespace velmora::screens
