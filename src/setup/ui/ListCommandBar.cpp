/*
 * Lays out captioned buttons, each tied to a key, an action and an enabled test. Clicks and keys
 * both go through press, which checks the test, moves the focus, runs the action and refreshes
 * every button.
 */
#include "ListCommandBar.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace velmora {

ListCommandBar::ListCommandBar(QWidget* parent) : QWidget(parent) {
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Buttons are inserted before this trailing stretch at count() - 1, so they stay left-aligned
    // in the order they were added.
    m_layout->addStretch();
}

QPushButton* ListCommandBar::add(int key, const QString& caption, std::function<void()> action,
                                 std::function<bool()> enabled) {
    auto* button = new QPushButton(caption, this);
    button->setFocusPolicy(Qt::TabFocus);
    m_layout->insertWidget(m_layout->count() - 1, button);
    m_buttons.insert(key, button);
    m_commands.insert(key, Command{action, enabled});
    connect(button, &QPushButton::clicked, this, [this, key] { press(key); });
    return button;
}

void ListCommandBar::refresh() {
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
        it.value()->setEnabled(m_commands.value(it.key()).enabled());
}

bool ListCommandBar::press(int key) {
    const auto it = m_commands.constFind(key);
    if (it == m_commands.constEnd() || !it->enabled())
        return false;
    // The button takes the focus first, so the box being typed in hands over its text.
    if (QPushButton* b = m_buttons.value(key))
        b->setFocus();
    // Refreshing after the action lets the enabled states follow any change the action made.
    it->action();
    refresh();
    return true;
}

}  // namespace velmora
