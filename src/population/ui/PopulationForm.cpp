/*
 * Builds the population entry window over PopulationFormLogic, which holds the record's fields and
 * runs the add, edit, save and other commands. Each text box is registered under its column name
 * in m_edits, and typing passes the text to the logic at once. Focus leaving the ID, title, birth
 * date and age boxes runs the logic's leave-checks inside m_leaveGuard. After every command or
 * check, fromLogic copies the logic's state back into all boxes, labels and button states.
 * moveFocus may then send the caret to the box the logic names.
 */
#include "PopulationForm.h"

#include "platform/ui/EditColor.h"
#include "platform/ui/EnterMovesFocus.h"
#include "records/DataModule.h"
#include "records/Schema.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

namespace pop = db::pop_tran;

namespace {
// A grey label the user cannot edit, used for place names and the summary band. It gets its parent
// when the caller adds it to a layout.
QLabel* readOnlyLabel() {
    auto* label = new QLabel;
    label->setMinimumWidth(150);
    label->setStyleSheet(QStringLiteral("background: rgb(230,230,230); padding: 3px;"));
    return label;
}
}  // namespace

PopulationForm::PopulationForm(DataModule& dm, Interaction& ui, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_logic(dm, ui) {
    setWindowTitle(QStringLiteral("บันทึกข้อมูลประชากรในพื้นที่"));
    auto* layout = new QVBoxLayout(this);

    // Each button is stored under its short name in m_buttons, and fromLogic and onSave look it up
    // by that name, so the names here must match the ones used there.
    auto* toolbar = new QHBoxLayout;
    toolbar->addWidget(
        addButton(QStringLiteral("add"), QStringLiteral("เพิ่มรายการ"), &PopulationForm::onAdd));
    toolbar->addWidget(
        addButton(QStringLiteral("edit"), QStringLiteral("แก้ไขรายการ"), &PopulationForm::onEdit));
    toolbar->addWidget(
        addButton(QStringLiteral("delete"), QStringLiteral("ลบรายการ"), &PopulationForm::onDelete));
    toolbar->addWidget(
        addButton(QStringLiteral("save"), QStringLiteral("เก็บข้อมูล"), &PopulationForm::onSave));
    toolbar->addWidget(
        addButton(QStringLiteral("cancel"), QStringLiteral("ยกเลิก"), &PopulationForm::onCancel));
    toolbar->addWidget(
        addButton(QStringLiteral("find"), QStringLiteral("ค้นหารายการ"), &PopulationForm::onFind));
    // Close calls reject directly. fromLogic turns it off while a record is being edited.
    toolbar->addWidget(
        addButton(QStringLiteral("close"), QStringLiteral("กลับหน้าจอหลัก"), &PopulationForm::reject));
    toolbar->addWidget(addButton(QStringLiteral("history"), QStringLiteral("ประวัติรับบริการ"),
                                 &PopulationForm::onHistory));
    toolbar->addWidget(addButton(QStringLiteral("load43"),
                                 QStringLiteral("นำเข้าจากแฟ้มมาตรฐาน 43 แฟ้ม"),
                                 &PopulationForm::onLoadStandardFiles));
    toolbar->addStretch();
    layout->addLayout(toolbar);

    // Identity.
    auto* identity = new QGridLayout;
    // Thirteen digits and the mask's four dashes.
    QLineEdit* id = addEdit(pop::ID_NO, 17);
    id->setInputMask(QStringLiteral("0-0000-00000-00-0;_"));
    id->setMinimumWidth(190);
    identity->addWidget(new QLabel(QStringLiteral("เลขที่บัตรประชาชน")), 0, 0);
    identity->addWidget(id, 0, 1);
    identity->addWidget(new QLabel(QStringLiteral("ชื่อ")), 0, 2);
    identity->addWidget(addEdit(pop::FIRST_NAME), 0, 3);
    identity->addWidget(new QLabel(QStringLiteral("นามสกุล")), 0, 4);
    identity->addWidget(addEdit(pop::LAST_NAME), 0, 5);
    m_title = new QComboBox;
    m_title->setMinimumWidth(150);
    identity->addWidget(new QLabel(QStringLiteral("คำนำหน้าชื่อ")), 1, 0);
    identity->addWidget(m_title, 1, 1);
    auto* birth = new QHBoxLayout;
    // As many digits as the box takes.
    const auto digits = [](QLineEdit* e) {
        const int n = e->maxLength();
        e->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("\\d{0,%1}").arg(n)), e));
        e->setMaximumWidth(n * 16 + 20);
        return e;
    };
    birth->addWidget(digits(addEdit(pop::BIRTH_DAY)));
    birth->addWidget(new QLabel(QStringLiteral("/")));
    birth->addWidget(digits(addEdit(pop::BIRTH_MONTH)));
    birth->addWidget(new QLabel(QStringLiteral("/")));
    birth->addWidget(digits(addEdit(pop::BIRTH_YEAR)));
    birth->addSpacing(16);
    birth->addWidget(new QLabel(QStringLiteral("อายุ")));
    // Age is given an explicit length of 3 rather than a column width, which gives \d{0,3} and a
    // 68-pixel cap.
    birth->addWidget(digits(addEdit(pop::AGE, 3)));
    birth->addWidget(new QLabel(QStringLiteral("ปี")));
    birth->addStretch();
    identity->addWidget(new QLabel(QStringLiteral("วดป.เกิด")), 1, 2);
    identity->addLayout(birth, 1, 3, 1, 3);
    layout->addLayout(identity);

    // Two addresses.
    const auto addressBox = [this](const QString& title, bool registered, QPushButton*& picker,
                                   QPushButton*& copy, const QString& copyHint, QLabel*& t,
                                   QLabel*& a, QLabel*& c, bool withPhone) {
        auto* box = new QGroupBox(title);
        auto* grid = new QGridLayout(box);
        grid->addWidget(new QLabel(QStringLiteral("บ้านเลขที่")), 0, 0);
        grid->addWidget(addEdit(registered ? pop::LAW_ADDRESS : pop::ADDRESS), 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("หมู่ที่")), 0, 2);
        QLineEdit* moo = addEdit(registered ? pop::LAW_MOO_NO : pop::MOO_NO);
        moo->setMaximumWidth(50);
        grid->addWidget(moo, 0, 3);
        grid->addWidget(new QLabel(QStringLiteral("รหัสพื้นที่")), 0, 4);
        auto* areaRow = new QHBoxLayout;
        QLineEdit* area = addEdit(registered ? pop::LAW_AREA_CODE : pop::AREA_CODE);
        area->setMaximumWidth(100);
        areaRow->addWidget(area);
        picker = new QPushButton(QStringLiteral("..."));
        picker->setMaximumWidth(36);
        areaRow->addWidget(picker);
        copy = new QPushButton(QStringLiteral("Copy"));
        copy->setToolTip(copyHint);
        areaRow->addWidget(copy);
        grid->addLayout(areaRow, 0, 5);
        if (withPhone) {
            grid->addWidget(new QLabel(QStringLiteral("โทรศัพท์")), 0, 6);
            grid->addWidget(addEdit(pop::TEL_NO), 0, 7);
        }
        t = readOnlyLabel();
        a = readOnlyLabel();
        c = readOnlyLabel();
        grid->addWidget(new QLabel(QStringLiteral("ตำบล")), 1, 0);
        grid->addWidget(t, 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("อำเภอ")), 1, 2);
        grid->addWidget(a, 1, 3, 1, 2);
        grid->addWidget(new QLabel(QStringLiteral("จังหวัด")), 1, 5);
        grid->addWidget(c, 1, 6, 1, 2);
        return box;
    };
    // The permanent address group's copy button copies from the registered address, and the
    // registered group's copy button copies the other way. The member names m_copyFromLaw and
    // m_copyToLaw follow that direction.
    layout->addWidget(addressBox(QStringLiteral("ที่อยู่ถาวร"), false, m_area, m_copyFromLaw,
                                 QStringLiteral("Copy จากที่อยู่ทะเบียนบ้าน"), m_tumbon, m_amphor,
                                 m_changwat, true));
    layout->addWidget(addressBox(QStringLiteral("ที่อยู่ทะเบียนบ้าน"), true, m_lawArea, m_copyToLaw,
                                 QStringLiteral("Copy จากที่อยู่ถาวร"), m_lawTumbon, m_lawAmphor,
                                 m_lawChangwat, false));

    // Summary band.
    auto* summary = new QHBoxLayout;
    m_fullName = readOnlyLabel();
    m_calAge = readOnlyLabel();
    m_calAge->setMinimumWidth(50);
    m_birthString = readOnlyLabel();
    summary->addWidget(new QLabel(QStringLiteral("ชื่อ-นามสกุล")));
    summary->addWidget(m_fullName, 2);
    summary->addWidget(new QLabel(QStringLiteral("อายุปัจจุบัน")));
    summary->addWidget(m_calAge);
    summary->addWidget(new QLabel(QStringLiteral("ปี")));
    summary->addWidget(new QLabel(QStringLiteral("วันเดือนปีเกิด")));
    summary->addWidget(m_birthString, 1);
    layout->addLayout(summary);
    layout->addStretch();

    // Every handler below changes the logic first and then calls fromLogic, so the widgets only
    // ever show what the logic holds.
    connect(m_copyFromLaw, &QPushButton::clicked, this, [this] {
        m_logic.copyFromLawAddress();
        fromLogic();
    });
    connect(m_copyToLaw, &QPushButton::clicked, this, [this] {
        m_logic.copyToLawAddress();
        fromLogic();
    });
    // pickArea returns where the caret should go next; the form refreshes before moving the focus
    // there.
    connect(m_area, &QPushButton::clicked, this, [this] {
        const auto focus = m_logic.pickArea(false);
        fromLogic();
        moveFocus(focus);
    });
    connect(m_lawArea, &QPushButton::clicked, this, [this] {
        const auto focus = m_logic.pickArea(true);
        fromLogic();
        moveFocus(focus);
    });
    // activated fires only on a user's choice, not on the setCurrentIndex in fromLogic, so
    // refreshing the box never writes back into the logic.
    connect(m_title, &QComboBox::activated, this, [this] {
        m_logic.setField(pop::TITLE_CODE, m_title->currentData().toString());
        m_logic.leaveTitle();
        fromLogic();
    });
    // Colours the ID red while idLooksValid rejects it. Dashes, mask blanks and spaces are
    // stripped first, so a partly typed 1-2345-_____-__-_ is checked as 12345.
    connect(id, &QLineEdit::textChanged, this, [id](const QString& text) {
        QString digits = text;
        digits.remove(QLatin1Char('-')).remove(QLatin1Char('_')).remove(QLatin1Char(' '));
        QPalette p = id->palette();
        p.setColor(QPalette::Text, PopulationFormLogic::idLooksValid(digits) ? Qt::black : Qt::red);
        id->setPalette(p);
    });
    // Only these six widgets are filtered. Focus leaving them runs the leave-checks, and entering
    // the ID or age box gets its own handling in eventFilter.
    for (QWidget* w :
         {static_cast<QWidget*>(id), static_cast<QWidget*>(m_title),
          static_cast<QWidget*>(edit(pop::BIRTH_DAY)),
          static_cast<QWidget*>(edit(pop::BIRTH_MONTH)),
          static_cast<QWidget*>(edit(pop::BIRTH_YEAR)), static_cast<QWidget*>(edit(pop::AGE))})
        w->installEventFilter(this);
    EnterMovesFocus::install(this);
    // fillTitles must run before fromLogic, because fromLogic selects the title by finding the
    // logic's code among the combo's items.
    fillTitles();
    fromLogic();
    resize(1100, 560);
}

