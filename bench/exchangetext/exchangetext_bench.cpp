// Times dataSetToFile and fileToMemData on a request export of realistic size: 100,000 requests
// (main file) and 20 items each (items file); then the same files read a record at a time, as an
// import and velmora-exchange read them, and velmora-exchange's to-csv and inspect in a process
// of their own for their peak memory, on these files and on a crafted request file whose text
// expands to 128 MB. Never run by ./test.
//
//   exchangetext_bench [--requests N] [--items-per-request N] [--dir FOLDER]
//
// VELMORA_BENCH_EXCHANGE names another velmora-exchange to measure (an older build).
#include <sys/resource.h>

#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "childrun.h"
#include "container/Container.h"
#include "container/ExchangeFile.h"
#include "exchange/ExchangeFileNames.h"
#include "exchange/TableText.h"
#include "exchange/TableTextReader.h"

namespace {

using namespace velmora::exchange;
using Steady = std::chrono::steady_clock;

// Adds the user and system CPU time of this process, whole seconds plus microseconds divided by
// 1e6, so the figure counts work on every thread rather than wall time.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Takes the wall clock and CPU reading when constructed, and print reports both as differences
// from then; each measured step makes its own const Stopwatch in a scope, and an outer one around
// several steps gives their total.
struct Stopwatch {
    Steady::time_point wall0 = Steady::now();
    double cpu0 = cpuSeconds();
    void print(const char* what) const {
        const double wall = std::chrono::duration<double>(Steady::now() - wall0).count();
        std::printf("  %-34s %7.2f s wall %7.2f s cpu\n", what, wall, cpuSeconds() - cpu0);
    }
};

// Fields below pick from these lists by row index modulo the list size, so names cycle through
// Thai and Latin text of varied length.
const QStringList kFirst = {"สมศรี", "มาลี", "บุญมี", "ประภา", "วันเพ็ญ", "Somsri", "จันทร์เพ็ญ"};
const QStringList kLast = {"ใจดี", "ศรีสุข", "วงศ์ใหญ่", "แก้วมณี", "Thongdee", "พึ่งบุญ"};
const QStringList kTitle = {"นาง", "นางสาว", "น.ส."};
// The empty last entry gives every fifth item (i % 5 == 4) an empty detail text.
const QStringList kDetail = {"ตกขาว", "มีเลือดออกผิดปกติ", "ยาเม็ดคุมกำเนิด", "ห่วงอนามัย", ""};

// Builds n PapTran rows whose every field is derived from the row index r, so the same n always
// gives the same table; for r = 0, TR_NO is "12345-1-00000001" (r + 1 padded to eight digits).
MemData requests(int n) {
    MemData t(LayoutId::PapTran);
    t.reserve(n);
    const QDate start(2009, 1, 1);
    for (int r = 0; r < n; ++r) {
        t.appendRow();
        const QString trNo = QStringLiteral("12345-1-%1").arg(r + 1, 8, 10, QLatin1Char('0'));
        t.setValue(r, "TR_NO", trNo);
        t.setValue(r, "PAP_NO", QStringLiteral("P52-%1").arg(r + 1));
        t.setValue(r, "HOSPITAL_CODE", "12345");
        // Dates cycle through the 365 days from 1 January 2009; the update time's hour runs 9 to
        // 16 and its minute r % 60.
        t.setValue(r, "OBTAIN_DATE", QDateTime(start.addDays(r % 365), QTime(0, 0)));
        t.setValue(r, "LAST_UPDATE",
                   QDateTime(start.addDays(r % 365), QTime(9 + r % 8, r % 60, 0)));
        t.setValue(r, "POP_NO", QStringLiteral("12345-1-P%1").arg(r));
        t.setValue(r, "FIRST_NAME", kFirst[r % kFirst.size()]);
        t.setValue(r, "LAST_NAME", kLast[r % kLast.size()]);
        t.setValue(r, "HN_NO", QString::number(400000 + r));
        // A "3" followed by 100000000000 + r * 7919 in 64 bits; r = 1 gives "3100000007919".
        t.setValue(r, "ID_NO", QStringLiteral("3%1").arg(qlonglong(100000000000LL + r * 7919LL)));
        // The day stays within 1 to 28, so every month and year from 1960 to 1989 gives a valid
        // date.
        t.setValue(r, "BIRTH_DATE",
                   QDateTime(QDate(1960 + r % 30, 1 + r % 12, 1 + r % 28), QTime(0, 0)));
        t.setValue(r, "AGE", 30 + r % 30);
        t.setValue(r, "ADDRESS",
                   QStringLiteral("%1/%2 ถนนสุขุมวิท ซอย %3").arg(r % 300).arg(r % 9).arg(r % 50));
        t.setValue(r, "MOO_NO", QString::number(r % 15));
        t.setValue(r, "AREA_CODE", "100101");
        t.setValue(r, "TEL_NO", "081-234-5678");
        t.setValue(r, "PREV_PAP", r % 2 ? "Y" : "N");
        t.setValue(r, "PERFORM_NAME", QStringLiteral("พยาบาลวิชาชีพ สมใจ"));
        t.setValue(r, "TITLE_NAME", kTitle[r % kTitle.size()]);
        t.setValue(r, "TITLE_CODE", "02");
        // Rows with r % 5 == 0 get a two-line text joined by CRLF, the others a null string; both
        // cases matter for the read-back comparison further down.
        t.setValue(r, "CLINICAL_DX", r % 5 ? QString() : QStringLiteral("ปากมดลูกอักเสบ\r\nมีตกขาว"));
        t.setValue(r, "LMP", "01/11/2009");
        t.setValue(r, "CREATE_DATE", "01/11/2009");
        t.setValue(r, "BIRTH_DAY", "01");
        t.setValue(r, "BIRTH_MONTH", "06");
        t.setValue(r, "BIRTH_YEAR", "2510");
        t.setValue(r, "BIRTH_STRING", "01/06/2510");
        t.setValue(r, "LMP_YEAR", 2552);
        t.setValue(r, "LAB_SHORT", QStringLiteral("ศูนย์วิทยาศาสตร์"));
        t.setValue(r, "HOSPITAL_NAME", QStringLiteral("โรงพยาบาลส่งเสริมสุขภาพตำบลบ้านใหม่"));
        t.setValue(r, "full_name",
                   kTitle[r % kTitle.size()] + kFirst[r % kFirst.size()] + QLatin1Char(' ') +
                       kLast[r % kLast.size()]);
        t.setValue(r, "full_addr",
                   QStringLiteral("%1/%2 ต.พระบรมมหาราชวัง อ.พระนคร จ.กรุงเทพมหานคร")
                       .arg(r % 300)
                       .arg(r % 9));
    }
    return t;
}

// Makes perRequest PapTr rows for each main row, linked by column 0 of that row, numbering items
// across the whole table with n.
MemData items(const MemData& main, int perRequest) {
    MemData t(LayoutId::PapTr);
    t.reserve(main.rowCount() * perRequest);
    int n = 0;
    for (int r = 0; r < main.rowCount(); ++r) {
        const QString trNo = main.value(r, 0).toString();
        for (int i = 0; i < perRequest; ++i, ++n) {
            t.appendRow();
            // Item numbers are n + 1 padded to nine digits: n = 0 gives "12345-1-T000000001".
            t.setValue(n, 0, QStringLiteral("12345-1-T%1").arg(n + 1, 9, 10, QLatin1Char('0')));
            t.setValue(n, 1, trNo);
            t.setValue(n, 2, QString::number(i % 12).rightJustified(2, QLatin1Char('0')));
            // Item positions 0 to 7 are SPEC, 8 to 13 CONTRA, and 14 onward HIS.
            t.setValue(n, 3, i < 8 ? "SPEC" : i < 14 ? "CONTRA" : "HIS");
            // Only positions 0, 7 and 14 (i % 7 == 0) get a note; the others leave column 4 unset.
            if (i % 7 == 0)
                t.setValue(n, 4, QStringLiteral("หมายเหตุ %1").arg(i));
            t.setValue(n, 5, i % 3 ? "" : "Y");
            t.setValue(n, 6, kDetail[i % kDetail.size()]);
        }
    }
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    int requestCount = 100000;
    int perRequest = 20;
    QString folder;
    // Options are read in pairs; an unknown flag is skipped with its value, a lone trailing
    // argument is ignored, and atoi turns a non-number into 0.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--requests"))
            requestCount = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--items-per-request"))
            perRequest = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--dir"))
            folder = QString::fromLocal8Bit(argv[i + 1]);
    }
    // The temporary folder, and so every file written into it, is removed on exit unless --dir
    // names a folder of its own.
    QTemporaryDir temp;
    if (folder.isEmpty())
        folder = temp.path();

