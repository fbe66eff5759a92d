// The frame of every search dialog: the criteria on top, the commands with their keys (F6 search,
// F2 clear, F4 OK, F5 cancel), the lazily read result list with its footer count, and the chosen
// row. A dialog adds only its criteria controls and its columns.
#pragma once

#include "platform/SearchQuery.h"

#include <QDialog>
#include <QVariantMap>
#include <optional>

namespace velmora {

class Interaction;
class LazyRowGrid;
class LazyRowModel;
class SearchLogic;

class SearchDialog : public QDialog {
    Q_OBJECT
public:
    LazyRowGrid* grid() const { return m_grid; }

    // F6 and the search button: takes the criteria from the controls and runs the search.
    void search();
    // F2: empties the criteria texts in the logic and on screen.
    void clearTexts();
    // The current row's fields (what openers read on OK).
    QVariantMap chosen();
    // Shows the dialog for an opener: the chosen row on OK (empty when no row is current),
    // nothing on Cancel.
    std::optional<QVariantMap> execForOpener();

protected:
    enum class Commands {
        SearchBar,  // F6 search, F2 clear, F4 OK, F5 cancel in a row under the criteria
        OkCancel,   // OK and Cancel at the end of the criteria row; no F6 or F2
    };
    struct Grid {
        int footerColumn = 0;   // the column the count shows under
        int frozenColumns = 0;  // stay in place when the list scrolls sideways
        // Widths of the first columns, the last one stretching; empty: by the field shown.
        QVector<int> widths;
    };

    SearchDialog(Interaction& ui, QWidget* parent);
    // Builds the dialog around the criteria; call once from the subclass constructor, after the
    // logic has opened.
    void build(QWidget* criteria, SearchLogic& logic, const QVector<SearchColumn>& columns,
               const Grid& grid, Commands commands = Commands::SearchBar);

    // The criteria controls into the logic, before a search or a sort.
    virtual void readCriteria() {}
    // The criteria texts on screen emptied (F2).
    virtual void clearCriteria() {}

    // The list read again from the logic's result, its current row, and the count when known.
    void showResult();

    Interaction& m_ui;

private:
    SearchLogic* m_logic = nullptr;
    LazyRowModel* m_model = nullptr;
    LazyRowGrid* m_grid = nullptr;
};

}  // namespace velmora
