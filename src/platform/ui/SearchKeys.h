// The keys of every search dialog, seen before its controls (a drop-down would take F4):
// F2 clears, F4 is OK, F5 cancels, F6 searches.
#pragma once

#include <QObject>
#include <functional>

class QDialog;

namespace velmora {

class SearchKeys : public QObject {
    Q_OBJECT
public:
    // Installs the keys on the dialog and every control in it; `clear` and `search` may be
    // empty when the dialog has no such command.
    static void install(QDialog* dialog, std::function<void()> clear, std::function<void()> search);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SearchKeys(QDialog* dialog, std::function<void()> clear, std::function<void()> search);

    QDialog* m_dialog;
    std::function<void()> m_clear, m_search;
};

}  // namespace velmora