    std::printf("building %d requests with %d items each...\n", requestCount, perRequest);
    const MemData main = requests(requestCount);
    const MemData sub = items(main, perRequest);
    const QString mainFile = QDir(folder).filePath("P12345-0912091530.pap");
    const QString itemsFile = itemsFilePath(mainFile);

    std::printf("write (DataSetToFile, main then items file):\n");
    {
        const Stopwatch all;
        {
            const Stopwatch s;
            dataSetToFile(main, mainFile, kExchangeKey);
            s.print("main file");
        }
        {
            const Stopwatch s;
            dataSetToFile(sub, itemsFile, kExchangeKey);
            s.print("items file");
        }
        all.print("total");
    }
    {
        // Timed alone to separate building the items table text from packing and writing it.
        const Stopwatch s;
        const std::vector<std::string> lines = dataSetToList(sub);
        s.print("of which items table text only");
    }

    MemData readMain(LayoutId::PapTran);
    MemData readItems(LayoutId::PapTr);
    std::printf("read (FileToMemData, main then items file):\n");
    {
        const Stopwatch all;
        {
            const Stopwatch s;
            fileToMemData(readMain, mainFile, kExchangeKey);
            s.print("main file");
        }
        {
            const Stopwatch s;
            fileToMemData(readItems, itemsFile, kExchangeKey);
            s.print("items file");
        }
        all.print("total");
    }
    {
        // The file is read before the stopwatch starts, so only turning lines into a table is
        // timed.
        std::vector<std::string> lines;
        fileToList(lines, itemsFile.toStdString(), kExchangeKey);
        const Stopwatch s;
        MemData t(LayoutId::PapTr);
        listToMemData(lines, t);
        s.print("of which items lines to table only");
    }

