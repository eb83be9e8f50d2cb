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
#include <QSaveFile>
#include <QString>
#include <QTime>
#include <memory>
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

// The read-out's file, written line by line as the events are stored; the
// file replaces the earlier one at Close.
class EventsCsvWriter {
 public:
  // False with the reason when the file cannot be created.
  bool Open(const QString& path, QString* error = nullptr);
  bool IsOpen() const { return file_ != nullptr; }
  // False once a write failed; the lines after it are not written.
  bool Write(const EventsCsvLine& line);
  // Flushes and closes; false with the reason when any of it failed. Without
  // an open file: true.
  bool Close(QString* error = nullptr);
  // Drops the file (an earlier file stays).
  void Cancel();
  ~EventsCsvWriter() { Cancel(); }

 private:
  std::unique_ptr<QSaveFile> file_;
  bool failed_ = false;
};

// What the import of one file did.
struct EventsImportResult {
  enum class Status {
    Imported,     // every line stored, committed
    OpenFailed,   // IDS_538
    Empty,        // IDS_540
    Malformed,    // an eighth ";" or bytes that cannot be read (IDS_543)
    Incomplete,   // fewer than 7 fields (IDS_547)
    BadValue,     // a field that is no number, date or time (IDS_545)
    DatabaseError // IDS_546, with the server's text
  };
  Status status = Status::Imported;
  int added = 0;  // rows stored (Imported only)
  int line = 0;   // the line at fault, counted from 1
  QString detail; // the server's text of a database error
};

// The longest name KARTA keeps; longer names of a file are cut to it.
inline constexpr int kEventNameLength = 30;

// Imports the file: every line one KARTA row with K_IMPORT 1, in one
// transaction of its own, committed only when every line was stored.
EventsImportResult ImportEventsCsv(const QString& path);

}  // namespace data
