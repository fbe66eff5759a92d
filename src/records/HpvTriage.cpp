/*
 * Works out, from an HPV DNA test's result, the next step for the woman and the day it is due, and
 * keeps that step on each hpv_tran row. Fixed tables map each result and step to the code stored
 * in the database and to its Thai texts, and kRules, read in order, turns a TestFacts into a
 * NextStep. factsWith builds those facts from the test row and from her linked smears, VIAs,
 * earlier other-high-risk tests and referrals. refreshWhere works each selected test out again and
 * writes back only the rows whose step or due day changed, and the HpvSteps methods choose the
 * tests by woman or by test number.
 */
#include "HpvTriage.h"

#include "platform/SqlQuery.h"
#include "platform/ThaiCalendar.h"

#include <QSet>

namespace velmora::hpv {

namespace {

// One row per Result: the code kept in hpv_tran.RESULT, and the long and short texts shown for it.
struct ResultName {
    Result result;
    const char* code;
    const char* text;
    const char* shortText;
};

// The first row doubles as the fallback of nameOf, so a result missing from the table reads as
// Pending.
constexpr ResultName kResults[] = {
    {Result::Pending, "", "รอผลตรวจ", "รอผล"},
    {Result::Negative, "N", "ไม่พบเชื้อ HPV ชนิดความเสี่ยงสูง", "ไม่พบเชื้อ"},
    {Result::Hpv16, "P16", "พบเชื้อ HPV 16", "พบ HPV 16"},
    {Result::Hpv18, "P18", "พบเชื้อ HPV 18", "พบ HPV 18"},
    {Result::OtherHighRisk, "PHR", "พบเชื้อ HPV ชนิดความเสี่ยงสูงอื่น (ไม่ใช่ 16/18)", "พบ HPV ชนิดอื่น"},
    {Result::Invalid, "INV", "ตรวจไม่ได้ / DNA ไม่เพียงพอ", "ตรวจไม่ได้"},
};

// One row per Step: the code kept in NEXT_STEP, its text, and the tone it is shown in.
struct StepName {
    Step step;
    const char* code;
    const char* text;
    StepTone tone;
    const char* missing;  // what the safety net says is missing while the step is open
};

// None comes first: nameOf falls back to it, and its code, text and missing text are all empty.
constexpr StepName kSteps[] = {
    {Step::None, "", "", StepTone::Plain, ""},
    {Step::RepeatTest, "REP", "ตรวจ HPV ซ้ำ", StepTone::Amber, "ผลตรวจไม่ได้ ยังไม่ได้ตรวจ HPV ซ้ำ"},
    {Step::Routine, "RTN", "ตรวจคัดกรองตามรอบ", StepTone::Green, ""},
    {Step::Colposcopy, "COL", "ส่งตรวจ Colposcopy", StepTone::Red,
     "ยังไม่ได้ส่งต่อตรวจ Colposcopy หรือรักษา"},
    {Step::Triage, "TRI", "ตรวจคัดแยกด้วย Pap smear หรือ VIA", StepTone::Amber,
     "ยังไม่ได้ตรวจคัดแยกด้วย Pap smear หรือ VIA"},
    {Step::RepeatInYear, "R1Y", "ตรวจ HPV ซ้ำใน 1 ปี", StepTone::Amber, "เลยกำหนดตรวจ HPV ซ้ำใน 1 ปี"},
    {Step::Referred, "REF", "ส่งต่อแล้ว", StepTone::Plain, ""},
};

// Linear search through kResults; an unlisted value gets the Pending row.
const ResultName& nameOf(Result r) {
    for (const ResultName& n : kResults)
        if (n.result == r)
            return n;
    return kResults[0];
}

// Linear search through kSteps; an unlisted value gets the None row.
const StepName& nameOf(Step s) {
    for (const StepName& n : kSteps)
        if (n.step == s)
            return n;
    return kSteps[0];
}

// True when the facts' result is any one of `any`; an empty list gives false.
bool isResult(const TestFacts& f, std::initializer_list<Result> any) {
    for (Result r : any)
        if (f.result == r)
            return true;
    return false;
}

// The triage rule: the first row whose condition holds gives the step and the day it is due.
struct Rule {
    // Only the `due` of the first rule whose `holds` is true is ever called.
    bool (*holds)(const TestFacts&);
    Step step;
    QDate (*due)(const TestFacts&);
};

// Days after a report, or a triage report, within which a positive must be acted on.
constexpr int kDaysToAct = 30;

// Order decides: the three OtherHighRisk rows with a further condition must come before the bare
// OtherHighRisk row, which takes what is left. A repeat positive in the recent window goes to
// colposcopy even with a normal triage, because its row is checked first. Example: an
// OtherHighRisk result reported 1 March, with no recent PHR and no triage finding, falls through
// to Triage due 31 March. A Pending result matches no row.
const Rule kRules[] = {
    {[](const TestFacts& f) { return f.result == Result::Invalid; }, Step::RepeatTest,
     [](const TestFacts& f) { return f.collected.addMonths(3); }},
    {[](const TestFacts& f) { return f.result == Result::Negative; }, Step::Routine,
     [](const TestFacts& f) { return f.collected.addYears(f.recallYears); }},
    {[](const TestFacts& f) {
         return isResult(f, {Result::Hpv16, Result::Hpv18});
     },
     Step::Colposcopy, [](const TestFacts& f) { return f.reported.addDays(kDaysToAct); }},
    // A repeat test positive again after an other-high-risk result.
    {[](const TestFacts& f) {
         // afterRecentOtherHighRisk is set by factsWith from the woman's earlier PHR tests.
         return f.result == Result::OtherHighRisk && f.afterRecentOtherHighRisk;
     },
     Step::Colposcopy, [](const TestFacts& f) { return f.reported.addDays(kDaysToAct); }},
    {[](const TestFacts& f) {
         // Due is counted from triageReported, the day the deciding finding was reported.
         return f.result == Result::OtherHighRisk && f.triage == TriageOutcome::Abnormal;
     },
     Step::Colposcopy, [](const TestFacts& f) { return f.triageReported.addDays(kDaysToAct); }},
    {[](const TestFacts& f) {
         // A normal triage: test again 12 months after this sample was collected.
         return f.result == Result::OtherHighRisk && f.triage == TriageOutcome::Normal;
     },
     Step::RepeatInYear, [](const TestFacts& f) { return f.collected.addMonths(12); }},
    {[](const TestFacts& f) { return f.result == Result::OtherHighRisk; }, Step::Triage,
     [](const TestFacts& f) { return f.reported.addDays(kDaysToAct); }},
};

}  // namespace

// The code is trimmed before matching; an unknown code reads as Pending.
Result resultFromCode(const QString& code) {
    for (const ResultName& n : kResults)
        if (code.trimmed() == QLatin1String(n.code))
            return n.result;
    return Result::Pending;
}

QString resultCode(Result r) {
    return QString::fromLatin1(nameOf(r).code);
}

QString resultText(Result r) {
    return QString::fromUtf8(nameOf(r).text);
}

QString resultShortText(Result r) {
    return QString::fromUtf8(nameOf(r).shortText);
}

// Invalid, Negative and Pending all count as not positive.
bool positive(Result r) {
    return r == Result::Hpv16 || r == Result::Hpv18 || r == Result::OtherHighRisk;
}

// Order decides: invalid outranks any positive, 16 outranks 18, and 18 outranks the other types.
// Negative needs all three to equal kNegative; any other mix, such as one value still blank, stays
// Pending.
Result overall(const QString& hpv16, const QString& hpv18, const QString& other, bool invalid) {
    if (invalid)
        return Result::Invalid;
    if (hpv16 == kPositive)
        return Result::Hpv16;
    if (hpv18 == kPositive)
        return Result::Hpv18;
    if (other == kPositive)
        return Result::OtherHighRisk;
    if (hpv16 == kNegative && hpv18 == kNegative && other == kNegative)
        return Result::Negative;
    return Result::Pending;
}

// The code is trimmed before matching; an unknown or empty code gives None.
Step stepFromCode(const QString& code) {
    for (const StepName& n : kSteps)
        if (code.trimmed() == QLatin1String(n.code))
            return n.step;
    return Step::None;
}

QString stepCode(Step s) {
    return QString::fromLatin1(nameOf(s).code);
}

QString stepText(Step s, bool selfSampled) {
    QString text = QString::fromUtf8(nameOf(s).text);
    // Only the Triage step of a self-collected sample adds the invitation to come to the service
    // unit.
    if (s == Step::Triage && selfSampled)
        text += QStringLiteral(" (เชิญมารับการตรวจที่หน่วยบริการ)");
    return text;
}

QString missingStepText(Step s) {
    return QString::fromUtf8(nameOf(s).missing);
}

// The codes of the steps open() counts as open, in table order: REP, COL, TRI and R1Y.
QStringList openStepCodes() {
    QStringList codes;
    for (const StepName& n : kSteps)
        if (open(n.step))
            codes << QString::fromLatin1(n.code);
    return codes;
}

StepTone stepTone(Step s) {
    return nameOf(s).tone;
}

// A step is open while something is still to be done for her; no step, routine screening and a
// referral are closed.
bool open(Step s) {
    return s != Step::None && s != Step::Routine && s != Step::Referred;
}

// False when either date is invalid; otherwise `earlier` must fall before `collected` and no more
// than kRecentOtherHighRiskMonths before it.
bool withinRecentWindow(const QDate& earlier, const QDate& collected) {
    return earlier.isValid() && collected.isValid() && earlier < collected &&
           earlier >= collected.addMonths(-kRecentOtherHighRiskMonths);
}

// When a rule gives Colposcopy but she was referred on or after the report, the step becomes
// Referred with no due day. When no rule holds, the default NextStep is returned.
NextStep nextStep(const TestFacts& facts) {
    for (const Rule& rule : kRules) {
        if (!rule.holds(facts))
            continue;
        if (rule.step == Step::Colposcopy && facts.referredSinceReport)
            return {Step::Referred, {}};
        return {rule.step, rule.due(facts)};
    }
    return {};
}

// ---- keeping the steps ----

namespace {

// The worst finding wins: an abnormal smear or a positive VIA decides, else a normal one; among
// findings of the deciding kind the first reported counts.
void addFinding(TestFacts& f, TriageOutcome outcome, const QDate& reported) {
    // Outcomes are ranked by their underlying values: a finding of a higher rank replaces both the
    // outcome and its day, even when that day is invalid.
    if (int(outcome) > int(f.triage)) {
        f.triage = outcome;
        f.triageReported = reported;
    } else if (outcome == f.triage && reported.isValid() &&
               (!f.triageReported.isValid() || reported < f.triageReported)) {
        f.triageReported = reported;
    }
}

// A category starting with 2 or 3 is abnormal, and exactly "100" is normal.
TriageOutcome smearOutcome(const QString& category) {
    if (category.startsWith(QLatin1Char('2')) || category.startsWith(QLatin1Char('3')))
        return TriageOutcome::Abnormal;
    if (category == QLatin1String("100"))
        return TriageOutcome::Normal;
    return TriageOutcome::Pending;  // no result yet, or an unsatisfactory specimen
}

// VIA result "2" is abnormal and "1" is normal; anything else, blank included, is pending.
TriageOutcome viaOutcome(const QString& result) {
    if (result == QLatin1String("2"))
        return TriageOutcome::Abnormal;
    if (result == QLatin1String("1"))
        return TriageOutcome::Normal;
    return TriageOutcome::Pending;
}

int recallYears(const QSqlDatabase& db) {
    const QVariant v = scalar(db, QStringLiteral("SELECT RECALL_YEARS FROM pap_init"));
    // A missing, null, zero or negative setting gives the five years that version 5 set as the
    // default.
    return v.isNull() || v.toInt() <= 0 ? 5 : v.toInt();
}

TestFacts factsWith(const QSqlDatabase& db, const HpvTestRow& test, int years) {
    TestFacts f;
    f.result = test.result;
    f.collected = test.collected;
    f.reported = test.reported;
    f.recallYears = years;
    // Smears and VIAs are tied to the test only by HPV_TR_NO, so a test with no number has no
    // triage findings. With the LEFT JOIN, a smear that has no lab row still counts, with an empty
    // category.
    if (!test.trNo.isEmpty()) {
        SqlQuery smears(db, QStringLiteral("SELECT l.CATE, l.REPORT_DATE FROM pap_tran t "
                                           "LEFT JOIN pap_lab l ON l.TR_NO = t.TR_NO "
                                           "WHERE t.HPV_TR_NO = ?"));
        smears.bind(test.trNo).exec();
        while (smears.next())
            addFinding(f, smearOutcome(smears.value(0).toString()), dateFromDb(smears.value(1)));
        SqlQuery vias(db, QStringLiteral("SELECT VIA_RESULT, TR_DATE FROM via_tran "
                                         "WHERE HPV_TR_NO = ?"));
        vias.bind(test.trNo).exec();
        while (vias.next())
            addFinding(f, viaOutcome(vias.value(0).toString()), dateFromDb(vias.value(1)));
    }
    if (test.idNo.isEmpty())
        return f;  // her other records cannot be tied to her
    // Counts her other PHR tests collected in the window before this one's collection day; this is
    // the same window that withinRecentWindow checks.
    if (test.collected.isValid())
        f.afterRecentOtherHighRisk =
            scalar(
                db,
                QStringLiteral("SELECT COUNT(*) FROM hpv_tran WHERE ID_NO = ? AND RESULT = 'PHR' "
                               "AND TR_NO <> ? AND COLLECT_DATE >= ? AND COLLECT_DATE < ?"),
                {test.idNo, test.trNo,
                 dbDate(test.collected.addMonths(-kRecentOtherHighRiskMonths)),
                 dbDate(test.collected)})
                .toInt() > 0;
    // Any referral or pap_activity row dated on or after the report day counts; nextStep uses this
    // only for a colposcopy step.
    if (test.reported.isValid())
        f.referredSinceReport =
            scalar(db,
                   QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM refer_tran "
                                  "WHERE ID_NO = ? AND TR_DATE >= ?) OR EXISTS (SELECT 1 FROM "
                                  "pap_activity WHERE ID_NO = ? AND TR_DATE >= ?) "
                                  "THEN 1 ELSE 0 END"),
                   {test.idNo, dbDate(test.reported), test.idNo, dbDate(test.reported)})
                .toInt() == 1;
    return f;
}

// `which` selects the tests to work out again: "ID_NO = ?" or "TR_NO = ?" with `key`.
void refreshWhere(const QSqlDatabase& db, const QString& which, const QString& key) {
    // The step as stored is kept beside the row, so an unchanged result is not written again.
    struct Stored {
        HpvTestRow test;
        NextStep step;
    };
    QVector<Stored> tests;
    {
        // `which` is pasted into the SQL; the only callers pass "ID_NO = ?" or "TR_NO = ?".
        SqlQuery q(db, QStringLiteral("SELECT TR_NO, ID_NO, RESULT, COLLECT_DATE, REPORT_DATE, "
                                      "NEXT_STEP, NEXT_DUE FROM hpv_tran WHERE %1")
                           .arg(which));
        // Every row is read, and the query closed with its scope, before factsWith runs its own
        // queries and the updates write to the same table.
        q.bind(key).exec();
        while (q.next())
            tests.append({{q.value(0).toString(), q.value(1).toString().trimmed(),
                           resultFromCode(q.value(2).toString()), dateFromDb(q.value(3)),
                           dateFromDb(q.value(4))},
                          {stepFromCode(q.value(5).toString()), dateFromDb(q.value(6))}});
    }
    if (tests.isEmpty())
        return;
    const int years = recallYears(db);
    SqlQuery update(db, QStringLiteral("UPDATE hpv_tran SET NEXT_STEP = ?, NEXT_DUE = ? "
                                       "WHERE TR_NO = ?"));
    for (const Stored& t : tests) {
        const NextStep next = nextStep(factsWith(db, t.test, years));
        // Only a row whose step or due day differs from what is stored gets an UPDATE.
        if (next == t.step)
            continue;
        update.bindAt(0, textOrNull(stepCode(next.step)))
            .bindAt(1, dbDate(next.due))
            .bindAt(2, t.test.trNo)
            .exec();
    }
}

}  // namespace

