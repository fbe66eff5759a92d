// The command bars of the register windows: captioned buttons with their F-keys, enabled by
// the screen logic's state.
#pragma once

#include <QHash>
#include <QWidget>
#include <functional>

class QPushButton;
class QHBoxLayout;

namespace velmora {

class ListCommandBar : public QWidget {
    Q_OBJECT
public:
    explicit ListCommandBar(QWidget* parent = nullptr);
    // A button captioned "F1:เพิ่มข้อมูล" etc. that runs `action` when clicked or its key is
    // pressed, while `enabled` says so.
    QPushButton* add(int key, const QString& caption, std::function<void()> action,
                     std::function<bool()> enabled);
    void refresh();
    // Runs the command of an F-key; false when no enabled command has that key.
    bool press(int key);
    QPushButton* button(int key) const { return m_buttons.value(key); }

private:
    struct Command {
        std::function<void()> action;
        std::function<bool()> enabled;
    };
    QHBoxLayout* m_layout;
    QHash<int, QPushButton*> m_buttons;
    QHash<int, Command> m_commands;
};

}  // namespace velmora
