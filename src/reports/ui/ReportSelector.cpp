/*
 * Builds the report selector: four tabs, each a list of reports beside a criteria panel whose
 * controls mirror the criteria states held in ReportSelectorLogic. Data moves both ways.
 * readControls copies every control of every tab into the logic, and refresh copies the logic
 * back, including which rows and groups are visible. m_refreshing is set during refresh so that
 * the list signals it triggers do not re-enter the logic. Choosing a Pap or programme report reads
 * the controls, lets the logic choose and then refreshes, while a VIA or HPV choice only tells the
 * logic. Show reads the controls and runs the logic's report inside guarded.
 */
#include "ReportSelector.h"

#include "platform/Guarded.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/ThaiDateEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The code is the item data stored by addItem; with no current item the invalid QVariant gives an
// empty string.
QString pickedCode(const QComboBox* box) {
    return box->currentData().toString();
}

// A code that is not in the box selects the first entry rather than leaving the previous one
// selected.
void pick(QComboBox* box, const QString& code) {
    const int at = box->findData(code);
    box->setCurrentIndex(at < 0 ? 0 : at);
}

// The font's point size is multiplied by scale and made bold; for example, 1.4 on a 10-point font
// gives 14 points.
QLabel* spacedHeading(const QString& text, double scale, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setPointSizeF(f.pointSizeF() * scale);
    f.setBold(true);
    label->setFont(f);
    return label;
}

// A year of the Buddhist era; the logic holds it as text, empty for none.
QSpinBox* yearBox(QWidget* parent) {
    // With range 0 to 9999, any four-digit year fits.
    auto* box = new QSpinBox(parent);
    box->setRange(0, 9999);
    return box;
}

// Text that is not a number, including empty text, clears the box. readControls reads text()
// rather than value(), so a cleared box goes back to the logic as an empty year.
void showYear(QSpinBox* box, const QString& year) {
    bool number = false;
    const int value = year.toInt(&number);
    if (number)
        box->setValue(value);
    else
        box->clear();
}

}  // namespace

ReportSelector::ReportSelector(DataModule& dm, Interaction& ui, QWidget* parent)
    : QDialog(parent), m_ui(ui), m_logic(dm, ui) {
    setWindowTitle(ReportSelectorLogic::caption());
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addWidget(
        spacedHeading(QStringLiteral("เ ลื อ ก แ บ บ ก า ร วิ เ ค ร า ะ ห์ ข้ อ มู ล"), 1.4, this), 1);
    m_show = new QPushButton(QStringLiteral("แสดงข้อมูล"), this);
    auto* close = new QPushButton(QStringLiteral("กลับหน้าจอหลัก"), this);
    // Neither button is auto-default, so Enter in a field does not press one of them as the
    // dialog's default button.
    m_show->setAutoDefault(false);
    close->setAutoDefault(false);
    top->addWidget(m_show);
    top->addWidget(close);
    layout->addLayout(top);
    connect(m_show, &QPushButton::clicked, this, &ReportSelector::runReport);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // The tab order must match the index mapping in the currentChanged handler and the
    // int(m_logic.tab()) that refresh uses as the tab index.
    m_tabs = new QTabWidget(this);
    m_tabs->addTab(buildPapTab(), QStringLiteral("Pap Smear"));
    m_tabs->addTab(buildViaTab(), QStringLiteral("VIA"));
    m_tabs->addTab(buildProgrammeTab(), QStringLiteral("ติดตามและคุณภาพ"));
    m_tabs->addTab(buildHpvTab(), QStringLiteral("HPV DNA"));
    // The pickers' lists are read once, when the window opens.
    guarded(m_ui, [&] {
        const QVector<SelectorChoice> units = m_logic.units();
        const QVector<SelectorChoice> performers = m_logic.performers();
        // The units list fills six pickers and the performers list fills two; each box gets the
        // entries in the order the logic gives them.
        for (const auto& [box, choices] : {std::pair{m_unit, units},
                                           {m_perform, performers},
                                           {m_lab, units},
                                           {m_screener, m_logic.screeners()},
                                           {m_cyto, m_logic.cytologists()},
                                           {m_patho, m_logic.pathologists()},
                                           {m_provider, performers},
                                           {m_programmeUnit, units},
                                           {m_programmeLab, units},
                                           {m_hpvUnit, units},
                                           {m_hpvLab, units},
                                           {m_hpvMethod, ReportSelectorLogic::hpvMethods()}}) {
            for (const SelectorChoice& c : choices)
                box->addItem(c.text, c.code);
        }
    });
    layout->addWidget(m_tabs, 1);
    // Index 3 maps to Hpv, 2 to Programme and 1 to Via, and anything else falls back to Pap.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        m_logic.setTab(index == 3   ? ReportSelectorLogic::Tab::Hpv
                       : index == 2 ? ReportSelectorLogic::Tab::Programme
                       : index == 1 ? ReportSelectorLogic::Tab::Via
                                    : ReportSelectorLogic::Tab::Pap);
    });

    // refresh is called only after the lists are filled and the signals connected, so the first
    // view comes from the logic's state.
    refresh();
    EnterMovesFocus::install(this);
}

