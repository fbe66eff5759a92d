// Thai calendar: Buddhist-era years, Thai month names, screen and SQL date texts, split birth
// dates, calendar-year ages and birth-date checks.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace velmora {

constexpr int kBuddhistEraOffset = 543;

QString thaiMonthName(int month);       // full name, empty outside 1..12
QString thaiShortMonthName(int month);  // abbreviated name, empty outside 1..12

// "dd/mm/yyyy" with the Buddhist-era year; empty when the field's text is empty.
QString thaiDateText(const QString& text, const QDate& d);
QString thaiDateText(const QDate& d);  // empty for a null date

// Reads "dd/mm/yyyy" (optionally followed by " hh:mm[:ss]"); a year above 2400 is Buddhist era.
// Throws ConversionError on an empty or malformed text.
QDateTime parseThaiDate(const QString& text);

// "dd mmm eeee": day, short Thai month, Buddhist-era year (read-only dates and printouts).
QString thaiDateShort(const QDate& d);
// "dd mmm eeee hh:mm".
QString thaiDateTimeShort(const QDateTime& dt);

// SQL date literals of this engine: the day itself, 1 January and 31 December of its year.
// Dates are stored as ISO text, so the literal is the ISO date in quotes. Prefer bound
// parameters; these exist for the few statements assembled from fixed pieces.
QString sqlDateLiteral(const QDate& d);
QString sqlYearStartLiteral(const QDate& d);
QString sqlYearEndLiteral(const QDate& d);

// Display text of a split birth date: "5 มี.ค. 2520", "- - 2520". A month that is not a whole
// number throws ConversionError.
QString birthDateText(const QString& day, const QString& month, const QString& year);

// Ages in calendar years only: the day and month never count.
int ageBetween(const QDate& d1, const QDate& d2);
int yearsSinceBirthYear(int birthYear, const QDate& d);  // Christian birth year
int birthYearFromAge(int age, const QDate& d);           // Buddhist-era birth year

// -1 valid, 1 bad day, 2 bad month (year in Buddhist era). Non-numeric parts throw.
int birthDateFault(const QString& day, const QString& month, const QString& year);

}  // namespace velmora
