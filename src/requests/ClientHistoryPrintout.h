// The printed service history of one woman: A4 portrait, one row per request, referral or
// activity with its date and detail lines.
#pragma once

#include "HistoryRow.h"
#include "platform/Report.h"

#include <QDateTime>
#include <QVector>

namespace velmora {

class ClientHistoryPrintout {
public:
    // `person` supplies the name, national ID and birth date of the header; `site` is
    // the site's titleAndName(); `printedAt` is the moment printing started.
    static Report build(const QVector<HistoryRow>& rows, const HistoryRow& person,
                        const QString& site, const QDateTime& printedAt);
};

}  // namespace velmora
