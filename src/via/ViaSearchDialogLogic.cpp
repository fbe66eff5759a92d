/*
 * Searches via_tran for the VIA search dialog. The constructor sets both service dates to today,
 * and clear empties only the document number and the two name texts. search builds one statement
 * from whichever criteria are set and opens its result with five computed columns. A per-row
 * callback fills those columns with the full name, the three area names and the status
 * description.
 */
#include "ViaSearchDialogLogic.h"

#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/Interaction.h"
#include "platform/TextUtil.h"
#include "records/DataModule.h"
#include "records/Schema.h"

namespace velmora {

namespace via = db::via_tran;

ViaSearchDialogLogic::ViaSearchDialogLogic(DataModule& dm, Interaction& ui)
    : SearchLogic(dm.db(), ui), m_dm(dm) {
    open();
}

const QVector<SearchColumn>& ViaSearchDialogLogic::columns() {
    // full_name, changwat and status_name are not via_tran columns; search fills them on each row.
    static const QVector<SearchColumn> list = {
        {QStringLiteral("หมายเลขเอกสาร"), via::VIA_NO},
        {QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("full_name")},
        {.title = QStringLiteral("อายุ"), .field = via::AGE, .narrow = true},
        {QStringLiteral("วันที่รับบริการ"), via::TR_DATE, true},
        {QStringLiteral("ที่อยู่ (จังหวัด)"), QStringLiteral("changwat")},
        {QStringLiteral("สถานะ"), QStringLiteral("status_name")},
    };
    return list;
}

void ViaSearchDialogLogic::open() {
    from = to = Clock::today();
}

void ViaSearchDialogLogic::clear() {
    viaNo.clear();
    firstName.clear();
    lastName.clear();
}

bool ViaSearchDialogLogic::search() {
    SearchStatement s = newStatement();
    s.select = QStringLiteral("*");
    s.from = via::table;
    // With allDates set, no date condition is added, so every service date matches.
    if (!allDates)
        s.where.addDateRange(via::TR_DATE, from, to);
    // The document number must match whole, while both names match as prefixes; an empty text adds
    // no condition at all.
    if (!viaNo.isEmpty())
        s.where.add(QStringLiteral("VIA_NO = ?"), {viaNo});
    if (!firstName.isEmpty())
        s.where.addNamePrefix(via::FIRST_NAME, firstName);
    if (!lastName.isEmpty())
        s.where.addNamePrefix(via::LAST_NAME, lastName);
    DataModule& dm = m_dm;  // looked up per row: a reload may move the cached lists
    // These names must be the same keys that the callback passes to r.set, or the columns stay
    // empty.
    return openResult(
        s,
        {QStringLiteral("full_name"), QStringLiteral("tumbon"), QStringLiteral("amphor"),
         QStringLiteral("changwat"), QStringLiteral("status_name")},
        [&dm](SearchRow& r) {
            const AreaCache& areas = dm.areas();
            r.set(
                QStringLiteral("full_name"),
                fullName(r.text(via::TITLE_NAME), r.text(via::FIRST_NAME), r.text(via::LAST_NAME)));
            const QString area = r.text(via::AREA_CODE);
            r.set(QStringLiteral("tumbon"), areas.tumbon(area));
            r.set(QStringLiteral("amphor"), areas.amphor(area));
            r.set(QStringLiteral("changwat"), areas.changwat(area));
            r.set(QStringLiteral("status_name"),
                  dm.codes().list(CodeListId::ViaStatus).desc(r.text(via::VIA_STATUS)));
        });
}

}  // namespace velmora
