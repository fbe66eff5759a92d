/*
 * Builds the shared search criteria on one grid and copies them to and from a
 * RequestSearchCriteria. fill and read handle the same fields. The hospital combo stores each
 * unit's code as item data, with an empty code for the first, all-units entry. The result-status
 * radios map to their button id, and target group id 1 means targetOnly. setHospitals has to run
 * before fill, because fill looks the code up among the combo's items.
 */
#include "RequestSearchPanel.h"

#include "platform/ui/ThaiDateEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/ui/RadioGroup.h"

namespace velmora {

RequestSearchPanel::RequestSearchPanel(QWidget* parent) : QWidget(parent) {
    trNo = new QLineEdit(this);
    trNo->setMaxLength(20);
    firstName = new QLineEdit(this);
    firstName->setMaxLength(40);
    lastName = new QLineEdit(this);
    lastName->setMaxLength(40);
    from = new ThaiDateEdit(this);
    to = new ThaiDateEdit(this);
    allDates = new QCheckBox(QStringLiteral("ทุกวันที่"), this);
    hospital = new QComboBox(this);
    hospital->setMinimumWidth(260);

    // Columns 0 to 3 hold the labels and fields. Column 4 holds the two radio boxes, each spanning
    // two rows.
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->addWidget(new QLabel(QStringLiteral("Ref.Pap No"), this), 0, 0);
    m_grid->addWidget(trNo, 0, 1);
    m_grid->addWidget(new QLabel(QStringLiteral("ชื่อ"), this), 1, 0);
    m_grid->addWidget(firstName, 1, 1);
    m_grid->addWidget(new QLabel(QStringLiteral("นามสกุล"), this), 1, 2);
    m_grid->addWidget(lastName, 1, 3);
    auto* dates = new QHBoxLayout;
    dates->addWidget(from);
    dates->addWidget(new QLabel(QStringLiteral("ถึงวันที่"), this));
    dates->addWidget(to);
    dates->addWidget(allDates);
    dates->addStretch();
    m_grid->addWidget(new QLabel(QStringLiteral("วันที่ป้ายเสมียร์"), this), 2, 0);
    m_grid->addLayout(dates, 2, 1, 1, 3);
    m_grid->addWidget(new QLabel(QStringLiteral("หน่วยป้ายเสมียร์"), this), 3, 0);
    m_grid->addWidget(hospital, 3, 1, 1, 3);
    m_grid->addWidget(radioGroup(this, QStringLiteral("การออกผลเซลล์วิทยา"),
                                 {QStringLiteral("ทั้งหมด"), QStringLiteral("เฉพาะที่ออกผลแล้ว"),
                                  QStringLiteral("เฉพาะที่ยังไม่ออกผล")},
                                 resultStatus, Qt::Horizontal),
                      0, 4, 2, 1);
    m_grid->addWidget(radioGroup(this, QStringLiteral("กลุ่มเป้าหมาย"),
                                 {QStringLiteral("ทั้งหมด"), QStringLiteral("เฉพาะที่เป็นกลุ่มเป้าหมาย")},
                                 targetGroup, Qt::Horizontal),
                      2, 4, 2, 1);
    m_grid->setColumnStretch(1, 1);
    m_grid->setColumnStretch(3, 1);
}

void RequestSearchPanel::setHospitals(const QVector<LocalHospital>& hospitals) {
    hospital->clear();
    // Index 0 carries an empty code, which is what read returns when all units are chosen.
    hospital->addItem(QStringLiteral("<ทั้งหมด>"), QString());
    for (const LocalHospital& h : hospitals)
        hospital->addItem(h.name + QStringLiteral("  ") + h.title, h.code);
}

void RequestSearchPanel::fill(const RequestSearchCriteria& c) {
    trNo->setText(c.trNo);
    firstName->setText(c.firstName);
    lastName->setText(c.lastName);
    from->setDate(c.from);
    to->setDate(c.to);
    allDates->setChecked(c.allDates);
    // A code that is not in the list falls back to index 0, all units.
    const int unit = hospital->findData(c.hospitalCode);
    hospital->setCurrentIndex(unit < 0 ? 0 : unit);
    // c.resultStatus must be the id of an existing button, because QButtonGroup::button returns
    // null for any other id.
    resultStatus->button(c.resultStatus)->setChecked(true);
    // targetOnly selects button 1, and anything else selects button 0.
    targetGroup->button(c.targetOnly ? 1 : 0)->setChecked(true);
}

void RequestSearchPanel::read(RequestSearchCriteria& c) const {
    c.trNo = trNo->text();
    c.firstName = firstName->text();
    c.lastName = lastName->text();
    c.from = from->date();
    c.to = to->date();
    c.allDates = allDates->isChecked();
    c.hospitalCode = hospital->currentData().toString();
    c.resultStatus = resultStatus->checkedId();
    c.targetOnly = targetGroup->checkedId() == 1;
}

// Only the three text boxes are cleared. The dates, hospital and radio choices keep their values.
void RequestSearchPanel::clearTexts() {
    trNo->clear();
    firstName->clear();
    lastName->clear();
}

}  // namespace velmora
