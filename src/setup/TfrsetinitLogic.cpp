/*
 * Backs the site identity form over Tdm, naming settings columns as plain strings. open() loads
 * the province and hospital lists and reads the code, installation number and role flags from the
 * settings row. setProvince narrows the hospital list. leaveHospital ticks ORG_CW for a health
 * office. ok() looks the chosen code up in id_hospital and, in one transaction, writes its
 * register name, title and area with the form's values, then finishes first run. After a failure
 * the site values are reloaded from the database.
 */
#include "TfrsetinitLogic.h"

#include "core/TfrSelHosLogic.h"
#include "core/datamodule.h"
#include "core/errors.h"
#include "core/interaction.h"
#include "core/sqlquery.h"
#include "core/thaisort.h"
#include "core/transaction.h"

namespace velmora {

TfrsetinitLogic::TfrsetinitLogic(Tdm& dm, Interaction& ui) : m_dm(dm), m_ui(ui) {}

void TfrsetinitLogic::open() {
    m_provinces.clear();
    // As in the site identity logic, a row whose area code ends in "0000" is a province, and its
    // first two characters are matched by reloadHospitals.
    SqlQuery q(m_dm.db(),
               QStringLiteral("SELECT substr(AREA_CODE, 1, 2) AS CCODE, CHANGWAT FROM id_area "
                              "WHERE AREA_CODE LIKE '%0000'"));
    q.exec();
    while (q.next())
        m_provinces << Province{q.text(QStringLiteral("CCODE")),
                                q.text(QStringLiteral("CHANGWAT"))};
    sortThai(m_provinces, [](const Province& p) { return p.changwat; });
    m_province.clear();
    reloadHospitals();
    const QVariantMap row = m_dm.read_init();
    // Only an exact "Y" stays "Y", and any other stored value shows as "N".
    const auto flag = [&row](const char* column) {
        return row.value(QLatin1String(column)).toString() == QLatin1String("Y")
                   ? QStringLiteral("Y")
                   : QStringLiteral("N");
    };
    ORG_CODE = row.value(QStringLiteral("ORG_CODE")).toString();
    // The installation number is shown as stored, even when it is empty.
    MACHINE_NO = row.value(QStringLiteral("MACHINE_NO")).toString();
    ORG_CW = flag("ORG_CW");
    ORG_PERFORM = flag("ORG_PERFORM");
    ORG_LAB = flag("ORG_LAB");
    ORG_VIA = flag("ORG_VIA");
}

void TfrsetinitLogic::setProvince(const QString& ccode) {
    m_province = ccode;
    reloadHospitals();
}

void TfrsetinitLogic::reloadHospitals() {
    m_hospitals.clear();
    const QString where =
        m_province.isEmpty() ? QString() : QStringLiteral("WHERE substr(AREA, 1, 2) = ? ");
    SqlQuery q(m_dm.db(), QStringLiteral("SELECT CODE, NAME, TITLE, AREA FROM id_hospital ") +
                              where + QStringLiteral("ORDER BY NAME_SORT"));
    if (!m_province.isEmpty())
        q.bind(m_province);
    q.exec();
    while (q.next())
        m_hospitals << Hospital{q.text(QStringLiteral("CODE")), q.text(QStringLiteral("NAME")),
                                q.text(QStringLiteral("TITLE")), q.text(QStringLiteral("AREA"))};
}

void TfrsetinitLogic::leaveHospital() {
    // The tick is only ever added here, never removed, and it depends on ORG_CODE being set first.
    if (TfrSelHosLogic::is_health_office(m_dm, ORG_CODE))
        ORG_CW = QStringLiteral("Y");
}

void TfrsetinitLogic::defineHospitalCodes() {
    // The register screen is opened by name with no arguments, and the list is reloaded afterwards
    // whatever it answers.
    m_ui.openScreen(QStringLiteral("TFrsethos"), {});
    reloadHospitals();
}

bool TfrsetinitLogic::ok() {
    // Only an empty code is refused, and the code is neither trimmed here nor before it is
    // written.
    if (ORG_CODE.isEmpty()) {
        m_ui.ShowDlg1Button(QStringLiteral("สถานพยาบาล"),
                            QStringLiteral("ยังไม่ได้ระบุชื่อสถานพยาบาลที่ติดตั้งโปรแกรมนี้  โปรดตรวจสอบ"),
                            kRed);
        return false;
    }
    // The lookup is inside the try, so a failed read is reported the same way as a failed write.
    try {
        SqlQuery q(m_dm.db(),
                   QStringLiteral("SELECT NAME, TITLE, AREA FROM id_hospital WHERE CODE = ?"));
        q.bind(ORG_CODE).exec();
        const bool found = q.next();
        // A code missing from id_hospital gives an empty name, title and area.
        const QString name = found ? q.text(QStringLiteral("NAME")) : QString();
        const QString title = found ? q.text(QStringLiteral("TITLE")) : QString();
        const QString area = found ? q.text(QStringLiteral("AREA")) : QString();
        // The lookup happens before the transaction, and only the writes are inside it.
        Transaction tx(m_dm.db());
        // The name and title are stored with the code, so the next start shows the new site.
        m_dm.write_init({{QStringLiteral("ORG_CODE"), ORG_CODE},
                         {QStringLiteral("AREA_CODE"), textOrNull(area)},
                         {QStringLiteral("ORG_NAME"), textOrNull(name)},
                         {QStringLiteral("ORG_TITLE"), textOrNull(title)},
                         {QStringLiteral("MACHINE_NO"),
                          MACHINE_NO.isEmpty() ? QStringLiteral("1") : MACHINE_NO},
                         {QStringLiteral("ORG_CW"), ORG_CW},
                         {QStringLiteral("ORG_PERFORM"), ORG_PERFORM},
                         {QStringLiteral("ORG_LAB"), ORG_LAB},
                         {QStringLiteral("ORG_VIA"), ORG_VIA}});
        // The site in the local list, as after first-run settings.
        m_dm.finish_first_run();
        tx.commit();
    } catch (const VelmoraError& e) {
        m_ui.errorBox(e.message());
        // The write was rolled back; the site values must not keep what it had put there.
        try {
            // Reloading puts the site values back to what the database holds after the rollback.
            m_dm.load_site_values();
        } catch (const VelmoraError&) {
            // The first error was shown; the values stay as they are.
        }
        return false;
    }
    return true;
}

}  // namespace velmora
