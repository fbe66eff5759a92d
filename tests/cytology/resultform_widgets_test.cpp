// The result form's window: a full result recorded through its controls.
#include "cytology/ui/ResultForm.h"
#include "frozenclock.h"
#include "platform/SqlQuery.h"
#include "scriptedinteraction.h"
#include "testdb.h"
#include "typing.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

using namespace velmora;
using namespace velmora::test;
using Command = ResultFormLogic::Command;

namespace {

// Builds the object name as column_code, for example CATE_200, and requires the button to exist
// and be enabled before clicking it, so a choice the form has disabled fails here; these ASSERTs
// return only from this helper.
void pick(ResultForm& form, const QString& column, const QString& code) {
    auto* button = form.findChild<QRadioButton*>(column + "_" + code);
    ASSERT_NE(button, nullptr) << (column + "_" + code).toStdString();
    ASSERT_TRUE(button->isEnabled()) << (column + "_" + code).toStdString();
    button->click();
}

// Scans column 1 for the code and returns the first matching row, or -1 when no row matches; every
// row must have an item in that column.
int rowOf(QTableWidget* grid, const QString& code) {
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 1)->text() == code)
            return r;
    return -1;
}

}  // namespace

TEST(ResultFormWindow, RecordsAFullResultThroughItsControls) {
    FrozenClock clock(QDate(2024, 6, 15), QTime(9, 30));
    TestDb t;
    t.setUpSite();
    t.dm().site().writeInit({{InitColumn::OrgLab, QStringLiteral("Y")}});
    SqlQuery(t.db(),
             "INSERT INTO pap_tran (TR_NO, TITLE_NAME, FIRST_NAME, LAST_NAME, OBTAIN_DATE, "
             "AGE, HOSPITAL_NAME) VALUES ('R-1', 'นาง', 'สมศรี', 'ใจดี', '2024-06-10', 45, "
             "'รพ.สต.บ้านสวน')")
        .exec();
    SqlQuery(t.db(),
             "INSERT INTO id_setup (ID_TYPE, ID_CODE, ID_DESC, ID_LOCK) VALUES "
             "('LAB_CODE', 'S1', 'นางสาวเพ็ญ ศรีสุข', '1')")
        .exec();
    // Reloads the code lists so that the screener S1 inserted just above can be chosen in
    // SCREENER_CODE later.
    t.dm().codes().reload();
    ScriptedInteraction ui;
    ResultForm form(t.dm(), ui);
    form.resize(1280, 800);
    form.show();
    QPushButton* save = form.commandButton(Command::Save);
    // No request is loaded yet, so Save starts disabled.
    EXPECT_FALSE(save->isEnabled());

    // The number typed and left loads the request at once, with a new result.
    enter(form.papNoBox(), "R-1");
    ASSERT_EQ(form.logic().state(), ResultFormLogic::State::Insert);
    EXPECT_TRUE(save->isEnabled());
    EXPECT_FALSE(form.commandButton(Command::Edit)->isEnabled());
    // The request's 2024-06-10 is shown as day/month/Buddhist year: 2024 + 543 = 2567.
    EXPECT_EQ(qobject_cast<QLineEdit*>(form.field("RECEIVE_DATE"))->text(), "10/06/2567");
    auto* limits = form.grid(BethesdaSelections::Limits);
    ASSERT_EQ(limits->rowCount(), 4);

    enter(qobject_cast<QLineEdit*>(form.field("CYTO_NO")), "L-55");
    pick(form, "ADEQUACY", "010");
    pick(form, "ADEQUACY_PRESENCE", "011");
    pick(form, "CATE", "200");
    auto* items = form.grid(BethesdaSelections::SubItems);
    const int asc = rowOf(items, "211");
    ASSERT_GE(asc, 0);
    // Emitting cellClicked on column 0 acts as the user's click and checks the row, while the
    // other text in column 3 is set straight on the item.
    emit items->cellClicked(asc, 0);
    EXPECT_EQ(items->item(asc, 0)->checkState(), Qt::Checked);
    items->item(asc, 3)->setText("เล็กน้อย");  // the "other" text typed in place
    emit limits->cellClicked(2, 0);
    // The result display lists the checked sub item as "1:" followed by its description from the
    // logic's selections.
    EXPECT_EQ(form.findChild<QPlainTextEdit*>("result_disp")->toPlainText(),
              "1:" + form.logic().selections().desc(BethesdaSelections::SubItems, asc));

    // Entering the empty recommendation suggests one.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    // Sending the focus-in event directly, without moving focus, is enough for the form to fill
    // the empty recommendation with 1.
    QApplication::sendEvent(form.field("RECOMMEND"), &in);
    EXPECT_EQ(form.logic().text("RECOMMEND"), "1");
    choose(qobject_cast<QComboBox*>(form.field("RECOMMEND")), "1");
    choose(qobject_cast<QComboBox*>(form.field("SCREENER_CODE")), "S1");
    // Typed as bare digits in day, month and Buddhist year order: 14 June 2567, which is 2024.
    enter(qobject_cast<QLineEdit*>(form.field("REPORT_DATE")), "14062567");

    save->click();
    // Any message the scripted interaction was asked to show means the save was refused, and the
    // joined texts are printed on failure.
    ASSERT_TRUE(ui.shown.isEmpty()) << ui.texts().join(" | ").toStdString();
    EXPECT_EQ(form.logic().state(), ResultFormLogic::State::Browse);
    EXPECT_FALSE(save->isEnabled());
    // The saved rows hold the typed number, the screener's description looked up from code S1, and
    // the other text of item 211.
    EXPECT_EQ(scalar(t.db(), "SELECT CYTO_NO FROM pap_lab WHERE TR_NO = 'R-1'").toString(), "L-55");
    EXPECT_EQ(scalar(t.db(), "SELECT SCREENER_NAME FROM pap_lab").toString(), "นางสาวเพ็ญ ศรีสุข");
    EXPECT_EQ(
        scalar(t.db(), "SELECT CATE_OTHER FROM pap_lab_sub WHERE CATE_SUB = '211'").toString(),
        "เล็กน้อย");
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM pap_lab_sub WHERE SELECT_FLAG = 'Y'").toInt(),
              2);
    EXPECT_TRUE(
        qobject_cast<QLineEdit*>(form.field("CYTO_NO"))->isReadOnly());  // browse: grey, read-only

    // F1 edits again; leaving the number box with the number already searched does not load
    // the request again over what is being typed.
    QTest::keyClick(&form, Qt::Key_F1);
    EXPECT_EQ(form.logic().state(), ResultFormLogic::State::Edit);
    enter(qobject_cast<QLineEdit*>(form.field("CYTO_NO")), "L-56");
    form.papNoBox()->setFocus();
    // Leaving the box while it still holds the R-1 already searched must not reload the request,
    // so the state stays Edit and the L-56 typed into CYTO_NO survives.
    leave(form.papNoBox());
    EXPECT_EQ(form.logic().state(), ResultFormLogic::State::Edit);
    EXPECT_EQ(form.logic().text("CYTO_NO"), "L-56");
}
