// The HPV DNA test's result and what follows it: the overall result the three channels give, and
// the triage rule that turns a woman's test, her triage smear or VIA, her earlier tests and her
// referrals into the next step and the day it is due. The rule is one table (kRules in the .cpp);
// HpvSteps keeps hpv_tran.NEXT_STEP and NEXT_DUE up to date whenever what the rule reads changes.
#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace velmora::hpv {

// ---- the result ----

// hpv_tran.RESULT: "N", "P16", "P18", "PHR", "INV"; Pending is the empty column (no result yet).
enum class Result { Pending, Negative, Hpv16, Hpv18, OtherHighRisk, Invalid };

Result resultFromCode(const QString& code);  // an unknown code reads as Pending
QString resultCode(Result r);
QString resultText(Result r);  // "ไม่พบเชื้อ HPV", "พบเชื้อ HPV 16", ...
QString resultShortText(Result r);  // "ไม่พบเชื้อ", "พบ HPV 16", ...: for a list's narrow column
bool positive(Result r);  // any high-risk type

// A channel (HPV16, HPV18, HPV_OTHER): "P" positive, "N" negative, empty not reported.
inline const QString kPositive = QStringLiteral("P");
inline const QString kNegative = QStringLiteral("N");

// The overall result of the three channels: 16 positive whatever else, then 18, then the other
// high-risk types; negative only when all three were reported negative; Invalid when the
// laboratory says the sample could not be read; Pending while a channel is missing.
Result overall(const QString& hpv16, const QString& hpv18, const QString& other, bool invalid);

// The request reason (PAP_REA) of a smear taken to triage an HPV-positive test.
inline const QString kTriageReason = QStringLiteral("HPV");

// ---- the next step ----

// hpv_tran.NEXT_STEP: "REP", "RTN", "COL", "TRI", "R1Y", "REF"; None is the empty column.
enum class Step { None, RepeatTest, Routine, Colposcopy, Triage, RepeatInYear, Referred };

Step stepFromCode(const QString& code);
QString stepCode(Step s);
// "ตรวจ HPV ซ้ำ", "ส่งตรวจ Colposcopy", ...; a self-sampled woman's triage step says that she is
// invited to come to the unit for it.
QString stepText(Step s, bool selfSampled = false);

// The colour a step is shown in: red for colposcopy, amber for triage or a repeat test, green
// for routine screening.
enum class StepTone { Plain, Green, Amber, Red };
StepTone stepTone(Step s);
// An open step is one that still asks something of the woman or the unit.
bool open(Step s);
// The codes of the open steps.
QStringList openStepCodes();
// What is missing while an open step is past its day ("ยังไม่ได้ตรวจ HPV ซ้ำ", ...); empty for
// a step that is not open.
QString missingStepText(Step s);

// What the triage smears and VIA screenings that name the test found: Abnormal when any smear
// shows category 200 or 300 or any VIA is positive; Normal when a smear is NILM (100) or a VIA
// negative and none is abnormal; Pending while none has a result; None without one.
enum class TriageOutcome { None, Pending, Normal, Abnormal };

struct TestFacts {
    Result result = Result::Pending;
    QDate collected, reported;
    TriageOutcome triage = TriageOutcome::None;
    QDate triageReported;  // the report date of the finding that decided the outcome
    // An earlier test of hers with result PHR collected within 18 months before this one.
    bool afterRecentOtherHighRisk = false;
    // A referral or treatment activity of hers dated on or after this test's report date.
    bool referredSinceReport = false;
    int recallYears = 5;  // the site's screening interval
};

struct NextStep {
    Step step = Step::None;
    QDate due;
    bool operator==(const NextStep& o) const { return step == o.step && due == o.due; }
};

NextStep nextStep(const TestFacts& facts);

// The months before a repeat test's collection in which an earlier PHR makes a positive repeat a
// case for colposcopy.
constexpr int kRecentOtherHighRiskMonths = 18;
// Whether an earlier test collected on `earlier` lies in that window before `collected`.
bool withinRecentWindow(const QDate& earlier, const QDate& collected);

// ---- keeping the steps ----

// What the rule needs of a test of hers besides the database: the test's own columns.
struct HpvTestRow {
    QString trNo, idNo;
    Result result = Result::Pending;
    QDate collected, reported;
};

// NEXT_STEP and NEXT_DUE of stored tests, worked out again from what the database holds now. Each
// runs inside the caller's transaction and writes only the tests whose step changed.
class HpvSteps {
public:
    // The facts of `test` as the database gives them (its triage smears and VIA, her earlier
    // tests, her referrals and activities, the site's interval): a test being typed is shown
    // with the step it will get.
    static TestFacts facts(const QSqlDatabase& db, const HpvTestRow& test);
    // Every test of the woman with national ID `idNo` (nothing for an empty ID).
    static void refreshWoman(const QSqlDatabase& db, const QString& idNo);
    // The tests of the woman of test `trNo`: all of hers when the test has an ID, else the test.
    static void refreshTest(const QSqlDatabase& db, const QString& trNo);
    // "มีผลตรวจ HPV รอดำเนินการ: …" for a woman whose latest test has an open step (its result,
    // the step and its day); empty otherwise.
    static QString openStepLine(const QSqlDatabase& db, const QString& idNo);
    // Her latest test when its step is a triage smear or VIA: the test a new smear or VIA of hers
    // is taken for; empty otherwise.
    static QString awaitingTriage(const QSqlDatabase& db, const QString& idNo);
    // After a smear, a result, a VIA screening, a referral or an activity of hers is written or
    // deleted: the tests of the woman `idNo` and the test `hpvTrNo` the record names.
    static void afterLinkedWrite(const QSqlDatabase& db, const QString& idNo,
                                 const QString& hpvTrNo = {});
    // The women of these IDs and tests (after an import): each once.
    static void refresh(const QSqlDatabase& db, const QStringList& idNos,
                        const QStringList& trNos = {});
};

}  // namespace velmora::hpv
