/*
 * Converts the values report expressions work with: NormalizeValue folds every integer type into
 * LongLong, floats into Double and bytes or characters into strings, and the predicates and
 * conversions here then switch on those types only. Dates and times map to day numbers counted
 * from 1899-12-30, the fraction being the time of day, and back again. Texts are written in the
 * current locale; FormatFloat and FormatDateTime print numbers and date-times through patterns
 * split into sections and parsed character by character.
 */
#include "platform/report/report_value.h"

#include <QLocale>
#include <cmath>

namespace platform::report {

namespace {

// Day 0; day 2 is 1900-01-01 and 0.5 is noon of day 0.
const QDate kDayZero(1899, 12, 30);
constexpr double kMsecsPerDay = 86400000.0;
// Day numbers of 0001-01-01 and of the day after 9999-12-31.
constexpr double kFirstDay = -693593.0;
// DateTimeFromDays accepts days in the half-open range from kFirstDay up to this value.
constexpr double kDayPastLast = 2958466.0;

// A date-time of the reports is a day of the calendar and a time on the
// clock, never a moment: no time zone takes part, so none is looked up
// (which costs a check of the zone file for every value made in local time)
// and no daylight-saving change moves a clock time.
QDateTime CalendarDateTime(const QDate& date, const QTime& time) { return QDateTime(date, time, Qt::UTC); }

// Omits the group separator, so 12345.5 prints as "12345.5" and not "12,345.5" in an English
// locale.
QLocale DisplayLocale() {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale;
}

// Qt's long time format may carry a time zone ("t"), which a plain time of
// day has not.
QString LongTimeFormat() {
  // The trim removes the space the zone letter leaves, e.g. "h:mm:ss AP t" becomes "h:mm:ss AP".
  QString format = QLocale().timeFormat(QLocale::LongFormat);
  format.remove(QLatin1Char('t'));
  return format.trimmed();
}

// The first character that is neither a letter nor a quote: "M/d/yy" gives '/', "dd.MM.yyyy" gives
// '.'; a space counts here, and '-' is used when the format has no such character.
QChar DateSeparator() {
  for (QChar c : QLocale().dateFormat(QLocale::ShortFormat))
    if (!c.isLetter() && c != QLatin1Char('\'')) return c;
  return QLatin1Char('-');
}

// Spaces are skipped as well, so "h:mm AP" gives ':'.
QChar TimeSeparator() {
  for (QChar c : QLocale().timeFormat(QLocale::ShortFormat))
    if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('\'')) return c;
  return QLatin1Char(':');
}

}  // namespace

// Invalid and null values both become an invalid QVariant, which IsNullValue recognises; a byte
// array is decoded as UTF-8 and a QChar becomes a one-character string.
QVariant NormalizeValue(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return QVariant();
  switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
      return QVariant(value.toLongLong());
    case QMetaType::Float: case QMetaType::Double:
      return QVariant(value.toDouble());
    case QMetaType::QByteArray:
      return QVariant(QString::fromUtf8(value.toByteArray()));
    case QMetaType::QChar:
      return QVariant(QString(value.toChar()));
    default:
      return value;
  }
}

bool IsNullValue(const QVariant& value) { return !value.isValid() || value.isNull(); }

// Only LongLong and Double count, so a value must pass through NormalizeValue first: a raw Int is
// not a number here.
bool IsNumberValue(const QVariant& value) {
  const int type = value.typeId();
  return type == QMetaType::LongLong || type == QMetaType::Double;
}

bool IsDateTimeValue(const QVariant& value) {
  const int type = value.typeId();
  return type == QMetaType::QDate || type == QMetaType::QTime || type == QMetaType::QDateTime;
}

