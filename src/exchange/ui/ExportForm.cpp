/*
 * An export dialog: a column of checkable set buttons on the left switches a stacked widget
 * between one page per export set, and each page holds conditions, a lazily filled grid with a
 * tick column, and command buttons. The widgets only gather input and show results, while
 * ExportFormLogic and its ExportPage per set hold the selection and the ticks, and do the
 * searching, ticking and exporting. Each command copies the page's widgets into the logic's
 * selection where needed, calls the logic, then reloads the model so the grid shows the new state.
 * Page records live in m_pages, keyed by the set's integer value, and the unit combo boxes of all
 * pages are refilled together whenever the hospital register may have changed.
 */
#include "ExportForm.h"

#include "platform/Guarded.h"
#include "platform/SearchResult.h"
#include "platform/ui/LazyRowGrid.h"
#include "platform/ui/LazyRowModel.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/ThaiDateEdit.h"
#include "records/Schema.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora::exchange {

// The list of a page with the tick box "เลือก" before its columns; the other columns are
// read-only and drawn in the colour of the titles.
class ExportTickModel : public LazyRowModel {
public:
    // Tick states are read from and written to the page, never stored in this model.
    ExportTickModel(ExportPage& page, QObject* parent)
        : LazyRowModel(page.result(), page.columns(), parent), m_page(page) {}

    // One column more than the base for the tick box; a valid parent means a cell, which has no
    // children in this flat list.
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : LazyRowModel::columnCount() + 1;
    }
    // Column 0 answers only the check state. Every other view column c is served by base column c
    // - 1, so view column 3 shows base column 2, with the background forced to the button colour.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid())
            return {};
        if (index.column() == 0) {
            if (role == Qt::CheckStateRole)
                return m_page.ticked(index.row()) ? Qt::Checked : Qt::Unchecked;
            return {};
        }
        if (role == Qt::BackgroundRole)
            return QApplication::palette().color(QPalette::Button);
        return LazyRowModel::data(this->index(index.row(), index.column() - 1), role);
    }
    // Only a check-state change in column 0 is accepted; it is stored in the page and only that
    // cell is repainted.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole)
            return false;
        m_page.setTicked(index.row(), value.toInt() == Qt::Checked);
        emit dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }
    // No column is editable; column 0 is also user-checkable, so the view toggles it through
    // setData.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.column() == 0)
            f |= Qt::ItemIsUserCheckable;
        return f;
    }
    // Horizontal display headers shift by one like the data, so the base titles line up over their
    // columns; every other header request goes to the base unchanged.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return section == 0 ? QStringLiteral("เลือก")
                                : LazyRowModel::headerData(section - 1, orientation, role);
        return LazyRowModel::headerData(section, orientation, role);
    }
    // Every tick painted again after a command changed many.
    void ticksChanged() {
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
    }

private:
    ExportPage& m_page;
};

namespace {

// How the page's kind is chosen by unit, date and target group; none for the site's own kinds.
const std::optional<UnitSelection>& unitOf(const ExportPage& logic) {
    // Whether this is set decides if a page gets date range, unit and target-group controls and
    // the target-group tick command.
    return exchangeKind(logic.kind()).exportSet.unit;
}

}  // namespace

