// The result list of the search dialogs: a read-only grid over a LazyRowModel with clickable
// column titles and a footer that shows the number of rows found under one column.
#pragma once

#include <QWidget>

class QTableView;

namespace velmora {

class LazyRowModel;

class LazyRowGrid : public QWidget {
    Q_OBJECT
public:
    LazyRowGrid(LazyRowModel* model, int footerColumn, QWidget* parent = nullptr);

    QTableView* view() const { return m_view; }
    void setFooterText(const QString& text);
    QString footerText() const { return m_footerText; }
    int currentRow() const;
    void setCurrentRow(int row);

signals:
    void titleClicked(int column);
    void rowChosen(int row);  // double click
    void currentRowChanged(int row);

private:
    class Footer;
    QTableView* m_view;
    Footer* m_footer;
    int m_footerColumn;
    QString m_footerText;
};

}  // namespace velmora
