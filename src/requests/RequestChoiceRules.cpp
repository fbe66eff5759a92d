/*
 * Keeps the request record's clinical choice groups consistent. Each choose method writes its
 * group's code column, and refreshComponents then clears the values the new combination leaves
 * closed. isOpen tells the screen which boxes may be edited. All of these act only while the
 * record is being added or edited. reasonClosedUp fills the other-reason code and description and
 * extends the clinical diagnosis.
 */
#include "RequestChoiceRules.h"

#include "platform/Guarded.h"
#include "platform/SqlQuery.h"
#include "records/DataModule.h"
#include "records/Schema.h"

namespace velmora {

namespace pap = db::pap_tran;

const QString RequestChoiceRules::kCheckupScreening = QStringLiteral("Checkup Screening");

RequestChoiceRules::RequestChoiceRules(DataModule& dm, Interaction& ui, RequestRecord& record)
    : m_dm(dm), m_ui(ui), m_record(record) {}

bool RequestChoiceRules::isOpen(RequestBox box) const {
    // Outside add and edit every box is closed, whatever the stored codes say.
    if (!m_record.editing())
        return false;
    switch (box) {
        case RequestBox::PrevPap:
            // Groups tested with != stay open when their code is empty.
            return m_record.text(pap::PREV_PAP_CODE) != QLatin1String("N");
        case RequestBox::Reason:
            return m_record.text(pap::CHECKUP_SCR) != QLatin1String("S");
        case RequestBox::Lmp:
            return m_record.text(pap::LMP_CODE) == QLatin1String("D");
        case RequestBox::LmpYear: {
            // A stored request without a choice is treated like "menopause", but keeps its date.
            const QString code = m_record.text(pap::LMP_CODE);
            return code == QLatin1String("Y") || code.isEmpty();
        }
        case RequestBox::ViaDate:
            return m_record.text(pap::VIA_FLAG) != QLatin1String("N");
    }
    return false;
}

void RequestChoiceRules::refreshComponents() {
    if (!m_record.editing())
        return;
    // The last Pap smear only opens and closes its boxes (isOpen); nothing is cleared.
    if (m_record.text(pap::CHECKUP_SCR) == QLatin1String("S"))
        m_record.set(pap::CHECKUP_OTHER_CODE, QVariant());
    // LMP example: "D" keeps the date and drops the years, "R" drops both, and "Y" keeps the years
    // and drops the date. An empty or other code clears nothing.
    const QString lmp = m_record.text(pap::LMP_CODE);
    if (lmp == QLatin1String("D")) {
        m_record.set(pap::LMP_YEAR, QVariant());
    } else if (lmp == QLatin1String("R")) {
        m_record.set(pap::LMP, QVariant());
        m_record.set(pap::LMP_YEAR, QVariant());
    } else if (lmp == QLatin1String("Y")) {
        m_record.set(pap::LMP, QVariant());
    }
    if (m_record.text(pap::VIA_FLAG) == QLatin1String("N"))
        m_record.set(pap::VIA_DATE, QVariant());
}

void RequestChoiceRules::chooseCheckup(const QString& code) {
    choose(pap::CHECKUP_SCR, code);
}

void RequestChoiceRules::reasonClosedUp(const QString& code) {
    if (!m_record.editing())
        return;
    // The code, description and diagnosis are written inside guarded, so a failure there is
    // handled by guarded instead of escaping to the caller.
    guarded(m_ui, [&] {
        m_record.set(pap::CHECKUP_OTHER_CODE, textOrNull(code));
        const QString desc =
            code.isEmpty() ? QString() : m_dm.codes().list(CodeListId::PapReason).desc(code);
        m_record.set(pap::CHECKUP_OTHER_DESC, textOrNull(desc));
        const QString dx = m_record.text(pap::CLINICAL_DX);
        // While CLINICAL_DX still equals the checkup default, it is replaced by the description.
        // Otherwise the description is appended after a space, so each call adds it once more.
        m_record.set(pap::CLINICAL_DX,
                     dx == kCheckupScreening ? desc : dx + QLatin1Char(' ') + desc);
    });
}

bool RequestChoiceRules::choose(const db::Column& column, const QString& code) {
    if (!m_record.editing())
        return false;
    m_record.set(column, textOrNull(code));
    // Every choice is followed by a full refresh, so clearing depends on the whole combination and
    // not just on the group that changed.
    refreshComponents();
    return true;
}

RequestFocus RequestChoiceRules::chooseLmp(const QString& code) {
    // A refused choice (not editing) asks for no focus move; "R" and unknown codes also leave
    // focus alone.
    if (!choose(pap::LMP_CODE, code))
        return RequestFocus::None;
    if (code == QLatin1String("D"))
        return RequestFocus::Lmp;
    if (code == QLatin1String("Y"))
        return RequestFocus::LmpYear;
    return RequestFocus::None;
}

void RequestChoiceRules::choosePrevPap(const QString& code) {
    choose(pap::PREV_PAP_CODE, code);
}

void RequestChoiceRules::chooseVia(const QString& code) {
    choose(pap::VIA_FLAG, code);
}

}  // namespace velmora
