#include "corescreens.h"

#include "TfrSelArea.h"
#include "TfrSelHos.h"
#include "screenregistry.h"

namespace velmora {

void registerCoreScreens() {
    ScreenRegistry::add(QStringLiteral("TfrSelHos"),
                        [](const ScreenContext& c, const QVariantMap&) {
                            TfrSelHos picker(c.dm, c.parent);
                            const int result = picker.exec() == 1 ? 1 : 2;
                            const TfrSelHosLogic& r = picker.logic();
                            return QVariantMap{{QStringLiteral("result"), result},
                                               {QStringLiteral("HOS_CODE"), r.HOS_CODE},
                                               {QStringLiteral("HOS_NAME"), r.HOS_NAME},
                                               {QStringLiteral("AREA"), r.AREA},
                                               {QStringLiteral("HOS_title"), r.HOS_title}};
                        });
    // args: "code" positions the lists on that area; without it the lists open on their first rows.
    ScreenRegistry::add(QStringLiteral("TfrSelArea"),
                        [](const ScreenContext& c, const QVariantMap& args) {
                            TfrSelArea picker(c.dm, c.parent);
                            if (args.contains(QStringLiteral("code")))
                                picker.positionOn(args.value(QStringLiteral("code")).toString());
                            const int result = picker.exec() == 1 ? 1 : 2;
                            const TfrSelAreaLogic& r = picker.logic();
                            return QVariantMap{{QStringLiteral("result"), result},
                                               {QStringLiteral("AREA_CODE"), r.AREA_CODE},
                                               {QStringLiteral("CHANGWAT"), r.CHANGWAT},
                                               {QStringLiteral("AMPHOR"), r.AMPHOR},
                                               {QStringLiteral("AREA_CODE2"), r.AREA_CODE2}};
                        });
}

}  // namespace velmora
