// The data module: the one database connection, the settings row and the site values taken
// from it, the shared code-list lookups (cached in memory), and the record-number generators.
#pragma once

#include "areacache.h"
#include "codelist.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>
#include <QVector>
#include <memory>

namespace velmora {

// A row of the local hospital list with its shown name: title, name and " จ." province.
struct LocalHospital {
    QString code, name, title, area;
    QString name_cw, area_cw;
};

class Tdm {
public:
    static constexpr int kExchangeKey = 2634;

    explicit Tdm(const QSqlDatabase& db);

    QSqlDatabase db() const { return m_db; }

    // Site values: copies of pap_init, loaded again whenever write_init() changes one of them.
    QString site_org_code, site_org_name, site_org_title, site_area_code, site_org_cw;
    int exchange_key = kExchangeKey;

    // The settings row: empty map when the table has no row.
    QVariantMap read_init() const;
    // Writes the given columns of the one settings row, creating it when there is none; a
    // written site column reloads the site values.
    void write_init(const QVariantMap& values);
    // False while pap_init has no row or its ORG_CODE is empty.
    bool is_set_up() const;
    void load_site_values();
    // After first-run settings are saved: load the site values and put the site's own hospital
    // in the local list once.
    void finish_first_run();

    // A shared code-list lookup by its query name ("qIdTitle", "qidLab", "qidrecom", ...),
    // read once and kept; reload_codes() drops them after a list was edited.
    const CodeList& codes(const QString& queryName);
    void reload_codes();

    const AreaCache& areas();
    void reload_areas();

    // qIdhoslocal: the local hospital list by name, with name_cw and area_cw.
    QVector<LocalHospital> local_hospitals();
    static LocalHospital with_shown_names(LocalHospital h, const AreaCache& areas);

    // Record numbers: org code-machine-8 digit counter, skipping numbers already in use.
    QString gen_PAPno();
    QString gen_CYTOno();
    QString gen_PoPno();
    QString gen_trno();
    QString gen_SET_CODE();

private:
    QString next_number(const QString& counterColumn, const QStringList& lookups);

    QSqlDatabase m_db;
    QHash<QString, CodeList> m_codes;
    std::unique_ptr<AreaCache> m_areas;
};

}  // namespace velmora
