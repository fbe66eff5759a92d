/*
 * These tests check the data module against a fresh test database. They cover the site's number
 * series, kept as zero-padded counters in the settings row, which each issue reads, steps past
 * numbers already stored in the tables and writes back. They also cover when the site counts as
 * set up and how its cached values follow writes, the code lists cached until reloaded, and the
 * area cache and the address and number texts built from it.
 */
#include "platform/Errors.h"
#include "platform/SqlQuery.h"
#include "records/PersonTexts.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QSqlQuery>

using namespace velmora;
using velmora::test::TestDb;

namespace {
// Reads the counter straight from the settings row, so a test sees what numbering wrote back
// rather than a cached copy.
QString counter(TestDb& t, const char* column) {
    return t.dm().site().readInit().value(column).toString();
}
// Plants rows with raw SQL so that numbering meets numbers already in use.
void run(TestDb& t, const QString& sql) {
    SqlQuery(t.db(), sql).exec();
}
}  // namespace

// A number is the organisation code, the machine number (1 on a new site) and the eight-digit
// counter. The stored counter is the number just issued. Each series keeps its own counter, so
// every series starts at 1.
TEST(Numbers, FirstNumberOfANewSite) {
    TestDb t;
    t.setUpSite("12345");
    EXPECT_EQ(t.dm().numbers().nextRequestNo(), "12345-1-00000001");
    EXPECT_EQ(counter(t, "PAP_NO"), "00000001");
    EXPECT_EQ(t.dm().numbers().nextRequestNo(), "12345-1-00000002");
    EXPECT_EQ(t.dm().numbers().nextResultNo(), "12345-1-00000001");
    EXPECT_EQ(t.dm().numbers().nextPopulationNo(), "12345-1-00000001");
    EXPECT_EQ(t.dm().numbers().nextTranNo(), "12345-1-00000001");
}

TEST(Numbers, NumbersInUseAreSkipped) {
    TestDb t;
    t.setUpSite("12345");
    // Counter 41 on machine 2: 42 is already a request, so the next request is 43, and 43 is
    // stored.
    t.dm().site().writeInit({{InitColumn::PapNo, "00000041"},
                             {InitColumn::ActivityNo, "00000009"},
                             {InitColumn::MachineNo, "2"}});
    run(t, "INSERT INTO pap_tran (TR_NO) VALUES ('12345-2-00000042')");
    EXPECT_EQ(t.dm().numbers().nextRequestNo(), "12345-2-00000043");
    EXPECT_EQ(counter(t, "PAP_NO"), "00000043");

    // Free in three tables, taken in the activities; the next is taken by a VIA screening.
    run(t, "INSERT INTO pap_activity (TR_NO) VALUES ('12345-2-00000010')");
    run(t, "INSERT INTO via_tran (TR_NO) VALUES ('12345-2-00000011')");
    run(t, "INSERT INTO pap_lab_sub (TRAN_NO) VALUES ('12345-2-00000012')");
    // With ActivityNo at 9: 10 is in the activities, 11 in via_tran and 12 in pap_lab_sub, so 13
    // is the first free number in every table checked.
    EXPECT_EQ(t.dm().numbers().nextTranNo(), "12345-2-00000013");
}

// 99999999 plus one wraps to 00000000. While that is taken, the next is 00000001; once it is
// deleted, 00000000 itself is issued.
TEST(Numbers, EightNinesWrapToZerosAndKeepSkipping) {
    TestDb t;
    t.setUpSite("12345");
    t.dm().site().writeInit({{InitColumn::PopNo, "99999999"}});
    run(t, "INSERT INTO pop_tran (POP_NO) VALUES ('12345-1-00000000')");
    EXPECT_EQ(t.dm().numbers().nextPopulationNo(), "12345-1-00000001");
    t.dm().site().writeInit({{InitColumn::PopNo, "99999999"}});
    run(t, "DELETE FROM pop_tran");
    EXPECT_EQ(t.dm().numbers().nextPopulationNo(), "12345-1-00000000");
}

// A counter that does not read as a number throws ConversionError and leaves the stored value as
// it was. The code-list counter fails the same way.
TEST(Numbers, CounterThatIsNotANumberFailsAndWritesNothing) {
    TestDb t;
    t.setUpSite("12345");
    t.dm().site().writeInit({{InitColumn::CytoNo, "12A"}});
    EXPECT_THROW(t.dm().numbers().nextResultNo(), ConversionError);
    EXPECT_EQ(counter(t, "CYTO_NO"), "12A");
    t.dm().site().writeInit({{InitColumn::SetCode, "x"}});
    EXPECT_THROW(t.dm().numbers().nextCodeListCode(), ConversionError);
}

