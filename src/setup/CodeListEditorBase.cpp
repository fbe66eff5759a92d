/*
 * Holds a set of code-list rows keyed by ID_TYPE and ID_CODE, together with a current index and a
 * Browse, Add or Edit state. The rows come from the query given to setQuery, and every reload
 * returns the state to Browse with the first row current. Save and delete run in a transaction
 * inside guarded, which shows database errors; after success the list is reread and the data
 * module's code cache is reloaded.
 */
#include "CodeListEditorBase.h"

#include "platform/Guarded.h"
#include "platform/Interaction.h"
#include "platform/Transaction.h"
#include "records/DataModule.h"
#include "records/Schema.h"

namespace velmora {

// The key of id_pap and of id_setup, ID_TYPE and ID_CODE, named through id_setup.
namespace setup = db::id_setup;

CodeListEditorBase::CodeListEditorBase(DataModule& dm, Interaction& ui, const QString& table)
    : m_dm(dm), m_ui(ui), m_rows(dm.db(), table, {setup::ID_TYPE, setup::ID_CODE}) {}

void CodeListEditorBase::setCurrent(int row) {
    // While a row is being added or edited, requests to move the cursor are ignored.
    if (editing())
        return;  // the row being edited stays current
    m_current = row >= 0 && row < m_rows.size() ? row : -1;
}

const RecordBuffer* CodeListEditorBase::currentRow() const {
    return m_current >= 0 && m_current < m_rows.size() ? &m_rows.row(m_current) : nullptr;
}

QString CodeListEditorBase::text(int row, const QString& column) const {
    return m_rows.row(row).text(column);
}

void CodeListEditorBase::setQuery(const QString& sql, const QVariantList& values) {
    m_sql = sql;
    m_values = values;
    reload();
}

void CodeListEditorBase::reload() {
    m_rows.load(m_dm.db(), m_sql, m_values);
    m_current = m_rows.size() > 0 ? 0 : -1;
    m_state = State::Browse;
}

void CodeListEditorBase::startAdd(const QVariantMap& values) {
    m_rows.append(values);
    // The new row is appended at the end and becomes current.
    m_current = int(m_rows.size()) - 1;
    m_state = State::Add;
}

void CodeListEditorBase::startEdit() {
    if (currentRow())
        m_state = State::Edit;
}

RecordBuffer& CodeListEditorBase::editedRow() {
    return m_rows.row(m_current);
}

void CodeListEditorBase::cancel() {
    if (!editing())
        return;
    // The code is read before cancelUpdates drops the changes, so the edited row can be found
    // again afterwards. An added row has no code, so after a cancel the cursor goes to the first
    // row.
    const QString code = m_state == State::Edit ? editedRow().text(setup::ID_CODE) : QString();
    m_rows.cancelUpdates();
    m_state = State::Browse;
    m_current = m_rows.size() > 0 ? 0 : -1;
    for (int i = 0; i < m_rows.size() && !code.isEmpty(); ++i)
        if (m_rows.row(i).text(setup::ID_CODE) == code)
            m_current = i;
}

bool CodeListEditorBase::writeEditedRow() {
    RecordBuffer& row = editedRow();
    // An empty ID_CODE marks a new row. Its code is taken from the counter inside the same
    // transaction, so the counter's advance and the row's write commit or roll back together.
    const bool newCode = row.text(setup::ID_CODE).isEmpty();
    const bool written = guarded(m_ui, [&] {
        Transaction tx(m_dm.db());
        if (newCode)
            row.setValue(setup::ID_CODE, m_dm.numbers().nextCodeListCode());
        const QString code = row.text(setup::ID_CODE);
        row.write(m_dm.db());
        tx.commit();
        m_rows.markSaved();
        reload();
        // After the reread, the saved row is found again by its code and made current.
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows.row(i).text(setup::ID_CODE) == code) {
                m_current = i;
                break;
            }
    });
    if (!written) {
        // The counter's advance was rolled back with the row: the code must not be kept.
        if (newCode)
            row.setValue(setup::ID_CODE, QVariant());
        return false;
    }
    m_dm.codes().reload();
    return true;
}

bool CodeListEditorBase::deleteCurrentRow() {
    const RecordBuffer* row = currentRow();
    if (!row)
        return false;
    const bool removed = guarded(m_ui, [&] {
        Transaction tx(m_dm.db());
        row->remove(m_dm.db());
        tx.commit();
    });
    if (!removed)
        return false;
    const int at = m_current;
    reload();
    // The cursor stays at the deleted position, clamped to the new end: deleting index 4 of 5 rows
    // leaves 4 rows and current min(4, 3) = 3.
    m_current = m_rows.size() == 0 ? -1 : qMin(at, int(m_rows.size()) - 1);
    m_dm.codes().reload();
    return true;
}

}  // namespace velmora
