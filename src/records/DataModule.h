// The data module: owner of the one database connection and of its named parts (site settings,
// shared code lists, record numbers), with the area names and the local hospital list.
#pragma once

#include "AreaCache.h"
#include "CodeLists.h"
#include "RecordNumbers.h"
#include "SiteSettings.h"

#include <QSqlDatabase>
#include <QString>
#include <QVector>
#include <memory>

namespace velmora {

// A row of the local hospital list with its shown name: title, name and " จ." province.
struct LocalHospital {
    QString code, name, title, area;
    QString nameWithProvince, areaProvince;
};

class DataModule {
public:
    explicit DataModule(const QSqlDatabase& db);
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;

    QSqlDatabase db() const { return m_db; }

    // A file that cannot be written is open for reading only: searches, reports and exports
    // work, the commands that write are disabled. The reason is shown to the user.
    bool readOnly() const { return !m_readOnlyReason.isEmpty(); }
    const QString& readOnlyReason() const { return m_readOnlyReason; }

    SiteSettings& site() { return m_site; }
    const SiteSettings& site() const { return m_site; }
    CodeLists& codes() { return m_codes; }
    RecordNumbers& numbers() { return m_numbers; }

    const AreaCache& areas();
    void reloadAreas();

    // The local hospital list by name, with nameWithProvince and areaProvince.
    QVector<LocalHospital> localHospitals();
    static LocalHospital withShownNames(LocalHospital h, const AreaCache& areas);

private:
    QSqlDatabase m_db;
    QString m_readOnlyReason;
    SiteSettings m_site;
    CodeLists m_codes;
    RecordNumbers m_numbers;
    std::unique_ptr<AreaCache> m_areas;
};

// `read` made a reading for a worker's connection: on a data module of its own over that
// connection, with the site settings read.
template <class Read>
auto onOwnDataModule(Read read) {
    return [read](const QSqlDatabase& db) {
        DataModule dm(db);
        dm.site().reload();
        return read(dm);
    };
}

}  // namespace velmora
