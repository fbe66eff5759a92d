#include "TfrfirstLogic.h"

#include "TfrSelHosLogic.h"
#include "datamodule.h"
#include "errors.h"
#include "interaction.h"
#include "sqlquery.h"
#include "transaction.h"

namespace velmora {

TfrfirstLogic::TfrfirstLogic(Tdm& dm, Interaction& ui) : m_dm(dm), m_ui(ui) {}

void TfrfirstLogic::show() {
    const QVariantMap row = m_dm.read_init();
    const auto text = [&row](const char* column) {
        return row.value(QLatin1String(column)).toString();
    };
    ORG_CODE = text("ORG_CODE");
    ORG_TITLE = text("ORG_TITLE");
    ORG_NAME = text("ORG_NAME");
    AREA_CODE = text("AREA_CODE");
    MACHINE_NO = QStringLiteral("1");
    ORG_CW = ORG_PERFORM = ORG_LAB = ORG_VIA = QStringLiteral("N");
    areaLabel.clear();
}

void TfrfirstLogic::applyTitleRule(const QString& code) {
    // Ticked, never unticked, by the title.
    if (TfrSelHosLogic::is_health_office(m_dm, code))
        ORG_CW = QStringLiteral("Y");
}

void TfrfirstLogic::hospitalButton() {
    const QVariantMap picked = m_ui.openScreen(QStringLiteral("TfrSelHos"), {});
    if (picked.value(QStringLiteral("result")).toInt() != 1)
        return;
    ORG_CODE = picked.value(QStringLiteral("HOS_CODE")).toString();
    AREA_CODE = picked.value(QStringLiteral("AREA")).toString();
    ORG_NAME = picked.value(QStringLiteral("HOS_NAME")).toString();
    ORG_TITLE = picked.value(QStringLiteral("HOS_title")).toString();
    applyTitleRule(ORG_CODE);
}

void TfrfirstLogic::leaveCode() {
    TfrSelHosLogic lookup(m_dm);
    if (lookup.find_hospital(ORG_CODE)) {
        AREA_CODE = lookup.AREA;
        ORG_NAME = lookup.HOS_NAME;
        ORG_TITLE = lookup.HOS_title;
    }
    applyTitleRule(ORG_CODE);
}

void TfrfirstLogic::areaButton() {
    const QVariantMap picked =
        m_ui.openScreen(QStringLiteral("TfrSelArea"), {{QStringLiteral("code"), AREA_CODE}});
    if (picked.value(QStringLiteral("result")).toInt() != 1)
        return;
    AREA_CODE = picked.value(QStringLiteral("AREA_CODE")).toString();
    areaLabel = picked.value(QStringLiteral("CHANGWAT")).toString() + QLatin1Char(' ') +
                picked.value(QStringLiteral("AMPHOR")).toString() + QLatin1Char(' ') + AREA_CODE;
}

bool TfrfirstLogic::ok() {
    // Every record number starts with the organisation code: the site cannot work without it.
    if (ORG_CODE.trimmed().isEmpty()) {
        m_ui.ShowDlg1Button(QStringLiteral("รหัสสถานพยาบาล"),
                            QStringLiteral("ยังไม่ได้ระบุรหัสสถานพยาบาล  โปรดตรวจสอบ"), kRed);
        return false;
    }
    if (MACHINE_NO.trimmed().isEmpty())
        MACHINE_NO = QStringLiteral("1");
    try {
        Transaction tx(m_dm.db());
        m_dm.write_init({{QStringLiteral("ORG_CODE"), ORG_CODE.trimmed()},
                         {QStringLiteral("ORG_TITLE"), textOrNull(ORG_TITLE)},
                         {QStringLiteral("ORG_NAME"), textOrNull(ORG_NAME)},
                         {QStringLiteral("AREA_CODE"), textOrNull(AREA_CODE)},
                         {QStringLiteral("MACHINE_NO"), MACHINE_NO.trimmed()},
                         {QStringLiteral("ORG_CW"), ORG_CW},
                         {QStringLiteral("ORG_PERFORM"), ORG_PERFORM},
                         {QStringLiteral("ORG_VIA"), ORG_VIA},
                         {QStringLiteral("ORG_LAB"), ORG_LAB}});
        // The national register ships empty: the site's own facility goes in first, so the
        // pickers and lists have it.
        if (scalar(m_dm.db(), QStringLiteral("SELECT count(*) FROM id_hospital WHERE CODE = ?"),
                   {ORG_CODE.trimmed()})
                .toInt() == 0)
            SqlQuery(m_dm.db(), QStringLiteral("INSERT INTO id_hospital (CODE, TITLE, NAME, AREA) "
                                               "VALUES (?, ?, ?, ?)"))
                .bind(ORG_CODE.trimmed())
                .bind(textOrNull(ORG_TITLE))
                .bind(textOrNull(ORG_NAME))
                .bind(textOrNull(AREA_CODE))
                .exec();
        m_dm.finish_first_run();
        tx.commit();
    } catch (const VelmoraError& e) {
        m_ui.errorBox(e.message());
        // The write was rolled back; the site values must not keep what it had put there.
        try {
            m_dm.load_site_values();
        } catch (const VelmoraError&) {
            // The first error was shown; the values stay as they are.
        }
        return false;
    }
    return true;
}

}  // namespace velmora
