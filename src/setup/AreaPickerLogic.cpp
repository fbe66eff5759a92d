/*
 * Drives a four-level area picker over the cached area register: group, province, district and
 * sub-district. Each setter stores its row, refills the next level's list from the cache and puts
 * that level on its first row, so one change cascades down to the sub-district. position splits a
 * code into its prefixes and selects each level in turn, and close copies the current selection
 * into the public result fields.
 */
#include "AreaPickerLogic.h"

#include "records/DataModule.h"

namespace velmora {

AreaPickerLogic::AreaPickerLogic(DataModule& dm) : m_dm(dm) {}

void AreaPickerLogic::open() {
    m_groups = m_dm.areas().groups();
    setGroup(m_groups.isEmpty() ? -1 : 0);
}

void AreaPickerLogic::position(const QString& code) {
    // The zero padding makes even a short code yield all three prefixes: "1201" becomes
    // "120100000000", giving prov "12", dist "1201" and sub "120100".
    const QString padded = code + QStringLiteral("00000000");
    const QString sub = padded.left(6), dist = padded.left(4), prov = padded.left(2);
    // A province code that is not in the cache leaves the title empty, so the caption starts with
    // "-".
    const AreaRow* provinceRow = m_dm.areas().find(prov + QStringLiteral("0000"));
    const QString title = provinceRow ? provinceRow->title : QString();
    m_caption = title + QLatin1Char('-') + prov + QLatin1Char('-') + dist + QLatin1Char('-') + sub;

    m_groups = m_dm.areas().groups();
    int g = 0;
    // The first group whose name starts with the province title is taken; when no group matches,
    // the first group is used.
    for (int i = 0; i < m_groups.size(); ++i)
        if (m_groups[i].startsWith(title)) {
            g = i;
            break;
        }
    setGroup(m_groups.isEmpty() ? -1 : g);
    // The levels are set from the top down because each setter refills the list below it; a prefix
    // that is not found falls back to row 0, or to -1 when that list is empty.
    const int p = indexOf(m_provinces, prov + QStringLiteral("0000"));
    setProvince(p >= 0 ? p : (m_provinces.isEmpty() ? -1 : 0));
    const int d = indexOf(m_districts, dist + QStringLiteral("00"));
    setDistrict(d >= 0 ? d : (m_districts.isEmpty() ? -1 : 0));
    const int s = indexOf(m_subdistricts, sub);
    setSubdistrict(s >= 0 ? s : (m_subdistricts.isEmpty() ? -1 : 0));
}

// Linear search by exact code; -1 when no row has it.
int AreaPickerLogic::indexOf(const QVector<const AreaRow*>& rows, const QString& code) {
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i]->code == code)
            return i;
    return -1;
}

void AreaPickerLogic::setGroup(int row) {
    m_group = row;
    // A row outside the group list gives an empty province list, and the cascade then leaves every
    // lower level at -1.
    m_provinces = row >= 0 && row < m_groups.size() ? m_dm.areas().provinces(m_groups[row])
                                                    : QVector<const AreaRow*>();
    setProvince(m_provinces.isEmpty() ? -1 : 0);
}

void AreaPickerLogic::setProvince(int row) {
    m_province = row;
    // The districts are read by the province code's first two characters, and the sub-districts
    // below by the district code's first four.
    m_districts = row >= 0 && row < m_provinces.size()
                      ? m_dm.areas().districts(m_provinces[row]->code.left(2))
                      : QVector<const AreaRow*>();
    setDistrict(m_districts.isEmpty() ? -1 : 0);
}

void AreaPickerLogic::setDistrict(int row) {
    m_district = row;
    m_subdistricts = row >= 0 && row < m_districts.size()
                         ? m_dm.areas().subdistricts(m_districts[row]->code.left(4))
                         : QVector<const AreaRow*>();
    setSubdistrict(m_subdistricts.isEmpty() ? -1 : 0);
}

void AreaPickerLogic::setSubdistrict(int row) {
    m_subdistrict = row;
}

// Null when no sub-district row is selected.
const AreaRow* AreaPickerLogic::current() const {
    return m_subdistrict >= 0 && m_subdistrict < m_subdistricts.size()
               ? m_subdistricts[m_subdistrict]
               : nullptr;
}

void AreaPickerLogic::close() {
    const AreaRow* sub = current();
    // With nothing selected, both area codes are cleared; areaCode2 always equals areaCode.
    areaCode = sub ? sub->code : QString();
    areaCode2 = areaCode;
    changwat = m_province >= 0 && m_province < m_provinces.size()
                   ? m_provinces[m_province]->changwat
                   : QString();
    amphor = m_district >= 0 && m_district < m_districts.size() ? m_districts[m_district]->amphor
                                                                : QString();
}

}  // namespace velmora
