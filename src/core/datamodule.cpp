#include "datamodule.h"

#include "sqlquery.h"
#include "thaisort.h"

namespace velmora {

Tdm::Tdm(const QSqlDatabase& db) : m_db(db), m_site(db), m_codes(db), m_numbers(db, m_site) {}

const AreaCache& Tdm::areas() {
    if (!m_areas) {
        m_areas = std::make_unique<AreaCache>();
        m_areas->load(m_db);
    }
    return *m_areas;
}

void Tdm::reload_areas() {
    m_areas.reset();
}

LocalHospital Tdm::with_shown_names(LocalHospital h, const AreaCache& areas) {
    h.area_cw = h.area.isEmpty() ? QString() : areas.changwat(h.area);
    h.name_cw = h.title + QLatin1Char(' ') + h.name;
    if (!h.area_cw.isEmpty())
        h.name_cw += QStringLiteral(" จ.") + h.area_cw;
    return h;
}

QVector<LocalHospital> Tdm::local_hospitals() {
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
        out << with_shown_names(std::move(h), cache);
    }
    sortThai(out, [](const LocalHospital& h) { return h.name; });
    return out;
}

}  // namespace velmora
