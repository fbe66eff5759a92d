/*
 * Exercises the start-up pieces of the program: message and question dialogs, the first-run and
 * site identity logic, the main menu, the single-copy guard and Enter moving focus. Each site test
 * builds a fresh TestDb, queues screen answers on a ScriptedInteraction before the logic call that
 * opens the screen, then reads the saved settings back through the data module or with SQL counts.
 * Dialog tests that need a running event loop queue their keys with a zero-delay timer, so the
 * keys arrive after exec() has started.
 */
#include "app/MainMenuLogic.h"
#include "app/ui/FirstRunDialog.h"
#include "app/ui/MainMenu.h"
#include "app/ui/SingleInstance.h"
#include "platform/SqlQuery.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/MessageDialog.h"
#include "records/Database.h"
#include "records/Screens.h"
#include "scriptedinteraction.h"
#include "setup/Screens.h"
#include "setup/SiteIdentityLogic.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <vector>

using namespace velmora;
using velmora::test::ScriptedInteraction;
using velmora::test::TestDb;

namespace {
// The query's single value as an integer.
int countRows(TestDb& t, const QString& sql) {
    return scalar(t.db(), sql).toInt();
}

// Takes the fields in code, name, title, area order and builds the answer in its own code, name,
// area, title order.
screens::HospitalPicker::Answer pickedHospital(const char* code, const char* name,
                                               const char* title, const char* area) {
    return {code, name, area, title};
}

// The key is queued on a zero-delay timer so it reaches the dialog only after exec() has entered
// its loop; exec()'s result is returned.
int runWithKey(QDialog& dialog, int key) {
    QTimer::singleShot(0, &dialog, [&dialog, key] { QTest::keyClick(&dialog, Qt::Key(key)); });
    return dialog.exec();
}
}  // namespace

TEST(MessageDialogs, ColoursResultsAndKeys) {
    MessageDialog one;
    one.messageBox("วันเดือนปีเกิด", "วันเดือนปีเกิดไม่ถูกต้อง  โปรดตรวจสอบ", MessageTone::Red);
    EXPECT_TRUE(one.isRed());
    EXPECT_EQ(one.windowTitle(), QStringLiteral("วันเดือนปีเกิด"));
    EXPECT_EQ(one.messageText(), QStringLiteral("วันเดือนปีเกิดไม่ถูกต้อง  โปรดตรวจสอบ"));
    // F1 closes the one-button message with result 1.
    EXPECT_EQ(runWithKey(one, Qt::Key_F1), 1);
    // A normal message after a red one in the same dialog is aqua again.
    one.messageBox("x", "y", MessageTone::Normal);
    EXPECT_FALSE(one.isRed());

    QuestionDialog two;
    two.questionBoxWithCaptions("Export ข้อมูล", "ต้องการ Export", MessageTone::Normal, "Export",
                                "ไม่ Export");
    EXPECT_EQ(two.okButton()->text(), "Export");
    EXPECT_EQ(two.cancelButton()->text(), QStringLiteral("ไม่ Export"));
    // Cancel is the default button, yet F1 still gives 1, while F2 and Esc both give 2.
    EXPECT_TRUE(two.cancelButton()->isDefault());
    EXPECT_EQ(runWithKey(two, Qt::Key_F1), 1);
    EXPECT_EQ(runWithKey(two, Qt::Key_F2), 2);
    EXPECT_EQ(runWithKey(two, Qt::Key_Escape), 2);
}

