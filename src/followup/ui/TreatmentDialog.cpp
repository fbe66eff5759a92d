#include "TreatmentDialog.h"

#include "FollowUpParts.h"
#include "followup/FollowUpFormLogic.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/FormParts.h"
#include "records/Schema.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora {

namespace activity = db::pap_activity;
using namespace followup;

// Builds the treatment dialog over the form logic's TreatmentDialogLogic, kept in m_entry.
// Code-list rows, a pair of place choices, a facility drop-down, the date, a table of methods and
// a note each start from the logic and write changes back into it. Save calls saveEntry, and
// cancel or close call finishActivity on the form logic. showMethods redraws the place choice, the
// facility box and the method table from the logic. It runs once at the end of the constructor and
// again after every change of place or method list.
TreatmentDialog::TreatmentDialog(DataModule& dm, FollowUpFormLogic& form, const QString& title,
                                 QWidget* parent)
    : QDialog(parent), m_dm(dm), m_entry(form.treatmentDialog()) {
    TreatmentDialogLogic& logic = m_entry;
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dialogBar(
        *this, [&logic] { return logic.saveEntry(); }, [&form] { form.finishActivity(); }));
    layout->addWidget(personBand(form, this));
    auto* g = new QGridLayout;
    int row = 0;
    // Adds a drop-down, its caption and a define button on the current grid row, then moves to the
    // next row. The inner handler keeps copies of column and leave because the lambda's arguments
    // are gone once it returns.
    const auto lookupRow = [&](const QString& column, const QString& caption, CodeListId list,
                               const QString& type, std::function<void()> leave) {
        QComboBox* c = combo(this, column, codes(dm, list));
        select(c, logic.text(column));
        connect(c, &QComboBox::activated, this, [&logic, c, column, leave](int) {
            logic.setText(column, c->currentData().toString());
            leave();
        });
        g->addWidget(boxLabel(caption, this), row, 0);
        g->addWidget(c, row, 1);
        auto* define = button(QStringLiteral("กำหนดเพิ่ม"), this);
        connect(define, &QPushButton::clicked, this, [&form, type] { form.defineCodes(type); });
        g->addWidget(define, row, 2);
        ++row;
    };
    lookupRow(activity::ICD_CODE, QStringLiteral("การวินิจฉัยโรค"), CodeListId::Icd,
              QStringLiteral("ICD"), [&logic] { logic.leaveIcd(); });

    auto* placeBox = new QWidget(this);
    auto* placeRow = new QHBoxLayout(placeBox);
    placeRow->setContentsMargins(0, 0, 0, 0);
    // Button ids 0 and 1 are what idClicked turns into the place codes "H" and "O".
    auto* places = new QButtonGroup(placeBox);
    m_atFacility = new QRadioButton(QStringLiteral("ตรวจรักษาในสถานพยาบาล"), placeBox);
    // Named as the record form names a choice: its column, then its code.
    m_atFacility->setObjectName(activity::HOS_FLAG.text() + QStringLiteral("_H"));
    m_otherwise = new QRadioButton(QStringLiteral("ตรวจรักษาด้วยวิธีอื่น"), placeBox);
    m_otherwise->setObjectName(activity::HOS_FLAG.text() + QStringLiteral("_O"));
    places->addButton(m_atFacility, 0);
    places->addButton(m_otherwise, 1);
    placeRow->addWidget(m_atFacility);
    placeRow->addWidget(m_otherwise);
    placeRow->addStretch();
    g->addWidget(placeBox, row++, 1, 1, 2);

    // The facility's selection and whether it can be used are set by showMethods, not here.
    m_facility = combo(this, activity::FU_HOSPITAL_CODE, hospitals(dm));
    g->addWidget(boxLabel(QStringLiteral("สถานพยาบาล"), this), row, 0);
    g->addWidget(m_facility, row, 1);
    auto* hosButton = button(QStringLiteral("กำหนดสถานพยาบาลในจังหวัด"), this);
    connect(hosButton, &QPushButton::clicked, this, [&form] { form.defineLocalHospitals(); });
    g->addWidget(hosButton, row++, 2);
    // Only a user's choice reaches this handler; select() in showMethods sets the box without
    // writing back.
    connect(m_facility, &QComboBox::activated, this, [this](int) {
        m_entry.setText(activity::FU_HOSPITAL_CODE, m_facility->currentData().toString());
        m_entry.leaveFacility();
    });
    QLineEdit* date = dateBox(*this, activity::TR_DATE, logic.text(activity::TR_DATE),
                              [&logic](const QString& text) { logic.setDateText(text); });
    g->addWidget(boxLabel(QStringLiteral("วันที่ได้รับการรักษา"), this), row, 0);
    g->addWidget(date, row++, 1, Qt::AlignLeft);

    // The methods of the shown kind, chosen in place, with their notes.
    m_methodCaption = new QLabel(this);
    // Column 0 holds a drop-down per method as a cell widget, and column 1 holds that method's
    // note as a text item.
    m_methods = new QTableWidget(0, 2, this);
    m_methods->setObjectName(QStringLiteral("methods"));
    m_methods->verticalHeader()->hide();
    m_methods->horizontalHeader()->setStretchLastSection(true);
    m_methods->setColumnWidth(0, 220);
    m_methods->setMinimumHeight(140);
    // Only column 1 holds text items, so only notes are passed on, by row index within the shown
    // kind.
    connect(m_methods, &QTableWidget::cellChanged, this, [this](int r, int c) {
        if (c == 1 && m_methods->item(r, 1))
            m_entry.setMethodNote(r, m_methods->item(r, 1)->text());
    });
    // setChecked in showMethods does not emit clicked, so redrawing the choices never loops back
    // here.
    connect(places, &QButtonGroup::idClicked, this, [this](int id) {
        m_entry.setPlace(id == 0 ? QStringLiteral("H") : QStringLiteral("O"));
        showMethods();
    });
    g->addWidget(m_methodCaption, row, 0, Qt::AlignTop | Qt::AlignRight);
    g->addWidget(m_methods, row, 1);
    auto* methodButtons = new QVBoxLayout;
    auto* add = button(QStringLiteral("เพิ่มการตรวจรักษา"), this);
    connect(add, &QPushButton::clicked, this, [this] {
        m_entry.addMethod();
        showMethods();
    });
    auto* remove = button(QStringLiteral("ลบการตรวจรักษา"), this);
    connect(remove, &QPushButton::clicked, this, [this] {
        // The selected row is an index into the methods of the kind now shown.
        m_entry.deleteMethod(m_methods->currentRow());
        showMethods();
    });
    auto* defineMethods = button(QStringLiteral("กำหนดเพิ่ม"), this);
    // Redrawn so the method drop-downs list any codes just defined.
    connect(defineMethods, &QPushButton::clicked, this, [this, &form] {
        form.defineMethods();
        showMethods();
    });
    methodButtons->addWidget(add);
    methodButtons->addWidget(remove);
    methodButtons->addWidget(defineMethods);
    methodButtons->addStretch();
    g->addLayout(methodButtons, row++, 2);

    g->addWidget(new QLabel(QStringLiteral("ผลการตรวจทางพยาธิ  (ในกรณีมีข้อมูล)"), this), row++, 1);
    // Morphology's list type is named as its column.
    lookupRow(activity::MORPHO, QStringLiteral("Morphology"), CodeListId::Morpho, activity::MORPHO,
              [&logic] { logic.leaveMorpho(); });
    lookupRow(activity::RESULT_GRADE, QStringLiteral("Grade"), CodeListId::ResultGrade,
              CodeLists::type(CodeListId::ResultGrade), [&logic] { logic.leaveGrade(); });
    lookupRow(activity::RESULT_CODE, QStringLiteral("ผลการรักษา"), CodeListId::Result,
              CodeLists::type(CodeListId::Result), [&logic] { logic.leaveResult(); });
    auto* note = new QPlainTextEdit(this);
    note->setObjectName(activity::TR_NOTE);
    note->setPlainText(logic.text(activity::TR_NOTE));
    note->setFixedHeight(note->fontMetrics().height() * 3 + 12);
    connect(note, &QPlainTextEdit::textChanged, this,
            [&logic, note] { logic.setText(activity::TR_NOTE, note->toPlainText()); });
    g->addWidget(boxLabel(QStringLiteral("รายละเอียดเพิ่มเติม"), this), row, 0,
                 Qt::AlignTop | Qt::AlignRight);
    g->addWidget(note, row, 1, 1, 2);
    layout->addLayout(g);
    // Fills the place, facility and method table from the logic's starting state.
    showMethods();
    EnterMovesFocus::install(this);
}

