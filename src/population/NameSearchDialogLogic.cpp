/*
 * Name search over v_all_pt. setCriterion and leaveCriterion store the first-name text and run
 * search. search builds a statement ordered by the first-name and last-name sort keys, split into
 * five per-register views that are merged in that order, and computes full_name and age on each
 * row as it is read. m_entered holds the text last entered or searched, so leaving the box with
 * the same text runs no search.
 */
#include "NameSearchDialogLogic.h"

#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/Interaction.h"
#include "platform/TextUtil.h"
#include "platform/ThaiCalendar.h"
#include "records/DataModule.h"
#include "records/Schema.h"

namespace velmora {

namespace pop = db::pop_tran;

NameSearchDialogLogic::NameSearchDialogLogic(DataModule& dm, Interaction& ui)
    : SearchLogic(dm.db(), ui), m_dm(dm) {}

// The list is built once. The full_name and age fields are not columns of the view; search
// computes them for each row.
const QVector<SearchColumn>& NameSearchDialogLogic::columns() {
    static const QVector<SearchColumn> list = {
        {QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("full_name")},
        {QStringLiteral("เลขประจำตัว ปชช."), pop::ID_NO},
        {QStringLiteral("วันเดือนปีเกิด"), pop::BIRTH_STRING},
        {QStringLiteral("อายุ"), QStringLiteral("age")},
    };
    return list;
}

bool NameSearchDialogLogic::setCriterion(const QString& text) {
    m_criterion = text;
    m_entered = text;
    return search();
}

bool NameSearchDialogLogic::leaveCriterion(const QString& text) {
    // The criterion follows the box even when nothing changes. The call returns false with no
    // search when the text equals the one entered or last searched.
    m_criterion = text;
    if (text == m_entered)
        return false;
    m_entered = text;
    return search();
}

bool NameSearchDialogLogic::search() {
    SearchStatement s = newStatement();
    s.select = QStringLiteral("*");
    s.from = QStringLiteral("v_all_pt");
    // Like a prefix match, an empty text lists every person with a first name.
    s.where.addNamePrefix(pop::FIRST_NAME, m_criterion);
    s.orderBy = QStringLiteral("FIRST_NAME_SORT, LAST_NAME_SORT");
    // The registers' own lists, merged by name: sorting the whole union first would keep the
    // first rows waiting for the last.
    s.mergeParts({QStringLiteral("v_all_pt_pop"), QStringLiteral("v_all_pt_pap"),
                  QStringLiteral("v_all_pt_via"), QStringLiteral("v_all_pt_refer"),
                  QStringLiteral("v_all_pt_activity")});
    const QDate today = Clock::today();
    // Today is taken once, so every row's age counts from the same day, even for rows read later.
    const auto compute = [today](SearchRow& r) {
        r.set(QStringLiteral("full_name"),
              fullName(r.text(pop::TITLE_NAME), r.text(pop::FIRST_NAME), r.text(pop::LAST_NAME)));
        bool isNumber = false;
        // BIRTH_YEAR is Buddhist-era text, so it is converted to the Christian era before the age
        // is taken. An empty or non-numeric year leaves the age null.
        const int birthYear = r.text(pop::BIRTH_YEAR).trimmed().toInt(&isNumber);
        r.set(QStringLiteral("age"),
              isNumber ? QVariant(yearsSinceBirthYear(birthYear - kBuddhistEraOffset, today))
                       : QVariant());
    };
    // These field names tell the result which columns the compute step fills.
    return openResult(s, {QStringLiteral("full_name"), QStringLiteral("age")}, compute);
}

}  // namespace velmora
