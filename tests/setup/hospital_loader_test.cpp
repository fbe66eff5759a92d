// Loading a hospital register file: encodings, quoting, updates, refused rows with their line
// numbers, a refused header, and one transaction for the whole load.
#include "faults.h"
#include "platform/Cp874.h"
#include "platform/Errors.h"
#include "platform/SqlQuery.h"
#include "setup/HospitalRegisterLoader.h"
#include "testdb.h"

#include <gtest/gtest.h>

using namespace velmora;
using velmora::test::refuseWrites;
using velmora::test::TestDb;

namespace {

// Counts every row in id_hospital; a refused-whole or rolled-back load must leave it at 0.
int hospitals(TestDb& t) {
    return scalar(t.db(), "SELECT count(*) FROM id_hospital").toInt();
}

// Field names are upper-cased so that lookups such as "NAME" work whatever case the table uses. If
// the code is absent the map is empty and value() returns a null QVariant.
QVariantMap row(TestDb& t, const QString& code) {
    SqlQuery q(t.db(), "SELECT * FROM id_hospital WHERE CODE = ?");
    q.bind(code).exec();
    QVariantMap out;
    if (q.next())
        for (int i = 0; i < q.record().count(); ++i)
            out.insert(q.record().fieldName(i).toUpper(), q.value(i));
    return out;
}

// Lower-case header in another order, an unknown column, CR LF, quoted commas and quotes, a
// quoted line break (so the physical line numbers run ahead of the record count) and a blank
// line.
const QString kFile = QStringLiteral(
    "area,Title,NOTE,code,name,BED\r\n"
    "500203,รพ.สต.,x,10001,\"บ้านหลวง, จอมทอง\",\r\n"
    "510101,รพ.,,10002,\"โรงพยาบาล \"\"ลำพูน\"\"\",120\r\n"
    "\r\n"
    "500101,คลินิก,\"สอง\nบรรทัด\",10003,คลินิก O'Brien,\r\n"
    "500101,รพ.,,,ไม่มีรหัส,\r\n"
    "500101,รพ.,,10004,,\r\n"
    "999999,รพ.,,10005,พื้นที่ผิด,\r\n"
    "500101,รพ.,,10006\r\n"
    "500101,รพ.,,10001,ซ้ำในแฟ้ม,\r\n"
    "500101,รพ.,,10007,เตียงผิด,มาก\r\n");

void expectLoaded(TestDb& t, const HospitalLoadReport& r) {
    ASSERT_TRUE(r.ok()) << r.refusedWhole.toStdString();
    EXPECT_EQ(r.added, 3);
    EXPECT_EQ(r.updated, 0);
    const QVector<std::pair<int, QString>> refused{
        {7, QStringLiteral("ไม่มีรหัสสถานพยาบาล (CODE)")},
        {8, QStringLiteral("ไม่มีชื่อสถานพยาบาล (NAME)")},
        {9, QStringLiteral("รหัสพื้นที่ 999999 ไม่มีในตารางพื้นที่ (id_area)")},
        {10, QStringLiteral("มี 4 ช่อง แต่บรรทัดหัวแฟ้มมี 6 ช่อง")},
        {11, QStringLiteral("รหัส 10001 ซ้ำกับบรรทัด 2")},
        {12, QStringLiteral("จำนวนเตียง (BED) ไม่ใช่ตัวเลข: มาก")},
    };
    ASSERT_EQ(r.refused.size(), refused.size());
    for (int i = 0; i < refused.size(); ++i) {
        EXPECT_EQ(r.refused[i].line, refused[i].first) << i;
        EXPECT_EQ(r.refused[i].reason, refused[i].second) << i;
    }
    EXPECT_EQ(hospitals(t), 3);
    EXPECT_EQ(row(t, "10001").value("NAME").toString(), QStringLiteral("บ้านหลวง, จอมทอง"));
    EXPECT_EQ(row(t, "10001").value("AREA").toString(), "500203");
    // An empty BED is stored as null, and doubled quotes inside a quoted field become a single
    // quote.
    EXPECT_TRUE(row(t, "10001").value("BED").isNull());
    EXPECT_EQ(row(t, "10002").value("NAME").toString(), QStringLiteral("โรงพยาบาล \"ลำพูน\""));
    EXPECT_EQ(row(t, "10002").value("BED").toDouble(), 120.0);
    EXPECT_EQ(row(t, "10003").value("TITLE").toString(), QStringLiteral("คลินิก"));
}

}  // namespace

TEST(HospitalRegisterLoad, Utf8FileAddsGoodRowsAndRefusesFaultyOnesByLine) {
    TestDb t;
    const HospitalLoadReport r = HospitalRegisterLoader(t.db()).loadBytes(kFile.toUtf8());
    expectLoaded(t, r);
    EXPECT_TRUE(r.text().startsWith(
        QStringLiteral("นำเข้าทะเบียนสถานพยาบาลแล้ว  เพิ่ม 3 แห่ง  ปรับปรุง 0 แห่ง  ไม่รับ 6 บรรทัด\n"
                       "บรรทัด 7: ไม่มีรหัสสถานพยาบาล (CODE)\n")));
    // With a limit of 2 listed lines, the remaining 6 − 2 = 4 refusals are summed up in one
    // closing line.
    EXPECT_TRUE(r.text(2).endsWith(QStringLiteral("\n... และอีก 4 บรรทัด")));
}

