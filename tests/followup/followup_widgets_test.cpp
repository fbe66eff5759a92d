// The follow-up window: a referral and a treatment added through its dialogs.
#include "followup/ui/FollowUpForm.h"
#include "frozenclock.h"
#include "platform/SqlQuery.h"
#include "scriptedinteraction.h"
#include "tablerows.h"
#include "testdb.h"
#include "typing.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using namespace velmora;
using namespace velmora::test;

namespace {
void choose(QDialog& d, const QString& name, const QString& code) {
    SCOPED_TRACE(name.toStdString());
    velmora::test::choose(d.findChild<QComboBox*>(name), code);
}

}  // namespace

TEST(FollowUpWindow, AddsAReferralAndATreatmentThroughTheDialogs) {
    FrozenClock clock(QDate(2024, 6, 15), QTime(11, 0));
    TestDb t;
    t.setUpSite();
    insertRow(t.db(), "id_hospital", {{"CODE", "H9"}, {"TITLE", "รพ."}, {"NAME", "ศูนย์"}});
    insertRow(t.db(), "id_hospital_local", {{"CODE", "H9"}, {"TITLE", "รพ."}, {"NAME", "ศูนย์"}});
    insertRow(t.db(), "pap_tran",
              {{"TR_NO", "R-1"},
               {"ID_NO", "3500000000019"},
               {"FIRST_NAME", "บุญมี"},
               {"LAST_NAME", "ทองดี"},
               {"BIRTH_YEAR", "2520"},
               {"OBTAIN_DATE", "2024-05-02"}});
    ScriptedInteraction ui;
    FollowUpForm form(t.dm(), ui);
    form.resize(1280, 800);
    form.show();
    form.papNoBox()->setFocus();
    typeText(form.papNoBox(), "R-1");
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(form.papNoBox(), &out);
    ASSERT_TRUE(form.logic().chosen());

    form.runDialog = [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "เพิ่มรายการส่งต่อ");
        choose(d, "REFER_TO_HOS", "H9");
        choose(d, "REASON_CODE", "3");
        buttonOf(d, "เก็บข้อมูล")->click();
        return d.result() == QDialog::Accepted;
    };
    buttonOf(form, "เพิ่มรายการส่งต่อ")->click();
    ASSERT_EQ(form.referrals()->rowCount(), 1) << ui.texts().join('\n').toStdString();
    EXPECT_EQ(form.referrals()->item(0, 1)->text(), "รพ. ศูนย์");
    EXPECT_EQ(form.referrals()->item(0, 2)->text(), "สงสัยมะเร็ง");

    form.runDialog = [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "เพิ่มรายการติดตาม");
        choose(d, "FU_HOSPITAL_CODE", "H9");
        buttonOf(d, "เพิ่มการตรวจรักษา")->click();
        choose(d, "method0", "13");
        buttonOf(d, "เก็บข้อมูล")->click();
        return d.result() == QDialog::Accepted;
    };
    buttonOf(form, "เพิ่มรายการรักษา/ติดตาม")->click();
    ASSERT_EQ(form.activities()->rowCount(), 1) << ui.texts().join('\n').toStdString();
    EXPECT_EQ(form.activities()->item(0, 1)->text(), "รพ. ศูนย์");
    EXPECT_EQ(form.activities()->item(0, 2)->text(), "LEEP");
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM pap_tr WHERE TR_TYPE = 'FU'").toInt(), 1);
}
