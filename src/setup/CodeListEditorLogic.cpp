#include "CodeListEditorLogic.h"

#include "platform/Interaction.h"
#include "platform/SqlQuery.h"
#include "records/DataModule.h"

namespace velmora {

namespace {
const char* const kSetupColumns[] = {"ID_TYPE",   "ID_CODE",       "ID_DESC",
                                     "ID_PARENT", "ID_OTHER_DESC", "ID_LOCK"};
const char* const kPapColumns[] = {"ID_TYPE",   "ID_CODE",   "ID_DESC",
                                   "ID_PARENT", "FULL_DESC", "ID_CRITERIA"};

QString tableOf(const QString& query) {
    return query.contains(QLatin1String("ID_PAP"), Qt::CaseInsensitive)
               ? QStringLiteral("id_pap")
               : QStringLiteral("id_setup");
}

// Blanks and control characters at both ends do not make an entry.
bool isBlank(const QString& text) {
    for (const QChar c : text)
        if (c > QLatin1Char(' '))
            return false;
    return true;
}
}  // namespace

QVariantMap CodeListArgs::toMap() const {
    return {{QStringLiteral("query"), query},
            {QStringLiteral("title"), title},
            {QStringLiteral("columnTitle"), columnTitle},
            {QStringLiteral("listType"), listType},
            {QStringLiteral("parent"), parent},
            {QStringLiteral("columnIndex"), columnIndex}};
}

CodeListArgs CodeListArgs::fromMap(const QVariantMap& map) {
    CodeListArgs a;
    a.query = map.value(QStringLiteral("query")).toString();
    a.title = map.value(QStringLiteral("title")).toString();
    a.columnTitle = map.value(QStringLiteral("columnTitle")).toString();
    a.listType = map.value(QStringLiteral("listType")).toString();
    a.parent = map.value(QStringLiteral("parent")).toString();
    a.columnIndex = map.value(QStringLiteral("columnIndex"), 2).toUInt();
    return a;
}

CodeListEditorLogic::CodeListEditorLogic(DataModule& dm, Interaction& ui, const CodeListArgs& args)
    : CodeListEditorBase(dm, ui, tableOf(args.query)), m_args(args), m_table(tableOf(args.query)) {
    if (m_args.columnIndex > 5)
        m_args.columnIndex = 2;
    setQuery(m_args.query);
}

QString CodeListEditorLogic::caption() const {
    return QStringLiteral("กำหนดข้อมูล") + m_args.title;
}

QString CodeListEditorLogic::shownColumn() const {
    const auto& columns = m_table == QLatin1String("id_pap") ? kPapColumns : kSetupColumns;
    return QString::fromLatin1(columns[m_args.columnIndex]);
}

bool CodeListEditorLogic::inRecommendations() const {
    return m_table == QLatin1String("id_pap");
}

QString CodeListEditorLogic::editText() const {
    const RecordBuffer* row = currentRow();
    return row ? row->text(shownColumn()) : QString();
}

void CodeListEditorLogic::setEditText(const QString& text) {
    if (editing())
        editedRow().setValue(shownColumn(), text);
}

void CodeListEditorLogic::add() {
    // Every stored row belongs to its list.
    if (!canAdd() || m_args.listType.isEmpty())
        return;
    startAdd({{QStringLiteral("ID_TYPE"), m_args.listType},
              {QStringLiteral("ID_PARENT"), textOrNull(m_args.parent)}});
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
                        kRed);
        return false;
    }
    return writeEditedRow();
}

void CodeListEditorLogic::remove() {
    const RecordBuffer* row = currentRow();
    if (!canDelete() || !row)
        return;
    if (!inRecommendations() && row->text(QStringLiteral("ID_LOCK")) == QLatin1String("Y")) {
        m_ui.errorBox(QStringLiteral("ไม่สามารถลบได้."));
        return;
    }
    // A recommendation that a result names must stay, or the result loses its meaning.
    if (inRecommendations() &&
        scalar(m_dm.db(), QStringLiteral("SELECT count(*) FROM pap_lab WHERE RECOMMEND = ?"),
               {row->text(QStringLiteral("ID_CODE"))})
                .toInt() > 0) {
        m_ui.errorBox(QStringLiteral("ไม่สามารถลบได้. มีผลการตรวจที่ใช้รายการนี้แล้ว"));
        return;
    }
    if (!m_ui.confirmYesNo(caption(),
                           QStringLiteral("ยืนยันการลบข้อมูล ") + row->text(QStringLiteral("ID_TYPE")) +
                               QStringLiteral(" : ") + row->text(QStringLiteral("ID_CODE"))))
        return;
    deleteCurrentRow();
}

}  // namespace velmora
