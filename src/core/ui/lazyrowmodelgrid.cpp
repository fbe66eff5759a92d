#include "lazyrowmodelgrid.h"

#include "lazyrowmodel.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

// Draws the footer text inside the footer column, following it as columns resize or scroll.
class LazyRowGrid::Footer : public QWidget {
public:
    Footer(LazyRowGrid* grid) : QWidget(grid), m_grid(grid) {
        setFixedHeight(fontMetrics().height() + 8);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().button());
        QHeaderView* header = m_grid->m_view->horizontalHeader();
        const int x = m_grid->m_view->viewport()->x() +
                      header->sectionViewportPosition(m_grid->m_footerColumn);
        const int w = header->sectionSize(m_grid->m_footerColumn);
        p.setPen(palette().buttonText().color());
        p.drawText(QRect(x + 4, 0, std::max(w - 8, 0), height()), Qt::AlignVCenter | Qt::AlignLeft,
                   m_grid->m_footerText);
    }

private:
    LazyRowGrid* m_grid;
};

LazyRowGrid::LazyRowGrid(LazyRowModel* model, int footerColumn, QWidget* parent)
    : QWidget(parent), m_view(new QTableView(this)), m_footerColumn(footerColumn) {
    m_footer = new Footer(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addWidget(m_footer);

    m_view->setModel(model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->horizontalHeader()->setSectionsClickable(true);
    m_view->horizontalHeader()->setHighlightSections(false);

    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &LazyRowGrid::titleClicked);
    connect(m_view, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { emit rowChosen(index.row()); });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { emit currentRowChanged(current.row()); });
    const auto repaintFooter = [this] { m_footer->update(); };
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this, repaintFooter);
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaintFooter);
}

void LazyRowGrid::setFooterText(const QString& text) {
    m_footerText = text;
    m_footer->update();
}

int LazyRowGrid::currentRow() const {
    return m_view->currentIndex().row();
}

void LazyRowGrid::setCurrentRow(int row) {
    if (row < 0 || row >= m_view->model()->rowCount())
        return;
    m_view->setCurrentIndex(m_view->model()->index(row, 0));
}

}  // namespace velmora
