/*
 * Identity checks that the request, VIA and population forms share. The pure verdicts (checkId,
 * birthDateFault, ageOn, farFromToday) decide. The leave-rules (leaveId, leaveBirthDayOrMonth,
 * leaveBirthYear, warnFarFromToday) call those verdicts, then show the shared Thai wording through
 * the Interaction and return where the focus should go. AgeEntry remembers the age the box was
 * entered with, so that only a changed age rewrites the birth year.
 */
#include "IdentityRules.h"

#include "CodeLists.h"
#include "platform/Errors.h"
#include "platform/Interaction.h"
#include "platform/TextUtil.h"
#include "platform/ThaiCalendar.h"

#include <cmath>
#include <cstdlib>

namespace velmora::identity {

namespace {
// Captions and wording kept in one place so every form's message reads the same.
const QString kIdCaption = QStringLiteral("เลขประจำตัวประชาชน");
const QString kBirthCaption = QStringLiteral("วันเดือนปีเกิด");
const QString kBirthText = QStringLiteral("วันเดือนปีเกิดไม่ถูกต้อง  โปรดตรวจสอบ");

// The platform's check, which throws for a part that is not a whole number.
int faultCode(const BirthDate& b) {
    // The platform's codes: 1 is a wrong day, 2 a wrong month, and any other code means no fault.
    return velmora::birthDateFault(b.day, b.month, b.year);
}
}  // namespace

// ---- national ID ----

QString idDigits(const QString& typed) {
    // Only ASCII 0-9 are kept, so "1-2345-67890-12-3" gives "1234567890123".
    QString digits;
    digits.reserve(typed.size());
    for (const QChar c : typed)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return digits;
}

IdVerdict checkId(const QString& id) {
    if (id.isEmpty())
        return IdVerdict::Empty;
    // Both tests are needed: "1-23456789012" has 13 characters but only 12 digits, so a dash or
    // blank anywhere gives NotThirteenDigits.
    if (id.size() != 13 || idDigits(id).size() != 13)
        return IdVerdict::NotThirteenDigits;
    return isValidNationalId(id) ? IdVerdict::Valid : IdVerdict::WrongCheckDigit;
}

bool idValid(const QString& id) {
    return checkId(id) == IdVerdict::Valid;
}

IdLeave leaveId(Interaction& ui, const QString& id) {
    switch (checkId(id)) {
        case IdVerdict::Empty:
            return IdLeave::Nothing;
        case IdVerdict::NotThirteenDigits:
            ui.errorBox(QStringLiteral("โปรดระบุเลขประจำตัวประชาชนให้ครบ 13 หลัก"));
            return IdLeave::Stay;
        case IdVerdict::WrongCheckDigit:
            // A wrong check digit is only warned of; the number is still linked below, as a valid
            // one would be.
            ui.messageBox(kIdCaption, QStringLiteral("เลขประจำตัวประชาชนไม่ถูกต้อง"),
                          MessageTone::Normal);
            return IdLeave::Link;
        case IdVerdict::Valid:
            break;
    }
    return IdLeave::Link;
}

// ---- title ----

QString titleName(CodeLists& codes, const QString& code) {
    return code.isEmpty() ? QString() : codes.list(CodeListId::Title).desc(code);
}

// ---- birth date ----

BirthFault birthDateFault(const BirthDate& b) {
    try {
        switch (faultCode(b)) {
            case 1:
                return BirthFault::Day;
            case 2:
                return BirthFault::Month;
            // Code 0 and every code other than 1 or 2 read as no fault.
            default:
                return BirthFault::None;
        }
    } catch (const ConversionError&) {
        // A part that is not a whole number makes the platform throw, and that is reported as
        // Unreadable rather than passed on.
        return BirthFault::Unreadable;
    }
}

std::optional<int> birthYear(const QString& text) {
    bool ok = false;
    // Blanks around the year are ignored; an empty or non-numeric year fails toInt and gives
    // nothing.
    const int year = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(year) : std::nullopt;
}

bool christianEraYear(int year) {
    // 1970 is below 2400 and so counts as a Christian-era year; 2520 does not.
    return year < kFirstBuddhistEraYear;
}

QString birthString(const BirthDate& b) {
    return birthDateText(b.day, b.month, b.year);
}

// ---- age ----

std::optional<int> ageOn(const QString& birthYearText, const QDate& day) {
    const std::optional<int> year = birthYear(birthYearText);
    if (!year || !day.isValid())
        return std::nullopt;
    // The Buddhist-era year is turned into a Christian-era year before counting whole calendar
    // years to `day`.
    return yearsSinceBirthYear(*year - kBuddhistEraOffset, day);
}

int birthYearForAge(int age, const QDate& day) {
    return velmora::birthYearFromAge(age, day);
}

bool ageAcceptable(double age) {
    return age >= 0 && age <= 200;
}

namespace {
std::optional<int> wholeAge(const QVariant& age) {
    if (age.isNull())
        return std::nullopt;
    bool ok = false;
    const double a = age.toDouble(&ok);
    // 35.0 is kept as 35, while 35.5, text or a null value give nothing.
    if (!ok || a != std::floor(a))
        return std::nullopt;
    return int(a);
}
}  // namespace

void AgeEntry::enter(const QVariant& age) {
    // A blank or fractional age counts as 0 on entry, so leaving with 0 or blank changes nothing.
    m_onEnter = wholeAge(age).value_or(0);
}

std::optional<int> AgeEntry::leave(const QVariant& age, const QDate& day) {
    const std::optional<int> a = wholeAge(age);
    if (!a || *a == m_onEnter || !day.isValid())
        return std::nullopt;
    // The new age becomes the baseline, so leaving the box again with it does not recompute the
    // year.
    m_onEnter = *a;
    return birthYearForAge(*a, day);
}

// ---- service date ----

bool farFromToday(const QDate& date, const QDate& today) {
    // The limit is strictly more than 365 days either way, and an invalid date on either side
    // never warns.
    return date.isValid() && today.isValid() && std::abs(date.daysTo(today)) > 365;
}

bool warnFarFromToday(Interaction& ui, const QString& caption, const QString& dateName,
                      const QDate& date, const QDate& today) {
    if (!farFromToday(date, today))
        return false;
    ui.messageBox(caption,
                  QStringLiteral("วันที่ในเครื่องของท่านปัจจุบัน เป็น วันที่ ") + thaiDateShort(today) +
                      QStringLiteral(" ถูกต้องหรือไม่ ถ้าถูกต้องแล้ว  โปรดตรวจสอบ") + dateName,
                  MessageTone::Normal);
    return true;
}

// ---- the birth date's leave-rules ----

BirthFocus leaveBirthDayOrMonth(Interaction& ui, const BirthDate& b) {
    int code = -1;
    try {
        code = faultCode(b);
    } catch (const ConversionError& e) {
        // The platform's own message and detail are shown, and the focus stays in the box.
        ui.errorBox(e.message(), e.detail());
        return BirthFocus::Stay;
    }
    if (code <= 0)
        return BirthFocus::None;
    ui.messageBox(kBirthCaption, kBirthText, MessageTone::Normal);
    // Code 1 sends the focus to the day box; any other positive code sends it to the month box.
    return code == 1 ? BirthFocus::Day : BirthFocus::Month;
}

BirthFocus leaveBirthYear(Interaction& ui, const BirthDate& b, const QDate& day,
                          const std::function<void(int age)>& setAge) {
    const BirthFocus focus = leaveBirthDayOrMonth(ui, b);
    // The age is set even when the day or month was just refused, and even for a Christian-era
    // year, which then gives an age of about six hundred.
    if (const std::optional<int> age = ageOn(b.year, day))
        setAge(*age);
    if (const std::optional<int> year = birthYear(b.year); year && christianEraYear(*year))
        ui.messageBox(kBirthCaption, kBirthText, MessageTone::Normal);
    return focus;
}

}  // namespace velmora::identity
