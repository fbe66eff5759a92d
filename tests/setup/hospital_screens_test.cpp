// The hospital register windows offscreen: built with Thai data, driven through their controls
// and drawn to PNG files for a look.
#include "platform/SqlQuery.h"
#include "platform/ui/ScreenRegistry.h"
#include "scriptedinteraction.h"
#include "setup/ui/HospitalRegisterForm.h"
#include "setup/ui/HospitalScreens.h"
#include "setup/ui/LocalHospitalForm.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace velmora;
using velmora::test::ScriptedInteraction;
using velmora::test::TestDb;

namespace {

// Five rows with long Thai names and titles: four in province 50 and one (10005) in 51.
void addRegister(TestDb& t) {
    const QVector<QStringList> rows{
        {"10001", "โรงพยาบาลส่งเสริมสุขภาพตำบลบ้านหลวง", "รพ.สต.", "500203"},
        {"10002", "จอมทอง", "โรงพยาบาลชุมชน", "500200"},
        {"10003", "นครพิงค์", "โรงพยาบาลศูนย์", "500101"},
        {"10004", "มหาราชนครเชียงใหม่", "โรงพยาบาลมหาวิทยาลัย", "500101"},
        {"10005", "เมืองลำพูน", "รพ.", "510101"},
    };
    for (const QStringList& r : rows)
        SqlQuery(t.db(), "INSERT INTO id_hospital (CODE, NAME, TITLE, AREA) VALUES (?, ?, ?, ?)")
            .bind(r[0])
            .bind(r[1])
            .bind(r[2])
            .bind(r[3])
            .exec();
}

// Returns the first push button whose text matches exactly, or null. Buttons are found by their
// F-key labels.
QPushButton* button(QWidget& w, const QString& text) {
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

}  // namespace

TEST(HospitalScreens, RegisterWindowAddsARowThroughItsControls) {
    TestDb t;
    addRegister(t);
    ScriptedInteraction ui;
    HospitalRegisterForm w(t.dm(), ui);
    w.show();
    // Showing the window loads the grid with all five rows. A non-null grab shows that the window
    // renders.
    ASSERT_EQ(w.grid()->model()->rowCount(), 5);
    EXPECT_EQ(w.grid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("ชื่อ"));
    EXPECT_FALSE(w.grab().isNull());

    QPushButton* save = button(w, "F4:Save");
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(save->isEnabled());
    // F5 is Cancel, which is off while browsing, so the key changes nothing.
    QTest::keyClick(w.grid(), Qt::Key_F5);  // Cancel is not enabled while browsing
    EXPECT_FALSE(w.logic().editing());
    // The grid does not take F1, so it reaches the window and starts an add. Save turns on, while
    // the main-screen button and the grid turn off.
    QTest::keyClick(w.grid(), Qt::Key_F1);  // from the grid up to the window
    EXPECT_TRUE(w.logic().editing());
    EXPECT_TRUE(save->isEnabled());
    EXPECT_FALSE(button(w, "F10:ไปหน้าจอหลัก")->isEnabled());
    EXPECT_FALSE(w.grid()->isEnabled());

    // The assertion depends on the widget order code, name, title, area among the enabled,
    // editable line edits.
    QList<QLineEdit*> edits;
    for (QLineEdit* e : w.findChildren<QLineEdit*>())
        if (e->isEnabled() && !e->isReadOnly())
            edits << e;
    ASSERT_EQ(edits.size(), 4);  // code, name, title, area
    edits[0]->setText("10009");
    edits[1]->setText(QStringLiteral("คลินิกชุมชนอบอุ่นเทศบาลนครเชียงใหม่"));
    edits[2]->setText(QStringLiteral("คลินิก"));
    // Typed key by key, so the area names update from the keystrokes; setText is used for the
    // other fields.
    QTest::keyClicks(edits[3], "500203");  // typed: the area names follow
    EXPECT_FALSE(w.grab().isNull());
    // Accepting while a row is open leaves the window visible. F4 in the area field then saves,
    // adding the sixth row.
    w.done(QDialog::Accepted);  // closing waits for the row
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(edits[3], Qt::Key_F4);
    EXPECT_FALSE(w.logic().editing());
    EXPECT_EQ(w.grid()->model()->rowCount(), 6);
    EXPECT_EQ(scalar(t.db(), "SELECT AREA FROM id_hospital WHERE CODE = '10009'").toString(),
              "500203");
    EXPECT_EQ(w.logic().changwat, QStringLiteral("เชียงใหม่"));

    // Choosing Lamphun in the province box refilters the grid to its one hospital. With no row
    // open, done now closes the window.
    w.provinceBox()->setCurrentIndex(w.provinceBox()->findText(QStringLiteral("ลำพูน")));
    EXPECT_EQ(w.grid()->model()->rowCount(), 1);
    w.done(QDialog::Accepted);
    EXPECT_FALSE(w.isVisible());
}

TEST(HospitalScreens, LocalListWindowCopiesAndWritesWhenClosed) {
    TestDb t;
    addRegister(t);
    ScriptedInteraction ui;
    LocalHospitalForm w(t.dm(), ui);
    w.show();
    // The candidate grid stays empty until a province is chosen. The district box then fills from
    // the area data, and the four province-50 hospitals appear.
    EXPECT_EQ(w.candidateGrid()->rowCount(), 0);
    w.provinceBox()->setCurrentIndex(w.provinceBox()->findText(QStringLiteral("เชียงใหม่")));
    EXPECT_GT(w.districtBox()->count(), 10);
    ASSERT_EQ(w.candidateGrid()->rowCount(), 4);
    // Checking the first column shows "Y" in that cell.
    w.candidateGrid()->item(0, 0)->setCheckState(Qt::Checked);
    EXPECT_EQ(w.candidateGrid()->item(0, 0)->text(), "Y");
    w.candidateGrid()->item(2, 0)->setCheckState(Qt::Checked);
    w.copyButton()->click();
    EXPECT_EQ(w.localGrid()->rowCount(), 2);
    EXPECT_EQ(ui.last().text, QStringLiteral("เพิ่มสถานบริการ 2 แห่ง"));
    // This tick comes after the copy, so close writes only the two rows already copied.
    w.candidateGrid()->item(1, 0)->setCheckState(Qt::Checked);
    EXPECT_FALSE(w.grab().isNull());

    w.close();  // the window's own close box writes too
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM id_hospital_local").toInt(), 2);
}

TEST(HospitalScreens, RegisteredByName) {
    // Registering adds both screens to ScreenRegistry under their form names.
    registerHospitalRegisterScreens();
    EXPECT_TRUE(ScreenRegistry::contains("HospitalRegisterForm"));
    EXPECT_TRUE(ScreenRegistry::contains("LocalHospitalForm"));
}
