/*
 * Lays out the HPV test record form and keeps it in step with HpvTestFormLogic, which holds the
 * record and decides what may be edited. Command buttons, pick buttons, the invalid-sample box,
 * leaving a text box and choosing from a lookup are all forwarded to the logic, and most are
 * followed by refresh(). paint() reads the logic's state back to enable each part and fill the
 * computed labels and the step band. A bound column is sorted by the lists m_collection and
 * m_laboratory, filled while the group boxes are built. Any column in neither list is treated as
 * the woman's identity.
 */
#include "HpvTestForm.h"
#include "records/Choices.h"
#include "records/Schema.h"

#include "platform/ui/EditColor.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/FormParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

using Command = HpvTestFormLogic::Command;
namespace hpvt = db::hpv_tran;

namespace {

// A box for values the logic supplies, such as the test number and names looked up from codes.
// NoFocus keeps Tab and clicks from entering it, and setEditColor(false) gives it the non-editing
// colour.
QLineEdit* shownOnly(QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    setEditColor(e, false);
    return e;
}

// The band's colours: red for colposcopy, amber for triage or a repeat test, green for routine.
QString bandStyle(hpv::StepTone tone) {
    // Plain, and any value outside the four listed, falls through to the grey style below.
    switch (tone) {
        case hpv::StepTone::Red:
            return QStringLiteral("background:#c62828; color:white;");
        case hpv::StepTone::Amber:
            return QStringLiteral("background:#ffb300; color:black;");
        case hpv::StepTone::Green:
            return QStringLiteral("background:#2e7d32; color:white;");
        case hpv::StepTone::Plain:
            break;
    }
    return QStringLiteral("background:#eceff1; color:black;");
}
}  // namespace

HpvTestForm::HpvTestForm(DataModule& dm, Interaction& ui, QWidget* parent)
    : RecordFormOf(dm, ui, HpvTestFormLogic::dateColumns(), Command::Add, parent), m_dm(dm) {
    QVBoxLayout* layout = formLayout();
    layout->addWidget(commandBar({{int(Command::Add), "เพิ่มรายการ"},
                                  {int(Command::Edit), "แก้ไขรายการ"},
                                  {int(Command::Delete), "ลบรายการ"},
                                  {int(Command::Save), "เก็บข้อมูล"},
                                  {int(Command::Cancel), "ยกเลิก"},
                                  {int(Command::Find), "ค้นหารายการ"},
                                  {int(Command::Close), "กลับหน้าจอหลัก"},
                                  {int(Command::Letter), "พิมพ์ใบแจ้งผล"},
                                  {int(Command::TriageSmear), "ส่งตรวจ Pap smear คัดแยก"}}));
    layout->addWidget(buildIdentity());
    auto* parts = new QHBoxLayout;
    parts->addWidget(buildCollection(), 1);
    parts->addWidget(buildLaboratory(), 1);
    layout->addLayout(parts, 1);
    // The step band stays empty until the logic reports a next step. paint() sets its text and
    // colours it by the step's tone.
    m_step = new QLabel(this);
    m_step->setObjectName(QStringLiteral("nextStep"));
    m_step->setMargin(8);
    QFont big = m_step->font();
    // Scaled by 1.2, so a 10-point font becomes 12 points.
    big.setPointSizeF(big.pointSizeF() * 1.2);
    big.setBold(true);
    m_step->setFont(big);
    layout->addWidget(m_step);
    layout->addWidget(statusPanels(3, 280));
    // The logic is opened only after every box exists. Then the combos are filled and the form is
    // painted once, so the first paint finds all the widgets it touches.
    m_logic.open();
    fillCombos();
    EnterMovesFocus::install(this);
    refresh();
}

QComboBox* HpvTestForm::lookup(const QString& column) {
    // Every lookup combo on this form goes through the base with the same second argument, 16.
    return RecordForm::lookup(column, 16);
}

