/*
 * Implements the staff registers over id_setup rows through CodeListEditorBase: ID_DESC holds the
 * person's name and ID_PARENT the position code from the PER_POS list. The constructor sets the
 * query from the Kind, which selects rows by ID_TYPE and, for laboratory roles, by ID_LOCK.
 * Changes go through the base's edit buffer: add or edit starts one, the setters change it, and
 * save checks it before writeEditedRow. remove refuses a person whose code is found in the Kind's
 * in-use table and column, then asks for confirmation. The two subclasses differ only in the Kind
 * they pass and their delete question.
 */
#include "StaffRegisterLogic.h"
#include "platform/SqlDialect.h"

#include "Screens.h"
#include "platform/Interaction.h"
#include "platform/SqlQuery.h"
#include "records/DataModule.h"
#include "records/Schema.h"

namespace velmora {

namespace setup = db::id_setup;

// For example, Cyto gives "... WHERE ID_TYPE = ? AND ID_LOCK = ? ORDER BY ...", bound to the
// laboratory type and "2".
StaffRegisterLogic::StaffRegisterLogic(DataModule& dm, Interaction& ui, Kind kind)
    : CodeListEditorBase(dm, ui, setup::table), m_kind(std::move(kind)) {
    QString sql = QStringLiteral("SELECT * FROM id_setup WHERE ID_TYPE = ?");
    QVariantList values{m_kind.idType};
    // Performers have no lock, so they are selected by ID_TYPE alone.
    if (!m_kind.lock.isEmpty()) {
        sql += QStringLiteral(" AND ID_LOCK = ?");
        values << m_kind.lock;
    }
    setQuery(sql + QStringLiteral(" ORDER BY ") +
                 SqlDialect::forDatabase(m_dm.db()).orderBy(setup::ID_DESC_SORT),
             values);
}

QString StaffRegisterLogic::name() const {
    const RecordBuffer* row = currentRow();
    return row ? row->text(setup::ID_DESC) : QString();
}

QString StaffRegisterLogic::position() const {
    const RecordBuffer* row = currentRow();
    return row ? row->text(setup::ID_PARENT) : QString();
}

const CodeList& StaffRegisterLogic::positions() const {
    return m_dm.codes().list(CodeListId::PerPos);
}

QString StaffRegisterLogic::positionName(int row) const {
    return m_dm.codes().list(CodeListId::PerPos).desc(text(row, setup::ID_PARENT));
}

void StaffRegisterLogic::setName(const QString& name) {
    // Setters do nothing outside editing, so values typed before add or edit are lost.
    if (editing())
        editedRow().setValue(setup::ID_DESC, name);
}

void StaffRegisterLogic::setPosition(const QString& code) {
    if (editing())
        editedRow().setValue(setup::ID_PARENT, textOrNull(code));
}

void StaffRegisterLogic::add() {
    if (!canAdd())
        return;
    // New rows carry the same ID_TYPE and lock as the query filters on, so they still appear in
    // this register after saving.
    QVariantMap values{{setup::ID_TYPE, m_kind.idType}};
    if (!m_kind.lock.isEmpty())
        values.insert(setup::ID_LOCK, m_kind.lock);
    startAdd(values);
}

void StaffRegisterLogic::edit() {
    // A row without an ID_CODE cannot be edited.
    if (canEdit() && !currentRow()->text(setup::ID_CODE).isEmpty())
        startEdit();
}

bool StaffRegisterLogic::save() {
    if (!canSave())
        return false;
    const QString caption = QStringLiteral("เก็บข้อมูล");
    // The name is trimmed for this check, but the position is not, because it is a code chosen
    // from the list.
    if (name().trimmed().isEmpty()) {
        m_ui.messageBox(caption, QStringLiteral("กรุณาระบุชื่อ  โปรดตรวจสอบ"), MessageTone::Red);
        return false;
    }
    if (position().isEmpty()) {
        m_ui.messageBox(caption, QStringLiteral("กรุณาระบุตำแหน่ง  โปรดตรวจสอบ"), MessageTone::Red);
        return false;
    }
    return writeEditedRow();
}

void StaffRegisterLogic::remove() {
    const RecordBuffer* row = currentRow();
    if (!canDelete() || !row)
        return;
    const QString code = row->text(setup::ID_CODE);
    // The table and column come from the Kind, and the code is bound. For example, a screener
    // whose code appears in any pap_lab SCREENER_CODE is blocked, whatever the count.
    const bool inUse = scalar(m_dm.db(),
                              QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?")
                                  .arg(m_kind.inUseTable, m_kind.inUseColumn),
                              {code})
                           .toInt() > 0;
    if (inUse) {
        m_ui.messageBox(QStringLiteral("ลบข้อมูล"), m_kind.inUseMessage, MessageTone::Red);
        return;
    }
    // The check for use runs before the question, so the user is never asked about a person who
    // cannot be deleted.
    if (!m_ui.confirmYesNo(QStringLiteral("ลบข้อมูล"), deleteQuestion()))
        return;
    deleteCurrentRow();
}

void StaffRegisterLogic::definePositions() {
    CodeListArgs args;
    // listType PER_POS matches the query's filter, so added positions appear in the editor.
    // columnIndex keeps its default of 2.
    args.query = QStringLiteral("select * from ID_SETUP WHERE ID_TYPE = 'PER_POS' order by ") +
                 SqlDialect::forDatabase(m_dm.db()).orderBy(setup::ID_DESC_SORT);
    args.title = m_kind.positionsTitle;
    args.columnTitle = QStringLiteral("ตำแหน่ง");
    args.listType = QStringLiteral("PER_POS");
    openScreen<screens::CodeListEditor>(m_ui, args);
    // The code lists are reloaded so that positions() and positionName show positions just added.
    m_dm.codes().reload();
}

// Every laboratory role shares the laboratory ID_TYPE and pap_lab, and only the lock, the column
// and the message differ. Any role other than Screener or Cyto is treated as a pathologist.
StaffRegisterLogic::Kind LabStaffRegisterLogic::kindFor(Staff staff) {
    Kind k;
    k.idType = CodeLists::type(CodeListId::Lab);
    k.inUseTable = db::pap_lab::table;
    k.positionsTitle = QStringLiteral("ตำแหน่ง");
    if (staff == Staff::Screener) {
        k.lock = QStringLiteral("1");
        k.inUseColumn = db::pap_lab::SCREENER_CODE;
        k.inUseMessage = QStringLiteral("ไม่สามารถลบข้อมูล Screener ได้ เนื่องจากมีการนำไปใช้แล้ว");
    } else if (staff == Staff::Cyto) {
        k.lock = QStringLiteral("2");
        k.inUseColumn = db::pap_lab::CYTO_CODE;
        k.inUseMessage = QStringLiteral("ไม่สามารถลบข้อมูล Cytologist ได้ เนื่องจากมีการนำไปใช้แล้ว");
    } else {
        k.lock = QStringLiteral("3");
        k.inUseColumn = db::pap_lab::PATHO_CODE;
        k.inUseMessage = QStringLiteral("ไม่สามารถลบข้อมูล Pathologist ได้ เนื่องจากมีการนำไปใช้แล้ว");
    }
    return k;
}

LabStaffRegisterLogic::LabStaffRegisterLogic(DataModule& dm, Interaction& ui, Staff staff)
    : StaffRegisterLogic(dm, ui, kindFor(staff)) {}

QString LabStaffRegisterLogic::deleteQuestion() const {
    return QStringLiteral("ยืนยันการลบข้อมูล ") + name();
}

// The Kind fields are given in declared order: idType, an empty lock, in-use table, column and
// message, then the positions title.
PerformerRegisterLogic::PerformerRegisterLogic(DataModule& dm, Interaction& ui)
    : StaffRegisterLogic(dm, ui,
                         Kind{QStringLiteral("PER_CODE"), QString(), db::pap_tran::table,
                              db::pap_tran::PERFORM_CODE,
                              QStringLiteral("ไม่สามารถลบข้อมูลผู้ให้บริการได้ เนื่องจากมีการนำไปใช้แล้ว"),
                              QStringLiteral("ตำแหน่งของผู้ให้บริการ")}) {}

// The question shows the row's ID_TYPE and ID_CODE, not the name as the laboratory version does.
QString PerformerRegisterLogic::deleteQuestion() const {
    const RecordBuffer* row = currentRow();
    return QStringLiteral("ยืนยันการลบข้อมูล ") + row->text(setup::ID_TYPE) + QStringLiteral(" : ") +
           row->text(setup::ID_CODE);
}

}  // namespace velmora
