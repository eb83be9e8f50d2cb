#include "devices/config_editing.h"

#include "data/kinds.h"
#include "devices/dnk_file.h"

namespace devices {

QString PadWithNul(const QString& text, int length) {
  QString out = text;
  if (out.size() < length) out += QString(length - out.size(), QChar(u'\0'));
  return out;
}

QString JoinLines(const QStringList& lines) { return TrimEntryText(lines.join(QString())); }

QString NameBlockName(const QString& stored) {
  const qsizetype end = stored.indexOf(QLatin1String("\\x0"));
  return TrimEntryText(end < 0 ? stored : stored.left(end));
}

QString NameBlockExtraText(const QString& stored) {
  const qsizetype from = stored.indexOf(QLatin1String("\\x00"));
  if (from < 0) return QString();
  QString rest = stored.mid(from);
  rest.remove(QLatin1String("\\x00"));
  rest.remove(QLatin1String("x00"));
  rest.remove(QLatin1String("\\x0"));
  return TrimEntryText(rest);
}

QString ComposeNameBlock(const QString& nameBoxText, const QString& extraText) {
  // The box's text as the line list gives it: every line ended by CR LF.
  QString name;
  if (!nameBoxText.isEmpty()) {
    for (const QString& line : nameBoxText.split(QChar(u'\n'))) {
      QString l = line;
      if (l.endsWith(QChar(u'\r'))) l.chop(1);
      name += l + QStringLiteral("\r\n");
    }
  }
  return PadWithNul(PadWithNul(name, kNameLength) + extraText, data::config::kBlockBytes);
}

bool IsRawSettingsEntry(int entry, int groupMode) {
  return data::FormInGroup(entry, groupMode) == data::EntryForm::Raw;
}

int ToleranceOfBox(const QString& text) {
  bool ok = false;
  const int v = TrimEntryText(text).toInt(&ok);
  return ok && v >= 0 && v <= 60 ? v : -1;
}

}  // namespace devices