// Code-list codes are the organisation code, a "1" and a four-digit counter: 0009 gives 12345 1
// 0010.
TEST(Numbers, SiteCodeListCodes) {
    TestDb t;
    t.setUpSite("12345");
    EXPECT_EQ(t.dm().numbers().nextCodeListCode(), "1234510001");
    t.dm().site().writeInit({{InitColumn::SetCode, "0009"}});
    EXPECT_EQ(t.dm().numbers().nextCodeListCode(), "1234510010");
    EXPECT_EQ(counter(t, "SET_CODE"), "0010");
}

// Only an organisation code makes a site set up; a name alone does not. setUpSite with no argument
// gives the code 12345.
TEST(DataModule, SiteIsSetUpOnlyWithAnOrganisationCode) {
    TestDb t;
    EXPECT_FALSE(t.dm().site().isSetUp());
    t.dm().site().writeInit({{InitColumn::OrgName, "ก"}});
    EXPECT_FALSE(t.dm().site().isSetUp());
    t.setUpSite();
    EXPECT_TRUE(t.dm().site().isSetUp());
    EXPECT_EQ(t.dm().site().orgCode(), "12345");
    EXPECT_EQ(t.dm().site().exchangeKey(), 2634);
}

// The site's cached values are refreshed by writeInit, with no reload.
TEST(DataModule, SiteValuesFollowAWriteOfTheSettingsRow) {
    TestDb t;
    t.setUpSite("12345");
    t.dm().site().writeInit({{InitColumn::OrgCw, "Y"}, {InitColumn::OrgName, "ใหม่"}});
    EXPECT_EQ(t.dm().site().orgCw(), "Y");
    EXPECT_EQ(t.dm().site().orgName(), QStringLiteral("ใหม่"));
}

TEST(DataModule, EverySettingsColumnNamesItsOwnColumnOfTheRow) {
    TestDb t;
    t.setUpSite("12345");
    // Assumes InitColumn counts from 0 with no gaps and ends at TargetYearTo.
    constexpr int kColumns = int(InitColumn::TargetYearTo) + 1;
    // Each column gets its own value, written one at a time, so that a name that is wrong or
    // shared with another column shows as a failed write or an overwritten value.
    for (int i = 0; i < kColumns; ++i)
        t.dm().site().writeInit({{InitColumn(i), QString::number(i + 1)}});
    const QVariantMap row = t.dm().site().readInit();
    for (int i = 0; i < kColumns; ++i)
        EXPECT_EQ(row.value(initColumnName(InitColumn(i))).toString(), QString::number(i + 1))
            << initColumnName(InitColumn(i)).toStdString();
    // The site copies followed the writes.
    EXPECT_EQ(t.dm().site().orgCode(), QString::number(int(InitColumn::OrgCode) + 1));
    // The title and name are joined with one space.
    EXPECT_EQ(t.dm().site().titleAndName(), QString::number(int(InitColumn::OrgTitle) + 1) + " " +
                                                QString::number(int(InitColumn::OrgName) + 1));
}

// Calling finishFirstRun a second time must not add a duplicate row. The hospital's name is shown
// with its title and province.
TEST(DataModule, FirstRunAddsTheSiteToTheLocalListOnce) {
    TestDb t;
    t.setUpSite("12345");
    t.dm().site().finishFirstRun();
    t.dm().site().finishFirstRun();
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM id_hospital_local WHERE CODE = '12345'").toInt(),
              1);
    const auto local = t.dm().localHospitals();
    ASSERT_EQ(local.size(), 1);
    EXPECT_EQ(local[0].nameWithProvince, QStringLiteral("รพ. ทดสอบ จ.เชียงใหม่"));
    EXPECT_EQ(local[0].areaProvince, QStringLiteral("เชียงใหม่"));

    // A hospital with no area gives its title and name only, with an empty province.
    run(t, "INSERT INTO id_hospital_local (CODE, NAME, TITLE) VALUES ('2', 'ไม่มีพื้นที่', 'สอ.')");
    for (const LocalHospital& h : t.dm().localHospitals())
        if (h.code == "2") {
            EXPECT_EQ(h.nameWithProvince, QStringLiteral("สอ. ไม่มีพื้นที่"));
            EXPECT_TRUE(h.areaProvince.isEmpty());
        }
}

