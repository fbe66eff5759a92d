/*
 * Builds a dialog for narrowing the facility list by province, district, a chosen facility or a
 * name search, ticking candidates in the left grid and copying them into the site's local list on
 * the right. Each widget event forwards to LocalHospitalFormLogic in m_logic, then refills only
 * the widgets that call can change; the fill functions read back from the logic. m_filling is set
 * while the form itself repopulates a box or grid, so the change signals this causes are ignored
 * instead of being sent back to the logic. Every way of closing passes through done, where the
 * logic may refuse to close.
 */
#include "LocalHospitalForm.h"

#include "platform/ui/EditColor.h"
#include "platform/ui/EnterMovesFocus.h"
#include "records/Schema.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

namespace velmora {

namespace {
// Sort fields in the local grid's column order. A header click maps its section index to a field
// here; an index past the end gives an empty string through QStringList::value.
const QStringList kLocalFields{db::id_hospital_local::NAME, db::id_hospital_local::TITLE,
                               db::id_hospital_local::CODE};

// Read-only grid with one column per title, whole-row single selection and no row numbers. Each
// row is the font height plus 10 pixels tall.
QTableWidget* makeGrid(const QStringList& titles) {
    auto* grid = new QTableWidget(0, int(titles.size()));
    grid->setHorizontalHeaderLabels(titles);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 10);
    grid->verticalHeader()->hide();
    return grid;
}

// The cell can be selected but not edited or checked.
QTableWidgetItem* cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// Index 0 holds the given placeholder, so a logic index is the box index minus one: box index 3
// becomes logic index 2, and the placeholder becomes -1.
QComboBox* lookup(const QString& empty) {
    auto* box = new QComboBox;
    box->addItem(empty);
    box->setMinimumWidth(260);
    return box;
}
}  // namespace

