/*
 * Builds the VIA search criteria (document number, first and last name, and a service-date range
 * with an all-dates box) and hands them to the SearchDialog base together with
 * ViaSearchDialogLogic. The logic is opened first, so its starting dates and all-dates flag seed
 * the widgets. readCriteria copies every widget back into the logic, and clearCriteria empties
 * only the three text boxes.
 */
#include "ViaSearchDialog.h"

#include "platform/ui/ThaiDateEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace velmora {

ViaSearchDialog::ViaSearchDialog(DataModule& dm, Interaction& ui, QWidget* parent)
    : SearchDialog(ui, parent), m_logic(dm, ui) {
    setWindowTitle(QStringLiteral("ค้นหารายการการคัดกรองมะเร็งปากมดลูกด้วยวิธี VIA"));
    resize(900, 560);
    auto* criteria = new QWidget(this);
    m_viaNo = new QLineEdit(criteria);
    m_viaNo->setMaxLength(20);
    m_first = new QLineEdit(criteria);
    m_first->setMaxLength(50);
    m_last = new QLineEdit(criteria);
    m_last->setMaxLength(50);
    m_from = new ThaiDateEdit(criteria);
    m_to = new ThaiDateEdit(criteria);
    m_allDates = new QCheckBox(QStringLiteral("ทุกวันที่"), criteria);
    auto* dates = new QHBoxLayout;
    dates->addWidget(m_from);
    dates->addWidget(new QLabel(QStringLiteral("ถึงวันที่"), criteria));
    dates->addWidget(m_to);
    dates->addWidget(m_allDates);
    dates->addStretch();
    auto* grid = new QGridLayout(criteria);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("หมายเลขเอกสาร"), criteria), 0, 0);
    grid->addWidget(m_viaNo, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("ชื่อ"), criteria), 1, 0);
    grid->addWidget(m_first, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("นามสกุล"), criteria), 1, 2);
    grid->addWidget(m_last, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("วันที่รับบริการ"), criteria), 2, 0);
    grid->addLayout(dates, 2, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // open() must run before the date widgets are set, because they take their starting values
    // from the logic.
    m_logic.open();
    m_from->setDate(m_logic.from);
    m_to->setDate(m_logic.to);
    m_allDates->setChecked(m_logic.allDates);
    // build comes last, once the criteria widget is complete and the logic holds its opening
    // values.
    build(criteria, m_logic, ViaSearchDialogLogic::columns(), {});
}

void ViaSearchDialog::clearCriteria() {
    m_viaNo->clear();
    m_first->clear();
    m_last->clear();
}

// Every criterion is overwritten, dates included, so the logic matches the widgets exactly before
// a search.
void ViaSearchDialog::readCriteria() {
    m_logic.viaNo = m_viaNo->text();
    m_logic.firstName = m_first->text();
    m_logic.lastName = m_last->text();
    m_logic.from = m_from->date();
    m_logic.to = m_to->date();
    m_logic.allDates = m_allDates->isChecked();
}

}  // namespace velmora