// Facts under the site's recall interval, as refreshWhere would build them.
TestFacts HpvSteps::facts(const QSqlDatabase& db, const HpvTestRow& test) {
    return factsWith(db, test, recallYears(db));
}

void HpvSteps::refreshWoman(const QSqlDatabase& db, const QString& idNo) {
    // A blank ID does nothing; otherwise every test of hers is worked out again.
    if (idNo.trimmed().isEmpty())
        return;
    refreshWhere(db, QStringLiteral("ID_NO = ?"), idNo.trimmed());
}

void HpvSteps::refreshTest(const QSqlDatabase& db, const QString& trNo) {
    if (trNo.trimmed().isEmpty())
        return;
    const QString idNo =
        scalar(db, QStringLiteral("SELECT ID_NO FROM hpv_tran WHERE TR_NO = ?"), {trNo})
            .toString()
            .trimmed();
    // A test with an ID refreshes all her tests, since its facts depend on her earlier ones; with
    // no ID, or no such row, only this number is worked out.
    if (idNo.isEmpty())
        refreshWhere(db, QStringLiteral("TR_NO = ?"), trNo);
    else
        refreshWoman(db, idNo);
}

QString HpvSteps::openStepLine(const QSqlDatabase& db, const QString& idNo) {
    if (idNo.trimmed().isEmpty())
        return {};
    // The newest test, by collection day with ties broken by TR_NO, decides; the line is empty
    // unless its step is open.
    SqlQuery q(db,
               QStringLiteral("SELECT RESULT, NEXT_STEP, NEXT_DUE, COLLECT_METHOD FROM hpv_tran "
                              "WHERE ID_NO = ? ORDER BY COLLECT_DATE DESC, TR_NO DESC"));
    q.bind(idNo.trimmed()).exec();
    if (!q.next())
        return {};
    const Step step = stepFromCode(q.value(1).toString());
    if (!open(step))
        return {};
    const QDate due = dateFromDb(q.value(2));
    return QStringLiteral("มีผลตรวจ HPV รอดำเนินการ: ") +
           resultText(resultFromCode(q.value(0).toString())) + QStringLiteral(" — ") +
           stepText(step, q.value(3).toString() == QLatin1String("S")) +
           (due.isValid() ? QStringLiteral(" ภายใน ") + thaiDateShort(due) : QString());
}

