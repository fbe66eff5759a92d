/*
 * Tests the frozen columns of LazyRowGrid over a LazyRowModel that reads a SearchResult in
 * batches. The frozen view is a second table sharing the main view's model and selection model; it
 * shows only the first columns and sits at the main viewport's left edge. It must hold still under
 * horizontal scrolling, follow vertical scrolling in either direction, and report its clicks,
 * double-clicks and header clicks through the grid's signals. It must also keep its columns across
 * a reload. The test calls processEvents after each change, before reading positions.
 */
#include "platform/SearchResult.h"
#include "platform/SqlQuery.h"
#include "platform/ui/LazyRowGrid.h"
#include "platform/ui/LazyRowModel.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace velmora;
using velmora::test::TestDb;

namespace {
// 300 rows of ten columns C0..C9 holding "r<row>c<column>".
QVector<SearchColumn> tenColumns(TestDb& t) {
    // Each value is the expression 'r' || n || 'c<column>', so row 300 in column 0 holds "r300c0".
    QStringList defs, values;
    QVector<SearchColumn> columns;
    for (int c = 0; c < 10; ++c) {
        defs << QString("C%1 VARCHAR(10)").arg(c);
        values << QString("'r' || n || 'c%1'").arg(c);
        columns.push_back({QString("Title %1").arg(c), QString("C%1").arg(c)});
    }
    SqlQuery(t.db(), "CREATE TABLE t (N INTEGER, " + defs.join(", ") + ")").exec();
    // The recursive CTE yields n from 1 to 300, one inserted row each.
    SqlQuery(t.db(),
             "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 300) "
             "INSERT INTO t SELECT n, " +
                 values.join(", ") + " FROM c")
        .exec();
    return columns;
}
}  // namespace

TEST(LazyRowGrid, FrozenColumnsStayInSightAndShareRowsAndSelection) {
    TestDb t;
    const QVector<SearchColumn> columns = tenColumns(t);
    SearchResult result;
    result.open(t.db(), {QStringLiteral("*"), QStringLiteral("t"),
                         SearchCondition(SqlDialect::forDatabase(t.db())), QStringLiteral("N")});
    LazyRowModel model(result, columns);
    LazyRowGrid grid(&model, 1);
    QSignalSpy titles(&grid, &LazyRowGrid::titleClicked);
    QSignalSpy chosen(&grid, &LazyRowGrid::rowChosen);
    QTableView* view = grid.view();
    // No frozen view exists until columns are frozen.
    EXPECT_EQ(grid.frozenView(), nullptr);
    grid.setFrozenColumns(3);
    for (int c = 0; c < 10; ++c)
        view->setColumnWidth(c, 120);  // widened after freezing
    grid.resize(500, 300);
    grid.show();
    QApplication::processEvents();

    QTableView* frozen = grid.frozenView();
    ASSERT_NE(frozen, nullptr);
    EXPECT_EQ(frozen->model(), view->model());
    EXPECT_EQ(frozen->selectionModel(), view->selectionModel());
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(frozen->isColumnHidden(c), c >= 3) << c;
    EXPECT_EQ(frozen->columnWidth(2), 120);
    EXPECT_EQ(frozen->width(), 360);
    // The frozen view starts where the main viewport starts, so it covers the main view's first
    // columns.
    EXPECT_EQ(frozen->x(), view->viewport()->x());

    // Sideways: the grid's own columns move off to the left, the frozen ones stay put.
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    // Scrolled past the 360 pixels the frozen columns cover, so column 0 of the main view is off
    // to the left.
    EXPECT_GT(view->horizontalScrollBar()->value(), 360);
    EXPECT_LT(view->columnViewportPosition(0), 0);
    EXPECT_EQ(frozen->columnViewportPosition(0), 0);
    // Column 2 starts at 240, which is two columns of 120.
    EXPECT_EQ(frozen->columnViewportPosition(2), 240);
    EXPECT_EQ(frozen->x(), view->viewport()->x());
    EXPECT_TRUE(frozen->isVisible());

    // Up and down: both views show the same rows, whichever one scrolls (rows read as needed).
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    QApplication::processEvents();
    // Reaching the bottom makes the model fetch beyond its first batch.
    EXPECT_GT(model.rowCount(), int(SearchResult::kBatch));
    EXPECT_GT(view->rowAt(0), 100);
    EXPECT_EQ(frozen->rowAt(0), view->rowAt(0));
    EXPECT_EQ(frozen->rowViewportPosition(view->rowAt(0)),
              view->rowViewportPosition(view->rowAt(0)));
    // This scrolls the frozen view rather than the main one, to check that syncing works in the
    // other direction.
    frozen->verticalScrollBar()->setValue(40);
    QApplication::processEvents();
    EXPECT_EQ(view->verticalScrollBar()->value(), 40);
    EXPECT_EQ(frozen->rowAt(0), view->rowAt(0));

    // A click on a frozen cell picks the row for both views without scrolling sideways.
    const int sideways = view->horizontalScrollBar()->value();
    // The row under y 20 in the frozen view, clicked in column 1.
    const int row = frozen->rowAt(20);
    QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {},
                      QPoint(frozen->columnViewportPosition(1) + 5, 20));
    EXPECT_EQ(grid.currentRow(), row);
    EXPECT_TRUE(view->selectionModel()->isRowSelected(row, {}));
    // Selecting through the frozen view must not scroll the main view sideways.
    EXPECT_EQ(view->horizontalScrollBar()->value(), sideways);
    QTest::mouseDClick(frozen->viewport(), Qt::LeftButton, {},
                       QPoint(frozen->columnViewportPosition(1) + 5, 20));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), row);
    QTest::mouseClick(frozen->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(frozen->columnViewportPosition(1) + 5, 5));
    ASSERT_EQ(titles.size(), 1);
    // The header click reports the column's index, here 1.
    EXPECT_EQ(titles.at(0).at(0).toInt(), 1);

    // A new search keeps the frozen columns and their widths.
    result.open(t.db(),
                {QStringLiteral("*"), QStringLiteral("t"),
                 SearchCondition(SqlDialect::forDatabase(t.db())), QStringLiteral("N DESC")});
    // The search is reopened in descending order, so after the reload row 0 is N = 300.
    model.reload();
    QApplication::processEvents();
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(frozen->isColumnHidden(c), c >= 3) << c;
    EXPECT_EQ(frozen->model()->data(frozen->model()->index(0, 0)).toString(), "r300c0");
    EXPECT_EQ(frozen->width(), 360);

    // Setting zero frozen columns removes the frozen view.
    grid.setFrozenColumns(0);
    EXPECT_EQ(grid.frozenView(), nullptr);
}