// The column's declared width becomes the box's length limit.
QLineEdit* PopulationForm::addEdit(const db::Column& column) {
    return addEdit(column, column.width);
}

// Registers the box under `column`, and a second box for the same column would replace the first
// in m_edits. textEdited fires only for the user's own typing, so fromLogic's setText does not
// loop back into the logic. The ID loses its mask blanks before it is handed over. Name edits
// refresh only the full-name label, not the whole form.
QLineEdit* PopulationForm::addEdit(const QString& column, int maxLength) {
    auto* e = new QLineEdit;
    e->setMaxLength(maxLength);
    m_edits.insert(column, e);
    connect(e, &QLineEdit::textEdited, this, [this, column, e] {
        QString text = e->text();
        if (column == pop::ID_NO)
            text.remove(QLatin1Char('_'));
        m_logic.setField(column, text);
        if (column == pop::FIRST_NAME || column == pop::LAST_NAME)
            m_fullName->setText(m_logic.fullName());
    });
    return e;
}

// Buttons are not auto-default, so pressing Enter in a box does not press a button.
QPushButton* PopulationForm::addButton(const QString& name, const QString& caption,
                                       void (PopulationForm::*slot)()) {
    auto* b = new QPushButton(caption);
    b->setAutoDefault(false);
    m_buttons.insert(name, b);
    connect(b, &QPushButton::clicked, this, slot);
    return b;
}

