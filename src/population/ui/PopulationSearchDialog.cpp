/*
 * Puts an ID box and first-name and surname boxes above the result list of a SearchDialog backed
 * by PopulationSearchDialogLogic. readCriteria copies the three boxes into the logic's public
 * fields, and clearCriteria empties the boxes. SearchDialog decides when each of them runs.
 */
#include "PopulationSearchDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace velmora {

PopulationSearchDialog::PopulationSearchDialog(DataModule& dm, Interaction& ui, QWidget* parent)
    : SearchDialog(ui, parent), m_logic(dm, ui) {
    setWindowTitle(QStringLiteral("ค้นหารายการข้อมูลประชากรในพื้นที่"));
    resize(860, 560);

    auto* criteria = new QWidget(this);
    m_id = new QLineEdit(criteria);
    m_id->setInputMask(QStringLiteral("0-0000-00000-00-0;_"));  // dashes are not part of the ID
    m_first = new QLineEdit(criteria);
    m_first->setMaxLength(40);
    m_last = new QLineEdit(criteria);
    m_last->setMaxLength(40);
    auto* grid = new QGridLayout(criteria);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("เลขประจำตัวประชาชน"), criteria), 0, 0);
    grid->addWidget(m_id, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("ชื่อ"), criteria), 1, 0);
    grid->addWidget(m_first, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("นามสกุล"), criteria), 1, 2);
    grid->addWidget(m_last, 1, 3);

    build(criteria, m_logic, PopulationSearchDialogLogic::columns(),
          {.footerColumn = PopulationSearchDialogLogic::ColName, .widths = {220, 90, 140}});
}

void PopulationSearchDialog::readCriteria() {
    // The ID goes to the logic as the masked box returns it; nothing is stripped here.
    m_logic.idNo = m_id->text();
    m_logic.firstName = m_first->text();
    m_logic.lastName = m_last->text();
}

void PopulationSearchDialog::clearCriteria() {
    m_id->clear();
    m_first->clear();
    m_last->clear();
}

}  // namespace velmora
