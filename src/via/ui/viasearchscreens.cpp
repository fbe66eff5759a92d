#include "viasearchscreens.h"

#include "TFrinqVIA.h"
#include "core/ui/screenregistry.h"

namespace velmora {

void registerViaSearchScreens() {
    ScreenRegistry::add(QStringLiteral("TFrinqVIA"),
                        [](const ScreenContext& c, const QVariantMap&) {
                            TFrinqVIA dialog(c.dm, c.ui, c.parent);
                            if (dialog.exec() != QDialog::Accepted)
                                return QVariantMap{{QStringLiteral("result"), 2}};
                            QVariantMap map = dialog.chosen();
                            map.insert(QStringLiteral("result"), 1);
                            return map;
                        });
}

}  // namespace velmora
