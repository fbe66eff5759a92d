// The local hospital list screen: candidates from the national register by province, district,
// facility or a piece of the name, ticked and copied into the site's local list, which is
// written when the screen closes or is sorted.
#pragma once

#include "HospitalRows.h"
#include "records/AreaCache.h"
#include "records/Schema.h"

#include <QHash>
#include <QString>
#include <QVector>

namespace velmora {

class DataModule;
class Interaction;

class LocalHospitalFormLogic {
public:
    struct Candidate {
        HospitalRow hospital;
        bool ticked = false;  // shown as "Y"; never written to id_hospital
    };

    LocalHospitalFormLogic(DataModule& dm, Interaction& ui);

    // Opening: the local list (by name) and the province list; districts, facility lookups and
    // candidates start empty.
    void open();

    const QVector<ProvinceRow>& provinces() const { return m_provinces; }
    int province() const { return m_province; }
    void setProvince(int index);  // -1 for none: everything below empties
    // Districts of the province: non-retired district rows that name a district.
    const QVector<const AreaRow*>& districts() const { return m_districts; }
    int district() const { return m_district; }
    void setDistrict(int index);  // -1 for "<ทั้งหมด>"

    // The facility lookup of the location group, and the one the name box fills.
    const QVector<HospitalRow>& facilities() const { return m_facilities; }
    const QVector<HospitalRow>& found() const { return m_found; }
    // Choosing a facility in either lookup: the candidates become that one facility.
    void chooseFacility(const QString& code);
    // Leaving the name box: true when facilities were found (their list drops down at once).
    bool leaveNameBox(const QString& text);

    const QVector<Candidate>& candidates() const { return m_candidates; }
    void setTicked(int row, bool ticked);
    void tickAll();
    void untickAll();
    // Copies the ticked candidates that are not yet in the local list, unticks all and says how
    // many were added. Returns that number.
    int copy();
    // "กำหนดรหัสสถานพยาบาลใหม่": the national register, then the candidates and lookups again.
    void defineNewCode();

    // The local list as shown, with its pending changes.
    const QVector<HospitalRow>& local() const { return m_local; }
    bool hasPending() const;
    void deleteLine(int row);
    void deleteAll();
    // Writes the pending changes, then reloads the list ordered by `column` (CODE, NAME or
    // TITLE). False when writing failed (nothing was reloaded).
    bool sortBy(const QString& column);
    // Closing by any means: writes the pending changes. False (with the error shown) when they
    // could not be written; the screen then stays open with the list as it was.
    bool close();

private:
    void reloadCandidates();
    void loadLocal();
    void write();

    DataModule& m_dm;
    Interaction& m_ui;
    QVector<ProvinceRow> m_provinces;
    int m_province = -1;
    QVector<const AreaRow*> m_districts;
    int m_district = -1;
    QVector<HospitalRow> m_facilities, m_found;
    QVector<Candidate> m_candidates;
    HospitalFilter m_candidateFilter;
    bool m_candidatesOpen = false;
    QVector<HospitalRow> m_local;
    QHash<QString, HospitalRow> m_stored;  // the rows as the table holds them, by code
    QString m_sort = db::id_hospital_local::NAME;
    QString m_lastName;  // the text last looked up in the name box
};

}  // namespace velmora
