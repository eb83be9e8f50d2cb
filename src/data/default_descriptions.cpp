#include "data/default_descriptions.h"

#include <QFile>

#include "platform/text/cp1250.h"

namespace data {

QString EmptySlotName() { return QString(20, u'.'); }

std::vector<DefaultDescription> ParseDefaultDescriptions(const QByteArray& contents) {
  QList<QByteArray> raw = contents.split('\n');
  if (!raw.isEmpty() && raw.last().isEmpty()) raw.removeLast();
  std::vector<DefaultDescription> lines;
  lines.reserve(raw.size());
  for (const QByteArray& bytes : raw) {
    const QString line = platform::text::FromCp1250(bytes).trimmed();
    DefaultDescription d;
    const qsizetype tab = line.indexOf(u'\t');
    if (tab >= 0) {
      bool ok = false;
      const int code = line.left(tab).trimmed().toInt(&ok);
      if (ok) {
        d.code = code;
        d.name = line.mid(tab + 1).trimmed();
      }
    }
    if (d.code == 0) d.name = EmptySlotName();
    lines.push_back(d);
  }
  return lines;
}

bool ReadDefaultDescriptions(const QString& path, std::vector<DefaultDescription>* lines) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  *lines = ParseDefaultDescriptions(file.readAll());
  return true;
}

}  // namespace data
