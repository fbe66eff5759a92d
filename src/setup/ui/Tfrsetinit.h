// The site identity window.
#pragma once

#include "core/SiteIdentityLogic.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace velmora {

class Tfrsetinit : public QDialog {
    Q_OBJECT
public:
    Tfrsetinit(Tdm& dm, Interaction& ui, QWidget* parent = nullptr);
    SiteIdentityLogic& logic() { return m_logic; }
    QComboBox* hospitalBox() const { return m_hospital; }
    QComboBox* provinceBox() const { return m_province; }
    QCheckBox* cwBox() const { return m_cw; }
    void accept() override;

private:
    void fillHospitals();
    void toLogic();
    void fromLogic();

    SiteIdentityLogic m_logic;
    QComboBox *m_province, *m_hospital;
    QLineEdit* m_machine;
    QCheckBox *m_cw, *m_perform, *m_lab, *m_via;
};

}  // namespace velmora
