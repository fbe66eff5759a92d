// The site identity window.
#pragma once

#include "SiteRoleControls.h"
#include "setup/SiteIdentityLogic.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace velmora {

class SiteIdentityForm : public QDialog {
    Q_OBJECT
public:
    SiteIdentityForm(DataModule& dm, Interaction& ui, QWidget* parent = nullptr);
    SiteIdentityLogic& logic() { return m_logic; }
    QComboBox* hospitalBox() const { return m_hospital; }
    QComboBox* provinceBox() const { return m_province; }
    QCheckBox* cwBox() const { return m_roles.cw; }
    QSpinBox* intervalBox() const { return m_interval; }
    // The OK button is connected here, so closing with OK depends on the logic's check.
    void accept() override;

private:
    void fillHospitals();
    void toLogic();
    void fromLogic();

    // Holds the values between actions; the widgets are refilled from it after every step.
    SiteIdentityLogic m_logic;
    QComboBox *m_province, *m_hospital;
    SiteRoleControls m_roles;
    QSpinBox* m_interval;
    QLineEdit* m_telephone = nullptr;
};

}  // namespace velmora
