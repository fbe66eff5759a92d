// The import: files read and checked before anything is written, requests and results
// classified and written in either mode, the other kinds by key, everything in one transaction
// after a backup.
#include "core/Folders.h"
#include "core/Progress.h"
#include "core/SqlQuery.h"
#include "core/Transaction.h"
#include "exchange/ImportFileLogic.h"
#include "exchange/RecordExport.h"
#include "exchange/container/Container.h"
#include "exchange/container/ExchangeFile.h"
#include "faults.h"
#include "frozenclock.h"
#include "scriptedinteraction.h"
#include "tablerows.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace velmora;
using namespace velmora::exchange;
using namespace velmora::test;

namespace {

// Every row of a table as text, in key order: the database compared before and after.
QStringList dump(const QSqlDatabase& db, const QString& table, const QString& key) {
    QStringList out;
    SqlQuery q(db, QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, key));
    q.exec();
    while (q.next()) {
        QStringList row;
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            if (!r.fieldName(i).endsWith(QLatin1String("_SORT")))
                row << r.fieldName(i) + "=" + r.value(i).toString();
        out << row.join('|');
    }
    return out;
}

// Today is 15 June 2024 at site 12345 with three requests (two items each) and a result; their
// files are exported first, then the test changes the database and imports them back.
class Import : public ::testing::Test {
protected:
    Import() : clock(QDate(2024, 6, 15), QTime(11, 0)) {
        t.setUpSite();
        setProgramFolder(t.dir());
        for (int i = 1; i <= 3; ++i) {
            const QString no = QStringLiteral("99999-1-0000000%1").arg(i);
            insertRow(t.db(), "pap_tran",
                      {{"TR_NO", no},
                       {"HOSPITAL_CODE", "99999"},
                       {"FIRST_NAME", QStringLiteral("หญิง%1").arg(i)},
                       {"LAST_NAME", "ใจดี"},
                       {"AGE", 30 + i},
                       {"OBTAIN_DATE", "2024-06-01"}});
            for (int k = 1; k <= 2; ++k)
                insertRow(t.db(), "pap_tr",
                          {{"TRAN_NO", QStringLiteral("99999-1-000001%1%2").arg(i).arg(k)},
                           {"TR_NO", no},
                           {"TR_CODE", QString::number(k)},
                           {"TR_TYPE", "SPECIMEN"}});
        }
        papFile = exportKind(ExchangeKind::Pap,
                             {"99999-1-00000001", "99999-1-00000002", "99999-1-00000003"});
    }
    ~Import() override { setProgramFolder({}); }

    QString exportKind(ExchangeKind kind, const QStringList& keys) {
        SilentProgress quiet;
        return RecordExport(t.dm(), kind).run(keys, "99999", {}, quiet)->mainFile;
    }
    int rows(const QString& sql) { return countRows(t.db(), sql); }
    QStringList state() {
        return dump(t.db(), "pap_tran", "TR_NO") + dump(t.db(), "pap_tr", "TRAN_NO");
    }

    FrozenClock clock;
    TestDb t;
    ScriptedInteraction ui;
    ImportFileLogic import{t.dm(), ui};
    QString papFile;
};

