#include "FollowUpForm.h"
#include "records/Choices.h"

#include "platform/Interaction.h"
#include "platform/SqlQuery.h"
#include "platform/ThaiCalendar.h"
#include "platform/ui/EditColor.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/FormParts.h"
#include "records/Schema.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora {

namespace pap = db::pap_tran;
namespace refer = db::refer_tran;
namespace activity = db::pap_activity;
// v_all_pt names its columns as its first part, the population register, does.
namespace person = db::pop_tran;

namespace {

QPushButton* button(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    return b;
}

// A row of buttons, each running its action.
QHBoxLayout* actionRow(QWidget* parent,
                       std::initializer_list<QPair<QString, std::function<void()>>> actions) {
    auto* row = new QHBoxLayout;
    for (const auto& [caption, action] : actions) {
        auto* b = button(caption, parent);
        QObject::connect(b, &QPushButton::clicked, parent, action);
        row->addWidget(b);
    }
    return row;
}

QLabel* banner(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(
        QStringLiteral("background: #1f4e79; color: white; font-weight: bold; "
                       "padding: 4px;"));
    return l;
}

QTableWidget* list(const QStringList& titles, QWidget* parent) {
    auto* t = new QTableWidget(0, int(titles.size()), parent);
    t->setHorizontalHeaderLabels(titles);
    t->verticalHeader()->hide();
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

void fill(QTableWidget* t, const QVector<QVariantMap>& rows, const QStringList& fields) {
    t->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < fields.size(); ++c) {
            const QString& f = fields[c];
            // Referrals and activities both name their date TR_DATE.
            const QString text = f == refer::TR_DATE ? thaiDateShort(dateFromDb(rows[r].value(f)))
                                                     : rows[r].value(f).toString();
            t->setItem(r, c, new QTableWidgetItem(text));
        }
    t->resizeColumnsToContents();
    if (t->rowCount() > 0 && t->currentRow() < 0)
        t->selectRow(0);
}

// A drop-down over a code list or the local hospitals: "" first, then code -> shown text.
QComboBox* combo(QWidget* parent, const QString& name,
                 const QVector<QPair<QString, QString>>& rows) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    fillCombo(c, QString(), rows);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(20);
    return c;
}

QVector<QPair<QString, QString>> codes(DataModule& dm, CodeListId id) {
    return codeRows(dm.codes().list(id), false);
}

QVector<QPair<QString, QString>> hospitals(DataModule& dm) {
    QVector<QPair<QString, QString>> rows;
    for (const LocalHospital& h : dm.localHospitals())
        rows.append({h.code, h.name + QLatin1Char(' ') + h.title});
    return rows;
}

void select(QComboBox* c, const QString& code) {
    const int at = c->findData(code);
    c->setCurrentIndex(at < 0 ? 0 : at);
}

// The read-only band of the woman both dialogs show.
QWidget* personBand(FollowUpFormLogic& logic, QWidget* parent) {
    auto* box = new QGroupBox(parent);
    auto* g = new QGridLayout(box);
    const QString values[4] = {logic.fullName(), logic.view(person::BIRTH_STRING), logic.age(),
                               logic.view(person::ID_NO)};
    const char* captions[4] = {"ชื่อ-นามสกุล", "วันเดือนปีเกิด", "อายุ", "เลขประจำตัวประชาชน"};
    for (int i = 0; i < 4; ++i) {
        g->addWidget(boxLabel(QString::fromUtf8(captions[i]), box), i / 2, (i % 2) * 2);
        QLineEdit* e = shownBox(box);
        e->setText(i == 2 && !values[i].isEmpty() ? values[i] + QStringLiteral(" ปี") : values[i]);
        g->addWidget(e, i / 2, (i % 2) * 2 + 1);
    }
    return box;
}

