/*
 * Cascades from region group to province to the hospitals of that province. The hospitals are read
 * from id_hospital by the first two characters of AREA and sorted on NAME_SORT in the database's
 * own order-by form. Each setter resets the next level to its first row. close copies the current
 * hospital into the public results, findHospital fills them from a lookup by code, and
 * isHealthOffice classifies a code by its TITLE.
 */
#include "HospitalPickerLogic.h"
#include "platform/SqlDialect.h"

#include "platform/SqlQuery.h"
#include "records/DataModule.h"
#include "records/Schema.h"

namespace velmora {

namespace hos = db::id_hospital;

HospitalPickerLogic::HospitalPickerLogic(DataModule& dm) : m_dm(dm) {}

void HospitalPickerLogic::open() {
    m_groups = m_dm.areas().groups();
    setGroup(m_groups.isEmpty() ? -1 : 0);
}

void HospitalPickerLogic::setGroup(int row) {
    m_group = row;
    m_provinces = row >= 0 && row < m_groups.size() ? m_dm.areas().provinces(m_groups[row])
                                                    : QVector<const AreaRow*>();
    setProvince(m_provinces.isEmpty() ? -1 : 0);
}

void HospitalPickerLogic::setProvince(int row) {
    m_province = row;
    // The list is cleared first, so a province row out of range leaves no hospitals and hospital
    // -1.
    m_hospitals.clear();
    if (row >= 0 && row < m_provinces.size()) {
        SqlQuery q(m_dm.db(), QStringLiteral("SELECT CODE, NAME, TITLE, AREA FROM id_hospital "
                                             "WHERE substr(AREA, 1, 2) = ? ORDER BY ") +
                                  SqlDialect::forDatabase(m_dm.db()).orderBy(hos::NAME_SORT));
        // The first two characters of the province code are matched against the first two
        // characters of each hospital's AREA.
        q.bind(m_provinces[row]->code.left(2)).exec();
        while (q.next()) {
            Hospital h{
                q.text(hos::CODE), q.text(hos::NAME), q.text(hos::TITLE), q.text(hos::AREA), {}};
            // The full name is built after the read: name "A" and title "B" give "A, B".
            h.fullName = h.name + QStringLiteral(", ") + h.title;
            m_hospitals << h;
        }
    }
    setHospital(m_hospitals.isEmpty() ? -1 : 0);
}

void HospitalPickerLogic::setHospital(int row) {
    m_hospital = row;
}

QString HospitalPickerLogic::currentFullName() const {
    return m_hospital >= 0 && m_hospital < m_hospitals.size() ? m_hospitals[m_hospital].fullName
                                                              : QString();
}

void HospitalPickerLogic::close() {
    if (m_hospital >= 0 && m_hospital < m_hospitals.size()) {
        const Hospital& h = m_hospitals[m_hospital];
        hospitalCode = h.code;
        hospitalName = h.name;
        area = h.area;
        hospitalTitle = h.title;
    } else {
        // With no current hospital, all four results are cleared.
        hospitalCode.clear();
        hospitalName.clear();
        area.clear();
        hospitalTitle.clear();
    }
}

bool HospitalPickerLogic::findHospital(const QString& code) {
    SqlQuery q(m_dm.db(), QStringLiteral("SELECT CODE, NAME, TITLE, AREA FROM id_hospital "
                                         "WHERE CODE = ?"));
    q.bind(code).exec();
    // Only the first matching row is read; when there is none, every result becomes empty.
    const bool found = q.next();
    hospitalCode = found ? q.text(hos::CODE) : QString();
    hospitalName = found ? q.text(hos::NAME) : QString();
    hospitalTitle = found ? q.text(hos::TITLE) : QString();
    area = found ? q.text(hos::AREA) : QString();
    return found;
}

bool HospitalPickerLogic::isHealthOffice(DataModule& dm, const QString& code) {
    const QString title =
        scalar(dm.db(), QStringLiteral("SELECT TITLE FROM id_hospital WHERE CODE = ?"), {code})
            .toString();
    // An unknown code gives an empty title and so false.
    return title == QStringLiteral("สสอ.") || title == QStringLiteral("สนง.สาธารณสุขจังหวัด");
}

}  // namespace velmora