TEST_F(Import, RequestsInBothModesWithTheirVerification) {
    // The laboratory lacks request 3 and holds request 2 under another woman's name.
    SqlQuery(t.db(), "DELETE FROM pap_tr WHERE TR_NO = '99999-1-00000003'").exec();
    SqlQuery(t.db(), "DELETE FROM pap_tran WHERE TR_NO = '99999-1-00000003'").exec();
    SqlQuery(t.db(), "UPDATE pap_tran SET FIRST_NAME = 'อื่น' WHERE TR_NO = '99999-1-00000002'")
        .exec();

    ui.answer(papFile);
    ui.answer(QVariantMap{{"choice", "New"}});
    ASSERT_TRUE(import.run());
    EXPECT_EQ(ui.shown[0].kind, "open");
    EXPECT_EQ(ui.shown[0].text, "Pap Export file (*.pap);;All file (*.*)");
    const Shown& verify = *std::find_if(ui.shown.begin(), ui.shown.end(),
                                        [](const Shown& s) { return s.kind == "screen"; });
    EXPECT_EQ(verify.caption, "RequestImportVerify");
    EXPECT_EQ(verify.args.value("total").toInt(), 3);
    EXPECT_EQ(verify.args.value("fresh").toInt(), 1);
    EXPECT_EQ(verify.args.value("same").toInt(), 1);
    EXPECT_EQ(verify.args.value("conflict").toInt(), 1);
    EXPECT_TRUE(ui.last().text.startsWith("Import ข้อมูล จำนวน 1 ราย  เรียบร้อยแล้ว"))
        << ui.last().text.toStdString();
    EXPECT_EQ(rows("SELECT count(*) FROM pap_tr WHERE TR_NO = '99999-1-00000003'"), 2);
    EXPECT_EQ(rows("SELECT count(*) FROM pap_tran WHERE FIRST_NAME = 'อื่น'"), 1);  // kept

    // The same file again, new records only: nothing to take.
    ui.answer(QVariantMap{{"choice", "New"}});
    EXPECT_FALSE(import.importFile(papFile));
    EXPECT_EQ(ui.last().text, "ไม่มีข้อมูล Import ");

    // All records, twice: every request replaced with its items, the conflict too.
    for (int round = 0; round < 2; ++round) {
        ui.answer(QVariantMap{{"choice", "All"}});
        ASSERT_TRUE(import.importFile(papFile));
        EXPECT_TRUE(ui.last().text.startsWith("Import ข้อมูล จำนวน 3 ราย  เรียบร้อยแล้ว"));
        EXPECT_EQ(rows("SELECT count(*) FROM pap_tran WHERE FIRST_NAME = 'อื่น'"), 0);
        EXPECT_EQ(rows("SELECT count(*) FROM pap_tr"), 6);
    }

    // Cancelled on the verification screen: nothing written.
    const QStringList before = state();
    SqlQuery(t.db(), "UPDATE pap_tran SET FIRST_NAME = 'อื่น' WHERE TR_NO = '99999-1-00000002'")
        .exec();
    const QStringList changed = state();
    ui.answer(QVariantMap{{"result", 2}});
    EXPECT_FALSE(import.importFile(papFile));
    EXPECT_EQ(state(), changed);
    EXPECT_NE(state(), before);
}

TEST_F(Import, FileNamesDecideTheKind) {
    const QString lower = QFileInfo(papFile).dir().filePath("p-lower.pap");
    ASSERT_TRUE(QFile::copy(papFile, lower));
    ASSERT_TRUE(QFile::copy(papFile + "x", lower + "x"));
    ui.answer(QVariantMap{{"choice", "All"}});
    EXPECT_TRUE(import.importFile(lower));  // upper-cased: a request file

    ui.shown.clear();
    const QString other = QFileInfo(papFile).dir().filePath("Q12345.pap");
    ASSERT_TRUE(QFile::copy(papFile, other));
    EXPECT_FALSE(import.importFile(other));
    EXPECT_TRUE(ui.shown.isEmpty());  // no kind, no word
}