QString HpvSteps::awaitingTriage(const QSqlDatabase& db, const QString& idNo) {
    if (idNo.trimmed().isEmpty())
        return {};
    SqlQuery q(db, QStringLiteral("SELECT TR_NO, NEXT_STEP FROM hpv_tran WHERE ID_NO = ? "
                                  "ORDER BY COLLECT_DATE DESC, TR_NO DESC"));
    q.bind(idNo.trimmed()).exec();
    // Gives the newest test's number only when that test is waiting for triage, and empty
    // otherwise.
    if (!q.next() || stepFromCode(q.value(1).toString()) != Step::Triage)
        return {};
    return q.value(0).toString();
}

void HpvSteps::afterLinkedWrite(const QSqlDatabase& db, const QString& idNo,
                                const QString& hpvTrNo) {
    // A smear or VIA was written: her tests are worked out again, and then the linked test, if it
    // belongs to someone else or no one.
    refreshWoman(db, idNo);
    // A test filed under another ID (or none) is worked out on its own.
    if (!hpvTrNo.trimmed().isEmpty() &&
        scalar(db, QStringLiteral("SELECT ID_NO FROM hpv_tran WHERE TR_NO = ?"), {hpvTrNo})
                .toString()
                .trimmed() != idNo.trimmed())
        refreshTest(db, hpvTrNo);
}

void HpvSteps::refresh(const QSqlDatabase& db, const QStringList& idNos, const QStringList& trNos) {
    // IDs are trimmed and each is refreshed once; test numbers are passed on as given, so a test
    // already covered under its woman is worked out again, with no change written.
    QSet<QString> done;
    for (const QString& raw : idNos) {
        const QString id = raw.trimmed();
        if (!id.isEmpty() && !done.contains(id)) {
            done.insert(id);
            refreshWoman(db, id);
        }
    }
    for (const QString& trNo : trNos)
        refreshTest(db, trNo);
}

}  // namespace velmora::hpv