// A date gives whole days, a time a fraction (06:00 gives 0.25), a date-time both: 1900-01-01
// 12:00 gives 2.5. Other types go to ToNumber, which sends dates back here, so the two never call
// each other for the same type.
std::optional<double> ToDays(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::QDate:
      return static_cast<double>(kDayZero.daysTo(value.toDate()));
    case QMetaType::QTime:
      return value.toTime().msecsSinceStartOfDay() / kMsecsPerDay;
    case QMetaType::QDateTime: {
      const QDateTime dt = value.toDateTime();
      return kDayZero.daysTo(dt.date()) + dt.time().msecsSinceStartOfDay() / kMsecsPerDay;
    }
    default:
      return ToNumber(value);
  }
}

// The negated test also rejects NaN. floor keeps the time positive for negative days: -0.25 gives
// whole -1 and 0.75, i.e. 1899-12-29 18:00.
QDateTime DateTimeFromDays(double days) {
  if (!(days >= kFirstDay && days < kDayPastLast)) return QDateTime();
  const double whole = std::floor(days);
  qint64 msecs = std::llround((days - whole) * kMsecsPerDay);
  qint64 day = static_cast<qint64>(whole);
  // Rounding to milliseconds can reach a full day (a fraction of 0.9999999999 rounds to 86400000),
  // which is carried into the next day at 00:00, since QTime accepts no such value.
  if (msecs >= static_cast<qint64>(kMsecsPerDay)) {
    msecs -= static_cast<qint64>(kMsecsPerDay);
    ++day;
  }
  return CalendarDateTime(kDayZero.addDays(day), QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}

// The result is b minus a in days: a at 18:00 and b at 06:00 the next day give days 1, msecs
// -43200000, total 43200000, i.e. 0.5.
double DaysBetween(const QDateTime& a, const QDateTime& b) {
  const qint64 days = a.date().daysTo(b.date());
  const qint64 msecs = b.time().msecsSinceStartOfDay() - a.time().msecsSinceStartOfDay();
  qint64 total;
  // Dates millions of years apart do not fit in milliseconds; days do.
  if (__builtin_mul_overflow(days, static_cast<qint64>(kMsecsPerDay), &total) ||
      __builtin_add_overflow(total, msecs, &total))
    return static_cast<double>(days) + msecs / kMsecsPerDay;
  return total / kMsecsPerDay;
}

// Null and blank strings give 0 and Bool gives 1 or 0. A string is read in C form first ("1.5"),
// then in the current locale ("1,5" in a German locale); text neither can read gives nullopt.
std::optional<double> ToNumber(const QVariant& value) {
  if (IsNullValue(value)) return 0.0;
  switch (value.typeId()) {
    case QMetaType::Bool:
      return value.toBool() ? 1.0 : 0.0;
    case QMetaType::LongLong:
      return static_cast<double>(value.toLongLong());
    case QMetaType::Double:
      return value.toDouble();
    case QMetaType::QDate: case QMetaType::QTime: case QMetaType::QDateTime:
      return ToDays(value);
    case QMetaType::QString: {
      const QString text = value.toString().trimmed();
      if (text.isEmpty()) return 0.0;
      bool ok = false;
      double number = text.toDouble(&ok);  // C form first: templates are written so
      if (!ok) number = QLocale().toDouble(text, &ok);
      if (ok) return number;
      return std::nullopt;
    }
    default: {
      bool ok = false;
      const double number = value.toDouble(&ok);
      if (ok) return number;
      return std::nullopt;
    }
  }
}

bool FitsInteger(double x) {
  // -2^63 <= x < 2^63 (no double lies between -2^63 - 1 and -2^63); NaN
  // fails both comparisons.
  return x >= -9223372036854775808.0 && x < 9223372036854775808.0;
}

// A LongLong is returned directly, because going through a double would lose digits beyond 2^53.
// Others truncate toward zero: 2.9 gives 2, -2.9 gives -2; non-numeric text and values outside the
// qlonglong range give nullopt.
std::optional<qlonglong> ToInteger(const QVariant& value) {
  if (value.typeId() == QMetaType::LongLong) return value.toLongLong();
  const auto number = ToNumber(value);
  if (!number || !FitsInteger(*number)) return std::nullopt;
  return static_cast<qlonglong>(std::trunc(*number));
}

// "true" and "false" are matched in any case; other strings go through ToNumber, so "0" is false,
// "2" true and "abc" false.
bool ToBool(const QVariant& value) {
  if (IsNullValue(value)) return false;
  if (value.typeId() == QMetaType::Bool) return value.toBool();
  if (value.typeId() == QMetaType::QString) {
    const QString text = value.toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
  }
  const auto number = ToNumber(value);
  return number && *number != 0;
}

// A string is tried as ISO date-time, ISO date, locale short date-time, locale short date, then
// ISO time; the first valid reading wins, and a time alone lands on day zero.
std::optional<QDateTime> ToDateTime(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::QDate:
      return CalendarDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QTime:
      return CalendarDateTime(kDayZero, value.toTime());
    case QMetaType::QDateTime:
      return value.toDateTime();
    case QMetaType::QString: {
      const QString text = value.toString().trimmed();
      QDateTime dt = QDateTime::fromString(text, Qt::ISODate);
      if (dt.isValid()) return dt;
      const QDate date = QDate::fromString(text, Qt::ISODate);
      if (date.isValid()) return CalendarDateTime(date, QTime(0, 0));
      const QLocale locale;
      dt = locale.toDateTime(text, QLocale::ShortFormat);
      if (dt.isValid()) return dt;
      const QDate local = locale.toDate(text, QLocale::ShortFormat);
      if (local.isValid()) return CalendarDateTime(local, QTime(0, 0));
      const QTime time = QTime::fromString(text, Qt::ISODate);
      if (time.isValid()) return CalendarDateTime(kDayZero, time);
      return std::nullopt;
    }
    default:
      // Null gives day zero at midnight; numbers are day numbers (2.5 gives 1900-01-01 12:00), and
      // those outside DateTimeFromDays' range give nullopt.
      if (IsNullValue(value)) return CalendarDateTime(kDayZero, QTime(0, 0));
      if (const auto days = ToNumber(value)) {
        const QDateTime dt = DateTimeFromDays(*days);
        if (dt.isValid()) return dt;
      }
      return std::nullopt;
  }
}