    // std::filesystem::file_size throws when the file is missing.
    const auto size = [](const QString& f) { return std::filesystem::file_size(f.toStdString()); };
    // The table text is built again only to report its length beside the packed file size.
    const std::string mainText = joinLines(dataSetToList(main));
    std::printf("main file:  %d records, %zu bytes of text in %ju bytes\n", readMain.rowCount(),
                mainText.size(), std::uintmax_t(size(mainFile)));
    const std::string itemsText = joinLines(dataSetToList(sub));
    std::printf("items file: %d records, %zu bytes of text in %ju bytes\n", readItems.rowCount(),
                itemsText.size(), std::uintmax_t(size(itemsFile)));
    // Line breaks are flattened and empty texts become NULL on the way: compare with what the
    // table text itself reads as.
    MemData expectedMain(LayoutId::PapTran);
    // The expected tables go through the same table-text round trip as the files, so the flattened
    // line breaks and null texts match.
    listToMemData(dataSetToList(main), expectedMain);
    MemData expectedItems(LayoutId::PapTr);
    listToMemData(dataSetToList(sub), expectedItems);
    // Row count is checked against the generated items as well, because comparing against
    // expectations alone would not catch a row lost in both.
    const bool same = readMain == expectedMain && readItems == expectedItems &&
                      readItems.rowCount() == sub.rowCount();
    std::printf("read back identically: %s\n", same ? "yes" : "NO");

    std::printf("read a record at a time (TableTextReader, as an import):\n");
    for (const auto& [what, file, layout] :
         {std::tuple("main file", mainFile, LayoutId::PapTran),
          std::tuple("items file", itemsFile, LayoutId::PapTr)}) {
        const Stopwatch s;
        TableTextReader reader(file, recordLayout(layout), kExchangeKey);
        MemData record(layout);
        long records = 0;
        // Each record is cleared after reading, so only one record is held at a time, as an import
        // holds it.
        while (reader.next(record)) {
            record.clear();
            ++records;
        }
        s.print(qPrintable(QStringLiteral("%1, %2 records").arg(what).arg(records)));
    }

    // A request file whose text is 128 MB: one request line, again and again.
    const std::string header = layoutHeaderLine(recordLayout(LayoutId::PapTran));
    // Element 1 of the main table text is the line repeated in the crafted file.
    const std::string line = dataSetToList(main)[1];
    std::string text = header + "\r\n";
    // Stops on the first line that reaches 128 << 20 = 134,217,728 bytes, so the text ends at most
    // one line over that.
    while (text.size() < (std::size_t{128} << 20))
        text += line + "\r\n";
    const QString crafted = QDir(folder).filePath("P99999-crafted.pap");
    writeFileBytes(crafted.toStdString(), packText(text, kExchangeKey));
    std::printf("crafted file: %zu bytes of text in %ju bytes\n", text.size(),
                std::uintmax_t(size(crafted)));
    // Frees the 128 MB buffer before the child processes are measured.
    text = std::string();

    const QByteArray other = qgetenv("VELMORA_BENCH_EXCHANGE");
    // An empty or unset variable falls back to the tool path built in.
    const std::string tool =
        other.isEmpty() ? std::string(VELMORA_EXCHANGE_TOOL) : other.toStdString();
    std::printf("velmora-exchange in a process of its own (%s):\n", tool.c_str());
    const std::string csv = QDir(folder).filePath("out.csv").toStdString();
    // Each run starts the tool as a child process and reports what describe makes of the run;
    // every to-csv run writes the same out.csv, overwriting it, and it is removed after the last.
    for (const auto& [what, arguments] :
         {std::pair("to-csv, main file",
                    std::vector<std::string>{"to-csv", mainFile.toStdString(), csv}),
          std::pair("to-csv, items file",
                    std::vector<std::string>{"to-csv", itemsFile.toStdString(), csv}),
          std::pair("inspect, items file",
                    std::vector<std::string>{"inspect", itemsFile.toStdString()}),
          std::pair("inspect, crafted 128 MB",
                    std::vector<std::string>{"inspect", crafted.toStdString()}),
          std::pair("to-csv, crafted 128 MB",
                    std::vector<std::string>{"to-csv", crafted.toStdString(), csv})}) {
        const velmora::bench::ChildRun run = velmora::bench::runChild(tool, arguments);
        std::printf("  %-26s %s\n", what, velmora::bench::describe(run).c_str());
    }
    std::filesystem::remove(csv);
    // Only a read-back mismatch fails the run; the timings never affect the exit code.
    return same ? 0 : 1;
}
