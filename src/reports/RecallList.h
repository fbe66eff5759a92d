// The recall list ("ผู้ที่ถึงกำหนดตรวจ"): the women of the area register in the target ages of a
// year who have had no Pap smear, VIA screening or HPV DNA test within the screening interval, or
// whose latest HPV test set her repeat on or before the interval's end, with their
// address and telephone, in village (moo) and name order: the visiting list of the village
// health volunteers. The same women, split into screened and not, are the coverage of the
// programme indicators.
#pragma once

#include "platform/SearchQuery.h"
#include "platform/SearchResult.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace velmora {

class DataModule;

struct RecallRun {
    int year = 0;      // Buddhist era: the target ages are the ages reached in this year
    QString unit;      // pop_tran.HOSPITAL_CODE; empty: every unit
    int interval = 5;  // the screening interval in years
    QDate end;         // the day the interval ends; null: the last day of `year`
};

// A unit of the national register as criteria lines name it: title and name (its code when the
// register does not hold it).
QString unitNameAndTitle(DataModule& dm, const QString& code);

// The first day of the interval of `years` years that ends on `end`: a screening on or after it
// (and not after `end`) is recent enough. For the end of 2026 and five years: 1 January 2022.
QDate screeningWindowStart(const QDate& end, int years);

class RecallList {
public:
    RecallList(DataModule& dm, RecallRun run);

    const RecallRun& run() const { return m_run; }
    // The last day of the interval, and its first.
    QDate windowEnd() const;
    QDate windowStart() const;
    QString criteriaLine() const;
    static QString title() { return QStringLiteral("ผู้ที่ถึงกำหนดตรวจ"); }

    // Which of the target women a list holds.
    enum class Women {
        // No Pap smear, VIA screening or HPV test within the interval; or her latest screening up
        // to its end is an HPV test whose repeat (NEXT_DUE of a repeat test or a repeat in a
        // year) falls due by then, with no screening since but the smears and VIA screenings
        // taken to triage it. Such a woman is also among the Screened.
        Due,
        Screened,  // at least one of them within the interval: coverage
        Target,    // every woman in the target ages
    };
    // The women, each once (of several registrations with one ID, the newest of the unit), by
    // moo, then first and last name in Thai dictionary order.
    SearchStatement women(Women which = Women::Due) const;
    qint64 count(Women which = Women::Due) const;
    // The screened women and (into `target`) every target woman, in one pass over the register.
    qint64 countScreened(qint64* target) const;
    // The birth years (Buddhist era, as texts) of the target ages of pap_age in the run's year.
    QStringList targetBirthYears() const;

    // The columns read (POP_NO, TITLE_NAME, FIRST_NAME, LAST_NAME, ID_NO, BIRTH_YEAR, ADDRESS,
    // MOO_NO, AREA_CODE, TEL_NO, HOSPITAL_CODE) and the texts worked out for each row read:
    // full_name, age (in the run's year), moo, tumbon, full_addr (house, moo, tambon, amphoe),
    // last_date (ISO, the latest screening up to the end of the interval, a triage smear or VIA
    // standing for its HPV test; on one day an HPV test before a smear before a VIA screening),
    // last_kind ("HPV", "Pap", "VIA" or "ไม่เคยตรวจ"), last_result (the short text of its result)
    // and last_screening ("HPV: ไม่พบเชื้อ").
    static QStringList computedFields();
    SearchResult::Compute texts() const;

    static QString neverScreened() { return QStringLiteral("ไม่เคยตรวจ"); }

private:
    SearchCondition where(Women which) const;

    DataModule& m_dm;
    RecallRun m_run;
};

}  // namespace velmora