// Takes the kind to show from the logic and rebuilds every row. Each row gets a new drop-down over
// the logic's method code list, set to that row's code, and a note item. Then it applies the
// facility's enabled state and selection. If the kind is neither Facility nor Other, both radio
// buttons are left unchecked.
void TreatmentDialog::showMethods() {
    const auto kind = m_entry.shownMethods();
    m_methodCaption->setText(m_entry.methodCaption());
    m_methods->setHorizontalHeaderLabels(
        {m_entry.methodTitle(), QStringLiteral("รายละเอียดเพิ่มเติม")});
    // Shrinking the count drops the extra rows, and setCellWidget below replaces any drop-down a
    // kept row already had.
    m_methods->setRowCount(int(m_entry.methodCount(kind)));
    const auto rows = codes(m_dm, m_entry.methodCodes());
    for (int r = 0; r < m_methods->rowCount(); ++r) {
        QComboBox* c = combo(m_methods, QStringLiteral("method%1").arg(r), rows);
        select(c, m_entry.methodCode(kind, r));
        connect(c, &QComboBox::activated, m_methods,
                [this, c, r](int) { m_entry.setMethodCode(r, c->currentData().toString()); });
        m_methods->setCellWidget(r, 0, c);
        m_methods->setItem(r, 1, new QTableWidgetItem(m_entry.methodNote(kind, r)));
    }
    m_facility->setEnabled(m_entry.facilityOpen());
    select(m_facility, m_entry.text(activity::FU_HOSPITAL_CODE));
    m_atFacility->setChecked(kind == TreatmentDialogLogic::Facility);
    m_otherwise->setChecked(kind == TreatmentDialogLogic::Other);
}

}  // namespace velmora
