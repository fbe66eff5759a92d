// The site screens of the program: the first-run settings and the setup menu's site identity
// share their role boxes.
#include "app/ui/FirstRunDialog.h"
#include "platform/SqlQuery.h"
#include "scriptedinteraction.h"
#include "setup/ui/SiteIdentityForm.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QCheckBox>

using namespace velmora;
using velmora::test::ScriptedInteraction;
using velmora::test::TestDb;

// Each role box of both site screens lands in its own settings column and shows again when the
// screen opens anew.
TEST(SiteScreens, RoleBoxesOfBothSiteScreensKeepTheirColumns) {
    // Each role box's caption paired with the settings column it must write.
    const std::pair<const char*, const char*> roles[] = {
        {"เป็นหน่วยป้าย Pap Smear", "ORG_PERFORM"},
        {"เป็นหน่วยคัดกรองด้วยวิธี VIA", "ORG_VIA"},
        {"เป็นหน่วยอ่านผลเซลล์วิทยา", "ORG_LAB"},
    };
    // Ticks only the box whose caption equals text and unticks every other one; an empty text
    // unticks them all.
    const auto tick = [](QDialog& screen, const QString& text) {
        for (QCheckBox* box : screen.findChildren<QCheckBox*>())
            box->setChecked(box->text() == text);
    };
    // Captions of the ticked boxes, in the order findChildren returns them.
    const auto ticked = [](const QDialog& screen) {
        QStringList out;
        for (QCheckBox* box : screen.findChildren<QCheckBox*>())
            if (box->isChecked())
                out << box->text();
        return out;
    };
    // A fresh TestDb for each role, so the saves of one role cannot leak into the next.
    for (const auto& [text, column] : roles) {
        TestDb t;
        t.setUpSite();
        SqlQuery(t.db(),
                 "INSERT INTO id_hospital (CODE, NAME, TITLE, AREA) "
                 "VALUES ('12345', 'ทดสอบ', 'รพ.', '500101')")
            .exec();
        ScriptedInteraction ui;
        {
            FirstRunDialog first(t.dm(), ui);
            tick(first, QString::fromUtf8(text));
            first.accept();
            ASSERT_EQ(first.result(), QDialog::Accepted) << column;
        }
        const QVariantMap afterFirst = t.dm().site().readInit();
        // ORG_CW has no box among the roles, so after first run it must be N like every role that
        // was not ticked.
        for (const char* c : {"ORG_CW", "ORG_PERFORM", "ORG_VIA", "ORG_LAB"})
            EXPECT_EQ(afterFirst.value(c).toString(), QString(c) == column ? "Y" : "N") << c;

        SiteIdentityForm site(t.dm(), ui);
        EXPECT_EQ(ticked(site), QStringList{QString::fromUtf8(text)}) << column;
        // Unticking every box and saving must turn this role's column to N.
        tick(site, QString());
        site.accept();
        EXPECT_EQ(t.dm().site().readInit().value(column).toString(), "N");
        SiteIdentityForm again(t.dm(), ui);
        tick(again, QString::fromUtf8(text));
        again.accept();
        EXPECT_EQ(t.dm().site().readInit().value(column).toString(), "Y");
        // A form opened after the last save must show exactly the one ticked box again.
        const SiteIdentityForm reopened(t.dm(), ui);
        EXPECT_EQ(ticked(reopened), QStringList{QString::fromUtf8(text)}) << column;
    }
}
