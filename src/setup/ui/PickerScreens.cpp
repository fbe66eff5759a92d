#include "PickerScreens.h"

#include "AreaPicker.h"
#include "HospitalPicker.h"
#include "platform/ui/ScreenRegistry.h"
#include "records/Schema.h"

namespace velmora {

void registerPickerScreens() {
    ScreenRegistry::add(QStringLiteral("HospitalPicker"),
                        [](const ScreenContext& c, const QVariantMap&) {
                            HospitalPicker picker(c.dm, c.parent);
                            const int result = picker.exec() == 1 ? 1 : 2;
                            const HospitalPickerLogic& r = picker.logic();
                            return QVariantMap{{QStringLiteral("result"), result},
                                               {QStringLiteral("HOS_CODE"), r.hospitalCode},
                                               {QStringLiteral("HOS_NAME"), r.hospitalName},
                                               {db::id_hospital::AREA, r.area},
                                               {QStringLiteral("HOS_title"), r.hospitalTitle}};
                        });
    // args: "code" positions the lists on that area; without it the lists open on their first rows.
    ScreenRegistry::add(QStringLiteral("AreaPicker"),
                        [](const ScreenContext& c, const QVariantMap& args) {
                            AreaPicker picker(c.dm, c.parent);
                            if (args.contains(QStringLiteral("code")))
                                picker.positionOn(args.value(QStringLiteral("code")).toString());
                            const int result = picker.exec() == 1 ? 1 : 2;
                            const AreaPickerLogic& r = picker.logic();
                            return QVariantMap{{QStringLiteral("result"), result},
                                               {db::id_area::AREA_CODE, r.areaCode},
                                               {db::id_area::CHANGWAT, r.changwat},
                                               {db::id_area::AMPHOR, r.amphor},
                                               {QStringLiteral("AREA_CODE2"), r.areaCode2}};
                        });
}

}  // namespace velmora
