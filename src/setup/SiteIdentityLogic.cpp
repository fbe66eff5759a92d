/*
 * Backs two forms, first-run settings and the setup menu's site identity, with one class whose
 * Options choose the behaviour. open() fills the public fields from the settings row, and in
 * register mode it also loads the province and hospital lists. pickHospital, leaveCode and
 * pickArea then change the code, name, title and area on the form. ok() reads only the public
 * fields, so open() should run before it. ok() checks the code and runs save, which writes the
 * settings row, can add the facility to id_hospital, and finishes first run, all in one
 * transaction.
 */
#include "SiteIdentityLogic.h"
#include "platform/SqlDialect.h"

#include "HospitalPickerLogic.h"
#include "Screens.h"
#include "platform/Errors.h"
#include "platform/Guarded.h"
#include "platform/Interaction.h"
#include "platform/SqlQuery.h"
#include "platform/ThaiSort.h"
#include "platform/Transaction.h"
#include "records/DataModule.h"
#include "records/Schema.h"
#include "records/Screens.h"

namespace velmora {

namespace hos = db::id_hospital;
namespace init = db::pap_init;

// In first-run mode the code is typed or picked, the installation number starts at "1", and every
// role starts at "N".
SiteIdentityLogic::Options SiteIdentityLogic::Options::firstRun() {
    Options o;
    o.presetNewInstallation = true;
    o.missingCaption = QStringLiteral("รหัสสถานพยาบาล");
    o.missingText = QStringLiteral("ยังไม่ได้ระบุรหัสสถานพยาบาล  โปรดตรวจสอบ");
    return o;
}

// In site-identity mode the name, title and area are taken again from id_hospital at save, so a
// typed name is not what gets stored.
SiteIdentityLogic::Options SiteIdentityLogic::Options::siteIdentity() {
    Options o;
    o.chosenFromRegister = true;
    o.missingCaption = QStringLiteral("สถานพยาบาล");
    o.missingText = QStringLiteral("ยังไม่ได้ระบุชื่อสถานพยาบาลที่ติดตั้งโปรแกรมนี้  โปรดตรวจสอบ");
    return o;
}

SiteIdentityLogic::SiteIdentityLogic(DataModule& dm, Interaction& ui, Options options)
    : m_dm(dm), m_ui(ui), m_options(std::move(options)) {}

void SiteIdentityLogic::open() {
    if (m_options.chosenFromRegister) {
        m_provinces.clear();
        // A province's row has an AREA_CODE ending in "0000", and its first two characters become
        // CCODE. For example "520000" gives "52", the value that reloadHospitals matches against
        // substr(AREA, 1, 2).
        SqlQuery q(m_dm.db(),
                   QStringLiteral("SELECT substr(AREA_CODE, 1, 2) AS CCODE, CHANGWAT FROM id_area "
                                  "WHERE AREA_CODE LIKE '%0000'"));
        q.exec();
        while (q.next())
            m_provinces << Province{q.text(QStringLiteral("CCODE")), q.text(db::id_area::CHANGWAT)};
        sortThai(m_provinces, [](const Province& p) { return p.changwat; });
        // Clearing the province makes the first hospital list span all provinces.
        m_province.clear();
        reloadHospitals();
    }
    const QVariantMap row = m_dm.site().readInit();
    const auto text = [&row](const db::Column& column) { return row.value(column).toString(); };
    // With presetNewInstallation every role is "N" whatever is stored. Otherwise only an exact "Y"
    // stays "Y", and a null, "y" or any other value shows as "N".
    const auto flag = [&](const db::Column& column) {
        return !m_options.presetNewInstallation && text(column) == QLatin1String("Y")
                   ? QStringLiteral("Y")
                   : QStringLiteral("N");
    };
    orgCode = text(init::ORG_CODE);
    orgTitle = text(init::ORG_TITLE);
    orgName = text(init::ORG_NAME);
    areaCode = text(init::AREA_CODE);
    machineNo = m_options.presetNewInstallation ? QStringLiteral("1") : text(init::MACHINE_NO);
    orgCw = flag(init::ORG_CW);
    orgPerform = flag(init::ORG_PERFORM);
    orgVia = flag(init::ORG_VIA);
    orgLab = flag(init::ORG_LAB);
    recallYears = m_dm.site().recallYears();
    telephone = text(init::ORG_TEL);
    // Only pickArea fills areaLabel, so after open it is blank even when an area code was loaded.
    areaLabel.clear();
}

// The health-office check is made on the current orgCode, so it must run after the code has
// changed, as both pickHospital and leaveCode do.
void SiteIdentityLogic::applyTitleRule() {
    // Ticked, never unticked, by the title.
    if (HospitalPickerLogic::isHealthOffice(m_dm, orgCode))
        orgCw = QStringLiteral("Y");
}

void SiteIdentityLogic::pickHospital() {
    const auto picked = openScreen<screens::HospitalPicker>(m_ui);
    // An empty result means the picker was cancelled, and every field keeps its value.
    if (!picked)
        return;
    orgCode = picked->hospitalCode;
    areaCode = picked->area;
    orgName = picked->hospitalName;
    orgTitle = picked->hospitalTitle;
    applyTitleRule();
}

void SiteIdentityLogic::leaveCode() {
    HospitalPickerLogic lookup(m_dm);
    // When the register lacks the code, area, name and title keep what they held before.
    if (lookup.findHospital(orgCode)) {
        areaCode = lookup.area;
        orgName = lookup.hospitalName;
        orgTitle = lookup.hospitalTitle;
    }
    applyTitleRule();
}

void SiteIdentityLogic::pickArea() {
    const auto picked = openScreen<screens::AreaPicker>(m_ui, {areaCode});
    if (!picked)
        return;
    areaCode = picked->areaCode;
    // For example, changwat "A", amphor "B" and area "123456" give the label "A B 123456".
    areaLabel = picked->changwat + QLatin1Char(' ') + picked->amphor + QLatin1Char(' ') + areaCode;
}

void SiteIdentityLogic::setProvince(const QString& ccode) {
    m_province = ccode;
    reloadHospitals();
}

void SiteIdentityLogic::reloadHospitals() {
    m_hospitals.clear();
    const QString where =
        m_province.isEmpty() ? QString() : QStringLiteral("WHERE substr(AREA, 1, 2) = ? ");
    SqlQuery q(m_dm.db(), QStringLiteral("SELECT CODE, NAME, TITLE, AREA FROM id_hospital ") +
                              where + QStringLiteral("ORDER BY ") +
                              SqlDialect::forDatabase(m_dm.db()).orderBy(hos::NAME_SORT));
    if (!m_province.isEmpty())
        q.bind(m_province);
    q.exec();
    while (q.next())
        m_hospitals << Hospital{q.text(hos::CODE), q.text(hos::NAME), q.text(hos::TITLE),
                                q.text(hos::AREA)};
}

void SiteIdentityLogic::defineHospitalCodes() {
    // The register screen can add or change hospitals, so the list is read again whatever that
    // screen answers.
    openScreen<screens::HospitalRegisterForm>(m_ui);
    reloadHospitals();
}

bool SiteIdentityLogic::ok() {
    // Every record number starts with the organisation code: the site cannot work without it.
    const QString code = orgCode.trimmed();
    // The code is trimmed, so a code of only spaces is refused, and the trimmed form is the one
    // saved.
    if (code.isEmpty()) {
        m_ui.messageBox(m_options.missingCaption, m_options.missingText, MessageTone::Red);
        return false;
    }
    // A blank installation number becomes "1" in the field as well, so the form shows what is
    // written.
    if (machineNo.trimmed().isEmpty())
        machineNo = QStringLiteral("1");
    if (!guarded(m_ui, [&] { save(code); })) {
        // The write was rolled back; the site values must not keep what it had put there.
        try {
            // Reloading puts the site values back to what the database holds after the rollback.
            m_dm.site().reload();
        } catch (const VelmoraError&) {
            // The first error was shown; the values stay as they are.
        }
        return false;
    }
    return true;
}

void SiteIdentityLogic::save(const QString& code) {
    QString title = orgTitle, name = orgName, area = areaCode;
    // In register mode the register row overrides the form. A code the register lacks is saved
    // with empty name, title and area.
    if (m_options.chosenFromRegister) {
        // Stored with the code, so that the next start shows the new site.
        SqlQuery q(m_dm.db(),
                   QStringLiteral("SELECT NAME, TITLE, AREA FROM id_hospital WHERE CODE = ?"));
        q.bind(code).exec();
        const bool found = q.next();
        name = found ? q.text(hos::NAME) : QString();
        title = found ? q.text(hos::TITLE) : QString();
        area = found ? q.text(hos::AREA) : QString();
    }
    // The settings row, the optional register insert and finishFirstRun share this transaction. If
    // anything throws before commit, the settings are reloaded in ok().
    Transaction tx(m_dm.db());
    m_dm.site().writeInit({{InitColumn::OrgCode, code},
                           {InitColumn::OrgTitle, textOrNull(title)},
                           {InitColumn::OrgName, textOrNull(name)},
                           {InitColumn::AreaCode, textOrNull(area)},
                           {InitColumn::MachineNo, machineNo.trimmed()},
                           {InitColumn::OrgCw, orgCw},
                           {InitColumn::OrgPerform, orgPerform},
                           {InitColumn::OrgVia, orgVia},
                           {InitColumn::OrgLab, orgLab},
                           {InitColumn::RecallYears, recallYears},
                           {InitColumn::OrgTel, textOrNull(telephone.trimmed())}});
    // The national register ships empty: a typed facility goes in first, so that the pickers
    // and lists have it.
    if (!m_options.chosenFromRegister &&
        scalar(m_dm.db(), QStringLiteral("SELECT count(*) FROM id_hospital WHERE CODE = ?"), {code})
                .toInt() == 0)
        SqlQuery(m_dm.db(), QStringLiteral("INSERT INTO id_hospital (CODE, TITLE, NAME, AREA) "
                                           "VALUES (?, ?, ?, ?)"))
            .bind(code)
            .bind(textOrNull(title))
            .bind(textOrNull(name))
            .bind(textOrNull(area))
            .exec();
    // The site in the local list.
    m_dm.site().finishFirstRun();
    // Commit comes last, so that a failure in finishFirstRun also undoes the settings row and the
    // insert.
    tx.commit();
}

}  // namespace velmora
