// The data module: owner of the one database connection and of its named parts (site settings,
// shared code lists, record numbers), with the area names and the local hospital list.
#pragma once

#include "areacache.h"
#include "codelists.h"
#include "recordnumbers.h"
#include "sitesettings.h"

#include <QSqlDatabase>
#include <QString>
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
    explicit Tdm(const QSqlDatabase& db);
    Tdm(const Tdm&) = delete;
    Tdm& operator=(const Tdm&) = delete;

    QSqlDatabase db() const { return m_db; }

    SiteSettings& site() { return m_site; }
    const SiteSettings& site() const { return m_site; }
    CodeLists& codes() { return m_codes; }
    RecordNumbers& numbers() { return m_numbers; }

    const AreaCache& areas();
    void reload_areas();

    // qIdhoslocal: the local hospital list by name, with name_cw and area_cw.
    QVector<LocalHospital> local_hospitals();
    static LocalHospital with_shown_names(LocalHospital h, const AreaCache& areas);

private:
    QSqlDatabase m_db;
    SiteSettings m_site;
    CodeLists m_codes;
    RecordNumbers m_numbers;
    std::unique_ptr<AreaCache> m_areas;
};

}  // namespace velmora
