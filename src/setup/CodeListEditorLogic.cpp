/*
 * Specialises the code-list base for one list described by CodeListArgs. The table is id_pap when
 * the query mentions ID_PAP in any case and id_setup otherwise, and one column picked by index is
 * what the edit box shows and writes. add seeds a new row with the list's type and parent, and
 * save refuses blank text. remove refuses locked setup rows and recommendations that pap_lab
 * results use, then asks for confirmation.
 */
#include "CodeListEditorLogic.h"

#include "platform/Interaction.h"
#include "platform/SqlQuery.h"
#include "records/DataModule.h"
#include "records/Schema.h"

namespace velmora {

// id_pap and id_setup share ID_TYPE, ID_CODE, ID_DESC and ID_PARENT; a row of either names them
// through id_setup.
namespace setup = db::id_setup;

namespace {
// Both arrays hold six columns and are indexed by m_args.columnIndex, which the constructor keeps
// at 5 or below.
const db::Column kSetupColumns[] = {setup::ID_TYPE,   setup::ID_CODE,       setup::ID_DESC,
                                    setup::ID_PARENT, setup::ID_OTHER_DESC, setup::ID_LOCK};
const db::Column kPapColumns[] = {db::id_pap::ID_TYPE,   db::id_pap::ID_CODE,
                                  db::id_pap::ID_DESC,   db::id_pap::ID_PARENT,
                                  db::id_pap::FULL_DESC, db::id_pap::ID_CRITERIA};

// A case-insensitive substring test on the whole query text decides the table.
QString tableOf(const QString& query) {
    return query.contains(QLatin1String("ID_PAP"), Qt::CaseInsensitive) ? db::id_pap::table
                                                                        : setup::table;
}

// Blanks and control characters at both ends do not make an entry.
bool isBlank(const QString& text) {
    // Every character at or below the space character counts as blank, so text made only of spaces
    // or control characters is refused.
    for (const QChar c : text)
        if (c > QLatin1Char(' '))
            return false;
    return true;
}
}  // namespace

CodeListEditorLogic::CodeListEditorLogic(DataModule& dm, Interaction& ui, const CodeListArgs& args)
    : CodeListEditorBase(dm, ui, tableOf(args.query)), m_args(args), m_table(tableOf(args.query)) {
    // An index above 5 falls back to 2, which is ID_DESC in both arrays.
    if (m_args.columnIndex > 5)
        m_args.columnIndex = 2;
    setQuery(m_args.query);
}

QString CodeListEditorLogic::caption() const {
    return QStringLiteral("กำหนดข้อมูล") + m_args.title;
}

QString CodeListEditorLogic::shownColumn() const {
    const auto& columns = m_table == db::id_pap::table ? kPapColumns : kSetupColumns;
    return columns[m_args.columnIndex];
}

bool CodeListEditorLogic::inRecommendations() const {
    return m_table == db::id_pap::table;
}

QString CodeListEditorLogic::editText() const {
    const RecordBuffer* row = currentRow();
    return row ? row->text(shownColumn()) : QString();
}

void CodeListEditorLogic::setEditText(const QString& text) {
    // In browse state the text is dropped.
    if (editing())
        editedRow().setValue(shownColumn(), text);
}

void CodeListEditorLogic::add() {
    // Every stored row belongs to its list.
    if (!canAdd() || m_args.listType.isEmpty())
        return;
    // The new row carries the list's type and parent, so it matches this list when the list is
    // read again.
    startAdd({{setup::ID_TYPE, m_args.listType}, {setup::ID_PARENT, textOrNull(m_args.parent)}});
}

void CodeListEditorLogic::edit() {
    if (canEdit())
        startEdit();
}

bool CodeListEditorLogic::save() {
    if (!canSave())
        return false;
    if (isBlank(editText())) {
        m_ui.messageBox(QStringLiteral("เก็บข้อมูล"), QStringLiteral("กรุณาระบุรายการ  โปรดตรวจสอบ"),
                        MessageTone::Red);
        return false;
    }
    return writeEditedRow();
}

void CodeListEditorLogic::remove() {
    const RecordBuffer* row = currentRow();
    if (!canDelete() || !row)
        return;
    // The lock applies to setup lists only: a row whose ID_LOCK is "Y" cannot be deleted.
    if (!inRecommendations() && row->text(setup::ID_LOCK) == QLatin1String("Y")) {
        m_ui.errorBox(QStringLiteral("ไม่สามารถลบได้."));
        return;
    }
    // A recommendation that a result names must stay, or the result loses its meaning.
    if (inRecommendations() &&
        scalar(m_dm.db(), QStringLiteral("SELECT count(*) FROM pap_lab WHERE RECOMMEND = ?"),
               {row->text(db::id_pap::ID_CODE)})
                .toInt() > 0) {
        m_ui.errorBox(QStringLiteral("ไม่สามารถลบได้. มีผลการตรวจที่ใช้รายการนี้แล้ว"));
        return;
    }
    // The confirmation shows the row's type and code.
    if (!m_ui.confirmYesNo(caption(), QStringLiteral("ยืนยันการลบข้อมูล ") + row->text(setup::ID_TYPE) +
                                          QStringLiteral(" : ") + row->text(setup::ID_CODE)))
        return;
    // Database errors are shown inside deleteCurrentRow, and the list stays as it was.
    deleteCurrentRow();
}

}  // namespace velmora
