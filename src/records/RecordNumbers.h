// The record-number generators: each takes the next free number from its counter in pap_init
// and writes the counter back.
#pragma once

#include "SiteSettings.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace velmora {

class RecordNumbers {
public:
    RecordNumbers(const QSqlDatabase& db, SiteSettings& site);

    // org code-machine-8 digit counter, skipping numbers already in use.
    QString nextRequestNo();
    QString nextResultNo();
    QString nextHpvTestNo();
    QString nextPopulationNo();
    // `count` numbers at once, the same that as many calls of nextPopulationNo would give, with the
    // counter written once: a bulk load numbers tens of thousands of women.
    QStringList nextPopulationNos(int count);
    QString nextTranNo();
    // A site's own code-list code: org code, machine, 4 digit counter.
    QString nextCodeListCode();

private:
    QString nextNumber(InitColumn counterColumn, const QStringList& lookups);

    QSqlDatabase m_db;
    SiteSettings& m_site;
};

}  // namespace velmora
