// velmora-admin's output: every text written whole, and the progress of a long load seen by a
// pipe while it runs.
#include "AdminOutput.h"
#include "NewDatabase.h"
#include "platform/SqlQuery.h"
#include "records/Database.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <cstdio>

using namespace velmora;

namespace {

// A fictitious national ID: twelve digits made from `n`, then their check digit.
QString cid(int n) {
    const QString first = QStringLiteral("39%1").arg(n, 10, 10, QLatin1Char('0'));
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += first[i].digitValue() * (13 - i);
    return first + QString::number((11 - sum % 11) % 10);
}

// PERSON and HOME files of `women` women of house 1, exported in December 2026.
void writeExport(const QString& person, const QString& home, int women) {
    QByteArray text = "HOSPCODE|CID|HID|PRENAME|NAME|LNAME|SEX|BIRTH|TYPEAREA|DISCHARGE|D_UPDATE\n";
    for (int n = 1; n <= women; ++n)
        text += "10999|" + cid(n).toUtf8() + "|1|005|มาลี|ทดสอบ|2|19860412|1|9|20261201093000\n";
    QFile p(person);
    ASSERT_TRUE(p.open(QIODevice::WriteOnly));
    p.write(text);
    QFile h(home);
    ASSERT_TRUE(h.open(QIODevice::WriteOnly));
    h.write("HID|HOUSE|VILLAGE|TAMBON|AMPUR|CHANGWAT\n1|12/1|03|01|01|50\n");
}

}  // namespace

TEST(AdminOutput, ALineIsWrittenWholeWhateverItHolds) {
    const QString text = QStringLiteral("ค่า 12") + QChar(0) +
                         QStringLiteral("\x01ไม่ใช่วันที่ (line 7, column OBTAIN_DATE)");
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    writeLine(out, text);
    std::rewind(out);
    QByteArray written(1024, '\0');
    written.resize(qsizetype(std::fread(written.data(), 1, std::size_t(written.size()), out)));
    std::fclose(out);
    EXPECT_EQ(written, text.toUtf8() + '\n');
}

// A stored address holding a NUL, as another program may write one: the listed update reads on
// past it to the file's value and the next change.
TEST(AdminOutput, AnUpdateLineReadsOnPastANul) {
    QTemporaryDir dir;
    const QString db = dir.filePath("pap.db");
    makeNewDatabase(db);
    {
        QSqlDatabase c = Database::open(db, QStringLiteral("nul"));
        SqlQuery(c,
                 "INSERT INTO pop_tran (POP_NO, ID_NO, FIRST_NAME, LAST_NAME, ADDRESS, "
                 "LAST_UPDATE) VALUES ('1', ?, 'มาลี', 'ทดสอบ', ?, '2026-01-01 00:00:00')")
            .bind(cid(1))
            .bind(QStringLiteral("7") + QChar(0) + QStringLiteral("ก"))
            .exec();
        c.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("nul"));
    writeExport(dir.filePath("PERSON.txt"), dir.filePath("HOME.txt"), 1);

    QProcess admin;
    admin.start(VELMORA_ADMIN_TOOL, {"load-population", db, dir.filePath("PERSON.txt"),
                                     dir.filePath("HOME.txt"), "--dry-run"});
    ASSERT_TRUE(admin.waitForFinished(60000));
    ASSERT_EQ(admin.exitCode(), 0) << admin.readAllStandardError().toStdString();
    const QString said = QString::fromUtf8(admin.readAllStandardOutput());
    EXPECT_TRUE(said.contains(QStringLiteral("ADDRESS: 7") + QChar(0) +
                              QStringLiteral("ก → 12/1, MOO_NO: (ว่าง) → 3")))
        << said.toStdString();
}

// Written to a pipe (a job's log, a script), the lines that tell how far the load is arrive
// while it writes, not all at its end; killed then, it leaves the register as it was.
TEST(LoadPopulation, ItsProgressReachesAPipeWhileItWrites) {
    test::TestDb t;
    t.setUpSite();
    writeExport(t.dir() + "/PERSON.txt", t.dir() + "/HOME.txt", 30000);
    QProcess admin;
    admin.start(VELMORA_ADMIN_TOOL,
                {"load-population", t.path(), t.dir() + "/PERSON.txt", t.dir() + "/HOME.txt"});
    ASSERT_TRUE(admin.waitForStarted());
    QString out;
    while (!out.contains("written 10000") && admin.waitForReadyRead(60000))
        out += QString::fromUtf8(admin.readAllStandardOutput());
    ASSERT_TRUE(out.contains(QStringLiteral("เพิ่มใหม่ 30000 คน\n"))) << out.toStdString();
    ASSERT_TRUE(out.contains("written 10000")) << out.toStdString();
    admin.kill();
    admin.waitForFinished();
    EXPECT_NE(admin.exitStatus(), QProcess::NormalExit) << "the load ended before the kill";
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM pop_tran").toInt(), 0);
}

// A statement the database refuses is told in one line; the statement itself only with
// --verbose, after it.
TEST(AdminErrors, OneLineAndTheStatementOnlyWhenAskedFor) {
    test::TestDb t;
    t.setUpSite();
    // Another program renamed a column the report reads.
    SqlQuery(t.db(), "ALTER TABLE pap_lab RENAME COLUMN CATE TO CATE_GONE").exec();
    for (const bool verbose : {false, true}) {
        QProcess admin;
        QStringList args = {"report", t.path(), "pap_list1"};
        if (verbose)
            args.prepend("--verbose");
        admin.start(VELMORA_ADMIN_TOOL, args);
        ASSERT_TRUE(admin.waitForFinished(60000));
        EXPECT_EQ(admin.exitCode(), 1);
        const QStringList lines =
            QString::fromUtf8(admin.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.front().startsWith("velmora-admin: ")) << lines.front().toStdString();
        EXPECT_TRUE(lines.front().contains("cate", Qt::CaseInsensitive))
            << lines.front().toStdString();
        EXPECT_FALSE(lines.front().contains("SELECT")) << lines.front().toStdString();
        if (verbose)
            EXPECT_TRUE(lines.join('\n').contains("SELECT")) << lines.join('\n').toStdString();
        else
            EXPECT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    }
}
