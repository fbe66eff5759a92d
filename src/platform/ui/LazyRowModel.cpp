/*
 * Shows a SearchResult's rows in a table, counting only the rows already read. The view asks
 * canFetchMore and fetchMore as it scrolls, and each read announces its new rows as an insertion.
 * A failed read stops further reading until reload, which also resets the view to the rows the
 * result holds.
 */
#include "LazyRowModel.h"

#include "platform/Errors.h"
#include "platform/SearchResult.h"
#include "platform/SqlQuery.h"
#include "platform/ThaiCalendar.h"

namespace velmora {

LazyRowModel::LazyRowModel(SearchResult& result, QVector<SearchColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_result(result), m_columns(std::move(columns)) {
    m_shown = int(m_result.fetched());
}

void LazyRowModel::reload() {
    beginResetModel();
    m_shown = int(m_result.fetched());
    m_failed = false;
    endResetModel();
}

int LazyRowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_shown;
}

int LazyRowModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QString LazyRowModel::cellText(const QVariant& value, bool date) {
    return columnText(value, date);
}

QVariant LazyRowModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_shown)
        return {};
    // Each column names the result field it shows and whether that field is a date.
    const SearchColumn& c = m_columns[index.column()];
    return cellText(m_result.row(index.row()).value(c.field), c.date);
}

QVariant LazyRowModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_columns.size())
        return m_columns[section].title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool LazyRowModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !m_failed && m_result.canFetchMore();
}

void LazyRowModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid())
        return;
    try {
        m_result.fetchMore();
    } catch (const VelmoraError& e) {
        // Without this flag the view would keep asking for more, and the failing read would
        // repeat.
        m_failed = true;
        emit failed(e.message());
    }
    // The count is checked after a failure too, so any rows the result holds by then are still
    // added.
    const int now = int(m_result.fetched());
    if (now > m_shown) {
        // With 50 rows shown and 100 now read, rows 50 to 99 are inserted.
        beginInsertRows({}, m_shown, now - 1);
        m_shown = now;
        endInsertRows();
    }
}

}  // namespace velmora
