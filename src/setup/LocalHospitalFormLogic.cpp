/*
 * Drives the local hospital list screen. Its lists are filled from id_hospital and
 * id_hospital_local, with reads wrapped in guarded. m_stored mirrors id_hospital_local as last
 * read or written, while m_local holds the list as shown and edited. write() applies the
 * difference between the two in one transaction and runs only through sortBy and close. The
 * candidates come from m_candidateFilter, which setDistrict and chooseFacility replace.
 * reloadCandidates re-reads the candidates only after one of those two has opened them.
 */
#include "LocalHospitalFormLogic.h"

#include "Screens.h"
#include "platform/Guarded.h"
#include "platform/Interaction.h"
#include "platform/SqlQuery.h"
#include "platform/Transaction.h"
#include "records/DataModule.h"
#include "records/Schema.h"

#include <QSet>

namespace velmora {

namespace hos = db::id_hospital;

LocalHospitalFormLogic::LocalHospitalFormLogic(DataModule& dm, Interaction& ui)
    : m_dm(dm), m_ui(ui) {}

// The selections and lookups are cleared whether or not the guarded reads succeeded.
void LocalHospitalFormLogic::open() {
    guarded(m_ui, [&] {
        loadLocal();
        m_provinces = provinceList(m_dm);
    });
    m_province = m_district = -1;
    m_districts.clear();
    m_facilities.clear();
    m_found.clear();
    m_candidates.clear();
    m_candidatesOpen = false;
}

// m_local and m_stored come from the same read, so hasPending is false right after loading.
void LocalHospitalFormLogic::loadLocal() {
    QVector<HospitalRow> rows;
    SqlQuery q(m_dm.db(), QStringLiteral("SELECT CODE, NAME, TITLE, AREA FROM id_hospital_local"));
    q.exec();
    while (q.next())
        rows << HospitalRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toString()};
    sortHospitals(rows, m_sort);
    m_local = rows;
    m_stored.clear();
    for (const HospitalRow& r : rows)
        m_stored.insert(r.code, r);
}

// An out-of-range index is treated as -1, which empties the districts, facilities and candidates.
void LocalHospitalFormLogic::setProvince(int index) {
    m_province = index >= 0 && index < m_provinces.size() ? index : -1;
    m_districts.clear();
    m_district = -1;
    if (m_province < 0) {
        m_facilities.clear();
        m_candidates.clear();
        m_candidatesOpen = false;
        return;
    }
    // Only rows that name a district: the province's own row has none.
    for (const AreaRow* r : m_dm.areas().districts(m_provinces[m_province].ccode))
        if (!r->amphor.isEmpty())
            m_districts << r;
    // With no district chosen, the candidates and facilities cover the whole province.
    setDistrict(-1);
}

// The filter is rebuilt from scratch. With province ccode "10" it is AREA LIKE '10%'. A chosen
// district whose code starts "1001" adds AREA LIKE '1001%' as well.
void LocalHospitalFormLogic::setDistrict(int index) {
    if (m_province < 0)
        return;
    m_district = index >= 0 && index < m_districts.size() ? index : -1;
    m_candidateFilter = {};
    m_candidateFilter.like(hos::AREA, m_provinces[m_province].ccode, false);
    if (m_district >= 0)
        m_candidateFilter.like(hos::AREA, m_districts[m_district]->code.left(4), false);
    guarded(m_ui, [&] {
        m_candidatesOpen = true;
        reloadCandidates();
        m_facilities.clear();
        for (const Candidate& c : m_candidates)
            m_facilities << c.hospital;
    });
}

void LocalHospitalFormLogic::reloadCandidates() {
    m_candidates.clear();
    if (!m_candidatesOpen)
        return;
    for (const HospitalRow& h : readHospitals(m_dm.db(), m_candidateFilter))
        m_candidates << Candidate{h, false};
}

// An empty code is ignored. Otherwise the candidates become the rows whose CODE equals the code.
// m_facilities is left unchanged.
void LocalHospitalFormLogic::chooseFacility(const QString& code) {
    if (code.isEmpty())
        return;
    m_candidateFilter = {};
    m_candidateFilter.equals(hos::CODE, code);
    m_candidatesOpen = true;
    guarded(m_ui, [&] { reloadCandidates(); });
}

// The text is trimmed, and empty text returns false without touching m_lastName. m_lastName is set
// before the read so that defineNewCode can repeat the lookup. A failed read returns false with no
// message of its own.
bool LocalHospitalFormLogic::leaveNameBox(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return false;
    m_lastName = text;
    const bool read = guarded(m_ui, [&] {
        m_found = readHospitals(m_dm.db(), HospitalFilter().like(hos::NAME, text, true));
    });
    if (!read)
        return false;
    if (!m_found.isEmpty())
        return true;
    m_ui.messageBox(QStringLiteral("ค้นหาชื่อสถานพยาบาล"),
                    QStringLiteral("ไม่มีชื่อสถานพยาบาล ") + text +
                        QStringLiteral(" ในฐานข้อมูล  ท่านสามารถกำหนดสถานพยาบาลในฐานข้อมูลก่อนได้  "
                                       "โดยเข้าหัวข้อกำหนดฐานข้อมูลสถานพยาบาล"),
                    MessageTone::Normal);
    return false;
}

