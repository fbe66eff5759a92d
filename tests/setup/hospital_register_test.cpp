// The national hospital register screen: filters, finds, the duplicate-code test, the save
// checks and their messages, delete and the area picker.
#include "platform/SqlQuery.h"
#include "records/Screens.h"
#include "scriptedinteraction.h"
#include "setup/HospitalRegisterFormLogic.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QFile>

using namespace velmora;
using velmora::test::ScriptedInteraction;
using velmora::test::TestDb;

namespace {

// Inserts one register row with bound values, so apostrophes and percent signs in names are stored
// exactly.
void addHospital(TestDb& t, const QString& code, const QString& name, const QString& title,
                 const QString& area) {
    SqlQuery(t.db(), "INSERT INTO id_hospital (CODE, NAME, TITLE, AREA) VALUES (?, ?, ?, ?)")
        .bind(code)
        .bind(name)
        .bind(title)
        .bind(area)
        .exec();
}

// Chiang Mai (50), Lamphun (51) and a few codes that look alike.
void addRegister(TestDb& t) {
    // The codes are chosen so that matching rules show. 10001, 10002 and 105 share the prefix
    // "10", 11000 does not, and 10001 contains "0001" only past its first digit. "1_5" holds an
    // underscore, which SQL LIKE would treat as any single character. The names include an
    // apostrophe and a literal percent sign.
    addHospital(t, "10001", "บ้านหลวง", "รพ.สต.", "500203");
    addHospital(t, "10002", "เมืองลำพูน", "รพ.", "510101");
    addHospital(t, "11000", "จอมทอง", "รพช.", "500200");
    addHospital(t, "2100", "คลินิก O'Brien", "คลินิก", "500101");
    addHospital(t, "1_5", "ร้อยละ 100% สุขภาพ", "คลินิก", "500101");
    addHospital(t, "105", "เชียงดาว", "รพช.", "500400");
}

// Sorted so that comparisons ignore the screen's Thai name order. The sort is by character code,
// where '_' follows the digits, so "11000" comes before "1_5".
QStringList codes(const HospitalRegisterFormLogic& s) {
    QStringList out;
    for (const HospitalRow& r : s.rows())
        out << r.code;
    out.sort();
    return out;
}

int provinceIndex(const HospitalRegisterFormLogic& s, const QString& ccode) {
    for (int i = 0; i < s.provinces().size(); ++i)
        if (s.provinces()[i].ccode == ccode)
            return i;
    return -1;
}

// Runs a one-value query with the given bound values and reads the first value as an integer.
int count(TestDb& t, const QString& sql, const QVariantList& values = {}) {
    return scalar(t.db(), sql, values).toInt();
}

struct Screen {
    TestDb t;
    ScriptedInteraction ui;
    HospitalRegisterFormLogic s{t.dm(), ui};
    Screen() {
        addRegister(t);
        // The register is filled before open, so the first load already holds all six rows.
        s.open();
    }
};

}  // namespace

TEST(HospitalRegister, OpensEveryRowByThaiNameAndFiltersByProvince) {
    Screen f;
    ASSERT_EQ(f.s.rows().size(), 6);
    // Thai dictionary order puts "เชียงดาว" (leading vowel) after "จอมทอง".
    QStringList names;
    for (const HospitalRow& r : f.s.rows())
        names << r.name;
    EXPECT_LT(names.indexOf(QStringLiteral("จอมทอง")), names.indexOf(QStringLiteral("เชียงดาว")));
    EXPECT_GT(names.indexOf(QStringLiteral("บ้านหลวง")), names.indexOf(QStringLiteral("จอมทอง")));
    // The first row is current after open, and the edit fields mirror it.
    EXPECT_EQ(f.s.current(), 0);
    EXPECT_EQ(f.s.editCode, f.s.rows()[0].code);

    const int lamphun = provinceIndex(f.s, "51");
    ASSERT_GE(lamphun, 0);
    EXPECT_EQ(f.s.provinces()[lamphun].changwat, QStringLiteral("ลำพูน"));
    // Only 10002 has an area beginning with 51, and -1 brings back all six rows.
    f.s.setProvince(lamphun);
    EXPECT_EQ(codes(f.s), QStringList{"10002"});
    f.s.setProvince(-1);
    EXPECT_EQ(f.s.rows().size(), 6);
}