// Up to 15 significant digits, so 0.1 + 0.2 prints "0.3"; with 'g' very large or small values
// switch to exponent form.
QString FloatToStr(double value) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  return DisplayLocale().toString(value, 'g', 15);
}

QString DateToStr(const QDate& date) { return QLocale().toString(date, QLocale::ShortFormat); }

QString TimeToStr(const QTime& time) { return QLocale().toString(time, LongTimeFormat()); }

// A date-time at exactly midnight prints as the date alone, so values that came from a QDate show
// no time.
QString DateTimeToStr(const QDateTime& dateTime) {
  if (dateTime.time() == QTime(0, 0)) return DateToStr(dateTime.date());
  return DateToStr(dateTime.date()) + QLatin1Char(' ') + TimeToStr(dateTime.time());
}

// Bool prints capitalised; LongLong uses QString::number, so integers show no group separators
// whatever the locale.
QString ToText(const QVariant& value) {
  if (IsNullValue(value)) return QString();
  switch (value.typeId()) {
    case QMetaType::Bool:
      return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::LongLong:
      return QString::number(value.toLongLong());
    case QMetaType::Double:
      return FloatToStr(value.toDouble());
    case QMetaType::QDate:
      return DateToStr(value.toDate());
    case QMetaType::QTime:
      return TimeToStr(value.toTime());
    case QMetaType::QDateTime:
      return DateTimeToStr(value.toDateTime());
    default:
      return NormalizeValue(value).toString();
  }
}

// ---------------------------------------------------------------- FormatFloat

