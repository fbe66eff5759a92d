// An Interaction for tests: answers from a script, in order, and records everything shown.
#pragma once

#include "platform/Interaction.h"
#include "platform/ScreenContract.h"

#include <gtest/gtest.h>

#include <QList>
#include <QQueue>
#include <QVariant>
#include <ostream>

namespace velmora::test {

struct Shown {
    QString kind;  // "dlg1", "dlg2", "message", "error", "yesno", "input", "open", "screen",
                   // "report", "progress"
    QString caption;
    QString text;
    MessageTone tone = MessageTone::Normal;
    QVariantMap args;  // openScreen arguments
};

// The arguments `shown` opened the screen `name` of contract Screen with; a test failure when it
// is not an opening of that screen.
template <class Screen>
typename Screen::Args openedWith(const Shown& shown, const QString& name) {
    if (shown.kind != QLatin1String("screen") || shown.caption != name)
        ADD_FAILURE() << "expected " << qPrintable(name) << " opened, got "
                      << qPrintable(shown.kind) << ' ' << qPrintable(shown.caption);
    return argsFrom<Screen>(shown.args);
}

template <class Screen>
typename Screen::Args openedWith(const Shown& shown) {
    return openedWith<Screen>(shown, screenName<Screen>());
}

class ScriptedInteraction : public Interaction {
public:
    // Answers are taken in order by whatever asks next; with none left, questions answer
    // Cancel/No/nothing, so an unscripted question never confirms anything.
    void answer(const QVariant& reply) { m_answers.enqueue(reply); }
    // The next screen opened answers OK with `answer`, or Cancel.
    template <class Screen>
    void answerScreen(const typename Screen::Answer& answer = {}) {
        m_answers.enqueue(answerMap<Screen>(answer));
    }
    void cancelScreen() { m_answers.enqueue(ScreenReply::cancel()); }

    QList<Shown> shown;
    QStringList texts() const;  // the texts of everything shown, in order
    const Shown& last() const { return shown.back(); }

    int messageBox(const QString& caption, const QString& message, MessageTone tone) override;
    int questionBox(const QString& caption, const QString& message, MessageTone tone) override;
    int questionBoxWithCaptions(const QString& caption, const QString& message, MessageTone tone,
                                const QString& okCaption, const QString& cancelCaption) override;
    void showMessage(const QString& text) override;
    void errorBox(const QString& text, const QString& detail = {}) override;
    bool confirmYesNo(const QString& caption, const QString& question) override;
    std::optional<QString> inputBox(const QString& caption, const QString& prompt,
                                    const QString& initial) override;
    QString chooseOpenFile(const QString& caption, const QString& filter) override;
    QString chooseSaveFile(const QString& caption, const QString& suggested,
                           const QString& filter) override;
    QVariantMap openScreen(const QString& screen, const QVariantMap& args) override;
    // Records the caption and every step's label as shown ("progress"); the user cancels
    // once `cancelProgressAfter` advances have been reported (never when negative).
    // Records "report" with the report's title and keeps the report for a look.
    void showReport(const Report& report) override;
    QList<Report> reports;
    std::unique_ptr<Progress> startProgress(const QString& caption) override;
    int cancelProgressAfter = -1;

private:
    std::optional<QVariant> next();
    QQueue<QVariant> m_answers;
};

}  // namespace velmora::test

namespace velmora {
inline void PrintTo(MessageTone tone, std::ostream* out) {
    *out << (tone == MessageTone::Red ? "MessageTone::Red" : "MessageTone::Normal");
}
}  // namespace velmora
