#include "DataModule.h"

#include "platform/SharedFile.h"
#include "platform/SqlQuery.h"
#include "platform/ThaiSort.h"

namespace velmora {

DataModule::DataModule(const QSqlDatabase& db)
    : m_db(db), m_site(db), m_codes(db), m_numbers(db, m_site) {
    if (SharedFile::isReadOnly(db)) {
        m_readOnlyReason = SharedFile::whyReadOnly(SharedFile::filePath(db));
        if (m_readOnlyReason.isEmpty())
            m_readOnlyReason = QStringLiteral("แฟ้มถูกเปิดให้อ่านได้อย่างเดียว");
    }
}

const AreaCache& DataModule::areas() {
    if (!m_areas) {
        m_areas = std::make_unique<AreaCache>();
        m_areas->load(m_db);
    }
    return *m_areas;
}

void DataModule::reloadAreas() {
    m_areas.reset();
}

LocalHospital DataModule::withShownNames(LocalHospital h, const AreaCache& areas) {
    h.areaProvince = h.area.isEmpty() ? QString() : areas.changwat(h.area);
    h.nameWithProvince = h.title + QLatin1Char(' ') + h.name;
    if (!h.areaProvince.isEmpty())
        h.nameWithProvince += QStringLiteral(" จ.") + h.areaProvince;
    return h;
}

QVector<LocalHospital> DataModule::localHospitals() {
    const AreaCache& cache = areas();
    QVector<LocalHospital> out;
    SqlQuery q(m_db, QStringLiteral("SELECT CODE, NAME, TITLE, AREA FROM id_hospital_local"));
    q.exec();
    while (q.next()) {
        LocalHospital h{q.value(0).toString(),
                        q.value(1).toString(),
                        q.value(2).toString(),
                        q.value(3).toString(),
                        {},
                        {}};
        out << withShownNames(std::move(h), cache);
    }
    sortThai(out, [](const LocalHospital& h) { return h.name; });
    return out;
}

}  // namespace velmora
