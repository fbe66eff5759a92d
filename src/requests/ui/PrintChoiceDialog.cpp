/*
 * Offers a choice of print header text and form content. The two vertical radio groups are built
 * from the lists PrintChoiceDialogLogic supplies, and when the dialog closes the checked ids are
 * copied into the logic for the caller to read.
 */
#include "PrintChoiceDialog.h"

#include "platform/ui/EnterMovesFocus.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <QVBoxLayout>
#include "platform/ui/RadioGroup.h"

namespace velmora {

PrintChoiceDialog::PrintChoiceDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(m_logic.caption);
    // setAutoFillBackground is needed for the palette's Window colour to be painted behind the
    // label text.
    auto* note = new QLabel(PrintChoiceDialogLogic::note(), this);
    note->setAutoFillBackground(true);
    QPalette yellow = note->palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 160));
    yellow.setColor(QPalette::WindowText, Qt::black);
    note->setPalette(yellow);
    note->setMargin(8);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(radioGroup(this, QStringLiteral("ข้อความหัวกระดาษ"),
                                 PrintChoiceDialogLogic::headerItems(), m_header, Qt::Vertical));
    layout->addWidget(radioGroup(this, QStringLiteral("เนื้อหาในฟอร์ม"),
                                 PrintChoiceDialogLogic::contentItems(), m_content, Qt::Vertical));
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Keeps the logic's caption and the window title the same; the constructor took its title from the
// logic's caption.
void PrintChoiceDialog::setCaption(const QString& caption) {
    m_logic.caption = caption;
    setWindowTitle(caption);
}

// Runs for OK, Cancel and a closed window alike, so the logic holds the checked ids however the
// dialog ends; a group with nothing checked gives -1.
void PrintChoiceDialog::done(int result) {
    m_logic.header = m_header->checkedId();
    m_logic.content = m_content->checkedId();
    QDialog::done(result);
}

}  // namespace velmora
