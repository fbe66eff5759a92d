/*
 * Tests PopulationFileLoader and the dialog logic that drives it, using PERSON and HOME export
 * files built in memory as pipe-separated text. A load takes two steps. First, previewBytes or
 * preview reads both files and sorts each person into added, updated, unchanged, or skipped for
 * one reason, without writing anything. Then write applies that preview, reporting through a
 * Progress, and a failure or cancel leaves the register as it was. PopulationLoadDialogLogic wraps
 * these steps as choosing files, check and load.
 */
#include "frozenclock.h"
#include "platform/Cp874.h"
#include "platform/Errors.h"
#include "platform/SqlQuery.h"
#include "population/PopulationFileLoader.h"
#include "population/PopulationFormLogic.h"
#include "population/PopulationLoadDialogLogic.h"
#include "population/ui/PopulationLoadDialog.h"
#include "records/DataModule.h"
#include "scriptedinteraction.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <iterator>

using namespace velmora;
using velmora::test::FrozenClock;
using velmora::test::ScriptedInteraction;
using velmora::test::TestDb;

namespace {

// A fictitious national ID: twelve digits made from `n`, then their check digit.
QString cid(int n) {
    // The twelve digits are "39" followed by n padded to ten digits: n = 1 gives 390000000001.
    const QString first = QStringLiteral("39%1").arg(n, 10, 10, QLatin1Char('0'));
    int sum = 0;
    // Weights run from 13 down to 2 across the twelve digits.
    for (int i = 0; i < 12; ++i)
        sum += first[i].digitValue() * (13 - i);
    // The check digit is (11 - sum mod 11) mod 10, so a remainder of 1 gives 0 and a remainder of
    // 0 gives 1.
    return first + QString::number((11 - sum % 11) % 10);
}

// The loader needs certain field names in the header; one lacking SEX is refused, as a later test
// shows.
const char* kPersonHeader =
    "HOSPCODE|CID|PID|HID|PRENAME|NAME|LNAME|HN|SEX|BIRTH|MSTATUS|TYPEAREA|DISCHARGE|DDISCHARGE|"
    "TELEPHONE|MOBILE|D_UPDATE";

// The defaults describe a woman (SEX 2) who lives and is registered in the area (TYPEAREA 1), is
// not discharged (9), and was born on 12 April 1986, which makes her 40. She lives in house 1, so
// a Person with only an id loads as a new woman.
struct Person {
    QString id;
    QString hid = QStringLiteral("1");
    QString prename = QStringLiteral("005");
    QString name = QStringLiteral("มาลี");
    QString lname = QStringLiteral("ทดสอบดี");
    QString sex = QStringLiteral("2");
    QString birth = QStringLiteral("19860412");
    QString typeArea = QStringLiteral("1");
    QString discharge = QStringLiteral("9");
    QString phone;
    QString mobile;
    QString updated = QStringLiteral("20261201093000");

