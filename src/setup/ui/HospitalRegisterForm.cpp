/*
 * Maintains the hospital register through HospitalRegisterFormLogic, with F-key command buttons, a
 * province filter, a grid of code, name and title, and edit fields for one facility and its area
 * names. The logic owns the rows and the editing state. toLogic copies the fields into the logic
 * before any command that needs them, and fromLogic copies values and enabled states back
 * afterwards. refreshGrid reloads the model, places the cursor on the logic's current row and ends
 * in fromLogic, while m_filling keeps that rebuild from being taken as a user choice.
 */
#include "HospitalRegisterForm.h"

#include "HospitalRowsModel.h"
#include "platform/ui/EditColor.h"
#include "platform/ui/EnterMovesFocus.h"
#include "records/Schema.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolButton>

namespace velmora {

namespace hos = db::id_hospital;

namespace {
QLineEdit* field(int maxLength) {
    auto* e = new QLineEdit;
    e->setMaxLength(maxLength);
    return e;
}

// A display-only box that never takes the focus, used for the tumbon, amphor and changwat names.
QLineEdit* shownText() {
    auto* e = new QLineEdit;
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}
}  // namespace

HospitalRegisterForm::HospitalRegisterForm(DataModule& dm, Interaction& ui, QWidget* parent)
    : QDialog(parent), m_logic(dm, ui) {
    setWindowTitle(QStringLiteral("กำหนดรหัสโรงพยาบาลในฐานข้อมูล"));

    m_add = command(QStringLiteral("F1:เพิ่มข้อมูล"), Qt::Key_F1, &HospitalRegisterForm::clickAdd);
    m_edit = command(QStringLiteral("F2:แก้ไขข้อมูล"), Qt::Key_F2, &HospitalRegisterForm::clickEdit);
    m_delete = command(QStringLiteral("F3:ลบข้อมูล"), Qt::Key_F3, &HospitalRegisterForm::clickDelete);
    m_findCode =
        command(QStringLiteral("F6:ค้นหารหัส"), Qt::Key_F6, &HospitalRegisterForm::clickFindCode);
    m_findName =
        command(QStringLiteral("F7:ค้นหาชื่อ"), Qt::Key_F7, &HospitalRegisterForm::clickFindName);
    m_close =
        command(QStringLiteral("F10:ไปหน้าจอหลัก"), Qt::Key_F10, &HospitalRegisterForm::clickClose);
    m_save = command(QStringLiteral("F4:Save"), Qt::Key_F4, &HospitalRegisterForm::clickSave);
    m_cancel = command(QStringLiteral("F5:Cancel"), Qt::Key_F5, &HospitalRegisterForm::clickCancel);
    // Key 0 gives the import button no F-key, so it runs only when clicked.
    m_import =
        command(QStringLiteral("นำเข้าทะเบียนสถานพยาบาล"), 0, &HospitalRegisterForm::clickImport);

    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {m_add, m_edit, m_delete, m_findCode, m_findName, m_close})
        bar->addWidget(b);
    bar->addStretch();
    bar->addWidget(m_import);

