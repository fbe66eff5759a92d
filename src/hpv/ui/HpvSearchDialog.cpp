/*
 * Builds the criteria panel of the HPV search and passes it, with HpvSearchDialogLogic and its
 * columns, to SearchDialog::build. The widgets mirror the logic's public fields. After open(), the
 * constructor seeds the date boxes from the logic. readCriteria copies every box back into those
 * fields, and clearCriteria resets the boxes.
 */
#include "HpvSearchDialog.h"

#include "platform/ui/ThaiDateEdit.h"
#include "records/HpvTriage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace velmora {

namespace {
// A line edit that refuses typing past `length` characters, for example 17 for the ID number box.
QLineEdit* textBox(QWidget* parent, int length) {
    auto* e = new QLineEdit(parent);
    e->setMaxLength(length);
    return e;
}
}  // namespace

HpvSearchDialog::HpvSearchDialog(DataModule& dm, Interaction& ui, QWidget* parent)
    : SearchDialog(ui, parent), m_logic(dm, ui) {
    setWindowTitle(QStringLiteral("ค้นหารายการตรวจ HPV DNA"));
    resize(1000, 600);
    auto* criteria = new QWidget(this);
    m_trNo = textBox(criteria, 20);
    m_specimen = textBox(criteria, 20);
    m_id = textBox(criteria, 17);
    m_first = textBox(criteria, 40);
    m_last = textBox(criteria, 40);
    m_unit = textBox(criteria, 10);
    m_lab = textBox(criteria, 10);
    m_dateKind = new QComboBox(criteria);
    m_dateKind->addItems({QStringLiteral("วันที่เก็บตัวอย่าง"), QStringLiteral("วันที่รายงานผล")});
    m_from = new ThaiDateEdit(criteria);
    m_to = new ThaiDateEdit(criteria);
    m_allDates = new QCheckBox(QStringLiteral("ทุกวันที่"), criteria);
    m_result = new QComboBox(criteria);
    // The first entry stores an empty code as its data, so choosing it hands the logic an empty
    // result. The entries added below store hpv::resultCode values.
    m_result->addItem(QStringLiteral("ทุกผล"), QString());
    // The combo lists the results in the order of this list.
    for (hpv::Result r : {hpv::Result::Negative, hpv::Result::Hpv16, hpv::Result::Hpv18,
                          hpv::Result::OtherHighRisk, hpv::Result::Invalid})
        m_result->addItem(hpv::resultText(r), hpv::resultCode(r));
    m_step = new QComboBox(criteria);
    // As with results, the first entry stores an empty code, and the entries below store
    // hpv::stepCode values in the listed order.
    m_step->addItem(QStringLiteral("ทุกขั้นตอน"), QString());
    for (hpv::Step s : {hpv::Step::Colposcopy, hpv::Step::Triage, hpv::Step::RepeatTest,
                        hpv::Step::RepeatInYear, hpv::Step::Routine, hpv::Step::Referred})
        m_step->addItem(hpv::stepText(s), hpv::stepCode(s));
    m_dueNow = new QCheckBox(QStringLiteral("ถึงกำหนดแล้ว"), criteria);
    // The object name lets the box be found by name with findChild, since it is also reachable
    // through dueNowBox.
    m_dueNow->setObjectName(QStringLiteral("dueNow"));

    auto* dates = new QHBoxLayout;
    dates->addWidget(m_dateKind);
    dates->addWidget(m_from);
    dates->addWidget(new QLabel(QStringLiteral("ถึงวันที่"), criteria));
    dates->addWidget(m_to);
    dates->addWidget(m_allDates);
    dates->addStretch();
    auto* grid = new QGridLayout(criteria);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("เลขที่การตรวจ"), criteria), 0, 0);
    grid->addWidget(m_trNo, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("เลขที่หลอด"), criteria), 0, 2);
    grid->addWidget(m_specimen, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("เลขประจำตัวประชาชน"), criteria), 0, 4);
    grid->addWidget(m_id, 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("ชื่อ"), criteria), 1, 0);
    grid->addWidget(m_first, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("นามสกุล"), criteria), 1, 2);
    grid->addWidget(m_last, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("รหัสหน่วยบริการ"), criteria), 2, 0);
    grid->addWidget(m_unit, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("รหัสห้องปฏิบัติการ"), criteria), 2, 2);
    grid->addWidget(m_lab, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("ผลการตรวจ"), criteria), 3, 0);
    grid->addWidget(m_result, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("ขั้นตอนต่อไป"), criteria), 3, 2);
    grid->addWidget(m_step, 3, 3);
    // The due-now box spans columns 4 and 5 of row 3.
    grid->addWidget(m_dueNow, 3, 4, 1, 2);
    // The date row spans all six grid columns.
    grid->addLayout(dates, 4, 0, 1, 6);
    // Only the input columns 1, 3 and 5 stretch, so the label columns keep their natural width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 1);

    // open() must run before the date boxes are seeded, because they copy from, to and allDates
    // out of the logic. The date-kind combo is not seeded from the logic and stays on its first
    // entry.
    m_logic.open();
    m_from->setDate(m_logic.from);
    m_to->setDate(m_logic.to);
    m_allDates->setChecked(m_logic.allDates);
    build(criteria, m_logic, HpvSearchDialogLogic::columns(), {});
}

void HpvSearchDialog::clearCriteria() {
    // Only the text boxes, result, step and due-now box are reset. The date kind, the date range
    // and the all-dates box keep their values after a clear.
    for (QLineEdit* e : {m_trNo, m_specimen, m_id, m_first, m_last, m_unit, m_lab})
        e->clear();
    m_result->setCurrentIndex(0);
    m_step->setCurrentIndex(0);
    m_dueNow->setChecked(false);
}

void HpvSearchDialog::readCriteria() {
    m_logic.trNo = m_trNo->text();
    m_logic.specimenNo = m_specimen->text();
    m_logic.idNo = m_id->text();
    m_logic.firstName = m_first->text();
    m_logic.lastName = m_last->text();
    // Unit and laboratory codes are trimmed. Numbers and names go to the logic as typed, spaces
    // included.
    m_logic.unit = m_unit->text().trimmed();
    m_logic.laboratory = m_lab->text().trimmed();
    // Index 0 is the collection-date entry added first; any other index means the report date.
    m_logic.dateKind = m_dateKind->currentIndex() == 0 ? HpvSearchDialogLogic::DateKind::Collected
                                                       : HpvSearchDialogLogic::DateKind::Reported;
    m_logic.from = m_from->date();
    m_logic.to = m_to->date();
    m_logic.allDates = m_allDates->isChecked();
    // currentData is the code stored with each entry, which is empty for the "all" entries.
    m_logic.result = m_result->currentData().toString();
    m_logic.nextStep = m_step->currentData().toString();
    m_logic.dueNow = m_dueNow->isChecked();
}

}  // namespace velmora