    // Fields follow kPersonHeader's order. PID is the last five digits of the ID, and HN and
    // DDISCHARGE are left blank.
    QString line() const {
        return QStringList{QStringLiteral("10999"),
                           id,
                           id.right(5),
                           hid,
                           prename,
                           name,
                           lname,
                           QString(),
                           sex,
                           birth,
                           QStringLiteral("2"),
                           typeArea,
                           discharge,
                           QString(),
                           phone,
                           mobile,
                           updated}
            .join(QLatin1Char('|'));
    }
};

QByteArray personFile(const QVector<Person>& people) {
    // Lines end in CRLF and the text is encoded as UTF-8; the CP874 test re-encodes it.
    QString text = QString::fromLatin1(kPersonHeader) + QStringLiteral("\r\n");
    for (const Person& p : people)
        text += p.line() + QStringLiteral("\r\n");
    return text.toUtf8();
}

// Houses 1 and 2 of moo 3 and moo 12 in sub-district 500101; house 9 has no row.
QByteArray homeFile() {
    // Lines here end in LF only. VILLAGE becomes MOO_NO without its leading zero, so 03 is stored
    // as 3.
    return QStringLiteral(
               "HOSPCODE|HID|HOUSE_ID|HOUSETYPE|ROOMNO|CONDO|HOUSE|SOISUB|SOIMAIN|ROAD|VILLANAME|"
               "VILLAGE|TAMBON|AMPUR|CHANGWAT|TELEPHONE|D_UPDATE\n"
               "10999|1|50010100101|1|||12/1||||บ้านทดลอง|03|01|01|50||20260101000000\n"
               "10999|2|50010100102|1|||45||||บ้านตัวอย่าง|12|01|01|50||20260101000000\n")
        .toUtf8();
}

class PopulationLoad : public ::testing::Test {
protected:
    void SetUp() override { t.setUpSite("12345"); }
    // Each call builds the person file from people and pairs it with the fixed home file.
    PopulationLoadPreview preview(const QVector<Person>& people, PopulationLoadOptions o = {}) {
        return loader.previewBytes(personFile(people), homeFile(), o);
    }
    QVariantMap row(const QString& id) {
        SqlQuery q(t.db(), QStringLiteral("SELECT * FROM pop_tran WHERE ID_NO = ?"));
        q.bind(id).exec();
        return firstRow(q);
    }
    int women() { return scalar(t.db(), QStringLiteral("SELECT COUNT(*) FROM pop_tran")).toInt(); }
    // Stores a complete woman whose name, title, birth date and registered address match the
    // default file line. The address, phone and LAST_UPDATE vary by test, which decides whether a
    // file updates her.
    void storeWoman(const QString& popNo, const QString& id, const QString& lastUpdate,
                    const QString& address, const QString& tel) {
        SqlQuery(t.db(),
                 QStringLiteral("INSERT INTO pop_tran (POP_NO, ID_NO, FIRST_NAME, LAST_NAME, "
                                "BIRTH_DAY, BIRTH_MONTH, BIRTH_YEAR, BIRTH_STRING, AGE, "
                                "ADDRESS, MOO_NO, AREA_CODE, TEL_NO, LAST_UPDATE, TITLE_CODE, "
                                "TITLE_NAME, BIRTH_DATE, LAW_ADDRESS, LAW_MOO_NO, LAW_AREA_CODE) "
                                "VALUES (?, ?, 'มาลี', 'ทดสอบดี', '12', '4', '2529', "
                                "'12 เม.ย. 2529', 40, ?, '3', '500101', ?, ?, '01', 'นาง', "
                                "'1986-04-12', '12/1', '3', '500101')"))
            .bind(popNo)
            .bind(id)
            .bind(address)
            .bind(textOrNull(tel))
            .bind(lastUpdate)
            .exec();
    }
    // Ages come from 2026; LAST_UPDATE of written rows is this moment.
    FrozenClock clock{QDateTime(QDate(2026, 12, 12), QTime(9, 30))};
    TestDb t;
    PopulationFileLoader loader{t.dm()};
    // A Progress that never stops the write.
    SilentProgress silent;
};

// A Progress that fails, or cancels, once `at` rows are written.
struct StoppingProgress : Progress {
    int at;
    bool fail;
    StoppingProgress(int a, bool f) : at(a), fail(f) {}
    void begin(const QString&, qint64) override {}
    // advance receives the number of rows written so far. Below at it continues; from at onward it
    // either throws DbError, like a failed write, or returns false, which the loader reports as
    // cancelled.
    bool advance(qint64 done) override {
        if (done < at)
            return true;
        if (fail)
            throw DbError(QStringLiteral("disk full"));
        return false;
    }
};

}  // namespace