LocalHospitalForm::LocalHospitalForm(DataModule& dm, Interaction& ui, QWidget* parent)
    : QDialog(parent), m_logic(dm, ui) {
    setWindowTitle(QStringLiteral("กำหนดรายชื่อสถานบริการในพื้นที่/ติดต่อ"));

    auto* close = new QPushButton(QStringLiteral("กลับหน้าจอหลัก"));
    close->setAutoDefault(false);
    auto* top = new QHBoxLayout;
    top->addWidget(close);
    top->addStretch();

    m_province = lookup(QStringLiteral("<โปรดเลือก>"));
    m_district = lookup(QStringLiteral("<ทั้งหมด>"));
    m_facility = lookup(QStringLiteral("<ทั้งหมด>"));
    auto* location = new QGroupBox(QStringLiteral("สถานที่ตั้งของสถานบริการ"));
    auto* locationForm = new QFormLayout(location);
    locationForm->addRow(QStringLiteral("จังหวัด"), m_province);
    locationForm->addRow(QStringLiteral("อำเภอ"), m_district);
    locationForm->addRow(QStringLiteral("สถานบริการ"), m_facility);

    m_nameBox = new QLineEdit;
    m_nameBox->setMaxLength(80);
    m_found = lookup(QStringLiteral("<ทั้งหมด>"));
    auto* byName = new QGroupBox(QStringLiteral("ค้นหาสถานบริการ"));
    auto* nameForm = new QFormLayout(byName);
    nameForm->addRow(QStringLiteral("ชื่อ"), m_nameBox);
    nameForm->addRow(QStringLiteral("สถานบริการ"), m_found);

    auto* tickAll = new QPushButton(QStringLiteral("เลือกทั้งหมด"));
    auto* untickAll = new QPushButton(QStringLiteral("ไม่เลือกทั้งหมด"));
    m_copy = new QPushButton(QStringLiteral("Copy "));
    auto* newCode = new QPushButton(QStringLiteral("กำหนดรหัสสถานพยาบาลใหม่"));
    auto* leftButtons = new QHBoxLayout;
    for (QPushButton* b : {tickAll, untickAll, m_copy, newCode}) {
        b->setAutoDefault(false);
        leftButtons->addWidget(b);
    }
    leftButtons->addStretch();

    m_candidates = makeGrid({QStringLiteral("เลือก"), QStringLiteral("ชื่อสถานบริการ"),
                             QStringLiteral("ประเภท"), QStringLiteral("รหัส")});
    m_candidates->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_candidates->setColumnWidth(0, 60);
    m_candidates->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_candidates->horizontalHeader()->setSectionResizeMode(3, QHeaderView::ResizeToContents);

    auto* search = new QGroupBox(QStringLiteral("เงื่อนไขการค้นหาสถานบริการ"));
    auto* left = new QVBoxLayout(search);
    auto* conditions = new QHBoxLayout;
    conditions->addWidget(location);
    conditions->addWidget(byName);
    left->addLayout(conditions);
    left->addLayout(leftButtons);
    left->addWidget(m_candidates, 1);

    m_local =
        makeGrid({QStringLiteral("ชื่อสถานบริการ"), QStringLiteral("ประเภท"), QStringLiteral("รหัส")});
    m_local->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_local->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_local->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_local->horizontalHeader()->setSectionsClickable(true);
    auto* deleteLine = new QPushButton(QStringLiteral("ลบบรรทัด"));
    auto* deleteAll = new QPushButton(QStringLiteral("ลบทั้งหมด"));
    auto* rightButtons = new QHBoxLayout;
    for (QPushButton* b : {deleteLine, deleteAll}) {
        b->setAutoDefault(false);
        rightButtons->addWidget(b);
    }
    rightButtons->addStretch();
    auto* localBox = new QGroupBox(QStringLiteral("รายชื่อสถานบริการในพื้นที่ / ติดต่อ"));
    auto* right = new QVBoxLayout(localBox);
    right->addWidget(m_local, 1);
    right->addLayout(rightButtons);

    auto* halves = new QHBoxLayout;
    halves->addWidget(search, 3);
    halves->addWidget(localBox, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(halves, 1);
    resize(1280, 720);

    for (QWidget* w : {static_cast<QWidget*>(m_province), static_cast<QWidget*>(m_district),
                       static_cast<QWidget*>(m_facility), static_cast<QWidget*>(m_found),
                       static_cast<QWidget*>(m_nameBox)})
        setEditColor(w, true);
    setEditColor(m_local, false);

    // The button calls the overridden done, so the logic's close check applies here as well.
    connect(close, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    // The placeholder at index 0 reaches setProvince as -1. After a province change the districts,
    // the facility box and the candidates are refilled in that order, because each fill reads
    // state that the logic call before it set.
    connect(m_province, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_filling)
            return;
        m_logic.setProvince(index - 1);
        fillDistricts();
        fillFacilities(m_facility, m_logic.facilities());
        fillCandidates();
    });
    connect(m_district, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_filling)
            return;
        m_logic.setDistrict(index - 1);
        fillFacilities(m_facility, m_logic.facilities());
        fillCandidates();
    });
    // Shared by both facility boxes. Index 0, the placeholder, is ignored; any other choice passes
    // the facility code stored as item data. activated fires only on a user choice, unlike the
    // currentIndexChanged used for province and district.
    const auto choose = [this](QComboBox* box, int index) {
        if (m_filling || index <= 0)
            return;
        m_logic.chooseFacility(box->itemData(index).toString());
        fillCandidates();
    };
    connect(m_facility, &QComboBox::activated, this,
            [this, choose](int index) { choose(m_facility, index); });
    connect(m_found, &QComboBox::activated, this,
            [this, choose](int index) { choose(m_found, index); });
    // editingFinished fires on Enter and also on focus loss. The modified flag limits the search
    // to real edits, and it is cleared first so that a second editingFinished does not search
    // again.
    connect(m_nameBox, &QLineEdit::editingFinished, this, [this] {
        if (!m_nameBox->isModified())
            return;
        m_nameBox->setModified(false);
        const bool found = m_logic.leaveNameBox(m_nameBox->text());
        fillFacilities(m_found, m_logic.found());
        // The popup opens only when the logic reports a match.
        if (found)
            m_found->showPopup();
    });
    // Only column 0 is user-checkable. The "Y" text mirrors the check state. setText emits
    // itemChanged again, so m_filling is set around it to stop the handler from running twice.
    connect(m_candidates, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (m_filling || item->column() != 0)
            return;
        const bool ticked = item->checkState() == Qt::Checked;
        m_logic.setTicked(item->row(), ticked);
        // Only this cell changes: rebuilding the grid here would delete the item whose signal
        // is still being delivered.
        m_filling = true;
        item->setText(ticked ? QStringLiteral("Y") : QString());
        m_filling = false;
    });
    connect(tickAll, &QPushButton::clicked, this, [this] {
        m_logic.tickAll();
        fillCandidates();
    });
    connect(untickAll, &QPushButton::clicked, this, [this] {
        m_logic.untickAll();
        fillCandidates();
    });
    // Copy changes both the candidate ticks and the local list, so both grids are refilled.
    connect(m_copy, &QPushButton::clicked, this, [this] {
        m_logic.copy();
        fillCandidates();
        fillLocal();
    });
    // A new code can change both facility lists and the candidates, so all three are refilled; the
    // local list is not.
    connect(newCode, &QPushButton::clicked, this, [this] {
        m_logic.defineNewCode();
        fillFacilities(m_facility, m_logic.facilities());
        fillFacilities(m_found, m_logic.found());
        fillCandidates();
    });
    // currentRow is -1 when no row is selected, and it is passed on unchecked.
    connect(deleteLine, &QPushButton::clicked, this, [this] {
        m_logic.deleteLine(m_local->currentRow());
        fillLocal();
    });
    connect(deleteAll, &QPushButton::clicked, this, [this] {
        m_logic.deleteAll();
        fillLocal();
    });
    connect(m_local->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        m_logic.sortBy(kLocalFields.value(section));
        fillLocal();
    });
    EnterMovesFocus::install(this);

    // The logic is opened before any list is read from it. The provinces are added with signals
    // blocked, so filling cannot reach the province handler. Only the local list is filled at
    // start; districts, facilities and candidates wait for a province choice.
    m_logic.open();
    {
        const QSignalBlocker block(m_province);
        for (const ProvinceRow& p : m_logic.provinces())
            m_province->addItem(p.changwat);
    }
    fillLocal();
}

