// The code-list editor window.
#pragma once

#include "setup/CodeListEditorLogic.h"

#include <QDialog>

class QLineEdit;
class QTableWidget;

namespace velmora {

class ListCommandBar;

class CodeListEditor : public QDialog {
    Q_OBJECT
public:
    CodeListEditor(DataModule& dm, Interaction& ui, const CodeListArgs& args,
                   QWidget* parent = nullptr);
    CodeListEditorLogic& logic() { return m_logic; }
    QLineEdit* editBox() const { return m_edit; }
    QTableWidget* grid() const { return m_grid; }
    // Runs the command bound to an F-key on either bar and returns true when one ran;
    // keyPressEvent uses it as well.
    bool pressKey(int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refreshGrid();
    void refreshState();

    CodeListEditorLogic m_logic;
    // m_commands holds F1, F2, F3 and F10; m_saveBar holds F4 and F5.
    ListCommandBar *m_commands, *m_saveBar;
    QTableWidget* m_grid;
    QLineEdit* m_edit;
};

}  // namespace velmora