TEST(HospitalRegisterLoad, Cp874AndByteOrderMarkReadTheSame) {
    {
        TestDb t;
        const QByteArray bytes = toCp874(kFile);
        // Thai text encodes differently in CP874, so the bytes must differ for the test to mean
        // anything.
        ASSERT_NE(bytes, kFile.toUtf8());
        expectLoaded(t, HospitalRegisterLoader(t.db()).loadBytes(bytes));
    }
    {
        TestDb t;
        expectLoaded(t, HospitalRegisterLoader(t.db()).loadBytes("\xEF\xBB\xBF" + kFile.toUtf8()));
    }
}

TEST(HospitalRegisterLoad, AKnownCodeIsUpdatedInTheColumnsTheFileNames) {
    TestDb t;
    SqlQuery(t.db(),
             "INSERT INTO id_hospital (CODE, NAME, TITLE, AREA, BED, HTYPE, SELECT_FLAG) "
             "VALUES ('10001', 'เก่า', 'สอ.', '500101', 30, '08', 'Y')")
        .exec();
    // loadText takes text with LF line endings. STATUS is empty for 10001, so it is stored as
    // null.
    const HospitalLoadReport r = HospitalRegisterLoader(t.db()).loadText(
        "CODE,NAME,TITLE,AREA,STATUS\n10001,ใหม่,รพ.สต.,500203,\n10002,อื่น,รพ.,500203,1\n");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.added, 1);
    EXPECT_EQ(r.updated, 1);
    EXPECT_TRUE(r.refused.isEmpty());
    const QVariantMap updated = row(t, "10001");
    EXPECT_EQ(updated.value("NAME").toString(), QStringLiteral("ใหม่"));
    EXPECT_EQ(updated.value("TITLE").toString(), QStringLiteral("รพ.สต."));
    EXPECT_EQ(updated.value("AREA").toString(), "500203");
    EXPECT_TRUE(updated.value("STATUS").isNull());
    // Columns the file does not carry keep their values.
    EXPECT_EQ(updated.value("BED").toDouble(), 30.0);
    EXPECT_EQ(updated.value("HTYPE").toString(), "08");
    EXPECT_EQ(updated.value("SELECT_FLAG").toString(), "Y");
    EXPECT_EQ(row(t, "10002").value("STATUS").toString(), "1");
}

// Each case names what is missing or wrong: one column, all four required columns when the first
// line is data, empty input, or a header named twice regardless of case.
TEST(HospitalRegisterLoad, AFileWithoutTheRequiredHeaderIsRefusedWhole) {
    const QVector<std::pair<QByteArray, QString>> cases{
        {"CODE,NAME,AREA\n10001,x,500101\n", "TITLE"},
        {"10001,บ้านหลวง,รพ.สต.,500203\n", "CODE, NAME, TITLE, AREA"},  // no header line
        {"", QStringLiteral("ไม่มีข้อมูล")},
        {"CODE,NAME,TITLE,AREA,code\n", QStringLiteral("CODE มีซ้ำ")},
    };
    for (const auto& [bytes, names] : cases) {
        TestDb t;
        const HospitalLoadReport r = HospitalRegisterLoader(t.db()).loadBytes(bytes);
        EXPECT_FALSE(r.ok()) << bytes.toStdString();
        EXPECT_TRUE(r.refusedWhole.contains(names)) << r.refusedWhole.toStdString();
        EXPECT_TRUE(r.refusedWhole.contains(QStringLiteral("จึงไม่ได้นำเข้าข้อมูล")));
        // When a file is refused whole, the report text is just that reason, and nothing is
        // written.
        EXPECT_EQ(r.text(), r.refusedWhole);
        EXPECT_EQ(hospitals(t), 0);
    }
}

TEST(HospitalRegisterLoad, OverlongValuesAndAnOpenQuoteAreRefusedByLine) {
    TestDb t;
    const HospitalLoadReport r = HospitalRegisterLoader(t.db()).loadText(
        "CODE,NAME,TITLE,AREA\n"
        "12345678901,ยาว,รพ.,500101\n"
        "10001,ดี,รพ.,500101\n"
        "10002,\"ไม่ปิด,รพ.,500101\n"
        "10003,ไม่ถึง,รพ.,500101\n");
    ASSERT_EQ(r.refused.size(), 2);
    EXPECT_EQ(r.refused[0].line, 2);
    EXPECT_EQ(r.refused[0].reason, QStringLiteral("CODE ยาวเกิน 10 ตัวอักษร"));
    // The open quote swallows the rest of the file, which is refused as one record.
    EXPECT_EQ(r.refused[1].line, 4);
    EXPECT_EQ(r.refused[1].reason, QStringLiteral("เครื่องหมาย \" ไม่ได้ปิด"));
    EXPECT_EQ(r.added, 1);
}

TEST(HospitalRegisterLoad, ADatabaseFailureMidwayWritesNothing) {
    TestDb t;
    // A trigger fails the insert of 10003. The DbError propagates, and the two inserts before it
    // are rolled back with it, leaving 0 rows.
    refuseWrites(t.db(), "refuse_third", "INSERT", "id_hospital", "refused", "NEW.CODE = '10003'");
    HospitalRegisterLoader loader(t.db());
    EXPECT_THROW(loader.loadText("CODE,NAME,TITLE,AREA\n"
                                 "10001,ก,รพ.,500101\n"
                                 "10002,ข,รพ.,500101\n"
                                 "10003,ค,รพ.,500101\n"),
                 DbError);
    EXPECT_EQ(hospitals(t), 0);
    // A missing file throws FileError instead of returning a report.
    EXPECT_THROW(loader.loadFile(t.dir() + "/none.csv"), FileError);
}
