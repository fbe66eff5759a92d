// The verification screens offscreen: the counts, the warning only with conflicts, the records
// read and the choice.
#include "exchange/RecordExport.h"
#include "exchange/ui/ImportVerifyDialog.h"
#include "frozenclock.h"
#include "platform/Folders.h"
#include "platform/Progress.h"
#include "tablerows.h"
#include "testdb.h"

#include "typing.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

using namespace velmora;
using namespace velmora::exchange;
using namespace velmora::test;

namespace {

// Each pass of the loop below builds its own dialog over the same two exported records, so the two
// conflict cases cannot affect each other.
TEST(ImportWindow, VerificationShowsTheCountsAndTakesAChoice) {
    FrozenClock clock(QDate(2024, 6, 15), QTime(11, 0));
    TestDb t;
    t.setUpSite();
    // The program folder points at the test directory for the export and import, and is set back
    // to empty at the end so later tests do not inherit it.
    setProgramFolder(t.dir());
    insertRow(t.db(), "pap_tran", {{"TR_NO", "R-1"}, {"FIRST_NAME", "บุญมี"}, {"AGE", 47}});
    insertRow(t.db(), "pap_tran", {{"TR_NO", "R-2"}, {"FIRST_NAME", "สมศรี"}, {"AGE", 52}});
    SilentProgress quiet;
    // Two real rows are exported with RecordExport and read back, so the dialog's grid shows
    // records as an actual import file carries them.
    const ImportFiles files = readImportFiles(
        t.dm(),
        RecordExport(t.dm(), ExchangeKind::Pap).run({"R-1", "R-2"}, "12345", {}, quiet)->mainFile,
        ExchangeKind::Pap);

    for (const qsizetype conflicts : {0, 1}) {
        // The count list is {2, 1, 1, 0} on the first pass and {2, 0, 1, 1} on the second. The
        // warning is expected only when the last count is above zero.
        ImportVerifyDialog d(ExchangeKind::Pap, {2, 1 - conflicts, 1, conflicts}, *files.records);
        // The dialog must be shown, because a child widget of a hidden window never reports
        // isVisible() as true.
        d.show();
        EXPECT_EQ(d.windowTitle(), "ตรวจสอบข้อมูล Import");
        EXPECT_EQ(d.warning()->isVisible(), conflicts > 0);
        ASSERT_EQ(d.grid()->model()->rowCount(), 2);
        // The expected cell for the second record ends in a space after the first name.
        EXPECT_EQ(d.grid()->model()->data(d.grid()->model()->index(1, 2)).toString(), "สมศรี ");
        EXPECT_EQ(d.grid()->model()->headerData(0, Qt::Horizontal).toString(), "Ref.Pap No");
        // The button clicked differs by case, and each one is expected to accept the dialog with
        // its own choice.
        buttonOf(d, conflicts ? "Import ข้อมูลใหม่" : "Import ทั้งหมด")->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.choice(), conflicts ? "New" : "All");
    }
    // This dialog is cancelled without being shown. It must be rejected and leave the choice
    // empty.
    ImportVerifyDialog d(ExchangeKind::Cyto, {1, 1, 0, 0}, *files.records);
    buttonOf(d, "ยกเลิกการ Import")->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_TRUE(d.choice().isEmpty());
    setProgramFolder({});
}

}  // namespace