    m_province = new QComboBox;
    // Entry 0 means all provinces, so combo index i stands for logic province i - 1: index 0 gives
    // -1 and index 3 gives 2.
    m_province->addItem(QStringLiteral("<ทุกจังหวัด>"));
    m_province->setMinimumWidth(220);
    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("จังหวัด")));
    filter->addWidget(m_province);
    filter->addStretch();

    // The model reads the logic's row vector in place, so after the logic changes its rows
    // refreshGrid only has to reset it.
    m_model = new HospitalRowsModel(
        m_logic.rows(), {QStringLiteral("รหัส"), QStringLiteral("ชื่อ"), QStringLiteral("คำนำหน้า")},
        {hos::CODE, hos::NAME, hos::TITLE}, this);
    m_grid = new QTableView;
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 10);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_grid->setColumnWidth(0, 110);
    m_grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);

    m_code = field(10);
    m_code->setMaximumWidth(150);
    m_name = field(80);
    m_title = field(50);
    m_area = field(10);
    m_area->setMaximumWidth(150);
    m_tumbon = shownText();
    m_amphor = shownText();
    m_changwat = shownText();
    m_areaButton = new QToolButton;
    m_areaButton->setText(QStringLiteral("..."));
    m_areaButton->setFocusPolicy(Qt::NoFocus);
    auto* areaRow = new QHBoxLayout;
    areaRow->addWidget(m_area);
    areaRow->addWidget(m_areaButton);
    areaRow->addStretch();
    auto* names = new QHBoxLayout;
    names->addWidget(new QLabel(QStringLiteral("ตำบล")));
    names->addWidget(m_tumbon, 1);
    names->addWidget(new QLabel(QStringLiteral("อำเภอ")));
    names->addWidget(m_amphor, 1);
    names->addWidget(new QLabel(QStringLiteral("จังหวัด")));
    names->addWidget(m_changwat, 1);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("รหัส"), m_code);
    form->addRow(QStringLiteral("ชื่อสถานพยาบาล"), m_name);
    form->addRow(QStringLiteral("คำนำหน้า"), m_title);
    form->addRow(QStringLiteral("รหัสพื้นที่"), areaRow);
    form->addRow(QString(), names);

    auto* saveBar = new QHBoxLayout;
    saveBar->addWidget(m_save);
    saveBar->addWidget(m_cancel);
    saveBar->addStretch();

    auto* note = new QLabel(QStringLiteral(
        "หมายเหตุ  รหัสสถานพยาบาลที่กำหนดเองต้องเป็นรหัสที่ได้รับจากหน่วยงานกลางของโครงการเท่านั้น\n"
        "มิฉะนั้นจะไม่สามารถส่งข้อมูลของหน่วยงานท่านเข้าฐานข้อมูลกลางได้"));
    note->setStyleSheet(QStringLiteral("color: rgb(160, 0, 0);"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(filter);
    layout->addWidget(m_grid, 1);
    layout->addLayout(form);
    layout->addLayout(saveBar);
    layout->addWidget(note);
    resize(900, 680);

    connect(m_province, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_filling)
            return;
        m_logic.setProvince(index - 1);
        refreshGrid();
    });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& index) {
                // A cursor move during refreshGrid, or while a row is open for adding or editing,
                // must not load another row into the fields.
                if (m_filling || m_logic.editing())
                    return;
                m_logic.setCurrent(index.row());
                fromLogic();
            });
    connect(m_code, &QLineEdit::editingFinished, this, [this] {
        // editingFinished can fire on Enter when nothing was typed; the modified flag limits
        // leaveCode to text the user changed while editing, and clearing the flag keeps a later
        // Enter or focus change from running it again.
        if (!m_code->isModified() || !m_logic.editing())
            return;
        m_code->setModified(false);
        toLogic();
        m_logic.leaveCode();
    });
    // The area names follow each keystroke, so the logic's lookup result shows before the field is
    // left.
    connect(m_area, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_logic.setArea(text);
        m_tumbon->setText(m_logic.tumbon);
        m_amphor->setText(m_logic.amphor);
        m_changwat->setText(m_logic.changwat);
    });
    connect(m_areaButton, &QToolButton::clicked, this, &HospitalRegisterForm::clickArea);
    EnterMovesFocus::install(this);

    m_logic.open();
    {
        // The province names go after the all-provinces entry with signals blocked, so index 0
        // stays current and setProvince is not called before refreshGrid.
        const QSignalBlocker block(m_province);
        for (const ProvinceRow& p : m_logic.provinces())
            m_province->addItem(p.changwat);
    }
    refreshGrid();
}

QPushButton* HospitalRegisterForm::command(const QString& caption, int key,
                                           void (HospitalRegisterForm::*slot)()) {
    auto* b = new QPushButton(caption);
    b->setAutoDefault(false);
    // Only a nonzero key goes into the key table that keyPressEvent reads.
    if (key)
        m_keys.insert(key, b);
    connect(b, &QPushButton::clicked, this, slot);
    return b;
}

void HospitalRegisterForm::toLogic() {
    // Outside editing the fields show a stored row, so nothing is copied back.
    if (!m_logic.editing())
        return;
    m_logic.editCode = m_code->text();
    m_logic.editName = m_name->text();
    m_logic.editTitle = m_title->text();
    // The area goes through setArea, the same call the typing handler makes before it reads the
    // tumbon, amphor and changwat names.
    m_logic.setArea(m_area->text());
}