TEST_F(PopulationLoad, EveryPersonIsLoadedOrSkippedForOneReason) {
    const struct {
        PersonSkip reason;
        Person person;
    } skips[] = {
        {PersonSkip::NotWoman, {.id = cid(1), .sex = "1"}},
        {PersonSkip::NotInArea, {.id = cid(2), .typeArea = "2"}},
        {PersonSkip::NotInArea, {.id = cid(3), .typeArea = "4"}},
        {PersonSkip::Discharged, {.id = cid(4), .discharge = "1"}},
        {PersonSkip::Discharged, {.id = cid(5), .discharge = "2"}},
        {PersonSkip::BadId,
         {.id = cid(6).left(12) + QString::number((cid(6).back().digitValue() + 1) % 10)}},
        {PersonSkip::BadId, {.id = "12345"}},
        {PersonSkip::DuplicateId, {.id = cid(20)}},  // the loaded woman below, again
        {PersonSkip::NoName, {.id = cid(7), .lname = ""}},
        {PersonSkip::NoBirthDate, {.id = cid(8), .birth = "19860231"}},
        {PersonSkip::TooLong, {.id = cid(9), .name = QString(41, QChar(0x0E01))}},
        {PersonSkip::OutsideAges, {.id = cid(10), .birth = "20020101"}},  // 24: 29 in five years
        {PersonSkip::OutsideAges, {.id = cid(11), .birth = "19650101"}},  // 61
    };
    // Four women to load: cid(20) with the defaults; cid(21) in house 2, title 004, TYPEAREA 3 and
    // a phone; cid(22) in house 9 (no HOME row), with unknown title 099, a year-only birth, a
    // 31-digit phone and a mobile; and cid(23), aged 25.
    QVector<Person> people{
        {.id = cid(20)},  // house 1, registered there
        {.id = cid(21), .hid = "2", .prename = "004", .typeArea = "3", .phone = "053111222"},
        {.id = cid(22),
         .hid = "9",
         .prename = "099",
         .birth = "19900000",
         .phone = QString(31, QLatin1Char('1')),
         .mobile = "0811111111"},
        {.id = cid(23), .birth = "20010101"},  // 25: 30 in five years
    };
    for (const auto& s : skips)
        people << s.person;
    QByteArray bytes = personFile(people);
    // Appended raw, with six fields instead of seventeen, so the line counts as BadLine rather
    // than as a person skipped for a reason.
    bytes += "10999|" + cid(30).toUtf8() + "|1|1|005|short\r\n";  // too few fields

    const PopulationLoadPreview p = loader.previewBytes(bytes, homeFile(), {});
    ASSERT_TRUE(p.ok()) << p.refusedWhole.toStdString();
    // persons counts every data line, the short one included.
    EXPECT_EQ(p.persons, people.size() + 1);
    EXPECT_EQ(p.added.size(), 4);
    EXPECT_EQ(p.unknownTitle, 1);
    EXPECT_EQ(p.withoutHome, 1);
    // skipped and skippedRows are indexed by the PersonSkip value.
    EXPECT_EQ(p.skipped[int(PersonSkip::BadLine)], 1);
    for (const auto& s : skips) {
        const QVector<ListedPerson>& listed = p.skippedRows[int(s.reason)];
        EXPECT_TRUE(std::any_of(listed.begin(), listed.end(),
                                [&](const ListedPerson& l) { return l.id == s.person.id; }))
            << personSkipText(s.reason).toStdString() << " " << s.person.id.toStdString();
    }
    // Thirteen listed skips plus the bad line give 14.
    EXPECT_EQ(p.skippedTotal(), int(std::size(skips)) + 1);

    const PopulationLoadResult r = loader.write(p, silent);
    EXPECT_EQ(r.added, p.added.size());
    EXPECT_EQ(women(), p.added.size());

    const QVariantMap first = row(cid(20));
    // The first number of site 12345.
    EXPECT_EQ(first["POP_NO"].toString(), "12345-1-00000001");
    EXPECT_EQ(first["HOSPITAL_CODE"].toString(), "12345");
    EXPECT_EQ(first["TITLE_CODE"].toString(), "01");
    EXPECT_EQ(first["TITLE_NAME"].toString(), QStringLiteral("นาง"));
    EXPECT_EQ(dateFromDb(first["BIRTH_DATE"]), QDate(1986, 4, 12));
    EXPECT_EQ(first["BIRTH_DAY"].toString(), "12");
    EXPECT_EQ(first["BIRTH_MONTH"].toString(), "4");
    EXPECT_EQ(first["BIRTH_YEAR"].toString(), "2529");
    EXPECT_EQ(first["BIRTH_STRING"].toString(), QStringLiteral("12 เม.ย. 2529"));
    EXPECT_EQ(first["AGE"].toInt(), 40);
    EXPECT_EQ(first["ADDRESS"].toString(), "12/1");
    EXPECT_EQ(first["MOO_NO"].toString(), "3");
    EXPECT_EQ(first["AREA_CODE"].toString(), "500101");
    EXPECT_EQ(first["LAW_ADDRESS"].toString(), "12/1");
    EXPECT_EQ(first["LAW_AREA_CODE"].toString(), "500101");
    // The sort column is filled as well.
    EXPECT_FALSE(first["FIRST_NAME_SORT"].isNull());

    // Living here, registered elsewhere: the registered address is not known.
    const QVariantMap lodger = row(cid(21));
    EXPECT_EQ(lodger["TITLE_NAME"].toString(), QStringLiteral("นางสาว"));
    EXPECT_EQ(lodger["ADDRESS"].toString(), "45");
    EXPECT_EQ(lodger["MOO_NO"].toString(), "12");
    EXPECT_EQ(lodger["TEL_NO"].toString(), "053111222");
    EXPECT_TRUE(lodger["LAW_ADDRESS"].toString().isEmpty());
    EXPECT_TRUE(lodger["LAW_AREA_CODE"].toString().isEmpty());

    // Unknown title, no house, only the year of birth, the mobile number.
    const QVariantMap unknown = row(cid(22));
    EXPECT_TRUE(unknown["TITLE_CODE"].toString().isEmpty());
    EXPECT_TRUE(unknown["ADDRESS"].toString().isEmpty());
    EXPECT_TRUE(unknown["BIRTH_DATE"].isNull());
    EXPECT_EQ(unknown["BIRTH_STRING"].toString(), "- - 2533");
    EXPECT_EQ(unknown["AGE"].toInt(), 36);
    // TEL_NO holds the mobile number, not the 31-digit telephone.
    EXPECT_EQ(unknown["TEL_NO"].toString(), "0811111111");
    // pap_init holds the last counter used: four women added gives 00000004.
    EXPECT_EQ(scalar(t.db(), "SELECT POP_NO FROM pap_init").toString(), "00000004");
}