TEST(HospitalRegister, FindByCodeIsAPrefixWithinTheChosenProvince) {
    struct Case {
        const char* province;  // "" for all provinces
        QVariant typed;        // null: the box was cancelled
        QStringList expected;
    };
    // Within province 50, prefix "10" drops 10002, which lies in 51. An empty answer lists the
    // whole province (five codes) or the whole register (six). "1_" matches only the code that
    // really starts with those two characters.
    const QVector<Case> cases{
        {"", "10", {"10001", "10002", "105"}},
        {"50", "10", {"10001", "105"}},
        {"50", "", {"10001", "105", "11000", "1_5", "2100"}},
        {"", "", {"10001", "10002", "105", "11000", "1_5", "2100"}},
        {"", "1_", {"1_5"}},  // "_" is a character, not a wildcard
        {"", "0001", {}},     // a prefix, not anywhere
    };
    for (const Case& c : cases) {
        Screen f;
        // An empty province string fails this first-character test, so no province is chosen.
        if (*c.province)
            f.s.setProvince(provinceIndex(f.s, c.province));
        // Queues the reply that the next input box receives; a null QVariant acts as a cancelled
        // box.
        f.ui.answer(c.typed);
        f.s.findCode();
        EXPECT_EQ(codes(f.s), c.expected) << c.province << " " << c.typed.toString().toStdString();
        // Every find shows the same input box caption and prompt, whatever was typed.
        EXPECT_EQ(f.ui.last().caption, QStringLiteral("ค้นหารหัส"));
        EXPECT_EQ(f.ui.last().text, QStringLiteral("รหัสสถานพยาบาล"));
    }
    Screen f;
    f.ui.answer(QVariant());  // cancel keeps the list as it was
    f.s.findCode();
    EXPECT_EQ(f.s.rows().size(), 6);
}

TEST(HospitalRegister, FindByNameMatchesAnywhereAndTakesTypedTextLiterally) {
    // "%" alone matches only the name that contains a percent sign, so the typed text is never a
    // pattern. An unknown fragment yields an empty list.
    const QVector<std::pair<QString, QStringList>> cases{
        {QStringLiteral("ลำพูน"), {"10002"}},  // the end of "เมืองลำพูน"
        {QStringLiteral("ทอ"), {"11000"}},    // the middle
        {QStringLiteral("O'Br"), {"2100"}},   // an apostrophe
        {QStringLiteral("100%"), {"1_5"}},    // % is a character
        {QStringLiteral("%"), {"1_5"}},      {QStringLiteral("ไม่มี"), {}},
    };
    for (const auto& [typed, expected] : cases) {
        Screen f;
        f.ui.answer(typed);
        f.s.findName();
        EXPECT_EQ(codes(f.s), expected) << typed.toStdString();
        EXPECT_EQ(f.ui.last().caption, QStringLiteral("ค้นหาชื่อสถานพยาบาล"));
        EXPECT_EQ(f.ui.last().text, QStringLiteral("ชื่อสถานพยาบาล"));
    }
    Screen f;
    f.s.setProvince(provinceIndex(f.s, "51"));
    // With Lamphun chosen, the name find also keeps to that province. Of the two names containing
    // the fragment, only 10002 is returned.
    f.ui.answer(QStringLiteral("อง"));  // "จอมทอง" and "เมืองลำพูน": only Lamphun's stays
    f.s.findName();
    EXPECT_EQ(codes(f.s), QStringList{"10002"});
}

