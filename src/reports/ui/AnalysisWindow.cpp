/*
 * Builds the widgets the analysis windows share and links them to their actions.
 * beginAnalysisWindow gives the dialog its vertical layout and places the heading and criteria
 * bands on top, with print and CSV wired to the callbacks. addFiguresRead adds the background-read
 * band under them and closes the window when a read ends without figures. The rest assembles and
 * fills the summary grid, the chart beside it and the drill-down panel under it. askPrintLevel and
 * printChosenLevel choose between printing the summary and printing the drilled rows.
 */
#include "AnalysisWindow.h"

#include "platform/SearchResult.h"
#include "platform/ui/BackgroundRead.h"
#include "platform/ui/ChartView.h"
#include "platform/ui/LazyRowGrid.h"
#include "platform/ui/LazyRowModel.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora {

AnalysisBands addAnalysisBands(QDialog* window, QVBoxLayout* layout) {
    AnalysisBands b;
    auto* band = new QWidget(window);
    // The band paints its own background only with autoFillBackground. Without it the white
    // palette colour would not show.
    band->setAutoFillBackground(true);
    QPalette white = band->palette();
    white.setColor(QPalette::Window, Qt::white);
    band->setPalette(white);
    auto* bandLayout = new QHBoxLayout(band);
    b.heading = new QLabel(band);
    b.heading->setWordWrap(true);
    QFont big = b.heading->font();
    // Half again the current size, e.g. 10 pt becomes 15 pt.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    b.heading->setFont(big);
    // Stretch 1 gives the heading the spare width and pushes the buttons to the right.
    bandLayout->addWidget(b.heading, 1);
    b.print = new QPushButton(QStringLiteral("พิมพ์ทางเครื่องพิมพ์"), band);
    b.csv = new QPushButton(QStringLiteral("บันทึกเป็น CSV"), band);
    b.close = new QPushButton(QStringLiteral("กลับหน้าจอหลัก"), band);
    for (QPushButton* button : {b.print, b.csv, b.close}) {
        // In a QDialog, push buttons default to autoDefault, so Enter could trigger print, CSV or
        // close. Turning it off avoids that.
        button->setAutoDefault(false);
        bandLayout->addWidget(button);
    }
    layout->addWidget(band);
    // Closing goes through reject, so the dialog ends as cancelled.
    QObject::connect(b.close, &QPushButton::clicked, window, &QDialog::reject);

    auto* criteriaRow = new QHBoxLayout;
    criteriaRow->addWidget(new QLabel(QStringLiteral("เ งื่ อ น ไ ข ข้ อ มู ล"), window));
    b.criteria = new QLabel(window);
    b.criteria->setWordWrap(true);
    criteriaRow->addWidget(b.criteria, 1);
    layout->addLayout(criteriaRow);
    return b;
}

AnalysisBands beginAnalysisWindow(QDialog* window, const QString& caption,
                                  const std::function<void()>& print,
                                  const std::function<void()>& saveCsv) {
    window->setWindowTitle(caption);
    // Created with the window as parent, this becomes the window's layout, so the bands are its
    // first rows.
    auto* layout = new QVBoxLayout(window);
    const AnalysisBands bands = addAnalysisBands(window, layout);
    QObject::connect(bands.print, &QPushButton::clicked, window, print);
    QObject::connect(bands.csv, &QPushButton::clicked, window, saveCsv);
    return bands;
}

BackgroundRead* addFiguresRead(QDialog* window, QVBoxLayout* layout, Interaction& ui,
                               std::function<bool()> hasFigures) {
    auto* read = new BackgroundRead(window, ui);
    layout->addWidget(read->band());
    // The check runs on every finished signal. A window whose read is still busy, or which has
    // figures, stays open.
    QObject::connect(read, &BackgroundRead::finished, window,
                     [window, read, hasFigures = std::move(hasFigures)] {
                         if (!read->busy() && !hasFigures())
                             window->reject();
                     });
    return read;
}

std::optional<bool> askPrintLevel(QPushButton* print, const QString& rowsText) {
    QMenu menu(print->window());
    QAction* summary = menu.addAction(QStringLiteral("พิมพ์ตารางสรุป"));
    QAction* rows = menu.addAction(rowsText);
    // Opens the menu under the button's bottom-left corner and waits for a choice. A dismissed
    // menu returns null, so the result is neither action.
    QAction* chosen = menu.exec(print->mapToGlobal(QPoint(0, print->height())));
    if (chosen == summary)
        return false;
    if (chosen == rows)
        return true;
    return std::nullopt;
}

void printChosenLevel(bool drilled, const std::function<std::optional<bool>()>& choose,
                      const std::function<void(bool drilledDown)>& print) {
    bool drilledDown = false;
    // Without a drilled row, or without a chooser, the summary prints at once. A closed menu
    // prints nothing.
    if (drilled && choose) {
        const std::optional<bool> level = choose();
        if (!level)
            return;
        drilledDown = *level;
    }
    print(drilledDown);
}

