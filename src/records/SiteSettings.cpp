/*
 * Reads and writes the site settings held in the pap_init table and keeps a few organisation
 * values cached in members. readInit returns the first row, keyed by upper-case column name, and
 * can lock it for update. writeInit sets the given columns in one transaction, first creating a
 * row if the table is empty. It then refreshes the cache when a cached column changed.
 * finishFirstRun refreshes the cache and adds the site's own code to id_hospital_local if it is
 * not there yet.
 */
#include "SiteSettings.h"

#include "platform/SqlDialect.h"
#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "platform/Transaction.h"

#include <QSqlRecord>
#include <algorithm>

namespace velmora {

// writeInit builds its SET clause from these names, so every InitColumn needs a case here;
// anything unmatched returns an empty name.
QString initColumnName(InitColumn column) {
    switch (column) {
        case InitColumn::OrgCode:
            return QStringLiteral("ORG_CODE");
        case InitColumn::OrgName:
            return QStringLiteral("ORG_NAME");
        case InitColumn::OrgTitle:
            return QStringLiteral("ORG_TITLE");
        case InitColumn::AreaCode:
            return QStringLiteral("AREA_CODE");
        case InitColumn::MachineNo:
            return QStringLiteral("MACHINE_NO");
        case InitColumn::OrgCw:
            return QStringLiteral("ORG_CW");
        case InitColumn::OrgPerform:
            return QStringLiteral("ORG_PERFORM");
        case InitColumn::OrgLab:
            return QStringLiteral("ORG_LAB");
        case InitColumn::OrgVia:
            return QStringLiteral("ORG_VIA");
        case InitColumn::PapNo:
            return QStringLiteral("PAP_NO");
        case InitColumn::PopNo:
            return QStringLiteral("POP_NO");
        case InitColumn::CytoNo:
            return QStringLiteral("CYTO_NO");
        case InitColumn::ActivityNo:
            return QStringLiteral("ACTIVITY_NO");
        case InitColumn::SetCode:
            return QStringLiteral("SET_CODE");
        case InitColumn::PapSize:
            return QStringLiteral("PAP_SIZE");
        case InitColumn::TargetYearFrom:
            return QStringLiteral("TARGET_YEAR_FROM");
        case InitColumn::TargetYearTo:
            return QStringLiteral("TARGET_YEAR_TO");
        case InitColumn::RecallYears:
            return QStringLiteral("RECALL_YEARS");
        case InitColumn::HpvNo:
            return QStringLiteral("HPV_NO");
        case InitColumn::OrgTel:
            return QStringLiteral("ORG_TEL");
    }
    return {};
}

SiteSettings::SiteSettings(const QSqlDatabase& db) : m_db(db) {}

// Returns an empty map when the table has no row. Keys are upper-cased so that lookups such as
// "RECALL_YEARS" work whatever case the driver reports.
QVariantMap SiteSettings::readInit(Lock lock) const {
    QString sql = QStringLiteral("SELECT * FROM pap_init");
    // The dialect supplies the locking clause, so the SQL matches the database in use.
    if (lock == ForUpdate)
        sql += SqlDialect::forDatabase(m_db).forUpdate();
    SqlQuery q(m_db, sql);
    q.exec();
    QVariantMap row;
    if (!q.next())
        return row;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        row.insert(rec.fieldName(i).toUpper(), q.value(i));
    return row;
}

void SiteSettings::writeInit(const InitValues& values) {
    // With nothing to write there is no transaction and no row is created.
    if (values.isEmpty())
        return;
    Transaction tx(m_db);
    // A row is created first because the UPDATE has no WHERE: on an empty table it would change
    // nothing, and on a table with rows it changes every row.
    if (scalar(m_db, QStringLiteral("SELECT count(*) FROM pap_init")).toInt() == 0)
        SqlQuery(m_db, QStringLiteral("INSERT INTO pap_init (INIT_ID, MACHINE_NO) VALUES (1, '1')"))
            .exec();
    QStringList sets;
    // The SET list and the binds both walk values in the same key order, so each "?" meets its own
    // value.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        sets << initColumnName(it.key()) + QStringLiteral(" = ?");
    SqlQuery update(m_db, QStringLiteral("UPDATE pap_init SET ") + sets.join(QStringLiteral(", ")));
    for (const QVariant& v : values)
        update.bind(v);
    update.exec();
    tx.commit();
    // Screens read the site values at the moment they need them, so a saved change of the
    // site must reach the copies now, not at the next start. Counter writes leave them alone.
    const auto keys = values.keys();
    // The cache is reloaded only after the commit, and only when one of these five cached columns
    // was written.
    if (std::any_of(keys.cbegin(), keys.cend(), [](InitColumn c) {
            return c == InitColumn::OrgCode || c == InitColumn::AreaCode ||
                   c == InitColumn::OrgCw || c == InitColumn::OrgName || c == InitColumn::OrgTitle;
        }))
        reload();
}

// Falls back to kRecallYears when the column is missing, not a number, or outside 1 to 20: "0"
// gives the default, while "5" gives 5.
int SiteSettings::recallYears() const {
    bool number = false;
    const int years = readInit().value(QStringLiteral("RECALL_YEARS")).toInt(&number);
    return number && years >= 1 && years <= 20 ? years : kRecallYears;
}

// Reads the table each time rather than using the cached m_orgCode.
bool SiteSettings::isSetUp() const {
    return !readInit().value(QStringLiteral("ORG_CODE")).toString().isEmpty();
}

void SiteSettings::reload() {
    const QVariantMap row = readInit();
    m_orgCode = row.value(QStringLiteral("ORG_CODE")).toString();
    m_areaCode = row.value(QStringLiteral("AREA_CODE")).toString();
    m_orgCw = row.value(QStringLiteral("ORG_CW")).toString();
    m_orgName = row.value(QStringLiteral("ORG_NAME")).toString();
    m_orgTitle = row.value(QStringLiteral("ORG_TITLE")).toString();
    // Only exactly "Y" counts as a laboratory; any other value, or none, counts as not one.
    m_laboratory = row.value(QStringLiteral("ORG_LAB")).toString() == QLatin1String("Y");
}

void SiteSettings::finishFirstRun() {
    // The reload comes first so that the lookup and the insert use the code just saved.
    reload();
    Transaction tx(m_db);
    const bool present =
        scalar(m_db, QStringLiteral("SELECT count(*) FROM id_hospital_local WHERE CODE = ?"),
               {m_orgCode})
            .toInt() > 0;
    if (!present)
        SqlQuery(m_db, QStringLiteral("INSERT INTO id_hospital_local (CODE, NAME, TITLE, AREA) "
                                      "VALUES (?, ?, ?, ?)"))
            .bind(m_orgCode)
            .bind(textOrNull(m_orgName))
            .bind(textOrNull(m_orgTitle))
            .bind(textOrNull(m_areaCode))
            .exec();
    tx.commit();
}

}  // namespace velmora
