/*
 * Shows three linked lists (group, province, hospital) over a HospitalPickerLogic, with the
 * current hospital's full name below them. A change at one level goes to the logic first, then the
 * lists below it are rebuilt from the logic. Closing in any way runs the logic's close before the
 * dialog ends.
 */
#include "HospitalPicker.h"

#include "platform/ui/ButtonRow.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace velmora {

namespace {
QListWidget* makeList(QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}
}  // namespace

HospitalPicker::HospitalPicker(DataModule& dm, QWidget* parent) : QDialog(parent), m_logic(dm) {
    setWindowTitle(QStringLiteral("เลือกสถานพยาบาล"));
    resize(900, 520);
    m_groups = makeList(this);
    m_provinces = makeList(this);
    m_hospitals = makeList(this);
    m_fullName = new QLabel(this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("กลุ่ม")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("จังหวัด")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("โรงพยาบาล")), 0, 2);
    grid->addWidget(m_groups, 1, 0);
    grid->addWidget(m_provinces, 1, 1);
    grid->addWidget(m_hospitals, 1, 2);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 4);
    grid->addWidget(m_fullName, 2, 0, 1, 3);
    QHBoxLayout* buttons = pickerButtons(this);
    grid->addLayout(buttons, 3, 0, 1, 3);

    // The lists are filled before the handlers are connected, so setting the initial group row
    // does not call setGroup.
    m_logic.open();
    m_groups->addItems(m_logic.groups());
    m_groups->setCurrentRow(m_logic.group());
    fillProvinces();
    connect(m_groups, &QListWidget::currentRowChanged, this, [this](int row) {
        m_logic.setGroup(row);
        fillProvinces();
    });
    connect(m_provinces, &QListWidget::currentRowChanged, this, [this](int row) {
        m_logic.setProvince(row);
        fillHospitals();
    });
    connect(m_hospitals, &QListWidget::currentRowChanged, this, [this](int row) {
        m_logic.setHospital(row);
        m_fullName->setText(m_logic.currentFullName());
    });
}

// The blocker is scoped to the province list and released before fillHospitals, which blocks the
// hospital list itself; a province rebuild therefore always rebuilds the hospitals too.
void HospitalPicker::fillProvinces() {
    {
        const QSignalBlocker block(m_provinces);
        m_provinces->clear();
        for (const AreaRow* r : m_logic.provinces())
            m_provinces->addItem(r->changwat);
        m_provinces->setCurrentRow(m_logic.province());
    }
    fillHospitals();
}

void HospitalPicker::fillHospitals() {
    const QSignalBlocker block(m_hospitals);
    m_hospitals->clear();
    for (const auto& h : m_logic.hospitals())
        m_hospitals->addItem(h.name);
    m_hospitals->setCurrentRow(m_logic.hospital());
    // The name label is refreshed here as well, because with signals blocked setCurrentRow does
    // not reach the hospital handler.
    m_fullName->setText(m_logic.currentFullName());
}

void HospitalPicker::done(int result) {
    m_logic.close();
    QDialog::done(result);
}

}  // namespace velmora
