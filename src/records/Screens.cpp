/*
 * Converts each screen contract's Args and Answer structs to a QVariantMap and back, so a screen
 * can be opened and answered across subsystems through plain maps. Each toMap is paired with an
 * argsOf or answerOf that reads the same keys, so changing a key on one side means changing it on
 * the other. Plain text fields read a missing key as an empty string. Optional fields are written
 * only when set, so a round trip keeps "absent" apart from "empty". Enums travel as fixed strings
 * taken from tables indexed by the enum's value.
 */
#include "Screens.h"

#include "records/Schema.h"

namespace velmora::screens {

namespace {

// A missing key gives an invalid QVariant, whose toString() is empty, so an absent field reads
// back as "".
QString text(const QVariantMap& map, const QString& key) {
    return map.value(key).toString();
}

// std::nullopt only when the key is absent; a present empty string stays an empty QString, unlike
// text().
std::optional<QString> optionalText(const QVariantMap& map, const QString& key) {
    if (!map.contains(key))
        return std::nullopt;
    return map.value(key).toString();
}

// Nothing is written for std::nullopt, so optionalText on the result gives std::nullopt back.
void insertIf(QVariantMap& map, const QString& key, const std::optional<QString>& value) {
    if (value)
        map.insert(key, *value);
}

const QString kMode = QStringLiteral("mode");
const QString kTrNo = QStringLiteral("tr_no");

}  // namespace

// ---- RequestForm ----

QVariantMap RequestForm::toMap(const Args& args) {
    // Indexed by int(mode), so the order must match RequestForm::Mode (New, Edit, Manual, Hpv):
    // Mode::Manual is 2 and is written as "manual".
    static const char* const modes[] = {"new", "edit", "manual", "hpv"};
    QVariantMap map{{kMode, QString::fromLatin1(modes[int(args.mode)])}};
    // Only the field that belongs to the mode is written; argsOf returns the other fields empty.
    if (args.mode == Mode::Manual)
        map.insert(QStringLiteral("manual_no"), args.manualNo);
    if (args.mode == Mode::Hpv)
        map.insert(QStringLiteral("hpv_tr_no"), args.hpvTrNo);
    return map;
}

// Any mode other than edit, manual or hpv, including "new" or a missing key, falls through to the
// default Args, which is Mode::New.
RequestForm::Args RequestForm::argsOf(const QVariantMap& map) {
    const QString mode = text(map, kMode);
    if (mode == QLatin1String("edit"))
        return {Mode::Edit, {}};
    if (mode == QLatin1String("manual"))
        return {Mode::Manual, text(map, QStringLiteral("manual_no")), {}};
    if (mode == QLatin1String("hpv"))
        return {Mode::Hpv, {}, text(map, QStringLiteral("hpv_tr_no"))};
    return {};
}

QVariantMap RequestForm::toMap(const Answer& answer) {
    return {{db::pap_tran::TR_NO, answer.trNo}};
}

RequestForm::Answer RequestForm::answerOf(const QVariantMap& map) {
    return {text(map, db::pap_tran::TR_NO)};
}

// ---- ResultForm ----

QVariantMap ResultForm::toMap(const Args& args) {
    // Laboratory mode writes an empty map, and argsOf reads any map without mode "self_read" as
    // the default Laboratory Args.
    if (args.mode != Mode::SelfRead)
        return {};
    // readingUnitNo travels under the key "cate_100", which argsOf reads back into readingUnitNo.
    return {{kMode, QStringLiteral("self_read")},
            {kTrNo, args.trNo},
            {QStringLiteral("cate_100"), args.readingUnitNo}};
}

ResultForm::Args ResultForm::argsOf(const QVariantMap& map) {
    if (text(map, kMode) != QLatin1String("self_read"))
        return {};
    return {Mode::SelfRead, text(map, kTrNo), text(map, QStringLiteral("cate_100"))};
}

// ---- HpvTestForm ----

QVariantMap HpvTestForm::toMap(const Args& args) {
    // An empty trNo gives an empty map, which argsOf reads back as an empty trNo, so the round
    // trip still holds.
    if (args.trNo.isEmpty())
        return {};
    return {{kTrNo, args.trNo}};
}

HpvTestForm::Args HpvTestForm::argsOf(const QVariantMap& map) {
    return {text(map, kTrNo)};
}

// ---- RequestViewDialog ----

namespace {
// Indexed by int(RequestViewDialog::Mode), so the order must stay All, RequestOnly, ResultOnly.
const char* const kViewModes[] = {"show_all", "show_only_pap", "show_only_lab"};
}

QVariantMap RequestViewDialog::toMap(const Args& args) {
    return {{kTrNo, args.trNo}, {kMode, QString::fromLatin1(kViewModes[int(args.mode)])}};
}

RequestViewDialog::Args RequestViewDialog::argsOf(const QVariantMap& map) {
    // Starts at All; a missing or unknown mode string matches neither loop value and stays All.
    Args args{text(map, kTrNo), Mode::All};
    const QString mode = text(map, kMode);
    for (const Mode m : {Mode::RequestOnly, Mode::ResultOnly})
        if (mode == QLatin1String(kViewModes[int(m)]))
            args.mode = m;
    return args;
}

// ---- ClientHistoryDialog ----

QVariantMap ClientHistoryDialog::toMap(const Args& args) {
    return {{QStringLiteral("id_no"), args.idNo}};
}

ClientHistoryDialog::Args ClientHistoryDialog::argsOf(const QVariantMap& map) {
    return {text(map, QStringLiteral("id_no"))};
}

// ---- PopulationSearchDialog ----

QVariantMap PopulationSearchDialog::toMap(const Answer& answer) {
    return {{db::pop_tran::POP_NO, answer.popNo}, {db::pop_tran::ID_NO, answer.idNo}};
}

PopulationSearchDialog::Answer PopulationSearchDialog::answerOf(const QVariantMap& map) {
    return {text(map, db::pop_tran::POP_NO), text(map, db::pop_tran::ID_NO)};
}

// ---- NameSearchDialog ----

namespace {
const QString kCaption = QStringLiteral("caption");
const QString kAge = QStringLiteral("age");
}  // namespace

QVariantMap NameSearchDialog::toMap(const Args& args) {
    QVariantMap map;
    insertIf(map, kCaption, args.caption);
    insertIf(map, db::pop_tran::FIRST_NAME, args.firstName);
    return map;
}

NameSearchDialog::Args NameSearchDialog::argsOf(const QVariantMap& map) {
    return {optionalText(map, kCaption), optionalText(map, db::pop_tran::FIRST_NAME)};
}

// age stays a QVariant, so a number or a null value passes through unchanged instead of becoming
// text.
QVariantMap NameSearchDialog::toMap(const Answer& answer) {
    namespace pop = db::pop_tran;
    return {{pop::FIRST_NAME, answer.firstName}, {pop::LAST_NAME, answer.lastName},
            {pop::TITLE_CODE, answer.titleCode}, {pop::ID_NO, answer.idNo},
            {pop::BIRTH_DAY, answer.birthDay},   {pop::BIRTH_MONTH, answer.birthMonth},
            {pop::BIRTH_YEAR, answer.birthYear}, {kAge, answer.age}};
}

NameSearchDialog::Answer NameSearchDialog::answerOf(const QVariantMap& map) {
    namespace pop = db::pop_tran;
    return {text(map, pop::FIRST_NAME), text(map, pop::LAST_NAME),
            text(map, pop::TITLE_CODE), text(map, pop::ID_NO),
            text(map, pop::BIRTH_DAY),  text(map, pop::BIRTH_MONTH),
            text(map, pop::BIRTH_YEAR), map.value(kAge)};
}

// ---- AreaPicker ----

namespace {
const QString kCode = QStringLiteral("code");
// A literal column name, not taken from db::id_area like the other three keys.
const QString kAreaCode2 = QStringLiteral("AREA_CODE2");
}  // namespace

QVariantMap AreaPicker::toMap(const Args& args) {
    QVariantMap map;
    insertIf(map, kCode, args.code);
    return map;
}

AreaPicker::Args AreaPicker::argsOf(const QVariantMap& map) {
    return {optionalText(map, kCode)};
}

QVariantMap AreaPicker::toMap(const Answer& answer) {
    namespace area = db::id_area;
    return {{area::AREA_CODE, answer.areaCode},
            {area::CHANGWAT, answer.changwat},
            {area::AMPHOR, answer.amphor},
            {kAreaCode2, answer.areaCode2}};
}

AreaPicker::Answer AreaPicker::answerOf(const QVariantMap& map) {
    namespace area = db::id_area;
    return {text(map, area::AREA_CODE), text(map, area::CHANGWAT), text(map, area::AMPHOR),
            text(map, kAreaCode2)};
}

// ---- PerformerRegister ----

QVariantMap PerformerRegister::toMap(const Args& args) {
    // An empty caption writes an empty map; argsOf then reads the caption back as empty.
    if (args.caption.isEmpty())
        return {};
    return {{QStringLiteral("caption"), args.caption}};
}

PerformerRegister::Args PerformerRegister::argsOf(const QVariantMap& map) {
    return {text(map, QStringLiteral("caption"))};
}

}  // namespace velmora::screens
