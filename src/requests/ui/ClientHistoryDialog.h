// The client history window: the list of a woman's requests, referrals and activities, and
// its printout.
#pragma once

#include "requests/ClientHistoryDialogLogic.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace velmora {

class ClientHistoryDialog : public QDialog {
    Q_OBJECT
public:
    ClientHistoryDialog(DataModule& dm, Interaction& ui, QWidget* parent = nullptr);

    void openHistory(const QString& idNo);

    ClientHistoryDialogLogic& logic() { return m_logic; }
    QTableWidget* grid() const { return m_grid; }
    QLineEdit* nameBox() const { return m_name; }

private:
    void showHeader();
    void print();

    Interaction& m_ui;
    ClientHistoryDialogLogic m_logic;
    QLineEdit *m_name = nullptr, *m_birth = nullptr, *m_idNo = nullptr;
    QTableWidget* m_grid = nullptr;
    QPushButton *m_close = nullptr, *m_print = nullptr;
};

}  // namespace velmora
