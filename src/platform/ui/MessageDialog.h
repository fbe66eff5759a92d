// The one- and two-button message dialogs: every message, warning and question of the program.
#pragma once

#include "platform/MessageTone.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace velmora {

// One-button message. F1 presses OK (result 1), as do a click and Space on the button; Enter
// never closes it; Esc rejects it (result 0).
class MessageDialog : public QDialog {
    Q_OBJECT
public:
    explicit MessageDialog(QWidget* parent = nullptr);
    // Caption and message; Red turns the band red with white text, Normal keeps aqua.
    void messageBox(const QString& caption, const QString& message, MessageTone tone);
    QString messageText() const;
    bool isRed() const { return m_red; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QLabel* m_band;
    QPushButton* m_ok;
    bool m_red = false;
    void setBand(const QString& caption, const QString& message, MessageTone tone);
};

// Two-button question: OK (result 1) on the left, Cancel (result 2) on the right; Cancel is the
// default button and answers Esc. F1 presses OK, F2 Cancel.
class QuestionDialog : public MessageDialog {
    Q_OBJECT
public:
    explicit QuestionDialog(QWidget* parent = nullptr);
    void questionBox(const QString& caption, const QString& message, MessageTone tone);
    void questionBoxWithCaptions(const QString& caption, const QString& message, MessageTone tone,
                                 const QString& okCaption, const QString& cancelCaption);
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* m_cancel;
};

}  // namespace velmora
