/*
 * Moves the installation number and the four role check boxes to and from SiteIdentityLogic. Each
 * box is stored as "Y" or "N".
 */
#include "SiteRoleControls.h"

#include "setup/SiteIdentityLogic.h"

#include <QCheckBox>
#include <QLineEdit>

namespace velmora {

namespace {
QString flag(const QCheckBox* box) {
    return box->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
}
}  // namespace

void SiteRoleControls::toLogic(SiteIdentityLogic& logic) const {
    logic.machineNo = machine->text();
    logic.orgCw = flag(cw);
    logic.orgPerform = flag(perform);
    logic.orgVia = flag(via);
    logic.orgLab = flag(lab);
}

void SiteRoleControls::fromLogic(const SiteIdentityLogic& logic) const {
    machine->setText(logic.machineNo);
    // Any stored value other than exactly "Y", empty included, shows as unchecked, and toLogic
    // would then write it back as "N".
    cw->setChecked(logic.orgCw == QLatin1String("Y"));
    perform->setChecked(logic.orgPerform == QLatin1String("Y"));
    via->setChecked(logic.orgVia == QLatin1String("Y"));
    lab->setChecked(logic.orgLab == QLatin1String("Y"));
}

}  // namespace velmora