// The tool bar of both dialogs: save, cancel, close.
QHBoxLayout* dialogBar(QDialog& d, const std::function<bool()>& save,
                       const std::function<void()>& cancel) {
    auto* row = new QHBoxLayout;
    auto* saveButton = button(QStringLiteral("เก็บข้อมูล"), &d);
    saveButton->setObjectName(QStringLiteral("save"));
    QObject::connect(saveButton, &QPushButton::clicked, &d, [&d, saveButton, save] {
        saveButton->setFocus();
        if (save())
            d.accept();
    });
    auto* cancelButton = button(QStringLiteral("ยกเลิก"), &d);
    QObject::connect(cancelButton, &QPushButton::clicked, &d, [&d, cancel] {
        cancel();
        d.reject();
    });
    auto* closeButton = button(QStringLiteral("กลับหน้าจอหลัก"), &d);
    QObject::connect(closeButton, &QPushButton::clicked, &d, [&d, cancel] {
        cancel();
        d.reject();
    });
    row->addWidget(saveButton);
    row->addWidget(cancelButton);
    row->addWidget(closeButton);
    row->addStretch();
    return row;
}

// The date of a referral or a treatment, read when typing ends.
template <class Logic>
QLineEdit* dateBox(QDialog& d, Logic& logic, const db::Column& column) {
    auto* date = new QLineEdit(&d);
    date->setObjectName(column);
    date->setInputMask(QStringLiteral("99/99/9999;_"));
    date->setText(thaiDateText(dateFromDb(logic.text(column))));
    QObject::connect(date, &QLineEdit::editingFinished, &d,
                     [&logic, date] { logic.setDateText(date->text()); });
    return date;
}

}  // namespace

// ---- the form ----

