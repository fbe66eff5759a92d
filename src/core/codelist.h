// One code list held in memory: the rows of id_pap or id_setup of one list type.
#pragma once

#include <QString>
#include <QVector>

namespace velmora {

struct CodeEntry {
    QString type, code, desc, parent;
    QString full_desc, criteria;  // id_pap only
    QString other_desc, lock;     // id_setup only
    QString pos_desc;             // staff lists: the description of the position (parent)

    // The printed description: FULL_DESC when it is not empty, else ID_DESC.
    QString printed() const { return full_desc.isEmpty() ? desc : full_desc; }
};

class CodeList {
public:
    CodeList() = default;
    explicit CodeList(QVector<CodeEntry> rows) : m_rows(std::move(rows)) {}

    const QVector<CodeEntry>& rows() const { return m_rows; }
    const CodeEntry* find(const QString& code) const;
    QString desc(const QString& code) const;  // empty when the code is not in the list
    bool isEmpty() const { return m_rows.isEmpty(); }
    qsizetype size() const { return m_rows.size(); }

private:
    QVector<CodeEntry> m_rows;
};

}  // namespace velmora
