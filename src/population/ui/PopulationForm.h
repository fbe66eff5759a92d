// The population form window.
#pragma once

#include "population/PopulationFormLogic.h"

#include "platform/ui/LeaveGuard.h"

#include <QDialog>
#include <QHash>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {

namespace db {
struct Column;
}

class PopulationForm : public QDialog {
    Q_OBJECT
public:
    PopulationForm(DataModule& dm, Interaction& ui, QWidget* parent = nullptr);
    PopulationFormLogic& logic() { return m_logic; }
    // Returns null for a column that has no box, because QHash::value returns a
    // default-constructed pointer.
    QLineEdit* edit(const QString& column) const { return m_edits.value(column); }
    QComboBox* titleBox() const { return m_title; }
    QPushButton* button(const QString& name) const { return m_buttons.value(name); }
    QString summary() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // A box for a text column, as long as the column.
    QLineEdit* addEdit(const db::Column& column);
    // The name given here is the key in m_edits and the column passed to the logic.
    QLineEdit* addEdit(const QString& column, int maxLength);
    QPushButton* addButton(const QString& name, const QString& caption,
                           void (PopulationForm::*slot)());
    void fillTitles();
    void fromLogic();
    void moveFocus(PopulationFormLogic::Focus focus);

    void onAdd();
    void onEdit();
    void onDelete();
    void onSave();
    void onCancel();
    void onFind();
    void onHistory();
    void onLoadStandardFiles();

    DataModule& m_dm;
    PopulationFormLogic m_logic;
    // Keyed by column name. fromLogic walks every entry to copy values in and set the read-only
    // state.
    QHash<QString, QLineEdit*> m_edits;
    // Keyed by the short names given to addButton, such as "save", which fromLogic and onSave use
    // to look the buttons up.
    QHash<QString, QPushButton*> m_buttons;
    QComboBox* m_title;
    // The plain labels hold the permanent address's place names and the law ones the registered
    // address's; all six are filled only from the logic.
    QLabel *m_tumbon, *m_amphor, *m_changwat, *m_lawTumbon, *m_lawAmphor, *m_lawChangwat;
    QLabel *m_fullName, *m_calAge, *m_birthString;
    // m_copyFromLaw sits in the permanent address group and m_copyToLaw in the registered one.
    // m_area and m_lawArea are the two area pickers.
    QPushButton *m_copyFromLaw, *m_copyToLaw, *m_area, *m_lawArea;
    LeaveGuard m_leaveGuard;
};

}  // namespace velmora
