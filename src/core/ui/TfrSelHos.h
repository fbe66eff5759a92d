// Hospital picker window: groups, provinces and hospitals side by side.
#pragma once

#include "core/TfrSelHosLogic.h"

#include <QDialog>

class QLabel;
class QListWidget;

namespace velmora {

class TfrSelHos : public QDialog {
    Q_OBJECT
public:
    TfrSelHos(Tdm& dm, QWidget* parent = nullptr);
    TfrSelHosLogic& logic() { return m_logic; }
    QListWidget* provinceList() const { return m_provinces; }

    void done(int result) override;

private:
    void fillProvinces();
    void fillHospitals();

    TfrSelHosLogic m_logic;
    QListWidget *m_groups, *m_provinces, *m_hospitals;
    QLabel* m_fullName;
};

}  // namespace velmora