FollowUpForm::FollowUpForm(DataModule& dm, Interaction& ui, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_ui(ui), m_logic(dm, ui) {
    setWindowTitle(FollowUpFormLogic::kCaption);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    auto* layout = new QVBoxLayout(this);

    auto* head = new QGroupBox(this);
    auto* g = new QGridLayout(head);
    m_papNo = new QLineEdit(head);
    m_papNo->setObjectName(QStringLiteral("papNoBox"));
    m_papNo->installEventFilter(this);
    m_name = new QLineEdit(head);
    m_name->setObjectName(QStringLiteral("nameBox"));
    m_name->installEventFilter(this);
    auto* findNo = button(QStringLiteral("..."), head);
    findNo->setToolTip(QStringLiteral("ค้นหา Pap no"));
    connect(findNo, &QPushButton::clicked, this, [this] {
        m_logic.chooseByNumber(m_papNo->text().trimmed());
        refresh();
    });
    auto* findName = button(QStringLiteral("..."), head);
    findName->setToolTip(QStringLiteral("ค้นหาชื่อ"));
    connect(findName, &QPushButton::clicked, this, [this] {
        m_logic.chooseByName(m_name->text().trimmed());
        refresh();
    });
    g->addWidget(boxLabel(QStringLiteral("Ref.Pap No"), head), 0, 0);
    auto* noRow = new QHBoxLayout;
    noRow->addWidget(m_papNo);
    noRow->addWidget(findNo);
    g->addLayout(noRow, 0, 1);
    g->addWidget(boxLabel(QStringLiteral("ชื่อ"), head), 0, 2);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(m_name);
    nameRow->addWidget(findName);
    g->addLayout(nameRow, 0, 3);
    const char* captions[6] = {"Date Obtain",  "Age",     "ชื่อ-นามสกุล",
                               "หน่วยป้ายสเมียร์", "วดป.เกิด", "เลขที่บัตรประชาชน"};
    for (int i = 0; i < 6; ++i) {
        g->addWidget(boxLabel(QString::fromUtf8(captions[i]), head), 1 + i / 2, (i % 2) * 2);
        m_band[i] = shownBox(head);
        g->addWidget(m_band[i], 1 + i / 2, (i % 2) * 2 + 1);
    }
    auto* close = button(QStringLiteral("กลับ\nหน้าจอหลัก"), head);
    close->setMinimumHeight(44);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* history = button(QStringLiteral("ประวัติรับบริการ"), head);
    connect(history, &QPushButton::clicked, this, [this] { m_logic.history(); });
    g->addWidget(close, 0, 4, 2, 1);
    g->addWidget(history, 2, 4);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    layout->addWidget(head);

    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(banner(QStringLiteral("ร า ย ก า ร ส่ ง ต่ อ"), this));
    m_referrals = list(
        {QStringLiteral("วันที่ส่งต่อ"), QStringLiteral("ส่งต่อไปที่สถานพยาบาล"), QStringLiteral("เหตุผล")},
        this);
    m_referrals->setObjectName(QStringLiteral("referrals"));
    left->addWidget(m_referrals, 1);
    left->addLayout(actionRow(this, {{QStringLiteral("เพิ่มรายการส่งต่อ"), [this] { addReferral(); }},
                                     {QStringLiteral("แก้ไขรายการส่งต่อ"), [this] { editReferral(); }},
                                     {QStringLiteral("ลบรายการส่งต่อ"), [this] {
                                          m_logic.deleteReferral(m_referrals->currentRow());
                                          refresh();
                                      }}}));
    auto* right = new QVBoxLayout;
    right->addWidget(banner(QStringLiteral("ร า ย ก า ร รั ก ษ า / ติ ด ต า ม ผู้ ป่ ว ย"), this));
    m_activities = list({QStringLiteral("วันที่รายการ"), QStringLiteral("ตรวจรักษาที่"),
                         QStringLiteral("การรักษา"), QStringLiteral("การวินิจฉัยโรค")},
                        this);
    m_activities->setObjectName(QStringLiteral("activities"));
    right->addWidget(m_activities, 1);
    right->addLayout(
        actionRow(this, {{QStringLiteral("เพิ่มรายการรักษา/ติดตาม"), [this] { addActivity(); }},
                         {QStringLiteral("แก้ไขรายการรักษา/ติดตาม"), [this] { editActivity(); }},
                         {QStringLiteral("ลบรายการรักษา/ติดตาม"), [this] {
                              m_logic.deleteActivity(m_activities->currentRow());
                              refresh();
                          }}}));
    lists->addLayout(left, 1);
    lists->addLayout(right, 1);
    layout->addLayout(lists, 1);
    EnterMovesFocus::install(this);
    refresh();
}

void FollowUpForm::refresh() {
    const QString values[6] = {thaiDateText(dateFromDb(m_logic.requestText(pap::OBTAIN_DATE))),
                               m_logic.age(),
                               m_logic.fullName(),
                               m_logic.requestText(pap::HOSPITAL_NAME),
                               m_logic.view(person::BIRTH_STRING),
                               m_logic.view(person::ID_NO)};
    for (int i = 0; i < 6; ++i)
        m_band[i]->setText(values[i]);
    fill(m_referrals, m_logic.referrals(),
         {refer::TR_DATE, refer::REFER_TO_HOS_NAME, refer::REASON_NAME});
    fill(m_activities, m_logic.activities(),
         {activity::TR_DATE, QStringLiteral("place"), QStringLiteral("treat"), activity::ICD_NAME});
}

bool FollowUpForm::eventFilter(QObject* watched, QEvent* event) {
    // Leaving a search box with text in it searches, every time.
    if (event->type() == QEvent::FocusOut && (watched == m_papNo || watched == m_name) &&
        !m_leaveGuard.active()) {
        auto* box = static_cast<QLineEdit*>(watched);
        const QString text = box->text().trimmed();
        if (!text.isEmpty() && m_leaveGuard.run([&] {
                if (box == m_papNo)
                    m_logic.chooseByNumber(text);
                else
                    m_logic.chooseByName(text);
            }))
            refresh();
    }
    return QDialog::eventFilter(watched, event);
}

void FollowUpForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F10) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FollowUpForm::addReferral() {
    if (m_logic.startAddReferral())
        showReferral(QStringLiteral("เพิ่มรายการส่งต่อ"));
    refresh();
}

void FollowUpForm::editReferral() {
    if (m_logic.startEditReferral(m_referrals->currentRow()))
        showReferral(QStringLiteral("แก้ไขรายการส่งต่อ"));
    refresh();
}

void FollowUpForm::addActivity() {
    if (m_logic.startAddActivity())
        showTreatment(QStringLiteral("เพิ่มรายการติดตาม"));
    refresh();
}

void FollowUpForm::editActivity() {
    if (m_logic.startEditActivity(m_activities->currentRow()))
        showTreatment(QStringLiteral("แก้ไขรายการติดตาม"));
    refresh();
}