// Index 0 is a placeholder entry with empty data. Each title shows its code and description but
// stores only the code as item data, which is what fromLogic and the activated handler match on.
void PopulationForm::fillTitles() {
    m_title->clear();
    m_title->addItem(QStringLiteral("< โปรดเลือก >"), QString());
    for (const CodeEntry& e : m_dm.codes().list(CodeListId::Title).rows())
        m_title->addItem(e.code + QStringLiteral("  ") + e.desc, e.code);
}

void PopulationForm::fromLogic() {
    const bool editing = m_logic.editing();
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) {
        QLineEdit* e = it.value();
        // The box being typed in keeps its text unless the logic computed another value for it.
        QString typed = e->text();
        if (it.key() == pop::ID_NO)
            typed.remove(QLatin1Char('_'));
        // The box is rewritten when it lacks focus, the form is not editing, or the logic's value
        // differs from the typed one. For example, while "Som" is being typed into the focused
        // first-name box, the logic also holds "Som", so setText is skipped and the caret stays
        // where it is.
        if (!e->hasFocus() || !editing || typed != m_logic.field(it.key())) {
            e->setText(m_logic.field(it.key()));
            if (e->text().isEmpty())
                e->setCursorPosition(0);  // a masked box takes digits from its first place
        }
        // Outside editing, every box is read-only and coloured as such.
        e->setReadOnly(!editing);
        setEditColor(e, editing);
    }
    // A code missing from the list gives -1, which falls back to the placeholder at index 0.
    const int title = m_title->findData(m_logic.field(pop::TITLE_CODE));
    m_title->setCurrentIndex(title < 0 ? 0 : title);
    m_title->setEnabled(editing);
    setEditColor(m_title, editing);
    m_tumbon->setText(m_logic.tumbon());
    m_amphor->setText(m_logic.amphor());
    m_changwat->setText(m_logic.changwat());
    m_lawTumbon->setText(m_logic.registeredTumbon());
    m_lawAmphor->setText(m_logic.registeredAmphor());
    m_lawChangwat->setText(m_logic.registeredChangwat());
    m_fullName->setText(m_logic.fullName());
    // The current age is shown only once a record is loaded or being edited; otherwise the label
    // is blank.
    m_calAge->setText(m_logic.loaded() || editing ? QString::number(m_logic.calendarAge())
                                                  : QString());
    m_birthString->setText(m_logic.field(pop::BIRTH_STRING));
    m_buttons.value(QStringLiteral("add"))->setEnabled(m_logic.canAdd());
    m_buttons.value(QStringLiteral("edit"))->setEnabled(m_logic.canEdit());
    m_buttons.value(QStringLiteral("delete"))->setEnabled(m_logic.canDelete());
    m_buttons.value(QStringLiteral("save"))->setEnabled(m_logic.canSave());
    m_buttons.value(QStringLiteral("cancel"))->setEnabled(m_logic.canCancel());
    m_buttons.value(QStringLiteral("find"))->setEnabled(m_logic.canFind());
    // Close is turned off while editing, so the user has to save or cancel before leaving by this
    // button.
    m_buttons.value(QStringLiteral("close"))->setEnabled(!editing);
    m_buttons.value(QStringLiteral("load43"))->setEnabled(m_logic.canLoadStandardFiles());
    m_copyFromLaw->setEnabled(m_logic.canCopy());
    m_copyToLaw->setEnabled(m_logic.canCopy());
    m_area->setEnabled(editing);
    m_lawArea->setEnabled(editing);
}

