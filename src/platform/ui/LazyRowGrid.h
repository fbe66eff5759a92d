// The result list of the search dialogs: a read-only grid over a LazyRowModel with clickable
// column titles, a footer that shows the number of rows found under one column, and optionally
// its first columns kept in place when the list scrolls sideways.
#pragma once

#include <QWidget>

class QTableView;

namespace velmora {

class LazyRowModel;

class LazyRowGrid : public QWidget {
    Q_OBJECT
public:
    LazyRowGrid(LazyRowModel* model, int footerColumn, QWidget* parent = nullptr);

    QTableView* view() const;
    void setFooterText(const QString& text);
    QString footerText() const { return m_footerText; }
    int currentRow() const;
    void setCurrentRow(int row);

    // Keeps the first `n` columns in place when the list scrolls sideways (0: none). They are
    // drawn by a second view laid over the grid's left edge, on the same model and selection,
    // scrolling up and down with it.
    void setFrozenColumns(int n);
    int frozenColumns() const;
    // The view that draws the frozen columns; null while none are frozen.
    QTableView* frozenView() const;

signals:
    void titleClicked(int column);
    void rowChosen(int row);  // double click
    void currentRowChanged(int row);

private:
    class Footer;
    class GridView;
    GridView* m_view;
    Footer* m_footer;
    int m_footerColumn;
    QString m_footerText;
};

}  // namespace velmora
