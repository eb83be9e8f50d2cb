#pragma once
// Values of report expressions and their text forms. A value is a QVariant
// holding null, bool, qlonglong, double, QString, QDate, QTime or QDateTime.
// Dates and times also act as day numbers (whole days since 1899-12-30 plus
// the fraction of the day), so that the difference of two date-times is a
// number of days, as the program's shift and loan arithmetic expects.
// Texts meant for people follow the user's locale (QLocale()).

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>
#include <optional>

namespace platform::report {

// Ints of every width as qlonglong, floats as double, byte arrays as UTF-8
// text, anything else unchanged.
QVariant NormalizeValue(const QVariant& value);

bool IsNullValue(const QVariant& value);
bool IsNumberValue(const QVariant& value);   // integer or double
bool IsDateTimeValue(const QVariant& value); // QDate, QTime or QDateTime

// Day number of a date, time or date-time; numbers pass through.
std::optional<double> ToDays(const QVariant& value);
// The date-time of a day number; invalid outside the years 1 to 9999 (and
// for NaN), so that wild numbers never reach the calendar arithmetic.
QDateTime DateTimeFromDays(double days);
// b - a in days, counted on the calendar and the clock (no time zones), and
// exact to the millisecond: day numbers near 45000 would lose digits.
double DaysBetween(const QDateTime& a, const QDateTime& b);

// A number from a number, bool, date (as days) or numeric text; null is 0.
std::optional<double> ToNumber(const QVariant& value);
// Whole number (truncated toward zero); none for what is not a number and
// for numbers outside the 64-bit range (see FitsInteger).
std::optional<qlonglong> ToInteger(const QVariant& value);
// True when the whole part of x is a 64-bit integer.
bool FitsInteger(double x);
bool ToBool(const QVariant& value);
// Date-time of a date, time, date-time, day number or text in ISO form or
// the user's short date (and time) format.
std::optional<QDateTime> ToDateTime(const QVariant& value);

// The text shown for a value: numbers and dates in the user's locale.
QString ToText(const QVariant& value);

QString FloatToStr(double value);
QString DateToStr(const QDate& date);
QString TimeToStr(const QTime& time);
QString DateTimeToStr(const QDateTime& dateTime);

// Delphi-style number pattern: '0' and '#' digit places, '.' decimal point,
// ',' thousands, "E+00" exponent, quoted literals, "pos;neg;zero" sections.
QString FormatFloat(const QString& pattern, double value);
// Delphi-style date-time pattern: d dd ddd dddd ddddd dddddd m mm mmm mmmm
// yy yyyy h hh n nn s ss z zzz t tt c am/pm a/p, "/" ":" separators and
// quoted literals; m after h is minutes.
QString FormatDateTime(const QString& pattern, const QDateTime& value);

}  // namespace platform::report
