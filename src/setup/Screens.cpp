/*
 * Converts the argument and answer structs of the setup screens to and from QVariantMap, one key
 * per field, so that each argsOf or answerOf reads back what the matching toMap wrote. The
 * hospital picker's area key is the id_hospital AREA column name, and its other keys are local
 * constants. The lab staff role travels as its name from kStaff, and the code-list editor's fields
 * travel under keys named like the fields.
 */
#include "Screens.h"

#include "records/Schema.h"

namespace velmora::screens {

// ---- HospitalPicker ----

namespace {
const QString kHospitalCode = QStringLiteral("HOS_CODE");
const QString kHospitalName = QStringLiteral("HOS_NAME");
const QString kHospitalTitle = QStringLiteral("HOS_title");
}  // namespace

QVariantMap HospitalPicker::toMap(const Answer& answer) {
    return {{kHospitalCode, answer.hospitalCode},
            {kHospitalName, answer.hospitalName},
            {db::id_hospital::AREA, answer.area},
            {kHospitalTitle, answer.hospitalTitle}};
}

HospitalPicker::Answer HospitalPicker::answerOf(const QVariantMap& map) {
    // The braced values must follow the field order of Answer (code, name, area, title), not the
    // order of the map's keys.
    return {map.value(kHospitalCode).toString(), map.value(kHospitalName).toString(),
            map.value(db::id_hospital::AREA).toString(), map.value(kHospitalTitle).toString()};
}

// ---- LabStaffRegister ----

namespace {
// toMap indexes this array with int(args.staff), so its order must stay that of Staff: Screener,
// Cyto, Patho.
const char* const kStaff[] = {"Screener", "Cyto", "Patho"};
const QString kMode = QStringLiteral("mode");
}  // namespace

QVariantMap LabStaffRegister::toMap(const Args& args) {
    return {{kMode, QString::fromLatin1(kStaff[int(args.staff)])}};
}

LabStaffRegister::Args LabStaffRegister::argsOf(const QVariantMap& map) {
    const QString mode = map.value(kMode).toString();
    // Only Screener and Cyto are matched here. Any other mode, including a missing key (read as an
    // empty string), becomes Patho, which is also the default of Args.
    for (const Staff s : {Staff::Screener, Staff::Cyto})
        if (mode == QLatin1String(kStaff[int(s)]))
            return {s};
    return {Staff::Patho};
}

// ---- CodeListEditor ----

QVariantMap CodeListEditor::toMap(const Args& args) {
    return {{QStringLiteral("query"), args.query},
            {QStringLiteral("title"), args.title},
            {QStringLiteral("columnTitle"), args.columnTitle},
            {QStringLiteral("listType"), args.listType},
            {QStringLiteral("parent"), args.parent},
            {QStringLiteral("columnIndex"), args.columnIndex}};
}

CodeListEditor::Args CodeListEditor::argsOf(const QVariantMap& map) {
    CodeListArgs a;
    a.query = map.value(QStringLiteral("query")).toString();
    a.title = map.value(QStringLiteral("title")).toString();
    a.columnTitle = map.value(QStringLiteral("columnTitle")).toString();
    a.listType = map.value(QStringLiteral("listType")).toString();
    a.parent = map.value(QStringLiteral("parent")).toString();
    // A missing key gives 2, the same default as CodeListArgs, so a map without it reads back as a
    // default-built struct.
    a.columnIndex = map.value(QStringLiteral("columnIndex"), 2).toUInt();
    return a;
}

}  // namespace velmora::screens
