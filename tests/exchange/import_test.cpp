// The import: files read and checked before anything is written, requests and results
// classified and written in either mode, the other kinds by key, everything in one transaction
// after a backup.
#include "container/Container.h"
#include "container/ExchangeFile.h"
#include "exchange/ImportFileLogic.h"
#include "exchange/RecordExport.h"
#include "exchange/Screens.h"
#include "faults.h"
#include "frozenclock.h"
#include "platform/Errors.h"
#include "platform/Folders.h"
#include "platform/Progress.h"
#include "platform/SqlQuery.h"
#include "platform/Transaction.h"
#include "records/Database.h"
#include "scriptedinteraction.h"
#include "tablerows.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <new>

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
    ui.answerScreen<screens::ImportVerify>({ImportMode::New});
    ASSERT_TRUE(import.run());
    EXPECT_EQ(ui.shown[0].kind, "open");
    EXPECT_EQ(ui.shown[0].text, "Pap Export file (*.pap);;All file (*.*)");
    const Shown& verify = *std::find_if(ui.shown.begin(), ui.shown.end(),
                                        [](const Shown& s) { return s.kind == "screen"; });
    const screens::ImportVerify::Args counted =
        openedWith<screens::ImportVerify>(verify, "RequestImportVerify");
    EXPECT_EQ(counted.kind, ExchangeKind::Pap);
    EXPECT_EQ(counted.counts.total, 3);
    EXPECT_EQ(counted.counts.fresh, 1);
    EXPECT_EQ(counted.counts.same, 1);
    EXPECT_EQ(counted.counts.conflict, 1);
    EXPECT_NE(counted.records, nullptr);
    EXPECT_TRUE(ui.last().text.startsWith("Import ข้อมูล จำนวน 1 ราย  เรียบร้อยแล้ว"))
        << ui.last().text.toStdString();
    EXPECT_EQ(rows("SELECT count(*) FROM pap_tr WHERE TR_NO = '99999-1-00000003'"), 2);
    EXPECT_EQ(rows("SELECT count(*) FROM pap_tran WHERE FIRST_NAME = 'อื่น'"), 1);  // kept

    // The same file again, new records only: nothing to take.
    ui.answerScreen<screens::ImportVerify>({ImportMode::New});
    EXPECT_FALSE(import.importFile(papFile));
    EXPECT_EQ(ui.last().text, "ไม่มีข้อมูล Import ");

    // All records, twice: every request replaced with its items, the conflict too.
    for (int round = 0; round < 2; ++round) {
        ui.answerScreen<screens::ImportVerify>({ImportMode::All});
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
    ui.cancelScreen();
    EXPECT_FALSE(import.importFile(papFile));
    EXPECT_EQ(state(), changed);
    EXPECT_NE(state(), before);
}

// A result is the same as the stored one of its request when it has the same result number;
// another number is a conflict. Results have a verification screen of their own.
TEST_F(Import, ResultsAreCountedByTheirResultNumber) {
    for (int i = 1; i <= 3; ++i)
        insertRow(t.db(), "pap_lab",
                  {{"TRAN_NO", QStringLiteral("L-%1").arg(i)},
                   {"TR_NO", QStringLiteral("99999-1-0000000%1").arg(i)},
                   {"REPORT_DATE", "2024-06-12"}});
    const QString file = exportKind(ExchangeKind::Cyto,
                                    {"99999-1-00000001", "99999-1-00000002", "99999-1-00000003"});
    SqlQuery(t.db(), "DELETE FROM pap_lab WHERE TR_NO = '99999-1-00000001'").exec();
    SqlQuery(t.db(), "UPDATE pap_lab SET TRAN_NO = 'L-9' WHERE TR_NO = '99999-1-00000002'").exec();

    ui.answerScreen<screens::ImportVerify>({ImportMode::New});
    ASSERT_TRUE(import.importFile(file));
    const Shown& verify = *std::find_if(ui.shown.begin(), ui.shown.end(),
                                        [](const Shown& s) { return s.kind == "screen"; });
    const screens::ImportVerify::Args counted =
        openedWith<screens::ImportVerify>(verify, "ResultImportVerify");
    EXPECT_EQ(counted.kind, ExchangeKind::Cyto);
    EXPECT_EQ(counted.counts.fresh, 1);
    EXPECT_EQ(counted.counts.same, 1);
    EXPECT_EQ(counted.counts.conflict, 1);
    EXPECT_TRUE(ui.last().text.startsWith("Import ข้อมูล จำนวน 1 ราย  เรียบร้อยแล้ว"))
        << ui.last().text.toStdString();
    EXPECT_EQ(rows("SELECT count(*) FROM pap_lab WHERE TRAN_NO IN ('L-1', 'L-9', 'L-3')"), 3);
}

