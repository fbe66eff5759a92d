// The Bethesda 2001 selections of a cytology result: adequacy with its presence or reject
// detail, the limiting factors, the general category with its sub-items, the suggested
// recommendation and the category checks of the save. The item rows (pap_lab_sub) are kept in
// memory until the result form saves them with the result.
#pragma once

#include "platform/RecordBuffer.h"
#include "records/CodeLists.h"

#include <QString>
#include <QStringList>

namespace velmora {

class DataModule;

class BethesdaSelections {
public:
    enum List { Limits, SubItems };

    static inline const QString kSatisfactory = QStringLiteral("010");
    static inline const QString kLimitType = CodeLists::type(CodeListId::Limit);
    static inline const QString kSubItemType = QStringLiteral("CATE_2");

    // `result` is the result row the choices are columns of.
    BethesdaSelections(DataModule& dm, RecordBuffer& result);

    // The stored rows of a result, in the order they were numbered.
    void load(const QString& trNo);
    void clear();
    // A new result: one unticked limiting-factor row per ADEQ_LIM code, numbered at once.
    void createLimits(const QString& trNo);

    // Rows and their cells.
    qsizetype size(List list) const { return rows(list).size(); }
    QString code(List list, qsizetype row) const;
    QString tranNo(List list, qsizetype row) const;
    QString desc(List list, qsizetype row) const;  // ID_DESC of the code
    bool ticked(List list, qsizetype row) const;
    QString other(List list, qsizetype row) const;
    // A sub-item's group (ID_PARENT) and its "Hint : " line (empty without FULL_DESC).
    QString group(qsizetype row) const;
    QString hint(qsizetype row) const;

    // Edits; the form calls them only while the result is being edited.
    void toggle(List list, qsizetype row);
    void setOther(List list, qsizetype row, const QString& text);
    // The adequacy group shows `code`: "010" clears the reject detail; anything else clears
    // the presence detail and the category and removes every sub-item row.
    void adequacyChanged(bool editing);
    // The category group shows a new value: its sub-items replace the old ones, unticked, each
    // with a new number.
    void categoryChanged();

    // What the adequacy shows: the presence group (else the reject group), and whether the
    // category may be chosen.
    bool presenceShown() const;
    bool categoryEnabled() const { return presenceShown(); }

    // "n:description" of every ticked sub-item, n counting from 1.
    QStringList resultDisplay() const;
    // The suggested recommendation, or empty when no rule applies.
    QString suggestion() const;
    // Checks 9 and 10 of the save: the message, or empty.
    QString categoryCheck() const;

    bool hasPending() const;
    // Limits, then sub-items, inside the caller's transaction; markSaved() once it committed.
    void write(const QSqlDatabase& db) const;
    void markSaved();
    void cancel();
    // Every item row of a result, both lists (inside the caller's transaction).
    static void removeAll(const QSqlDatabase& db, const QString& trNo);

private:
    RowSet& rows(List list) { return list == Limits ? m_limits : m_subItems; }
    const RowSet& rows(List list) const { return list == Limits ? m_limits : m_subItems; }
    void appendRow(RowSet& set, const QString& code, const QString& type);
    void removeSubItems();

    DataModule& m_dm;
    RecordBuffer& m_result;
    RowSet m_limits, m_subItems;
};

}  // namespace velmora
