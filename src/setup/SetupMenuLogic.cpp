#include "SetupMenuLogic.h"

namespace velmora {

const QVector<SetupButton>& SetupMenuLogic::buttons() {
    static const QVector<SetupButton> list = {
        {QStringLiteral("tbthos"),
         QStringLiteral("รายชื่อสถานบริการในพื้นที่/ติดต่อ"),
         QStringLiteral("LocalHospitalForm"),
         {}},
        {QStringLiteral("fcShapeBtn2"),
         QStringLiteral("รายชื่อผู้ให้บริการ"),
         QStringLiteral("PerformerRegister"),
         {}},
        {QStringLiteral("fcShapeBtn3"),
         QStringLiteral("รายชื่อ Screener"),
         QStringLiteral("LabStaffRegister"),
         {{QStringLiteral("mode"), QStringLiteral("Screener")}}},
        {QStringLiteral("fcShapeBtn4"),
         QStringLiteral("รายชื่อ Cytotechnologist"),
         QStringLiteral("LabStaffRegister"),
         {{QStringLiteral("mode"), QStringLiteral("Cyto")}}},
        {QStringLiteral("fcShapeBtn1"),
         QStringLiteral("รายชื่อ Pathologist"),
         QStringLiteral("LabStaffRegister"),
         {{QStringLiteral("mode"), QStringLiteral("Patho")}}},
        {QStringLiteral("fcShapeBtn5"),
         QStringLiteral("กำหนดฐานข้อมูลสถานพยาบาล"),
         QStringLiteral("HospitalRegisterForm"),
         {}},
        {QStringLiteral("tbtsetinit"),
         QStringLiteral("กำหนดชื่อสถานพยาบาลของท่าน"),
         QStringLiteral("SiteIdentityForm"),
         {}},
        {QStringLiteral("tbtexit"), QStringLiteral("กลับหน้าจอหลัก"), QString(), {}},
    };
    return list;
}

}  // namespace velmora
