#include "populationscreens.h"

#include "TFrinqname.h"
#include "TFrinqpop.h"
#include "core/ui/screenregistry.h"

namespace velmora {

namespace {
template <typename Dialog>
QVariantMap finish(Dialog& dialog) {
    if (dialog.exec() != QDialog::Accepted)
        return {{QStringLiteral("result"), 2}};
    QVariantMap map = dialog.logic().chosen();
    map.insert(QStringLiteral("result"), 1);
    return map;
}
}  // namespace

void registerPopulationSearchScreens() {
    ScreenRegistry::add(QStringLiteral("TFrinqpop"),
                        [](const ScreenContext& c, const QVariantMap&) {
                            TFrinqpop dialog(c.dm, c.ui, c.parent);
                            return finish(dialog);
                        });
    ScreenRegistry::add(
        QStringLiteral("TFrinqname"), [](const ScreenContext& c, const QVariantMap& args) {
            TFrinqname dialog(c.dm, c.ui, c.parent);
            if (args.contains(QStringLiteral("caption")))
                dialog.setCaption(args.value(QStringLiteral("caption")).toString());
            if (args.contains(QStringLiteral("FIRST_NAME")))
                dialog.searchFor(args.value(QStringLiteral("FIRST_NAME")).toString());
            return finish(dialog);
        });
}

}  // namespace velmora