QWidget* HpvTestForm::buildIdentity() {
    auto* box = new QGroupBox(QStringLiteral("ผู้รับบริการ"), this);
    auto* g = new QGridLayout(box);
    // The width of three zeros plus 14 pixels. The day, month and moo boxes use it, and the year
    // and age boxes use twice it.
    const int two = fontMetrics().horizontalAdvance(QStringLiteral("000")) + 14;
    g->addWidget(boxLabel("เลขที่การตรวจ", box), 0, 0);
    m_trNo = shownOnly(box);
    g->addWidget(m_trNo, 0, 1);

    g->addWidget(boxLabel("เลขที่บัตรประชาชน", box), 1, 0);
    auto* idRow = new QHBoxLayout;
    // The ID box's text is checked by HpvTestFormLogic::idTextValid.
    idRow->addWidget(m_boxes.idEdit(hpvt::ID_NO, &HpvTestFormLogic::idTextValid));
    m_population = smallButton("...", "แสดงข้อมูลประชากรในพื้นที่", box);
    // Picking from the population changes the record in the logic; refresh then shows the new
    // identity.
    connect(m_population, &QPushButton::clicked, this, [this] {
        m_logic.pickFromPopulation();
        refresh();
    });
    idRow->addWidget(m_population);
    idRow->addStretch();
    g->addLayout(idRow, 1, 1);
    g->addWidget(boxLabel("คำนำหน้าชื่อ", box), 1, 2);
    g->addWidget(lookup(hpvt::TITLE_CODE), 1, 3);
    g->addWidget(boxLabel("ชื่อ", box), 1, 4);
    g->addWidget(lineEdit(hpvt::FIRST_NAME, hpvt::FIRST_NAME.width), 1, 5);
    g->addWidget(boxLabel("นามสกุล", box), 1, 6);
    g->addWidget(lineEdit(hpvt::LAST_NAME, hpvt::LAST_NAME.width), 1, 7);

    g->addWidget(boxLabel("วดป.เกิด", box), 2, 0);
    auto* birth = new QHBoxLayout;
    birth->addWidget(lineEdit(hpvt::BIRTH_DAY, hpvt::BIRTH_DAY.width, two));
    birth->addWidget(new QLabel("/", box));
    birth->addWidget(lineEdit(hpvt::BIRTH_MONTH, hpvt::BIRTH_MONTH.width, two));
    birth->addWidget(new QLabel("/", box));
    birth->addWidget(lineEdit(hpvt::BIRTH_YEAR, hpvt::BIRTH_YEAR.width, two * 2));
    birth->addSpacing(12);
    birth->addWidget(new QLabel("อายุ", box));
    // The age box takes a fixed length of 3 instead of a column width.
    birth->addWidget(lineEdit(hpvt::AGE, 3, two * 2));
    birth->addWidget(new QLabel("ปี", box));
    birth->addStretch();
    g->addLayout(birth, 2, 1);
    g->addWidget(boxLabel("บ้านเลขที่", box), 2, 4);
    g->addWidget(lineEdit(hpvt::ADDRESS, hpvt::ADDRESS.width), 2, 5);
    g->addWidget(boxLabel("หมู่ที่", box), 2, 6);
    g->addWidget(lineEdit(hpvt::MOO_NO, hpvt::MOO_NO.width, two), 2, 7, Qt::AlignLeft);

    g->addWidget(boxLabel("รหัสพื้นที่", box), 3, 0);
    auto* areaRow = new QHBoxLayout;
    areaRow->addWidget(lineEdit(hpvt::AREA_CODE, hpvt::AREA_CODE.width, 90));
    m_area = smallButton("...", "เลือกพื้นที่", box);
    // pickArea returns where focus should go. The refresh runs first so that box shows the picked
    // area. With no box left behind, Focus::Stay resolves to null and nothing is focused.
    connect(m_area, &QPushButton::clicked, this, [this] {
        const HpvTestFormLogic::Focus f = m_logic.pickArea();
        refresh();
        moveFocus(f, nullptr);
    });
    areaRow->addWidget(m_area);
    const QString names[3] = {"ตำบล", "อำเภอ", "จังหวัด"};
    // Three read-only boxes for the names of the area code's levels. paint() fills them from
    // tumbon, amphor and changwat, in that order.
    for (int i = 0; i < 3; ++i) {
        areaRow->addWidget(new QLabel(names[i], box));
        m_areaNames[i] = shownOnly(box);
        areaRow->addWidget(m_areaNames[i], 1);
    }
    g->addLayout(areaRow, 3, 1, 1, 5);
    g->addWidget(boxLabel("โทรศัพท์", box), 3, 6);
    g->addWidget(lineEdit(hpvt::TEL_NO, hpvt::TEL_NO.width), 3, 7);
    g->setColumnStretch(5, 1);
    g->setColumnStretch(7, 1);
    return box;
}

