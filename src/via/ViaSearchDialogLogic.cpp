#include "ViaSearchDialogLogic.h"

#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/Interaction.h"
#include "platform/TextUtil.h"
#include "records/DataModule.h"

namespace velmora {

ViaSearchDialogLogic::ViaSearchDialogLogic(DataModule& dm, Interaction& ui)
    : SearchLogic(dm.db(), ui), m_dm(dm) {
    open();
}

const QVector<SearchColumn>& ViaSearchDialogLogic::columns() {
    static const QVector<SearchColumn> list = {
        {QStringLiteral("หมายเลขเอกสาร"), QStringLiteral("VIA_NO")},
        {QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("full_name")},
        {QStringLiteral("อายุ"), QStringLiteral("AGE")},
        {QStringLiteral("วันที่รับบริการ"), QStringLiteral("TR_DATE"), true},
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
    s.from = QStringLiteral("via_tran");
    if (!allDates)
        s.where.addDateRange(QStringLiteral("TR_DATE"), from, to);
    if (!viaNo.isEmpty())
        s.where.add(QStringLiteral("VIA_NO = ?"), {viaNo});
    if (!firstName.isEmpty())
        s.where.addNamePrefix(QStringLiteral("FIRST_NAME"), firstName);
    if (!lastName.isEmpty())
        s.where.addNamePrefix(QStringLiteral("LAST_NAME"), lastName);
    DataModule& dm = m_dm;  // looked up per row: a reload may move the cached lists
    return openResult(
        s,
        {QStringLiteral("full_name"), QStringLiteral("tumbon"), QStringLiteral("amphor"),
         QStringLiteral("changwat"), QStringLiteral("status_name")},
        [&dm](SearchRow& r) {
            const AreaCache& areas = dm.areas();
            r.set(QStringLiteral("full_name"), fullName(r.text(QStringLiteral("TITLE_NAME")),
                                                        r.text(QStringLiteral("FIRST_NAME")),
                                                        r.text(QStringLiteral("LAST_NAME"))));
            const QString area = r.text(QStringLiteral("AREA_CODE"));
            r.set(QStringLiteral("tumbon"), areas.tumbon(area));
            r.set(QStringLiteral("amphor"), areas.amphor(area));
            r.set(QStringLiteral("changwat"), areas.changwat(area));
            r.set(
                QStringLiteral("status_name"),
                dm.codes().list(CodeListId::ViaStatus).desc(r.text(QStringLiteral("VIA_STATUS"))));
        });
}

}  // namespace velmora