TEST_F(PopulationLoad, AllAgesTakesTheWomenOutsideTheTargetGroups) {
    const QVector<Person> people{{.id = cid(1), .birth = "19400101"},
                                 {.id = cid(2), .birth = "20200101"}};
    // 1940 and 2020 give ages 86 and 6, outside the target groups; allAges loads both.
    EXPECT_EQ(preview(people).skipped[int(PersonSkip::OutsideAges)], 2);
    const PopulationLoadPreview all = preview(people, {.allAges = true});
    EXPECT_EQ(all.added.size(), 2);
    EXPECT_EQ(all.skippedTotal(), 0);
}

TEST_F(PopulationLoad, AStoredWomanIsUpdatedOnlyFromANewerFileAndKeepsWhatTheFileLacks) {
    // Typed in June with a telephone the export does not carry; the export is of December.
    storeWoman("12345-1-00000007", cid(1), "2026-06-01 10:00:00", "7", "053000000");
    // Saved after the export was made: the register is newer.
    storeWoman("12345-1-00000008", cid(2), "2026-12-05 08:00:00", "8", "");
    // Already as the file says.
    storeWoman("12345-1-00000009", cid(3), "2026-06-01 10:00:00", "12/1", "");

    // cid(1) differs only in ADDRESS (7 against 12/1), and her June LAST_UPDATE is older than the
    // file's D_UPDATE of 1 December, so she is updated. cid(2) was saved on 5 December and is
    // kept. cid(3) already matches. That leaves two unchanged.
    const QVector<Person> people{{.id = cid(1)}, {.id = cid(2)}, {.id = cid(3)}};
    const PopulationLoadPreview p = preview(people);
    ASSERT_EQ(p.updated.size(), 1);
    EXPECT_EQ(p.updated[0].id, cid(1));
    // Each change is listed as column: old → new; the stored phone, missing from the file, does
    // not count as a change.
    EXPECT_EQ(p.updated[0].changes, QStringList{QStringLiteral("ADDRESS: 7 → 12/1")});
    EXPECT_EQ(p.updatedRows[0].detail, QStringLiteral("ADDRESS: 7 → 12/1"));
    EXPECT_EQ(p.unchanged, 2);
    EXPECT_TRUE(p.added.isEmpty());

    const PopulationLoadResult r = loader.write(p, silent);
    EXPECT_EQ(r.updated, 1);
    EXPECT_EQ(r.added, 0);
    const QVariantMap updated = row(cid(1));
    EXPECT_EQ(updated["ADDRESS"].toString(), "12/1");
    // The file has no telephone, so the stored one stays.
    EXPECT_EQ(updated["TEL_NO"].toString(), "053000000");
    // LAST_UPDATE becomes the write time, not the file's D_UPDATE.
    EXPECT_EQ(dateTimeFromDb(updated["LAST_UPDATE"]), QDateTime(QDate(2026, 12, 12), QTime(9, 30)));
    EXPECT_EQ(row(cid(2))["ADDRESS"].toString(), "8");
    EXPECT_EQ(women(), 3);

    // Loaded once, the same files change nothing more.
    const PopulationLoadPreview again = preview(people);
    EXPECT_EQ(again.unchanged, 3);
    EXPECT_TRUE(again.updated.isEmpty());
}

TEST_F(PopulationLoad, BothEncodingsReadTheSameWomen) {
    const QVector<Person> people{
        {.id = cid(1), .name = QStringLiteral("ปราณี"), .lname = QStringLiteral("ศรีสุข")}};
    const QByteArray utf8 = personFile(people);
    // The Thai text gives different bytes in CP874, yet previewBytes is given no encoding, so it
    // must tell the two apart itself.
    const QByteArray cp874 = toCp874(QString::fromUtf8(utf8));
    ASSERT_NE(utf8, cp874);
    const QByteArray homeCp874 = toCp874(QString::fromUtf8(homeFile()));
    for (const auto& [person, home] : {std::pair{utf8, homeFile()}, std::pair{cp874, homeCp874}}) {
        const PopulationLoadPreview p = loader.previewBytes(person, home, {});
        ASSERT_EQ(p.added.size(), 1);
        // values is indexed by column names such as FirstName.
        EXPECT_EQ(p.added[0].values[FirstName].toString(), QStringLiteral("ปราณี"));
        EXPECT_EQ(p.added[0].values[LastName].toString(), QStringLiteral("ศรีสุข"));
        EXPECT_EQ(p.added[0].values[Address].toString(), "12/1");
    }
}

