// The HPV test search: its criteria, and "ถึงกำหนดแล้ว" — an open step due by today, on each
// woman's latest test only.
#include "frozenclock.h"
#include "hpv/HpvSearchDialogLogic.h"
#include "scriptedinteraction.h"
#include "tablerows.h"
#include "testdb.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

// The found numbers are sorted so the checks do not depend on the search's row order.
QStringList found(HpvSearchDialogLogic& s) {
    EXPECT_TRUE(s.search());
    QStringList out;
    for (qsizetype i = 0; i < s.rowCount(); ++i)
        out << s.row(i).text("TR_NO");
    out.sort();
    return out;
}

TEST(HpvSearch, FindsByItsCriteriaAndTheStepsDueNow) {
    const FrozenClock clock(QDate(2024, 6, 15), QTime(9, 0));
    TestDb t;
    t.setUpSite();
    // There are four tests of three women, and ID "1" has both H1 and H2. H1's due date has
    // passed, but H2 is her latest test, so only H2 can count as due.
    const struct {
        const char *trNo, *id, *first, *collected, *result, *step, *due, *specimen;
    } tests[] = {
        {"H1", "1", "สมศรี", "2023-01-10", "PHR", "TRI", "2023-03-01", "S-1"},  // answered by H2
        {"H2", "1", "สมศรี", "2024-01-10", "PHR", "COL", "2024-06-15", "S-2"},  // due today
        {"H3", "2", "กมลา", "2024-05-01", "P16", "COL", "2024-07-01", "S-3"},  // not yet due
        {"H4", "3", "สมใจ", "2024-02-01", "N", "RTN", "2024-01-01", "S-4"},    // routine: not open
    };
    for (const auto& r : tests)
        insertRow(t.db(), "hpv_tran",
                  {{"TR_NO", r.trNo},
                   {"ID_NO", r.id},
                   {"FIRST_NAME", r.first},
                   {"COLLECT_DATE", r.collected},
                   {"RESULT", r.result},
                   {"NEXT_STEP", r.step},
                   {"NEXT_DUE", r.due},
                   {"SPECIMEN_NO", r.specimen},
                   {"HOSPITAL_CODE", "12345"}});
    ScriptedInteraction ui;
    HpvSearchDialogLogic s(t.dm(), ui);
    EXPECT_EQ(found(s), (QStringList{"H1", "H2", "H3", "H4"})) << "every date by default";
    // With the date frozen at 15 June, H2 is due today and H3 is not yet due. H4 is overdue, but
    // RTN is not an open step.
    s.dueNow = true;
    EXPECT_EQ(found(s), (QStringList{"H2"}));
    s.clear();
    s.firstName = "สม";
    // The search finds สมศรี twice and สมใจ, but not กมลา.
    EXPECT_EQ(found(s), (QStringList{"H1", "H2", "H4"}));
    s.clear();
    s.specimenNo = "S-3";
    EXPECT_EQ(found(s), (QStringList{"H3"}));
    s.clear();
    s.result = "PHR";
    // The 2024 range drops H1, collected in 2023, and PHR drops H3 and H4.
    s.allDates = false;
    s.from = QDate(2024, 1, 1);
    s.to = QDate(2024, 12, 31);
    EXPECT_EQ(found(s), (QStringList{"H2"}));
    // None of the searches showed a message.
    EXPECT_TRUE(ui.shown.isEmpty());
}

}  // namespace
