// HPV tests between a collecting unit and its laboratory: the unit's file taken by the
// laboratory, the laboratory's results taken back by the unit without blanking what it
// collected, and the next steps worked out as the results arrive; on two databases of the
// engine the suite runs on.
#include "exchange/RecordExport.h"
#include "exchange/RecordImport.h"
#include "frozenclock.h"
#include "platform/Folders.h"
#include "platform/Progress.h"
#include "platform/SqlQuery.h"
#include "records/DataModule.h"
#include "records/Database.h"
#include "tablerows.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QDir>

using namespace velmora;
using namespace velmora::exchange;
using namespace velmora::test;

namespace {

// One national ID shared by the HPV test and the later smear.
constexpr const char* kId = "1101700203450";

// Exports the given keys of one kind under unit 12345 into dir, with silent progress, and returns
// the main file's path.
QString exported(DataModule& dm, ExchangeKind kind, const QStringList& keys, const QString& dir) {
    SilentProgress quiet;
    return RecordExport(dm, kind).run(keys, "12345", {}, quiet, dir)->mainFile;
}

// Reads a main file and its items as the given kind, then writes them in all-records mode.
ImportResult imported(DataModule& dm, const QString& file, ExchangeKind kind) {
    SilentProgress quiet;
    const ImportFiles files = readImportFiles(dm, file, kind);
    return importRecords(dm, files, ImportMode::All, quiet);
}

// Reads one column of the row with this TR_NO as text; the column and table names are spliced into
// the SQL, and the key is bound.
QString value(const QSqlDatabase& db, const QString& column, const QString& table,
              const QString& key) {
    return scalar(db, QStringLiteral("SELECT %1 FROM %2 WHERE TR_NO = ?").arg(column, table), {key})
        .toString();
}

TEST(HpvExchange, TestsGoToTheLaboratoryAndTheirResultsComeBack) {
    const FrozenClock clock(QDate(2024, 7, 1), QTime(9, 0));
    TestDb unit;
    unit.setUpSite("12345");
    setProgramFolder(unit.dir());
    // The laboratory's database is a second server database when the suite runs on a server, and
    // otherwise a file beside the unit's.
    const QString labLocation = onServer() ? newServerDatabase(QStringLiteral("hpv_lab"))
                                           : QDir(unit.dir()).filePath(QStringLiteral("lab.db"));
    {
        // This scope ends the laboratory's QSqlDatabase and DataModule before its connection name
        // is removed below.
        QSqlDatabase labDb = Database::open(labLocation, QStringLiteral("lab"));
        DataModule lab(labDb);
        // The laboratory site gets code 55555, the LAB_CODE the unit's test names, and is set up
        // as a laboratory.
        lab.site().writeInit({{InitColumn::OrgCode, QStringLiteral("55555")},
                              {InitColumn::OrgLab, QStringLiteral("Y")}});

        insertRow(unit.db(), "hpv_tran",
                  {{"TR_NO", "12345-1-00000001"},
                   {"HOSPITAL_CODE", "12345"},
                   {"ID_NO", kId},
                   {"FIRST_NAME", "สมศรี"},
                   {"LAST_NAME", "มีสุข"},
                   {"COLLECT_DATE", "2024-06-03"},
                   {"COLLECT_METHOD", "S"},
                   {"SPECIMEN_NO", "S-0001"},
                   {"PERFORM_CODE", "P01"},
                   {"LAB_CODE", "55555"}});
        const QString out = QDir(unit.dir()).filePath("out");
        QDir().mkpath(out);
        // The unit sends the test to the laboratory; the file's name must start with H.
        const QString toLab = exported(unit.dm(), ExchangeKind::Hpv, {"12345-1-00000001"}, out);
        EXPECT_TRUE(QFileInfo(toLab).fileName().startsWith("H")) << toLab.toStdString();
        EXPECT_EQ(imported(lab, toLab, ExchangeKind::Hpv).taken, 1);
        EXPECT_EQ(value(labDb, "SPECIMEN_NO", "hpv_tran", "12345-1-00000001"), "S-0001");

        // The laboratory's result, in a file whose collection part is partly blank.
        SqlQuery(labDb,
                 "UPDATE hpv_tran SET HPV16 = 'N', HPV18 = 'N', HPV_OTHER = 'P', "
                 "RESULT = 'PHR', RECEIVE_DATE = '2024-06-05', REPORT_DATE = '2024-06-10', "
                 "SPECIMEN_NO = NULL, PERFORM_CODE = '', COLLECT_METHOD = NULL")
            .exec();
        // Before this export, the laboratory enters the result and blanks three collection
        // columns, two with NULL and one with an empty text. It then sends the row back to the
        // unit.
        const QString back = exported(lab, ExchangeKind::Hpv, {"12345-1-00000001"}, out);
        EXPECT_EQ(imported(unit.dm(), back, ExchangeKind::Hpv).taken, 1);
        labDb.close();
    }
    // Removed only once every handle on the "lab" connection has gone with the scope.
    QSqlDatabase::removeDatabase(QStringLiteral("lab"));
    if (onServer())
        dropServerDatabase(QStringLiteral("hpv_lab"));

    const QSqlDatabase db = unit.db();
    const QString test = QStringLiteral("12345-1-00000001");
    // The result and report date come from the laboratory's file.
    EXPECT_EQ(value(db, "RESULT", "hpv_tran", test), "PHR");
    EXPECT_EQ(value(db, "REPORT_DATE", "hpv_tran", test), "2024-06-10");
    // The blanks in the laboratory's file must not overwrite what the unit collected.
    for (const auto& [column, kept] :
         {std::pair{"SPECIMEN_NO", "S-0001"}, std::pair{"PERFORM_CODE", "P01"},
          std::pair{"COLLECT_METHOD", "S"}})
        EXPECT_EQ(value(db, column, "hpv_tran", test), kept) << column;
    // NEXT_STEP and NEXT_DUE are set by the import from the result; the laboratory's update never
    // wrote them.
    EXPECT_EQ(value(db, "NEXT_STEP", "hpv_tran", test), "TRI") << "worked out on import";
    EXPECT_EQ(value(db, "NEXT_DUE", "hpv_tran", test), "2024-07-10");

    // Her triage smear keeps its link to the test when its request comes back in a file, which
    // does not carry the link, and its result moves her step.
    insertRow(db, "pap_tran",
              {{"TR_NO", "12345-1-00000009"},
               {"HOSPITAL_CODE", "12345"},
               {"ID_NO", kId},
               {"FIRST_NAME", "สมศรี"},
               {"OBTAIN_DATE", "2024-06-20"},
               {"HPV_TR_NO", test}});
    // The smear's request goes out and comes back into the same database; the import must keep
    // HPV_TR_NO, which the file does not carry.
    const QString out = QDir(unit.dir()).filePath("out2");
    QDir().mkpath(out);
    const QString smear = exported(unit.dm(), ExchangeKind::Pap, {"12345-1-00000009"}, out);
    EXPECT_EQ(imported(unit.dm(), smear, ExchangeKind::Pap).taken, 1);
    EXPECT_EQ(value(db, "HPV_TR_NO", "pap_tran", "12345-1-00000009"), test);
    // A result for the smear is exported as a cytology file, then deleted so that its import
    // writes it as new.
    insertRow(db, "pap_lab",
              {{"TRAN_NO", "L9"},
               {"TR_NO", "12345-1-00000009"},
               {"CATE", "200"},
               {"REPORT_DATE", "2024-06-28"}});
    const QString result = exported(unit.dm(), ExchangeKind::Cyto, {"12345-1-00000009"}, out);
    SqlQuery(db, "DELETE FROM pap_lab").exec();
    // Importing that result moves the linked test's next step and due date.
    imported(unit.dm(), result, ExchangeKind::Cyto);
    EXPECT_EQ(value(db, "NEXT_STEP", "hpv_tran", test), "COL");
    EXPECT_EQ(value(db, "NEXT_DUE", "hpv_tran", test), "2024-07-28");
    // Cleared so the program folder no longer points into the unit's directory.
    setProgramFolder({});
}

}  // namespace
