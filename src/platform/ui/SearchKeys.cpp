/*
 * An event filter, parented to the dialog, watches the dialog and each child it holds at install
 * time. It turns F2, F4, F5 and F6 presses into clear, accept, reject and search, consuming the
 * keys it handles and passing every other event on.
 */
#include "SearchKeys.h"

#include <QDialog>
#include <QKeyEvent>

namespace velmora {

SearchKeys::SearchKeys(QDialog* dialog, std::function<void()> clear, std::function<void()> search)
    : QObject(dialog), m_dialog(dialog), m_clear(std::move(clear)), m_search(std::move(search)) {}

void SearchKeys::install(QDialog* dialog, std::function<void()> clear,
                         std::function<void()> search) {
    auto* keys = new SearchKeys(dialog, std::move(clear), std::move(search));
    dialog->installEventFilter(keys);
    // Only children present now are filtered; a control added after install does not get the keys.
    for (QWidget* child : dialog->findChildren<QWidget*>())
        child->installEventFilter(keys);
}

bool SearchKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_F2:
            // With no clear callback, F2 is not consumed and reaches the watched control.
            if (!m_clear)
                return false;
            m_clear();
            return true;
        case Qt::Key_F4:
            m_dialog->accept();
            return true;
        case Qt::Key_F5:
            m_dialog->reject();
            return true;
        case Qt::Key_F6:
            if (!m_search)
                return false;
            m_search();
            return true;
        default:
            return false;
    }
}

}  // namespace velmora
