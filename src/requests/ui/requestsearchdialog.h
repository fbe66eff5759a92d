// The frame of the request, result and VIA search dialogs: criteria on top, the buttons
// F6 search, F2 clear, F4 OK, F5 cancel with their keys, and the lazily read result list.
#pragma once

#include "core/searchquery.h"

#include <QDialog>
#include <QVariantMap>

class QVBoxLayout;

namespace velmora {

class SearchLogic;

class Interaction;
class LazyRowGrid;
class LazyRowModel;
class SearchResult;

class RequestSearchDialog : public QDialog {
    Q_OBJECT
public:
    LazyRowGrid* grid() const { return m_grid; }

    // F6 and the search button: takes the criteria from the controls and runs the search.
    void search();
    // F2.
    virtual void clearTexts() = 0;
    // The current row's fields (what openers read on OK).
    virtual QVariantMap chosen() = 0;

protected:
    RequestSearchDialog(Interaction& ui, QWidget* parent);
    // Builds the dialog around the criteria widget; call once from the subclass constructor.
    // The first `frozenColumns` columns stay in place when the list scrolls sideways.
    void build(QWidget* criteria, SearchResult& result, const QVector<SearchColumn>& columns,
               int footerColumn, int frozenColumns = 0);

    virtual void readCriteria() = 0;
    virtual bool runSearch() = 0;
    // A click on a column title; false when the column does not sort.
    virtual bool sortByColumn(int column) = 0;
    virtual void setCurrent(int row) = 0;
    virtual int current() const = 0;
    virtual SearchLogic& searchLogic() = 0;

    void showResult();

    Interaction& m_ui;

private:
    LazyRowModel* m_model = nullptr;
    LazyRowGrid* m_grid = nullptr;
};

}  // namespace velmora
