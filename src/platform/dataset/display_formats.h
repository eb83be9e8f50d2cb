#pragma once
// The program-wide formats in which dates and times are shown as text.
//
// One holder for the whole program: the datasets show date and time fields
// with it, and the event read-out and the report variables switch it to the
// fixed forms for a while and back (SetSqlDateFormat / RestoreDateFormat of
// the data module). Formats use Qt's notation ("dd.MM.yyyy", "hh:mm:ss");
// a "/" in a date format stands for the date separator and a ":" in a time
// format for the time separator, as in the profile of the desktop the
// program comes from. The defaults follow the default locale (QLocale()),
// which the interface language sets (the user's locale, or the language's
// own when the user's is C).

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

namespace platform::dataset {

struct DisplayFormats {
  QString shortDateFormat;
  QString shortTimeFormat;
  QString longTimeFormat;
  QChar dateSeparator;
  QChar timeSeparator;

  // The formats of a locale.
  static DisplayFormats FromLocale(const QLocale& locale);
};

// The one holder of the program.
DisplayFormats& ProgramDisplayFormats();

// A date with the short date format; a null date gives "".
QString FormatDate(const QDate& date);
// A time with the long time format (seconds included); null gives "".
QString FormatTime(const QTime& time);
// A time with the short time format.
QString FormatShortTime(const QTime& time);
// Date and time: short date, a blank, long time; the time is left out at midnight.
QString FormatDateTime(const QDateTime& dateTime);

// Reads a date written with the short date format or as "yyyy-MM-dd";
// an invalid QDate when it is neither.
QDate ParseDate(const QString& text);
// Reads "hh:mm:ss", "hh:mm" or the long or short time format.
QTime ParseTime(const QString& text);
// Reads "yyyy-MM-dd hh:mm[:ss]" or a date and time in the formats above.
QDateTime ParseDateTime(const QString& text);

}  // namespace platform::dataset
