#pragma once
// The events CSV file: one event per line, 7 fields each followed by ";",
// lines ended by CR LF, cp1250 text, no header, quoting or escaping. Its
// writers (the read-out, the event list's export) all go through here, so
// the file always takes the same fixed forms: the date "yyyy-MM-dd", the
// time "hh:mm:ss", the point code and device number in decimal.
//
// Errors: WriteEventsCsv gives false with the reason; the file is replaced
// whole or not at all (an earlier file stays as it was).

#include <QDate>
#include <QString>
#include <QTime>
#include <vector>

namespace data {

struct EventsCsvLine {
  int indicator = 1;  // K_WSKAZNIK
  int code = 0;       // K_KODKARTY
  QDate date;
  QTime time;
  QString name;       // K_NAZWA, trimmed when written
  int device = 0;     // K_CZYTNIK
};

// One line with its CR LF, as cp1250 bytes.
QByteArray EventsCsvLineBytes(const EventsCsvLine& line);

bool WriteEventsCsv(const QString& path, const std::vector<EventsCsvLine>& lines, QString* error = nullptr);

// File name of a device's read-out file: "Zdarzenia_<device>.CSV".
QString EventsCsvFileName(int device);

}  // namespace data