TEST(HospitalRegister, ATakenCodeIsRefusedOnLeavingTheFieldAndAgainOnSave) {
    Screen f;
    const QString taken = QStringLiteral(
        "รหัสที่ระบุมีในระบบแล้ว  เป็นรหัสของ รพ.สต. บ้านหลวง จ.เชียงใหม่  ไม่สามารถกำหนดซ้ำได้  "
        "โปรดตรวจสอบ");
    // add empties the edit fields and enters the Add state.
    f.s.add();
    EXPECT_EQ(f.s.state(), HospitalRegisterFormLogic::State::Add);
    EXPECT_TRUE(f.s.editCode.isEmpty());
    f.s.editCode = "10001";
    // leaveCode returns false for a code already in the register. It shows a red dlg1 whose text
    // names the holder's title, name and province.
    EXPECT_FALSE(f.s.leaveCode());
    ASSERT_EQ(f.ui.shown.size(), 1);
    EXPECT_EQ(f.ui.last().kind, "dlg1");
    EXPECT_EQ(f.ui.last().caption, QStringLiteral("เพิ่มสถานพยาบาล"));
    EXPECT_EQ(f.ui.last().text, taken);
    EXPECT_EQ(f.ui.last().tone, MessageTone::Red);

    f.s.editName = QStringLiteral("ซ้ำ");
    f.s.setArea("500101");
    // Save repeats the same test and the same message. It stays in Add, and no row with the new
    // name is written.
    EXPECT_FALSE(f.s.save());
    ASSERT_EQ(f.ui.shown.size(), 2);
    EXPECT_EQ(f.ui.last().text, taken);
    EXPECT_EQ(f.s.state(), HospitalRegisterFormLogic::State::Add);
    EXPECT_EQ(count(f.t, "SELECT count(*) FROM id_hospital WHERE NAME = ?", {QStringLiteral("ซ้ำ")}),
              0);

    // A free code passes the same test quietly.
    f.s.editCode = "77777";
    // A free code returns true and shows nothing, so the count stays at two.
    EXPECT_TRUE(f.s.leaveCode());
    EXPECT_EQ(f.ui.shown.size(), 2);
}

TEST(HospitalRegister, EditingKeepsItsOwnCodeWithoutTheTestButMayNotTakeAnother) {
    Screen f;
    f.ui.answer(QStringLiteral("10001"));
    // A find that yields one row makes it current and loads its fields.
    f.s.findCode();
    ASSERT_EQ(f.s.editCode, "10001");
    f.s.edit();
    EXPECT_EQ(f.s.state(), HospitalRegisterFormLogic::State::Edit);
    // In Edit, the row's own unchanged code passes leaveCode without the taken-code test, and the
    // save writes the new name without a message.
    EXPECT_TRUE(f.s.leaveCode());
    f.s.editName = QStringLiteral("บ้านหลวง (ใหม่)");
    EXPECT_TRUE(f.s.save());
    EXPECT_EQ(f.ui.shown.size(), 1);  // only the find box
    EXPECT_EQ(scalar(f.t.db(), "SELECT NAME FROM id_hospital WHERE CODE = '10001'").toString(),
              QStringLiteral("บ้านหลวง (ใหม่)"));

    // Changing the code of an edited row to one that exists is refused like a new one.
    f.s.setProvince(-1);
    // Clearing the province reloads all rows; the loop then makes 10001 current again before
    // editing it.
    for (int i = 0; i < f.s.rows().size(); ++i)
        if (f.s.rows()[i].code == "10001")
            f.s.setCurrent(i);
    ASSERT_EQ(f.s.editCode, "10001");
    f.s.edit();
    f.s.editCode = "10002";
    // Moving an edited row onto 10002 is refused with the taken-code message naming that row.
    EXPECT_FALSE(f.s.save());
    EXPECT_TRUE(f.ui.last().text.startsWith(
        QStringLiteral("รหัสที่ระบุมีในระบบแล้ว  เป็นรหัสของ รพ. เมืองลำพูน จ.ลำพูน")));
    // To a free code it is renamed.
    f.s.editCode = "10009";
    // A free code renames the row: exactly one of the two codes remains, and the edit field
    // follows the new code.
    EXPECT_TRUE(f.s.save());
    EXPECT_EQ(count(f.t, "SELECT count(*) FROM id_hospital WHERE CODE IN ('10001', '10009')"), 1);
    EXPECT_EQ(f.s.editCode, "10009");
}

