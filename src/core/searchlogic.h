// What every search dialog's logic shares: its result, read as the grid needs it, the current
// row, the footer count and the chosen row handed to the opener. Errors of the database are
// shown through Interaction and leave the list empty.
#pragma once

#include "searchquery.h"
#include "searchqueryresult.h"

#include <QVariantMap>
#include <functional>

class QObject;

namespace velmora {

class Tdm;
class Interaction;

class SearchLogic {
public:
    SearchResult& result() { return m_result; }
    bool searched() const { return m_result.isOpen(); }
    // The footer count; after a failed count, the rows read so far.
    qsizetype rowCount();
    // Gives the footer count to `show`, in the thread of `context` and while it lives, once it
    // is known: the list can be shown and scrolled while a large search is counted. A count
    // that arrives after a newer search is dropped.
    void countLater(QObject* context, std::function<void(qsizetype)> show);
    const SearchRow& row(qsizetype i) { return m_result.row(i); }

    int current() const { return m_current; }
    void setCurrent(int row) { m_current = row; }
    // The current row's columns and display fields; empty when there is none.
    QVariantMap chosen();

protected:
    SearchLogic(Tdm& dm, Interaction& ui) : m_dm(dm), m_ui(ui) {}
    ~SearchLogic() = default;

    // Runs the search; the first row becomes current. False (after showing the error) when the
    // database refused it.
    bool openResult(const SearchStatement& statement, const QStringList& computed,
                    SearchResult::Compute compute);

    Tdm& m_dm;
    Interaction& m_ui;

private:
    SearchResult m_result;
    int m_current = -1;
};

}  // namespace velmora
