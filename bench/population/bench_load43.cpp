// Times the load of a 43-file export of 100,000 persons (50,000 women of the target ages, the
// rest men) with 25,000 houses into a new SQLite register, then the same files again when every
// woman is already there, then a newer export that moves every woman to another house number.
//   bench_load43 [FOLDER]
// The database and the files are made in FOLDER (default: a temporary folder).
#include "platform/Clock.h"
#include "platform/Progress.h"
#include "platform/SqlQuery.h"
#include "population/PopulationFileLoader.h"
#include "records/DataModule.h"
#include "records/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

using namespace velmora;

namespace {

// Builds a 13-digit number: "59", n zero-padded to 10 digits, then a check digit from the first 12
// digits weighted 13 down to 2. For n = 0 the sum is 5·13 + 9·12 = 173, 173 % 11 = 8, and (11 − 8)
// % 10 = 3, giving 5900000000003.
QString cid(int n) {
    const QString first = QStringLiteral("59%1").arg(n, 10, 10, QLatin1Char('0'));
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += first[i].digitValue() * (13 - i);
    return first + QString::number((11 - sum % 11) % 10);
}

// Writes PERSON.txt and HOME.txt pipe-separated, each built whole in memory and written at once; a
// file that cannot be opened throws std::runtime_error, which nothing here catches.
void writeFiles(const QString& folder, int persons, int houses, const QString& updated,
                int houseOffset) {
    QFile person(folder + QStringLiteral("/PERSON.txt"));
    if (!person.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write PERSON");
    QByteArray out =
        "HOSPCODE|CID|PID|HID|PRENAME|NAME|LNAME|HN|SEX|BIRTH|MSTATUS|OCCUPATION_OLD|"
        "OCCUPATION_NEW|RACE|NATION|RELIGION|EDUCATION|FSTATUS|FATHER|MOTHER|COUPLE|"
        "VSTATUS|MOVEIN|DISCHARGE|DDISCHARGE|ABOGROUP|RHGROUP|LABOR|PASSPORT|TYPEAREA|"
        "D_UPDATE|TELEPHONE|MOBILE\r\n";
    for (int i = 0; i < persons; ++i) {
        // Even indexes are women, so 100,000 persons give 50,000.
        const bool woman = i % 2 == 0;
        const int year = 1966 + i % 36;  // 25 to 60 in 2026
        // HID i % houses + 1 puts four persons in each of 25,000 houses. BIRTH is year, month
        // 1+i%12 and day 1+i%28 run together, so i = 13 gives 19790214; D_UPDATE is updated and
        // the mobile is 08 then i in 8 digits.
        out += QStringLiteral(
                   "10999|%1|%2|%3|%4|สมหญิง%5|ทดสอบ%6||%7|%8%9%10|2|||||||||||||9||||||1|%11||08%"
                   "12\r\n")
                   .arg(cid(i))
                   .arg(i + 1)
                   .arg(i % houses + 1)
                   .arg(woman ? QStringLiteral("005") : QStringLiteral("003"))
                   .arg(i)
                   .arg(i % 997)
                   .arg(woman ? 2 : 1)
                   .arg(year)
                   .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                   .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                   .arg(updated)
                   .arg(i, 8, 10, QLatin1Char('0'))
                   .toUtf8();
    }
    person.write(out);
    QFile home(folder + QStringLiteral("/HOME.txt"));
    if (!home.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write HOME");
    out =
        "HOSPCODE|HID|HOUSE_ID|HOUSETYPE|ROOMNO|CONDO|HOUSE|SOISUB|SOIMAIN|ROAD|VILLANAME|"
        "VILLAGE|TAMBON|AMPUR|CHANGWAT|TELEPHONE|LATITUDE|LONGITUDE|D_UPDATE\r\n";
    // HOUSE is h + houseOffset, a slash, then h%7+1: offset 1 gives 1/1 up to 25000/..., offset
    // 100,001 gives 100001/1 onward, so no house number stays the same.
    for (int h = 0; h < houses; ++h)
        out += QStringLiteral("10999|%1||1|||%2/%3|||||%4|01|01|50||||20260101000000\r\n")
                   .arg(h + 1)
                   .arg(h + houseOffset)
                   .arg(h % 7 + 1)
                   .arg(h % 15 + 1, 2, 10, QLatin1Char('0'))
                   .toUtf8();
    home.write(out);
}

// Times one preview-and-write pass with a fresh loader: read+sort ends when preview returns, write
// is the rest, and std::clock adds this process's processor time.
void run(DataModule& dm, const QString& folder, const char* what) {
    QElapsedTimer t;
    t.start();
    const std::clock_t cpu = std::clock();
    PopulationFileLoader loader(dm);
    const PopulationLoadPreview p = loader.preview(folder + QStringLiteral("/PERSON.txt"),
                                                   folder + QStringLiteral("/HOME.txt"));
    const qint64 read = t.elapsed();
    SilentProgress silent;
    const PopulationLoadResult r = loader.write(p, silent);
    // The processor time beside the wall clock: on a shared machine the wall clock also counts
    // the time other programs had the processor.
    std::printf(
        "%-32s read+sort %6.2f s  write %6.2f s  total %6.2f s  (processor %6.2f s)  "
        "(new %d, updated %d, unchanged %d, skipped %d)\n",
        what, read / 1000.0, (t.elapsed() - read) / 1000.0, t.elapsed() / 1000.0,
        double(std::clock() - cpu) / CLOCKS_PER_SEC, r.added, r.updated, p.unchanged,
        p.skippedTotal());
    // Flushed so each line appears at once when output goes to a pipe or file.
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Clock::keepTimeZoneLoaded();
    QTemporaryDir temp;
    // An argument chooses the folder; otherwise the QTemporaryDir is used, which is deleted with
    // temp at exit.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.path();
    const QString dbPath = folder + QStringLiteral("/bench-load43.db");
    // Any database left from an earlier run is removed, so the first pass loads into an empty
    // register.
    QFile::remove(dbPath);
    {
        QSqlDatabase db = Database::open(dbPath, QStringLiteral("bench"));
        DataModule dm(db);
        // OrgCode 10999 is the HOSPCODE written in every file row.
        dm.site().writeInit({{InitColumn::OrgCode, QStringLiteral("10999")},
                             {InitColumn::OrgName, QStringLiteral("ทดสอบ")},
                             {InitColumn::OrgTitle, QStringLiteral("รพ.สต.")},
                             {InitColumn::AreaCode, QStringLiteral("500101")},
                             {InitColumn::MachineNo, QStringLiteral("1")},
                             {InitColumn::OrgCw, QStringLiteral("N")}});
        dm.site().reload();
        writeFiles(folder, 100'000, 25'000, QStringLiteral("20261201000000"), 1);
        run(dm, folder, "empty register");
        run(dm, folder, "all already there");
        // The same persons again with a later D_UPDATE and every house numbered from 100,001, for
        // the third pass.
        writeFiles(folder, 100'000, 25'000, QStringLiteral("20991201000000"), 100'001);
        run(dm, folder, "all there, every address newer");
    }
    // Runs after the block has destroyed db and dm, since Qt's removeDatabase expects no
    // QSqlDatabase still using the connection.
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return 0;
}
