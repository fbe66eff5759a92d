// One code list held in memory: the rows of id_pap or id_setup of one list type.
#pragma once

#include <QString>
#include <QVector>

namespace velmora {

struct CodeEntry {
    QString type, code, desc, parent;
    QString fullDescription, criteria;  // id_pap only
    QString otherDescription, lock;     // id_setup only
    QString positionDescription;        // staff lists: the description of the position (parent)

    // The printed description: FULL_DESC when it is not empty, else ID_DESC.
    QString printed() const { return fullDescription.isEmpty() ? desc : fullDescription; }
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
