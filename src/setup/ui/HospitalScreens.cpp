#include "HospitalScreens.h"

#include "HospitalRegisterForm.h"
#include "LocalHospitalForm.h"
#include "platform/ui/ScreenRegistry.h"

namespace velmora {

void registerHospitalRegisterScreens() {
    ScreenRegistry::add(QStringLiteral("HospitalRegisterForm"),
                        [](const ScreenContext& c, const QVariantMap&) {
                            HospitalRegisterForm screen(c.dm, c.ui, c.parent);
                            screen.exec();
                            return QVariantMap{{QStringLiteral("result"), 1}};
                        });
    ScreenRegistry::add(QStringLiteral("LocalHospitalForm"),
                        [](const ScreenContext& c, const QVariantMap&) {
                            LocalHospitalForm screen(c.dm, c.ui, c.parent);
                            screen.exec();
                            return QVariantMap{{QStringLiteral("result"), 1}};
                        });
}

}  // namespace velmora