QWidget* HpvTestForm::buildCollection() {
    auto* box = new QGroupBox(QStringLiteral("การเก็บตัวอย่าง"), this);
    auto* g = new QGridLayout(box);
    g->addWidget(boxLabel("วันที่เก็บตัวอย่าง", box), 0, 0);
    g->addWidget(dateEdit(hpvt::COLLECT_DATE), 0, 1, Qt::AlignLeft);
    g->addWidget(boxLabel("วิธีเก็บตัวอย่าง", box), 1, 0);
    // The two choices store "S" or "C" in COLLECT_METHOD.
    g->addWidget(choiceGroup(new QWidget(box), hpvt::COLLECT_METHOD, {"S", "C"},
                             {"เก็บตัวอย่างเอง", "เจ้าหน้าที่เก็บ"}, false),
                 1, 1);
    g->addWidget(boxLabel("เลขที่หลอดตัวอย่าง", box), 2, 0);
    g->addWidget(lineEdit(hpvt::SPECIMEN_NO, hpvt::SPECIMEN_NO.width, 160), 2, 1, Qt::AlignLeft);
    g->addWidget(boxLabel("ผู้ให้บริการ", box), 3, 0);
    g->addWidget(lookup(hpvt::PERFORM_CODE), 3, 1);
    g->addWidget(boxLabel("ห้องปฏิบัติการที่ตรวจ", box), 4, 0);
    auto* labRow = new QHBoxLayout;
    labRow->addWidget(lineEdit(hpvt::LAB_CODE, hpvt::LAB_CODE.width, 90));
    m_pickLab = smallButton("...", "เลือกห้องปฏิบัติการจากทะเบียนสถานพยาบาล", box);
    connect(m_pickLab, &QPushButton::clicked, this, [this] {
        m_logic.pickLaboratory();
        refresh();
    });
    labRow->addWidget(m_pickLab);
    m_labName = shownOnly(box);
    labRow->addWidget(m_labName, 1);
    g->addLayout(labRow, 4, 1);
    g->setRowStretch(5, 1);
    g->setColumnStretch(1, 1);
    // The columns enabled with the collection part. A bound box of this group left out of the list
    // would fall under the identity rule in paint.
    m_collection = {hpvt::COLLECT_DATE, hpvt::COLLECT_METHOD, hpvt::SPECIMEN_NO, hpvt::PERFORM_CODE,
                    hpvt::LAB_CODE};
    return box;
}

