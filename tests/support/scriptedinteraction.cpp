/*
 * Implements each Interaction call by appending a Shown record and, where the call asks something,
 * taking the next queued answer. All calls share one FIFO queue, so a test must queue answers in
 * the order the code under test asks, and an empty queue gives each call its negative default.
 * Progress objects write into the same shown list and read cancelProgressAfter from their owner,
 * which must outlive them.
 */
#include "scriptedinteraction.h"

namespace velmora::test {

std::optional<QVariant> ScriptedInteraction::next() {
    // An empty queue gives nullopt rather than failing, which lets each caller fall back to its
    // own cancel answer.
    if (m_answers.isEmpty())
        return std::nullopt;
    return m_answers.dequeue();
}

QStringList ScriptedInteraction::texts() const {
    QStringList out;
    for (const Shown& s : shown)
        out << s.text;
    return out;
}

int ScriptedInteraction::messageBox(const QString& caption, const QString& message,
                                    MessageTone tone) {
    // A plain message box takes nothing from the queue and returns 1, so it never uses up an
    // answer meant for a later question.
    shown << Shown{QStringLiteral("dlg1"), caption, message, tone, {}};
    return 1;
}

int ScriptedInteraction::questionBox(const QString& caption, const QString& message,
                                     MessageTone tone) {
    shown << Shown{QStringLiteral("dlg2"), caption, message, tone, {}};
    const auto reply = next();
    // With no answer left the reply is 2; a scripted value is converted with toInt, so answer(1)
    // returns 1.
    return reply ? reply->toInt() : 2;
}

int ScriptedInteraction::questionBoxWithCaptions(const QString& caption, const QString& message,
                                                 MessageTone tone, const QString& okCaption,
                                                 const QString& cancelCaption) {
    shown << Shown{QStringLiteral("dlg2"),
                   caption,
                   message,
                   tone,
                   {{QStringLiteral("ok"), okCaption}, {QStringLiteral("cancel"), cancelCaption}}};
    const auto reply = next();
    return reply ? reply->toInt() : 2;
}

void ScriptedInteraction::showMessage(const QString& text) {
    shown << Shown{QStringLiteral("message"), {}, text, {}, {}};
}

void ScriptedInteraction::errorBox(const QString& text, const QString&) {
    shown << Shown{QStringLiteral("error"), {}, text, {}, {}};
}

bool ScriptedInteraction::confirmYesNo(const QString& caption, const QString& question) {
    shown << Shown{QStringLiteral("yesno"), caption, question, {}, {}};
    const auto reply = next();
    // A missing answer and an answer that converts to false both give false.
    return reply && reply->toBool();
}

std::optional<QString> ScriptedInteraction::inputBox(const QString& caption, const QString& prompt,
                                                     const QString& initial) {
    shown << Shown{
        QStringLiteral("input"), caption, prompt, {}, {{QStringLiteral("initial"), initial}}};
    const auto reply = next();
    // A queued null QVariant stands for the user cancelling the box, which is distinct from
    // answering with an empty string.
    if (!reply || reply->isNull())
        return std::nullopt;
    return reply->toString();
}

QString ScriptedInteraction::chooseOpenFile(const QString& caption, const QString& filter) {
    shown << Shown{QStringLiteral("open"), caption, filter, {}, {}};
    const auto reply = next();
    // An empty path stands for a cancelled file dialog.
    return reply ? reply->toString() : QString();
}

QString ScriptedInteraction::chooseSaveFile(const QString& caption, const QString& suggested,
                                            const QString& filter) {
    shown << Shown{
        QStringLiteral("save"), caption, filter, {}, {{QStringLiteral("suggested"), suggested}}};
    const auto reply = next();
    return reply ? reply->toString() : QString();
}

QVariantMap ScriptedInteraction::openScreen(const QString& screen, const QVariantMap& args) {
    shown << Shown{QStringLiteral("screen"), screen, {}, {}, args};
    const auto reply = next();
    // Without a scripted reply the screen is cancelled; otherwise the queued value is read as a
    // map, such as the one answerScreen queues.
    if (!reply)
        return ScreenReply::cancel();
    return reply->toMap();
}

namespace {

// A progress that records its begin step in the owner's shown list and cancels by counting
// advances.
class ScriptedProgress : public Progress {
public:
    ScriptedProgress(ScriptedInteraction& ui, const QString& caption)
        : m_ui(ui), m_caption(caption) {}
    void begin(const QString& label, qint64 total) override {
        m_ui.shown << Shown{
            QStringLiteral("progress"), m_caption, label, {}, {{QStringLiteral("total"), total}}};
    }
    bool advance(qint64) override {
        if (m_ui.cancelProgressAfter < 0)
            return true;
        // The post-increment compares the count before this call: with cancelProgressAfter 2, the
        // first two advances return true and the third returns false.
        return m_advances++ < m_ui.cancelProgressAfter;
    }

private:
    ScriptedInteraction& m_ui;
    QString m_caption;
    int m_advances = 0;
};

}  // namespace

void ScriptedInteraction::showReport(const Report& report) {
    shown << Shown{QStringLiteral("report"), report.title, {}, {}, {}};
    // A report is kept twice: as a "report" entry in shown, which keeps its place among the other
    // calls, and whole in reports, for its contents.
    reports << report;
}

std::unique_ptr<Progress> ScriptedInteraction::startProgress(const QString& caption) {
    // The progress holds a reference to this interaction, so it must not outlive it.
    return std::make_unique<ScriptedProgress>(*this, caption);
}

}  // namespace velmora::test