// The row widget is returned without being placed in a layout; the caller adds it wherever it
// wants.
ReportSelector::DateRow ReportSelector::dateRow(QWidget* parent) {
    DateRow r;
    r.row = new QWidget(parent);
    auto* h = new QHBoxLayout(r.row);
    h->setContentsMargins(0, 0, 0, 0);
    r.from = new ThaiDateEdit(r.row);
    r.to = new ThaiDateEdit(r.row);
    r.all = new QCheckBox(QStringLiteral("ทุกวันที่"), r.row);
    h->addWidget(new QLabel(QStringLiteral("ตั้งแต่วันที่"), r.row));
    h->addWidget(r.from);
    h->addWidget(new QLabel(QStringLiteral("ถึงวันที่"), r.row));
    h->addWidget(r.to);
    h->addWidget(r.all);
    h->addStretch();
    return r;
}

void ReportSelector::DateRow::show(const SelectorDates& dates) {
    from->setDate(dates.from);
    to->setDate(dates.to);
    all->setChecked(dates.all);
}

// Only the two dates are copied back. The all flag is written to the logic by the checkbox
// handlers, so reading the controls never overwrites it.
void ReportSelector::DateRow::read(SelectorDates& dates) const {
    dates.from = from->date();
    dates.to = to->date();
}

// A minimum content length of 28 characters keeps every picker at a steady width, whatever its
// entries.
QComboBox* ReportSelector::picker(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(28);
    return box;
}

// Each list row's index is its position in reports, which is the index the logic's choose calls
// take. The returned layout belongs to the criteria group box, so callers reach that box through
// v->parentWidget().
QVBoxLayout* ReportSelector::reportTab(QWidget* page, const QVector<SelectorReport>& reports,
                                       QListWidget*& list) {
    auto* h = new QHBoxLayout(page);
    list = new QListWidget(page);
    for (const SelectorReport& r : reports)
        list->addItem(r.text);
    list->setMinimumWidth(430);
    h->addWidget(list);
    auto* criteria = new QGroupBox(page);
    auto* v = new QVBoxLayout(criteria);
    v->addWidget(spacedHeading(QStringLiteral("เ งื่ อ น ไ ข ข้ อ มู ล"), 1.2, criteria));
    h->addWidget(criteria, 1);
    return v;
}

