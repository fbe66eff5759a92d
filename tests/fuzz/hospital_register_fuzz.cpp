// Loads arbitrary bytes as a hospital register file into a database made once per process: the
// loader must report, never throw, and its counts must agree with the table. After each input the
// table goes back to the two hospitals it starts with, so that every input meets the same data.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "platform/SqlQuery.h"
#include "records/Database.h"
#include "setup/HospitalRegisterLoader.h"

namespace {

using namespace velmora;

void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

const char* const kResetHospitals[] = {
    "DELETE FROM id_hospital",
    "INSERT INTO id_hospital (CODE, NAME, TITLE, AREA, BED) VALUES "
    "('11111', 'เดิม', 'รพ.', '500101', 30), ('22222', 'เดิมสอง', 'รพ.สต.', '510101', NULL)",
};

int hospitals(const QSqlDatabase& db) {
    return scalar(db, QStringLiteral("SELECT count(*) FROM id_hospital")).toInt();
}

QSqlDatabase& database() {
    static QTemporaryDir dir;
    static QSqlDatabase db = [] {
        QSqlDatabase opened = Database::open(dir.filePath(QStringLiteral("pap.db")));
        // A scratch file: waiting for the disk on every commit would cost most of each run.
        SqlQuery(opened, QStringLiteral("PRAGMA synchronous = OFF")).exec();
        SqlQuery(opened, QStringLiteral("PRAGMA journal_mode = MEMORY")).exec();
        // The loader reads every area code for each file; three are enough to tell known from
        // unknown, and eight thousand would slow every run down.
        SqlQuery(opened, QStringLiteral("DELETE FROM id_area WHERE AREA_CODE NOT IN "
                                        "('500101', '500203', '510101')"))
            .exec();
        return opened;
    }();
    return db;
}

void resetHospitals() {
    for (const char* sql : kResetHospitals)
        SqlQuery(database(), QString::fromUtf8(sql)).exec();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    resetHospitals();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QSqlDatabase& db = database();
    const int before = hospitals(db);
    const HospitalLoadReport report = HospitalRegisterLoader(db).loadBytes(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    check(!report.text().isEmpty());
    if (report.ok()) {
        check(hospitals(db) == before + report.added);
        check(report.updated <= before);
        // Refused rows come in file order, each once, never the header.
        int last = 1;
        for (const HospitalLoadReport::Refused& r : report.refused) {
            check(r.line > last);
            last = r.line;
        }
    } else {
        check(report.added == 0 && report.updated == 0 && report.refused.isEmpty());
        check(hospitals(db) == before);
    }
    resetHospitals();
    return 0;
}
