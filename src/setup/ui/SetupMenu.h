// The setup menu window.
#pragma once

#include <QDialog>
#include <QHash>

class QPushButton;

namespace velmora {

class Interaction;

class SetupMenu : public QDialog {
    Q_OBJECT
public:
    SetupMenu(Interaction& ui, QWidget* parent = nullptr);
    // Returns null for an unknown name, since QHash::value gives a default pointer.
    QPushButton* button(const QString& name) const { return m_buttons.value(name); }

private:
    Interaction& m_ui;
    // Filled once by the constructor.
    QHash<QString, QPushButton*> m_buttons;
};

}  // namespace velmora