// Both rows are LAB_CODE. The ID_LOCK value picks the list: 2 lands in Cyto and 1 in Lab, so Patho
// gets neither.
TEST(DataModule, CodeListsFilterOrderAndLookUpPositions) {
    TestDb t;
    run(t,
        "INSERT INTO id_setup (ID_TYPE, ID_CODE, ID_DESC, ID_PARENT, ID_LOCK) "
        "VALUES ('LAB_CODE', 'C1', 'นักเซลล์ ข', '5', '2')");
    run(t,
        "INSERT INTO id_setup (ID_TYPE, ID_CODE, ID_DESC, ID_PARENT, ID_LOCK) "
        "VALUES ('LAB_CODE', 'S1', 'ผู้ตรวจ ก', '5', '1')");
    DataModule& dm = t.dm();
    ASSERT_EQ(dm.codes().list(CodeListId::Cyto).size(), 1);
    EXPECT_EQ(dm.codes().list(CodeListId::Cyto).rows()[0].code, "C1");
    EXPECT_EQ(dm.codes().list(CodeListId::Cyto).rows()[0].positionDescription,
              QStringLiteral("นักเซลล์วิทยา"));
    EXPECT_EQ(dm.codes().list(CodeListId::Lab).size(), 1);
    EXPECT_TRUE(dm.codes().list(CodeListId::Patho).isEmpty());

    // LockNote recommendations come first, then by code.
    QStringList recom;
    // The recommendation and Treat2 rows are not inserted here; they come from the test database's
    // own rows.
    for (const CodeEntry& e : dm.codes().list(CodeListId::Recom).rows())
        recom << e.code;
    EXPECT_EQ(recom, QStringList({"8", "9", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(dm.codes().list(CodeListId::Treat2).size(), 2);

    // Cached until reloaded.
    run(t, "DELETE FROM id_setup WHERE ID_CODE = 'C1'");
    EXPECT_EQ(dm.codes().list(CodeListId::Cyto).size(), 1);
    dm.codes().reload();
    EXPECT_TRUE(dm.codes().list(CodeListId::Cyto).isEmpty());
}

// The area cache answers from the code's leading digits: the first two name the province and the
// first four the district. An empty code gives an empty name.
TEST(DataModule, AreaCacheNamesAndPickerLevels) {
    TestDb t;
    const AreaCache& a = t.dm().areas();
    EXPECT_EQ(a.changwat("50010100"), QStringLiteral("เชียงใหม่"));
    EXPECT_EQ(a.amphor("500101"), QStringLiteral("เมืองเชียงใหม่"));
    EXPECT_FALSE(a.tumbon("500101").isEmpty());
    EXPECT_TRUE(a.changwat("").isEmpty());
    const QStringList groups = a.groups();
    // There are thirteen groups, and index 1 is the second.
    ASSERT_EQ(groups.size(), 13);
    EXPECT_EQ(groups[1], QStringLiteral("เขตสุขภาพที่ 2"));
    // A district list starts with the province's own row (its code ends in 00 too).
    const auto districts = a.districts("50");
    ASSERT_FALSE(districts.isEmpty());
    EXPECT_EQ(districts.front()->code, "500000");
}

// The bracketed suffix appears only when the second number is not empty.
TEST(PersonTexts, NumbersAndAddresses) {
    TestDb t;
    const AreaCache& a = t.dm().areas();
    EXPECT_EQ(fullRequestNo("R1", ""), "R1");
    EXPECT_EQ(fullRequestNo("R1", "A12"), "R1 <A12>");
    EXPECT_EQ(fullResultNo("L1", ""), "L1");
    EXPECT_EQ(fullResultNo("L1", "C9"), "L1 <C9>");
    const QString tumbon = a.tumbon("500101");
    EXPECT_EQ(fullAddress(a, "12/3", "4", "500101"),
              QStringLiteral("12/3 หมู่ที่ 4 ") + tumbon + QStringLiteral(" เมืองเชียงใหม่ เชียงใหม่"));
    EXPECT_EQ(fullAddress(a, "12/3", "", "500101"),
              QStringLiteral("12/3 ") + tumbon + QStringLiteral(" เมืองเชียงใหม่ เชียงใหม่"));
    // Without an area code the whole address is empty, and an empty moo is left out.
    EXPECT_TRUE(fullAddress(a, "12/3", "4", "").isEmpty());
    EXPECT_EQ(markedAddress(a, "9", "500101"),
              QStringLiteral("9 ต.") + tumbon + QStringLiteral(" อ.เมืองเชียงใหม่ จ.เชียงใหม่"));
    // A tumbon part of 00 drops the tumbon from the marked address, and an empty area leaves only
    // the house number.
    EXPECT_EQ(markedAddress(a, "9", "500100"), QStringLiteral("9 อ.เมืองเชียงใหม่ จ.เชียงใหม่"));
    EXPECT_EQ(markedAddress(a, "9", ""), "9");
}
