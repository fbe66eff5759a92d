// velmora-exchange's record commands: to-csv and the records part of inspect, on files the
// library writes, and files the tool packs read back by the library.
#include "exchange/ExchangeFileNames.h"
#include "exchange/TableText.h"

#include "container/Container.h"
#include "container/ExchangeFile.h"
#include "platform/CsvTable.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QTemporaryDir>

namespace velmora::exchange {
namespace {

// Result of one tool run: status holds the exit code, or -1 when the process did not exit
// normally.
struct ToolRun {
    int status;
    QString output;  // with the error output after it
    QString errors;  // the error output alone
};

class ExchangeToolRecords : public ::testing::Test {
protected:
    // Runs the tool from the temporary folder, so relative file names in the arguments resolve
    // there. It waits at most 60000 ms. The error output is read once and placed both after the
    // standard output and on its own.
    ToolRun run(const QStringList& arguments) {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(QStringLiteral(VELMORA_EXCHANGE_TOOL), arguments);
        p.waitForFinished(60000);
        const QString errors = QString::fromUtf8(p.readAllStandardError());
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()) + errors, errors};
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    // Requests with Thai names, a comma and a quote, dates with and without a time, NULLs.
    static MemData requests() {
        // Four rows. TR_NO pads r + 1 to eight digits, so row 1 gets "12345-1-00000002".
        // OBTAIN_DATE is always midnight, and only the odd rows (1 and 3) get LAST_UPDATE; rows 0
        // and 2 leave it null.
        MemData t(LayoutId::PapTran);
        for (int r = 0; r < 4; ++r) {
            t.appendRow();
            t.setValue(r, "TR_NO", QStringLiteral("12345-1-%1").arg(r + 1, 8, 10, QChar('0')));
            t.setValue(r, "FIRST_NAME", QStringLiteral("สมศรี %1").arg(r));
            t.setValue(r, "ADDRESS", QStringLiteral("12/3, ซอย \"ก\""));
            t.setValue(r, "OBTAIN_DATE", QDateTime(QDate(2009, 12, 9 + r), QTime(0, 0)));
            if (r % 2)
                t.setValue(r, "LAST_UPDATE", QDateTime(QDate(2009, 12, 10), QTime(15, 30, 5)));
            t.setValue(r, "AGE", 35 + r);
            t.setValue(r, "LMP", "01/11/2009");
            t.setValue(r, "full_name", QStringLiteral("นางสมศรี ใจดี"));
        }
        return t;
    }