TEST_F(Import, MalformedFilesAreRefusedBeforeAnythingIsWritten) {
    SqlQuery(t.db(), "DELETE FROM pap_tr").exec();
    SqlQuery(t.db(), "DELETE FROM pap_tran").exec();
    const QString dir = QFileInfo(papFile).dir().path();
    std::vector<std::string> lines;
    fileToList(lines, papFile.toStdString(), kExchangeKey);
    std::vector<std::string> items;
    fileToList(items, (papFile + "x").toStdString(), kExchangeKey);

    struct Case {
        const char* name;
        std::function<void(std::vector<std::string>&)> spoil;
        const char* message;  // the start of the error
    };
    const Case cases[] = {
        {"P-header.pap", [](auto& l) { l[0].replace(0, 5, "TRNO,"); }, "แฟ้ม "},
        {"P-width.pap",
         [](auto& l) { l[1].replace(1, 16, std::string(30, '7')); },  // TR_NO of 30 characters
         "แฟ้ม "},
        {"P-date.pap",
         [](auto& l) {
             const std::size_t at = l[1].find("01/06/2024");
             l[1].replace(at, 10, "41/06/2024");
         },
         "แฟ้ม "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> spoilt = lines;
        c.spoil(spoilt);
        const QString file = dir + "/" + c.name;
        listToFile(spoilt, file.toStdString(), kExchangeKey);
        listToFile(items, (file + "x").toStdString(), kExchangeKey);
        EXPECT_FALSE(import.importFile(file));
        EXPECT_EQ(ui.last().kind, "error");
        EXPECT_TRUE(ui.last().text.startsWith(c.message)) << ui.last().text.toStdString();
        EXPECT_TRUE(ui.last().text.contains(c.name)) << ui.last().text.toStdString();
    }
    // A file of every kind that is not of its kind's layout.
    for (const char* name : {"C-x.pap", "O-x.pap", "R-x.pap", "F-x.pap"}) {
        SCOPED_TRACE(name);
        const QString file = dir + "/" + name;
        listToFile({"TR_NO,SOMETHING,", "\"1\",\"2\","}, file.toStdString(), kExchangeKey);
        listToFile(items, (file + "x").toStdString(), kExchangeKey);
        EXPECT_FALSE(import.importFile(file));
        EXPECT_EQ(ui.last().kind, "error");
        EXPECT_TRUE(ui.last().text.contains(name)) << ui.last().text.toStdString();
    }

    // An items file chosen, and a main file without its items file.
    EXPECT_FALSE(import.importFile(papFile + "x"));
    EXPECT_TRUE(ui.last().text.contains("แฟ้มรายการย่อย")) << ui.last().text.toStdString();
    QFile::remove(papFile + "x");
    EXPECT_FALSE(import.importFile(papFile));
    EXPECT_TRUE(ui.last().text.startsWith("ไม่พบแฟ้มรายการย่อย")) << ui.last().text.toStdString();

    EXPECT_EQ(rows("SELECT count(*) FROM pap_tran"), 0);
    EXPECT_EQ(rows("SELECT count(*) FROM pap_tr"), 0);
}

TEST_F(Import, AFailureHalfwayLeavesTheDatabaseAsItWasAndABackupIsMadeFirst) {
    SqlQuery(t.db(), "UPDATE pap_tran SET FIRST_NAME = 'อื่น'").exec();
    const QStringList before = state();
    // The last item of the file is refused: the requests and items before it were written.
    refuseWrites(t.db(), "no_item", "INSERT", "pap_tr", "รายการนี้รับไม่ได้",
                 "NEW.TRAN_NO = '99999-1-0000013"
                 "2'");
    ui.answer(QVariantMap{{"choice", "All"}});
    EXPECT_FALSE(import.importFile(papFile));
    EXPECT_EQ(ui.last().kind, "error");
    EXPECT_TRUE(ui.last().text.contains("รายการนี้รับไม่ได้")) << ui.last().text.toStdString();
    EXPECT_EQ(state(), before);
    allowWrites(t.db(), "no_item", "pap_tr");

    if (!onServer()) {
        // The copy made before the first write opens, with the state before.
        const QStringList copies = QFileInfo(t.path()).dir().entryList(
            {QFileInfo(t.path()).completeBaseName() + "-backup-*"});
        ASSERT_EQ(copies.size(), 1);
        {
            QSqlDatabase copy = QSqlDatabase::addDatabase("QSQLITE", "backup-check");
            copy.setDatabaseName(QFileInfo(t.path()).dir().filePath(copies[0]));
            ASSERT_TRUE(copy.open());
            EXPECT_EQ(dump(copy, "pap_tran", "TR_NO"), dump(t.db(), "pap_tran", "TR_NO"));
            copy.close();
        }
        QSqlDatabase::removeDatabase("backup-check");
        ui.answer(QVariantMap{{"choice", "All"}});
        ASSERT_TRUE(import.importFile(papFile));
        EXPECT_TRUE(ui.last().text.contains("สำรองฐานข้อมูลก่อน Import ไว้ที่ "))
            << ui.last().text.toStdString();
    }
}

TEST_F(Import, OtherKindsAreAddedReplacedOrSkippedByKey) {
    for (int i = 1; i <= 3; ++i)
        insertRow(t.db(), "refer_tran",
                  {{"TR_NO", QStringLiteral("R-%1").arg(i)},
                   {"ID_NO", "3500000000019"},
                   {"TR_DATE", "2024-06-14"},
                   {"TR_NOTE", QStringLiteral("ครั้งที่ %1").arg(i)}});
    const QString file = exportKind(ExchangeKind::Referral, {"R-1", "R-2", "R-3"});
    SqlQuery(t.db(), "DELETE FROM refer_tran WHERE TR_NO = 'R-1'").exec();
    SqlQuery(t.db(), "UPDATE refer_tran SET TR_NOTE = 'แก้ไข' WHERE TR_NO = 'R-2'").exec();

    ASSERT_TRUE(import.importFile(file));
    EXPECT_TRUE(ui.last().text.startsWith(
        "Import ข้อมูลเรียบร้อย\nเพิ่มใหม่ 1 ราย  แทนที่ข้อมูลเดิม 1 ราย  ข้ามข้อมูลที่ซ้ำเดิม 1 ราย"))
        << ui.last().text.toStdString();
    EXPECT_EQ(rows("SELECT count(*) FROM refer_tran"), 3);
    EXPECT_EQ(rows("SELECT count(*) FROM refer_tran WHERE TR_NOTE = 'ครั้งที่ 2'"), 1);

    ASSERT_FALSE(import.importFile(file));  // all the same now
    EXPECT_TRUE(ui.last().text.contains("เพิ่มใหม่ 0 ราย  แทนที่ข้อมูลเดิม 0 ราย  ข้ามข้อมูลที่ซ้ำเดิม 3 ราย"));
}

}  // namespace

