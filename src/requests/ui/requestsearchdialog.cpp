/*
 * Builds the shared frame of the search dialogs: a criteria widget, a row of four command buttons
 * and a lazily read result grid. Subclasses supply the criteria, the search, sorting and the
 * current row through pure virtual hooks, and build wires the buttons, the F-keys and the grid's
 * signals to those hooks. A search or a title click first reads the criteria into the subclass,
 * and only a successful search or a sortable column redraws the list. The row count in the footer
 * arrives later than the rows.
 */
#include "requestsearchdialog.h"

#include "core/interaction.h"
#include "core/searchlogic.h"
#include "core/ui/entermovesfocus.h"
#include "core/ui/searchkeys.h"
#include "core/ui/lazyrowmodel.h"
#include "core/ui/lazyrowmodelgrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

RequestSearchDialog::RequestSearchDialog(Interaction& ui, QWidget* parent)
    : QDialog(parent), m_ui(ui) {}

void RequestSearchDialog::build(QWidget* criteria, SearchResult& result,
                                const QVector<SearchColumn>& columns, int footerColumn,
                                int frozenColumns) {
    auto* searchButton = new QPushButton(QStringLiteral("F6:ค้นหา        "), this);
    auto* clearButton = new QPushButton(QStringLiteral("F2:ล้างข้อความ"), this);
    auto* okButton = new QPushButton(QStringLiteral("F4:OK"), this);
    auto* cancelButton = new QPushButton(QStringLiteral("F5:กลับหน้าจอหลัก"), this);
    // With auto-default off, no button becomes the dialog's default when it takes focus, so Enter
    // in a field does not press a button.
    for (QPushButton* b : {searchButton, clearButton, okButton, cancelButton})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(searchButton);
    buttons->addWidget(clearButton);
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);

    m_model = new LazyRowModel(result, columns, this);
    m_grid = new LazyRowGrid(m_model, footerColumn, this);
    QTableView* view = m_grid->view();
    for (int c = 0; c < columns.size(); ++c) {
        const QString& field = columns[c].field;
        const bool narrow = field == QLatin1String("is_pop") || field == QLatin1String("AGE");
        // Widths in pixels: full_name 200, is_pop and AGE 55, every other column 120.
        view->setColumnWidth(c, field == QLatin1String("full_name") ? 200 : narrow ? 55 : 120);
    }
    m_grid->setFrozenColumns(frozenColumns);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(criteria);
    layout->addLayout(buttons);
    layout->addWidget(m_grid, 1);

    connect(searchButton, &QPushButton::clicked, this, &RequestSearchDialog::search);
    connect(clearButton, &QPushButton::clicked, this, &RequestSearchDialog::clearTexts);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // A chosen row is made current before accept, so the subclass's chosen() reads the picked row
    // and not the previous one.
    connect(m_grid, &LazyRowGrid::rowChosen, this, [this](int row) {
        setCurrent(row);
        accept();
    });
    connect(m_grid, &LazyRowGrid::currentRowChanged, this, [this](int row) { setCurrent(row); });
    // The criteria are read before sorting so the sort uses what the controls hold now; a column
    // that does not sort leaves the list as it is.
    connect(m_grid, &LazyRowGrid::titleClicked, this, [this](int column) {
        readCriteria();
        if (sortByColumn(column))
            showResult();
    });
    connect(m_model, &LazyRowModel::failed, this, [this](const QString& m) { m_ui.errorBox(m); });
    EnterMovesFocus::install(this);
    SearchKeys::install(this, [this] { clearTexts(); }, [this] { search(); });
}

void RequestSearchDialog::search() {
    readCriteria();
    if (runSearch())
        showResult();
}

void RequestSearchDialog::showResult() {
    // The model is reloaded before the grid's current row is set, so the row exists when it is
    // selected.
    m_model->reload();
    m_grid->setCurrentRow(current());
    // The footer is blanked so the previous count is not shown while the new one is pending.
    m_grid->setFooterText(QString());
    // The rows show at once; the count follows when the database has it.
    searchLogic().countLater(this, [this](qsizetype n) { m_grid->setFooterText(QString::number(n)); });
}

}  // namespace velmora
