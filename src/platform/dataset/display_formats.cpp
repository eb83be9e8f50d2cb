/*
 * Builds the program-wide date and time formats from a locale, then formats and parses dates and
 * times with them. FromLocale stores each format with '/' and ':' as markers and keeps the
 * separators it found apart from them. Every format or parse call swaps the markers back for the
 * current separators of the single ProgramDisplayFormats holder, so changing a separator there
 * changes the text without rewriting the formats. Parsing tries fixed numeric forms before the
 * localized ones.
 */
#include "platform/dataset/display_formats.h"

#include <QLocale>

namespace platform::dataset {

namespace {

// The first character of a format that is not a letter: its separator.
QChar SeparatorOf(const QString& format, QChar fallback) {
  // Quotes and spaces are skipped: in "dd.MM.yyyy" the separator is '.', and in "h:mm AP" it is
  // ':'.
  for (QChar c : format)
    if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace()) return c;
  return fallback;
}

QString Expand(QString format, QChar marker, QChar separator) {
  return format.replace(marker, separator);
}

QString DateFormatText() {
  const DisplayFormats& f = ProgramDisplayFormats();
  return Expand(f.shortDateFormat, QLatin1Char('/'), f.dateSeparator);
}

QString TimeFormatText(const QString& format) {
  return Expand(format, QLatin1Char(':'), ProgramDisplayFormats().timeSeparator);
}

}  // namespace

DisplayFormats DisplayFormats::FromLocale(const QLocale& locale) {
  DisplayFormats f;
  const QString date = locale.dateFormat(QLocale::ShortFormat);
  const QString shortTime = locale.timeFormat(QLocale::ShortFormat);
  // The fallbacks apply when a format has no separator at all.
  f.dateSeparator = SeparatorOf(date, QLatin1Char('-'));
  f.timeSeparator = SeparatorOf(shortTime, QLatin1Char(':'));
  // Separators become the markers so that changing a separator alone takes effect.
  f.shortDateFormat = QString(date).replace(f.dateSeparator, QLatin1Char('/'));
  f.shortTimeFormat = QString(shortTime).replace(f.timeSeparator, QLatin1Char(':'));
  f.longTimeFormat = QString(locale.timeFormat(QLocale::LongFormat))
                         .replace(f.timeSeparator, QLatin1Char(':'));
  // Long locale formats may carry a time zone ("t"): shown times have none.
  f.longTimeFormat = f.longTimeFormat.remove(QLatin1Char('t')).trimmed();
  // When removing every 't' leaves nothing, a fixed 24-hour form with seconds is used.
  if (f.longTimeFormat.isEmpty()) f.longTimeFormat = QStringLiteral("hh:mm:ss");
  return f;
}

DisplayFormats& ProgramDisplayFormats() {
  // A function-local static, built once from the default locale on first use; after that it
  // changes only through the returned reference.
  static DisplayFormats formats = DisplayFormats::FromLocale(QLocale());
  return formats;
}

QString FormatDate(const QDate& date) {
  return date.isValid() ? date.toString(DateFormatText()) : QString();
}

QString FormatTime(const QTime& time) {
  return time.isValid() ? time.toString(TimeFormatText(ProgramDisplayFormats().longTimeFormat))
                        : QString();
}

QString FormatShortTime(const QTime& time) {
  return time.isValid() ? time.toString(TimeFormatText(ProgramDisplayFormats().shortTimeFormat))
                        : QString();
}

QString FormatDateTime(const QDateTime& dateTime) {
  if (!dateTime.isValid()) return QString();
  const QString date = FormatDate(dateTime.date());
  // Exactly midnight counts as a date-only value, so a time of 00:00 is never shown.
  if (dateTime.time() == QTime(0, 0)) return date;
  return date + QLatin1Char(' ') + FormatTime(dateTime.time());
}

QDate ParseDate(const QString& text) {
  const QString t = text.trimmed();
  // The yyyy-MM-dd form is tried first, so such text reads the same whatever the locale.
  QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
  if (!d.isValid()) d = QDate::fromString(t, DateFormatText());
  return d;
}

QTime ParseTime(const QString& text) {
  const QString t = text.trimmed();
  // The formats are tried in this order and the first that gives a valid time wins; the localized
  // long and short forms come last.
  for (const QString& format :
       {QStringLiteral("hh:mm:ss.zzz"), QStringLiteral("hh:mm:ss"), QStringLiteral("hh:mm"),
        QStringLiteral("h:mm:ss"), QStringLiteral("h:mm"),
        TimeFormatText(ProgramDisplayFormats().longTimeFormat),
        TimeFormatText(ProgramDisplayFormats().shortTimeFormat)}) {
    const QTime time = QTime::fromString(t, format);
    if (time.isValid()) return time;
  }
  return QTime();
}

QDateTime ParseDateTime(const QString& text) {
  const QString t = text.trimmed();
  // Date and time are split at the first blank, and text without one is a date at midnight. A time
  // part that fails to parse makes the whole result invalid rather than being dropped.
  const qsizetype blank = t.indexOf(QLatin1Char(' '));
  const QDate date = ParseDate(blank < 0 ? t : t.left(blank));
  if (!date.isValid()) return QDateTime();
  if (blank < 0) return QDateTime(date, QTime(0, 0));
  const QTime time = ParseTime(t.mid(blank + 1));
  return time.isValid() ? QDateTime(date, time) : QDateTime();
}

}  // namespace platform::dataset