TEST(HospitalRegister, SaveChecksRunInOrderAndAGoodRowIsWrittenAndCurrent) {
    struct Case {
        QString code, name, area, message;
    };
    // The checks run code first, then name, then area. A code or name of spaces counts as empty,
    // so the first case fails on the code even though its name and area are empty too.
    const QVector<Case> cases{
        {"  ", "", "", QStringLiteral("โปรดระบุสถานพยาบาล ")},
        {"", QStringLiteral("ชื่อ"), "500101", QStringLiteral("โปรดระบุสถานพยาบาล ")},
        {"77777", " ", "", QStringLiteral("โปรดระบุชื่อสถานพยาบาล ")},
        {"77777", QStringLiteral("ชื่อ"), " ", QStringLiteral("โปรดระบุรหัสพื้นที่ของสถานพยาบาล ")},
    };
    for (const Case& c : cases) {
        Screen f;
        f.s.add();
        f.s.editCode = c.code;
        f.s.editName = c.name;
        f.s.setArea(c.area);
        // Each failure shows a single red dlg1 with the add caption and leaves the row open for
        // correction.
        EXPECT_FALSE(f.s.save());
        ASSERT_EQ(f.ui.shown.size(), 1);
        EXPECT_EQ(f.ui.last().text, c.message);
        EXPECT_EQ(f.ui.last().caption, QStringLiteral("เพิ่มสถานพยาบาล"));
        EXPECT_EQ(f.ui.last().tone, MessageTone::Red);
        EXPECT_TRUE(f.s.editing());
    }

    Screen f;
    f.s.setProvince(provinceIndex(f.s, "50"));
    f.s.add();
    // Spaces around the code are trimmed before writing. The name, including its quote marks, is
    // stored exactly.
    f.s.editCode = " 77777 ";
    f.s.editName = QStringLiteral("รพ.สต. ใหม่ของ 'เรา'");
    f.s.editTitle = QStringLiteral("รพ.สต.");
    f.s.setArea("500203");
    EXPECT_TRUE(f.s.save());
    EXPECT_TRUE(f.ui.shown.isEmpty());
    // A good save shows nothing, returns to Browse, makes the new row current and sets changwat
    // from area 500203.
    EXPECT_EQ(f.s.state(), HospitalRegisterFormLogic::State::Browse);
    EXPECT_EQ(f.s.editCode, "77777");
    EXPECT_EQ(f.s.rows()[f.s.current()].code, "77777");
    EXPECT_EQ(f.s.changwat, QStringLiteral("เชียงใหม่"));
    EXPECT_EQ(count(f.t,
                    "SELECT count(*) FROM id_hospital WHERE CODE = '77777' AND NAME = ? AND AREA = "
                    "'500203'",
                    {QStringLiteral("รพ.สต. ใหม่ของ 'เรา'")}),
              1);
}

TEST(HospitalRegister, CommandsFollowTheStateAndCancelRestoresTheRow) {
    Screen f;
    // The two command sets are exact complements: browsing allows everything except save and
    // cancel, and an open row allows only those two.
    const auto browse = [&] {
        return f.s.canAdd() && f.s.canEdit() && f.s.canDelete() && f.s.canFind() &&
               f.s.canClose() && !f.s.canSave() && !f.s.canCancel();
    };
    const auto editing = [&] {
        return !f.s.canAdd() && !f.s.canEdit() && !f.s.canDelete() && !f.s.canFind() &&
               !f.s.canClose() && f.s.canSave() && f.s.canCancel();
    };
    EXPECT_TRUE(browse());
    const QString code = f.s.editCode, name = f.s.editName;
    f.s.edit();
    EXPECT_TRUE(editing());
    f.s.editName = QStringLiteral("เปลี่ยน");
    // While a row is open the grid selection stays put, so cancel restores the first row's code
    // and name.
    f.s.setCurrent(3);  // the grid does not move while a row is open
    f.s.cancel();
    EXPECT_TRUE(browse());
    EXPECT_EQ(f.s.editCode, code);
    EXPECT_EQ(f.s.editName, name);
    f.s.add();
    EXPECT_TRUE(editing());
    // Cancelling an add writes nothing and returns to the row that was current before.
    f.s.cancel();
    EXPECT_EQ(f.s.editCode, code);
    EXPECT_EQ(f.s.rows().size(), 6);

    // An empty result leaves nothing to edit or delete.
    f.ui.answer(QStringLiteral("zzz"));
    f.s.findCode();
    EXPECT_FALSE(f.s.canEdit());
    EXPECT_FALSE(f.s.canDelete());
    EXPECT_TRUE(f.s.canAdd());
}

