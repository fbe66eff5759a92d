/*
 * Assembles the shared search dialog around a SearchLogic: build() lays out the criteria widget,
 * the command buttons and a lazily filled grid over the logic's result, then wires grid, model and
 * keys back to the logic. A search or a column sort first calls the subclass's readCriteria, then
 * asks the logic, and redraws through showResult only when the logic reports success. Every move
 * of the grid's current row is pushed into the logic, so chosen() reads the row the user is on.
 * build must run before any other method, since m_logic, m_model and m_grid start null.
 */
#include "SearchDialog.h"

#include "EnterMovesFocus.h"
#include "LazyRowGrid.h"
#include "LazyRowModel.h"
#include "SearchKeys.h"
#include "platform/Interaction.h"
#include "platform/SearchLogic.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

SearchDialog::SearchDialog(Interaction& ui, QWidget* parent) : QDialog(parent), m_ui(ui) {}

void SearchDialog::build(QWidget* criteria, SearchLogic& logic,
                         const QVector<SearchColumn>& columns, const Grid& grid,
                         Commands commands) {
    m_logic = &logic;
    // In SearchBar mode the criteria widget sits above a row of its own buttons; otherwise it
    // opens the button row with stretch factor 1, ahead of OK and Cancel.
    const bool searchBar = commands == Commands::SearchBar;
    auto* buttons = new QHBoxLayout;
    if (searchBar) {
        auto* searchButton = new QPushButton(QStringLiteral("F6:ค้นหา        "), this);
        auto* clearButton = new QPushButton(QStringLiteral("F2:ล้างข้อความ"), this);
        for (QPushButton* b : {searchButton, clearButton}) {
            // With autoDefault off, a focused button does not become the default, so Enter does
            // not press it.
            b->setAutoDefault(false);
            buttons->addWidget(b);
        }
        connect(searchButton, &QPushButton::clicked, this, &SearchDialog::search);
        connect(clearButton, &QPushButton::clicked, this, &SearchDialog::clearTexts);
    } else {
        buttons->addWidget(criteria, 1);
    }
    auto* okButton =
        new QPushButton(searchBar ? QStringLiteral("F4:OK") : QStringLiteral("OK"), this);
    auto* cancelButton = new QPushButton(
        searchBar ? QStringLiteral("F5:กลับหน้าจอหลัก") : QStringLiteral("Cancel"), this);
    buttons->addStretch();
    for (QPushButton* b : {okButton, cancelButton}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }

    m_model = new LazyRowModel(logic.result(), columns, this);
    m_grid = new LazyRowGrid(m_model, grid.footerColumn, this);
    QTableView* view = m_grid->view();
    // Without given widths, each column is sized by its field: 200 for full_name, 55 for a narrow
    // column, 120 otherwise. Given widths set only that many columns, and the last section
    // stretches.
    if (grid.widths.isEmpty()) {
        for (int c = 0; c < columns.size(); ++c) {
            const SearchColumn& column = columns[c];
            view->setColumnWidth(c, column.field == QLatin1String("full_name") ? 200
                                    : column.narrow                            ? 55
                                                                               : 120);
        }
    } else {
        for (int c = 0; c < grid.widths.size(); ++c)
            view->setColumnWidth(c, grid.widths[c]);
        view->horizontalHeader()->setStretchLastSection(true);
    }
    m_grid->setFrozenColumns(grid.frozenColumns);

    auto* layout = new QVBoxLayout(this);
    if (searchBar)
        layout->addWidget(criteria);
    layout->addLayout(buttons);
    layout->addWidget(m_grid, 1);

    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The chosen row is made current before accepting, so chosen() and execForOpener return that
    // row.
    connect(m_grid, &LazyRowGrid::rowChosen, this, [this](int row) {
        m_logic->setCurrent(row);
        accept();
    });
    connect(m_grid, &LazyRowGrid::currentRowChanged, this,
            [this](int row) { m_logic->setCurrent(row); });
    // The on-screen criteria are read into the logic first, so the sort runs with what is shown;
    // the grid redraws only when sortByColumn returns true.
    connect(m_grid, &LazyRowGrid::titleClicked, this, [this](int column) {
        readCriteria();
        if (m_logic->sortByColumn(column))
            showResult();
    });
    connect(m_model, &LazyRowModel::failed, this, [this](const QString& m) { m_ui.errorBox(m); });
    EnterMovesFocus::install(this);
    // Without the search bar, empty callbacks leave F2 and F6 to the controls, while F4 and F5
    // still accept and reject.
    if (searchBar)
        SearchKeys::install(
            this, [this] { clearTexts(); }, [this] { search(); });
    else
        SearchKeys::install(this, {}, {});
}

void SearchDialog::search() {
    readCriteria();
    if (m_logic->search())
        showResult();
}

void SearchDialog::clearTexts() {
    m_logic->clear();
    clearCriteria();
}

QVariantMap SearchDialog::chosen() {
    return m_logic->chosen();
}

std::optional<QVariantMap> SearchDialog::execForOpener() {
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return chosen();
}

// The old count is cleared first, so it never shows under the new rows while the new count is
// pending.
void SearchDialog::showResult() {
    m_model->reload();
    m_grid->setCurrentRow(m_logic->current());
    m_grid->setFooterText(QString());
    // The rows show at once; the count follows when the database has it.
    m_logic->countLater(this, [this](qsizetype n) { m_grid->setFooterText(QString::number(n)); });
}

}  // namespace velmora