QWidget* HpvTestForm::buildLaboratory() {
    auto* box = new QGroupBox(QStringLiteral("ผลการตรวจทางห้องปฏิบัติการ"), this);
    auto* g = new QGridLayout(box);
    g->addWidget(boxLabel("วันที่รับตัวอย่าง", box), 0, 0);
    g->addWidget(dateEdit(hpvt::RECEIVE_DATE), 0, 1, Qt::AlignLeft);
    g->addWidget(boxLabel("วันที่รายงานผล", box), 1, 0);
    g->addWidget(dateEdit(hpvt::REPORT_DATE), 1, 1, Qt::AlignLeft);
    g->addWidget(boxLabel("ชนิดการตรวจ", box), 2, 0);
    g->addWidget(lookup(hpvt::TEST_CODE), 2, 1);
    g->addWidget(boxLabel("HPV 16", box), 3, 0);
    g->addWidget(lookup(hpvt::HPV16), 3, 1, Qt::AlignLeft);
    g->addWidget(boxLabel("HPV 18", box), 4, 0);
    g->addWidget(lookup(hpvt::HPV18), 4, 1, Qt::AlignLeft);
    g->addWidget(boxLabel("ชนิดความเสี่ยงสูงอื่น", box), 5, 0);
    g->addWidget(lookup(hpvt::HPV_OTHER), 5, 1, Qt::AlignLeft);
    m_invalid = new QCheckBox(QStringLiteral("ตรวจไม่ได้ / DNA ไม่เพียงพอ"), box);
    m_invalid->setObjectName(QStringLiteral("invalidSample"));
    // toggled also fires when the box is checked from code. The refreshing() guard, together with
    // the QSignalBlocker in paint, keeps a repaint from writing the shown value back into the
    // logic.
    connect(m_invalid, &QCheckBox::toggled, this, [this](bool on) {
        if (m_boxes.refreshing())
            return;
        m_logic.setInvalidSample(on);
        refresh();
    });
    g->addWidget(m_invalid, 6, 1);
    g->addWidget(boxLabel("ผลการตรวจ", box), 7, 0);
    m_result = new QLabel(box);
    m_result->setObjectName(QStringLiteral("overallResult"));
    QFont bold = m_result->font();
    bold.setBold(true);
    m_result->setFont(bold);
    g->addWidget(m_result, 7, 1);
    g->addWidget(boxLabel("ผู้อ่านผล", box), 8, 0);
    g->addWidget(lookup(hpvt::READER_CODE), 8, 1);
    g->addWidget(boxLabel("หมายเหตุ", box), 9, 0, Qt::AlignTop | Qt::AlignRight);
    QPlainTextEdit* comment = m_boxes.memo(hpvt::COMMENT, hpvt::COMMENT.width);
    // Room for three text lines plus 12 pixels of frame.
    comment->setFixedHeight(comment->fontMetrics().height() * 3 + 12);
    g->addWidget(comment, 9, 1);
    g->setRowStretch(10, 1);
    g->setColumnStretch(1, 1);
    // The columns enabled with the laboratory part, checked first in paint.
    m_laboratory = {hpvt::RECEIVE_DATE, hpvt::REPORT_DATE, hpvt::TEST_CODE,   hpvt::HPV16,
                    hpvt::HPV18,        hpvt::HPV_OTHER,   hpvt::READER_CODE, hpvt::COMMENT};
    return box;
}

void HpvTestForm::fillCombos() {
    // Looks up the combo bound to a column and fills it with its empty-entry text followed by the
    // rows.
    const auto fill = [this](const QString& column, const QString& empty, const ComboRows& rows) {
        fillCombo(qobject_cast<QComboBox*>(m_boxes.field(column)), empty, rows);
    };
    const auto listRows = [this](CodeListId id, bool withCode) {
        return codeRows(m_dm.codes().list(id), withCode);
    };
    fill(hpvt::TITLE_CODE, "< โปรดเลือก >", listRows(CodeListId::Title, true));
    fill(hpvt::PERFORM_CODE, "< โปรดเลือก >", listRows(CodeListId::Perform, true));
    // The test-type combo has an empty placeholder and shows its rows without their codes.
    fill(hpvt::TEST_CODE, QString(), listRows(CodeListId::HpvTest, false));
    // The HPV 16, HPV 18 and other high-risk combos store hpv::kPositive or hpv::kNegative, with
    // "-" for a channel not yet read.
    const ComboRows channel = {{hpv::kPositive, QStringLiteral("พบเชื้อ")},
                               {hpv::kNegative, QStringLiteral("ไม่พบเชื้อ")}};
    for (const db::Column& c : {hpvt::HPV16, hpvt::HPV18, hpvt::HPV_OTHER})
        fill(c, QStringLiteral("-"), channel);
    ComboRows readers;
    // The reader combo joins three code lists in the order Lab, Cyto, Patho.
    for (CodeListId list : {CodeListId::Lab, CodeListId::Cyto, CodeListId::Patho})
        readers += listRows(list, true);
    fill(hpvt::READER_CODE, "< โปรดเลือก >", readers);
}

