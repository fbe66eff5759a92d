// The main menu: header band with the site line, the coloured groups of buttons that open the
// program's screens, About and exit.
#pragma once

#include "app/MainMenuLogic.h"

#include <QHash>
#include <QMainWindow>

class QLabel;
class QPushButton;

namespace velmora {

class Interaction;

class MainMenu : public QMainWindow {
    Q_OBJECT
public:
    MainMenu(DataModule& dm, Interaction& ui, QWidget* parent = nullptr);

    MainMenuLogic& logic() { return m_logic; }
    QString siteLine() const;
    QString notice() const;
    QPushButton* button(const QString& name) const { return m_buttons.value(name); }
    // Enables the buttons whose screens exist; the others say they are not ready yet.
    void refreshButtons();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void press(const MainMenuLogic::Button& b);
    void showAbout();
    // The follow-up button's caption with the number of results awaiting follow-up, counted
    // in the background and painted when it is ready.
    void showFollowUpCount();
    void paintFollowUpCount();

    DataModule& m_dm;
    Interaction& m_ui;
    MainMenuLogic m_logic;
    QLabel* m_site;
    QLabel* m_notice;
    QHash<QString, QPushButton*> m_buttons;
    quint64 m_countGeneration = 0;
};

}  // namespace velmora
