#include "devices/dnk_file.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include "platform/text/cp1250.h"

namespace devices {

QString EmptyBoxLine() { return QStringLiteral(" ") + QChar(u'\0'); }

namespace {

QStringList SplitLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = text[i];
    if (c != u'\r' && c != u'\n') {
      ++i;
      continue;
    }
    lines << text.mid(start, i - start);
    i += (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ? 2 : 1;
    start = i;
  }
  if (start < n) lines << text.mid(start);
  return lines;
}

}  // namespace

QStringList DnkLines(const QByteArray& bytes) { return SplitLines(platform::text::FromCp1250(bytes)); }

QByteArray DnkBytes(const QStringList& lines) {
  QByteArray out;
  for (const QString& line : lines) {
    out += platform::text::ToCp1250(line);
    out += "\r\n";
  }
  return out;
}

bool ReadDnkFile(const QString& path, QStringList& lines, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    if (error) *error = file.errorString();
    return false;
  }
  lines = DnkLines(bytes);
  return true;
}

bool WriteDnkFile(const QString& path, const QStringList& lines, QString* error) {
  QSaveFile file(path);
  const QByteArray bytes = DnkBytes(lines);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

QStringList ParameterBoxLines(const QString& boxText) {
  if (boxText.isEmpty()) return {EmptyBoxLine()};
  return SplitLines(boxText);
}

QString SettingsBoxLine(const QString& boxText) {
  if (boxText.isEmpty()) return EmptyBoxLine();
  const qsizetype end = boxText.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
  return end < 0 ? boxText : boxText.left(end);
}

QString TrimEntryText(const QString& text) {
  qsizetype from = 0, to = text.size();
  while (from < to && text[from].unicode() <= 0x20) ++from;
  while (to > from && text[to - 1].unicode() <= 0x20) --to;
  return text.mid(from, to - from);
}

}  // namespace devices