// Joins the three summary labels with bars. A name, age 34 and a birth text give "name|34|text",
// and an empty label leaves an empty field between its bars.
QString PopulationForm::summary() const {
    return m_fullName->text() + QLatin1Char('|') + m_calAge->text() + QLatin1Char('|') +
           m_birthString->text();
}

// Stay is treated the same as Id here. eventFilter turns a Stay from the other boxes into None
// before calling, so only a Stay that arrives directly, as from pickArea, lands in the ID box.
void PopulationForm::moveFocus(PopulationFormLogic::Focus focus) {
    QWidget* target = nullptr;
    switch (focus) {
        case PopulationFormLogic::Focus::Stay:
        case PopulationFormLogic::Focus::Id:
            target = edit(pop::ID_NO);
            break;
        case PopulationFormLogic::Focus::Day:
            target = edit(pop::BIRTH_DAY);
            break;
        case PopulationFormLogic::Focus::Month:
            target = edit(pop::BIRTH_MONTH);
            break;
        case PopulationFormLogic::Focus::Telephone:
            target = edit(pop::TEL_NO);
            break;
        case PopulationFormLogic::Focus::None:
            return;
    }
    // After the focus change that is under way has finished.
    QTimer::singleShot(0, target, [target] { target->setFocus(); });
}

