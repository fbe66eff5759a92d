// Every report of the catalogue, run as velmora-admin runs it, on one small demo register: each
// gives the CSV kept for it in tests/golden/reports/ (VELMORA_UPDATE_GOLDEN=1 writes them anew).
#include "DemoData.h"
#include "frozenclock.h"
#include "golden.h"
#include "platform/Interaction.h"
#include "records/DataModule.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportCsv.h"
#include "scriptedinteraction.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QSet>

using namespace velmora;
using namespace velmora::test;

TEST(ReportCatalogue, EveryReportGivesItsReferenceCsv) {
    // The clock is held at one moment so that any text the reports derive from the current date or
    // time comes out the same on every run, which the golden files need.
    const FrozenClock clock(QDate(2022, 3, 31), QTime(9, 0));
    TestDb t;
    makeDemo(t.path(),
             DemoSize{.women = 60,
                      .requests = 150,
                      .results = 120,
                      .via = 40,
                      .referrals = 15,
                      .activities = 15,
                      .hpv = 40},
             11);
    // The demo rows were written through the file path rather than this data module, so its site
    // settings are read again before any report runs.
    t.dm().site().reload();
    ScriptedInteraction ui;
    ReportArguments args;
    // 2565 is the Buddhist-era year, the same calendar the reports print, matching the frozen
    // date's 2022.
    args.year = 2565;
    QSet<QString> keys;
    for (const ReportEntry& entry : reportCatalogue()) {
        SCOPED_TRACE(entry.key.toStdString());
        // Each key also names its golden file, so a repeated key would compare two reports against
        // one file.
        EXPECT_FALSE(keys.contains(entry.key)) << "a key given twice";
        keys.insert(entry.key);
        const std::optional<QVector<QStringList>> lines = reportLines(entry, t.dm(), ui, args);
        // An empty result means the report stopped, and whatever it told the user is joined into
        // the failure message.
        ASSERT_TRUE(lines) << ui.texts().join(" | ").toStdString();
        QStringList csv;
        for (const QStringList& line : *lines)
            csv << csvLine(line);
        // At least a heading line and one data line are expected.
        EXPECT_GT(csv.size(), 1) << "the demo gives every report a row";
        expectGolden(csv, "reports/" + entry.key + ".csv");
    }
}
