// The HPV test form in its window, as a nurse uses it: a test typed and saved with its result,
// its letter previewed and written as PDF, a triage smear opened from it and saved, and the next
// step following the smear's result.
#include "app/ui/Screens.h"
#include "frozenclock.h"
#include "hpv/HpvResultLetter.h"
#include "hpv/ui/HpvTestForm.h"
#include "platform/SqlQuery.h"
#include "platform/ui/ReportLayout.h"
#include "platform/ui/ScreenRegistry.h"
#include "records/HpvTriage.h"
#include "records/Screens.h"
#include "requests/ui/RequestForm.h"
#include "scriptedinteraction.h"
#include "tablerows.h"
#include "testdb.h"
#include "typing.h"
#include "validrequest.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace velmora;
using namespace velmora::test;

namespace {

// Answers questions from its script, and opens for real the letter's preview and the request
// form; every other screen (the print choice after a save) is recorded and cancelled.
class WindowInteraction : public ScriptedInteraction {
public:
    explicit WindowInteraction(DataModule& dm) : m_dm(dm) {}
    QVariantMap openScreen(const QString& screen, const QVariantMap& args) override {
        const QVariantMap scripted = ScriptedInteraction::openScreen(screen, args);
        if (screen != QLatin1String("RequestForm") && screen != QLatin1String("HpvResultLetter"))
            return scripted;
        return ScreenRegistry::open(screen, {QApplication::activeModalWidget(), m_dm, *this}, args);
    }

private:
    DataModule& m_dm;
};

QString step(const QSqlDatabase& db) {
    return scalar(db, "SELECT NEXT_STEP FROM hpv_tran").toString();
}

TEST(HpvWindow, ATestIsTypedItsLetterPrintedAndItsTriageSmearMovesItsStep) {
    const FrozenClock clock(QDate(2024, 6, 15), QTime(10, 0));
    TestDb t;
    t.setUpSite();
    insertRow(t.db(), "id_setup",
              {{"ID_TYPE", "PER_CODE"},
               {"ID_CODE", "P01"},
               {"ID_DESC", "สมใจ รักงาน"},
               {"ID_PARENT", "2"}});
    t.dm().codes().reload();
    registerAllScreens();
    WindowInteraction ui(t.dm());

    HpvTestForm form(t.dm(), ui);
    form.show();
    QTest::mouseClick(buttonOf(form, "เพิ่มรายการ"), Qt::LeftButton);
    enter(qobject_cast<QLineEdit*>(form.field("ID_NO")), kValidRequestId);
    enter(qobject_cast<QLineEdit*>(form.field("FIRST_NAME")), "สมศรี");
    enter(qobject_cast<QLineEdit*>(form.field("LAST_NAME")), "มีสุข");
    enter(qobject_cast<QLineEdit*>(form.field("BIRTH_YEAR")), "2522");
    form.findChild<QRadioButton*>("COLLECT_METHOD_S")->click();
    enter(qobject_cast<QLineEdit*>(form.field("LAB_CODE")), "12345");  // this site reads it
    choose(form.field("HPV16"), "N");
    choose(form.field("HPV18"), "N");
    choose(form.field("HPV_OTHER"), "P");
    enter(qobject_cast<QLineEdit*>(form.field("REPORT_DATE")), "20/06/2567");
    EXPECT_EQ(form.resultLabel()->text(), "พบเชื้อ HPV ชนิดความเสี่ยงสูงอื่น (ไม่ใช่ 16/18)");
    QTest::mouseClick(buttonOf(form, "เก็บข้อมูล"), Qt::LeftButton);
    ASSERT_EQ(form.logic().state(), HpvTestFormLogic::State::Browse)
        << ui.texts().join(" | ").toStdString();
    EXPECT_EQ(step(t.db()), "TRI");
    EXPECT_TRUE(form.stepBand()->text().contains("ตรวจคัดแยกด้วย Pap smear หรือ VIA"))
        << form.stepBand()->text().toStdString();
    const QString trNo = form.logic().text("TR_NO");

    // The letter: previewed from the form, and written as PDF.
    QString previewTitle;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (preview) {
            previewTitle = preview->windowTitle();
            preview->reject();
        }
    });
    QTest::mouseClick(buttonOf(form, "พิมพ์ใบแจ้งผล"), Qt::LeftButton);
    EXPECT_TRUE(previewTitle.endsWith(trNo)) << previewTitle.toStdString();
    const QString pdf = t.dir() + "/letter.pdf";
    ReportLayout::of(HpvResultLetter::build(t.dm(), trNo)).writePdf(pdf);
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(5).startsWith("%PDF-"));

    // The triage smear: the request form opens for her with the test and the reason, is filled,
    // saved and closed; its result then moves her step.
    QString presetTest, presetReason;
    bool saved = false;
    QTimer::singleShot(0, [&] {
        auto* request = qobject_cast<RequestForm*>(QApplication::activeModalWidget());
        if (!request)
            return;
        RequestFormLogic& l = request->logic();
        presetTest = l.text("HPV_TR_NO");
        presetReason = l.text("CHECKUP_OTHER_CODE");
        l.setDateText("LMP", "01/06/2567");
        l.setText("PERFORM_CODE", "P01");
        l.leavePerformer();
        l.setItemTicked(RequestItems::Specimen, 1, true);
        saved = l.saveEntry();
        request->reject();
    });
    QTest::mouseClick(buttonOf(form, "ส่งตรวจ Pap smear คัดแยก"), Qt::LeftButton);
    EXPECT_EQ(presetTest, trNo);
    EXPECT_EQ(presetReason, "HPV");
    ASSERT_TRUE(saved) << ui.texts().join(" | ").toStdString();
    const QString smear =
        scalar(t.db(), "SELECT TR_NO FROM pap_tran WHERE HPV_TR_NO = ?", {trNo}).toString();
    ASSERT_FALSE(smear.isEmpty());
    EXPECT_EQ(step(t.db()), "TRI") << "no result yet";

    insertRow(
        t.db(), "pap_lab",
        {{"TRAN_NO", "L1"}, {"TR_NO", smear}, {"CATE", "100"}, {"REPORT_DATE", "2024-07-01"}});
    hpv::HpvSteps::afterLinkedWrite(t.db(), kValidRequestId, trNo);
    form.logic().load(trNo);
    form.refresh();
    EXPECT_EQ(step(t.db()), "R1Y");
    EXPECT_TRUE(form.stepBand()->text().contains("ตรวจ HPV ซ้ำใน 1 ปี"))
        << form.stepBand()->text().toStdString();
}

}  // namespace

namespace {

// An analysis opens the form on one of its tests: the form shows that test.
TEST(HpvWindow, OpenedOnATestItShowsIt) {
    TestDb t;
    t.setUpSite();
    for (const char* no : {"T1", "T2"})
        insertRow(t.db(), "hpv_tran", {{"TR_NO", no}, {"FIRST_NAME", no}});
    registerAllScreens();
    ScriptedInteraction ui;
    for (const QString& trNo : {QString("T2"), QString()}) {
        SCOPED_TRACE(trNo.toStdString());
        QString shown = "none";
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<HpvTestForm*>(QApplication::activeModalWidget());
            if (!form)
                return;
            shown = form->logic().text("TR_NO");
            form->reject();
        });
        ScreenRegistry::open(screenName<screens::HpvTestForm>(), {nullptr, t.dm(), ui},
                             argsMap<screens::HpvTestForm>({trNo}));
        EXPECT_EQ(shown, trNo);
    }
}

}  // namespace