// The current district is restored from the logic plus one for the placeholder, so logic district
// -1 selects the placeholder. m_filling keeps the clear, addItem and setCurrentIndex calls from
// reaching the district handler.
void LocalHospitalForm::fillDistricts() {
    m_filling = true;
    m_district->clear();
    m_district->addItem(QStringLiteral("<ทั้งหมด>"));
    for (const AreaRow* r : m_logic.districts())
        m_district->addItem(r->amphor);
    m_district->setCurrentIndex(m_logic.district() + 1);
    m_filling = false;
}

// An entry shows the name alone when the title is empty, otherwise "name (title)", so name A with
// title B gives "A (B)". The code is stored as item data, and choose reads it back.
void LocalHospitalForm::fillFacilities(QComboBox* box, const QVector<HospitalRow>& rows) {
    m_filling = true;
    box->clear();
    box->addItem(QStringLiteral("<ทั้งหมด>"));
    for (const HospitalRow& h : rows)
        box->addItem(
            h.title.isEmpty() ? h.name : h.name + QStringLiteral(" (") + h.title + QLatin1Char(')'),
            h.code);
    m_filling = false;
}

// Every row is rebuilt from the logic's candidates with new items. Column 0 carries both the check
// state and the "Y" text. The current row is kept when it still fits. m_filling silences the
// itemChanged signals that setItem emits.
void LocalHospitalForm::fillCandidates() {
    m_filling = true;
    const auto& rows = m_logic.candidates();
    const int keep = m_candidates->currentRow();
    m_candidates->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        auto* tick = new QTableWidgetItem(rows[i].ticked ? QStringLiteral("Y") : QString());
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        tick->setCheckState(rows[i].ticked ? Qt::Checked : Qt::Unchecked);
        m_candidates->setItem(i, 0, tick);
        m_candidates->setItem(i, 1, cell(rows[i].hospital.name));
        m_candidates->setItem(i, 2, cell(rows[i].hospital.title));
        m_candidates->setItem(i, 3, cell(rows[i].hospital.code));
    }
    if (keep >= 0 && keep < rows.size())
        m_candidates->setCurrentCell(keep, 0);
    m_filling = false;
}

// The current row is clamped to the new size: a kept row 5 with 3 rows becomes 2, and -1 becomes
// 0. An empty list leaves nothing selected. No m_filling is needed because this grid has no
// itemChanged handler.
void LocalHospitalForm::fillLocal() {
    const auto& rows = m_logic.local();
    const int keep = m_local->currentRow();
    m_local->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        m_local->setItem(i, 0, cell(rows[i].name));
        m_local->setItem(i, 1, cell(rows[i].title));
        m_local->setItem(i, 2, cell(rows[i].code));
    }
    if (!rows.isEmpty())
        m_local->setCurrentCell(std::clamp<int>(keep, 0, int(rows.size()) - 1), 0);
}

void LocalHospitalForm::keyPressEvent(QKeyEvent* event) {
    // F10 with any modifier held falls through to QDialog.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier) {
        event->accept();
        done(QDialog::Accepted);
        return;
    }
    QDialog::keyPressEvent(event);
}

// reject, which Escape and the window's close button reach, also ends here through QDialog. A
// false result from m_logic.close() keeps the dialog open.
void LocalHospitalForm::done(int result) {
    if (!m_logic.close())
        return;
    QDialog::done(result);
}

}  // namespace velmora