TEST(HospitalRegister, DeleteAsksFirst) {
    Screen f;
    f.ui.answer(QStringLiteral("2100"));
    f.s.findCode();
    // The yes/no box shows the code and name. A no answer returns false and keeps the row.
    f.ui.answer(false);
    EXPECT_FALSE(f.s.remove());
    EXPECT_EQ(f.ui.last().kind, "yesno");
    EXPECT_EQ(f.ui.last().text, QStringLiteral("ยืนยันการลบข้อมูล 2100 : คลินิก O'Brien"));
    EXPECT_EQ(count(f.t, "SELECT count(*) FROM id_hospital WHERE CODE = '2100'"), 1);
    f.ui.answer(true);
    // After the delete, the list, which was filtered to 2100, is empty and the edit fields are
    // cleared.
    EXPECT_TRUE(f.s.remove());
    EXPECT_EQ(count(f.t, "SELECT count(*) FROM id_hospital WHERE CODE = '2100'"), 0);
    EXPECT_TRUE(f.s.rows().isEmpty());
    EXPECT_TRUE(f.s.editCode.isEmpty());
}

TEST(HospitalRegister, AreaButtonTakesThePickedCodeAndShowsItsNames) {
    Screen f;
    // Outside add or edit the button does nothing and opens no screen.
    EXPECT_FALSE(f.s.pickArea());  // only while a row is open
    EXPECT_TRUE(f.ui.shown.isEmpty());
    f.s.add();
    // Scripts the result that the next area picker returns.
    f.ui.answerScreen<screens::AreaPicker>({.areaCode = "500203"});
    EXPECT_TRUE(f.s.pickArea());
    // The new row has no area yet, so the picker is opened without a code.
    EXPECT_FALSE(openedWith<screens::AreaPicker>(f.ui.last()).code);  // the lists' first rows
    // The picked code fills editArea and the three area names derived from it.
    EXPECT_EQ(f.s.editArea, "500203");
    EXPECT_EQ(f.s.tumbon, QStringLiteral("บ้านหลวง"));
    EXPECT_EQ(f.s.amphor, QStringLiteral("จอมทอง"));
    EXPECT_EQ(f.s.changwat, QStringLiteral("เชียงใหม่"));
    // A cancelled picker returns false and keeps the area chosen before.
    f.ui.cancelScreen();
    EXPECT_FALSE(f.s.pickArea());
    EXPECT_EQ(f.s.editArea, "500203");
}

TEST(HospitalRegister, ImportButtonLoadsAFileReportsAndReloads) {
    Screen f;
    const QString path = f.t.dir() + "/register.csv";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "CODE,NAME,TITLE,AREA\n"
            "88888,ห้วยทราย,รพ.สต.,500203\n"
            "10002,เมืองลำพูน (ปรับ),รพ.,510101\n"
            "99999,ไม่มีพื้นที่,รพ.,999999\n");
    }
    f.ui.answer(path);
    f.s.importRegister();
    // The file box comes first, then one normal-tone summary counting one add, one update and one
    // refused line, with the refused line's number and area. The list is reloaded afterwards.
    ASSERT_EQ(f.ui.shown.size(), 2);
    EXPECT_EQ(f.ui.shown[0].kind, "open");
    EXPECT_EQ(f.ui.last().kind, "dlg1");
    EXPECT_EQ(f.ui.last().tone, MessageTone::Normal);
    EXPECT_TRUE(f.ui.last().text.contains(QStringLiteral("เพิ่ม 1 แห่ง  ปรับปรุง 1 แห่ง  ไม่รับ 1 บรรทัด")));
    EXPECT_TRUE(f.ui.last().text.contains(QStringLiteral("บรรทัด 4: รหัสพื้นที่ 999999")));
    EXPECT_TRUE(codes(f.s).contains("88888"));

    // A file without the required columns is refused whole, in red.
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Without TITLE and AREA the whole file is refused: the message is red, names the missing
        // columns, and no row is written.
        file.write("CODE,NAME\n77777,x\n");
    }
    f.ui.answer(path);
    f.s.importRegister();
    EXPECT_EQ(f.ui.last().tone, MessageTone::Red);
    EXPECT_TRUE(f.ui.last().text.contains("TITLE, AREA"));
    EXPECT_EQ(count(f.t, "SELECT count(*) FROM id_hospital WHERE CODE = '77777'"), 0);

    // A path that cannot be opened is reported as an error.
    f.ui.answer(f.t.dir() + "/missing.csv");
    f.s.importRegister();
    EXPECT_EQ(f.ui.last().kind, "error");

    const qsizetype before = f.ui.shown.size();
    // No answer is queued, so the file box is the only item shown and nothing is imported.
    f.s.importRegister();  // no file chosen
    EXPECT_EQ(f.ui.shown.size(), before + 1);
}
