// The VIA screening form: tool bar, the identity band, the three pages (examination with the
// cervix diagram, VIA result and referral, Pap smear report and diagnosis) and the status bar,
// all showing ViaFormLogic and forwarding what the user does to it.
#pragma once

#include "core/ui/LeaveGuard.h"
#include "core/ui/RecordFields.h"
#include "via/ViaFormLogic.h"

#include <QDialog>
#include <QHash>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace velmora {

class CervixPlate;

class ViaForm : public QDialog {
    Q_OBJECT
public:
    ViaForm(DataModule& dm, Interaction& ui, QWidget* parent = nullptr);

    ViaFormLogic& logic() { return m_logic; }
    void refresh();
    QPushButton* commandButton(ViaFormLogic::Command c) const { return m_commands.value(int(c)); }
    QWidget* field(const QString& column) const { return m_boxes.field(column); }
    QButtonGroup* choice(const QString& column) const { return m_boxes.choice(column); }
    QSpinBox* markBox(CervixDiagram::Mark m, int part) const { return m_marks[m][part]; }
    QTabWidget* pages() const { return m_pages; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildToolBar();
    QWidget* buildIdentity();
    QWidget* buildExamination();
    QWidget* buildResult();
    QWidget* buildReport();

    QLineEdit* lineEdit(const QString& column, int maxLength, int width = 0);
    QLineEdit* dateEdit(const QString& column);
    QComboBox* lookup(const QString& column);
    QWidget* choiceGroup(const QString& column, const QStringList& codes,
                         const QStringList& captions);

    void command(ViaFormLogic::Command c);
    void leave(QWidget* w);
    void chose(const QString& column, const QString& code);
    void moveFocus(ViaFormLogic::Focus focus, QWidget* left);
    void fillCombos();

    DataModule& m_dm;
    ViaFormLogic m_logic;
    QHash<int, QPushButton*> m_commands;
    RecordFields m_boxes;
    QStringList m_referral;  // the columns the referral rule opens and closes
    QSpinBox* m_marks[CervixDiagram::kMarkCount][3] = {};
    CervixPlate* m_plate = nullptr;
    QLineEdit *m_hospital = nullptr, *m_areaNames[3] = {}, *m_position = nullptr;
    QPushButton *m_population = nullptr, *m_area = nullptr, *m_example = nullptr;
    QTabWidget* m_pages = nullptr;
    QLabel* m_status[3] = {};
    LeaveGuard m_leaveGuard;
    bool m_refreshing = false;
};

}  // namespace velmora
