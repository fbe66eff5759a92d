#include "SiteRoleControls.h"

#include "core/SiteIdentityLogic.h"

#include <QCheckBox>
#include <QLineEdit>

namespace velmora {

namespace {
QString flag(const QCheckBox* box) {
    return box->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
}
}  // namespace

void SiteRoleControls::toLogic(SiteIdentityLogic& logic) const {
    logic.MACHINE_NO = machine->text();
    logic.ORG_CW = flag(cw);
    logic.ORG_PERFORM = flag(perform);
    logic.ORG_VIA = flag(via);
    logic.ORG_LAB = flag(lab);
}

void SiteRoleControls::fromLogic(const SiteIdentityLogic& logic) const {
    machine->setText(logic.MACHINE_NO);
    cw->setChecked(logic.ORG_CW == QLatin1String("Y"));
    perform->setChecked(logic.ORG_PERFORM == QLatin1String("Y"));
    via->setChecked(logic.ORG_VIA == QLatin1String("Y"));
    lab->setChecked(logic.ORG_LAB == QLatin1String("Y"));
}

}  // namespace velmora