// ---- the referral dialog ----

bool FollowUpForm::showReferral(const QString& title) {
    ReferralDialogLogic& logic = m_logic.referralDialog();
    QDialog d(this);
    d.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&d);
    layout->addLayout(dialogBar(
        d, [this] { return m_logic.saveReferral(); }, [this] { m_logic.cancelReferral(); }));
    layout->addWidget(personBand(m_logic, &d));
    auto* g = new QGridLayout;
    QLineEdit* date = dateBox(d, logic, refer::TR_DATE);
    g->addWidget(boxLabel(QStringLiteral("วันที่ส่งต่อ"), &d), 0, 0);
    g->addWidget(date, 0, 1, Qt::AlignLeft);

    struct Lookup {
        db::Column column;
        const char *caption, *define;
        CodeListId list;
        const char* type;
    };
    QComboBox* hospital = combo(&d, refer::REFER_TO_HOS, hospitals(m_dm));
    select(hospital, logic.text(refer::REFER_TO_HOS));
    connect(hospital, &QComboBox::activated, &d, [&logic, hospital](int) {
        logic.setText(refer::REFER_TO_HOS, hospital->currentData().toString());
        logic.leaveHospital();
    });
    g->addWidget(boxLabel(QStringLiteral("ส่งไปที่"), &d), 1, 0);
    g->addWidget(hospital, 1, 1);
    auto* hosButton = button(QStringLiteral("กำหนดสถานพยาบาลในจังหวัด"), &d);
    connect(hosButton, &QPushButton::clicked, &d, [this] { m_logic.defineLocalHospitals(); });
    g->addWidget(hosButton, 1, 2);
    const Lookup lookups[] = {
        {refer::REASON_CODE, "เหตุผลในการส่งต่อ", "กำหนดเหตุผลเพิ่ม", CodeListId::ReferReason, "REF_RS"},
        {refer::PATENT_CODE, "สิทธิการรักษา", "กำหนดสิทธิการรักษาเพิ่ม", CodeListId::Patent, "PATENT"}};
    int row = 2;
    for (const Lookup& l : lookups) {
        QComboBox* c = combo(&d, l.column, codes(m_dm, l.list));
        select(c, logic.text(l.column));
        const db::Column column = l.column;
        connect(c, &QComboBox::activated, &d, [&logic, c, column](int) {
            logic.setText(column, c->currentData().toString());
            if (column == refer::REASON_CODE)
                logic.leaveReason();
            else
                logic.leavePatent();
        });
        g->addWidget(boxLabel(QString::fromUtf8(l.caption), &d), row, 0);
        g->addWidget(c, row, 1);
        auto* define = button(QString::fromUtf8(l.define), &d);
        const QString type = QString::fromLatin1(l.type);
        connect(define, &QPushButton::clicked, &d, [this, type] { m_logic.defineCodes(type); });
        g->addWidget(define, row, 2);
        ++row;
    }
    auto* note = new QPlainTextEdit(&d);
    note->setObjectName(refer::TR_NOTE);
    note->setPlainText(logic.text(refer::TR_NOTE));
    note->setFixedHeight(note->fontMetrics().height() * 3 + 12);
    connect(note, &QPlainTextEdit::textChanged, &d,
            [&logic, note] { logic.setText(refer::TR_NOTE, note->toPlainText()); });
    g->addWidget(boxLabel(QStringLiteral("รายละเอียดเพิ่มเติม"), &d), row, 0,
                 Qt::AlignTop | Qt::AlignRight);
    g->addWidget(note, row, 1, 1, 2);
    layout->addLayout(g);
    EnterMovesFocus::install(&d);
    if (runDialog)
        return runDialog(d);
    const bool saved = d.exec() == QDialog::Accepted;
    if (!saved)
        m_logic.cancelReferral();
    return saved;
}

// ---- the treatment/follow-up dialog ----

