// The frame the record entry forms (request, VIA screening, cytology result) share: the command
// bar along the top, the boxes bound to the record, the status panels at the foot, and the flow
// every one of them follows. A refresh paints the commands, the form's own controls and the
// panels from its logic; a box left runs its leave-rule once; Save first takes the text of the
// box being typed in; a lookup or a choice group hands the chosen code to the form; F1 starts a
// new entry. Each form states its own boxes, commands and rules.
#pragma once

#include "LeaveGuard.h"
#include "RecordFields.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPair>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QVBoxLayout;

namespace velmora {

class RecordForm : public QDialog {
    Q_OBJECT
public:
    // Repaints every control from the logic.
    void refresh();
    QWidget* field(const QString& column) const { return m_boxes.field(column); }
    QButtonGroup* choice(const QString& column) const { return m_boxes.choice(column); }

protected:
    // `binding` reads and writes the record; `newCommand` is the command F1 runs.
    RecordForm(const QString& caption, RecordFields::Binding binding, QStringList dateColumns,
               int newCommand, QWidget* parent);

    // What the form does with a command of its bar, and whether the command can run now.
    virtual void command(int c) = 0;
    virtual bool commandEnabled(int c) const = 0;
    // Paints the form's own controls; refresh() has enabled the commands before.
    virtual void paint() = 0;
    virtual QString statusText(int panel) const = 0;
    // A box is left: its rule, run once under the leave guard.
    virtual void leave(QWidget* box) = 0;
    // Whether leaving `w` runs leave(): the boxes of the record, unless a form watches more.
    virtual bool leaves(QWidget* w) const;
    // A code chosen in a lookup or a choice group, outside a refresh; the form refreshes after.
    virtual void chose(const QString& column, const QString& code);

    // The form's column of parts, margins set, for the form to fill from the top.
    QVBoxLayout* formLayout() const { return m_layout; }
    // The row of command buttons, in the order given; a click runs command().
    QWidget* commandBar(const QList<QPair<int, QString>>& commands);
    // The status bar of `count` panels of `width`, the last taking the rest of the room; the
    // panels show statusText().
    QStatusBar* statusPanels(int count, int width);
    QLineEdit* lineEdit(const QString& column, int maxLength, int width = 0) {
        return m_boxes.lineEdit(column, maxLength, width);
    }
    QLineEdit* dateEdit(const QString& column) { return m_boxes.dateEdit(column); }
    // A drop-down list of codes, at least `minimumContents` characters wide.
    QComboBox* lookup(const QString& column, int minimumContents);
    // Radio buttons for the codes laid out in `box`, named column_code.
    template <class Box>
    Box* choiceGroup(Box* box, const QString& column, const QStringList& codes,
                     const QStringList& captions, bool vertical) {
        m_boxes.group(column, box, codes, captions, vertical,
                      [this, column](const QString& code) { choose(column, code); });
        return box;
    }
    // Before a save: the box being typed in gives up its text and runs its leave-rule, while the
    // focus moves to the save button without counting as a leave.
    void leaveTypingBox(int saveCommand);
    QPushButton* commandButton(int c) const { return m_commands.value(c); }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    RecordFields m_boxes;
    LeaveGuard m_leaveGuard;
    bool m_refreshing = false;

private:
    void choose(const QString& column, const QString& code);

    QVBoxLayout* m_layout;
    QHash<int, QPushButton*> m_commands;
    QLabel* m_status[4] = {};
    int m_statusCount = 0;
    int m_newCommand;
};

}  // namespace velmora
