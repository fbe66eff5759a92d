/*
 * Builds the message and question dialogs: a large word-wrapped band carries the text and its tone
 * colour, and the buttons sit centred beneath it between two stretches. messageBox and questionBox
 * only restyle the band through setBand, so one dialog object can be filled again and shown again.
 * QuestionDialog reuses the base layout by slotting Cancel into its button row, handles F2 and Esc
 * itself, and passes every other key down to the base handler.
 */
#include "MessageDialog.h"

#include "platform/Interaction.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

MessageDialog::MessageDialog(QWidget* parent) : QDialog(parent) {
    setMinimumWidth(520);
    m_band = new QLabel(this);
    m_band->setWordWrap(true);
    m_band->setAlignment(Qt::AlignCenter);
    m_band->setMinimumHeight(110);
    m_band->setMargin(16);
    QFont big = m_band->font();
    // The band's font is the label's own point size times 1.5, so a 9 pt default becomes 13.5 pt.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    m_band->setFont(big);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setMinimumWidth(110);
    // A push button in a dialog is auto-default, so Enter on it would click it. The message
    // often opens from an Enter that left a field, and the next Enter (or the same one held
    // down) meant for the form would close it unread: Enter never presses OK.
    m_ok->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, [this] { done(1); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_band, 1);
    layout->addLayout(buttons);
    // Starting in the Normal tone gives the band its aqua style and no effect before any message
    // is set.
    setBand(QString(), QString(), MessageTone::Normal);
}

void MessageDialog::setBand(const QString& caption, const QString& message, MessageTone tone) {
    setWindowTitle(caption);
    m_band->setText(message);
    m_red = tone == MessageTone::Red;
    if (m_red) {
        m_band->setStyleSheet(QStringLiteral("background: rgb(255,0,0); color: white;"));
        // Each Red call makes a new shadow; setGraphicsEffect deletes the effect it replaces, and
        // passing nullptr in the Normal branch removes it.
        auto* shadow = new QGraphicsDropShadowEffect(m_band);
        shadow->setColor(QColor(128, 0, 0));
        shadow->setOffset(2, 2);
        m_band->setGraphicsEffect(shadow);
    } else {
        m_band->setStyleSheet(QStringLiteral("background: rgb(0,255,255); color: black;"));
        m_band->setGraphicsEffect(nullptr);
    }
}

void MessageDialog::messageBox(const QString& caption, const QString& message, MessageTone tone) {
    setBand(caption, message, tone);
}

QString MessageDialog::messageText() const {
    return m_band->text();
}

void MessageDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        m_ok->click();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter only moves the focus on, so it never reaches QDialog's handling of the default
        // button.
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

QuestionDialog::QuestionDialog(QWidget* parent) : MessageDialog(parent) {
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setMinimumWidth(110);
    connect(m_cancel, &QPushButton::clicked, this, [this] { done(2); });
    // Item 1 of the dialog layout is the button row, since item 0 is the band. The row holds
    // stretch, OK, stretch, so inserting at 2 gives stretch, OK, Cancel, stretch.
    auto* row = qobject_cast<QHBoxLayout*>(layout()->itemAt(1)->layout());
    row->insertWidget(2, m_cancel);
    m_ok->setAutoDefault(false);
    m_ok->setDefault(false);
    m_cancel->setDefault(true);
    m_cancel->setFocus();
}

void QuestionDialog::questionBox(const QString& caption, const QString& message, MessageTone tone) {
    setBand(caption, message, tone);
}

void QuestionDialog::questionBoxWithCaptions(const QString& caption, const QString& message,
                                             MessageTone tone, const QString& okCaption,
                                             const QString& cancelCaption) {
    setBand(caption, message, tone);
    m_ok->setText(okCaption);
    m_cancel->setText(cancelCaption);
}

void QuestionDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_F2:
        case Qt::Key_Escape:
            m_cancel->click();
            return;
        default:
            MessageDialog::keyPressEvent(event);
    }
}

}  // namespace velmora