namespace {

// velmora-admin import: the same import without a screen; killed while it writes, it leaves
// the database as it was.
TEST_F(Import, WithoutAScreenAndKilledMidway) {
    QProcess admin;
    admin.start(VELMORA_ADMIN_TOOL, {"import", t.path(), papFile, "--mode", "all"});
    ASSERT_TRUE(admin.waitForFinished(60000));
    const QString said = QString::fromUtf8(admin.readAllStandardOutput());
    ASSERT_EQ(admin.exitCode(), 0) << admin.readAllStandardError().toStdString();
    EXPECT_TRUE(said.contains("3 records: 0 new, 3 the same, 0 in conflict")) << said.toStdString();
    EXPECT_TRUE(said.contains("imported 3 records (6 items)")) << said.toStdString();

    // A file large enough to be caught while it is written: 20,000 requests with an item each.
    {
        Transaction tx(t.db());
        SqlQuery r(
            t.db(),
            "INSERT INTO pap_tran (TR_NO, HOSPITAL_CODE, FIRST_NAME) VALUES (?, '88888', 'ทดลอง')");
        SqlQuery i(t.db(),
                   "INSERT INTO pap_tr (TRAN_NO, TR_NO, TR_TYPE) VALUES (?, ?, 'SPECIMEN')");
        for (int n = 0; n < 20000; ++n) {
            const QString no = QStringLiteral("88888-1-%1").arg(n, 8, 10, QLatin1Char('0'));
            r.bindAt(0, no).exec();
            i.bindAt(0, QStringLiteral("88888-2-%1").arg(n, 8, 10, QLatin1Char('0')))
                .bindAt(1, no)
                .exec();
        }
        tx.commit();
    }
    QStringList keys;
    for (int n = 0; n < 20000; ++n)
        keys << QStringLiteral("88888-1-%1").arg(n, 8, 10, QLatin1Char('0'));
    const QString big = exportKind(ExchangeKind::Pap, keys);
    SqlQuery(t.db(), "DELETE FROM pap_tr WHERE TR_NO LIKE '88888-%'").exec();
    SqlQuery(t.db(), "DELETE FROM pap_tran WHERE TR_NO LIKE '88888-%'").exec();
    const QStringList before = state();

    // Cancelled in the progress window while it writes: everything undone, told plainly.
    ui.cancelProgressAfter = 0;
    ui.answer(QVariantMap{{"choice", "All"}});
    EXPECT_FALSE(import.importFile(big));
    EXPECT_EQ(ui.last().kind, "dlg1");
    EXPECT_EQ(ui.last().text, "ยกเลิกการ Import แล้ว ไม่มีข้อมูลใดถูกบันทึก");
    EXPECT_EQ(state(), before);

    admin.start(VELMORA_ADMIN_TOOL, {"import", t.path(), big, "--mode", "all"});
    ASSERT_TRUE(admin.waitForStarted());
    QString out;
    while (!out.contains("written ") && admin.waitForReadyRead(60000))
        out += QString::fromUtf8(admin.readAllStandardOutput());
    ASSERT_TRUE(out.contains("written ")) << out.toStdString();
    admin.kill();  // SIGKILL: no chance to tidy up
    admin.waitForFinished();
    EXPECT_NE(admin.exitStatus(), QProcess::NormalExit) << "the import ended before the kill";
    EXPECT_EQ(state(), before);
}

}  // namespace