bool PopulationForm::eventFilter(QObject* watched, QEvent* event) {
    // Entering the age box tells the logic before anything else is done.
    if (event->type() == QEvent::FocusIn && watched == edit(pop::AGE))
        m_logic.enterAge();
    if (event->type() == QEvent::FocusIn && watched == edit(pop::ID_NO)) {
        // An empty masked box takes its digits from the first place, wherever it was clicked.
        QLineEdit* id = edit(pop::ID_NO);
        QTimer::singleShot(0, id, [this, id] {
            if (m_logic.field(pop::ID_NO).isEmpty())
                id->setCursorPosition(0);
        });
    }
    // The code below runs only for a focus loss while editing; outside editing, leaving a box
    // triggers nothing.
    if (event->type() != QEvent::FocusOut || !m_logic.editing())
        return QDialog::eventFilter(watched, event);
    // The leave-check, the refresh and the focus request run together inside m_leaveGuard.run.
    m_leaveGuard.run([&] {
        PopulationFormLogic::Focus focus = PopulationFormLogic::Focus::None;
        if (watched == edit(pop::ID_NO)) {
            focus = m_logic.leaveId();
            // A Stay from the ID check becomes Id, so the caret is sent back into the ID box. For
            // the other boxes a Stay is dropped to None below, which leaves the focus where the
            // user moved it.
            if (focus == PopulationFormLogic::Focus::Stay)
                focus = PopulationFormLogic::Focus::Id;
        } else if (watched == edit(pop::BIRTH_DAY) || watched == edit(pop::BIRTH_MONTH)) {
            focus = m_logic.leaveBirthDayOrMonth();
        } else if (watched == edit(pop::BIRTH_YEAR)) {
            focus = m_logic.leaveBirthYear();
        } else if (watched == edit(pop::AGE)) {
            // Leaving the age box updates the logic but asks for no focus move.
            m_logic.leaveAge();
        }
        fromLogic();
        moveFocus(focus == PopulationFormLogic::Focus::Stay ? PopulationFormLogic::Focus::None
                                                            : focus);
    });
    // The event is passed on, so the watched box still gets its own focus-out handling.
    return QDialog::eventFilter(watched, event);
}

void PopulationForm::keyPressEvent(QKeyEvent* event) {
    // F1 adds a record when adding is allowed and is swallowed otherwise. All other keys go to
    // QDialog.
    if (event->key() == Qt::Key_F1) {
        if (m_logic.canAdd())
            onAdd();
        return;
    }
    QDialog::keyPressEvent(event);
}

void PopulationForm::onAdd() {
    m_logic.add();
    fromLogic();
    // A new record starts in the ID box.
    edit(pop::ID_NO)->setFocus();
}

void PopulationForm::onEdit() {
    m_logic.edit();
    fromLogic();
}

void PopulationForm::onDelete() {
    m_logic.remove();
    fromLogic();
}

void PopulationForm::onSave() {
    // The box being typed in hands over its text and runs its leave-checks first.
    m_buttons.value(QStringLiteral("save"))->setFocus();
    // The leave-checks run before this point, so the logic saves the values as corrected.
    m_logic.save();
    fromLogic();
}

void PopulationForm::onCancel() {
    m_logic.cancel();
    fromLogic();
}

void PopulationForm::onFind() {
    m_logic.find();
    fromLogic();
}

void PopulationForm::onHistory() {
    // This is the only command that does not call fromLogic afterwards.
    m_logic.history();
}

void PopulationForm::onLoadStandardFiles() {
    m_logic.loadStandardFiles();
    fromLogic();
}

}  // namespace velmora
