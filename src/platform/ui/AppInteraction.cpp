/*
 * Carries out each Interaction request with a dialog whose parent is the active modal window, or
 * else the widget given at construction. Message and question boxes use the program's own
 * MessageDialog and QuestionDialog, while the other prompts use Qt's standard boxes and its file
 * and input dialogs. Screens go through the screen registry, reports go through the report
 * preview, and long work gets a ProgressWindow. The box methods return after the dialog closes,
 * turning its result into the 1/2 codes or the optional values that the interface uses.
 */
#include "AppInteraction.h"

#include "MessageDialog.h"
#include "ReportPreview.h"
#include "ScreenRegistry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressDialog>

namespace velmora {

namespace {

// A modal progress window with "ยกเลิก"; the busy pointer shows while it lives. Events are
// handled a few times a second, so that the window paints and the cancel button answers.
class ProgressWindow : public Progress {
public:
    ProgressWindow(const QString& caption, QWidget* parent)
        : m_dialog(QString(), QStringLiteral("ยกเลิก"), 0, 0, parent) {
        m_dialog.setWindowTitle(caption);
        m_dialog.setWindowModality(Qt::WindowModal);
        // The window appears only once the work has lasted 300 ms, so short jobs show no dialog at
        // all.
        m_dialog.setMinimumDuration(300);
        m_dialog.setMinimumWidth(420);
        // With both turned off, reaching the maximum neither resets nor hides the dialog; it goes
        // away when the ProgressWindow is destroyed.
        m_dialog.setAutoReset(false);
        m_dialog.setAutoClose(false);
        // Each ProgressWindow pushes one override cursor and its destructor pops it, so nested
        // windows restore the pointer in order.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_sinceEvents.start();
    }
    ~ProgressWindow() override { QApplication::restoreOverrideCursor(); }

    void begin(const QString& label, qint64 total) override {
        m_dialog.setLabelText(label);
        m_total = total;
        // A total of zero or less gives the range 0..0, which shows a moving busy bar; otherwise
        // progress runs on a 0..1000 scale.
        m_dialog.setRange(0, total > 0 ? 1000 : 0);
        m_dialog.setValue(0);
        QApplication::processEvents();
    }
    bool advance(qint64 done) override {
        // The bar is updated and events are handled at most once every 100 ms, however often
        // advance is called.
        if (m_sinceEvents.elapsed() >= 100) {
            if (m_total > 0)
                m_dialog.setValue(int(qMin<qint64>(1000, done * 1000 / m_total)));
            QApplication::processEvents();
            m_sinceEvents.restart();
        }
        // The cancel flag is read on every call, not only when events were handled.
        return !m_dialog.wasCanceled();
    }

private:
    QProgressDialog m_dialog;
    QElapsedTimer m_sinceEvents;
    qint64 m_total = 0;
};

}  // namespace

QWidget* AppInteraction::parentWidget() const {
    // The topmost modal screen owns the next dialog, so it stays in front of it.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return m_parent;
}

int AppInteraction::messageBox(const QString& caption, const QString& message, MessageTone tone) {
    MessageDialog dialog(parentWidget());
    dialog.messageBox(caption, message, tone);
    dialog.exec();
    // Reports 1 whatever way the box was closed.
    return 1;
}

int AppInteraction::questionBox(const QString& caption, const QString& message, MessageTone tone) {
    QuestionDialog dialog(parentWidget());
    dialog.questionBox(caption, message, tone);
    // Any exec result other than 1, including closing the window, counts as 2.
    return dialog.exec() == 1 ? 1 : 2;
}

int AppInteraction::questionBoxWithCaptions(const QString& caption, const QString& message,
                                            MessageTone tone, const QString& okCaption,
                                            const QString& cancelCaption) {
    QuestionDialog dialog(parentWidget());
    dialog.questionBoxWithCaptions(caption, message, tone, okCaption, cancelCaption);
    return dialog.exec() == 1 ? 1 : 2;
}

void AppInteraction::showMessage(const QString& text) {
    QMessageBox::information(parentWidget(), QApplication::applicationName(), text);
}

void AppInteraction::errorBox(const QString& text, const QString& detail) {
    // The detail waits behind "Show Details...", for whoever looks into the fault.
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok,
                    parentWidget());
    box.setDetailedText(detail);
    box.exec();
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
    // Cancel gives nullopt, which keeps it apart from an accepted empty text.
    if (!ok)
        return std::nullopt;
    return text;
}

QString AppInteraction::chooseOpenFile(const QString& caption, const QString& filter) {
    // Qt's file dialogs return an empty string when the user cancels.
    return QFileDialog::getOpenFileName(parentWidget(), caption, QString(), filter);
}

QString AppInteraction::chooseSaveFile(const QString& caption, const QString& suggested,
                                       const QString& filter) {
    return QFileDialog::getSaveFileName(parentWidget(), caption, suggested, filter);
}

QVariantMap AppInteraction::openScreen(const QString& screen, const QVariantMap& args) {
    // The screen receives the current parent, the data module and this Interaction, so the dialogs
    // it opens follow the same parenting rule.
    return ScreenRegistry::open(screen, ScreenContext{parentWidget(), m_dm, *this}, args);
}

void AppInteraction::showReport(const Report& report) {
    ReportPreview::show(report, *this, parentWidget());
}

std::unique_ptr<Progress> AppInteraction::startProgress(const QString& caption) {
    // The window's parent is whatever dialog is in front at this moment; the window and the wait
    // pointer last as long as the returned object.
    return std::make_unique<ProgressWindow>(caption, parentWidget());
}

}  // namespace velmora
