/*
 * Builds the setup menu's buttons: each one has an internal name, a Thai caption and the screen
 * link it opens. The list is a function-local static, so it is built on the first call to
 * buttons() and the same reference is returned after that. The three laboratory staff buttons open
 * one screen contract and differ only in the Staff value. The last button has an empty link.
 */
#include "SetupMenuLogic.h"

#include "Screens.h"
#include "records/CodeLists.h"
#include "records/Screens.h"

namespace velmora {

namespace {
// The HPV button's editor is given CodeLists::type(CodeListId::HpvTest) as the ID_TYPE of added
// rows. If that value is not 'HPV_TEST', rows added there would not match this query and would not
// appear in the list.
const QString kHpvTestsQuery =
    QStringLiteral("select * from ID_SETUP WHERE ID_TYPE = 'HPV_TEST' order by ID_CODE");
}  // namespace

const QVector<SetupButton>& SetupMenuLogic::buttons() {
    using Staff = screens::LabStaffRegister::Staff;
    // Because this is built once, the captions and links cannot change while the program runs.
    static const QVector<SetupButton> list = {
        {QStringLiteral("localHospitals"), QStringLiteral("รายชื่อสถานบริการในพื้นที่/ติดต่อ"),
         screenLink<screens::LocalHospitalForm>()},
        {QStringLiteral("performers"), QStringLiteral("รายชื่อผู้ให้บริการ"),
         screenLink<screens::PerformerRegister>()},
        {QStringLiteral("screeners"), QStringLiteral("รายชื่อ Screener"),
         screenLink<screens::LabStaffRegister>({Staff::Screener})},
        {QStringLiteral("cytotechnologists"), QStringLiteral("รายชื่อ Cytotechnologist"),
         screenLink<screens::LabStaffRegister>({Staff::Cyto})},
        {QStringLiteral("pathologists"), QStringLiteral("รายชื่อ Pathologist"),
         screenLink<screens::LabStaffRegister>({Staff::Patho})},
        {QStringLiteral("hpvTests"), QStringLiteral("ชนิดการตรวจ HPV DNA"),
         screenLink<screens::CodeListEditor>({kHpvTestsQuery, QStringLiteral("ชนิดการตรวจ HPV DNA"),
                                              QStringLiteral("ชนิดการตรวจ"),
                                              CodeLists::type(CodeListId::HpvTest), QString(), 2})},
        {QStringLiteral("hospitalRegister"), QStringLiteral("กำหนดฐานข้อมูลสถานพยาบาล"),
         screenLink<screens::HospitalRegisterForm>()},
        {QStringLiteral("siteIdentity"), QStringLiteral("กำหนดชื่อสถานพยาบาลของท่าน"),
         screenLink<screens::SiteIdentityForm>()},
        {QStringLiteral("back"), QStringLiteral("กลับหน้าจอหลัก"), {}},
    };
    return list;
}

}  // namespace velmora
