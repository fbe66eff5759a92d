/*
 * Builds a read-only view of one request from RequestViewDialogLogic. Two checkable buttons switch
 * a QStackedWidget between the request page and the result page, and each page is laid out from
 * one of the logic's field lists. buildPage makes a read-only line edit or text box per field and
 * records it by key in m_valueWidgets. openRequest then loads the logic, shows only the tabs it
 * allows, selects the first tab and copies every value into those widgets.
 */
#include "RequestViewDialog.h"

#include "platform/ui/EditColor.h"
#include "records/Schema.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStringList>
#include <QVBoxLayout>

namespace velmora {

RequestViewDialog::RequestViewDialog(DataModule& dm, Interaction& ui, QWidget* parent)
    : QDialog(parent), m_logic(dm, ui) {
    setWindowTitle(RequestViewDialogLogic::kCaption);
    auto* layout = new QVBoxLayout(this);

    // Tabs drawn as buttons, one pressed at a time.
    auto* tabs = new QHBoxLayout;
    // A QButtonGroup is exclusive by default, so checking one button unchecks the other. The
    // button ids 0 and 1 equal the page indexes, which lets idClicked drive setCurrentIndex
    // directly.
    auto* group = new QButtonGroup(this);
    const QString captions[2] = {RequestViewDialogLogic::kRequestTabCaption,
                                 RequestViewDialogLogic::kResultTabCaption};
    for (int i = 0; i < 2; ++i) {
        auto* button = new QPushButton(captions[i], this);
        button->setCheckable(true);
        button->setMinimumHeight(30);
        group->addButton(button, i);
        tabs->addWidget(button);
        m_tabButtons[i] = button;
    }
    tabs->addStretch();
    layout->addLayout(tabs);

    m_pages = new QStackedWidget(this);
    m_pages->addWidget(buildPage(RequestViewDialogLogic::requestFields()));
    m_pages->addWidget(buildPage(RequestViewDialogLogic::resultFields()));
    layout->addWidget(m_pages, 1);
    connect(group, &QButtonGroup::idClicked, m_pages, &QStackedWidget::setCurrentIndex);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setMinimumWidth(90);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    resize(920, 760);
}

namespace {
// Long single-line texts take the whole width; the others sit two to a row.
bool isWide(const ViewField& f) {
    static const QStringList wide = {
        QStringLiteral("full_addr"), QStringLiteral("full_law_addr"), QStringLiteral("reason"),
        QStringLiteral("last_pap"),  db::pap_lab::HOSPITAL_LAB_NAME,  QStringLiteral("adeq_name"),
        QStringLiteral("cate_name"), QStringLiteral("recom_name")};
    return f.multiline || wide.contains(f.key);
}
}  // namespace

QWidget* RequestViewDialog::buildPage(const QVector<ViewField>& fields) {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    int row = 0;
    int column = 0;  // 0: left half free, 3: right half free
    for (const ViewField& f : fields) {
        const bool wide = isWide(f);
        // A wide field never shares a row, so a half-filled row is closed first. Example: a narrow
        // field lands at row 0, column 0, and leaves column at 3. A wide field after it then moves
        // to row 1, column 0.
        if (wide && column != 0) {
            ++row;
            column = 0;
        }
        if (!f.caption.isEmpty()) {
            auto* label = new QLabel(f.caption, page);
            grid->addWidget(label, row, column,
                            (f.multiline ? Qt::AlignTop : Qt::AlignVCenter) | Qt::AlignRight);
        }
        QWidget* value = nullptr;
        if (f.multiline) {
            auto* box = new QPlainTextEdit(page);
            box->setReadOnly(true);
            box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // Item lists and notes get two lines, the adequacy and category lines four.
            const int lines = f.caption.isEmpty() ? 4 : 2;
            box->setFixedHeight(box->fontMetrics().lineSpacing() * lines + 12);
            value = box;
        } else {
            auto* edit = new QLineEdit(page);
            edit->setReadOnly(true);
            value = edit;
        }
        setEditColor(value, false);
        m_valueWidgets.insert(f.key, value);
        // Each half is label, value and suffix, in columns 0 to 2 or 3 to 5. A wide value spans
        // columns 1 to 4, and without a suffix it also takes the suffix column. Example: a narrow
        // right-half field with no suffix starts at column 4 with span 2.
        const int span = wide ? 4 : 1;
        grid->addWidget(value, row, column + 1, 1, f.suffix.isEmpty() ? span + 1 : span);
        if (!f.suffix.isEmpty())
            grid->addWidget(new QLabel(f.suffix, page), row, column + 1 + span);
        // After a wide field or a right-half field the next field starts a new row; otherwise it
        // goes in the right half.
        if (wide || column == 3) {
            ++row;
            column = 0;
        } else {
            column = 3;
        }
    }
    // An empty stretching row below the last field keeps the fields at the top.
    grid->setRowStretch(row + 1, 1);
    return page;
}

void RequestViewDialog::openRequest(const QString& trNo, RequestViewDialogLogic::Mode mode) {
    m_logic.open(trNo, mode);
    // The logic decides which tabs show for the opened mode. The first tab's button is checked by
    // hand because setCurrentIndex alone does not touch the buttons.
    m_tabButtons[RequestViewDialogLogic::RequestTab]->setVisible(m_logic.requestTabVisible());
    m_tabButtons[RequestViewDialogLogic::ResultTab]->setVisible(m_logic.resultTabVisible());
    const int first = m_logic.firstTab();
    m_tabButtons[first]->setChecked(true);
    m_pages->setCurrentIndex(first);
    showValues();
}

int RequestViewDialog::currentTab() const {
    return m_pages->currentIndex();
}

void RequestViewDialog::showValues() {
    for (auto it = m_valueWidgets.constBegin(); it != m_valueWidgets.constEnd(); ++it) {
        const QString text = m_logic.value(it.key());
        if (auto* edit = qobject_cast<QLineEdit*>(it.value())) {
            edit->setText(text);
            // The cursor goes back to the start so that long texts show their beginning.
            edit->setCursorPosition(0);
        } else if (auto* box = qobject_cast<QPlainTextEdit*>(it.value())) {
            box->setPlainText(text);
        }
    }
}

}  // namespace velmora