void HpvTestForm::paint() {
    const bool collection = m_logic.collectionPartEnabled();
    const bool laboratory = m_logic.laboratoryPartEnabled();
    const bool editing = m_logic.editing();
    // The laboratory list is tested before the collection list. An identity column is enabled only
    // when the collection part is enabled and the logic is editing. For example, with the
    // collection part open but not editing, the collection boxes are editable while the identity
    // boxes stay read-only.
    m_boxes.refresh([&](const QString& column) {
        if (m_laboratory.contains(column))
            return laboratory;
        if (m_collection.contains(column))
            return collection;
        return collection && editing;  // her identity, with the collection
    });
    m_population->setEnabled(collection);
    m_area->setEnabled(collection);
    m_pickLab->setEnabled(collection);
    m_trNo->setText(m_logic.text(hpvt::TR_NO));
    const QString names[3] = {m_logic.tumbon(), m_logic.amphor(), m_logic.changwat()};
    for (int i = 0; i < 3; ++i)
        m_areaNames[i]->setText(names[i]);
    m_labName->setText(m_logic.laboratoryName());
    {
        // The blocker stops setChecked from emitting toggled, which would otherwise call
        // setInvalidSample with the value just read.
        const QSignalBlocker quiet(m_invalid);
        m_invalid->setChecked(m_logic.invalidSample());
    }
    m_invalid->setEnabled(laboratory);
    m_result->setText(m_logic.resultText());
    const QString step = m_logic.nextStepText();
    // The prefix is added only when there is a step. An empty step leaves the band blank but still
    // styled by its tone.
    m_step->setText(step.isEmpty() ? QString() : QStringLiteral("ขั้นตอนต่อไป: ") + step);
    m_step->setStyleSheet(bandStyle(m_logic.nextStepTone()));
}

bool HpvTestForm::eventFilter(QObject* watched, QEvent* event) {
    // Focus entering the age box is reported to the logic before any typing. The event still goes
    // on to the base filter, and its result is returned unchanged.
    if (event->type() == QEvent::FocusIn && watched == m_boxes.field(hpvt::AGE))
        m_logic.enterAge();
    return RecordForm::eventFilter(watched, event);
}

// A box is left, once: a date is read, then its rule runs.
void HpvTestForm::leave(QWidget* w) {
    // Only line edits are handled, and only while editing. Memos, combos and every box outside
    // editing are ignored.
    auto* e = qobject_cast<QLineEdit*>(w);
    if (!e || !m_logic.editing())
        return;
    const QString column = m_boxes.columnOf(w);
    // leaveBox applies the box's rule and returns where focus should go. The form refreshes only
    // when the guard let the body run.
    const bool ran = m_leaveGuard.run([&] { moveFocus(m_logic.leaveBox(column, e->text()), w); });
    if (ran)
        refresh();
}

// Stay returns focus to the box just left, None leaves focus alone, and the other cases name a
// birth-date or telephone box.
void HpvTestForm::moveFocus(HpvTestFormLogic::Focus focus, QWidget* left) {
    QWidget* target = nullptr;
    switch (focus) {
        case HpvTestFormLogic::Focus::Stay:
            target = left;
            break;
        case HpvTestFormLogic::Focus::Day:
            target = m_boxes.field(hpvt::BIRTH_DAY);
            break;
        case HpvTestFormLogic::Focus::Month:
            target = m_boxes.field(hpvt::BIRTH_MONTH);
            break;
        case HpvTestFormLogic::Focus::Telephone:
            target = m_boxes.field(hpvt::TEL_NO);
            break;
        case HpvTestFormLogic::Focus::None:
            return;
    }
    if (target)
        QTimer::singleShot(0, target, [target] { target->setFocus(); });
}

void HpvTestForm::chose(const QString& column, const QString& code) {
    // A lookup choice is stored as its code. A title choice also runs leaveTitle. No refresh
    // happens here.
    m_logic.setText(column, code);
    if (column == hpvt::TITLE_CODE)
        m_logic.leaveTitle();
}

// Add focuses the ID box only after refreshing, so the box is already enabled. Close rejects the
// dialog and returns without a refresh. Every other case ends in the refresh at the bottom.
void HpvTestForm::command(int c) {
    switch (Command(c)) {
        case Command::Add:
            m_logic.add();
            refresh();
            m_boxes.field(hpvt::ID_NO)->setFocus();
            return;
        case Command::Close:
            reject();
            return;
        case Command::Letter:
            m_logic.printLetter();
            break;
        case Command::TriageSmear:
            m_logic.orderTriageSmear();
            break;
        default:
            // Edit, Delete, Save, Cancel and Find are left to the base's entryCommand.
            entryCommand(Command(c));
            break;
    }
    refresh();
}

}  // namespace velmora
