// A grid model over a search result that reads rows only as the view scrolls to them.
#pragma once

#include "platform/SearchQuery.h"

#include <QAbstractTableModel>

namespace velmora {

class SearchResult;

class LazyRowModel : public QAbstractTableModel {
    Q_OBJECT
public:
    LazyRowModel(SearchResult& result, QVector<SearchColumn> columns, QObject* parent = nullptr);

    // After the result was run again (or closed): shows its rows from the top.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

    // The text a cell shows: dates as "dd mmm eeee", whole numbers without decimals.
    static QString cellText(const QVariant& value, bool date);

signals:
    // Reading more rows failed; the message is the database's.
    void failed(const QString& message);

private:
    SearchResult& m_result;
    QVector<SearchColumn> m_columns;
    int m_shown = 0;
    bool m_failed = false;
};

}  // namespace velmora
