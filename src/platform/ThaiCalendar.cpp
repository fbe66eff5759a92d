/*
 * Converts between Christian-era QDate values and Thai texts: day/month/year strings with
 * Buddhist-era years, Thai month names, and quoted ISO literals for SQL. Parsing and the
 * birth-date checks throw ConversionError on non-numeric parts. Ages are plain differences of
 * calendar years.
 */
#include "ThaiCalendar.h"

#include "Errors.h"
#include "TextUtil.h"

#include <array>

namespace velmora {

namespace {

const std::array<const char*, 12> kMonthNames = {"มกราคม",  "กุมภาพันธ์", "มีนาคม",    "เมษายน",
                                                 "พฤษภาคม", "มิถุนายน",  "กรกฏาคม",  "สิงหาคม",
                                                 "กันยายน",  "ตุลาคม",   "พฤศจิกายน", "ธันวาคม"};

// October's abbreviation has no final stop; printed forms have always shown it so.
const std::array<const char*, 12> kShortMonthNames = {
    "ม.ค.", "ก.พ.", "มี.ค.", "เม.ย.", "พ.ค.", "มิ.ย.", "ก.ค.", "ส.ค.", "ก.ย.", "ต.ค", "พ.ย.", "ธ.ค."};

// Trims before parsing, so " 5 " gives 5; an empty or non-numeric text throws, quoting the
// untrimmed text.
int toWholeNumber(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

// Zero-pads each field: 2024, 3, 5 gives '2024-03-05' with its single quotes, ready to splice into
// SQL.
QString isoLiteral(int year, int month, int day) {
    return QStringLiteral("'%1-%2-%3'")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString thaiMonthName(int month) {
    if (month < 1 || month > 12)
        return {};
    return QString::fromUtf8(kMonthNames[month - 1]);
}

QString thaiShortMonthName(int month) {
    if (month < 1 || month > 12)
        return {};
    return QString::fromUtf8(kShortMonthNames[month - 1]);
}

// Only the emptiness of the text is looked at; the date always comes from d.
QString thaiDateText(const QString& text, const QDate& d) {
    if (text.isEmpty())
        return {};
    return thaiDateText(d);
}

QString thaiDateText(const QDate& d) {
    if (!d.isValid())
        return {};
    // 2024 gives 2567; rightJustified only pads, so a longer year is not cut.
    return d.toString(QStringLiteral("dd/MM/")) +
           QString::number(d.year() + kBuddhistEraOffset).rightJustified(4, QLatin1Char('0'));
}

QDateTime parseThaiDate(const QString& text) {
    const QString trimmed = text.trimmed();
    const auto fail = [&text]() {
        return ConversionError(QStringLiteral("'%1' is not a valid date").arg(text));
    };
    // Fixed positions: day at 0-1, month at 3-4, year at 6-9, so fewer than ten characters cannot
    // hold them.
    if (trimmed.size() < 10)
        throw fail();
    bool ok = false;
    int year = trimmed.mid(6, 4).toInt(&ok);
    if (!ok)
        throw fail();
    // 2567 becomes 2024; 2400 or below is taken as a Christian-era year.
    if (year > 2400)
        year -= kBuddhistEraOffset;
    // Day and month are read unchecked: a non-number gives 0, which makes QDate invalid and is
    // caught below.
    const QDate date(year, trimmed.mid(3, 2).toInt(), trimmed.left(2).toInt());
    if (!date.isValid() || trimmed[2] != QLatin1Char('/') || trimmed[5] != QLatin1Char('/'))
        throw fail();
    const QString rest = trimmed.mid(10).trimmed();
    if (rest.isEmpty())
        return QDateTime(date, QTime(0, 0));
    QTime time = QTime::fromString(rest, QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(rest, QStringLiteral("H:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(rest, QStringLiteral("H:mm"));
    if (!time.isValid())
        throw fail();
    return QDateTime(date, time);
}

QString thaiDateShort(const QDate& d) {
    if (!d.isValid())
        return {};
    return QStringLiteral("%1 %2 %3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(thaiShortMonthName(d.month()))
        .arg(d.year() + kBuddhistEraOffset);
}

QString thaiDateTimeShort(const QDateTime& dt) {
    if (!dt.isValid())
        return {};
    return thaiDateShort(dt.date()) + QLatin1Char(' ') +
           dt.time().toString(QStringLiteral("HH:mm"));
}

QString sqlDateLiteral(const QDate& d) {
    return isoLiteral(d.year(), d.month(), d.day());
}

QString sqlYearStartLiteral(const QDate& d) {
    return isoLiteral(d.year(), 1, 1);
}

QString sqlYearEndLiteral(const QDate& d) {
    return isoLiteral(d.year(), 12, 31);
}

QString birthDateText(const QString& day, const QString& month, const QString& year) {
    const QString dash = QStringLiteral("-");
    // Empty parts become a dash; a month outside 1..12 gives an empty name.
    const QString monthText = month.isEmpty() ? dash : thaiShortMonthName(toWholeNumber(month));
    return (day.isEmpty() ? dash : day) + QLatin1Char(' ') + monthText + QLatin1Char(' ') +
           (year.isEmpty() ? dash : year);
}

// Years only: d1 1 Jan 2024 and d2 31 Dec 1990 give 34.
int ageBetween(const QDate& d1, const QDate& d2) {
    return d1.year() - d2.year();
}

int yearsSinceBirthYear(int birthYear, const QDate& d) {
    return d.year() - birthYear;
}

// Age 30 in 2024 gives 1994 + 543 = 2537.
int birthYearFromAge(int age, const QDate& d) {
    return d.year() - age + kBuddhistEraOffset;
}

int birthDateFault(const QString& day, const QString& month, const QString& year) {
    int code = -1;
    const QString dayText = day.trimmed();
    const QString monthText = month.trimmed();
    const QString yearText = year.trimmed();
    // Empty parts count as 0 and skip their range test; filled non-numeric parts throw here.
    const int dayValue = dayText.isEmpty() ? 0 : toWholeNumber(dayText);
    const int monthValue = monthText.isEmpty() ? 0 : toWholeNumber(monthText);
    if (!dayText.isEmpty() && (dayValue < 1 || dayValue > 31))
        code = 1;
    // When both day and month are out of range, this later test makes the month fault the one
    // reported.
    if (!monthText.isEmpty() && (monthValue < 1 || monthValue > 12))
        code = 2;
    // The month-length tests need all three parts, so a partial date reports only the range
    // faults.
    if (dayText.isEmpty() || monthText.isEmpty() || yearText.isEmpty())
        return code;
    // The leap test needs the Christian year: 2567 gives 2024, a leap year, so 29 February passes.
    const int yearValue = toWholeNumber(yearText) - kBuddhistEraOffset;
    if ((monthValue == 2 || monthValue == 4 || monthValue == 6 || monthValue == 9 ||
         monthValue == 11) &&
        dayValue > 30)
        code = 1;
    if (monthValue == 2 && dayValue > (QDate::isLeapYear(yearValue) ? 29 : 28))
        code = 1;
    return code;
}

}  // namespace velmora
