/*
 * Builds a column of buttons from SetupMenuLogic::buttons, keyed by name for lookup. A button
 * without a screen name accepts and closes the menu. Every other button is passed to
 * ScreenRegistry::enableFor with its screen name, and it opens that screen through the interaction
 * while the menu stays open.
 */
#include "SetupMenu.h"

#include "platform/Interaction.h"
#include "platform/ui/ScreenRegistry.h"
#include "setup/SetupMenuLogic.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

SetupMenu::SetupMenu(Interaction& ui, QWidget* parent) : QDialog(parent), m_ui(ui) {
    setWindowTitle(QStringLiteral("กำหนดรายการ"));
    auto* layout = new QVBoxLayout(this);
    for (const SetupButton& b : SetupMenuLogic::buttons()) {
        auto* button = new QPushButton(b.caption);
        button->setMinimumHeight(44);
        button->setMinimumWidth(360);
        layout->addWidget(button);
        m_buttons.insert(b.name, button);
        if (b.screen.name.isEmpty()) {
            connect(button, &QPushButton::clicked, this, &QDialog::accept);
            continue;
        }
        ScreenRegistry::enableFor(button, b.screen.name);
        connect(button, &QPushButton::clicked, this, [this, b] { b.screen.open(m_ui); });
    }
}

}  // namespace velmora