void HospitalRegisterForm::fromLogic() {
    m_code->setText(m_logic.editCode);
    // Clearing the modified flag means a loaded code never counts as typed when editingFinished
    // checks it.
    m_code->setModified(false);
    m_name->setText(m_logic.editName);
    m_title->setText(m_logic.editTitle);
    m_area->setText(m_logic.editArea);
    m_tumbon->setText(m_logic.tumbon);
    m_amphor->setText(m_logic.amphor);
    m_changwat->setText(m_logic.changwat);

    const bool editing = m_logic.editing();
    m_add->setEnabled(m_logic.canAdd());
    m_edit->setEnabled(m_logic.canEdit());
    m_delete->setEnabled(m_logic.canDelete());
    m_findCode->setEnabled(m_logic.canFind());
    m_findName->setEnabled(m_logic.canFind());
    m_close->setEnabled(m_logic.canClose());
    m_import->setEnabled(m_logic.canImport());
    m_save->setEnabled(m_logic.canSave());
    m_cancel->setEnabled(m_logic.canCancel());
    // While editing, the filter and grid are disabled so the current row cannot change under the
    // open edit.
    m_province->setEnabled(!editing);
    m_grid->setEnabled(!editing);
    for (QLineEdit* e : {m_code, m_name, m_title, m_area}) {
        e->setEnabled(editing);
        setEditColor(e, editing);
    }
    m_areaButton->setEnabled(editing);
    // The name boxes always use the read-only colour because they are never typed in.
    for (QLineEdit* e : {m_tumbon, m_amphor, m_changwat})
        setEditColor(e, false);
}

void HospitalRegisterForm::refreshGrid() {
    // m_filling covers the model reset and the cursor move, both of which raise currentRowChanged;
    // with a current row below 0 the cursor is left where the reset put it.
    m_filling = true;
    m_model->reload();
    if (m_logic.current() >= 0) {
        const QModelIndex at = m_model->index(m_logic.current(), 0);
        m_grid->setCurrentIndex(at);
        m_grid->scrollTo(at);
    }
    m_filling = false;
    fromLogic();
}

void HospitalRegisterForm::clickAdd() {
    m_logic.add();
    fromLogic();
    m_code->setFocus();
}

void HospitalRegisterForm::clickEdit() {
    m_logic.edit();
    fromLogic();
    // Edit starts in the name box, while add starts in the code box.
    m_name->setFocus();
}

void HospitalRegisterForm::clickDelete() {
    // The grid is rebuilt only when the logic reports the row removed.
    if (m_logic.remove())
        refreshGrid();
}

void HospitalRegisterForm::clickFindCode() {
    m_logic.findCode();
    refreshGrid();
}

void HospitalRegisterForm::clickFindName() {
    m_logic.findName();
    refreshGrid();
}

void HospitalRegisterForm::clickSave() {
    // The save button takes the focus first, so the field being typed in is left (and checked).
    m_save->setFocus();
    toLogic();
    // The grid is rebuilt only on a successful save; otherwise the fields keep what was typed.
    if (m_logic.save())
        refreshGrid();
}

void HospitalRegisterForm::clickCancel() {
    m_logic.cancel();
    fromLogic();
}

void HospitalRegisterForm::clickClose() {
    done(QDialog::Accepted);
}

void HospitalRegisterForm::clickImport() {
    m_logic.importRegister();
    refreshGrid();
}

void HospitalRegisterForm::clickArea() {
    // The typed fields reach the logic before the picker opens; the fields are reloaded and the
    // name box focused only when pickArea returns true.
    toLogic();
    if (m_logic.pickArea()) {
        fromLogic();
        m_name->setFocus();
    }
}

void HospitalRegisterForm::keyPressEvent(QKeyEvent* event) {
    // Only keys without modifiers are looked up, so Shift+F1 and similar keys fall through to
    // QDialog.
    QPushButton* b = event->modifiers() == Qt::NoModifier ? m_keys.value(event->key()) : nullptr;
    if (!b) {
        QDialog::keyPressEvent(event);
        return;
    }
    if (b->isEnabled())
        b->click();
    event->accept();
}

void HospitalRegisterForm::done(int result) {
    // Closing is one of the commands that waits for the row being added or edited.
    if (!m_logic.canClose())
        return;
    // Reject and Escape also come through done, so the same check holds them back.
    QDialog::done(result);
}

}  // namespace velmora
