#include "SetupMenuLogic.h"

#include "CodeListEditorLogic.h"
#include "records/CodeLists.h"

namespace velmora {

namespace {
const QString kHpvTestsQuery =
    QStringLiteral("select * from ID_SETUP WHERE ID_TYPE = 'HPV_TEST' order by ID_CODE");
}  // namespace

const QVector<SetupButton>& SetupMenuLogic::buttons() {
    static const QVector<SetupButton> list = {
        {QStringLiteral("localHospitals"),
         QStringLiteral("รายชื่อสถานบริการในพื้นที่/ติดต่อ"),
         QStringLiteral("LocalHospitalForm"),
         {}},
        {QStringLiteral("performers"),
         QStringLiteral("รายชื่อผู้ให้บริการ"),
         QStringLiteral("PerformerRegister"),
         {}},
        {QStringLiteral("screeners"),
         QStringLiteral("รายชื่อ Screener"),
         QStringLiteral("LabStaffRegister"),
         {{QStringLiteral("mode"), QStringLiteral("Screener")}}},
        {QStringLiteral("cytotechnologists"),
         QStringLiteral("รายชื่อ Cytotechnologist"),
         QStringLiteral("LabStaffRegister"),
         {{QStringLiteral("mode"), QStringLiteral("Cyto")}}},
        {QStringLiteral("pathologists"),
         QStringLiteral("รายชื่อ Pathologist"),
         QStringLiteral("LabStaffRegister"),
         {{QStringLiteral("mode"), QStringLiteral("Patho")}}},
        {QStringLiteral("hpvTests"), QStringLiteral("ชนิดการตรวจ HPV DNA"),
         QStringLiteral("CodeListEditor"),
         CodeListArgs{kHpvTestsQuery, QStringLiteral("ชนิดการตรวจ HPV DNA"),
                      QStringLiteral("ชนิดการตรวจ"), CodeLists::type(CodeListId::HpvTest), QString(),
                      2}
             .toMap()},
        {QStringLiteral("hospitalRegister"),
         QStringLiteral("กำหนดฐานข้อมูลสถานพยาบาล"),
         QStringLiteral("HospitalRegisterForm"),
         {}},
        {QStringLiteral("siteIdentity"),
         QStringLiteral("กำหนดชื่อสถานพยาบาลของท่าน"),
         QStringLiteral("SiteIdentityForm"),
         {}},
        {QStringLiteral("back"), QStringLiteral("กลับหน้าจอหลัก"), QString(), {}},
    };
    return list;
}

}  // namespace velmora
