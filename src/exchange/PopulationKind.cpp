// The women of a unit's area, named by their population number.
#include "ExchangeKinds.h"

#include "platform/Clock.h"
#include "platform/TextUtil.h"
#include "platform/ThaiCalendar.h"
#include "records/DataModule.h"
#include "records/PersonTexts.h"
#include "records/Schema.h"

namespace velmora::exchange {

namespace pop = db::pop_tran;

namespace {

// The age this year of a woman born in the Buddhist-era year `birthYear`; a birth year that is
// not a number counts as unknown, like an empty one (0).
int currentAge(const QString& birthYear, const QDate& today) {
    // The year is trimmed before parsing, so " 2530 " still counts. Text that is not a number
    // gives 0, like an empty year.
    bool ok = false;
    const int year = birthYear.trimmed().toInt(&ok);
    return ok ? birthYearFromAge(year, today) : 0;
}

// Looks up the area names, address, full name and current age for each row. The AreaCache
// reference is taken once for all rows. Clock::today() is asked again for every row.
void displayColumns(MemData& t, DataModule& dm) {
    const AreaCache& areas = dm.areas();
    for (int r = 0; r < t.rowCount(); ++r) {
        auto f = [&](const db::Column& column) { return t.text(r, column); };
        // The area code is read as text, so a NULL code is looked up as the empty text.
        const QString area = f(pop::AREA_CODE);
        t.setValue(r, QStringLiteral("tumbon"), areas.tumbon(area));
        t.setValue(r, QStringLiteral("amphor"), areas.amphor(area));
        t.setValue(r, QStringLiteral("changwat"), areas.changwat(area));
        t.setValue(r, QStringLiteral("full_addr"), markedAddress(areas, f(pop::ADDRESS), area));
        t.setValue(r, QStringLiteral("full_name"),
                   fullName(f(pop::TITLE_NAME), f(pop::FIRST_NAME), f(pop::LAST_NAME)));
        t.setValue(r, QStringLiteral("cal_age"), currentAge(f(pop::BIRTH_YEAR), Clock::today()));
    }
}

// Four cells per row, in the order of the four summary columns. They depend on full_name, cal_age
// and full_addr having been filled beforehand.
QVector<QStringList> summaryLines(const MemData& t, DataModule&) {
    QVector<QStringList> lines;
    for (int r = 0; r < t.rowCount(); ++r)
        lines << QStringList{t.text(r, pop::ID_NO), t.text(r, QStringLiteral("full_name")),
                             t.text(r, QStringLiteral("cal_age")),
                             t.text(r, QStringLiteral("full_addr"))};
    return lines;
}

// The page's current age, reckoned on the day of the listing.
SearchResult::Compute pageFields(DataModule&) {
    // Today is captured by value when pageFields is called. Every row of one listing then uses the
    // same day, even if the listing crosses midnight.
    const QDate today = Clock::today();
    return [today](SearchRow& row) {
        row.set(QStringLiteral("cal_age"), currentAge(row.text(pop::BIRTH_YEAR), today));
    };
}

}  // namespace

// 'O' is the first letter that maps a file to this kind. Having no verification, its import runs
// in ImportMode::All and reports added, replaced and skipped counts. It has no unit selection, and
// the summary columns start at 0, 28, 78 and 96, ending at 96+94 = 190.
ExchangeKindDefinition populationKind() {
    return {
        .kind = ExchangeKind::Population,
        .letter = 'O',
        .folderPrefix = QStringLiteral("Pap"),
        .main = LayoutId::PopTran,
        .items = std::nullopt,
        .description = QStringLiteral("population"),
        .displayColumns = displayColumns,
        .exportTable = {pop::table, pop::POP_NO, pop::POP_NO.qualified()},
        .exportSet = {.number = 2,
                      .caption = QStringLiteral("ชุดข้อมูลที่ 2 ประชากรในพื้นที่"),
                      .question = QStringLiteral("ต้องการ Export ข้อมูลประชากรในพื้นที่ จำนวน ")},
        .pageList = {QStringLiteral(
                         "POP_NO, TITLE_NAME, FIRST_NAME, LAST_NAME, ID_NO, BIRTH_STRING, "
                         "BIRTH_YEAR, EXPORT_DATE, SELECT_FLAG"),
                     {QStringLiteral("full_name"), QStringLiteral("cal_age")},
                     {{QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("full_name")},
                      {QStringLiteral("เลขประจำตัวประชาชน"), pop::ID_NO},
                      {QStringLiteral("วันเดือนปีเกิด"), pop::BIRTH_STRING},
                      {QStringLiteral("อายุปัจจุบัน"), QStringLiteral("cal_age")},
                      {QStringLiteral("วันที่ Export"), pop::EXPORT_DATE, true}},
                     pageFields},
        .summary =
            {
                .title = QStringLiteral("รายงานการ Export ข้อมูลประชากรในพื้นที่"),
                .unitWords = QStringLiteral("หน่วยป้ายเสมียร์ "),
                .columns =
                    {
                        {"เลขประจำตัวประชาชน", 0, 0, 28},
                        {"ชื่อ-นามสกุล", 0, 28, 50},
                        {"อายุปัจจุบัน", 0, 78, 18},
                        {"ที่อยู่", 0, 96, 94},
                    },
                .lines = summaryLines,
            },
        .import = {pop::POP_NO, std::nullopt},
    };
}

}  // namespace velmora::exchange
