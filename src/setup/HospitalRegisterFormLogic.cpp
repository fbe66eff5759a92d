/*
 * Edits the hospital register one row at a time. The list is filtered by province and by a code or
 * name search; the edit fields mirror the current row; and a Browse, Add or Edit state locks the
 * cursor while editing. Database work runs inside guarded, which shows failures, and saves and
 * deletes each use a transaction. After a save or an import the list is reread and the cursor
 * returns to the row's code, while the sub-district, district and province names follow the area
 * code through the area cache.
 */
#include "HospitalRegisterFormLogic.h"

#include "HospitalRegisterLoader.h"
#include "platform/Guarded.h"
#include "platform/Interaction.h"
#include "platform/SqlQuery.h"
#include "platform/Transaction.h"
#include "records/DataModule.h"
#include "records/Schema.h"
#include "records/Screens.h"

namespace velmora {

namespace hos = db::id_hospital;

HospitalRegisterFormLogic::HospitalRegisterFormLogic(DataModule& dm, Interaction& ui)
    : m_dm(dm), m_ui(ui) {}

void HospitalRegisterFormLogic::open() {
    guarded(m_ui, [this] {
        // Opening resets the province filter and the search, so the first list is the whole
        // register.
        m_provinces = provinceList(m_dm);
        m_province = -1;
        m_find = {};
        reload();
    });
}

void HospitalRegisterFormLogic::setProvince(int index) {
    if (editing())
        return;
    m_province = index >= 0 && index < m_provinces.size() ? index : -1;
    // Choosing a province clears the code or name search, so the list shows the whole province.
    m_find = {};
    guarded(m_ui, [this] { reload(); });
}

void HospitalRegisterFormLogic::reload() {
    // The search is copied so that the province condition added here never stays in m_find.
    HospitalFilter filter = m_find;
    if (m_province >= 0)
        filter.like(hos::AREA, m_provinces[m_province].ccode, false);
    m_rows = readHospitals(m_dm.db(), filter);
    // After a reread, the first row is current, or -1 when the list is empty.
    m_current = m_rows.isEmpty() ? -1 : 0;
    showCurrent();
}

void HospitalRegisterFormLogic::setCurrent(int row) {
    if (editing())
        return;
    m_current = row >= 0 && row < m_rows.size() ? row : -1;
    showCurrent();
}

void HospitalRegisterFormLogic::showCurrent() {
    // With no current row, every field is shown empty.
    const HospitalRow r = m_current >= 0 ? m_rows[m_current] : HospitalRow{};
    editCode = r.code;
    editName = r.name;
    editTitle = r.title;
    setArea(r.area);
}

void HospitalRegisterFormLogic::setArea(const QString& area) {
    editArea = area;
    const AreaCache& areas = m_dm.areas();
    // A blank area code leaves the three names empty without a cache lookup.
    const QString code = area.trimmed();
    tumbon = code.isEmpty() ? QString() : areas.tumbon(code);
    amphor = code.isEmpty() ? QString() : areas.amphor(code);
    changwat = code.isEmpty() ? QString() : areas.changwat(code);
}

void HospitalRegisterFormLogic::moveTo(const QString& code) {
    // A code that is not in the list leaves the cursor where it was, but the fields are still
    // refreshed.
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].code == code) {
            m_current = i;
            break;
        }
    showCurrent();
}

void HospitalRegisterFormLogic::findCode() {
    if (!canFind())
        return;
    const auto text = m_ui.inputBox(QStringLiteral("ค้นหารหัส"), QStringLiteral("รหัสสถานพยาบาล"), {});
    // No value means the box was cancelled and the list stays as it is; empty text clears the
    // search and lists all rows again.
    if (!text)
        return;
    m_find = {};
    if (!text->isEmpty())
        m_find.like(hos::CODE, *text, false);
    guarded(m_ui, [this] { reload(); });
}

