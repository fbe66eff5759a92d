// The safety net: the women whose latest Pap smear result is abnormal and who had no referral,
// treatment or follow-up activity and no newer smear within a number of days after its report;
// and the women whose latest HPV DNA test has a next step still open past its day. Two
// conditions, read by the main menu's counter and by the safety-net list, so that the two never
// disagree.
#pragma once

#include "platform/SearchQuery.h"

#include <QDate>
#include <QFuture>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace velmora {

struct SafetyNetCriteria {
    static constexpr int kDefaultDays = 90;
    static constexpr int kMaxDays = 3650;

    // The days allowed for follow-up after the report date, that day included.
    int days = kDefaultDays;
    // The report dates of the results and of the HPV tests; either end may be left open.
    QDate from, to;
    // The unit that took the smear of the result (pap_tran.HOSPITAL_CODE) or the HPV test
    // (hpv_tran.HOSPITAL_CODE); empty: every unit.
    QString unit;
};

class SafetyNetCount {
public:
    // pap_tran joined to its result, pap_lab: one row for each result.
    static QString from();

    // The results that are each listed woman's latest and are left without follow-up, as seen
    // on `today`:
    // - the result is abnormal: category 200 or 300, or an unsatisfactory specimen (030);
    // - it is her latest result with a report date (by REPORT_DATE, then the smear date
    //   OBTAIN_DATE, a smear without one the earliest, then the result number TRAN_NO), her
    //   results tied together by her national ID (a request without an ID cannot be tied to
    //   her referrals and is left out);
    // - her days have run out: REPORT_DATE + days is before today;
    // - no referral (refer_tran) and no activity (pap_activity) of hers is dated from REPORT_DATE
    //   up to and including REPORT_DATE + days, and no request of hers (pap_tran) took a smear
    //   after this result's smear and on or before REPORT_DATE + days.
    static SearchCondition where(const SqlDialect& dialect, const SafetyNetCriteria& criteria,
                                 const QDate& today);

    // The HPV tests whose women are listed, from hpv_tran, as seen on `today`:
    // - its NEXT_STEP is open (colposcopy, a triage smear or VIA, a repeat test, a repeat in a
    //   year) and NEXT_DUE is before today (the triage rule keeps both; a referral or treatment
    //   turns colposcopy into "referred");
    // - a triage step is open only while no smear and no VIA names the test (HPV_TR_NO): one
    //   taken and waiting for its result is not missing;
    // - it is her latest test (by COLLECT_DATE, then TR_NO), her tests tied together by her ID;
    //   a test without an ID is a woman of its own;
    // - she is not listed for an abnormal smear under the same criteria already (her smear's
    //   row names the follow-up both ask for);
    // - the days allowed do not apply: the rule gives each step its day.
    static SearchCondition hpvWhere(const SqlDialect& dialect, const SafetyNetCriteria& criteria,
                                    const QDate& today);

    // The number of women listed on `today` (invalid: the Clock's today), for an abnormal smear
    // or an HPV step. Throws DbError.
    static qint64 count(const QSqlDatabase& db, const SafetyNetCriteria& criteria = {},
                        const QDate& today = {});
    // The same number made in a worker thread on a connection of its own (countOnOwnConnection):
    // empty when that connection could not count.
    static QFuture<std::optional<qint64>> countInBackground(const QSqlDatabase& db,
                                                            const SafetyNetCriteria& criteria = {},
                                                            const QDate& today = {});
};

}  // namespace velmora
