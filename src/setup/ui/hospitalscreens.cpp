#include "hospitalscreens.h"

#include "TFrsethos.h"
#include "Tfrhoslocal.h"
#include "core/ui/screenregistry.h"

namespace velmora {

void registerHospitalRegisterScreens() {
    ScreenRegistry::add(QStringLiteral("TFrsethos"),
                        [](const ScreenContext& c, const QVariantMap&) {
                            TFrsethos screen(c.dm, c.ui, c.parent);
                            screen.exec();
                            return QVariantMap{{QStringLiteral("result"), 1}};
                        });
    ScreenRegistry::add(QStringLiteral("Tfrhoslocal"),
                        [](const ScreenContext& c, const QVariantMap&) {
                            Tfrhoslocal screen(c.dm, c.ui, c.parent);
                            screen.exec();
                            return QVariantMap{{QStringLiteral("result"), 1}};
                        });
}

}  // namespace velmora
