// The request form's window: a request entered and saved through its controls, and pictures of
// it at two screen sizes with Thai data.
#include "requestentry_fixture.h"
#include "requests/ui/RequestForm.h"
#include "typing.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {

QLineEdit* edit(RequestForm& form, const char* column) {
    auto* e = qobject_cast<QLineEdit*>(form.field(column));
    EXPECT_NE(e, nullptr) << column;
    return e;
}

// Types into a box and leaves it, as the user does with Tab.
void enter(RequestForm& form, const char* column, const QString& text) {
    velmora::test::enter(edit(form, column), text);
}

}  // namespace

TEST_F(RequestEntryTest, FormEntersAndSavesARequestThroughItsControls) {
    RequestForm form(db.dm(), ui);
    form.resize(1280, 800);
    form.show();
    QPushButton* save = form.commandButton(RequestFormLogic::Command::Save);
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(edit(form, "FIRST_NAME")->isReadOnly());

    QTest::keyClick(&form, Qt::Key_F1);  // add
    ASSERT_EQ(form.logic().state(), RequestFormLogic::State::Add);
    EXPECT_TRUE(save->isEnabled());
    EXPECT_FALSE(form.commandButton(RequestFormLogic::Command::Add)->isEnabled());
    EXPECT_EQ(edit(form, "OBTAIN_DATE")->text(), "15/06/2567");

    enter(form, "ID_NO", kValidId);
    choose(qobject_cast<QComboBox*>(form.field("TITLE_CODE")), "01");
    enter(form, "FIRST_NAME", "สมศรี");
    enter(form, "LAST_NAME", "ใจดี");
    enter(form, "AGE", "45");
    EXPECT_EQ(edit(form, "BIRTH_YEAR")->text(), "2522");
    enter(form, "LMP", "01062567");
    choose(qobject_cast<QComboBox*>(form.field("PERFORM_CODE")), kPerformer);
    EXPECT_EQ(form.logic().text("PERFORM_POS_OTHER"), "พยาบาลวิชาชีพ");

    auto* specimens = form.findChild<QTableWidget*>("items_SPECIMEN");
    ASSERT_NE(specimens, nullptr);
    ASSERT_EQ(specimens->rowCount(), 5);
    emit specimens->cellClicked(1, 0);  // Cervical
    EXPECT_EQ(specimens->item(1, 0)->checkState(), Qt::Checked);
    specimens->item(4, 2)->setText("ไม่ใช้");  // a note typed in place
    EXPECT_EQ(form.logic().items().note(RequestItems::Specimen, 4), "ไม่ใช้");

    // The last box typed in is read when save is pressed.
    edit(form, "HN_NO")->setFocus();
    typeText(edit(form, "HN_NO"), "HN-1");
    save->click();
    EXPECT_EQ(form.logic().state(), RequestFormLogic::State::Browse)
        << ui.texts().join("\n").toStdString();
    SqlQuery row(db.db(), "SELECT * FROM pap_tran");
    row.exec();
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.text("TITLE_NAME"), "นาง");
    EXPECT_EQ(row.text("FIRST_NAME"), "สมศรี");
    EXPECT_EQ(row.text("HN_NO"), "HN-1");
    EXPECT_EQ(row.text("BIRTH_YEAR"), "2522");
    EXPECT_EQ(dateFromDb(row.value("LMP")), QDate(2024, 6, 1));
    EXPECT_EQ(items(), 19);
    EXPECT_TRUE(edit(form, "FIRST_NAME")->isReadOnly());
    EXPECT_FALSE(save->isEnabled());
}

// A registered woman: her ID typed in the window fills her identity from the register, shows the
// badge, and the request saves with it.
TEST_F(RequestEntryTest, ATypedIdFillsHerFromTheRegisterAndSaves) {
    insertRow(db.db(), "pop_tran",
              {{"POP_NO", "P-1"},
               {"ID_NO", kValidId},
               {"TITLE_CODE", "01"},
               {"TITLE_NAME", "นาง"},
               {"FIRST_NAME", "บุญมี"},
               {"LAST_NAME", "ทองดี"},
               {"BIRTH_YEAR", "2516"},
               {"AREA_CODE", "500102"}});
    RequestForm form(db.dm(), ui);
    form.resize(1280, 800);
    form.show();
    auto* badge = form.findChild<QLabel*>("populationBadge");
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->isVisible());
    QTest::keyClick(&form, Qt::Key_F1);
    ASSERT_EQ(form.logic().state(), RequestFormLogic::State::Add);
    enter(form, "ID_NO", kValidId);
    EXPECT_EQ(edit(form, "FIRST_NAME")->text(), "บุญมี");
    EXPECT_EQ(edit(form, "LAST_NAME")->text(), "ทองดี");
    EXPECT_EQ(edit(form, "AGE")->text(), "51");
    EXPECT_TRUE(badge->isVisible());
    enter(form, "LMP", "01062567");
    choose(qobject_cast<QComboBox*>(form.field("PERFORM_CODE")), kPerformer);
    auto* specimens = form.findChild<QTableWidget*>("items_SPECIMEN");
    ASSERT_NE(specimens, nullptr);
    emit specimens->cellClicked(1, 0);
    ui.cancelScreen();  // the print after the first save: cancelled
    form.commandButton(RequestFormLogic::Command::Save)->click();
    EXPECT_EQ(form.logic().state(), RequestFormLogic::State::Browse)
        << ui.texts().join("\n").toStdString();
    EXPECT_EQ(scalar(db.db(), "SELECT FIRST_NAME FROM pap_tran").toString(), "บุญมี");
    EXPECT_EQ(scalar(db.db(), "SELECT AREA_CODE FROM pap_tran").toString(), "500102");
}
