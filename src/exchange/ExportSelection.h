// Which records of one kind an export offers: the condition of its page (never exported or a
// date range or all, the smear-taking unit, the target group) as a search over the database.
#pragma once

#include "ExchangeKinds.h"

#include "platform/SearchQuery.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace velmora::exchange {

struct ExportSelection {
    ExchangeKind kind = ExchangeKind::Pap;
    // The kinds chosen by unit (UnitSelection): the rows of a date range (smear date, report
    // date) instead of the rows never exported since they were last changed.
    bool dateRange = false;
    QDate from, to;
    // Every row instead of those never exported (for the kinds chosen by unit, in place of a
    // date range too: every row of the unit).
    bool all = false;
    // The kinds chosen by unit: the unit that took the smear, and the target ages only.
    QString unit;
    bool targetGroupOnly = false;
};

// The list of the selection: SELECT `select` over the kind's table (or what its set reads, a
// result joined to its request), ordered by the kind's order. `select` names qualified columns
// when the set reads more than one table.
SearchStatement exportListStatement(const SqlDialect& dialect, const ExportSelection& selection,
                                    const QString& select);

// The keys of every record the selection lists, in its order (for an export without a screen).
QStringList exportKeys(const QSqlDatabase& db, const ExportSelection& selection);

}  // namespace velmora::exchange
