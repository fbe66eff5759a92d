// Hospital picker window: groups, provinces and hospitals side by side.
#pragma once

#include "setup/HospitalPickerLogic.h"

#include <QDialog>

class QLabel;
class QListWidget;

namespace velmora {

class HospitalPicker : public QDialog {
    Q_OBJECT
public:
    HospitalPicker(DataModule& dm, QWidget* parent = nullptr);
    HospitalPickerLogic& logic() { return m_logic; }
    QListWidget* provinceList() const { return m_provinces; }

    void done(int result) override;

private:
    void fillProvinces();
    void fillHospitals();

    HospitalPickerLogic m_logic;
    QListWidget *m_groups, *m_provinces, *m_hospitals;
    QLabel* m_fullName;
};

}  // namespace velmora