TEST_F(PopulationLoad, AFailedOrCancelledLoadLeavesTheRegisterAsItWas) {
    // The stored woman has address 7 and an old LAST_UPDATE, so the file updates her; the six
    // other women are new.
    storeWoman("12345-1-00000001", cid(1), "2026-01-01 00:00:00", "7", "");
    QVector<Person> people{{.id = cid(1)}};
    for (int i = 2; i < 8; ++i)
        people << Person{.id = cid(i)};
    const PopulationLoadPreview p = preview(people);
    ASSERT_EQ(p.added.size(), 6);
    ASSERT_EQ(p.updated.size(), 1);
    for (const bool fail : {true, false}) {
        // The six new women are written before the update, so at = 3 stops among them and at = 7
        // falls on the update.
        for (const int at : {3, 7}) {  // among the new women; at the update
            StoppingProgress stop(at, fail);
            if (fail)
                EXPECT_THROW(loader.write(p, stop), DbError);
            else
                EXPECT_TRUE(loader.write(p, stop).cancelled);
            // Each stop leaves only the stored woman, with her address unchanged and pap_init's
            // counter still empty.
            EXPECT_EQ(women(), 1);
            EXPECT_EQ(row(cid(1))["ADDRESS"].toString(), "7");
            EXPECT_TRUE(scalar(t.db(), "SELECT POP_NO FROM pap_init").toString().isEmpty());
        }
    }
    // The same preview can still be written afterwards.
    EXPECT_EQ(loader.write(p, silent).added, 6);
    EXPECT_EQ(women(), 7);
}

TEST_F(PopulationLoad, AWomanRegisteredSinceThePreviewStopsTheWrite) {
    const PopulationLoadPreview p = preview({{.id = cid(1)}, {.id = cid(2)}});
    ASSERT_EQ(p.added.size(), 2);
    // cid(2) is stored after the preview counted her as new, so the write throws and adds no one:
    // the one row left is the woman stored here.
    storeWoman("12345-1-00000005", cid(2), "2026-12-12 09:00:00", "7", "");
    EXPECT_THROW(loader.write(p, silent), DbError);
    EXPECT_EQ(women(), 1);
}

TEST_F(PopulationLoad, AHeaderWithoutANeededFieldRefusesTheFiles) {
    // The header lacks SEX, and the refusal names the missing field.
    const QByteArray noSex = "CID|HID|PRENAME|NAME|LNAME|BIRTH|TYPEAREA|DISCHARGE\n";
    const PopulationLoadPreview p = loader.previewBytes(noSex, homeFile(), {});
    EXPECT_FALSE(p.ok());
    EXPECT_TRUE(p.refusedWhole.contains("SEX"));
    const PopulationLoadPreview h =
        loader.previewBytes(personFile({{.id = cid(1)}}), "HID|HOUSE|VILLAGE\n1|2|3\n", {});
    EXPECT_TRUE(h.refusedWhole.contains("TAMBON, AMPUR, CHANGWAT"));
}

TEST_F(PopulationLoad, NumbersForABatchSkipTakenOnesAsSingleNumbersDo) {
    storeWoman("12345-1-00000002", cid(1), "2026-01-01 00:00:00", "7", "");
    // 00000002 is taken, so the batch skips it. The single number that follows comes after the
    // batch, so the batch's numbers count as used.
    const QStringList many = t.dm().numbers().nextPopulationNos(3);
    EXPECT_EQ(many, (QStringList{"12345-1-00000001", "12345-1-00000003", "12345-1-00000004"}));
    EXPECT_EQ(t.dm().numbers().nextPopulationNo(), "12345-1-00000005");
}

