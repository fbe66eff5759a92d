// Export tables from database rows and back, and their display columns.
#include "exchange/MemData.h"
#include "exchange/DisplayColumns.h"
#include "exchange/TableText.h"

#include "container/Container.h"
#include "frozenclock.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/SqlQuery.h"
#include "tablerows.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace velmora::exchange {
namespace {

using velmora::test::FrozenClock;

using velmora::test::insertRow;

// The rows of the layout's table in the order of `key` (the tests add them in that order).
MemData selectAll(const QSqlDatabase& db, LayoutId id, const QString& key) {
    // The layout supplies the table name, and `key` is pasted into the SQL text as a column name.
    MemData t(id);
    // Rows are appended in ORDER BY order, so row indexes in the tests follow the key values (T1
    // before T2, and so on).
    SqlQuery q(db, QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(t.layout().table(), key));
    q.exec();
    while (q.next())
        t.appendRecord(q.record());
    return t;
}

TEST(MemData, DatabaseRowsInAndStoredValuesOut) {
    test::TestDb db;
    // Values go in as the database holds them; the checks below show how appendRecord turns each
    // one into its layout kind.
    const QVariantMap request = {
        {"TR_NO", "12345-1-00000001"},
        {"PAP_NO", "P52-0001"},
        {"OBTAIN_DATE", "2009-12-09"},
        {"LAST_UPDATE", "2009-12-09 15:30:05"},
        {"AGE", 45},
        {"LMP", "2009-11-01"},
        {"EXPORT_DATE", "2009-12-10 08:00:00"},
        {"CLINICAL_DX", QString(150, QChar(0x0E01))},  // longer than its column
        {"FIRST_NAME", "สมศรี"},
        {"HN_NO", ""},
    };
    insertRow(db.db(), "pap_tran", request);
    const MemData t = selectAll(db.db(), LayoutId::PapTran, "TR_NO");
    ASSERT_EQ(t.rowCount(), 1);
    // A Date column comes back as a QDateTime, and a date without a time gets midnight.
    EXPECT_EQ(t.value(0, "OBTAIN_DATE"), QDateTime(QDate(2009, 12, 9), QTime(0, 0)));
    EXPECT_EQ(t.value(0, "LAST_UPDATE"), QDateTime(QDate(2009, 12, 9), QTime(15, 30, 5)));
    // AGE is a Number column, so the integer 45 comes back as a double.
    EXPECT_EQ(t.value(0, "AGE"), 45.0);
    // LMP and EXPORT_DATE are date-text columns: they come back as day/month/year text, with the
    // time kept when the value had one.
    EXPECT_EQ(t.value(0, "LMP"), "01/11/2009");
    EXPECT_EQ(t.value(0, "EXPORT_DATE"), "10/12/2009 08:00:00");
    // CLINICAL_DX is 100 wide in the layout, so 150 characters are cut to 100 characters.
    EXPECT_EQ(t.value(0, "CLINICAL_DX").toString().size(), 100);
    // A column never inserted is null, and the display column full_name stays null until
    // fillDisplayColumns fills it.
    EXPECT_TRUE(t.value(0, "BIRTH_DATE").isNull());
    EXPECT_TRUE(t.value(0, "full_name").isNull());

    // Through a file and back into the database's forms.
    QTemporaryDir dir;
    const QString file = dir.filePath("P.pap");
    // Both directions use the same key, and the file is read into a new MemData of the same
    // layout.
    dataSetToFile(t, file, kExchangeKey);
    MemData read(LayoutId::PapTran);
    fileToMemData(read, file, kExchangeKey);
    const RecordLayout& layout = read.layout();
    auto stored = [&](const char* column) { return read.storedValue(0, layout.indexOf(column)); };
    // storedValue turns values back into database form: the QDateTime becomes a dashed date, and
    // date-text goes from 01/11/2009 back to 2009-11-01.
    EXPECT_EQ(stored("OBTAIN_DATE"), "2009-12-09");
    EXPECT_EQ(stored("LAST_UPDATE"), "2009-12-09 15:30:05");
    EXPECT_EQ(stored("LMP"), "2009-11-01");
    EXPECT_EQ(stored("EXPORT_DATE"), "2009-12-10 08:00:00");
    EXPECT_EQ(stored("AGE"), 45.0);
    EXPECT_EQ(stored("FIRST_NAME"), QStringLiteral("สมศรี"));
    EXPECT_TRUE(stored("HN_NO").isNull());  // the empty text comes back as NULL
    EXPECT_TRUE(stored("BIRTH_DATE").isNull());

    // setValue accepts text that is not a date, and only turning it into its stored form throws.
    read.setValue(0, "PREV_PAP_DATE", "ไม่ทราบ");
    EXPECT_THROW(read.storedValue(0, layout.indexOf("PREV_PAP_DATE")), ConversionError);
}

class DisplayColumns : public ::testing::Test {
protected:
    // The clock is frozen in 2009, so cal_age, which depends on the current year, does not change
    // from run to run.
    FrozenClock clock{QDateTime(QDate(2009, 12, 9), QTime(10, 0))};
    test::TestDb db;
};

TEST_F(DisplayColumns, RequestsAndPopulationNamesAndAddresses) {
    insertRow(db.db(), "pap_tran",
              {{"TR_NO", "T1"},
               {"TITLE_NAME", "นาง"},
               {"FIRST_NAME", "สมศรี"},
               {"LAST_NAME", "ใจดี"},
               {"ADDRESS", "12/3"},
               {"AREA_CODE", "100101"}});
    insertRow(db.db(), "pap_tran", {{"TR_NO", "T2"}, {"FIRST_NAME", "มาลี"}, {"ADDRESS", "5"}});
    MemData requests = selectAll(db.db(), LayoutId::PapTran, "TR_NO");
    // db.dm() gives the lookups that turn AREA_CODE and other codes into names.
    fillDisplayColumns(requests, db.dm());
    // Title and first name are joined with no space, then a space and the last name; T2 has
    // neither title nor last name and is left with a trailing space.
    EXPECT_EQ(requests.value(0, "full_name"), QStringLiteral("นางสมศรี ใจดี"));
    // The address is followed by the three place names looked up for AREA_CODE 100101, each with
    // its short prefix; T2 has no area code and keeps its address alone.
    EXPECT_EQ(requests.value(0, "full_addr"),
              QStringLiteral("12/3 ต.พระบรมมหาราชวัง อ.พระนคร จ.กรุงเทพมหานคร"));
    EXPECT_EQ(requests.value(1, "full_name"), QStringLiteral("มาลี "));
    EXPECT_EQ(requests.value(1, "full_addr"), "5");

    insertRow(db.db(), "pop_tran",
              {{"POP_NO", "O1"},
               {"FIRST_NAME", "สมศรี"},
               {"LAST_NAME", "ใจดี"},
               {"ADDRESS", "12/3"},
               {"AREA_CODE", "100100"},
               {"BIRTH_YEAR", "2510"}});
    insertRow(db.db(), "pop_tran", {{"POP_NO", "O2"}, {"ADDRESS", "7"}});
    MemData population = selectAll(db.db(), LayoutId::PopTran, "POP_NO");
    fillDisplayColumns(population, db.dm());
    // A district code has no sub-district: that part is left out.
    EXPECT_EQ(population.value(0, "tumbon").toString(), "");
    EXPECT_EQ(population.value(0, "amphor"), QStringLiteral("พระนคร"));
    EXPECT_EQ(population.value(0, "full_addr"), QStringLiteral("12/3 อ.พระนคร จ.กรุงเทพมหานคร"));
    // cal_age is the clock's year minus BIRTH_YEAR plus 543: 2009 − 2510 + 543 = 42. O2 has no
    // birth year and gets 0 rather than null.
    EXPECT_EQ(population.value(0, "cal_age"), qlonglong(2009 - 2510 + 543));
    EXPECT_EQ(population.value(1, "cal_age"), qlonglong(0));
    EXPECT_EQ(population.value(1, "full_addr"), "7");
}

TEST_F(DisplayColumns, ResultsTakeCodeNamesAndTheRequestsName) {
    insertRow(
        db.db(), "pap_tran",
        {{"TR_NO", "T1"}, {"TITLE_NAME", "นาง"}, {"FIRST_NAME", "สมศรี"}, {"LAST_NAME", "ใจดี"}});
    insertRow(db.db(), "pap_lab",
              {{"TR_NO", "T1"}, {"TRAN_NO", "C1"}, {"ADEQUACY", "010"}, {"CATE", "100"}});
    insertRow(db.db(), "pap_lab", {{"TR_NO", "T9"}, {"TRAN_NO", "C2"}});
    MemData results = selectAll(db.db(), LayoutId::PapLab, "TRAN_NO");
    fillDisplayColumns(results, db.dm());
    // A result takes full_name from the pap_tran row with the same TR_NO. C2 points at T9, which
    // has no request, so its name is empty.
    EXPECT_EQ(results.value(0, "full_name"), QStringLiteral("นางสมศรี ใจดี"));
    // adeq_name and cate_name are looked up from the ADEQUACY and CATE codes; with no reject code,
    // reject_name is empty text rather than null.
    EXPECT_EQ(results.value(0, "adeq_name"), "Satisfactory for evaluation");
    EXPECT_EQ(results.value(0, "cate_name"), "Negative for Intraepithelial Lesion or Malignancy");
    EXPECT_EQ(results.value(0, "reject_name").toString(), "");
    EXPECT_EQ(results.value(1, "full_name").toString(), "");
}

TEST_F(DisplayColumns, ActivitiesTreatmentPlaceAndNote) {
    insertRow(db.db(), "pap_activity",
              {{"TR_NO", "A1"},
               {"HOS_FLAG", "H"},
               {"FU_HOSPITAL_NAME", "รพ.ศิริราช"},
               {"MORPHO", "8070"},
               {"MORPHO_NAME", "SCC"},
               {"ICD_CODE", "C53"},
               {"ICD_NAME", "มะเร็งปากมดลูก"},
               {"TR_NOTE", "นัดติดตาม"}});
    insertRow(db.db(), "pap_activity", {{"TR_NO", "A2"}, {"HOS_FLAG", "O"}});
    insertRow(db.db(), "pap_tr",
              {{"TRAN_NO", "I2"}, {"TR_NO", "A1"}, {"TR_TYPE", "FU"}, {"TR_DETAIL", "LEEP"}});
    insertRow(db.db(), "pap_tr",
              {{"TRAN_NO", "I1"}, {"TR_NO", "A1"}, {"TR_TYPE", "FU"}, {"TR_DETAIL", "Cryo"}});
    insertRow(db.db(), "pap_tr",
              {{"TRAN_NO", "I3"}, {"TR_NO", "A1"}, {"TR_TYPE", "SPEC"}, {"TR_DETAIL", "x"}});
    MemData activities = selectAll(db.db(), LayoutId::PapActivity, "TR_NO");
    fillDisplayColumns(activities, db.dm());
    // treat joins the TR_DETAIL values of the pap_tr rows with the same TR_NO and TR_TYPE "FU",
    // ordered by TRAN_NO and separated by commas. I1 comes before I2 even though it was inserted
    // later, and the SPEC row is left out.
    EXPECT_EQ(activities.value(0, "treat"), "Cryo,LEEP");
    // HOS_FLAG "H" takes the follow-up hospital's name; A2's "O" gets a fixed text instead.
    EXPECT_EQ(activities.value(0, "place"), QStringLiteral("รพ.ศิริราช"));
    // sum_note joins the labelled morphology name, the labelled ICD name and TR_NOTE with spaces.
    // A2 has none of these and gets empty text.
    EXPECT_EQ(activities.value(0, "sum_note"),
              QStringLiteral("Morphology: SCC การวินิจฉัยโรค: มะเร็งปากมดลูก นัดติดตาม"));
    EXPECT_EQ(activities.value(1, "treat").toString(), "");
    EXPECT_EQ(activities.value(1, "place"), QStringLiteral("ตรวจรักษาด้วยวิธีอื่น"));
    EXPECT_EQ(activities.value(1, "sum_note").toString(), "");
}

}  // namespace
}  // namespace velmora::exchange