// The dates row spans both columns of row 0, and column 1 stretches so the pickers take the spare
// width.
QGridLayout* ReportSelector::criteriaGrid(QGroupBox* group, QWidget* dates) {
    auto* grid = new QGridLayout(group);
    grid->addWidget(dates, 0, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    return grid;
}

// Each picker row is appended at rowCount(), so after criteriaGrid the first picker lands on row 1
// under the dates. The label is handed back only when asked for, so that refresh can change it.
QComboBox* ReportSelector::addPickerRow(QGridLayout* grid, const QString& label,
                                        QLabel** labelOut) {
    QWidget* group = grid->parentWidget();
    auto* text = new QLabel(label, group);
    QComboBox* box = picker(group);
    const int row = grid->rowCount();
    grid->addWidget(text, row, 0);
    grid->addWidget(box, row, 1);
    if (labelOut)
        *labelOut = text;
    return box;
}

QWidget* ReportSelector::buildPapTab() {
    auto* page = new QWidget;
    QVBoxLayout* v = reportTab(page, ReportSelectorLogic::papReports(), m_papList);
    QWidget* criteria = v->parentWidget();

    m_smearGroup = new QGroupBox(criteria);
    // The year panel stands over the dates for the summary.
    m_smearDatesOrYear = new QStackedWidget(m_smearGroup);
    // The Maximum vertical policy stops the stack from growing taller than its page.
    m_smearDatesOrYear->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_smear = dateRow(m_smearDatesOrYear);
    // Page 0 holds the dates and page 1 the year; refresh chooses the page from yearShown.
    m_smearDatesOrYear->addWidget(m_smear.row);
    auto* yearPanel = new QWidget(m_smearDatesOrYear);
    auto* yh = new QHBoxLayout(yearPanel);
    yh->setContentsMargins(0, 0, 0, 0);
    yh->addWidget(new QLabel(QStringLiteral("ประจำปี"), yearPanel));
    m_year = yearBox(yearPanel);
    yh->addWidget(m_year);
    yh->addStretch();
    m_smearDatesOrYear->addWidget(yearPanel);
    QGridLayout* smear = criteriaGrid(m_smearGroup, m_smearDatesOrYear);
    // The unit picker starts with no label; refresh writes p.unitLabel into it.
    m_unit = addPickerRow(smear, QString(), &m_unitLabel);
    m_perform = addPickerRow(smear, QStringLiteral("ผู้ป้ายเสมียร์"), &m_performLabel);
    v->addWidget(m_smearGroup);

    m_readGroup = new QGroupBox(QStringLiteral("วันที่อ่านผล / สถานบริการอ่านผล/ผู้อ่าน"), criteria);
    m_read = dateRow(m_readGroup);
    QGridLayout* read = criteriaGrid(m_readGroup, m_read.row);
    m_lab = addPickerRow(read, QStringLiteral("สถานบริการอ่านผล"));
    m_screener = addPickerRow(read, QStringLiteral("Screener"));
    m_cyto = addPickerRow(read, QStringLiteral("Cytotechnologist"));
    m_patho = addPickerRow(read, QStringLiteral("Pathologist"));
    v->addWidget(m_readGroup);
    v->addStretch();

    // The controls are read before the logic changes report, so the criteria entered so far go
    // with it, and refresh then shows the state the logic leaves. Without the m_refreshing check,
    // refresh's own setCurrentRow would come back here. A row of -1 means nothing is selected.
    connect(m_papList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_refreshing || row < 0)
            return;
        readControls();
        m_logic.choosePapReport(row);
        refresh();
    });
    // clicked fires only for a user's click, not for setChecked, so refresh does not echo the flag
    // back into the logic.
    connect(m_smear.all, &QCheckBox::clicked, this,
            [this](bool ticked) { m_logic.tickAllSmearDates(ticked); });
    connect(m_read.all, &QCheckBox::clicked, this,
            [this](bool ticked) { m_logic.tickAllReadingDates(ticked); });
    return page;
}

QWidget* ReportSelector::buildViaTab() {
    auto* page = new QWidget;
    QVBoxLayout* v = reportTab(page, ReportSelectorLogic::viaReports(), m_viaList);
    auto* group = new QGroupBox(QStringLiteral("วันที่ให้บริการ/ ผู้ให้บริการ"), v->parentWidget());
    m_viaDates = dateRow(group);
    m_provider = addPickerRow(criteriaGrid(group, m_viaDates.row), QStringLiteral("ผู้ให้บริการ"));
    v->addWidget(group);
    v->addStretch();

    // A VIA choice only tells the logic: it neither reads the controls nor refreshes.
    connect(m_viaList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_refreshing && row >= 0)
            m_logic.chooseViaReport(row);
    });
    connect(m_viaDates.all, &QCheckBox::clicked, this,
            [this](bool ticked) { m_logic.via().dates.all = ticked; });
    return page;
}