TEST_F(PopulationLoad, FilesAreReadFromDisk) {
    const QString personPath = t.dir() + "/PERSON.txt", homePath = t.dir() + "/HOME.txt";
    QFile f(personPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The person file on disk is CP874 while the home file is UTF-8, in a single load.
    f.write(toCp874(QString::fromUtf8(personFile({{.id = cid(1)}}))));
    f.close();
    QFile h(homePath);
    ASSERT_TRUE(h.open(QIODevice::WriteOnly));
    h.write(homeFile());
    h.close();
    EXPECT_EQ(loader.preview(personPath, homePath).added.size(), 1);
    // Without a HOME path, every person counts as without a home.
    EXPECT_EQ(loader.preview(personPath, {}).withoutHome, 1);
    // A missing PERSON file throws FileError instead of giving a refused preview.
    EXPECT_THROW(loader.preview(t.dir() + "/none.txt", {}), FileError);
}

// A control character is never part of a name, a house number or a code: it is dropped (a tab
// read as a blank), the woman loaded as the export shows her, and the women so mended counted.
TEST_F(PopulationLoad, ControlCharactersAreDroppedFromTheTextsAndCounted) {
    const QString nul(QChar(0));
    // NULs inside and at the end of a name; a tab and an ESC in a last name, with a CR in the
    // phone; a NUL inside an ID; an SOH in a prename; and a house number holding a NUL.
    QVector<Person> people{
        {.id = cid(1), .name = QStringLiteral("มา") + nul + QStringLiteral("ลี") + nul},
        {.id = cid(2), .lname = QStringLiteral("ทอง\tดี\x1b"), .phone = "053\r111222"},
        {.id = cid(3).left(6) + nul + cid(3).mid(6),
         .prename = "0\x01"
                    "04"},
        {.id = cid(4), .hid = "3"},  // her house number holds a NUL
        {.id = cid(5)},              // nothing to mend
    };
    QByteArray home = homeFile();
    home += "10999|3|50010100103|1|||7" + QByteArray(1, '\0') + "/2||||บ้านทดลอง|03|01|01|50||\n";
    // A damaged export ends in a run of NULs: no person, and no line of the wrong width.
    const QByteArray person = personFile(people) + QByteArray(300, '\0') + "\r\n";

    const PopulationLoadPreview p = loader.previewBytes(person, home, {});
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.persons, 5);
    EXPECT_EQ(p.skippedTotal(), 0);
    // cid(1) to cid(4) each had something dropped; cid(5) had nothing to mend.
    EXPECT_EQ(p.controlsDropped, 4);
    EXPECT_TRUE(p.summary().endsWith(QStringLiteral("\nตัดอักขระควบคุมออกจากข้อมูล 4 คน")))
        << p.summary().toStdString();
    loader.write(p, silent);

    EXPECT_EQ(row(cid(1))["FIRST_NAME"].toString(), QStringLiteral("มาลี"));
    // The tab becomes a blank and the ESC is dropped.
    EXPECT_EQ(row(cid(2))["LAST_NAME"].toString(), QStringLiteral("ทอง ดี"));
    EXPECT_EQ(row(cid(2))["TEL_NO"].toString(), "053111222");
    // "0\x01" "04" loses its SOH and becomes 004, the same title as the lodger above.
    EXPECT_EQ(row(cid(3))["TITLE_NAME"].toString(), QStringLiteral("นางสาว"));
    EXPECT_EQ(row(cid(4))["ADDRESS"].toString(), "7/2");
}

// BIRTH_STRING always tells the day, month and year stored beside it. A whole date of a newer
// file replaces the stored one; a year alone replaces only a year alone, never a typed day and
// month; a row whose text disagrees with its date is set right.
TEST_F(PopulationLoad, TheBirthDateIsTakenWholeAndItsTextAgreesWithIt) {
    // Each case holds the stored birth fields, the file's BIRTH, the fields expected afterwards
    // and the age: 2026 - 1981 = 45 and 2026 - 1982 = 44.
    const struct {
        const char* what;
        QString day, month, year, date, text;  // stored
        QString birth;                         // the file's
        QString keptDay, keptMonth, keptYear, keptDate, keptText;
        int age;
    } cases[] = {
        {"typed date, the same year alone", "7", "4", "2524", "1981-04-07", "7 เม.ย. 2524",
         "19810000", "7", "4", "2524", "1981-04-07", "7 เม.ย. 2524", 45},
        {"typed date, another year alone", "7", "4", "2524", "1981-04-07", "7 เม.ย. 2524",
         "19820000", "7", "4", "2524", "1981-04-07", "7 เม.ย. 2524", 45},
        {"typed date, another whole date", "7", "4", "2524", "1981-04-07", "7 เม.ย. 2524",
         "19820508", "8", "5", "2525", "1982-05-08", "8 พ.ค. 2525", 44},
        {"a year alone, another year alone", "", "", "2524", "", "- - 2524", "19820000", "", "",
         "2525", "", "- - 2525", 44},
        {"a year alone, a whole date", "", "", "2524", "", "- - 2524", "19810407", "7", "4", "2524",
         "1981-04-07", "7 เม.ย. 2524", 45},
        {"a text that disagrees with its date", "7", "4", "2524", "1981-04-07", "- - 2524",
         "19810000", "7", "4", "2524", "1981-04-07", "7 เม.ย. 2524", 45},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case uses a fresh ID and a fresh POP_NO.
        const QString id = cid(++n);
        storeWoman(QStringLiteral("12345-1-%1").arg(n, 8, 10, QLatin1Char('0')), id,
                   "2026-06-01 10:00:00", "12/1", "");
        // Replaces storeWoman's birth fields with the case's own, with AGE 45 for all of them.
        SqlQuery(t.db(),
                 "UPDATE pop_tran SET BIRTH_DAY = ?, BIRTH_MONTH = ?, BIRTH_YEAR = ?, "
                 "BIRTH_DATE = ?, BIRTH_STRING = ?, AGE = 45 WHERE ID_NO = ?")
            .bind(textOrNull(c.day))
            .bind(textOrNull(c.month))
            .bind(c.year)
            .bind(textOrNull(c.date))
            .bind(c.text)
            .bind(id)
            .exec();
        // The stored June update is older than the file's December one, so the file's birth date
        // is weighed against the stored one.
        loader.write(preview({{.id = id, .birth = c.birth}}), silent);
        const QVariantMap w = row(id);
        EXPECT_EQ(w["BIRTH_DAY"].toString(), c.keptDay);
        EXPECT_EQ(w["BIRTH_MONTH"].toString(), c.keptMonth);
        EXPECT_EQ(w["BIRTH_YEAR"].toString(), c.keptYear);
        EXPECT_EQ(dateFromDb(w["BIRTH_DATE"]).toString(Qt::ISODate), c.keptDate);
        EXPECT_EQ(w["BIRTH_STRING"].toString(), c.keptText);
        EXPECT_EQ(w["AGE"].toInt(), c.age);
    }
}

