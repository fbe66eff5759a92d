// The window of both staff registers: command bar, the list of people with their positions,
// Save/Cancel, and the name and position fields.
#pragma once

#include "setup/StaffRegisterLogic.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace velmora {

class ListCommandBar;

class StaffRegister : public QDialog {
    Q_OBJECT
public:
    StaffRegister(std::unique_ptr<StaffRegisterLogic> logic, const QString& caption,
                  QWidget* parent = nullptr);
    StaffRegisterLogic& logic() { return *m_logic; }
    QLineEdit* nameEdit() const { return m_name; }
    QComboBox* positionBox() const { return m_position; }
    QTableWidget* grid() const { return m_grid; }
    bool pressKey(int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillPositions();
    void refresh();
    void refreshState();

    std::unique_ptr<StaffRegisterLogic> m_logic;
    ListCommandBar *m_commands, *m_saveBar;
    QTableWidget* m_grid;
    QLineEdit* m_name;
    QComboBox* m_position;
};

class LabStaffRegister : public StaffRegister {
    Q_OBJECT
public:
    LabStaffRegister(DataModule& dm, Interaction& ui, LabStaffRegisterLogic::Staff staff,
                     QWidget* parent = nullptr);
};

class PerformerRegister : public StaffRegister {
    Q_OBJECT
public:
    // "กำหนดรายชื่อผู้ป้ายสเมียร์" unless another caption is given: the VIA form opens it as
    // "กำหนดรายชื่อผู้ให้บริการ".
    PerformerRegister(DataModule& dm, Interaction& ui, const QString& caption = {},
                      QWidget* parent = nullptr);
};

}  // namespace velmora