namespace {

// Splits a pattern at ';' outside quotes.
QStringList SplitSections(const QString& pattern) {
  QStringList sections;
  QString current;
  QChar quote;
  // Quotes stay in the section text for ParseNumberPattern to read: "0;'a;b'" gives "0" and
  // "'a;b'". An unclosed quote runs to the end, and there is always at least one section, so
  // sections[0] always exists.
  for (QChar c : pattern) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
      current += c;
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      quote = c;
      current += c;
    } else if (c == QLatin1Char(';')) {
      sections << current;
      current.clear();
    } else {
      current += c;
    }
  }
  sections << current;
  return sections;
}

// One piece of a number pattern: a digit place ('0' or '#') or literal text.
struct Piece {
  QChar place;  // '0', '#' or null for literal
  QString literal;
};

// grouping is set by a ',' anywhere before the point; its position is not kept.
struct NumberPattern {
  QString prefix, suffix;
  std::vector<Piece> integer, fraction;
  bool grouping = false;
  bool hasPoint = false;
  bool exponent = false;
  bool exponentPlus = false;
  QChar exponentLetter;
  int exponentDigits = 0;
};

bool IsPlace(QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#'); }

// The parts advance Prefix, Integer at the first digit place, Fraction after '.', Exponent after
// E+ or E-, and Suffix at the first literal after the exponent digits. Text between digit places
// waits in pendingLiteral and is attached only when another place follows: "$#,##0.00 USD" gives
// prefix "$", four integer places with grouping, two fraction places and suffix " USD".
NumberPattern ParseNumberPattern(const QString& section) {
  NumberPattern p;
  enum { Prefix, Integer, Fraction, Exponent, Suffix } part = Prefix;
  QString pendingLiteral;
  auto flushLiteral = [&](std::vector<Piece>& into) {
    if (!pendingLiteral.isEmpty()) into.push_back({QChar(), pendingLiteral});
    pendingLiteral.clear();
  };
  for (int i = 0; i < section.size(); ++i) {
    const QChar c = section[i];
    QString literal;
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      // An unclosed quote takes the rest of the section as literal text.
      const int end = section.indexOf(c, i + 1);
      literal = section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1);
      i = end < 0 ? section.size() : end;
    } else if (IsPlace(c)) {
      if (part == Prefix) part = Integer;
      if (part == Integer) {
        flushLiteral(p.integer);
        p.integer.push_back({c, QString()});
      } else if (part == Fraction) {
        flushLiteral(p.fraction);
        p.fraction.push_back({c, QString()});
      } else if (part == Exponent) {
        ++p.exponentDigits;
      } else {
        // Once in the suffix, '0' and '#' are plain characters.
        p.suffix += c;
      }
      continue;
    } else if (c == QLatin1Char('.') && (part == Prefix || part == Integer)) {
      flushLiteral(p.integer);
      p.hasPoint = true;
      part = Fraction;
      continue;
    } else if (c == QLatin1Char(',') && (part == Prefix || part == Integer)) {
      p.grouping = true;
      continue;
    } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && (part == Integer || part == Fraction) &&
               i + 1 < section.size() &&
               (section[i + 1] == QLatin1Char('+') || section[i + 1] == QLatin1Char('-'))) {
      flushLiteral(part == Integer ? p.integer : p.fraction);
      p.exponent = true;
      p.exponentLetter = c;
      p.exponentPlus = section[i + 1] == QLatin1Char('+');
      ++i;
      part = Exponent;
      continue;
    } else {
      literal = c;
    }
    switch (part) {
      case Prefix: p.prefix += literal; break;
      case Integer: case Fraction: pendingLiteral += literal; break;
      case Exponent: case Suffix: part = Suffix; p.suffix += literal; break;
    }
  }
  // Literal text after the last digit place belongs to the suffix.
  p.suffix = pendingLiteral + p.suffix;
  return p;
}