// The notes count the women written without a title or an address, not the women whose file
// line lacked one: a typed title or address that the file leaves alone is not missing, and an
// unchanged woman is not written at all.
TEST_F(PopulationLoad, TheNotesCountOnlyTheWomenWrittenWithoutATitleOrAnAddress) {
    storeWoman("12345-1-00000001", cid(1), "2026-06-01 10:00:00", "12/1", "");  // updated
    storeWoman("12345-1-00000002", cid(2), "2026-06-01 10:00:00", "12/1", "");  // unchanged
    storeWoman("12345-1-00000003", cid(3), "2026-06-01 10:00:00", "", "");
    // cid(3) is stored with no title and no address.
    SqlQuery(t.db(),
             "UPDATE pop_tran SET TITLE_CODE = NULL, TITLE_NAME = NULL, ADDRESS = NULL "
             "WHERE ID_NO = ?")
        .bind(cid(3))
        .exec();
    // All four live in house 9, which has no HOME row, and have unknown prename 099. Phones differ
    // for cid(1) and cid(3), so those two are updated; cid(2) matches and cid(4) is new.
    const PopulationLoadPreview p =
        preview({{.id = cid(1), .hid = "9", .prename = "099", .phone = "053000000"},
                 {.id = cid(2), .hid = "9", .prename = "099"},
                 {.id = cid(3), .hid = "9", .prename = "099", .phone = "053000001"},
                 {.id = cid(4), .hid = "9", .prename = "099"}});
    ASSERT_EQ(p.updated.size(), 2);
    ASSERT_EQ(p.unchanged, 1);
    ASSERT_EQ(p.added.size(), 1);
    // cid(1) keeps her stored title and address of 12/1, so she is not counted; cid(3) and cid(4)
    // are written without them.
    EXPECT_EQ(p.unknownTitle, 2);  // the new woman and the updated one who had none
    EXPECT_EQ(p.withoutHome, 2);
    EXPECT_TRUE(
        p.summary().endsWith(QStringLiteral("\nไม่ทราบคำนำหน้าชื่อ 2 คน\nไม่มีข้อมูลบ้าน (HOME) 2 คน")))
        << p.summary().toStdString();
}

namespace {
class PopulationLoadForm : public PopulationLoad {
protected:
    // Writes the given person bytes and the fixed home file to the two paths.
    void writeFiles(const QByteArray& person) {
        for (const auto& [path, bytes] :
             {std::pair{personPath, person}, std::pair{homePath, homeFile()}}) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
    }
    // t is a member of the base class, so it exists when these paths are initialised.
    QString personPath = t.dir() + "/PERSON.txt", homePath = t.dir() + "/HOME.txt";
    ScriptedInteraction ui;
    PopulationLoadDialogLogic form{t.dm(), ui};
};
}  // namespace

