// The cytology result form ("Cytologic Report"): tool bar, the request's header band, the
// Bethesda 2001 panel (adequacy, limiting factors, category with its sub-items, recommendation,
// comment, staff, dates) and the status bar, all showing ResultFormLogic and forwarding what
// the user does to it.
#pragma once

#include "core/ui/LeaveGuard.h"
#include "core/ui/RecordFields.h"
#include "cytology/ResultFormLogic.h"

#include <QDialog>
#include <QHash>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace velmora {

class ResultItemGrid;

class ResultForm : public QDialog {
    Q_OBJECT
public:
    ResultForm(DataModule& dm, Interaction& ui, QWidget* parent = nullptr);

    ResultFormLogic& logic() { return m_logic; }
    // Repaints every control from the logic.
    void refresh();
    QPushButton* commandButton(ResultFormLogic::Command c) const {
        return m_commands.value(int(c));
    }
    QWidget* field(const QString& column) const { return m_boxes.field(column); }
    QButtonGroup* choice(const QString& column) const { return m_boxes.choice(column); }
    QTableWidget* grid(BethesdaSelections::List list) const;
    QLineEdit* papNoBox() const { return m_papNo; }
    QLineEdit* nameBox() const { return m_name; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildToolBar();
    QWidget* buildHeader();
    QWidget* buildPanel();
    QWidget* buildAdequacy();
    QWidget* buildCategory();
    QWidget* buildStaff();

    QLineEdit* lineEdit(const QString& column, int maxLength, int width = 0);
    QLineEdit* dateEdit(const QString& column);
    QPlainTextEdit* memo(const QString& column);
    QComboBox* lookup(const QString& column);
    QGroupBox* choiceGroup(const QString& column, const QString& title, const QStringList& codes,
                           const QStringList& captions, Qt::Orientation orientation);

    void command(ResultFormLogic::Command c);
    void leave(QWidget* w);
    void chose(const QString& column, const QString& code);
    void fillCombos();
    void afterCommand();

    DataModule& m_dm;
    Interaction& m_ui;
    ResultFormLogic m_logic;
    QHash<int, QPushButton*> m_commands;
    RecordFields m_boxes;
    QLineEdit *m_papNo = nullptr, *m_name = nullptr;
    QLineEdit *m_obtain = nullptr, *m_fullName = nullptr, *m_unit = nullptr, *m_age = nullptr;
    QLineEdit* m_labName = nullptr;
    QComboBox* m_laboratory = nullptr;
    QPushButton *m_labRegister = nullptr, *m_save = nullptr;
    QGroupBox *m_presence = nullptr, *m_reject = nullptr, *m_category = nullptr;
    ResultItemGrid* m_grids[2] = {};
    QLabel* m_hint = nullptr;
    QPlainTextEdit* m_ticked = nullptr;
    QLabel* m_status[4] = {};
    QString m_searched[2];  // the texts of the two request boxes last searched
    bool m_refreshing = false;
    LeaveGuard m_leaveGuard;
};

}  // namespace velmora
