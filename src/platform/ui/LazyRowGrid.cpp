#include "LazyRowGrid.h"

#include "LazyRowModel.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

namespace {
void setUpView(QTableView* view) {
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setSectionsClickable(true);
    view->horizontalHeader()->setHighlightSections(false);
    // Pixel steps keep the frozen view's rows level with the grid's at every scroll position.
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}
}  // namespace

// The grid's table view. With frozen columns it carries a second view over its left edge that
// shows only those columns and never scrolls sideways, so they stay in sight.
class LazyRowGrid::GridView : public QTableView {
public:
    explicit GridView(QWidget* parent) : QTableView(parent) {}

    int frozen() const { return m_frozenCount; }
    QTableView* frozenView() const { return m_frozen; }
    int frozenWidth() const {
        int w = 0;
        for (int c = 0; c < m_frozenCount; ++c)
            w += columnWidth(c);
        return w;
    }

    void setFrozen(int n) {
        n = std::max(n, 0);
        if (n == m_frozenCount)
            return;
        m_frozenCount = n;
        if (n == 0) {
            delete m_frozen;
            m_frozen = nullptr;
            return;
        }
        if (!m_frozen)
            createFrozen();
        showFrozenColumns();
        placeFrozen();
    }

    // Keeps the frozen view's columns as wide as the grid's and its place over the grid.
    void syncColumn(int column) {
        if (!m_frozen || column >= m_frozenCount)
            return;
        m_frozen->setColumnWidth(column, columnWidth(column));
        placeFrozen();
    }

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override {
        if (!m_frozen || !index.isValid()) {
            QTableView::scrollTo(index, hint);
            return;
        }
        const int sideways = horizontalScrollBar()->value();
        QTableView::scrollTo(index, hint);
        if (index.column() < m_frozenCount) {
            // A frozen cell is always in sight: only the rows move.
            horizontalScrollBar()->setValue(sideways);
            return;
        }
        // A cell that went under the frozen columns comes out to their right.
        const int x = columnViewportPosition(index.column());
        if (x < frozenWidth())
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + x - frozenWidth());
    }

protected:
    void updateGeometries() override {
        QTableView::updateGeometries();
        placeFrozen();
    }

private:
    void createFrozen() {
        m_frozen = new QTableView(this);
        setUpView(m_frozen);
        m_frozen->setModel(model());
        m_frozen->setSelectionModel(selectionModel());
        m_frozen->setFocusPolicy(Qt::NoFocus);  // the keyboard stays with the grid
        m_frozen->verticalHeader()->hide();
        m_frozen->setFrameShape(QFrame::NoFrame);
        m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
        viewport()->stackUnder(m_frozen);
        setHorizontalScrollMode(ScrollPerPixel);

        // Rows move together whichever view scrolls (the wheel over the frozen columns too).
        connect(verticalScrollBar(), &QScrollBar::valueChanged, m_frozen->verticalScrollBar(),
                &QScrollBar::setValue);
        connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
                &QScrollBar::setValue);
        // A frozen title dragged wider widens the grid's column, which is then copied back.
        connect(m_frozen->horizontalHeader(), &QHeaderView::sectionResized, this,
                [this](int column, int, int size) {
                    if (column < m_frozenCount && columnWidth(column) != size)
                        setColumnWidth(column, size);
                });
        // The model may gain columns only on a reset; the hidden ones stay hidden then.
        connect(model(), &QAbstractItemModel::modelReset, m_frozen,
                [this] { showFrozenColumns(); });
        m_frozen->show();
    }

    void showFrozenColumns() {
        for (int c = 0; c < model()->columnCount(); ++c) {
            m_frozen->setColumnHidden(c, c >= m_frozenCount);
            if (c < m_frozenCount)
                m_frozen->setColumnWidth(c, columnWidth(c));
        }
    }

    void placeFrozen() {
        if (!m_frozen)
            return;
        m_frozen->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), frozenWidth(),
                              viewport()->height() + horizontalHeader()->height());
        m_frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
    }

    QTableView* m_frozen = nullptr;
    int m_frozenCount = 0;
};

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
        GridView* view = m_grid->m_view;
        const int column = m_grid->m_footerColumn;
        // A frozen column does not scroll: its place is the one it has before any scrolling.
        const int position = column < view->frozen()
                                 ? view->horizontalHeader()->sectionPosition(column)
                                 : view->horizontalHeader()->sectionViewportPosition(column);
        const int x = view->viewport()->x() + position;
        const int w = view->horizontalHeader()->sectionSize(column);
        p.setPen(palette().buttonText().color());
        p.drawText(QRect(x + 4, 0, std::max(w - 8, 0), height()), Qt::AlignVCenter | Qt::AlignLeft,
                   m_grid->m_footerText);
    }

private:
    LazyRowGrid* m_grid;
};

LazyRowGrid::LazyRowGrid(LazyRowModel* model, int footerColumn, QWidget* parent)
    : QWidget(parent), m_view(new GridView(this)), m_footerColumn(footerColumn) {
    m_footer = new Footer(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addWidget(m_footer);

    m_view->setModel(model);
    setUpView(m_view);

    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &LazyRowGrid::titleClicked);
    connect(m_view, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { emit rowChosen(index.row()); });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { emit currentRowChanged(current.row()); });
    const auto repaintFooter = [this] { m_footer->update(); };
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        m_view->syncColumn(column);
        m_footer->update();
    });
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaintFooter);
}

void LazyRowGrid::setFooterText(const QString& text) {
    m_footerText = text;
    m_footer->update();
}

void LazyRowGrid::setFrozenColumns(int n) {
    m_view->setFrozen(n);
    QTableView* frozen = m_view->frozenView();
    if (!frozen)
        return;
    // The frozen view is made once; what its titles and rows do is what the grid's do.
    if (frozen->property("velmoraConnected").toBool())
        return;
    frozen->setProperty("velmoraConnected", true);
    connect(frozen->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &LazyRowGrid::titleClicked);
    connect(frozen, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { emit rowChosen(index.row()); });
}

QTableView* LazyRowGrid::view() const {
    return m_view;
}

int LazyRowGrid::frozenColumns() const {
    return m_view->frozen();
}

QTableView* LazyRowGrid::frozenView() const {
    return m_view->frozenView();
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