TEST_F(PopulationLoadForm, ChecksThenLoadsWhatThePreviewCounted) {
    writeFiles(personFile({{.id = cid(1)}, {.id = cid(2)}, {.id = cid(3), .sex = "1"}}));
    // Queues the path that choosePerson's file question will return.
    ui.answer(personPath);
    form.choosePerson();
    ui.answer(homePath);
    form.chooseHome();
    // Nothing has been checked yet, so there is nothing to load.
    EXPECT_FALSE(form.canLoad());
    ASSERT_TRUE(form.check());
    EXPECT_EQ(form.count(PopulationLoadDialogLogic::New), 2);
    // Counts are indexed by kind: New, then FirstSkip plus a PersonSkip value for each skip
    // reason.
    EXPECT_EQ(form.count(PopulationLoadDialogLogic::FirstSkip + int(PersonSkip::NotWoman)), 1);
    EXPECT_EQ(form.rows(PopulationLoadDialogLogic::New).size(), 2);
    ASSERT_TRUE(form.canLoad());

    // The progress is cancelled after one step: load returns false and nothing is stored.
    ui.cancelProgressAfter = 1;
    EXPECT_FALSE(form.load());
    EXPECT_EQ(ui.last().text, QStringLiteral("ยกเลิกการนำเข้าแล้ว  ไม่มีข้อมูลใดถูกบันทึก"));
    EXPECT_EQ(women(), 0);

    // -1 lets the progress run to the end.
    ui.cancelProgressAfter = -1;
    EXPECT_TRUE(form.load());
    EXPECT_EQ(ui.last().text, QStringLiteral("นำเข้าข้อมูลประชากรแล้ว  เพิ่มใหม่ 2 คน  ปรับปรุง 0 คน"));
    EXPECT_EQ(women(), 2);
    EXPECT_FALSE(form.canLoad());  // loaded: the files must be checked again
}

TEST_F(PopulationLoadForm, ARefusedFileOrAChangedOptionLeavesNothingToLoad) {
    // The header lacks SEX, so check fails with a red message that names it.
    writeFiles("CID|NAME\n1|x\n");
    form.setPersonPath(personPath);
    EXPECT_FALSE(form.check());
    EXPECT_EQ(ui.last().tone, MessageTone::Red);
    EXPECT_TRUE(ui.last().text.contains("SEX"));
    EXPECT_FALSE(form.canLoad());

    writeFiles(personFile({{.id = cid(1)}}));
    ASSERT_TRUE(form.check());
    // Changing an option after a good check makes that check stale.
    form.setAllAges(true);
    EXPECT_FALSE(form.canLoad());
    // A missing file shows an error message instead of a refusal.
    form.setPersonPath(t.dir() + "/missing.txt");
    EXPECT_FALSE(form.check());
    EXPECT_EQ(ui.last().kind, "error");
}

TEST_F(PopulationLoadForm, TheWindowListsTheKindChosenInTheCounts) {
    writeFiles(personFile({{.id = cid(1)}, {.id = cid(2), .typeArea = "4"}}));
    PopulationLoadDialog dialog(t.dm(), ui);
    dialog.logic().setPersonPath(personPath);
    dialog.logic().setHomePath(homePath);
    // Before any check, the load button is disabled.
    dialog.refresh();
    EXPECT_FALSE(dialog.loadButton()->isEnabled());
    dialog.checkButton()->click();
    // One row per kind; row 0 is New, with count 1.
    ASSERT_EQ(dialog.counts()->rowCount(), PopulationLoadDialogLogic::kKinds);
    EXPECT_EQ(dialog.counts()->item(0, 0)->text(), "1");
    EXPECT_EQ(dialog.counts()->item(0, 1)->text(), QStringLiteral("เพิ่มใหม่"));
    // Selecting the NotInArea row lists the people skipped for that reason, with the ID in column
    // 1.
    dialog.counts()->setCurrentCell(
        PopulationLoadDialogLogic::FirstSkip + int(PersonSkip::NotInArea), 0);
    ASSERT_EQ(dialog.rows()->rowCount(), 1);
    EXPECT_EQ(dialog.rows()->item(0, 1)->text(), cid(2));
    dialog.loadButton()->click();
    EXPECT_EQ(women(), 1);
    // After a load the button stays off until the files are checked again.
    EXPECT_FALSE(dialog.loadButton()->isEnabled());

    // The population form opens it by name, only while browsing.
    PopulationFormLogic pop(t.dm(), ui);
    // Nothing has been added, so the form is browsing and opens the dialog as a screen by name.
    pop.loadStandardFiles();
    EXPECT_EQ(ui.last().kind, "screen");
    EXPECT_EQ(ui.last().caption, "PopulationLoadDialog");
}
