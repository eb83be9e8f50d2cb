#include "data/events_csv.h"

#include <QSaveFile>

#include "platform/text/cp1250.h"

namespace data {

QByteArray EventsCsvLineBytes(const EventsCsvLine& line) {
  const QString text = QString::number(line.indicator) + u';' + QString::number(line.code) + u';' +
                       line.date.toString(QStringLiteral("yyyy-MM-dd")) + u';' +
                       line.time.toString(QStringLiteral("hh:mm:ss")) + u';' + QStringLiteral("1;") +
                       line.name.trimmed() + u';' + QString::number(line.device) + u';';
  return platform::text::ToCp1250(text) + "\r\n";
}

bool WriteEventsCsv(const QString& path, const std::vector<EventsCsvLine>& lines, QString* error) {
  QSaveFile file(path);
  bool ok = file.open(QIODevice::WriteOnly);
  for (const EventsCsvLine& line : lines) {
    if (!ok) break;
    ok = file.write(EventsCsvLineBytes(line)) >= 0;
  }
  if (ok) ok = file.commit();
  if (!ok) {
    if (error) *error = file.errorString();
    file.cancelWriting();
  }
  return ok;
}

QString EventsCsvFileName(int device) { return QStringLiteral("Zdarzenia_%1.CSV").arg(device); }

}  // namespace data
