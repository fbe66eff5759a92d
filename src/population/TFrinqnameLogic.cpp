/*
 * Lists rows of v_all_pt whose first name starts with the criterion, ordered by first name, and
 * keeps a current row. setCriterion always searches, while leaveCriterion searches only when the
 * text differs from the last one searched. Each row gets a computed full name and age, and chosen
 * returns the current row's fields.
 */
#include "TFrinqnameLogic.h"

#include "core/clock.h"
#include "core/datamodule.h"
#include "core/errors.h"
#include "core/interaction.h"
#include "core/textutil.h"
#include "core/thaicalendar.h"

namespace velmora {

TFrinqnameLogic::TFrinqnameLogic(Tdm& dm, Interaction& ui) : m_dm(dm), m_ui(ui) {}

const QVector<SearchColumn>& TFrinqnameLogic::columns() {
    static const QVector<SearchColumn> list = {
        {QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("full_name")},
        {QStringLiteral("เลขประจำตัว ปชช."), QStringLiteral("ID_NO")},
        {QStringLiteral("วันเดือนปีเกิด"), QStringLiteral("BIRTH_STRING")},
        {QStringLiteral("อายุ"), QStringLiteral("age")},
    };
    return list;
}

bool TFrinqnameLogic::setCriterion(const QString& text) {
    m_criterion = text;
    m_entered = text;
    return search();
}

bool TFrinqnameLogic::leaveCriterion(const QString& text) {
    m_criterion = text;
    // Leaving the box with the text already searched does nothing and returns false.
    if (text == m_entered)
        return false;
    m_entered = text;
    return search();
}

bool TFrinqnameLogic::search() {
    SearchStatement s;
    s.select = QStringLiteral("*");
    s.from = QStringLiteral("v_all_pt");
    // Like a prefix match, an empty text lists every person with a first name.
    s.where.addPrefix(QStringLiteral("FIRST_NAME"), m_criterion);
    s.orderBy = QStringLiteral("FIRST_NAME");
    const QDate today = Clock::today();
    const auto compute = [today](SearchRow& r) {
        r.set(QStringLiteral("full_name"),
              full_name(r.text(QStringLiteral("TITLE_NAME")), r.text(QStringLiteral("FIRST_NAME")),
                        r.text(QStringLiteral("LAST_NAME"))));
        bool isNumber = false;
        const int birthYear = r.text(QStringLiteral("BIRTH_YEAR")).trimmed().toInt(&isNumber);
        // The Buddhist-era offset is subtracted from BIRTH_YEAR before age_year_to_date. A year
        // that is not a number leaves the age null.
        r.set(QStringLiteral("age"),
              isNumber ? QVariant(age_year_to_date(birthYear - kBuddhistEraOffset, today))
                       : QVariant());
    };
    // The current row is reset before the open, so a failed search leaves no row chosen.
    m_current = -1;
    try {
        m_result.open(m_dm.db(), s, {QStringLiteral("full_name"), QStringLiteral("age")}, compute);
    } catch (const VelmoraError& e) {
        m_ui.errorBox(e.message());
        return false;
    }
    // The first row becomes current whenever any row was fetched.
    if (m_result.fetched() > 0)
        m_current = 0;
    return true;
}

qsizetype TFrinqnameLogic::rowCount() {
    // When counting fails, the error is shown and the rows already fetched are reported.
    try {
        return m_result.count();
    } catch (const VelmoraError& e) {
        m_ui.errorBox(e.message());
        return m_result.fetched();
    }
}

QVariantMap TFrinqnameLogic::chosen() {
    // Without a current row an empty map is returned.
    return m_current >= 0 ? m_result.row(m_current).toMap() : QVariantMap();
}

}  // namespace velmora
