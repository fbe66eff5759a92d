// The real Interaction: the program's message dialogs, the platform's boxes, and screens
// opened through the registry.
#pragma once

#include "platform/Interaction.h"

class QWidget;

namespace velmora {

class DataModule;

// Holds a data module for the screens it opens and a fallback widget to parent dialogs when no
// modal window is active.
class AppInteraction : public Interaction {
public:
    // The DataModule is held by reference, so it must outlive this object. The parent may be null,
    // and then dialogs opened with no modal window in front have no parent.
    AppInteraction(DataModule& dm, QWidget* parent = nullptr) : m_dm(dm), m_parent(parent) {}
    // Changes only the fallback parent; an active modal window still takes precedence over it.
    void setParent(QWidget* parent) { m_parent = parent; }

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
    void showReport(const Report& report) override;
    std::unique_ptr<Progress> startProgress(const QString& caption) override;

private:
    // Returns the active modal widget if there is one, else m_parent.
    QWidget* parentWidget() const;
    DataModule& m_dm;
    // Never deleted here; may be null.
    QWidget* m_parent;
};

}  // namespace velmora