void LocalHospitalFormLogic::setTicked(int row, bool ticked) {
    if (row >= 0 && row < m_candidates.size())
        m_candidates[row].ticked = ticked;
}

void LocalHospitalFormLogic::tickAll() {
    for (Candidate& c : m_candidates)
        c.ticked = true;
}

void LocalHospitalFormLogic::untickAll() {
    for (Candidate& c : m_candidates)
        c.ticked = false;
}

// inList grows as rows are added, so a code ticked twice among the candidates is still added once.
// For example, 3 ticked with 1 already listed shows "added 2 (already 1)". No message is shown
// when nothing was ticked.
int LocalHospitalFormLogic::copy() {
    QSet<QString> inList;
    for (const HospitalRow& r : m_local)
        inList.insert(r.code);
    int ticked = 0, added = 0;
    for (const Candidate& c : m_candidates) {
        if (!c.ticked)
            continue;
        ++ticked;
        // A second row of one facility would show twice in every picker of the local list.
        if (inList.contains(c.hospital.code))
            continue;
        m_local << c.hospital;
        inList.insert(c.hospital.code);
        ++added;
    }
    untickAll();
    if (ticked > 0) {
        QString message = QStringLiteral("เพิ่มสถานบริการ %1 แห่ง").arg(added);
        if (ticked > added)
            message += QStringLiteral("  (มีในรายชื่อแล้ว %1 แห่ง)").arg(ticked - added);
        m_ui.showMessage(message);
    }
    return added;
}

// After the register screen, the candidates are re-read with the same filter. The location lookup
// is rebuilt for the chosen province or district and the last name lookup is repeated, so codes
// defined there appear here.
void LocalHospitalFormLogic::defineNewCode() {
    openScreen<screens::HospitalRegisterForm>(m_ui);
    guarded(m_ui, [&] {
        reloadCandidates();
        if (m_province >= 0) {
            HospitalFilter filter;
            filter.like(hos::AREA, m_provinces[m_province].ccode, false);
            if (m_district >= 0)
                filter.like(hos::AREA, m_districts[m_district]->code.left(4), false);
            m_facilities = readHospitals(m_dm.db(), filter);
        }
        if (!m_lastName.isEmpty())
            m_found = readHospitals(m_dm.db(), HospitalFilter().like(hos::NAME, m_lastName, true));
    });
}

// The list is pending when the sizes differ, or when any shown row is missing from m_stored or
// differs from it.
bool LocalHospitalFormLogic::hasPending() const {
    if (m_local.size() != m_stored.size())
        return true;
    for (const HospitalRow& r : m_local) {
        const auto it = m_stored.constFind(r.code);
        if (it == m_stored.constEnd() || !(*it == r))
            return true;
    }
    return false;
}

void LocalHospitalFormLogic::deleteLine(int row) {
    if (row >= 0 && row < m_local.size())
        m_local.removeAt(row);
}

void LocalHospitalFormLogic::deleteAll() {
    m_local.clear();
}

// Stored codes missing from the shown list are deleted, unknown codes are inserted and changed
// rows are updated. m_stored is replaced only after the commit, so after a throw hasPending stays
// true.
void LocalHospitalFormLogic::write() {
    if (!hasPending())
        return;
    QHash<QString, HospitalRow> shown;
    for (const HospitalRow& r : m_local)
        shown.insert(r.code, r);
    const QSqlDatabase db = m_dm.db();
    Transaction transaction(db);
    SqlQuery remove(db, QStringLiteral("DELETE FROM id_hospital_local WHERE CODE = ?"));
    for (auto it = m_stored.constBegin(); it != m_stored.constEnd(); ++it)
        if (!shown.contains(it.key()))
            remove.bindAt(0, it.key()).exec();
    SqlQuery insert(db, QStringLiteral("INSERT INTO id_hospital_local (CODE, NAME, TITLE, AREA) "
                                       "VALUES (?, ?, ?, ?)"));
    SqlQuery update(db, QStringLiteral("UPDATE id_hospital_local SET NAME = ?, TITLE = ?, AREA = ? "
                                       "WHERE CODE = ?"));
    for (const HospitalRow& r : m_local) {
        const auto it = m_stored.constFind(r.code);
        if (it == m_stored.constEnd())
            insert.bindAt(0, r.code)
                .bindAt(1, textOrNull(r.name))
                .bindAt(2, textOrNull(r.title))
                .bindAt(3, textOrNull(r.area))
                .exec();
        else if (!(*it == r))
            update.bindAt(0, textOrNull(r.name))
                .bindAt(1, textOrNull(r.title))
                .bindAt(2, textOrNull(r.area))
                .bindAt(3, r.code)
                .exec();
    }
    transaction.commit();
    m_stored = shown;
}

// If write throws, m_sort keeps its old value and the list is not reloaded. The new column is
// upper-cased before being stored.
bool LocalHospitalFormLogic::sortBy(const QString& column) {
    return guarded(m_ui,
                   [&] {
                       write();
                       m_sort = column.toUpper();
                       loadLocal();
                       return true;
                   })
        .value_or(false);
}

// Returns false when the guarded write failed, leaving m_local and m_stored as they were.
bool LocalHospitalFormLogic::close() {
    return guarded(m_ui,
                   [&] {
                       write();
                       return true;
                   })
        .value_or(false);
}

}  // namespace velmora
