// Local hospital list window: search conditions and ticked candidates on the left, the site's
// local list on the right.
#pragma once

#include "setup/LocalHospitalFormLogic.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace velmora {

class LocalHospitalForm : public QDialog {
    Q_OBJECT
public:
    LocalHospitalForm(DataModule& dm, Interaction& ui, QWidget* parent = nullptr);
    LocalHospitalFormLogic& logic() { return m_logic; }
    QComboBox* provinceBox() const { return m_province; }
    QComboBox* districtBox() const { return m_district; }
    QTableWidget* candidateGrid() const { return m_candidates; }
    QTableWidget* localGrid() const { return m_local; }
    QPushButton* copyButton() const { return m_copy; }

    // Closing by any means writes the local list; a failed write keeps the window open.
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;  // F10 closes

private:
    void fillDistricts();
    void fillFacilities(QComboBox* box, const QVector<HospitalRow>& rows);
    void fillCandidates();
    void fillLocal();

    LocalHospitalFormLogic m_logic;
    QComboBox *m_province, *m_district, *m_facility, *m_found;
    QLineEdit* m_nameBox;
    QTableWidget *m_candidates, *m_local;
    QPushButton* m_copy;
    bool m_filling = false;
};

}  // namespace velmora
