// One row of a search result: the values of the query's columns and of the computed fields,
// read by case-insensitive name; rows of one result share their column names.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>
#include <memory>

namespace velmora {

// The names of a result's fields, upper-cased for lookup.
class SearchRowColumns {
public:
    explicit SearchRowColumns(const QStringList& names);
    int indexOf(const QString& name) const { return m_index.value(name.toUpper(), -1); }
    const QStringList& names() const { return m_names; }

private:
    QStringList m_names;
    QHash<QString, int> m_index;
};

class SearchRow {
public:
    SearchRow() = default;
    SearchRow(std::shared_ptr<const SearchRowColumns> columns, QVector<QVariant> values)
        : m_columns(std::move(columns)), m_values(std::move(values)) {}

    bool isNull() const { return !m_columns; }
    bool has(const QString& name) const { return m_columns && m_columns->indexOf(name) >= 0; }
    // An unknown name reads as a null value.
    QVariant value(const QString& name) const;
    QString text(const QString& name) const;               // NULL reads as the empty text
    void set(const QString& name, const QVariant& value);  // a field of the row's columns
    // Every field by its name as the query or the computation gave it.
    QVariantMap toMap() const;

private:
    std::shared_ptr<const SearchRowColumns> m_columns;
    QVector<QVariant> m_values;
};

}  // namespace velmora
