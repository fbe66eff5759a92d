/*
 * Builds the follow-up window and shows what FollowUpFormLogic holds. A head band chooses a woman
 * by request number or first name and shows her details. Below it, a referral list and an activity
 * list each have add, edit and delete buttons. The widgets keep no data of their own: each command
 * goes to m_logic, and refresh() then reads the band and both tables from it again. The two
 * dialogs run through showReferral and showTreatment, which use the runDialog hook in place of
 * exec() when it is set.
 */
#include "FollowUpForm.h"

#include "FollowUpParts.h"
#include "ReferralDialog.h"
#include "TreatmentDialog.h"
#include "platform/Interaction.h"
#include "platform/SqlQuery.h"
#include "platform/ThaiCalendar.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/FormParts.h"
#include "records/Schema.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora {

namespace pap = db::pap_tran;
namespace refer = db::refer_tran;
namespace activity = db::pap_activity;
// v_all_pt names its columns as its first part, the population register, does.
namespace person = db::pop_tran;
using followup::button;

namespace {

// A row of buttons, each running its action.
QHBoxLayout* actionRow(QWidget* parent,
                       std::initializer_list<QPair<QString, std::function<void()>>> actions) {
    // Each connection uses parent as its context, so it is dropped when the parent is destroyed.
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

// A read-only table whose selection is one whole row, so currentRow() names the record that edit
// and delete act on.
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

// Sets the table's size to the row count and replaces every cell, so rows left over from an
// earlier, longer list disappear.
void fill(QTableWidget* t, const QVector<QVariantMap>& rows, const QStringList& fields) {
    t->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < fields.size(); ++c) {
            // For the TR_DATE column the stored value is passed through dateFromDb and then
            // thaiDateShort; every other column shows the value as plain text.
            const QString& f = fields[c];
            // Referrals and activities both name their date TR_DATE.
            const QString text = f == refer::TR_DATE ? thaiDateShort(dateFromDb(rows[r].value(f)))
                                                     : rows[r].value(f).toString();
            t->setItem(r, c, new QTableWidgetItem(text));
        }
    t->resizeColumnsToContents();
    // Selects the first row only when there is no current row, so an existing current row is left
    // as it is across a refresh.
    if (t->rowCount() > 0 && t->currentRow() < 0)
        t->selectRow(0);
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
    // The filter lets eventFilter see focus leaving the two search boxes.
    m_papNo->installEventFilter(this);
    m_name = new QLineEdit(head);
    m_name->setObjectName(QStringLiteral("nameBox"));
    m_name->installEventFilter(this);
    auto* findNo = button(QStringLiteral("..."), head);
    findNo->setToolTip(QStringLiteral("ค้นหา Pap no"));
    // Searches with the trimmed text, then refreshes whether or not anyone was chosen, so the band
    // always matches the logic.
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
    // The order of these captions must match the order of values in refresh(), because both are
    // indexed by the same i.
    const char* captions[6] = {"Date Obtain",  "Age",     "ชื่อ-นามสกุล",
                               "หน่วยป้ายสเมียร์", "วดป.เกิด", "เลขที่บัตรประชาชน"};
    for (int i = 0; i < 6; ++i) {
        // Two label/box pairs go on each row: row 1 + i/2, label column (i%2)*2. For example, i=3
        // goes to row 2, with its label in column 2 and its box in column 3.
        g->addWidget(boxLabel(QString::fromUtf8(captions[i]), head), 1 + i / 2, (i % 2) * 2);
        m_band[i] = shownBox(head);
        g->addWidget(m_band[i], 1 + i / 2, (i % 2) * 2 + 1);
    }
    auto* close = button(QStringLiteral("กลับ\nหน้าจอหลัก"), head);
    close->setMinimumHeight(44);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* history = button(QStringLiteral("ประวัติรับบริการ"), head);
    connect(history, &QPushButton::clicked, this, [this] { m_logic.history(); });
    // The close button spans rows 0 and 1 of column 4; history sits under it in row 2.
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
                                          // Passes the selected row, which is -1 when nothing is
                                          // selected, and then refreshes both tables and the band.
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
    // Lets Enter move focus through the form's fields.
    EnterMovesFocus::install(this);
    // Fills the band and the lists before anyone is chosen.
    refresh();
}

void FollowUpForm::refresh() {
    // The values are in the same order as the captions in the constructor.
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

// A search started here can open a search dialog, and that dialog takes focus and sends another
// FocusOut. The guard is active during the search, so that second event does not start a second
// search.
bool FollowUpForm::eventFilter(QObject* watched, QEvent* event) {
    // Leaving a search box with text in it searches, every time.
    if (event->type() == QEvent::FocusOut && (watched == m_papNo || watched == m_name) &&
        !m_leaveGuard.active()) {
        auto* box = static_cast<QLineEdit*>(watched);
        const QString text = box->text().trimmed();
        // The band and lists are refreshed only when run() returns true.
        if (!text.isEmpty() && m_leaveGuard.run([&] {
                if (box == m_papNo)
                    m_logic.chooseByNumber(text);
                else
                    m_logic.chooseByName(text);
            }))
            refresh();
    }
    // The event is always passed on, so the box still loses focus normally.
    return QDialog::eventFilter(watched, event);
}

void FollowUpForm::keyPressEvent(QKeyEvent* event) {
    // F10 closes the form the same way the close button does.
    if (event->key() == Qt::Key_F10) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FollowUpForm::addReferral() {
    // The refresh runs even when the start is refused (for example, on a file open only for
    // reading), so the lists always show the stored rows.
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

// ---- the dialogs ----

bool FollowUpForm::showReferral(const QString& title) {
    ReferralDialog d(m_dm, m_logic, title, this);
    // When the runDialog hook is set, its result is returned as it is, and cancelReferral is not
    // called here.
    if (runDialog)
        return runDialog(d);
    const bool saved = d.exec() == QDialog::Accepted;
    // A dialog closed without OK leaves a pending referral, which cancelReferral discards.
    if (!saved)
        m_logic.cancelReferral();
    return saved;
}

bool FollowUpForm::showTreatment(const QString& title) {
    TreatmentDialog d(m_dm, m_logic, title, this);
    // Unlike the referral dialog, the treatment dialog writes its own rows. Because of that,
    // finishActivity runs after either path, whether the dialog was saved or not.
    const bool saved = runDialog ? runDialog(d) : d.exec() == QDialog::Accepted;
    m_logic.finishActivity();  // whatever is still pending goes
    return saved;
}

}  // namespace velmora