// value is not negative here; FormatFloat passes the magnitude and adds any sign itself.
QString FormatWithPattern(const NumberPattern& p, double value) {
  const QLocale locale;
  int maxDecimals = 0;
  for (const Piece& piece : p.fraction)
    if (!piece.place.isNull()) ++maxDecimals;
  int exponent = 0;
  // The exponent leaves `lead` integer digits in the mantissa: 12345 with "0.00E+00" gives
  // exponent 4 and mantissa 1.2345, printed "1.23E+04".
  if (p.exponent && value != 0) {
    int intPlaces = 0;
    for (const Piece& piece : p.integer)
      if (!piece.place.isNull()) ++intPlaces;
    const int lead = std::max(intPlaces, 1);
    exponent = static_cast<int>(std::floor(std::log10(value))) - (lead - 1);
    double mantissa = value / std::pow(10.0, exponent);
    const double scale = std::pow(10.0, maxDecimals);
    // 9.996 with two decimals would round to 10.00, so the exponent rises to 1 and the mantissa
    // 0.9996 prints as "1.00".
    if (std::round(mantissa * scale) / scale >= std::pow(10.0, lead)) {  // 9.99 rounded up to 10
      ++exponent;
      mantissa /= 10;
    }
    value = mantissa;
  }
  const QString fixed = QString::number(value, 'f', maxDecimals);
  const int point = fixed.indexOf(QLatin1Char('.'));
  QString intDigits = point < 0 ? fixed : fixed.left(point);
  QString fracDigits = point < 0 ? QString() : fixed.mid(point + 1);
  // A lone zero is cleared so '#' places show nothing: 0.5 with "#.##" prints ".5".
  if (intDigits == QLatin1String("0")) intDigits.clear();

  // Integer part: digits fill the places from the right; extra digits go
  // before the leftmost place; '0' places without a digit show 0.
  QString integer;
  // Places and literals between them are ignored apart from the count of '0' places, which sets
  // the minimum number of digits; digits are grouped by three from the right, e.g. 1234567 with
  // "#,##0" gives "1,234,567" in an English locale, and 0 gives "0".
  if (p.grouping) {
    int zeros = 0;
    for (const Piece& piece : p.integer)
      if (piece.place == QLatin1Char('0')) ++zeros;
    while (intDigits.size() < zeros) intDigits.prepend(QLatin1Char('0'));
    for (int i = intDigits.size() - 3; i > 0; i -= 3) intDigits.insert(i, locale.groupSeparator());
    integer = intDigits;
  } else {
    // Places take one digit each from the right and the leftmost place takes everything left:
    // 12345 with "00-00" gives "123-45".
    int next = intDigits.size() - 1;
    int leftmostPlace = -1;
    for (int i = 0; i < static_cast<int>(p.integer.size()); ++i)
      if (!p.integer[i].place.isNull()) {
        leftmostPlace = i;
        break;
      }
    for (int i = static_cast<int>(p.integer.size()) - 1; i >= 0; --i) {
      const Piece& piece = p.integer[i];
      if (piece.place.isNull()) {
        integer.prepend(piece.literal);
        continue;
      }
      if (i == leftmostPlace && next >= 0) {
        integer.prepend(intDigits.left(next + 1));
        next = -1;
      } else if (next >= 0) {
        integer.prepend(intDigits[next--]);
      } else if (piece.place == QLatin1Char('0')) {
        integer.prepend(QLatin1Char('0'));
      }
    }
    // With no integer place (pattern ".00") the digits are printed bare, and none for zero: 0.5
    // gives ".50".
    if (leftmostPlace < 0) integer = intDigits;
  }

  // Fraction: digits fill the places from the left; '#' places drop
  // trailing zeros, '0' places always show a digit.
  int minDecimals = 0;
  {
    int place = 0;
    for (const Piece& piece : p.fraction) {
      if (piece.place.isNull()) continue;
      ++place;
      if (piece.place == QLatin1Char('0')) minDecimals = place;
    }
  }
  int keep = minDecimals;
  for (int i = fracDigits.size() - 1; i >= keep; --i)
    if (fracDigits[i] != QLatin1Char('0')) {
      keep = i + 1;
      break;
    }
  QString fraction;
  {
    int digit = 0;
    for (const Piece& piece : p.fraction) {
      if (piece.place.isNull()) {
        // A literal between fraction places is shown only when a kept digit follows it.
        if (digit < keep) fraction += piece.literal;
        continue;
      }
      if (digit < keep) fraction += fracDigits[digit];
      ++digit;
    }
  }

  QString result = p.prefix + integer;
  if (!fraction.isEmpty()) result += locale.decimalPoint() + fraction;
  if (p.exponent) {
    // The exponent is zero-padded to the number of exponent places; its minus always shows, a plus
    // only with "E+".
    QString digits = QString::number(std::abs(exponent));
    while (digits.size() < p.exponentDigits) digits.prepend(QLatin1Char('0'));
    result += p.exponentLetter;
    if (exponent < 0) result += QLatin1Char('-');
    else if (p.exponentPlus) result += QLatin1Char('+');
    result += digits;
  }
  return result + p.suffix;
}

}  // namespace

