#include "Tfrsetup.h"

#include "core/interaction.h"
#include "core/ui/screenregistry.h"
#include "setup/TfrsetupLogic.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

Tfrsetup::Tfrsetup(Interaction& ui, QWidget* parent) : QDialog(parent), m_ui(ui) {
    setWindowTitle(QStringLiteral("กำหนดรายการ"));
    auto* layout = new QVBoxLayout(this);
    for (const SetupButton& b : TfrsetupLogic::buttons()) {
        auto* button = new QPushButton(b.caption);
        button->setMinimumHeight(44);
        button->setMinimumWidth(360);
        layout->addWidget(button);
        m_buttons.insert(b.name, button);
        if (b.screen.isEmpty()) {
            connect(button, &QPushButton::clicked, this, &QDialog::accept);
            continue;
        }
        ScreenRegistry::enableFor(button, b.screen);
        connect(button, &QPushButton::clicked, this,
                [this, b] { m_ui.openScreen(b.screen, b.args); });
    }
}

}  // namespace velmora
