/*
 * Looks up the fields of a row by upper-cased name through the shared column index, reading and
 * writing values only within the row's bounds.
 */
#include "SearchRow.h"

namespace velmora {

SearchRowColumns::SearchRowColumns(const QStringList& names) : m_names(names) {
    for (int i = 0; i < names.size(); ++i)
        m_index.insert(names[i].toUpper(), i);  // a repeated name finds its last column
}

QVariant SearchRow::value(const QString& name) const {
    const int i = m_columns ? m_columns->indexOf(name) : -1;
    // The bounds check means a name whose index lies beyond the row's values reads as null instead
    // of failing.
    return i >= 0 && i < m_values.size() ? m_values[i] : QVariant();
}

QString SearchRow::text(const QString& name) const {
    const QVariant v = value(name);
    return v.isNull() ? QString() : v.toString();
}

void SearchRow::set(const QString& name, const QVariant& value) {
    const int i = m_columns ? m_columns->indexOf(name) : -1;
    if (i >= 0 && i < m_values.size())
        m_values[i] = value;
}

QVariantMap SearchRow::toMap() const {
    QVariantMap map;
    if (!m_columns)
        return map;
    // The map uses the names in their original case. When a name repeats, the map keeps the value
    // of the last column with that name.
    for (int i = 0; i < m_values.size(); ++i)
        map.insert(m_columns->names()[i], m_values[i]);
    return map;
}

}  // namespace velmora