QString FormatFloat(const QString& pattern, double value) {
  // An empty pattern, NaN or an infinity falls back to FloatToStr.
  if (pattern.trimmed().isEmpty() || !std::isfinite(value)) return FloatToStr(value);
  const QStringList sections = SplitSections(pattern);
  QString section = sections[0];
  bool addSign = value < 0;
  // A non-empty negative section replaces the first and brings its own notation, so no minus is
  // added: "0;(0)" prints -5 as "(5)".
  if (value < 0 && sections.size() > 1 && !sections[1].isEmpty()) {
    section = sections[1];
    addSign = false;
  }
  const NumberPattern parsed = ParseNumberPattern(section);
  double magnitude = std::abs(value);
  // The zero section applies when the magnitude rounds to zero at the decimals of the section
  // chosen so far: "0.00;;'none'" prints 0.004 as "none".
  if (sections.size() > 2 && !sections[2].isEmpty()) {
    int decimals = 0;
    for (const Piece& piece : parsed.fraction)
      if (!piece.place.isNull()) ++decimals;
    if (std::round(magnitude * std::pow(10.0, decimals)) == 0) {
      return FormatWithPattern(ParseNumberPattern(sections[2]), 0);
    }
  }
  QString text = FormatWithPattern(parsed, magnitude);
  // A result with no non-zero digit gets no minus: -0.001 with "0.00" prints "0.00".
  if (addSign) {
    // No minus sign on a value that rounds to zero.
    bool allZero = true;
    for (QChar c : text)
      if (c.isDigit() && c != QLatin1Char('0')) allZero = false;
    if (!allZero) text.prepend(QLatin1Char('-'));
  }
  return text;
}

// ------------------------------------------------------------- FormatDateTime

