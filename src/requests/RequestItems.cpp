/*
 * Keeps a request's three item lists as three row sets keyed by TRAN_NO, one per pap_tr TR_TYPE. A
 * new request gets one unticked row per code of the matching code list, each numbered by
 * nextTranNo; a stored one loads its rows by type. Ticks and notes change rows only in memory, the
 * checks run before save, and write, markSaved and cancel act on all three sets. removeAll deletes
 * by TR_NO and type straight in the database.
 */
#include "RequestItems.h"

#include "platform/SqlQuery.h"
#include "records/DataModule.h"
#include "records/Schema.h"

namespace velmora {

namespace {
// A ticked row carries "Y" in SELECT_FLAG; an unticked one carries null.
const QString kTicked = QStringLiteral("Y");
}

namespace items = db::pap_tr;

RequestItems::RequestItems(DataModule& dm) : m_dm(&dm) {
    // Each list starts as an empty row set keyed by TRAN_NO, so sizes are zero until load or
    // create.
    for (RowSet& r : m_rows)
        r = RowSet(dm.db(), items::table, {items::TRAN_NO});
}

QString RequestItems::type(List list) {
    switch (list) {
        case Specimen:
            return QStringLiteral("SPECIMEN");
        case Treat:
            return QStringLiteral("TREAT");
        case CtrlCh:
            // CtrlCh leaves the switch and shares the fallback return with any value outside the
            // enum.
            break;
    }
    return QStringLiteral("CTRL_CH");
}

CodeListId RequestItems::codeList(List list) {
    switch (list) {
        case Specimen:
            return CodeListId::Specimen;
        case Treat:
            return CodeListId::Treat;
        case CtrlCh:
            break;
    }
    return CodeListId::CtrlCh;
}

void RequestItems::load(const QString& trNo) {
    // List(i) relies on the enum's values running 0 to 2, in step with kListCount.
    for (int i = 0; i < kListCount; ++i)
        m_rows[i].load(m_dm->db(),
                       QStringLiteral("SELECT * FROM pap_tr WHERE TR_NO = ? AND TR_TYPE = ? "
                                      "ORDER BY TRAN_NO"),
                       {trNo, type(List(i))});
}

void RequestItems::create(const QString& trNo) {
    // Cleared first, so a second create replaces the lists instead of adding to them.
    clear();
    for (int i = 0; i < kListCount; ++i) {
        // The data module's lists come in code order, which is the creation order of every
        // list (the specimens must be; the others impose none).
        const QVector<CodeEntry> codes = m_dm->codes().list(codeList(List(i))).rows();
        // Numbers are drawn list by list in code order. With 4 specimen, 2 treatment and 3
        // contraception codes, nine numbers are drawn: the specimens take the first four.
        for (const CodeEntry& c : codes)
            m_rows[i].append({{items::TRAN_NO, m_dm->numbers().nextTranNo()},
                              {items::TR_NO, trNo},
                              {items::TR_CODE, c.code},
                              {items::TR_TYPE, type(List(i))}});
    }
}

void RequestItems::clear() {
    for (RowSet& r : m_rows)
        r = RowSet(m_dm->db(), items::table, {items::TRAN_NO});
}

QString RequestItems::code(List list, qsizetype row) const {
    return at(list, row).text(items::TR_CODE);
}

QString RequestItems::tranNo(List list, qsizetype row) const {
    return at(list, row).text(items::TRAN_NO);
}

QString RequestItems::desc(List list, qsizetype row) const {
    return m_dm->codes().list(codeList(list)).desc(code(list, row));
}

QString RequestItems::criteria(List list, qsizetype row) const {
    const CodeEntry* e = m_dm->codes().list(codeList(list)).find(code(list, row));
    // A code missing from the list has no criteria, so it never requires a note.
    return e ? e->criteria : QString();
}

bool RequestItems::ticked(List list, qsizetype row) const {
    return at(list, row).text(items::SELECT_FLAG) == kTicked;
}

QString RequestItems::note(List list, qsizetype row) const {
    return at(list, row).text(items::TR_NOTE);
}

void RequestItems::setTicked(List list, qsizetype row, bool on) {
    // An unchanged tick returns early, so setting the same state writes nothing to the row.
    if (ticked(list, row) == on)
        return;
    m_rows[list].row(row).setValue(items::SELECT_FLAG, on ? QVariant(kTicked) : QVariant());
}

void RequestItems::setNote(List list, qsizetype row, const QString& text) {
    if (note(list, row) == text)
        return;
    m_rows[list].row(row).setValue(items::TR_NOTE, textOrNull(text));
}

RequestItems::Check RequestItems::checkNotes(List list) const {
    // A ticked "LockNote" row whose note is only spaces counts as missing, because the note is
    // trimmed first.
    for (qsizetype i = 0; i < size(list); ++i)
        if (ticked(list, i) && criteria(list, i) == QLatin1String("LockNote") &&
            note(list, i).trimmed().isEmpty())
            return Check::MissingNote;
    return Check::Ok;
}

RequestItems::Check RequestItems::checkSpecimens() const {
    // A missing note is reported before an empty selection. With nothing ticked the note check
    // passes, and the result is NoneTicked.
    if (checkNotes(Specimen) != Check::Ok)
        return Check::MissingNote;
    for (qsizetype i = 0; i < size(Specimen); ++i)
        if (ticked(Specimen, i))
            return Check::Ok;
    return Check::NoneTicked;
}

RequestItems::Check RequestItems::checkTreatments() const {
    return checkNotes(Treat);
}

bool RequestItems::hasPending() const {
    for (const RowSet& r : m_rows)
        if (r.hasPending())
            return true;
    return false;
}

void RequestItems::write(const QSqlDatabase& db) const {
    m_rows[Specimen].applyUpdates(db);
    m_rows[Treat].applyUpdates(db);
    m_rows[CtrlCh].applyUpdates(db);
}

void RequestItems::markSaved() {
    for (RowSet& r : m_rows)
        r.markSaved();
}

void RequestItems::cancel() {
    m_rows[Specimen].cancelUpdates();
    m_rows[CtrlCh].cancelUpdates();
    m_rows[Treat].cancelUpdates();
}

void RequestItems::removeAll(const QSqlDatabase& db, const QString& trNo) {
    // Each type is deleted by its own statement, in the order treatments, specimens,
    // contraception.
    for (const List list : {Treat, Specimen, CtrlCh})
        SqlQuery(db, QStringLiteral("DELETE FROM pap_tr WHERE TR_NO = ? AND TR_TYPE = ?"))
            .bind(trNo)
            .bind(type(list))
            .exec();
}

}  // namespace velmora
