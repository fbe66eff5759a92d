#include "AppInteraction.h"

#include "TFr1button.h"
#include "screenregistry.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace velmora {

QWidget* AppInteraction::parentWidget() const {
    // The topmost modal screen owns the next dialog, so it stays in front of it.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return m_parent;
}

int AppInteraction::ShowDlg1Button(const QString& caption, const QString& message,
                                   const QString& colour) {
    TFr1button dialog(parentWidget());
    dialog.ShowDlg1Button(caption, message, colour);
    dialog.exec();
    return 1;
}

int AppInteraction::ShowDlg2Button(const QString& caption, const QString& message,
                                   const QString& colour) {
    TFr2button dialog(parentWidget());
    dialog.ShowDlg2Button(caption, message, colour);
    return dialog.exec() == 1 ? 1 : 2;
}

int AppInteraction::ShowDlg2ButtonCaption(const QString& caption, const QString& message,
                                          const QString& colour, const QString& okCaption,
                                          const QString& cancelCaption) {
    TFr2button dialog(parentWidget());
    dialog.ShowDlg2ButtonCaption(caption, message, colour, okCaption, cancelCaption);
    return dialog.exec() == 1 ? 1 : 2;
}

void AppInteraction::showMessage(const QString& text) {
    QMessageBox::information(parentWidget(), QApplication::applicationName(), text);
}

void AppInteraction::errorBox(const QString& text) {
    QMessageBox::critical(parentWidget(), QApplication::applicationName(), text);
}

bool AppInteraction::confirmYesNo(const QString& caption, const QString& question) {
    return QMessageBox::question(parentWidget(), caption, question,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QString> AppInteraction::inputBox(const QString& caption, const QString& prompt,
                                                const QString& initial) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(parentWidget(), caption, prompt, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString AppInteraction::chooseOpenFile(const QString& caption, const QString& filter) {
    return QFileDialog::getOpenFileName(parentWidget(), caption, QString(), filter);
}

QString AppInteraction::chooseSaveFile(const QString& caption, const QString& suggested,
                                       const QString& filter) {
    return QFileDialog::getSaveFileName(parentWidget(), caption, suggested, filter);
}

QVariantMap AppInteraction::openScreen(const QString& screen, const QVariantMap& args) {
    return ScreenRegistry::open(screen, ScreenContext{parentWidget(), m_dm, *this}, args);
}

}  // namespace velmora