    QTemporaryDir dir;
};

TEST_F(ExchangeToolRecords, ToCsvGivesEveryValueOfTheFile) {
    const QString name =
        exchangeFileName(ExchangeKind::Pap, "12345", QDateTime(QDate(2009, 12, 9), QTime(15, 30)));
    dataSetToFile(requests(), path(name), kExchangeKey);
    MemData read(LayoutId::PapTran);
    // The expected values come from the library's own read-back, not from requests(), because
    // writing changes some values; the ADDRESS quote is checked below.
    fileToMemData(read, path(name), kExchangeKey);

    const ToolRun r = run({"to-csv", name, "out.csv"});
    ASSERT_EQ(r.status, 0) << r.output.toStdString();
    QFile f(path("out.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The CSV starts with the UTF-8 byte order mark; mid(3) drops its three bytes before parsing.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const CsvTable csv = parseCsv(QString::fromUtf8(bytes.mid(3)), "out.csv");
    const RecordLayout& layout = read.layout();
    ASSERT_EQ(csv.columns.size(), layout.columnCount());
    EXPECT_EQ(csv.columns.first(), "TR_NO");
    EXPECT_EQ(csv.columns.last(), "MANUAL_NO");
    ASSERT_EQ(csv.rows.size(), read.rowCount());
    for (int row = 0; row < read.rowCount(); ++row)
        for (int c = 0; c < layout.columnCount(); ++c) {
            const QVariant& v = read.value(row, c);
            const QVariant& got = csv.rows[row][c];
            EXPECT_EQ(got.isNull(), v.isNull()) << layout.column(c).name.toStdString();
            if (v.isNull())
                continue;
            // Dates show a time only when it is not midnight. OBTAIN_DATE 2009-12-09 00:00 gives
            // "2009-12-09", while LAST_UPDATE 15:30:05 gives "2009-12-10 15:30:05". Other columns
            // must match exchangeValueText.
            const QString expected =
                layout.column(c).kind == ColumnKind::Date
                    ? v.toDateTime().toString(v.toDateTime().time() == QTime(0, 0)
                                                  ? "yyyy-MM-dd"
                                                  : "yyyy-MM-dd HH:mm:ss")
                    : exchangeValueText(layout.column(c), v);
            EXPECT_EQ(got.toString(), expected) << layout.column(c).name.toStdString();
        }
    // The double quote written into ADDRESS comes back as a single quote, while the comma is kept.
    EXPECT_EQ(csv.rows[0][layout.indexOf("ADDRESS")].toString(), QStringLiteral("12/3, ซอย 'ก'"));
    EXPECT_EQ(csv.rows[1][layout.indexOf("LAST_UPDATE")].toString(), "2009-12-10 15:30:05");

    // The kind given by hand and an items file by its name.
    MemData items(LayoutId::PapTr);
    items.appendRow();
    items.setValue(0, "TRAN_NO", "I1");
    items.setValue(0, "TR_DETAIL", QStringLiteral("ตกขาว"));
    dataSetToFile(items, path("export.papx"), kExchangeKey);
    // The expected output lists all seven columns of the items layout, leaves the unset ones
    // empty, and ends each row with CR LF after the byte order mark.
    const ToolRun i = run({"to-csv", "--kind", "F", "export.papx", "items.csv"});
    ASSERT_EQ(i.status, 0) << i.output.toStdString();
    QFile fi(path("items.csv"));
    ASSERT_TRUE(fi.open(QIODevice::ReadOnly));
    EXPECT_EQ(fi.readAll(),
              QStringLiteral("\uFEFFTRAN_NO,TR_NO,TR_CODE,TR_TYPE,TR_NOTE,SELECT_FLAG,TR_DETAIL\r\n"
                             "I1,,,,,,ตกขาว\r\n")
                  .toUtf8());
}

TEST_F(ExchangeToolRecords, InspectShowsKindCountAndFirstRecords) {
    dataSetToFile(requests(), path("P12345-0912091530.pap"), kExchangeKey);
    // With --records 2 only the first two records are printed, so "record 3:" must be absent.
    // Record 2 is row 1, whose OBTAIN_DATE of 10 Dec 2009 inspect shows as 10/12/2009.
    const ToolRun r = run({"--records", "2", "inspect", "P12345-0912091530.pap"});
    ASSERT_EQ(r.status, 0) << r.output.toStdString();
    for (const QString& line :
         {QStringLiteral("kind:          P, Pap smear requests: pap_tran, 64 columns"),
          QStringLiteral("records:       4"),
          QStringLiteral("record 2:\n  TR_NO = 12345-1-00000002"),
          QStringLiteral("  FIRST_NAME = สมศรี 1"), QStringLiteral("  OBTAIN_DATE = 10/12/2009\n")})
        EXPECT_TRUE(r.output.contains(line)) << line.toStdString() << "\n"
                                             << r.output.toStdString();
    EXPECT_FALSE(r.output.contains("record 3:"));
}

// What an import refuses, to-csv refuses and inspect finds bad, on the error output with exit 1:
// a first line of another layout, a record line cut short, a container cut inside its header
// or with a damaged magic (not plain text, which a file starting with column names is).
TEST_F(ExchangeToolRecords, ToCsvAndInspectRefuseWhatAnImportRefuses) {
    dataSetToFile(requests(), path("P1.pap"), kExchangeKey);
    const std::string good = readFileBytes(path("P1.pap").toStdString());
    std::vector<std::string> lines = dataSetToList(requests());
    // This cuts the third line just after its last quote-comma pair, leaving one value short.
    // rfind finds the quote that closes the next-to-last value, and + 2 keeps that quote and the
    // comma: "a","b" becomes "a",.
    lines[2].resize(lines[2].rfind("\",\"") + 2);
    listToFile(lines, path("P-short.pap").toStdString(), kExchangeKey);
    // Keeps the first 15 bytes, fewer than the 21-byte header the expected message names.
    writeFileBytes(path("P-cut.pap").toStdString(), good.substr(0, 15));
    // Changes only the first five bytes of a good file, so nothing but the magic differs.
    writeFileBytes(path("P-magic.pap").toStdString(), "SPIS\x1B" + good.substr(5));
    const struct {
        QStringList file;  // and its options
        const char* why;
    } cases[] = {
        {{"--kind", "R", "P1.pap"}, "ไม่ใช่แฟ้มข้อมูล refer_tran"},
        {{"P-short.pap"}, "บรรทัดที่ 3 มีข้อมูล"},
        {{"P-cut.pap"}, "cut short inside its 21-byte header (15 bytes)"},
        {{"P-magic.pap"}, "Damaged exchange file header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.join(' ').toStdString());
        const ToolRun csv = run(QStringList{"to-csv"} + c.file + QStringList{"out.csv"});
        EXPECT_EQ(csv.status, 1);
        EXPECT_TRUE(csv.errors.contains(QString::fromUtf8(c.why))) << csv.output.toStdString();
        // out.csv must not exist after any refused case; because each case reuses the name, a file
        // left by an earlier case would fail every later one.
        EXPECT_FALSE(QFile::exists(path("out.csv")));
        const ToolRun look = run(QStringList{"inspect"} + c.file);
        EXPECT_EQ(look.status, 1);
        // inspect reports a bad file with a FAILED verdict on the error output and exit code 1.
        EXPECT_TRUE(look.errors.contains(QStringLiteral("verdict:       FAILED: ")))
            << look.output.toStdString();
        EXPECT_TRUE(look.errors.contains(QString::fromUtf8(c.why))) << look.output.toStdString();
    }
    // A file of plain table text is read as it is.
    writeFileBytes(path("P-plain.pap").toStdString(), joinLines(dataSetToList(requests())));
    const ToolRun plain = run({"inspect", "P-plain.pap"});
    EXPECT_EQ(plain.status, 0) << plain.output.toStdString();
    EXPECT_TRUE(plain.output.contains("records:       4")) << plain.output.toStdString();
    EXPECT_TRUE(plain.errors.isEmpty()) << plain.errors.toStdString();
}

TEST_F(ExchangeToolRecords, FileThePackCommandWritesReadsBackIdentically) {
    const MemData written = requests();
    writeFileBytes(path("text.txt").toStdString(), joinLines(dataSetToList(written)));
    ASSERT_EQ(run({"pack", "text.txt", "P1.pap"}).status, 0);
    MemData read(LayoutId::PapTran);
    fileToMemData(read, path("P1.pap"), kExchangeKey);
    MemData expected = written;
    // Only ADDRESS is adjusted; every other value, nulls included, must come back from the packed
    // file unchanged.
    for (int r = 0; r < expected.rowCount(); ++r)  // the quote the file cannot carry
        expected.setValue(r, "ADDRESS", QStringLiteral("12/3, ซอย 'ก'"));
    EXPECT_EQ(read, expected);
}

TEST_F(ExchangeToolRecords, ToCsvFailures) {
    dataSetToFile(requests(), path("P1.pap"), kExchangeKey);
    // Key 7 differs from kExchangeKey, so the read fails with exit 1 and writes no CSV.
    const ToolRun locked = run({"--key", "7", "to-csv", "P1.pap", "out.csv"});
    EXPECT_EQ(locked.status, 1);
    EXPECT_TRUE(locked.output.contains("File locked -- valid key required"));
    EXPECT_FALSE(QFile::exists(path("out.csv")));

    QFile::copy(path("P1.pap"), path("Z1.pap"));
    // Each of these is a usage error, which exits with 2 and prints the usage text, unlike the
    // failures above that exit with 1.
    for (const QStringList& args : {QStringList{"to-csv", "Z1.pap", "out.csv"},
                                    QStringList{"to-csv", "--kind", "X", "P1.pap", "out.csv"},
                                    QStringList{"to-csv", "--kind", "O", "--items", "P1.pap", "o"},
                                    QStringList{"to-csv", "P1.pap"}}) {
        const ToolRun r = run(args);
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.output.contains("usage:")) << r.output.toStdString();
    }
}

}  // namespace
}  // namespace velmora::exchange