QString FormatDateTime(const QString& pattern, const QDateTime& value) {
  if (pattern.isEmpty()) return DateTimeToStr(value);
  const QLocale locale;
  const QDate date = value.date();
  const QTime time = value.time();
  // Tokens are matched case-insensitively through `lower`; literal text is copied from the pattern
  // as written.
  const QString lower = pattern.toLower();
  QString out;
  // An 'm' run right after an hour token means minutes: in "h:mm" or "hh mm" it is minutes, since
  // separators and other literals leave the flag set, while "d/m" gives the month.
  bool afterHour = false;
  // The am/pm marker is looked for anywhere in the pattern, so "hh" before or after it shows hours
  // 1 to 12, with 0 and 12 both shown as 12.
  auto twelveHour = [&]() {
    // Whether an am/pm marker follows: hours are then 1 to 12.
    return lower.contains(QLatin1String("am/pm")) || lower.contains(QLatin1String("a/p"));
  };
  auto hour = [&]() {
    int h = time.hour();
    if (twelveHour()) {
      h %= 12;
      if (h == 0) h = 12;
    }
    return h;
  };
  auto run = [&](int i) {
    int n = 1;
    while (i + n < lower.size() && lower[i + n] == lower[i]) ++n;
    return n;
  };
  for (int i = 0; i < pattern.size();) {
    const QChar c = lower[i];
    // Quoted text is copied without its quotes; an unclosed quote copies the rest of the pattern.
    if (pattern[i] == QLatin1Char('\'') || pattern[i] == QLatin1Char('"')) {
      const int end = pattern.indexOf(pattern[i], i + 1);
      out += pattern.mid(i + 1, (end < 0 ? pattern.size() : end) - i - 1);
      i = end < 0 ? pattern.size() : end + 1;
      continue;
    }
    if (lower.mid(i, 5) == QLatin1String("am/pm")) {
      out += time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
      // The case of the marker follows its first letter only: "AM/PM" and "Am/pm" give "AM" or
      // "PM"; "a/p" is always lower case.
      if (pattern[i].isUpper()) out = out.left(out.size() - 2) + out.right(2).toUpper();
      i += 5;
      continue;
    }
    if (lower.mid(i, 3) == QLatin1String("a/p")) {
      out += QLatin1Char(time.hour() < 12 ? 'a' : 'p');
      i += 3;
      continue;
    }
    const int n = run(i);
    switch (c.unicode()) {
      case 'd':
        // One or two letters give the day number, three or four the short or long day name, five
        // the short date, six or more the long date.
        if (n == 1) out += QString::number(date.day());
        else if (n == 2) out += QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
        else if (n == 3) out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
        else if (n == 4) out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
        else if (n == 5) out += DateToStr(date);
        else out += locale.toString(date, QLocale::LongFormat);
        afterHour = false;
        i += n;
        continue;
      case 'm':
        // Three or more letters always give a month name, even after an hour.
        if (afterHour && n <= 2) {
          out += n == 1 ? QString::number(time.minute())
                        : QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0'));
        } else if (n == 1) {
          out += QString::number(date.month());
        } else if (n == 2) {
          out += QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
        } else if (n == 3) {
          out += locale.monthName(date.month(), QLocale::ShortFormat);
        } else {
          out += locale.monthName(date.month(), QLocale::LongFormat);
        }
        afterHour = false;
        i += n;
        continue;
      case 'y':
        // One or two letters give the last two digits of the year, zero-padded; more give the
        // whole year.
        out += n <= 2 ? QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0'))
                      : QString::number(date.year());
        afterHour = false;
        i += n;
        continue;
      case 'h':
        out += n == 1 ? QString::number(hour()) : QStringLiteral("%1").arg(hour(), 2, 10, QLatin1Char('0'));
        afterHour = true;
        i += n;
        continue;
      case 'n':
        out += n == 1 ? QString::number(time.minute())
                      : QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0'));
        afterHour = false;
        i += n;
        continue;
      case 's':
        out += n == 1 ? QString::number(time.second())
                      : QStringLiteral("%1").arg(time.second(), 2, 10, QLatin1Char('0'));
        afterHour = false;
        i += n;
        continue;
      case 'z':
        // Fewer than three letters give the milliseconds unpadded; three or more pad them to three
        // digits.
        out += n < 3 ? QString::number(time.msec())
                     : QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0'));
        i += n;
        continue;
      case 't':
        // "t" is the locale's short time, "tt" or more the long time without a time zone.
        out += n == 1 ? locale.toString(time, QLocale::ShortFormat) : TimeToStr(time);
        i += n;
        continue;
      case 'c':
        out += DateTimeToStr(value);
        i += n;
        continue;
      case '/':
        // The separators come from the current locale's short formats, not from the pattern.
        out += DateSeparator();
        ++i;
        continue;
      case ':':
        out += TimeSeparator();
        ++i;
        continue;
      default:
        // Any other character is copied as written, in its original case.
        out += pattern[i];
        ++i;
    }
  }
  return out;
}

}  // namespace platform::report
