#include "CoreScreens.h"

#include "AreaPicker.h"
#include "HospitalPicker.h"
#include "ScreenRegistry.h"

namespace velmora {

void registerCoreScreens() {
    ScreenRegistry::add(QStringLiteral("HospitalPicker"),
                        [](const ScreenContext& c, const QVariantMap&) {
                            HospitalPicker picker(c.dm, c.parent);
                            const int result = picker.exec() == 1 ? 1 : 2;
                            const HospitalPickerLogic& r = picker.logic();
                            return QVariantMap{{QStringLiteral("result"), result},
                                               {QStringLiteral("HOS_CODE"), r.HOS_CODE},
                                               {QStringLiteral("HOS_NAME"), r.HOS_NAME},
                                               {QStringLiteral("AREA"), r.AREA},
                                               {QStringLiteral("HOS_title"), r.HOS_title}};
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
                                               {QStringLiteral("AREA_CODE"), r.AREA_CODE},
                                               {QStringLiteral("CHANGWAT"), r.CHANGWAT},
                                               {QStringLiteral("AMPHOR"), r.AMPHOR},
                                               {QStringLiteral("AREA_CODE2"), r.AREA_CODE2}};
                        });
}

}  // namespace velmora
