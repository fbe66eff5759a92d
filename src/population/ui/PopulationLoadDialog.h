// The window of PopulationLoadDialogLogic: the two files, the age option, the preview's counts
// and the first rows of the kind chosen in them, and the load button.
#pragma once

#include "population/PopulationLoadDialogLogic.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace velmora {

class PopulationLoadDialog : public QDialog {
public:
    PopulationLoadDialog(DataModule& dm, Interaction& ui, QWidget* parent = nullptr);

    PopulationLoadDialogLogic& logic() { return m_logic; }
    QPushButton* checkButton() const { return m_check; }
    QPushButton* loadButton() const { return m_load; }
    QTableWidget* counts() const { return m_counts; }
    QTableWidget* rows() const { return m_rows; }
    // Shows the preview's rows of `kind`.
    void showKind(int kind);
    void refresh();

private:
    PopulationLoadDialogLogic m_logic;
    QLineEdit* m_person;
    QLineEdit* m_home;
    QCheckBox* m_allAges;
    QPushButton* m_check;
    QPushButton* m_load;
    QLabel* m_notes;
    QTableWidget* m_counts;
    QTableWidget* m_rows;
};

}  // namespace velmora