ExportForm::ExportForm(DataModule& dm, Interaction& ui, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_ui(ui), m_logic(dm, ui) {
    setWindowTitle(ExportFormLogic::caption());
    m_logic.show();

    auto* setColumn = new QVBoxLayout;
    m_stack = new QStackedWidget(this);
    m_blank = new QWidget(m_stack);
    m_stack->addWidget(m_blank);
    for (const ExportSetInfo& info : ExportFormLogic::sets()) {
        auto* button = new QPushButton(info.caption, this);
        button->setMinimumSize(190, 64);
        button->setCheckable(true);
        button->setAutoExclusive(true);
        setColumn->addWidget(button);
        // m_setButtons and m_pages are both keyed by int(info.set), and choose() looks the button
        // up by the same key.
        m_setButtons.insert(int(info.set), button);
        connect(button, &QPushButton::clicked, this, [this, set = info.set] { choose(set); });
        Page& p = m_pages[int(info.set)];
        p.set = info.set;
        // The VIA set has no records to send: its page stays empty.
        p.widget = info.kind ? buildPage(p, m_logic.page(info.set)) : new QWidget(m_stack);
        m_stack->addWidget(p.widget);
    }
    setColumn->addStretch();
    auto* close = new QPushButton(QStringLiteral("กลับหน้าจอหลัก"), this);
    close->setMinimumHeight(40);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    setColumn->addWidget(close);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(setColumn);
    layout->addWidget(m_stack, 1);
    // Called only after every page exists, because it walks the unit combo boxes of all pages.
    fillUnits();
    m_stack->setCurrentWidget(m_blank);
    resize(1180, 720);
}

ExportForm::~ExportForm() = default;

QWidget* ExportForm::shownPage() const {
    return m_stack->currentWidget();
}

QWidget* ExportForm::buildPage(Page& p, ExportPage& logic) {
    auto* widget = new QWidget(m_stack);
    auto* layout = new QVBoxLayout(widget);
    layout->addWidget(conditions(p, logic));

    p.model = new ExportTickModel(logic, widget);
    p.grid = new LazyRowGrid(p.model, 1, widget);
    QHeaderView* header = p.grid->view()->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    // Column 0 is the tick box; the loop below therefore offsets each field column by one.
    p.grid->view()->setColumnWidth(0, 50);
    // Record numbers and names whole; dates, ages and codes as wide as they need.
    for (int c = 0; c < logic.columns().size(); ++c) {
        const SearchColumn& column = logic.columns()[c];
        const QString f = column.field.toUpper();
        // ID_NO is kept out of the general _NO rule so that it gets 140; a field such as HOSP_NO
        // gets 150, a date field matching no name gets 110, and anything else gets 180.
        // Upper-casing makes the name checks ignore case.
        const int width = f.endsWith(QLatin1String("_NO")) && f != db::pop_tran::ID_NO ? 150
                          : f == db::pop_tran::ID_NO                                   ? 140
                          : f == QLatin1String("FULL_NAME")                            ? 230
                          : f == db::pap_tran::AGE || f == QLatin1String("CAL_AGE")    ? 60
                          : column.date                                                ? 110
                                                                                       : 180;
        p.grid->view()->setColumnWidth(c + 1, width);
    }
    layout->addWidget(p.grid, 1);
    connect(p.model, &LazyRowModel::failed, this, [this](const QString& m) { m_ui.errorBox(m); });

    auto* commands = new QHBoxLayout;
    // Each command button is also stored in p.buttons under its caption; autoDefault is off, so
    // Enter in a condition field does not fire it.
    auto add = [&](const QString& caption, auto run) {
        auto* button = new QPushButton(caption, widget);
        button->setAutoDefault(false);
        commands->addWidget(button);
        p.buttons.insert(caption, button);
        connect(button, &QPushButton::clicked, this, run);
    };
    const ExportSet set = p.set;
    // For tick, how 1 ticks all, 0 clears all and 2 ticks the target group; the last command
    // exists only for kinds with unit selection.
    add(QStringLiteral("แสดงข้อมูลตามเงื่อนไข"), [this, set] { search(set); });
    add(QStringLiteral("เลือกทั้งหมด"), [this, set] { tick(set, 1); });
    add(QStringLiteral("ไม่เลือกทั้งหมด"), [this, set] { tick(set, 0); });
    if (unitOf(logic))
        add(QStringLiteral("เลือกเฉพาะกลุ่มเป้าหมาย"), [this, set] { tick(set, 2); });
    commands->addStretch();
    add(QStringLiteral("Export ข้อมูล"), [this, set] { exportTicked(set); });
    layout->addLayout(commands);
    return widget;
}

QWidget* ExportForm::conditions(Page& p, ExportPage& logic) {
    auto* box = new QGroupBox(QStringLiteral("เงื่อนไข"), m_stack);
    auto* layout = new QVBoxLayout(box);
    const std::optional<UnitSelection>& unit = unitOf(logic);
    const bool dated = unit.has_value();
    // readConditions and the date enabling below both treat mode id 1 as the second caption.
    const QStringList modes = {
        QStringLiteral("ข้อมูลที่ยังไม่เคย Export และข้อมูลที่มีการแก้ไข"),
        dated ? QStringLiteral("กำหนดช่วงวันที่ต้องการข้อมูล") : QStringLiteral("ข้อมูลทั้งหมด")};
    layout->addWidget(radioGroup(box, QString(), modes, p.mode, Qt::Vertical));
    // Kinds without unit selection stop here and leave from, to, unit and targetOnly null;
    // fillUnits skips those pages by the null unit.
    if (!dated)
        return box;

    auto* dates = new QHBoxLayout;
    p.from = new ThaiDateEdit(box);
    p.to = new ThaiDateEdit(box);
    dates->addWidget(new QLabel(unit->dateLabel, box));
    dates->addWidget(p.from);
    dates->addWidget(new QLabel(QStringLiteral("ถึงวันที่"), box));
    dates->addWidget(p.to);
    dates->addStretch();
    layout->addLayout(dates);
    auto enableDates = [from = p.from, to = p.to](int id) {
        from->setEnabled(id == 1);
        to->setEnabled(id == 1);
    };
    // The date fields start disabled, and only the second mode enables them.
    enableDates(0);
    connect(p.mode, &QButtonGroup::idClicked, this, enableDates);

    auto* unitRow = new QHBoxLayout;
    unitRow->addWidget(new QLabel(QStringLiteral("เฉพาะข้อมูลของหน่วยงานป้ายเสมียร์"), box));
    p.unit = new QComboBox(box);
    p.unit->setMinimumWidth(360);
    unitRow->addWidget(p.unit, 1);
    auto* define = new QPushButton(QStringLiteral("กำหนดสถานพยาบาลที่ติดต่อ"), box);
    define->setAutoDefault(false);
    // The register may change in that dialog, so the unit lists of all pages are rebuilt
    // afterwards.
    connect(define, &QPushButton::clicked, this, [this] {
        m_logic.defineHospitals();
        fillUnits();
    });
    unitRow->addWidget(define);
    layout->addLayout(unitRow);
    p.targetOnly = new QCheckBox(QStringLiteral("เฉพาะกลุ่มเป้าหมาย"), box);
    layout->addWidget(p.targetOnly);
    return box;
}

void ExportForm::fillUnits() {
    for (const Page& p : std::as_const(m_pages)) {
        QComboBox* unit = p.unit;
        if (!unit)
            continue;  // a page of the site's own records
        // On the first fill the combo is empty, so the choice comes from the page's saved
        // selection; later fills keep what the user picked.
        const QString chosen = unit->count() > 0 ? unit->currentData().toString()
                                                 : m_logic.page(p.set).selection().unit;
        unit->clear();
        for (const LocalHospital& h : m_logic.hospitals())
            unit->addItem(h.code + QStringLiteral("  ") + h.nameWithProvince, h.code);
        // A unit not (or no longer) in the local register stays chosen under its code.
        if (!chosen.isEmpty() && unit->findData(chosen) < 0)
            unit->insertItem(0, chosen, chosen);
        // Selecting by code keeps the previous choice current even though the list was cleared and
        // refilled.
        unit->setCurrentIndex(unit->findData(chosen));
    }
}

void ExportForm::choose(ExportSet set) {
    m_logic.choose(set);
    // Checking the button here keeps the set buttons in step with the page that is shown.
    m_setButtons.value(int(set))->setChecked(true);
    m_stack->setCurrentWidget(page(set).widget);
}

void ExportForm::readConditions(const Page& p, ExportPage& logic) {
    ExportSelection& s = logic.selection();
    // For dated kinds the dates and unit are copied even when the first mode is active; dateRange
    // tells the logic whether to use them.
    const bool second = p.mode->checkedId() == 1;
    if (unitOf(logic)) {
        s.dateRange = second;
        s.from = p.from->date();
        s.to = p.to->date();
        s.unit = p.unit->currentData().toString();
        s.targetGroupOnly = p.targetOnly->isChecked();
    } else {
        s.all = second;
    }
}

void ExportForm::showList(Page& p, ExportPage& logic) {
    p.model->reload();
    p.grid->setFooterText(QString());
    // The footer was just cleared so a stale count never shows while the new one is pending; it is
    // counted only after a search and set when countLater calls back.
    if (logic.searched())
        logic.countLater(this,
                         [grid = p.grid](qsizetype n) { grid->setFooterText(QString::number(n)); });
}

void ExportForm::search(ExportSet set) {
    Page& p = page(set);
    ExportPage& logic = m_logic.page(set);
    readConditions(p, logic);
    // The wait cursor covers the search, which runs synchronously; readConditions must come first
    // so the search sees the current widgets.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    logic.search();
    QApplication::restoreOverrideCursor();
    showList(p, logic);
}

void ExportForm::tick(ExportSet set, int how) {
    Page& p = page(set);
    ExportPage& logic = m_logic.page(set);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (how == 2)
        logic.tickTargetGroup();
    else
        logic.tickAll(how == 1);
    QApplication::restoreOverrideCursor();
    // Ticking reads every row: the grid shows them all now.
    p.model->reload();
    // After the reload, the tick column is repainted from the page's new tick states.
    p.model->ticksChanged();
}

void ExportForm::exportTicked(ExportSet set) {
    Page& p = page(set);
    // The list and its count are reloaded afterwards, so the grid shows the page as it stands
    // after the export.
    m_logic.exportTicked(set);
    showList(p, m_logic.page(set));
}

}  // namespace velmora::exchange
