// Save and delete of a Pap smear request: the save checks in their fixed order, the write of
// the items and the row in one transaction, and the delete with its refusals.
#pragma once

#include "RequestItems.h"
#include "RequestRecord.h"

#include <QString>

namespace velmora {

class Interaction;
class DataModule;

class RequestSaving {
public:
    RequestSaving(DataModule& dm, Interaction& ui, RequestRecord& record, RequestItems& items);

    // False when another request of the unit has the Pap No; dupTrNo() then names it.
    bool validPapNo(const QString& papNo, const QString& trNo, const QString& unitCode);
    const QString& dupTrNo() const { return m_dupTrNo; }
    void clearDup() { m_dupTrNo.clear(); }

    // 0 when every check passes, else the failed step (its message was shown).
    int firstFailedCheck();
    // Items and row in one transaction; both stay pending when it fails.
    void write();
    // The delete with its refusals and confirmation; true when the request is gone (the row,
    // the items and the state are then cleared).
    bool remove();

private:
    DataModule& m_dm;
    Interaction& m_ui;
    RequestRecord& m_record;
    RequestItems& m_items;
    QString m_dupTrNo;
};

}  // namespace velmora
