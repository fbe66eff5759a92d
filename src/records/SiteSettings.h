// The site settings: the one row of pap_init and the site values read from it, kept private so
// that every change goes through writeInit() and no screen can leave them stale.
#pragma once

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace velmora {

// The columns of pap_init. Writes name them by this enum, so a misspelt column does not compile.
enum class InitColumn {
    OrgCode,
    OrgName,
    OrgTitle,
    AreaCode,
    MachineNo,
    OrgCw,
    OrgPerform,
    OrgLab,
    OrgVia,
    PapNo,
    PopNo,
    CytoNo,
    ActivityNo,
    SetCode,
    PapSize,
    TargetYearFrom,
    TargetYearTo,
    RecallYears,  // the screening interval in years: a woman is due again after it
    HpvNo,        // the HPV DNA tests' counter
    OrgTel,       // the site's telephone, printed on letters to the women
};

// The column's name in pap_init (upper case, as readInit() keys it).
QString initColumnName(InitColumn column);

using InitValues = QMap<InitColumn, QVariant>;

class SiteSettings {
public:
    static constexpr int kExchangeKey = 2634;

    explicit SiteSettings(const QSqlDatabase& db);

    // Copies of pap_init taken by reload(); empty until the site is set up.
    const QString& orgCode() const { return m_orgCode; }
    const QString& orgName() const { return m_orgName; }
    const QString& orgTitle() const { return m_orgTitle; }
    const QString& areaCode() const { return m_areaCode; }
    const QString& orgCw() const { return m_orgCw; }
    // The site reads specimens (ORG_LAB "Y").
    bool isLaboratory() const { return m_laboratory; }
    int exchangeKey() const { return kExchangeKey; }
    // The site as headings name it: title, a space, name.
    QString titleAndName() const { return m_orgTitle + QLatin1Char(' ') + m_orgName; }

    // The settings row keyed by upper-case column name: empty map when the table has no row.
    // ForUpdate holds the row until the caller's transaction ends (on PostgreSQL; SQLite's
    // writer holds the whole file already).
    enum Lock { NoLock, ForUpdate };
    QVariantMap readInit(Lock lock = NoLock) const;
    // Writes the given columns of the one settings row, creating it when there is none; a
    // written site column reloads the site values.
    void writeInit(const InitValues& values);
    // The screening interval in years (RECALL_YEARS), kRecallYears when the row or the value is
    // missing or out of range.
    static constexpr int kRecallYears = 5;
    int recallYears() const;
    // False while pap_init has no row or its ORG_CODE is empty.
    bool isSetUp() const;
    // Takes the site values again from pap_init (after a write that was rolled back, or at start).
    void reload();
    // After first-run settings are saved: load the site values and put the site's own hospital
    // in the local list once.
    void finishFirstRun();

private:
    QSqlDatabase m_db;
    QString m_orgCode, m_orgName, m_orgTitle, m_areaCode, m_orgCw;
    bool m_laboratory = false;
};

}  // namespace velmora
