/*
 * Holds the fixed table of setup-menu buttons; each entry gives a button name, its caption, a
 * target name and a list of name-value arguments. The three Tfrsetcyto entries share that target
 * and differ in their mode argument, and the tbtexit entry has an empty target.
 */
#include "TfrsetupLogic.h"

namespace velmora {

const QVector<SetupButton>& TfrsetupLogic::buttons() {
    // Built once on the first call and shared by every later call; callers get the entries in this
    // order.
    static const QVector<SetupButton> list = {
        {QStringLiteral("tbthos"),
         QStringLiteral("รายชื่อสถานบริการในพื้นที่/ติดต่อ"),
         QStringLiteral("Tfrhoslocal"),
         {}},
        {QStringLiteral("fcShapeBtn2"),
         QStringLiteral("รายชื่อผู้ให้บริการ"),
         QStringLiteral("Tfrsetperform"),
         {}},
        {QStringLiteral("fcShapeBtn3"),
         QStringLiteral("รายชื่อ Screener"),
         QStringLiteral("Tfrsetcyto"),
         {{QStringLiteral("mode"), QStringLiteral("Screener")}}},
        {QStringLiteral("fcShapeBtn4"),
         QStringLiteral("รายชื่อ Cytotechnologist"),
         QStringLiteral("Tfrsetcyto"),
         {{QStringLiteral("mode"), QStringLiteral("Cyto")}}},
        {QStringLiteral("fcShapeBtn1"),
         QStringLiteral("รายชื่อ Pathologist"),
         QStringLiteral("Tfrsetcyto"),
         {{QStringLiteral("mode"), QStringLiteral("Patho")}}},
        {QStringLiteral("fcShapeBtn5"),
         QStringLiteral("กำหนดฐานข้อมูลสถานพยาบาล"),
         QStringLiteral("TFrsethos"),
         {}},
        {QStringLiteral("tbtsetinit"),
         QStringLiteral("กำหนดชื่อสถานพยาบาลของท่าน"),
         QStringLiteral("Tfrsetinit"),
         {}},
        {QStringLiteral("tbtexit"), QStringLiteral("กลับหน้าจอหลัก"), QString(), {}},
    };
    return list;
}

}  // namespace velmora
