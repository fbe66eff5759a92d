// The safety net of abnormal results: the women whose latest Pap smear result is abnormal and
// who had no referral, treatment or follow-up activity and no newer smear within a number of
// days after its report. One condition, read by the main menu's counter and by the safety-net
// list, so that the two never disagree.
#pragma once

#include "platform/SearchQuery.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace velmora {

struct SafetyNetCriteria {
    static constexpr int kDefaultDays = 90;
    static constexpr int kMaxDays = 3650;

    // The days allowed for follow-up after the report date, that day included.
    int days = kDefaultDays;
    // The report dates of the results; either end may be left open (invalid).
    QDate from, to;
    // The unit that took the smear of the result (pap_tran.HOSPITAL_CODE); empty: every unit.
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

    // The number of women listed on `today` (invalid: the Clock's today). Throws DbError.
    static qint64 count(const QSqlDatabase& db, const SafetyNetCriteria& criteria = {},
                        const QDate& today = {});
};

}  // namespace velmora
