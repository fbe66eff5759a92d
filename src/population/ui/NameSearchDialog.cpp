/*
 * Wraps NameSearchDialogLogic in a SearchDialog whose only criterion is one name box of up to 50
 * characters. The logic is told when the box gains focus and when it loses it. A loss of focus
 * with a different text, or a text handed in through searchFor, makes the logic report a new
 * criterion, and the dialog then shows the result. setCaption keeps the logic's caption and the
 * window title the same.
 */
#include "NameSearchDialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace velmora {

NameSearchDialog::NameSearchDialog(DataModule& dm, Interaction& ui, QWidget* parent)
    : SearchDialog(ui, parent), m_logic(dm, ui) {
    setWindowTitle(m_logic.caption);
    resize(760, 520);

    // The search runs when the name box is left with another text: no search or clear command.
    auto* criteria = new QWidget(this);
    m_name = new QLineEdit(criteria);
    m_name->setMaxLength(50);
    m_name->installEventFilter(this);
    auto* row = new QHBoxLayout(criteria);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("ชื่อ"), criteria));
    row->addWidget(m_name, 1);

    build(criteria, m_logic, NameSearchDialogLogic::columns(), {.widths = {240, 140, 130}},
          Commands::OkCancel);
}

void NameSearchDialog::setCaption(const QString& caption) {
    m_logic.caption = caption;
    setWindowTitle(caption);
}

void NameSearchDialog::searchFor(const QString& text) {
    m_name->setText(text);
    if (m_logic.setCriterion(text))
        showResult();
}

bool NameSearchDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_name) {
        if (event->type() == QEvent::FocusIn) {
            m_logic.enterCriterion(m_name->text());
        } else if (event->type() == QEvent::FocusOut) {
            if (m_logic.leaveCriterion(m_name->text()))
                showResult();
        }
    }
    // Every event is still passed on to SearchDialog, so this filter only watches the box and
    // never swallows its events.
    return SearchDialog::eventFilter(watched, event);
}

}  // namespace velmora
