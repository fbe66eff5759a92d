// What the analysis windows share: the white heading band with its buttons, the criteria band,
// the summary grids with their footer row, the chart beside a summary, the drill-down panel
// under it with the print button's choice between the two, and the widths of the list columns.
#pragma once

#include "reports/PapAnalysisFormLogic.h"

#include "platform/ui/BackgroundRead.h"
#include "records/DataModule.h"

#include "platform/SearchQuery.h"

#include <QHash>
#include <functional>
#include <optional>
#include <type_traits>

class QDialog;
class QLabel;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace velmora {

class BackgroundRead;
class ChartView;
class Interaction;
class LazyRowGrid;
class LazyRowModel;
class SearchResult;

struct AnalysisBands {
    QLabel* heading = nullptr;
    QLabel* criteria = nullptr;
    QPushButton* print = nullptr;  // "พิมพ์ทางเครื่องพิมพ์"
    QPushButton* csv = nullptr;    // "บันทึกเป็น CSV"
    QPushButton* close = nullptr;  // "กลับหน้าจอหลัก", closes the window
};
// Adds the heading band and the criteria band ("เ งื่ อ น ไ ข ข้ อ มู ล") to `layout`.
AnalysisBands addAnalysisBands(QDialog* window, QVBoxLayout* layout);
// The window captioned `caption`, its layout begun with the two bands, the print and CSV
// buttons doing `print` and `saveCsv`.
AnalysisBands beginAnalysisWindow(QDialog* window, const QString& caption,
                                  const std::function<void()>& print,
                                  const std::function<void()>& saveCsv);

// The read of a report window's figures in the background, its band in `layout` (under the
// criteria band). The window closes when a read ends while `hasFigures` says none came yet: it
// was stopped, or failed after its error box.
// `of(dm, run)` worked out by `read` in the background on a data module of the worker's own
// (what a window's logic reads for `run`), then handed to `show` on the screen's thread.
template <class Run, class Of, class Show>
void readInBackground(BackgroundRead* read, DataModule& dm, Run run, Of of, Show show) {
    using Value = std::invoke_result_t<Of, DataModule&, const Run&>;
    read->start<Value>(dm.db(), onOwnDataModule([run = std::move(run), of](DataModule& own) {
                           return of(own, run);
                       }),
                       std::function<void(Value)>(std::move(show)));
}

BackgroundRead* addFiguresRead(QDialog* window, QVBoxLayout* layout, Interaction& ui,
                               std::function<bool()> hasFigures);

// The print button's menu while the rows behind a summary row are shown: "พิมพ์ตารางสรุป"
// (false) or `rowsText` (true); nothing when the menu is closed.
std::optional<bool> askPrintLevel(QPushButton* print, const QString& rowsText);
// Prints the summary, or with `choose` asking first while `drilled` (rows of a row shown).
void printChosenLevel(bool drilled, const std::function<std::optional<bool>()>& choose,
                      const std::function<void(bool drilledDown)>& print);

// The panel under a summary: "ดูรายละเอียด" over the grid of the rows behind its current row.
struct DrillDownPanel {
    QWidget* panel = nullptr;
    QLabel* title = nullptr;
    LazyRowModel* model = nullptr;
    LazyRowGrid* grid = nullptr;

    // No row chosen: the bare title over the rows read again (none yet).
    void clear();
    // The rows of the row called `rowTitle`, their count under them once all are read.
    void show(const QString& rowTitle, SearchResult& rows);
};
// The panel of `model`'s rows, the count under column `footerColumn`, in `parent` (the splitter
// under the summary).
DrillDownPanel addDrillDownPanel(QWidget* parent, LazyRowModel* model, int footerColumn);
// "ดูรายละเอียด  " and the row whose rows are shown.
QString drillDownTitle(const QString& rowTitle);
// The rows read again into the grid; their count under them once all are read.
void showDrillDownRows(LazyRowModel* model, LazyRowGrid* grid, SearchResult& rows);

// A summary grid with its chart beside it (at least `chartWidth` wide) in `parent`, sharing the
// width `summaryStretch` to `chartStretch`.
struct SummaryWithChart {
    QWidget* panel = nullptr;
    QTableWidget* summary = nullptr;
    ChartView* chart = nullptr;
};
SummaryWithChart addSummaryWithChart(QWidget* parent, int summaryStretch, int chartStretch,
                                     int chartWidth);

// A list's columns as wide as their usual texts: by field, `otherWidth` for a field not named.
void sizeColumns(LazyRowGrid* grid, const QVector<SearchColumn>& columns,
                 const QHash<QString, int>& widths, int otherWidth);
// The first columns of a list, by position.
void sizeColumns(LazyRowGrid* grid, const QVector<int>& widths);

// A read-only grid of whole rows, one chosen at a time.
QTableWidget* newSummaryTable(QWidget* parent);
// A summary's rows, then its footer row in bold when it has footers; figures to the right.
void fillSummaryTable(QTableWidget* table, const QVector<SummaryColumn>& columns,
                      const SummaryTable& rows, const QHash<QString, QString>& footers);

}  // namespace velmora