void DrillDownPanel::clear() {
    title->setText(QStringLiteral("ดูรายละเอียด"));
    // Reloading the model drops the grid's old rows. The footer is emptied because no count
    // applies.
    model->reload();
    grid->setFooterText(QString());
}

void DrillDownPanel::show(const QString& rowTitle, SearchResult& rows) {
    title->setText(drillDownTitle(rowTitle));
    showDrillDownRows(model, grid, rows);
}

DrillDownPanel addDrillDownPanel(QWidget* parent, LazyRowModel* model, int footerColumn) {
    DrillDownPanel d;
    d.panel = new QWidget(parent);
    auto* layout = new QVBoxLayout(d.panel);
    layout->setContentsMargins(0, 0, 0, 0);
    d.title = new QLabel(QStringLiteral("ดูรายละเอียด"), d.panel);
    layout->addWidget(d.title);
    d.model = model;
    d.grid = new LazyRowGrid(model, footerColumn, d.panel);
    layout->addWidget(d.grid, 1);
    return d;
}

QString drillDownTitle(const QString& rowTitle) {
    return QStringLiteral("ดูรายละเอียด  ") + rowTitle;
}

void showDrillDownRows(LazyRowModel* model, LazyRowGrid* grid, SearchResult& rows) {
    model->reload();
    // The count shows only once the result is open and fully read. For example, 37 rows with
    // nothing more to fetch show "37".
    grid->setFooterText(!rows.isOpen() || rows.canFetchMore() ? QString()
                                                              : QString::number(rows.fetched()));
}

SummaryWithChart addSummaryWithChart(QWidget* parent, int summaryStretch, int chartStretch,
                                     int chartWidth) {
    SummaryWithChart s;
    s.panel = new QWidget(parent);
    auto* layout = new QHBoxLayout(s.panel);
    layout->setContentsMargins(0, 0, 0, 0);
    s.summary = newSummaryTable(s.panel);
    // The stretch factors split the width, e.g. 3 and 2 give the grid three fifths.
    layout->addWidget(s.summary, summaryStretch);
    s.chart = new ChartView(s.panel);
    s.chart->setMinimumWidth(chartWidth);
    layout->addWidget(s.chart, chartStretch);
    return s;
}

void sizeColumns(LazyRowGrid* grid, const QVector<SearchColumn>& columns,
                 const QHash<QString, int>& widths, int otherWidth) {
    for (int c = 0; c < columns.size(); ++c)
        grid->view()->setColumnWidth(c, widths.value(columns[c].field, otherWidth));
}

void sizeColumns(LazyRowGrid* grid, const QVector<int>& widths) {
    // Only the first widths.size() columns change. The others keep their width.
    for (int c = 0; c < widths.size(); ++c)
        grid->view()->setColumnWidth(c, widths[c]);
}

QTableWidget* newSummaryTable(QWidget* parent) {
    auto* table = new QTableWidget(parent);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // The last column takes up the remaining width of the grid.
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

void fillSummaryTable(QTableWidget* table, const QVector<SummaryColumn>& columns,
                      const SummaryTable& t, const QHash<QString, QString>& footers) {
    const bool footerRow = !footers.isEmpty();
    // Blocks the table's signals while it is rebuilt, so handlers such as a selection handler do
    // not see a half-filled table.
    QSignalBlocker quiet(table);
    table->clear();
    table->setColumnCount(int(columns.size()));
    // One extra row for the footers. For example, 5 rows give 6, with the footer at index 5.
    table->setRowCount(int(t.rows.size()) + (footerRow ? 1 : 0));
    QStringList titles;
    for (const SummaryColumn& c : columns)
        titles << c.title;
    table->setHorizontalHeaderLabels(titles);
    const auto place = [&](int r, int c, QTableWidgetItem* item) {
        // Every format except Text aligns right, footers included.
        if (columns[c].format != SummaryColumn::Format::Text)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(r, c, item);
    };
    for (int r = 0; r < t.rows.size(); ++r)
        for (int c = 0; c < columns.size(); ++c)
            place(r, c,
                  new QTableWidgetItem(
                      summaryCellText(t.rows[r].value(columns[c].field), columns[c].format)));
    if (footerRow) {
        const int r = int(t.rows.size());
        // A blank vertical header keeps a row number off the footer row.
        table->setVerticalHeaderItem(r, new QTableWidgetItem(QString()));
        for (int c = 0; c < columns.size(); ++c) {
            auto* item = new QTableWidgetItem(footers.value(columns[c].field));
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
            // Only enabled: the footer row cannot be selected, so it cannot be drilled into.
            item->setFlags(Qt::ItemIsEnabled);
            place(r, c, item);
        }
    }
    // The first column, which holds the value names, gets a fixed 320-pixel width.
    if (!columns.isEmpty())
        table->setColumnWidth(0, 320);
}

}  // namespace velmora
