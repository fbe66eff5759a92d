// A woman's identity as every form that takes it checks it (the request, VIA and population
// forms): her national ID, her title, her birth date in its three parts, the age one gives the
// other, a year typed in the wrong era and a service date far from today. The verdicts are pure
// functions; the leave-rules speak through the Interaction passed in, in the one wording the forms
// share, and each form adds what is its own (where the focus goes, the date it counts her age
// on, the target group).
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace velmora {

class CodeLists;
class Interaction;

namespace identity {

// ---- national ID ----

// What is kept of a typed ID: its digits, without the dashes and blanks of the printed form.
QString idDigits(const QString& typed);

enum class IdVerdict { Empty, NotThirteenDigits, WrongCheckDigit, Valid };
IdVerdict checkId(const QString& id);
// Thirteen digits with the right check digit: the ID box is black, else red.
bool idValid(const QString& id);

// Leaving the ID box. Anything but thirteen digits is refused in the error box and the box keeps
// the focus (Stay); a wrong check digit is only warned of, and the number stays and her links
// are looked up (Link) as for a valid one.
enum class IdLeave { Nothing, Stay, Link };
IdLeave leaveId(Interaction& ui, const QString& id);

// ---- title ----

// TITLE_NAME for a TITLE_CODE: the title list's text; empty for no code or an unknown one.
QString titleName(CodeLists& codes, const QString& code);

// ---- birth date ----

// The three boxes as typed; the year in the Buddhist era. A year alone is a birth date too.
struct BirthDate {
    QString day, month, year;
};

// Day 1-31, month 1-12 and, when all three are there, the day within that month of that year
// (29 February only in a leap year). A part that is not a whole number is Unreadable.
enum class BirthFault { None, Day, Month, Unreadable };
BirthFault birthDateFault(const BirthDate& b);

// The birth year as a number; nothing for an empty or unreadable year.
std::optional<int> birthYear(const QString& text);

// A Buddhist-era birth year below 2400 is a Christian-era year typed by mistake: 1970 would make
// her some six hundred years old.
constexpr int kFirstBuddhistEraYear = 2400;
bool christianEraYear(int year);

// BIRTH_STRING: "5 มี.ค. 2520", "- - 2520" for a year alone. A month that is not a whole number
// throws ConversionError.
QString birthString(const BirthDate& b);

// ---- age ----

// Her age on `day` in calendar years from the Buddhist-era birth year (the day and month never
// count); nothing without a readable year or a valid day.
std::optional<int> ageOn(const QString& birthYearText, const QDate& day);
// The Buddhist-era birth year an age gives on `day`.
int birthYearForAge(int age, const QDate& day);
// An age the register keeps: 0 to 200 years. Saving refuses another (a Christian-era year
// gives some six hundred).
bool ageAcceptable(double age);

// The age box: an age typed over the one the box was entered with replaces the birth date by the
// year it gives.
class AgeEntry {
public:
    void enter(const QVariant& age);  // a whole age, else 0
    // Leaving the box with `age`: the Buddhist-era birth year it gives on `day` when it is a
    // whole number other than the one entered; nothing otherwise, and nothing without a valid
    // day (the birth date then stays as it was).
    std::optional<int> leave(const QVariant& age, const QDate& day);

private:
    int m_onEnter = 0;
};

// ---- service date ----

// A service date more than a year away from today, before or after: a mistyped year or a
// machine with the wrong date.
bool farFromToday(const QDate& date, const QDate& today);
// The warning of it, plain, under the form's caption; `dateName` names the form's date
// ("วันที่ป้ายเสมียร์"). True when it was shown.
bool warnFarFromToday(Interaction& ui, const QString& caption, const QString& dateName,
                      const QDate& date, const QDate& today);

// ---- the birth date's leave-rules ----

enum class BirthFocus { None, Stay, Day, Month };

// A form's own focus for what a leave-rule answered: its Focus names None, Stay, Day and Month.
template <class Focus>
Focus formFocus(BirthFocus focus) {
    switch (focus) {
        case BirthFocus::Stay:
            return Focus::Stay;
        case BirthFocus::Day:
            return Focus::Day;
        case BirthFocus::Month:
            return Focus::Month;
        case BirthFocus::None:
            break;
    }
    return Focus::None;
}

// Leaving the day or the month: a wrong day or month is warned of and its box takes the focus;
// an unreadable part is shown in the error box and the box keeps the focus.
BirthFocus leaveBirthDayOrMonth(Interaction& ui, const BirthDate& b);

// Leaving the birth year: the date checked as above, then her age on `day` handed to `setAge`
// (not without a year or a valid day), then a Christian-era year warned of.
BirthFocus leaveBirthYear(Interaction& ui, const BirthDate& b, const QDate& day,
                          const std::function<void(int age)>& setAge);

}  // namespace identity
}  // namespace velmora