bool FollowUpForm::showTreatment(const QString& title) {
    TreatmentDialogLogic& logic = m_logic.treatmentDialog();
    QDialog d(this);
    d.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&d);
    layout->addLayout(dialogBar(
        d, [&logic] { return logic.saveEntry(); }, [this] { m_logic.finishActivity(); }));
    layout->addWidget(personBand(m_logic, &d));
    auto* g = new QGridLayout;
    int row = 0;
    const auto lookupRow = [&](const QString& column, const QString& caption, CodeListId list,
                               const QString& type, std::function<void()> leave) {
        QComboBox* c = combo(&d, column, codes(m_dm, list));
        select(c, logic.text(column));
        connect(c, &QComboBox::activated, &d, [&logic, c, column, leave](int) {
            logic.setText(column, c->currentData().toString());
            leave();
        });
        g->addWidget(boxLabel(caption, &d), row, 0);
        g->addWidget(c, row, 1);
        auto* define = button(QStringLiteral("กำหนดเพิ่ม"), &d);
        connect(define, &QPushButton::clicked, &d, [this, type] { m_logic.defineCodes(type); });
        g->addWidget(define, row, 2);
        ++row;
    };
    lookupRow(activity::ICD_CODE, QStringLiteral("การวินิจฉัยโรค"), CodeListId::Icd,
              QStringLiteral("ICD"), [&logic] { logic.leaveIcd(); });

    auto* placeBox = new QWidget(&d);
    auto* placeRow = new QHBoxLayout(placeBox);
    placeRow->setContentsMargins(0, 0, 0, 0);
    auto* places = new QButtonGroup(placeBox);
    auto* atFacility = new QRadioButton(QStringLiteral("ตรวจรักษาในสถานพยาบาล"), placeBox);
    atFacility->setObjectName(QStringLiteral("HOS_FLAG_H"));
    auto* otherwise = new QRadioButton(QStringLiteral("ตรวจรักษาด้วยวิธีอื่น"), placeBox);
    otherwise->setObjectName(QStringLiteral("HOS_FLAG_O"));
    places->addButton(atFacility, 0);
    places->addButton(otherwise, 1);
    placeRow->addWidget(atFacility);
    placeRow->addWidget(otherwise);
    placeRow->addStretch();
    g->addWidget(placeBox, row++, 1, 1, 2);

    QComboBox* facility = combo(&d, activity::FU_HOSPITAL_CODE, hospitals(m_dm));
    g->addWidget(boxLabel(QStringLiteral("สถานพยาบาล"), &d), row, 0);
    g->addWidget(facility, row, 1);
    auto* hosButton = button(QStringLiteral("กำหนดสถานพยาบาลในจังหวัด"), &d);
    connect(hosButton, &QPushButton::clicked, &d, [this] { m_logic.defineLocalHospitals(); });
    g->addWidget(hosButton, row++, 2);
    connect(facility, &QComboBox::activated, &d, [&logic, facility](int) {
        logic.setText(activity::FU_HOSPITAL_CODE, facility->currentData().toString());
        logic.leaveFacility();
    });
    QLineEdit* date = dateBox(d, logic, activity::TR_DATE);
    g->addWidget(boxLabel(QStringLiteral("วันที่ได้รับการรักษา"), &d), row, 0);
    g->addWidget(date, row++, 1, Qt::AlignLeft);

    // The methods of the shown kind, chosen in place, with their notes.
    auto* methodCaption = new QLabel(&d);
    auto* methods = new QTableWidget(0, 2, &d);
    methods->setObjectName(QStringLiteral("methods"));
    methods->verticalHeader()->hide();
    methods->horizontalHeader()->setStretchLastSection(true);
    methods->setColumnWidth(0, 220);
    methods->setMinimumHeight(140);
    std::function<void()> showMethods = [&] {
        const auto kind = logic.shownMethods();
        methodCaption->setText(logic.methodCaption());
        methods->setHorizontalHeaderLabels({kind == TreatmentDialogLogic::Facility
                                                ? QStringLiteral("การรักษา")
                                                : QStringLiteral("วิธีการรักษาอื่น"),
                                            QStringLiteral("รายละเอียดเพิ่มเติม")});
        methods->setRowCount(int(logic.methodCount(kind)));
        const CodeListId list =
            kind == TreatmentDialogLogic::Facility ? CodeListId::TreatFu : CodeListId::Treat2;
        for (int r = 0; r < methods->rowCount(); ++r) {
            QComboBox* c = combo(methods, QStringLiteral("method%1").arg(r), codes(m_dm, list));
            select(c, logic.methodCode(kind, r));
            connect(c, &QComboBox::activated, methods,
                    [&logic, c, r](int) { logic.setMethodCode(r, c->currentData().toString()); });
            methods->setCellWidget(r, 0, c);
            methods->setItem(r, 1, new QTableWidgetItem(logic.methodNote(kind, r)));
        }
        facility->setEnabled(logic.facilityOpen());
        select(facility, logic.text(activity::FU_HOSPITAL_CODE));
        atFacility->setChecked(kind == TreatmentDialogLogic::Facility);
        otherwise->setChecked(kind == TreatmentDialogLogic::Other);
    };
    connect(methods, &QTableWidget::cellChanged, &d, [&logic, methods](int r, int c) {
        if (c == 1 && methods->item(r, 1))
            logic.setMethodNote(r, methods->item(r, 1)->text());
    });
    connect(places, &QButtonGroup::idClicked, &d, [&](int id) {
        logic.setPlace(id == 0 ? QStringLiteral("H") : QStringLiteral("O"));
        showMethods();
    });
    g->addWidget(methodCaption, row, 0, Qt::AlignTop | Qt::AlignRight);
    g->addWidget(methods, row, 1);
    auto* methodButtons = new QVBoxLayout;
    auto* add = button(QStringLiteral("เพิ่มการตรวจรักษา"), &d);
    connect(add, &QPushButton::clicked, &d, [&] {
        logic.addMethod();
        showMethods();
    });
    auto* remove = button(QStringLiteral("ลบการตรวจรักษา"), &d);
    connect(remove, &QPushButton::clicked, &d, [&] {
        logic.deleteMethod(methods->currentRow());
        showMethods();
    });
    auto* defineMethods = button(QStringLiteral("กำหนดเพิ่ม"), &d);
    connect(defineMethods, &QPushButton::clicked, &d, [&] {
        m_logic.defineCodes(QStringLiteral("TREAT_FU"),
                            logic.shownMethods() == TreatmentDialogLogic::Facility
                                ? QStringLiteral("1")
                                : QStringLiteral("2"));
        showMethods();
    });
    methodButtons->addWidget(add);
    methodButtons->addWidget(remove);
    methodButtons->addWidget(defineMethods);
    methodButtons->addStretch();
    g->addLayout(methodButtons, row++, 2);

    g->addWidget(new QLabel(QStringLiteral("ผลการตรวจทางพยาธิ  (ในกรณีมีข้อมูล)"), &d), row++, 1);
    // Morphology's list type is named as its column.
    lookupRow(activity::MORPHO, QStringLiteral("Morphology"), CodeListId::Morpho, activity::MORPHO,
              [&logic] { logic.leaveMorpho(); });
    lookupRow(activity::RESULT_GRADE, QStringLiteral("Grade"), CodeListId::ResultGrade,
              QStringLiteral("RES_GRADE"), [&logic] { logic.leaveGrade(); });
    lookupRow(activity::RESULT_CODE, QStringLiteral("ผลการรักษา"), CodeListId::Result,
              QStringLiteral("RESULT"), [&logic] { logic.leaveResult(); });
    auto* note = new QPlainTextEdit(&d);
    note->setObjectName(activity::TR_NOTE);
    note->setPlainText(logic.text(activity::TR_NOTE));
    note->setFixedHeight(note->fontMetrics().height() * 3 + 12);
    connect(note, &QPlainTextEdit::textChanged, &d,
            [&logic, note] { logic.setText(activity::TR_NOTE, note->toPlainText()); });
    g->addWidget(boxLabel(QStringLiteral("รายละเอียดเพิ่มเติม"), &d), row, 0,
                 Qt::AlignTop | Qt::AlignRight);
    g->addWidget(note, row, 1, 1, 2);
    layout->addLayout(g);
    showMethods();
    EnterMovesFocus::install(&d);
    const bool saved = runDialog ? runDialog(d) : d.exec() == QDialog::Accepted;
    m_logic.finishActivity();  // whatever is still pending goes
    return saved;
}

}  // namespace velmora
