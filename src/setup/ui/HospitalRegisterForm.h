// National hospital register window: command bar, province filter, register grid and the
// edit fields of one facility.
#pragma once

#include "setup/HospitalRegisterFormLogic.h"

#include <QDialog>
#include <QHash>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace velmora {

class HospitalRowsModel;

class HospitalRegisterForm : public QDialog {
    Q_OBJECT
public:
    HospitalRegisterForm(DataModule& dm, Interaction& ui, QWidget* parent = nullptr);
    HospitalRegisterFormLogic& logic() { return m_logic; }
    QTableView* grid() const { return m_grid; }
    QComboBox* provinceBox() const { return m_province; }

    void done(int result) override;

protected:
    // F1..F7 and F10 press their command buttons, each only while it is enabled.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* command(const QString& caption, int key, void (HospitalRegisterForm::*slot)());
    void toLogic();
    void fromLogic();  // fields, grid position and command states
    void refreshGrid();
    void clickAdd();
    void clickEdit();
    void clickDelete();
    void clickFindCode();
    void clickFindName();
    void clickSave();
    void clickCancel();
    void clickClose();
    void clickImport();
    void clickArea();

    HospitalRegisterFormLogic m_logic;
    HospitalRowsModel* m_model;
    QTableView* m_grid;
    QComboBox* m_province;
    QLineEdit *m_code, *m_name, *m_title, *m_area;
    QLineEdit *m_tumbon, *m_amphor, *m_changwat;
    QToolButton* m_areaButton;
    QPushButton *m_add, *m_edit, *m_delete, *m_findCode, *m_findName, *m_close, *m_save, *m_cancel,
        *m_import;
    QHash<int, QPushButton*> m_keys;
    bool m_filling = false;
};

}  // namespace velmora
