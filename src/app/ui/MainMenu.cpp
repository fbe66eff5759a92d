#include "MainMenu.h"

#include "AboutBox.h"
#include "platform/Guarded.h"
#include "platform/Interaction.h"
#include "platform/ui/ScreenRegistry.h"
#include "version.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

namespace {
// Pap smear, Cytology, VIA, the registers and tools, the bottom row, HPV DNA.
const char* const kGroupColours[] = {"#fde2e4", "#dbeafe", "#dcfce7",
                                     "#f3f4f6", "#ffffff", "#ede9fe"};
const char* const kButtonColours[] = {"#f9a8b4", "#93c5fd", "#86efac",
                                      "#e5e7eb", "#e5e7eb", "#c4b5fd"};
constexpr int kGroups = 6;
}  // namespace

MainMenu::MainMenu(DataModule& dm, Interaction& ui, QWidget* parent)
    : QMainWindow(parent), m_dm(dm), m_ui(ui), m_logic(dm) {
    setWindowTitle(QStringLiteral(VELMORA_PRODUCT " version " VELMORA_VERSION));
    auto* central = new QWidget;
    central->setObjectName(QStringLiteral("mainmenu"));
    central->setStyleSheet(QStringLiteral("#mainmenu { background: white; }"));
    auto* layout = new QVBoxLayout(central);

    auto* header = new QWidget;
    header->setStyleSheet(
        QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                       "stop:0 #0e7490, stop:1 #67e8f9); color: white;"));
    auto* headerLayout = new QVBoxLayout(header);
    auto* title =
        new QLabel(QStringLiteral(VELMORA_PRODUCT "  —  ระบบทะเบียนการตรวจคัดกรองมะเร็งปากมดลูก"));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.8);
    titleFont.setBold(true);
    title->setFont(titleFont);
    m_site = new QLabel(MainMenuLogic::initialSiteLine());
    QFont siteFont = m_site->font();
    siteFont.setPointSizeF(siteFont.pointSizeF() * 1.4);
    m_site->setFont(siteFont);
    // Why nothing can be saved, when the file is open for reading only.
    m_notice = new QLabel(m_logic.notice());
    m_notice->setObjectName(QStringLiteral("notice"));
    m_notice->setWordWrap(true);
    m_notice->setStyleSheet(QStringLiteral("background: #fef3c7; color: #7c2d12; padding: 4px;"));
    m_notice->setVisible(!m_notice->text().isEmpty());
    headerLayout->addWidget(title);
    headerLayout->addWidget(m_site);
    headerLayout->addWidget(m_notice);
    layout->addWidget(header);

    const QString groupTitles[] = {QStringLiteral("Pap Smear"),
                                   QStringLiteral("Cytology"),
                                   QStringLiteral("VIA"),
                                   QString(),
                                   QString(),
                                   QStringLiteral("HPV DNA")};
    QGridLayout* groups[kGroups];
    QWidget* boxes[kGroups];
    for (int g = 0; g < kGroups; ++g) {
        auto* box = new QGroupBox(groupTitles[g]);
        box->setStyleSheet(QStringLiteral("QGroupBox { background: %1; border-radius: 12px; "
                                          "padding: 14px; font-weight: bold; }")
                               .arg(QLatin1String(kGroupColours[g])));
        groups[g] = new QGridLayout(box);
        boxes[g] = box;
    }
    int placed[kGroups] = {};
    for (const auto& b : MainMenuLogic::buttons()) {
        auto* button = new QPushButton(b.caption);
        button->setObjectName(b.name);
        button->setMinimumHeight(b.group == 4 ? 44 : 72);
        button->setMinimumWidth(200);
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; border-radius: 14px; "
                           "padding: 6px 14px; } QPushButton:disabled { color: #888; }")
                .arg(QLatin1String(kButtonColours[b.group])));
        QFont f = button->font();
        f.setPointSizeF(f.pointSizeF() * 1.2);
        button->setFont(f);
        const int at = placed[b.group]++;
        const int perRow = b.group == 3 ? 3 : b.group == 0 ? 2 : 4;
        groups[b.group]->addWidget(button, at / perRow, at % perRow);
        m_buttons.insert(b.name, button);
        connect(button, &QPushButton::clicked, this, [this, b] { press(b); });
    }
    auto* top = new QHBoxLayout;
    for (int g : {0, 5, 1, 2})
        top->addWidget(boxes[g], g == 0 ? 2 : 1);
    layout->addLayout(top);
    layout->addWidget(boxes[3]);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(boxes[4]);
    layout->addLayout(bottom);
    layout->addStretch();
    setCentralWidget(central);
    refreshButtons();
}

void MainMenu::refreshButtons() {
    for (const auto& b : MainMenuLogic::buttons()) {
        QPushButton* button = m_buttons.value(b.name);
        if (!b.screen.name.isEmpty())
            ScreenRegistry::enableFor(button, b.screen.name);
        if (!m_logic.enabled(b.name)) {
            button->setEnabled(false);
            button->setToolTip(m_logic.notice());
        }
    }
}

QString MainMenu::siteLine() const {
    return m_site->text();
}

QString MainMenu::notice() const {
    return m_notice->text();
}

void MainMenu::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    guarded(m_ui, [&] {
        m_logic.show();
        m_site->setText(m_logic.siteLine());
    });
    showFollowUpCount();
}

void MainMenu::showFollowUpCount() {
    // Counted in a worker thread: the buttons answer at once, the number comes when it is
    // ready; a count that a newer one has overtaken is dropped.
    const quint64 generation = ++m_countGeneration;
    m_logic.countFollowUpInBackground().then(this, [this, generation](std::optional<qint64> n) {
        if (generation != m_countGeneration)
            return;
        if (n)
            m_logic.setFollowUpCount(*n);
        else
            guarded(m_ui, [&] { m_logic.countFollowUp(); });
        paintFollowUpCount();
    });
}

void MainMenu::paintFollowUpCount() {
    const QString name = MainMenuLogic::followUpButton();
    QPushButton* button = m_buttons.value(name);
    for (const auto& b : MainMenuLogic::buttons())
        if (b.name == name && button) {
            button->setText(MainMenuLogic::countedCaption(b.caption, m_logic.followUpCount()));
            // A button whose screen is missing keeps the tooltip that says so.
            if (button->isEnabled())
                button->setToolTip(MainMenuLogic::followUpHint(m_logic.followUpCount()));
        }
}

void MainMenu::press(const MainMenuLogic::Button& b) {
    if (b.name == QLatin1String("exit")) {
        close();
        return;
    }
    if (b.name == QLatin1String("about")) {
        showAbout();
        return;
    }
    b.screen.open(m_ui);
    if (b.name == QLatin1String("setup")) {
        // The setup menu may have changed the site.
        m_logic.refreshSiteLine();
        m_site->setText(m_logic.siteLine());
    }
    // The screen may have added results, referrals or activities.
    showFollowUpCount();
}

void MainMenu::showAbout() {
    AboutBox about(this);
    about.exec();
}

}  // namespace velmora
