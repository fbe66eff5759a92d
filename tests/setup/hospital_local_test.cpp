// The local hospital list screen: districts and candidates, the name box, tick and Copy
// (once per facility), deleting lines, sorting and writing the list.
#include "faults.h"
#include "platform/SqlQuery.h"
#include "scriptedinteraction.h"
#include "setup/LocalHospitalFormLogic.h"
#include "testdb.h"

#include <gtest/gtest.h>

using namespace velmora;
using velmora::test::refuseWrites;
using velmora::test::ScriptedInteraction;
using velmora::test::TestDb;

namespace {

// Inserts one row with bound values, so quotes in Thai names cannot break the SQL. The default
// table is the national register; passing "id_hospital_local" seeds the saved local list directly,
// as the fixture does for 10003.
void addHospital(TestDb& t, const QString& code, const QString& name, const QString& title,
                 const QString& area, const QString& table = "id_hospital") {
    SqlQuery(t.db(), "INSERT INTO " + table + " (CODE, NAME, TITLE, AREA) VALUES (?, ?, ?, ?)")
        .bind(code)
        .bind(name)
        .bind(title)
        .bind(area)
        .exec();
}

// Reads what is actually stored in id_hospital_local, sorted by code and independent of the
// screen's cached list. Tests set it beside shownCodes to tell changes still pending from changes
// already written.
QStringList localCodes(TestDb& t) {
    QStringList out;
    SqlQuery q(t.db(), "SELECT CODE FROM id_hospital_local ORDER BY CODE");
    q.exec();
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Maps any row range through the given extractor and keeps the range's order, so assertions built
// on it check order as well as membership.
template <typename Rows, typename Code>
QStringList codesOf(const Rows& rows, Code code) {
    QStringList out;
    for (const auto& r : rows)
        out << code(r);
    return out;
}

// A candidate wraps its hospital row together with a ticked flag, so the code is read from
// c.hospital rather than from the candidate itself.
QStringList candidateCodes(const LocalHospitalFormLogic& s) {
    return codesOf(s.candidates(), [](const auto& c) { return c.hospital.code; });
}

QStringList shownCodes(const LocalHospitalFormLogic& s) {
    return codesOf(s.local(), [](const HospitalRow& r) { return r.code; });
}

// Returns the position of the province with this ccode in the screen's own list, or -1 when it is
// absent. The tests also pass -1 to setProvince to clear the choice.
int provinceIndex(const LocalHospitalFormLogic& s, const QString& ccode) {
    for (int i = 0; i < s.provinces().size(); ++i)
        if (s.provinces()[i].ccode == ccode)
            return i;
    return -1;
}

// Chiang Mai's district Chom Thong (5002) and Mueang (5001); a made-up province 98 whose only
// district is retired.
struct Screen {
    TestDb t;
    ScriptedInteraction ui;
    // Declared after t and ui, so both are constructed before the logic that takes references to
    // them.
    LocalHospitalFormLogic s{t.dm(), ui};
    Screen() {
        // Adds a province row with a NULL AMPHOR and one district row whose STATUS is '1'.
        // reloadAreas must follow, or the data model keeps the area list it loaded before these
        // rows existed.
        SqlQuery(t.db(),
                 "INSERT INTO id_area (AREA_CODE, CHANGWAT, AMPHOR, TUMBON, TITLE, STATUS) "
                 "VALUES ('980000', 'ทดลอง', NULL, NULL, 'เขตสุขภาพที่ 1', NULL), "
                 "('980100', 'ทดลอง', 'เลิกแล้ว', NULL, 'เขตสุขภาพที่ 1', '1')")
            .exec();
        t.dm().reloadAreas();
        // The first four digits of AREA place each hospital: 500203 and 500200 fall under district
        // 5002, 500101 under 5001, 510101 in province 51, and 980101 and 980102 in the made-up
        // province 98.
        addHospital(t, "10001", "บ้านหลวง", "รพ.สต.", "500203");
        addHospital(t, "10002", "จอมทอง", "รพช.", "500200");
        addHospital(t, "10003", "นครพิงค์", "รพศ.", "500101");
        addHospital(t, "10004", "เมืองลำพูน", "รพ.", "510101");
        addHospital(t, "20001", "ทดลองหนึ่ง", "รพ.", "980101");
        addHospital(t, "20002", "ทดลองสอง", "รพ.สต.", "980102");
        // The same 10003 row also goes into the local table, so the screen opens with exactly one
        // listed line.
        addHospital(t, "10003", "นครพิงค์", "รพศ.", "500101", "id_hospital_local");
        // Opened last, so that it loads the rows inserted above.
        s.open();
    }
};

}  // namespace

TEST(HospitalLocalList, OpensWithTheListAndEmptyLookups) {
    Screen f;
    // Only the saved list and the province lookup are filled on open. Districts, facilities and
    // candidates wait for a province, and nothing is pending yet.
    EXPECT_EQ(shownCodes(f.s), QStringList{"10003"});
    EXPECT_GE(provinceIndex(f.s, "50"), 0);
    EXPECT_TRUE(f.s.districts().isEmpty());
    EXPECT_TRUE(f.s.facilities().isEmpty());
    EXPECT_TRUE(f.s.candidates().isEmpty());
    EXPECT_FALSE(f.s.hasPending());
}

TEST(HospitalLocalList, ProvinceWithoutDistrictsListsItsFacilitiesAndADistrictNarrows) {
    Screen f;
    f.s.setProvince(provinceIndex(f.s, "98"));
    EXPECT_TRUE(f.s.districts().isEmpty());  // the province row and a retired district only
    // Both candidates come from the 98xxxx areas even though the province offers no district, and
    // the facility list matches them in the same order.
    EXPECT_EQ(candidateCodes(f.s), (QStringList{"20002", "20001"}));  // by name
    EXPECT_EQ(codesOf(f.s.facilities(), [](const HospitalRow& r) { return r.code; }),
              candidateCodes(f.s));

    f.s.setProvince(provinceIndex(f.s, "50"));
    const QStringList districts =
        codesOf(f.s.districts(), [](const AreaRow* r) { return r->amphor; });
    EXPECT_TRUE(districts.contains(QStringLiteral("จอมทอง")));
    EXPECT_FALSE(districts.contains(QString()));  // not the province's own row
    EXPECT_EQ(f.s.district(), -1);
    // Without a district, every hospital whose area starts with 50 is a candidate: 10002, 10003
    // and 10001 in name order. 10004 (510101) stays out.
    EXPECT_EQ(candidateCodes(f.s), (QStringList{"10002", "10003", "10001"}));
    f.s.setDistrict(districts.indexOf(QStringLiteral("จอมทอง")));
    // The district keeps only areas under 5002: 10002 (500200) and 10001 (500203).
    EXPECT_EQ(candidateCodes(f.s), (QStringList{"10002", "10001"}));
    EXPECT_EQ(f.s.facilities().size(), 2);

    // Choosing a single facility narrows the candidates to that code; clearing the province then
    // empties them.
    f.s.chooseFacility("10001");
    EXPECT_EQ(candidateCodes(f.s), QStringList{"10001"});
    f.s.setProvince(-1);
    EXPECT_TRUE(f.s.candidates().isEmpty());
}

TEST(HospitalLocalList, NameBoxFindsAnywhereOrSaysItIsMissing) {
    Screen f;
    // Returns true when the typed fragment occurs anywhere in a name. Both province-98 facilities
    // match, in name order, and no dialog is shown.
    EXPECT_TRUE(f.s.leaveNameBox(QStringLiteral("ลอง")));
    EXPECT_EQ(codesOf(f.s.found(), [](const HospitalRow& r) { return r.code; }),
              (QStringList{"20002", "20001"}));
    EXPECT_TRUE(f.ui.shown.isEmpty());
    f.s.chooseFacility("20001");
    EXPECT_EQ(candidateCodes(f.s), QStringList{"20001"});

    // A name holding an apostrophe and a percent sign finds nothing. One dlg1 in normal tone is
    // shown, with the typed text placed in the message exactly as typed.
    EXPECT_FALSE(f.s.leaveNameBox(QStringLiteral("O'Neil %")));
    ASSERT_EQ(f.ui.shown.size(), 1);
    EXPECT_EQ(f.ui.last().kind, "dlg1");
    EXPECT_EQ(f.ui.last().caption, QStringLiteral("ค้นหาชื่อสถานพยาบาล"));
    EXPECT_EQ(f.ui.last().text,
              QStringLiteral(
                  "ไม่มีชื่อสถานพยาบาล O'Neil % ในฐานข้อมูล  ท่านสามารถกำหนดสถานพยาบาลในฐานข้อมูลก่อนได้  "
                  "โดยเข้าหัวข้อกำหนดฐานข้อมูลสถานพยาบาล"));
    EXPECT_EQ(f.ui.last().tone, MessageTone::Normal);
    // A box holding only spaces returns false without a lookup, so the dialog count stays at one.
    EXPECT_FALSE(f.s.leaveNameBox("  "));  // an empty box looks nothing up
    EXPECT_EQ(f.ui.shown.size(), 1);
}

TEST(HospitalLocalList, CopyAddsTheTickedOnceEachAndWritesOnClose) {
    Screen f;
    f.s.setProvince(provinceIndex(f.s, "50"));
    // The candidates are in name order 10002, 10003, 10001, so indexes 0 and 2 are the two not yet
    // listed. Copy appends them after 10003 in that order, clears every tick and reports the count
    // of 2.
    f.s.setTicked(0, true);  // 10002
    f.s.setTicked(2, true);  // 10001
    EXPECT_EQ(f.s.copy(), 2);
    EXPECT_EQ(shownCodes(f.s), (QStringList{"10003", "10002", "10001"}));
    for (const auto& c : f.s.candidates())
        EXPECT_FALSE(c.ticked);
    EXPECT_EQ(f.ui.last().kind, "message");
    EXPECT_EQ(f.ui.last().text, QStringLiteral("เพิ่มสถานบริการ 2 แห่ง"));
    EXPECT_TRUE(f.s.hasPending());
    EXPECT_EQ(localCodes(f.t), QStringList{"10003"});  // cached until the screen closes

    // Tick all: the three are already listed, so nothing more is added.
    f.s.tickAll();
    EXPECT_EQ(f.s.copy(), 0);
    EXPECT_EQ(f.ui.last().text, QStringLiteral("เพิ่มสถานบริการ 0 แห่ง  (มีในรายชื่อแล้ว 3 แห่ง)"));
    EXPECT_EQ(f.s.local().size(), 3);
    f.s.untickAll();
    const qsizetype shown = f.ui.shown.size();
    // With nothing ticked, copy returns 0 and shows no dialog at all.
    EXPECT_EQ(f.s.copy(), 0);  // nothing ticked: nothing to say
    EXPECT_EQ(f.ui.shown.size(), shown);

    // Close writes the cached list and returns true. After it the table holds all three codes,
    // nothing is pending, and the data model's localHospitals sees three rows.
    EXPECT_TRUE(f.s.close());
    EXPECT_EQ(localCodes(f.t), (QStringList{"10001", "10002", "10003"}));
    EXPECT_FALSE(f.s.hasPending());
    EXPECT_EQ(f.t.dm().localHospitals().size(), 3);
}

TEST(HospitalLocalList, DeleteAllThenCloseEmptiesTheTable) {
    Screen f;
    // deleteAll clears only the screen's list; the stored row is removed by close.
    f.s.deleteAll();
    EXPECT_TRUE(f.s.local().isEmpty());
    EXPECT_EQ(localCodes(f.t), QStringList{"10003"});
    EXPECT_TRUE(f.s.close());
    EXPECT_TRUE(localCodes(f.t).isEmpty());
}

TEST(HospitalLocalList, DeletingAndCopyingAgainWritesOneRow) {
    Screen f;
    // 10003 is removed and then copied back with the others. After close no dialog of kind error
    // has appeared, and each code is stored exactly once.
    f.s.deleteLine(0);
    f.s.setProvince(provinceIndex(f.s, "50"));
    f.s.tickAll();
    f.s.copy();
    EXPECT_TRUE(f.s.close());
    for (const auto& shown : f.ui.shown)
        EXPECT_NE(shown.kind, "error") << shown.text.toStdString();
    EXPECT_EQ(localCodes(f.t), (QStringList{"10001", "10002", "10003"}));
}

TEST(HospitalLocalList, SortingWritesFirstThenOrdersByTheColumn) {
    Screen f;
    f.s.setProvince(provinceIndex(f.s, "98"));
    f.s.tickAll();
    f.s.copy();
    f.s.deleteLine(0);  // 10003 (นครพิงค์) comes first by name
    ASSERT_EQ(shownCodes(f.s), (QStringList{"20002", "20001"}));
    // sortBy writes the pending changes first: the stored table already holds 20001 and 20002,
    // without 10003, and nothing is pending.
    ASSERT_TRUE(f.s.sortBy("CODE"));
    EXPECT_EQ(localCodes(f.t), (QStringList{"20001", "20002"}));
    EXPECT_EQ(shownCodes(f.s), (QStringList{"20001", "20002"}));
    EXPECT_FALSE(f.s.hasPending());
    // Each sort reorders the shown list by its column. The name order (20002 first) matches the
    // candidate order seen for province 98.
    ASSERT_TRUE(f.s.sortBy("TITLE"));  // รพ. before รพ.สต.
    EXPECT_EQ(shownCodes(f.s), (QStringList{"20001", "20002"}));
    ASSERT_TRUE(f.s.sortBy("NAME"));
    EXPECT_EQ(shownCodes(f.s), (QStringList{"20002", "20001"}));
}

TEST(HospitalLocalList, NewCodeOpensTheRegisterAndReloadsTheCandidates) {
    Screen f;
    f.s.setProvince(provinceIndex(f.s, "98"));
    ASSERT_EQ(f.s.candidates().size(), 2);
    // What the register screen would add while it is open.
    addHospital(f.t, "20003", "ทดลองสาม", "รพ.", "980101");
    // defineNewCode shows the register screen by name through the interaction. The candidates and
    // facilities are then reloaded, so 20003, inserted beforehand, is counted.
    f.s.defineNewCode();
    EXPECT_EQ(f.ui.last().kind, "screen");
    EXPECT_EQ(f.ui.last().caption, "HospitalRegisterForm");
    EXPECT_EQ(f.s.candidates().size(), 3);
    EXPECT_EQ(f.s.facilities().size(), 3);
}

TEST(HospitalLocalList, AFailedWriteIsShownAndKeepsTheChanges) {
    Screen f;
    // From here on every DELETE on id_hospital_local fails with the text "locked".
    refuseWrites(f.t.db(), "refuse_delete", "DELETE", "id_hospital_local", "locked");
    f.s.setProvince(provinceIndex(f.s, "98"));
    f.s.tickAll();
    f.s.copy();
    f.s.deleteLine(0);
    // Close fails and reports the database text as an error. The changes stay pending, so they are
    // not lost, and the stored table still holds only 10003.
    EXPECT_FALSE(f.s.close());
    EXPECT_EQ(f.ui.last().kind, "error");
    EXPECT_TRUE(f.ui.last().text.contains("locked"));
    EXPECT_TRUE(f.s.hasPending());
    EXPECT_EQ(localCodes(f.t), QStringList{"10003"});  // the inserts were rolled back too
}
