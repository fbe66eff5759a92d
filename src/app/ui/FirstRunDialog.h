// First-run settings window.
#pragma once

#include "setup/SiteIdentityLogic.h"
#include "setup/ui/SiteRoleControls.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace velmora {

class FirstRunDialog : public QDialog {
    Q_OBJECT
public:
    FirstRunDialog(DataModule& dm, Interaction& ui, QWidget* parent = nullptr);
    SiteIdentityLogic& logic() { return m_logic; }

    QLineEdit* codeEdit() const { return m_code; }
    QCheckBox* cwBox() const { return m_roles.cw; }
    void clickHospitalButton();
    void clickAreaButton();
    void accept() override;  // OK: save, then close with OK

private:
    void toLogic();
    void fromLogic();

    SiteIdentityLogic m_logic;
    QLineEdit *m_code, *m_title, *m_name, *m_area;
    QLabel* m_areaLabel;
    SiteRoleControls m_roles;
};

}  // namespace velmora