void HospitalRegisterFormLogic::findName() {
    if (!canFind())
        return;
    const auto text =
        m_ui.inputBox(QStringLiteral("ค้นหาชื่อสถานพยาบาล"), QStringLiteral("ชื่อสถานพยาบาล"), {});
    if (!text)
        return;
    m_find = {};
    if (!text->isEmpty())
        m_find.like(hos::NAME, *text, true);
    guarded(m_ui, [this] { reload(); });
}

void HospitalRegisterFormLogic::add() {
    if (!canAdd())
        return;
    m_state = State::Add;
    // The stored code is cleared because a new row has no previous code to update by.
    m_storedCode.clear();
    editCode.clear();
    editName.clear();
    editTitle.clear();
    setArea({});
}

void HospitalRegisterFormLogic::edit() {
    if (!canEdit())
        return;
    m_state = State::Edit;
    // The code from before editing is kept, so the update can find the row and code changes can be
    // detected.
    m_storedCode = m_rows[m_current].code;
}

// Returns true when no hospital has the code. When one does, the message names its title, name and
// province, and the function returns false; the LEFT JOIN still finds a hospital whose area is not
// in id_area.
bool HospitalRegisterFormLogic::hospitalCodeValid(const QString& code) {
    SqlQuery q(
        m_dm.db(),
        QStringLiteral("SELECT id_hospital.CODE, id_hospital.NAME, id_hospital.TITLE, "
                       "id_area.CHANGWAT FROM id_hospital LEFT JOIN id_area "
                       "ON id_hospital.AREA = id_area.AREA_CODE WHERE id_hospital.CODE = ?"));
    q.bind(code).exec();
    if (!q.next())
        return true;
    m_ui.messageBox(kCaption,
                    QStringLiteral("รหัสที่ระบุมีในระบบแล้ว  เป็นรหัสของ ") + q.text(hos::TITLE) +
                        QLatin1Char(' ') + q.text(hos::NAME) + QStringLiteral(" จ.") +
                        q.text(db::id_area::CHANGWAT) +
                        QStringLiteral("  ไม่สามารถกำหนดซ้ำได้  โปรดตรวจสอบ"),
                    MessageTone::Red);
    return false;
}

bool HospitalRegisterFormLogic::leaveCode() {
    // An edited row keeps its own code; a changed code must be free like a new one.
    const QString code = editCode.trimmed();
    // Editing row "10001" and leaving its code unchanged skips the check; changing it to "10002"
    // checks whether "10002" is free.
    const bool test = m_state == State::Add || (m_state == State::Edit && code != m_storedCode);
    if (!test || code.isEmpty())
        return true;
    // A query failure counts as an invalid code, so focus does not leave the field.
    return guarded(m_ui, [&] { return hospitalCodeValid(code); }).value_or(false);
}

