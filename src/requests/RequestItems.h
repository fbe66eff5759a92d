// The three item lists of a Pap smear request (specimens, earlier treatments, contraception):
// one pap_tr row per code, created with the request, ticked and noted in memory, checked and
// written at save, discarded by cancel and deleted with the request.
#pragma once

#include "platform/RecordBuffer.h"
#include "records/CodeLists.h"

#include <QSqlDatabase>
#include <QString>
#include <array>

namespace velmora {

class DataModule;

class RequestItems {
public:
    enum List { Specimen, Treat, CtrlCh };
    static constexpr int kListCount = 3;

    // Outcome of a list's save check.
    enum class Check { Ok, MissingNote, NoneTicked };

    explicit RequestItems(DataModule& dm);

    static QString type(List list);         // SPECIMEN, TREAT, CTRL_CH
    static CodeListId codeList(List list);  // the data module's list of that type

    // The stored rows of a request, in the order they were numbered.
    void load(const QString& trNo);
    // One pending, unticked row for every code of each list, numbered by nextTranNo. The caller
    // decides whether the counters are advanced in its own transaction.
    void create(const QString& trNo);
    void clear();  // no rows (no request loaded)

    qsizetype size(List list) const { return m_rows[list].size(); }
    QString code(List list, qsizetype row) const;
    QString tranNo(List list, qsizetype row) const;
    QString desc(List list, qsizetype row) const;      // the code's description
    QString criteria(List list, qsizetype row) const;  // id_criteria
    bool ticked(List list, qsizetype row) const;
    QString note(List list, qsizetype row) const;
    void setTicked(List list, qsizetype row, bool ticked);
    void setNote(List list, qsizetype row, const QString& note);

    // A ticked row whose code requires a note ("LockNote") and whose note is blank; for
    // specimens also "nothing ticked at all".
    Check checkSpecimens() const;
    Check checkTreatments() const;

    bool hasPending() const;
    // Pending rows written in the order specimens, treatments, contraception (inside the
    // caller's transaction); markSaved() once it has committed.
    void write(const QSqlDatabase& db) const;
    void markSaved();
    // Back to the stored rows, in the order specimens, contraception, treatments.
    void cancel();
    // Every row of the request deleted, treatments, specimens, then contraception (inside the
    // caller's transaction).
    static void removeAll(const QSqlDatabase& db, const QString& trNo);

private:
    const RecordBuffer& at(List list, qsizetype row) const { return m_rows[list].row(row); }
    Check checkNotes(List list) const;

    DataModule* m_dm;  // a pointer, so that a new request's lists can replace the old ones
    std::array<RowSet, kListCount> m_rows;
};

}  // namespace velmora