QWidget* ReportSelector::buildProgrammeTab() {
    auto* page = new QWidget;
    QVBoxLayout* v = reportTab(page, ReportSelectorLogic::programmeReports(), m_programmeList);
    QWidget* criteria = v->parentWidget();

    // One labelled row for each criterion; a report shows the rows it takes.
    auto labelled = [criteria, v](const QString& label, QWidget* control, QLabel** labelOut) {
        auto* row = new QWidget(criteria);
        auto* rh = new QHBoxLayout(row);
        rh->setContentsMargins(0, 0, 0, 0);
        auto* text = new QLabel(label, row);
        text->setMinimumWidth(150);
        rh->addWidget(text);
        control->setParent(row);
        rh->addWidget(control);
        rh->addStretch();
        v->addWidget(row);
        if (labelOut)
            *labelOut = text;
        return row;
    };
    // These controls are made without a parent; labelled reparents each one into its row.
    m_programmeYear = yearBox(nullptr);
    m_programmeYearRow = labelled(QStringLiteral("กลุ่มเป้าหมายประจำปี"), m_programmeYear, nullptr);
    m_interval = new QSpinBox;
    // The interval is limited to 1–20 years and the days to 1–3650.
    m_interval->setRange(1, 20);
    m_interval->setSuffix(QStringLiteral(" ปี"));
    m_intervalRow = labelled(QStringLiteral("ระยะห่างการตรวจ"), m_interval, nullptr);
    m_days = new QSpinBox;
    m_days->setRange(1, 3650);
    m_days->setSuffix(QStringLiteral(" วัน"));
    m_daysRow = labelled(QStringLiteral("ไม่ได้ติดตามภายใน"), m_days, nullptr);
    auto* datesHolder = new QWidget;
    auto* dh = new QHBoxLayout(datesHolder);
    dh->setContentsMargins(0, 0, 0, 0);
    m_programmeDates = dateRow(datesHolder);
    dh->addWidget(m_programmeDates.row);
    // Only the label is kept, to carry the dates caption; refresh hides the whole row through the
    // label's parent widget.
    QWidget* datesRow = labelled(QString(), datesHolder, &m_programmeDatesLabel);
    Q_UNUSED(datesRow);
    m_programmeUnit = picker(nullptr);
    m_programmeUnitRow = labelled(QStringLiteral("สถานบริการ"), m_programmeUnit, nullptr);
    m_programmeLab = picker(nullptr);
    m_programmeLabRow = labelled(QStringLiteral("สถานบริการอ่านผล"), m_programmeLab, nullptr);
    v->addStretch();

    connect(m_programmeList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_refreshing || row < 0)
            return;
        readControls();
        m_logic.chooseProgrammeReport(row);
        refresh();
    });
    connect(m_programmeDates.all, &QCheckBox::clicked, this,
            [this](bool ticked) { m_logic.programme().dates.all = ticked; });
    return page;
}

QWidget* ReportSelector::buildHpvTab() {
    auto* page = new QWidget;
    QVBoxLayout* v = reportTab(page, ReportSelectorLogic::hpvReports(), m_hpvList);
    QWidget* criteria = v->parentWidget();

    auto* collection =
        new QGroupBox(QStringLiteral("วันที่เก็บตัวอย่าง / หน่วยบริการ / วิธีเก็บตัวอย่าง"), criteria);
    m_hpvCollected = dateRow(collection);
    QGridLayout* first = criteriaGrid(collection, m_hpvCollected.row);
    m_hpvUnit = addPickerRow(first, QStringLiteral("หน่วยบริการที่เก็บตัวอย่าง"));
    m_hpvMethod = addPickerRow(first, QStringLiteral("วิธีเก็บตัวอย่าง"));
    v->addWidget(collection);

    auto* laboratory = new QGroupBox(QStringLiteral("วันที่รายงานผล / ห้องปฏิบัติการ"), criteria);
    m_hpvReported = dateRow(laboratory);
    m_hpvLab =
        addPickerRow(criteriaGrid(laboratory, m_hpvReported.row), QStringLiteral("ห้องปฏิบัติการ"));
    v->addWidget(laboratory);
    v->addStretch();

    connect(m_hpvList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_refreshing && row >= 0)
            m_logic.chooseHpvReport(row);
    });
    connect(m_hpvCollected.all, &QCheckBox::clicked, this,
            [this](bool ticked) { m_logic.hpv().collected.all = ticked; });
    connect(m_hpvReported.all, &QCheckBox::clicked, this,
            [this](bool ticked) { m_logic.hpv().reported.all = ticked; });
    return page;
}