// The message opens over a form whose fields move on with Enter (the filter then watches the
// dialog too); Enter and Return, typed or held down, must leave it open. Only the dialog's own
// keys and its button close it.
TEST(MessageDialogs, EnterDoesNotDismissTheOneButtonMessage) {
    // A form with Enter-moves-focus installed, so the message opened over it is watched by the
    // same filter.
    QWidget form;
    auto* field = new QLineEdit(&form);
    (new QVBoxLayout(&form))->addWidget(field);
    EnterMovesFocus::install(&form);
    form.show();

    struct Case {
        const char* name;
        std::function<void(QPushButton*)> close;
        int result;
    };
    // Esc closes with 0; F1, Space on the button and a click all close with 1.
    const std::vector<Case> cases = {
        {"F1", [](QPushButton* ok) { QTest::keyClick(ok, Qt::Key_F1); }, 1},
        {"Space on the button", [](QPushButton* ok) { QTest::keyClick(ok, Qt::Key_Space); }, 1},
        {"click", [](QPushButton* ok) { QTest::mouseClick(ok, Qt::LeftButton); }, 1},
        {"Esc", [](QPushButton* ok) { QTest::keyClick(ok, Qt::Key_Escape); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageDialog message(&form);
        message.messageBox("เลขที่บัตรประชาชน", "เลขที่บัตรประชาชนไม่ถูกต้อง", MessageTone::Red);
        bool openAfterEnter = false;
        // This runs once message.exec() has started its loop.
        QTimer::singleShot(0, &message, [&] {
            // Keys go where the user's keys would: to the focused control of the active window.
            QWidget* focused =
                QTest::qWaitForWindowActive(&message) ? QApplication::focusWidget() : nullptr;
            // Ending with -1 stops exec() instead of hanging and makes the result check fail.
            if (!focused || focused->window() != &message) {
                ADD_FAILURE() << "the message has no focused control";
                message.done(-1);
                return;
            }
            for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
                QTest::keyClick(focused, key);
            // Three key presses with the auto-repeat flag set, as a held-down Return sends them.
            for (int i = 0; i < 3; ++i) {
                QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
                QApplication::sendEvent(focused, &held);
            }
            // Whether the message survived Enter is recorded before the close action runs.
            openAfterEnter = message.isVisible();
            if (!openAfterEnter)
                return;
            c.close(message.findChild<QPushButton*>());
            // If the close action left the message open, done(-1) ends exec() so the result
            // mismatch is reported.
            if (message.isVisible())
                message.done(-1);
        });
        EXPECT_EQ(message.exec(), c.result);
        EXPECT_TRUE(openAfterEnter);
    }
}

TEST(FirstRun, PicksAHospitalTicksTheOfficeBoxAndSaves) {
    TestDb t;
    SqlQuery(t.db(),
             "INSERT INTO id_hospital (CODE, NAME, TITLE, AREA) VALUES ('10670', 'เมือง', 'สสอ.', "
             "'500100')")
        .exec();
    ScriptedInteraction ui;
    // First-run options: the form opens with the defaults checked below.
    SiteIdentityLogic first(t.dm(), ui, SiteIdentityLogic::Options::firstRun());
    first.open();
    EXPECT_EQ(first.machineNo, "1");
    EXPECT_EQ(first.orgCw, "N");
    EXPECT_EQ(first.orgLab, "N");

    // The answer is queued before pickHospital opens the picker, which consumes it.
    ui.answerScreen<screens::HospitalPicker>(pickedHospital("10670", "เมือง", "สสอ.", "500100"));
    first.pickHospital();
    EXPECT_EQ(ui.last().caption, "HospitalPicker");
    EXPECT_EQ(first.orgCode, "10670");
    EXPECT_EQ(first.orgName, QStringLiteral("เมือง"));
    EXPECT_EQ(first.areaCode, "500100");
    // Picking a hospital ticks the office box.
    EXPECT_EQ(first.orgCw, "Y");

    // Another hospital afterwards leaves the box ticked; so does a code typed by hand.
    ui.answerScreen<screens::HospitalPicker>(pickedHospital("20000", "อื่น", "รพ.", "500101"));
    first.pickHospital();
    EXPECT_EQ(first.orgCw, "Y");
    // leaveCode looks the typed code up in the register and fills the title, and the area, from
    // that row.
    first.orgCode = "10670";
    first.leaveCode();
    EXPECT_EQ(first.orgTitle, QStringLiteral("สสอ."));

    ui.answerScreen<screens::AreaPicker>({"500101", "เชียงใหม่", "เมืองเชียงใหม่", {}});
    first.pickArea();
    // The picker is told 500100, the register area of 10670 restored by leaveCode, not 500101 from
    // the second pick.
    EXPECT_EQ(openedWith<screens::AreaPicker>(ui.last()).code, "500100");
    EXPECT_EQ(first.areaCode, "500101");
    // The label joins the answer's two names and the code with single spaces.
    EXPECT_EQ(first.areaLabel, QStringLiteral("เชียงใหม่ เมืองเชียงใหม่ 500101"));

    // Saving writes one settings row and one local hospital row for the code, and does not add to
    // id_hospital.
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(countRows(t, "SELECT count(*) FROM pap_init"), 1);
    EXPECT_EQ(t.dm().site().orgCode(), "10670");
    EXPECT_EQ(countRows(t, "SELECT count(*) FROM id_hospital_local WHERE CODE = '10670'"), 1);
    EXPECT_EQ(countRows(t, "SELECT count(*) FROM id_hospital"), 1);
}

TEST(FirstRun, UnknownCodeJoinsTheRegisterAndAnEmptyCodeIsRefused) {
    TestDb t;
    ScriptedInteraction ui;
    SiteIdentityLogic first(t.dm(), ui, SiteIdentityLogic::Options::firstRun());
    // With no code, open() followed by ok() refuses with one red message and writes no settings
    // row.
    first.open();
    EXPECT_FALSE(first.ok());
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.last().tone, MessageTone::Red);
    EXPECT_EQ(countRows(t, "SELECT count(*) FROM pap_init"), 0);

    first.orgCode = "77777";
    // A code not in the register leaves the typed title and name in place, and ok() then adds it
    // to id_hospital.
    first.leaveCode();  // not in the register: the typed name stays
    first.orgTitle = "รพ.สต.";
    // The apostrophe must reach the table unchanged.
    first.orgName = "บ้าน O'Hara";
    first.areaCode = "500101";
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(scalar(t.db(), "SELECT NAME FROM id_hospital WHERE CODE = '77777'").toString(),
              QStringLiteral("บ้าน O'Hara"));
    EXPECT_EQ(countRows(t, "SELECT count(*) FROM id_hospital_local"), 1);
}

// The two screens on one settings row: what each shows on opening, how each refuses a missing
// facility, and where the saved name comes from.
TEST(SiteIdentityForms, OpenRefuseAndSaveAsEachScreenDoes) {
    struct Case {
        const char* screen;
        SiteIdentityLogic::Options options;
        const char *machine, *lab, *cw, *missingCaption, *missingText, *savedName;
    };
    // First run shows the defaults 1, N and N over the stored 3 and Y, while site identity shows
    // the stored ones; the stored lowercase y shows as N on both.
    const Case cases[] = {
        {"first run", SiteIdentityLogic::Options::firstRun(), "1", "N", "N", "รหัสสถานพยาบาล",
         "ยังไม่ได้ระบุรหัสสถานพยาบาล  โปรดตรวจสอบ", "พิมพ์เอง"},
        {"site identity", SiteIdentityLogic::Options::siteIdentity(), "3", "Y", "N", "สถานพยาบาล",
         "ยังไม่ได้ระบุชื่อสถานพยาบาลที่ติดตั้งโปรแกรมนี้  โปรดตรวจสอบ", "ในทะเบียน"},
    };
    for (const Case& c : cases) {
        TestDb t;
        t.setUpSite("12345");
        // Settings are stored first so each screen's choice between stored values and defaults can
        // be seen on open.
        t.dm().site().writeInit({{InitColumn::MachineNo, "3"},
                                 {InitColumn::OrgLab, "Y"},
                                 {InitColumn::OrgCw, "y"},
                                 {InitColumn::RecallYears, 4}});
        SqlQuery(t.db(),
                 "INSERT INTO id_hospital (CODE, NAME, TITLE, AREA) "
                 "VALUES ('23456', 'ในทะเบียน', 'รพ.', '500101')")
            .exec();
        ScriptedInteraction ui;
        SiteIdentityLogic form(t.dm(), ui, c.options);
        form.open();
        EXPECT_EQ(form.orgCode, "12345") << c.screen;
        EXPECT_EQ(form.machineNo, c.machine) << c.screen;
        EXPECT_EQ(form.orgLab, c.lab) << c.screen;
        EXPECT_EQ(form.orgCw, c.cw) << c.screen;
        EXPECT_EQ(form.recallYears, 4) << c.screen;

        // A code of one space counts as missing; the refused save leaves the stored 12345 alone.
        form.orgCode = " ";
        EXPECT_FALSE(form.ok()) << c.screen;
        ASSERT_EQ(ui.shown.size(), 1) << c.screen;
        EXPECT_EQ(ui.last().caption, QString::fromUtf8(c.missingCaption));
        EXPECT_EQ(ui.last().text, QString::fromUtf8(c.missingText));
        EXPECT_EQ(t.dm().site().readInit().value("ORG_CODE").toString(), "12345") << c.screen;

        // A name typed over the register's is kept only where the form is typed.
        form.orgCode = "23456";
        form.orgName = "พิมพ์เอง";
        // A blank machine number is saved as 1.
        form.machineNo = " ";
        form.recallYears = 3;
        ASSERT_TRUE(form.ok()) << c.screen;
        EXPECT_EQ(t.dm().site().recallYears(), 3) << c.screen;
        const QVariantMap row = t.dm().site().readInit();
        // First run keeps the typed name, while site identity takes the register's name for the
        // code.
        EXPECT_EQ(row.value("ORG_NAME").toString(), QString::fromUtf8(c.savedName)) << c.screen;
        EXPECT_EQ(row.value("MACHINE_NO").toString(), "1") << c.screen;
        EXPECT_EQ(t.dm().site().orgCode(), "23456") << c.screen;
        EXPECT_EQ(countRows(t, "SELECT count(*) FROM id_hospital"), 1) << c.screen;
    }
}

TEST(FirstRun, CancelLeavesTheSettingsAlone) {
    TestDb t;
    ScriptedInteraction ui;
    FirstRunDialog window(t.dm(), ui);
    window.codeEdit()->setText("12345");
    // reject() is queued so it runs inside exec(); cancelling must write no settings row.
    QTimer::singleShot(0, &window, [&window] { window.reject(); });
    EXPECT_EQ(window.exec(), QDialog::Rejected);
    EXPECT_EQ(countRows(t, "SELECT count(*) FROM pap_init"), 0);
    EXPECT_FALSE(t.dm().site().isSetUp());

    // A new dialog with a code typed and then accepted sets the site up, so the cancel above was
    // the only reason nothing was saved.
    FirstRunDialog again(t.dm(), ui);
    again.codeEdit()->setText("12345");
    again.accept();
    EXPECT_EQ(again.result(), QDialog::Accepted);
    EXPECT_TRUE(t.dm().site().isSetUp());
}

TEST(MainMenu, ShowWidensLoadsTheSiteAndFillsTheSiteLine) {
    TestDb t;
    t.setUpSite();
    // The column is narrowed first so that show() widening it to VARCHAR(20) can be seen.
    Database::redeclareColumn(t.db(), "pap_lab", "CATE_100", "VARCHAR(10)");
    ScriptedInteraction ui;
    MainMenu menu(t.dm(), ui);
    // Before show() the site line is the placeholder; show() loads the site and fills it in.
    EXPECT_EQ(menu.siteLine(), QStringLiteral("โรงพยาบาล/สถานีอนามัย/ ...................."));
    menu.show();
    EXPECT_EQ(menu.siteLine(), QStringLiteral("รพ. ทดสอบ"));
    EXPECT_EQ(Database::declaredType(t.db(), "pap_lab", "CATE_100"), "VARCHAR(20)");
    EXPECT_TRUE(menu.windowTitle().contains("Velmora"));
    // Screens not built yet are disabled and say so.
    EXPECT_FALSE(menu.button("via")->isEnabled());
    EXPECT_FALSE(menu.button("via")->toolTip().isEmpty());
    EXPECT_TRUE(menu.button("exit")->isEnabled());

    // The setup menu changes the site; the line follows when it closes.
    t.dm().site().writeInit({{InitColumn::OrgName, "ใหม่"}});
    t.dm().site().reload();
    menu.logic().refreshSiteLine();
    EXPECT_EQ(menu.logic().siteLine(), QStringLiteral("รพ. ใหม่"));
}

TEST(SingleCopy, SecondStartBringsTheFirstForward) {
    // The process id is in the key so that runs in other processes use their own key.
    const QString key = QStringLiteral("velmora-test-%1").arg(QCoreApplication::applicationPid());
    SingleInstance first(key);
    ASSERT_TRUE(first.claim());
    bool raised = false;
    QObject::connect(&first, &SingleInstance::raiseRequested, [&raised] { raised = true; });
    SingleInstance second(key);
    // The second claim fails and asks the first copy to come forward; the signal is waited for by
    // processing events for up to three seconds.
    EXPECT_FALSE(second.claim());
    QElapsedTimer timer;
    timer.start();
    while (!raised && timer.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(raised);
}

TEST(Keys, EnterMovesToTheNextControl) {
    QWidget window;
    auto* a = new QLineEdit(&window);
    auto* b = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(a);
    layout->addWidget(b);
    EnterMovesFocus::install(&window);
    window.show();
    // The window is made active so that setFocus and the key click act on a focused field.
    QApplication::setActiveWindow(&window);
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_TRUE(b->hasFocus());
}
