// The installation number and the four role boxes that both site screens show (first run and
// the setup menu's site identity), moved to and from their logic.
#pragma once

class QCheckBox;
class QLineEdit;

namespace velmora {

class SiteIdentityLogic;

struct SiteRoleControls {
    QLineEdit* machine = nullptr;
    QCheckBox *cw = nullptr, *perform = nullptr, *via = nullptr, *lab = nullptr;

    void toLogic(SiteIdentityLogic& logic) const;
    void fromLogic(const SiteIdentityLogic& logic) const;
};

}  // namespace velmora