TEST_F(Import, FileNamesDecideTheKind) {
    const QString lower = QFileInfo(papFile).dir().filePath("p-lower.pap");
    ASSERT_TRUE(QFile::copy(papFile, lower));
    ASSERT_TRUE(QFile::copy(papFile + "x", lower + "x"));
    ui.answerScreen<screens::ImportVerify>({ImportMode::All});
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
        const char* message;    // the start of the error
        const char* says = "";  // what else it says
    };
    const auto fieldEnd = [](const std::string& line, int k) {  // past the k-th value's comma
        std::size_t at = 0;
        for (int i = 0; i < k; ++i)
            at = line.find("\",", at) + 2;
        return at;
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
        // Without its last values the request would be stored with them empty; imported in
        // all-records mode it would replace the one stored.
        {"P-short.pap", [&](auto& l) { l[2].resize(fieldEnd(l[2], 7)); }, "แฟ้ม ",
         "บรรทัดที่ 3 มีข้อมูล 7 ช่อง ไม่ตรงกับ 64 คอลัมน์ของบรรทัดแรก"},
        {"P-long.pap", [](auto& l) { l[1] += "\"x\","; }, "แฟ้ม ",
         "บรรทัดที่ 2 มีข้อมูล 65 ช่อง ไม่ตรงกับ 64 คอลัมน์ของบรรทัดแรก"},
        {"P-nul.pap", [&](auto& l) { l[3].insert(fieldEnd(l[3], 6) + 3, 1, '\0'); }, "แฟ้ม ",
         "บรรทัดที่ 4: FIRST_NAME มีอักขระควบคุมรหัส 0x00 ที่ตัวอักษรที่ 3"},
        {"P-escape.pap", [&](auto& l) { l[1].insert(fieldEnd(l[1], 7) + 1, 1, '\x1B'); }, "แฟ้ม ",
         "บรรทัดที่ 2: LAST_NAME มีอักขระควบคุมรหัส 0x1B ที่ตัวอักษรที่ 1"},
        {"P-number.pap", [](auto& l) { l[1].replace(1, 16, ""); }, "แฟ้ม ", "บรรทัดที่ 2 ไม่มี TR_NO"},
        {"P-twice.pap", [](auto& l) { l.push_back(l[1]); }, "แฟ้ม ",
         "มี TR_NO 99999-1-00000001 ซ้ำกันมากกว่าหนึ่งระเบียน (บรรทัดที่ 2 และ 5)"},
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
        EXPECT_TRUE(ui.last().text.contains(QString::fromUtf8(c.says)))
            << ui.last().text.toStdString();
    }

    // Files that are no exchange file of any good: named, and what is wrong with them said.
    const std::string good = readFileBytes(papFile.toStdString());
    std::string damaged = good;
    damaged[kHeaderSize + 30] = char(damaged[kHeaderSize + 30] ^ 0x21);
    std::string huge = good;  // a header announcing more text than any export holds
    for (int i = 0; i < 4; ++i)
        huge[8 + i] = char((std::uint32_t(kMaxTableText + 1) >> (8 * i)) & 0xFF);
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } files[] = {
        {"P-damaged.pap", damaged,
         "แฟ้ม %1 เสียหาย อ่านข้อมูลได้ไม่ครบถ้วน จึงไม่ได้นำเข้าข้อมูลใด "
         "กรุณาขอให้หน่วยที่ส่งแฟ้มส่งแฟ้มมาใหม่"},
        {"P-cut.pap", good.substr(0, 12), "แฟ้ม %1 เสียหาย"},
        {"P-huge.pap", huge,
         "แฟ้ม %1 มีข้อมูลเกินขนาดที่นำเข้าได้ (ข้อมูลในแฟ้มหนึ่งเมื่อขยายแล้ว"
         "ต้องไม่เกิน 1,073,741,824 ไบต์ หรือ 1 GiB) จึงไม่ได้นำเข้าข้อมูลใด"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const QString file = dir + "/" + f.name;
        writeFileBytes(file.toStdString(), f.bytes);
        listToFile(items, (file + "x").toStdString(), kExchangeKey);
        EXPECT_FALSE(import.importFile(file));
        EXPECT_EQ(ui.last().kind, "error");
        EXPECT_TRUE(ui.last().text.startsWith(
            QString::fromUtf8(f.message).arg(QDir::toNativeSeparators(file))))
            << ui.last().text.toStdString();
    }
    // Plain text, the size of a file on disk: a sparse file costs nothing to make.
    {
        const QString file = dir + "/P-plain-huge.pap";
        QFile plain(file);
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        ASSERT_TRUE(plain.resize(qint64(kMaxTableText) + 1));
        plain.close();
        listToFile(items, (file + "x").toStdString(), kExchangeKey);
        EXPECT_FALSE(import.importFile(file));
        EXPECT_TRUE(ui.last().text.contains("มีข้อมูลเกินขนาดที่นำเข้าได้"))
            << ui.last().text.toStdString();
        QFile::remove(file);
    }
    // A folder chosen as the file.
    ASSERT_TRUE(QDir(dir).mkdir("P-folder.pap"));
    listToFile(items, (dir + "/P-folder.papx").toStdString(), kExchangeKey);
    EXPECT_FALSE(import.importFile(dir + "/P-folder.pap"));
    EXPECT_EQ(ui.last().text, QDir::toNativeSeparators(dir + "/P-folder.pap") +
                                  " เป็นโฟลเดอร์ ไม่ใช่แฟ้มข้อมูล โปรดเลือกแฟ้ม");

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
    ui.answerScreen<screens::ImportVerify>({ImportMode::All});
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
        ui.answerScreen<screens::ImportVerify>({ImportMode::All});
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

// A lack of memory while an import writes is an error of the import, told as such: the
// transaction is undone and the program goes on.
TEST_F(Import, RunningOutOfMemoryIsAnErrorThatWritesNothing) {
    struct Exhausted : Progress {
        void begin(const QString&, qint64) override {}
        bool advance(qint64) override { throw std::bad_alloc(); }
    } exhausted;
    SqlQuery(t.db(), "UPDATE pap_tran SET FIRST_NAME = 'อื่น'").exec();
    const QStringList before = state();
    const ImportFiles files = readImportFiles(t.dm(), papFile, ExchangeKind::Pap);
    try {
        importRecords(t.dm(), files, ImportMode::All, exhausted);
        FAIL() << "no error";
    } catch (const VelmoraError& e) {
        EXPECT_EQ(e.message(), "หน่วยความจำของเครื่องไม่พอสำหรับ Import แฟ้ม " +
                                   QDir::toNativeSeparators(papFile) +
                                   " ไม่มีข้อมูลใดถูกบันทึก กรุณาปิดโปรแกรมอื่นแล้ว Import อีกครั้ง");
    }
    EXPECT_EQ(state(), before);
}

// The server ends the import's connection while it writes: the message names the lost
// connection, not the record that was being written, and the server has undone the write.
TEST_F(Import, ALostServerConnectionIsNamedNotTheRecordItWasWriting) {
    if (!onServer())
        GTEST_SKIP() << "a connection to a server";
    SqlQuery(t.db(), "UPDATE pap_tran SET FIRST_NAME = 'อื่น'").exec();
    const QStringList before = state();
    const qint64 pid = scalar(t.db(), "SELECT pg_backend_pid()").toLongLong();
    {
        QSqlDatabase other = Database::open(t.path(), "other");
        struct Terminator : Progress {
            QSqlDatabase other;
            qint64 pid;
            void begin(const QString&, qint64) override {}
            bool advance(qint64) override {
                if (pid == 0)
                    return true;
                SqlQuery(other, "SELECT pg_terminate_backend(?)").bind(pid).exec();
                // Gone once the server no longer lists it.
                for (int i = 0; i < 100 && scalar(other,
                                                  "SELECT count(*) FROM pg_stat_activity "
                                                  "WHERE pid = ?",
                                                  {pid})
                                                   .toInt() > 0;
                     ++i)
                    QThread::msleep(50);
                pid = 0;
                return true;
            }
        } terminator;
        terminator.other = other;
        terminator.pid = pid;
        {
            const ImportFiles files = readImportFiles(t.dm(), papFile, ExchangeKind::Pap);
            try {
                importRecords(t.dm(), files, ImportMode::All, terminator);
                FAIL() << "no error";
            } catch (const DbError& e) {
                EXPECT_TRUE(e.message().startsWith("การเชื่อมต่อกับฐานข้อมูลขาดหายระหว่าง Import แฟ้ม " +
                                                   QDir::toNativeSeparators(papFile) +
                                                   " ไม่มีข้อมูลใดถูกบันทึก"))
                    << e.message().toStdString();
                EXPECT_FALSE(e.message().contains("TR_NO")) << e.message().toStdString();
            }
        }
        EXPECT_EQ(dump(other, "pap_tran", "TR_NO") + dump(other, "pap_tr", "TRAN_NO"), before);
        other.close();
    }
    QSqlDatabase::removeDatabase("other");
}

// A file far larger than the memory the program may take is read, checked and written a record
// at a time: 60,000 requests, 40 MB of text, in a process allowed 200 MB of address space (it
// needs about 25 MB of memory; reading whole files, it took 330 MB and died).
TEST_F(Import, AFileLargerThanTheMemoryAllowedIsImportedARecordAtATime) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
    std::vector<std::string> lines;
    fileToList(lines, papFile.toStdString(), kExchangeKey);
    std::vector<std::string> many = {lines[0]};
    const int count = 60000;
    for (int n = 0; n < count; ++n)
        many.push_back(
            QStringLiteral("\"77777-1-%1").arg(n, 8, 10, QLatin1Char('0')).toStdString() +
            lines[1].substr(17));
    const QString big = QFileInfo(papFile).dir().filePath("P77777-big.pap");
    listToFile(many, big.toStdString(), kExchangeKey);
    std::vector<std::string> items;
    fileToList(items, (papFile + "x").toStdString(), kExchangeKey);
    listToFile({items[0]}, (big + "x").toStdString(), kExchangeKey);
    many.clear();

    // The records read are there to be shown, a page at a time, whichever page is asked for.
    {
        const ImportFiles files = readImportFiles(t.dm(), big, ExchangeKind::Pap);
        ASSERT_EQ(files.records->rowCount(), count);
        for (const int row : {45678, 0, 59999, 201})
            EXPECT_EQ(files.records->text(row, "TR_NO"),
                      QStringLiteral("77777-1-%1").arg(row, 8, 10, QLatin1Char('0')));
    }

    QProcess admin;
    admin.setProcessChannelMode(QProcess::MergedChannels);
    admin.start("/bin/sh", {"-c", "ulimit -v 200000; exec \"$0\" \"$@\"", VELMORA_ADMIN_TOOL,
                            "import", t.path(), big, "--mode", "new"});
    ASSERT_TRUE(admin.waitForFinished(300000));
    const QString said = QString::fromUtf8(admin.readAll());
    EXPECT_EQ(admin.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(admin.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("imported %1 records (0 items)").arg(count)))
        << said.toStdString();
    EXPECT_EQ(rows("SELECT count(*) FROM pap_tran WHERE TR_NO LIKE '77777-%'"), count);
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

    // Cancelled in the progress window while it reads (the button is looked at every 1,000
    // records read): the verification never opens, told plainly.
    ui.cancelProgressAfter = 0;
    ui.shown.clear();
    EXPECT_FALSE(import.importFile(big));
    EXPECT_EQ(ui.last().kind, "dlg1");
    EXPECT_EQ(ui.last().text, "ยกเลิกการ Import แล้ว ไม่มีข้อมูลใดถูกบันทึก");
    EXPECT_TRUE(std::none_of(ui.shown.begin(), ui.shown.end(),
                             [](const Shown& s) { return s.kind == "screen"; }));
    EXPECT_EQ(state(), before);
    // Cancelled while it writes (three requests are read without a look at the button, and the
    // first batch written is followed by one): everything undone.
    SqlQuery(t.db(), "UPDATE pap_tran SET FIRST_NAME = 'อื่น' WHERE TR_NO = '99999-1-00000002'")
        .exec();
    const QStringList changed = state();
    ui.answerScreen<screens::ImportVerify>({ImportMode::All});
    EXPECT_FALSE(import.importFile(papFile));
    EXPECT_EQ(ui.last().text, "ยกเลิกการ Import แล้ว ไม่มีข้อมูลใดถูกบันทึก");
    EXPECT_EQ(state(), changed);
    ui.cancelProgressAfter = -1;

    admin.start(VELMORA_ADMIN_TOOL, {"import", t.path(), big, "--mode", "all"});
    ASSERT_TRUE(admin.waitForStarted());
    QString out;
    while (!out.contains("written ") && admin.waitForReadyRead(60000))
        out += QString::fromUtf8(admin.readAllStandardOutput());
    ASSERT_TRUE(out.contains("written ")) << out.toStdString();
    admin.kill();  // SIGKILL: no chance to tidy up
    admin.waitForFinished();
    EXPECT_NE(admin.exitStatus(), QProcess::NormalExit) << "the import ended before the kill";
    EXPECT_EQ(state(), changed);
}

}  // namespace
