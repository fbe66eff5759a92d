// VIA search: lists VIA screenings of every site by service date, document number and name;
// the VIA form reads the chosen screening's TR_NO.
#pragma once

#include "platform/SearchLogic.h"
#include "platform/SearchQuery.h"
#include "platform/SearchResult.h"

#include <QDate>
#include <QVariantMap>

namespace velmora {

class DataModule;
class Interaction;

class ViaSearchDialogLogic : public SearchLogic {
public:
    ViaSearchDialogLogic(DataModule& dm, Interaction& ui);

    static const QVector<SearchColumn>& columns();

    QString viaNo;                // "หมายเลขเอกสาร", the whole number
    QString firstName, lastName;  // prefixes
    QDate from, to;
    bool allDates = false;

    void open();            // both dates today
    void clear() override;  // F2: the three texts
    bool search() override;
    // Column titles do not sort: the list keeps the table's order.

private:
    DataModule& m_dm;
};

}  // namespace velmora
