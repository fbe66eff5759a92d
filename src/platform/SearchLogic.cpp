/*
 * Implements the shared search-dialog logic over SearchResult. Every database call goes through
 * guarded(), so an error is shown and the call reports failure instead of throwing.
 */
#include "SearchLogic.h"

#include "Guarded.h"
#include "Interaction.h"
#include "WorkerCursor.h"

#include <QObject>

namespace velmora {

SearchLogic::SearchLogic(QSqlDatabase db, Interaction& ui, QString sortOrder)
    : m_db(std::move(db)), m_ui(ui), m_sortOrder(std::move(sortOrder)) {}

SearchLogic::~SearchLogic() = default;

qsizetype SearchLogic::rowCount() {
    // A count that fails leaves the grid with the rows it already holds.
    if (const auto counted = guarded(m_ui, [this] { return m_result.count(); }))
        return *counted;
    return m_result.fetched();
}

void SearchLogic::countLater(QObject* context, std::function<void(qsizetype)> show) {
    // The generation taken now tells, when the count arrives, whether a newer search opened
    // meanwhile; such a count is neither stored nor shown.
    const quint64 generation = m_result.generation();
    m_result.countInBackground().then(
        context, [this, generation, show = std::move(show)](std::optional<qsizetype> n) {
            if (generation != m_result.generation())
                return;
            if (n)
                m_result.setCount(*n);
            show(rowCount());  // counts here, with its error box, when the worker could not
        });
}

QVariantMap SearchLogic::chosen() {
    // -1 means no current row, as before any search or after one that found no rows.
    return m_current >= 0 ? m_result.row(m_current).toMap() : QVariantMap();
}

bool SearchLogic::sortByOrder(const QStringList& orders, int column) {
    // A column with no order sorts nothing: with three orders, column 3 returns false without
    // searching.
    if (column < 0 || column >= orders.size())
        return false;
    m_sortOrder = orders[column];
    return search();
}

SearchStatement SearchLogic::newStatement() const {
    return SearchStatement{.where = SearchCondition(SqlDialect::forDatabase(m_db))};
}

void SearchLogic::useCursor(const SearchStatement& statement,
                            std::unique_ptr<WorkerCursor> cursor) {
    m_cursor = std::move(cursor);
    // The statement is kept as its list parts joined by ';' followed by its sql, together with its
    // values, for openResult to match.
    m_cursorSql = statement.listParts.join(QLatin1Char(';')) + statement.sql();
    m_cursorValues = statement.values();
}

bool SearchLogic::openResult(const SearchStatement& statement, const QStringList& computed,
                             SearchResult::Compute compute) {
    // No row is current while the result opens, so a failed search leaves none.
    m_current = -1;
    m_cursorSql.clear();
    m_cursorValues.clear();
    std::unique_ptr<WorkerCursor> cursor = std::move(m_cursor);
    if (cursor && (m_cursorSql != statement.listParts.join(QLatin1Char(';')) + statement.sql() ||
                   m_cursorValues != statement.values()))
        cursor.reset();
    if (!guarded(m_ui, [&] {
            if (cursor)
                m_result.adopt(m_db, statement, std::move(cursor), computed, std::move(compute));
            else
                m_result.open(m_db, statement, computed, std::move(compute));
        }))
        return false;
    // Only a result that read at least one row makes row 0 current.
    if (m_result.fetched() > 0)
        m_current = 0;
    return true;
}

}  // namespace velmora