// Every tab is read, not only the current one, so the logic's states of all tabs match the screen.
void ReportSelector::readControls() {
    ReportSelectorLogic::PapCriteriaState& p = m_logic.pap();
    m_smear.read(p.smear);
    m_read.read(p.read);
    p.unit = pickedCode(m_unit);
    p.perform = pickedCode(m_perform);
    p.lab = pickedCode(m_lab);
    p.screener = pickedCode(m_screener);
    p.cyto = pickedCode(m_cyto);
    p.patho = pickedCode(m_patho);
    // The year goes back as text, so a cleared box gives an empty year.
    p.year = m_year->text();
    ReportSelectorLogic::ViaCriteriaState& via = m_logic.via();
    m_viaDates.read(via.dates);
    via.provider = pickedCode(m_provider);
    ReportSelectorLogic::ProgrammeCriteriaState& pr = m_logic.programme();
    pr.year = m_programmeYear->text();
    pr.interval = m_interval->value();
    pr.days = m_days->value();
    m_programmeDates.read(pr.dates);
    pr.unit = pickedCode(m_programmeUnit);
    pr.lab = pickedCode(m_programmeLab);
    ReportSelectorLogic::HpvCriteriaState& hpv = m_logic.hpv();
    m_hpvCollected.read(hpv.collected);
    m_hpvReported.read(hpv.reported);
    hpv.unit = pickedCode(m_hpvUnit);
    hpv.lab = pickedCode(m_hpvLab);
    // A method code that hpvMethodOf does not recognise, such as an empty one, becomes
    // HpvMethod::All.
    hpv.method = hpvMethodOf(pickedCode(m_hpvMethod)).value_or(HpvMethod::All);
}

void ReportSelector::refresh() {
    // The flag stays set until the end of refresh, so the list-row signals emitted here are
    // ignored.
    m_refreshing = true;
    const ReportSelectorLogic::PapCriteriaState& p = m_logic.pap();
    m_tabs->setCurrentIndex(int(m_logic.tab()));
    m_papList->setCurrentRow(p.item);
    m_smearGroup->setTitle(p.firstGroupCaption);
    // Index 1 is the year panel that was added second in buildPapTab.
    m_smearDatesOrYear->setCurrentIndex(p.yearShown ? 1 : 0);
    m_smear.show(p.smear);
    showYear(m_year, p.year);
    m_unitLabel->setText(p.unitLabel);
    pick(m_unit, p.unit);
    m_performLabel->setVisible(p.performShown);
    m_perform->setVisible(p.performShown);
    pick(m_perform, p.perform);
    m_readGroup->setVisible(p.readingGroupShown);
    m_read.show(p.read);
    pick(m_lab, p.lab);
    pick(m_screener, p.screener);
    pick(m_cyto, p.cyto);
    pick(m_patho, p.patho);

    const ReportSelectorLogic::ViaCriteriaState& via = m_logic.via();
    m_viaList->setCurrentRow(via.item);
    m_viaDates.show(via.dates);
    pick(m_provider, via.provider);

    const ReportSelectorLogic::ProgrammeCriteriaState& pr = m_logic.programme();
    m_programmeList->setCurrentRow(pr.item);
    showYear(m_programmeYear, pr.year);
    m_interval->setValue(pr.interval);
    m_days->setValue(pr.days);
    m_programmeDatesLabel->setText(pr.datesCaption);
    m_programmeDates.show(pr.dates);
    pick(m_programmeUnit, pr.unit);
    pick(m_programmeLab, pr.lab);
    m_programmeYearRow->setVisible(pr.yearShown);
    m_intervalRow->setVisible(pr.intervalShown);
    m_daysRow->setVisible(pr.daysShown);
    // The label's parent is the row widget made by labelled, so this hides the whole dates row.
    m_programmeDatesLabel->parentWidget()->setVisible(pr.datesShown);
    m_programmeUnitRow->setVisible(pr.unitShown);
    m_programmeLabRow->setVisible(pr.labShown);

    const ReportSelectorLogic::HpvCriteriaState& hpv = m_logic.hpv();
    m_hpvList->setCurrentRow(hpv.item);
    m_hpvCollected.show(hpv.collected);
    m_hpvReported.show(hpv.reported);
    pick(m_hpvUnit, hpv.unit);
    pick(m_hpvLab, hpv.lab);
    pick(m_hpvMethod, hpvMethodCode(hpv.method));
    m_refreshing = false;
}

void ReportSelector::runReport() {
    // The controls are read first so that the logic runs the report on what is on screen.
    readControls();
    guarded(m_ui, [&] { m_logic.run(); });
}

}  // namespace velmora
