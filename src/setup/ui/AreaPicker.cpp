/*
 * Shows four linked lists (group, province, district, sub-district) over an AreaPickerLogic, with
 * a read-only strip holding the current row's code and names. Choosing a row at one level passes
 * it to the logic, then refill rebuilds each level below from the logic's new state. A double
 * click on a sub-district accepts the dialog with result 1, and every way of closing runs the
 * logic's close first.
 */
#include "AreaPicker.h"

#include "platform/ui/ButtonRow.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace velmora {

AreaPicker::AreaPicker(DataModule& dm, QWidget* parent) : QDialog(parent), m_logic(dm) {
    setWindowTitle(QStringLiteral("เลือกรหัสพื้นที่"));
    resize(1000, 540);
    auto* grid = new QGridLayout(this);
    const QString titles[4] = {QStringLiteral("กลุ่ม"), QStringLiteral("จังหวัด"),
                               QStringLiteral("อำเภอ"), QStringLiteral("ตำบล")};
    for (int i = 0; i < 4; ++i) {
        m_lists[i] = new QListWidget(this);
        grid->addWidget(new QLabel(titles[i]), 0, i);
        grid->addWidget(m_lists[i], 1, i);
    }
    auto* strip = new QHBoxLayout;
    strip->addWidget(new QLabel(QStringLiteral("รหัสพื้นที่")));
    // Four grey read-only boxes that refill fills with the current row's code, changwat, amphor
    // and tumbon, in that order.
    for (auto*& box : m_strip) {
        box = new QLineEdit(this);
        box->setReadOnly(true);
        box->setStyleSheet(QStringLiteral("background: rgb(230,230,230);"));
        strip->addWidget(box);
    }
    grid->addLayout(strip, 2, 0, 1, 4);
    QHBoxLayout* buttons = pickerButtons(this);
    grid->addLayout(buttons, 3, 0, 1, 4);

    // Each level hands its row to the logic and then refills only the levels under it: a new
    // province row rebuilds districts and sub-districts, while a sub-district choice uses
    // refill(4), which rebuilds no list and only updates the strip.
    connect(m_lists[0], &QListWidget::currentRowChanged, this, [this](int row) {
        m_logic.setGroup(row);
        refill(1);
    });
    connect(m_lists[1], &QListWidget::currentRowChanged, this, [this](int row) {
        m_logic.setProvince(row);
        refill(2);
    });
    connect(m_lists[2], &QListWidget::currentRowChanged, this, [this](int row) {
        m_logic.setDistrict(row);
        refill(3);
    });
    connect(m_lists[3], &QListWidget::currentRowChanged, this, [this](int row) {
        m_logic.setSubdistrict(row);
        refill(4);
    });
    connect(m_lists[3], &QListWidget::itemDoubleClicked, this, [this] { done(1); });

    m_logic.open();
    refill(0);
}

void AreaPicker::refill(int fromLevel) {
    const auto fill = [](QListWidget* list, const QVector<const AreaRow*>& rows,
                         QString AreaRow::*name, int current) {
        // Blocking signals keeps clear and setCurrentRow from firing currentRowChanged, which
        // would call the logic's setters back with rows the rebuild is still replacing.
        const QSignalBlocker block(list);
        list->clear();
        for (const AreaRow* r : rows)
            list->addItem(r->*name);
        list->setCurrentRow(current);
    };
    if (fromLevel <= 0) {
        const QSignalBlocker block(m_lists[0]);
        m_lists[0]->clear();
        m_lists[0]->addItems(m_logic.groups());
        m_lists[0]->setCurrentRow(m_logic.group());
    }
    if (fromLevel <= 1)
        fill(m_lists[1], m_logic.provinces(), &AreaRow::changwat, m_logic.province());
    if (fromLevel <= 2)
        fill(m_lists[2], m_logic.districts(), &AreaRow::amphor, m_logic.district());
    if (fromLevel <= 3)
        fill(m_lists[3], m_logic.subdistricts(), &AreaRow::tumbon, m_logic.subdistrict());
    // A null current row leaves all four strip boxes empty.
    const AreaRow* current = m_logic.current();
    m_strip[0]->setText(current ? current->code : QString());
    m_strip[1]->setText(current ? current->changwat : QString());
    m_strip[2]->setText(current ? current->amphor : QString());
    m_strip[3]->setText(current ? current->tumbon : QString());
}

void AreaPicker::positionOn(const QString& code) {
    m_logic.position(code);
    setWindowTitle(m_logic.caption());
    refill(0);
}

// Joins the four strip boxes with single spaces, so with all four empty the result is three
// spaces.
QString AreaPicker::stripText() const {
    QStringList parts;
    for (auto* box : m_strip)
        parts << box->text();
    return parts.join(QLatin1Char(' '));
}

void AreaPicker::done(int result) {
    m_logic.close();
    QDialog::done(result);
}

}  // namespace velmora
