// The only way screen logic speaks to the user: messages, questions, the platform's boxes and
// the screens it opens to have something chosen. The application passes the real dialogs;
// tests pass a scripted one.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <optional>

#include "MessageTone.h"
#include "Progress.h"
#include "Report.h"

namespace velmora {

class Interaction {
public:
    virtual ~Interaction() = default;

    // One-button message; always returns 1.
    virtual int messageBox(const QString& caption, const QString& message, MessageTone tone) = 0;
    // Two-button question: 1 for OK, 2 for Cancel (Cancel is the default and Esc).
    virtual int questionBox(const QString& caption, const QString& message, MessageTone tone) = 0;
    virtual int questionBoxWithCaptions(const QString& caption, const QString& message,
                                        MessageTone tone, const QString& okCaption,
                                        const QString& cancelCaption) = 0;

    // The platform's boxes.
    virtual void showMessage(const QString& text) = 0;  // plain information box
    // Database, file and conversion errors: the user's text, and what lies behind it (the
    // statement the database refused), for whoever looks into the fault.
    virtual void errorBox(const QString& text, const QString& detail = {}) = 0;
    virtual bool confirmYesNo(const QString& caption, const QString& question) = 0;
    virtual std::optional<QString> inputBox(const QString& caption, const QString& prompt,
                                            const QString& initial) = 0;
    virtual QString chooseOpenFile(const QString& caption, const QString& filter) = 0;
    // The file to save to, starting from `suggested`; empty when the user cancels.
    virtual QString chooseSaveFile(const QString& caption, const QString& suggested,
                                   const QString& filter) = 0;

    // Opens screen `screen` (its registered name, e.g. "AreaPicker") modally with `args` and
    // returns its reply (ScreenReply: OK with what was chosen, or Cancel). Screens call it through
    // their contracts' openScreen<Contract>(ui, args), which write and read both maps.
    virtual QVariantMap openScreen(const QString& screen, const QVariantMap& args) = 0;

    // The print preview of a report (print, page through, save as PDF), shown modally.
    virtual void showReport(const Report& report) = 0;

    // A progress window with a cancel button (and the busy pointer) for a long task, shown
    // until the returned object is destroyed. By default nothing is shown.
    virtual std::unique_ptr<Progress> startProgress(const QString& caption) {
        Q_UNUSED(caption);
        return std::make_unique<SilentProgress>();
    }
};

}  // namespace velmora
