// The export window offscreen: the set buttons and their pages, a search, a tick in the grid and
// an export through the buttons.
#include "exchange/ui/ExportForm.h"
#include "frozenclock.h"
#include "platform/Folders.h"
#include "platform/ui/LazyRowGrid.h"
#include "scriptedinteraction.h"
#include "tablerows.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QAbstractItemModel>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTableView>

using namespace velmora;
using namespace velmora::exchange;
using namespace velmora::test;

namespace {

TEST(ExportWindow, ChoosesASetFindsTicksAndExports) {
    // The frozen clock fixes the folder and file names checked after the export.
    FrozenClock clock(QDate(2024, 6, 15), QTime(11, 0));
    TestDb t;
    t.setUpSite();
    setProgramFolder(t.dir());
    // Two requests of the site's unit, both aged 50, neither one exported.
    for (const char* no : {"12345-1-00000001", "12345-1-00000002"})
        insertRow(t.db(), "pap_tran", {{"TR_NO", no}, {"HOSPITAL_CODE", "12345"}, {"AGE", 50}});
    ScriptedInteraction ui;
    ExportForm form(t.dm(), ui);
    form.show();

    // No set button has been clicked yet, so the requests page is not the one shown.
    EXPECT_NE(form.shownPage(), form.page(ExportSet::Requests).widget);  // none chosen yet
    form.setButton(ExportSet::Via)->click();
    EXPECT_EQ(form.shownPage(), form.page(ExportSet::Via).widget);
    form.setButton(ExportSet::Requests)->click();
    ExportForm::Page& p = form.page(ExportSet::Requests);
    ASSERT_EQ(form.shownPage(), p.widget);
    // The unit box starts on the site's own unit.
    EXPECT_EQ(p.unit->currentData().toString(), "12345");

    p.buttons.value("แสดงข้อมูลตามเงื่อนไข")->click();
    QAbstractItemModel* model = p.grid->view()->model();
    ASSERT_EQ(model->rowCount(), 2);
    // Column 0 is the tick column and column 1 holds TR_NO.
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "เลือก");
    EXPECT_EQ(model->data(model->index(1, 1)).toString(), "12345-1-00000002");
    // The tick is set through CheckStateRole; the model must accept it and report it back.
    ASSERT_TRUE(model->setData(model->index(1, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(model->data(model->index(1, 0), Qt::CheckStateRole).toInt(), Qt::Checked);

    // Queued before the click, because the confirmation is asked while the button's handler runs.
    ui.answer(1);
    p.buttons.value("Export ข้อมูล")->click();
    EXPECT_TRUE(QFileInfo::exists(t.dir() + "/PapExport240615(1)/P12345-2406151100.pap"));
    // The last message names the export folder, and afterwards the grid lists only the request
    // left unticked.
    EXPECT_EQ(ui.texts().last(),
              "ข้อมูลที่ Export เก็บไว้ " + QDir::toNativeSeparators(t.dir() + "/PapExport240615(1)"));
    // The list shows the one request still never exported.
    EXPECT_EQ(model->rowCount(), 1);

    p.buttons.value("เลือกเฉพาะกลุ่มเป้าหมาย")->click();  // 50 is a target age
    EXPECT_EQ(model->data(model->index(0, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
    p.buttons.value("ไม่เลือกทั้งหมด")->click();
    EXPECT_EQ(model->data(model->index(0, 0), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // Cleared so the program folder no longer points into this test's directory.
    setProgramFolder({});
}

}  // namespace
