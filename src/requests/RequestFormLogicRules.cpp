// The form's leave-rules of the header, unit and smear-taker boxes, the address buttons and the
// registers opened from the form.
#include "RequestFormLogic.h"

#include "platform/Guarded.h"
#include "platform/Interaction.h"
#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "records/Schema.h"
#include "records/Screens.h"
#include "setup/Screens.h"

namespace velmora {

namespace pap = db::pap_tran;
namespace hospital = db::id_hospital;
namespace setup = db::id_setup;

// ---- leave-rules ----

void RequestFormLogic::leavePapNo() {
    // Only in add or edit. An empty Pap No, or one that validPapNo accepts for this request and
    // unit, ends the rule without a question.
    if (!editing())
        return;
    guarded(m_ui, [this] {
        const QString papNo = text(pap::PAP_NO);
        if (papNo.isEmpty() ||
            m_saving.validPapNo(papNo, text(pap::TR_NO), text(pap::HOSPITAL_CODE)))
            return;
        const QString question = QStringLiteral("Pap No ") + papNo +
                                 QStringLiteral(" ซ้ำกันในระบบ  ต้องการให้แสดงข้อมูล Pap No เดียวกันนี้");
        if (m_ui.questionBox(QStringLiteral("Pap no"), question, MessageTone::Normal) != 1)
            return;
        // The duplicate's number is copied before cancelEntry ends the entry, so it is still at
        // hand for the load that follows.
        const QString dup = m_saving.dupTrNo();
        cancelEntry();
        load(dup);
    });
}

void RequestFormLogic::leaveUnit() {
    // The unit code is only typed, and so only looked up, when the site records for many units.
    if (!editing() || !m_unitChoice)
        return;
    guarded(m_ui, [this] {
        const QString code = text(pap::HOSPITAL_CODE);
        // An emptied code clears the unit's name and area rather than leaving those of the
        // previous unit.
        if (code.isEmpty()) {
            set(pap::HOSPITAL_NAME, QVariant());
            set(pap::HOS_AREA, QVariant());
            return;
        }
        SqlQuery q(m_dm.db(),
                   QStringLiteral("SELECT TITLE, NAME, AREA FROM id_hospital WHERE CODE = ?"));
        q.bind(code).exec();
        QString title, name, area;
        // The national register is read first; the local list is the fallback. When several local
        // entries share the code, the last one's fields remain.
        if (q.next()) {
            title = q.text(hospital::TITLE);
            name = q.text(hospital::NAME);
            area = q.text(hospital::AREA);
        } else {
            // A unit missing from the national register keeps the name the local list gives it
            // rather than none at all.
            for (const LocalHospital& h : m_hospitals)
                if (h.code == code) {
                    title = h.title;
                    name = h.name;
                    area = h.area;
                }
        }
        set(pap::HOSPITAL_NAME, textOrNull(title + QLatin1Char(' ') + name));
        set(pap::HOS_AREA, textOrNull(area));
    });
}

void RequestFormLogic::leavePerformer() {
    if (!editing())
        return;
    guarded(m_ui, [this] {
        // Joins the smear taker (PER_CODE) to her position (PER_POS), the row whose code is her
        // ID_PARENT.
        SqlQuery q(
            m_dm.db(),
            QStringLiteral("SELECT a.ID_DESC, a.ID_PARENT, a.ID_OTHER_DESC, b.ID_DESC AS ID_NAME "
                           "FROM id_setup a, id_setup b WHERE a.ID_PARENT = b.ID_CODE "
                           "AND b.ID_TYPE = 'PER_POS' AND a.ID_TYPE = 'PER_CODE' "
                           "AND a.ID_CODE = ?"));
        q.bind(text(pap::PERFORM_CODE)).exec();
        // An unknown or empty code clears name, position and position text together, so none of
        // them is left from the previous smear taker.
        if (!q.next()) {
            set(pap::PERFORM_NAME, QVariant());
            set(pap::PERFORM_POS, QVariant());
            set(pap::PERFORM_POS_OTHER, QVariant());
            return;
        }
        // The position text prefers the smear taker's own other-description and falls back to the
        // position's description.
        const QString other = q.text(setup::ID_OTHER_DESC);
        set(pap::PERFORM_NAME, textOrNull(q.text(setup::ID_DESC)));
        // The position keeps its whole code: the column is wide enough for the codes a site
        // adds itself.
        set(pap::PERFORM_POS, textOrNull(q.text(setup::ID_PARENT)));
        set(pap::PERFORM_POS_OTHER,
            textOrNull(other.isEmpty() ? q.text(QStringLiteral("ID_NAME")) : other));
    });
}

// ---- address ----

RequestFormLogic::Focus RequestFormLogic::pickArea(bool registration) {
    if (!editing())
        return Focus::Stay;
    // The picker starts from the site's area. A cancelled pick changes nothing and keeps the
    // focus.
    const auto picked = openScreen<screens::AreaPicker>(m_ui, {m_dm.site().areaCode()});
    if (!picked)
        return Focus::Stay;
    set(registration ? pap::LAW_AREA_CODE : pap::AREA_CODE, textOrNull(picked->areaCode));
    // The registered address writes LAW_AREA_CODE and moves on to the reason group; the current
    // address writes AREA_CODE and moves on to the telephone.
    return registration ? Focus::ReasonGroup : Focus::Telephone;
}

void RequestFormLogic::copyFromRegistration() {
    // Both copy buttons follow the CopyAddress command's enablement, so outside that state they do
    // nothing.
    if (!enabled(Command::CopyAddress))
        return;
    m_record.woman().addressFromRegistered();
}

void RequestFormLogic::copyFromPermanent() {
    if (!enabled(Command::CopyAddress))
        return;
    m_record.woman().registeredFromAddress();
}

// ---- registers ----

void RequestFormLogic::defineReasons() {
    const CodeListArgs args{
        QStringLiteral("select * from ID_SETUP WHERE ID_TYPE = 'PAP_REA' order by ID_CODE"),
        QStringLiteral("เหตุผลในการมาตรวจ Pap Smear"),
        QStringLiteral("เหตุผล"),
        QStringLiteral("PAP_REA"),
        QString(),
        2};
    openScreen<screens::CodeListEditor>(m_ui, args);
    // Reloaded after the editor closes, so the form's reason list shows what was added or changed
    // there.
    m_dm.codes().reload();
}

void RequestFormLogic::defineSmearTakers() {
    openScreen<screens::PerformerRegister>(m_ui);
    m_dm.codes().reload();
}

void RequestFormLogic::defineLocalHospitals() {
    openScreen<screens::LocalHospitalForm>(m_ui);
    m_dm.codes().reload();
    // The local unit list is kept by the form itself, so it is read again apart from the code
    // lists; a read error is handled by guarded.
    guarded(m_ui, [this] { m_hospitals = m_dm.localHospitals(); });
}

}  // namespace velmora
