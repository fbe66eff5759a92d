// The code-list editor window.
#pragma once

#include "setup/TfrCenter2field2Logic.h"

#include <QDialog>

class QLineEdit;
class QTableWidget;

namespace velmora {

class ListCommandBar;

class TfrCenter2field2 : public QDialog {
    Q_OBJECT
public:
    TfrCenter2field2(Tdm& dm, Interaction& ui, const CodeListArgs& args, QWidget* parent = nullptr);
    TfrCenter2field2Logic& logic() { return m_logic; }
    QLineEdit* editBox() const { return m_edit; }
    QTableWidget* grid() const { return m_grid; }
    bool pressKey(int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh_grid();
    void refreshState();

    TfrCenter2field2Logic m_logic;
    ListCommandBar *m_commands, *m_saveBar;
    QTableWidget* m_grid;
    QLineEdit* m_edit;
};

}  // namespace velmora