bool HospitalRegisterFormLogic::save() {
    if (!canSave())
        return false;
    const QString code = editCode.trimmed();
    const auto refuse = [this](const QString& message) {
        m_ui.messageBox(kCaption, message, MessageTone::Red);
        return false;
    };
    // Required fields are checked in order: code, name, area; the first one missing is reported.
    if (code.isEmpty())
        return refuse(QStringLiteral("โปรดระบุสถานพยาบาล "));
    if (editName.trimmed().isEmpty())
        return refuse(QStringLiteral("โปรดระบุชื่อสถานพยาบาล "));
    if (editArea.trimmed().isEmpty())
        return refuse(QStringLiteral("โปรดระบุรหัสพื้นที่ของสถานพยาบาล "));
    return guarded(
               m_ui,
               [&] {
                   const bool changedCode = m_state == State::Edit && code != m_storedCode;
                   // The code is checked again just before writing, for a new row or a changed
                   // code.
                   if ((m_state == State::Add || changedCode) && !hospitalCodeValid(code))
                       return false;
                   Transaction transaction(m_dm.db());
                   if (m_state == State::Add) {
                       SqlQuery(m_dm.db(),
                                QStringLiteral("INSERT INTO id_hospital (CODE, NAME, TITLE, AREA) "
                                               "VALUES (?, ?, ?, ?)"))
                           .bind(code)
                           .bind(textOrNull(editName))
                           .bind(textOrNull(editTitle))
                           .bind(textOrNull(editArea.trimmed()))
                           .exec();
                   } else {
                       // The update finds the row by its stored code, so a changed code renames
                       // the row in place.
                       SqlQuery(
                           m_dm.db(),
                           QStringLiteral("UPDATE id_hospital SET CODE = ?, NAME = ?, TITLE = ?, "
                                          "AREA = ? WHERE CODE = ?"))
                           .bind(code)
                           .bind(textOrNull(editName))
                           .bind(textOrNull(editTitle))
                           .bind(textOrNull(editArea.trimmed()))
                           .bind(m_storedCode)
                           .exec();
                   }
                   transaction.commit();
                   m_state = State::Browse;
                   reload();
                   // After the reread, the cursor goes back to the saved row by its new code.
                   moveTo(code);
                   return true;
               })
        .value_or(false);
}

void HospitalRegisterFormLogic::cancel() {
    if (!canCancel())
        return;
    m_state = State::Browse;
    showCurrent();
}

bool HospitalRegisterFormLogic::remove() {
    if (!canDelete())
        return false;
    // The row is copied before the confirmation, so the message and the delete use the same code.
    const HospitalRow row = m_rows[m_current];
    if (!m_ui.confirmYesNo(QStringLiteral("ลบข้อมูล"), QStringLiteral("ยืนยันการลบข้อมูล ") + row.code +
                                                         QStringLiteral(" : ") + row.name))
        return false;
    const bool deleted = guarded(m_ui, [&] {
        Transaction transaction(m_dm.db());
        SqlQuery(m_dm.db(), QStringLiteral("DELETE FROM id_hospital WHERE CODE = ?"))
            .bind(row.code)
            .exec();
        transaction.commit();
    });
    if (!deleted)
        return false;
    const int at = m_current;
    // The list is trimmed in memory instead of reread; deleting index 2 of 3 rows leaves current
    // at 1.
    m_rows.removeAt(at);
    m_current = m_rows.isEmpty() ? -1 : std::min<int>(at, m_rows.size() - 1);
    showCurrent();
    return true;
}

bool HospitalRegisterFormLogic::pickArea() {
    if (!editing())
        return false;
    // Only while editing: a cancelled picker leaves the area unchanged, and a picked code goes
    // through setArea so the place names follow it.
    const auto chosen = openScreen<screens::AreaPicker>(m_ui);
    if (!chosen)
        return false;
    setArea(chosen->areaCode);
    return true;
}

void HospitalRegisterFormLogic::importRegister() {
    if (!canImport())
        return;
    const QString path = m_ui.chooseOpenFile(QStringLiteral("นำเข้าทะเบียนสถานพยาบาล"),
                                             QStringLiteral("CSV (*.csv *.txt);;ทุกแฟ้ม (*)"));
    if (path.isEmpty())
        return;
    const QString caption = QStringLiteral("นำเข้าทะเบียนสถานพยาบาล");
    guarded(m_ui, [&] {
        const HospitalLoadReport report = HospitalRegisterLoader(m_dm.db()).loadFile(path);
        // A failed load shows its report in red and leaves the list unchanged. A successful load
        // rereads the list, keeps the cursor on the code that was current before, and shows the
        // report.
        if (!report.ok()) {
            m_ui.messageBox(caption, report.text(), MessageTone::Red);
            return;
        }
        const QString code = m_current >= 0 ? m_rows[m_current].code : QString();
        reload();
        moveTo(code);
        m_ui.messageBox(caption, report.text(), MessageTone::Normal);
    });
}

}  // namespace velmora
