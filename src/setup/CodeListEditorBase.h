// What the code-list editor and the staff registers share: a list of code-list rows edited in
// memory one row at a time (browse, add or edit), saved with a new site code when it has none,
// and the saved row found again after the list is reloaded.
#pragma once

#include "platform/RecordBuffer.h"

#include <QString>
#include <QVariantList>

namespace velmora {

class DataModule;
class Interaction;

class CodeListEditorBase {
public:
    enum class State { Browse, Add, Edit };

    CodeListEditorBase(DataModule& dm, Interaction& ui, const QString& table);
    virtual ~CodeListEditorBase() = default;

    State state() const { return m_state; }
    bool editing() const { return m_state != State::Browse; }
    qsizetype rowCount() const { return m_rows.size(); }
    int current() const { return m_current; }
    void setCurrent(int row);
    const RecordBuffer* currentRow() const;
    QString text(int row, const QString& column) const;

    // Commands and whether they may run now.
    bool canAdd() const { return !editing(); }
    bool canEdit() const { return !editing() && currentRow(); }
    bool canDelete() const { return !editing() && currentRow(); }
    bool canSave() const { return editing(); }
    bool canCancel() const { return editing(); }
    bool canClose() const { return !editing(); }

    void cancel();  // drops the row being added or edited

protected:
    void reload();  // runs the list query again
    void setQuery(const QString& sql, const QVariantList& values = {});
    void startAdd(const QVariantMap& values);  // a new row, current
    void startEdit();
    RecordBuffer& editedRow();
    // Gives the row a site code when it has none, writes it, reloads the list and makes the
    // saved row current. Database errors are shown and leave the row open.
    bool writeEditedRow();
    // Deletes the current row at once.
    bool deleteCurrentRow();

    DataModule& m_dm;
    Interaction& m_ui;

private:
    QString m_sql;
    QVariantList m_values;
    RowSet m_rows;
    int m_current = -1;
    State m_state = State::Browse;
};

}  // namespace velmora
