#include "data/events_csv.h"

#include <QFile>
#include <QSaveFile>

#include "data/dm.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"

#include "platform/text/cp1250.h"

namespace data {

namespace {

// A name as one field of one line.
QString FieldText(const QString& name) {
  QString text = name.trimmed();
  text.replace(u';', u',');
  text.replace(u'\r', u' ');
  text.replace(u'\n', u' ');
  return text;
}

}  // namespace

QByteArray EventsCsvLineBytes(const EventsCsvLine& line) {
  const QString text = QString::number(line.indicator) + u';' + QString::number(line.code) + u';' +
                       line.date.toString(QStringLiteral("yyyy-MM-dd")) + u';' +
                       line.time.toString(QStringLiteral("hh:mm:ss")) + u';' + QStringLiteral("1;") +
                       FieldText(line.name) + u';' + QString::number(line.device) + u';';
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

namespace data {

bool EventsCsvWriter::Open(const QString& path, QString* error) {
  Cancel();
  auto file = std::make_unique<QSaveFile>(path);
  if (!file->open(QIODevice::WriteOnly)) {
    if (error) *error = file->errorString();
    return false;
  }
  file_ = std::move(file);
  failed_ = false;
  return true;
}

bool EventsCsvWriter::Write(const EventsCsvLine& line) {
  if (!file_ || failed_) return false;
  failed_ = file_->write(EventsCsvLineBytes(line)) < 0;
  return !failed_;
}

bool EventsCsvWriter::Close(QString* error) {
  if (!file_) return true;
  const bool ok = !failed_ && file_->commit();
  if (!ok) {
    if (error) *error = file_->errorString();
    file_->cancelWriting();
  }
  file_.reset();
  return ok;
}

void EventsCsvWriter::Cancel() {
  if (file_) file_->cancelWriting();
  file_.reset();
}

}  // namespace data

namespace data {

namespace {

using Status = EventsImportResult::Status;

// The seven fields of a line, or the reason it has not got them.
Status SplitLine(const QString& line, QStringList& fields) {
  fields.clear();
  qsizetype start = 0;
  while (true) {
    const qsizetype semicolon = line.indexOf(u';', start);
    if (semicolon < 0) break;
    if (fields.size() == 7) return Status::Malformed;  // an eighth ";"
    fields << line.mid(start, semicolon - start);
    start = semicolon + 1;
  }
  return fields.size() < 7 ? Status::Incomplete : Status::Imported;
}

bool ParseValues(const QStringList& fields, QVariantList& values) {
  bool ok[4] = {};
  const int indicator = fields[0].trimmed().toInt(&ok[0]);
  const int code = fields[1].trimmed().toInt(&ok[1]);
  const int mark = fields[4].trimmed().toInt(&ok[2]);
  const int device = fields[6].trimmed().toInt(&ok[3]);
  const QDate date = QDate::fromString(fields[2].trimmed(), QStringLiteral("yyyy-MM-dd"));
  QTime time = QTime::fromString(fields[3].trimmed(), QStringLiteral("H:mm:ss"));
  if (!time.isValid()) time = QTime::fromString(fields[3].trimmed(), QStringLiteral("H:mm"));
  if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || !date.isValid() || !time.isValid()) return false;
  values = {indicator, code, date, time, mark, fields[5].trimmed().left(kEventNameLength), device};
  return true;
}

}  // namespace

EventsImportResult ImportEventsCsv(const QString& path) {
  EventsImportResult result;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    result.status = Status::OpenFailed;
    return result;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    result.status = Status::Malformed;
    result.line = 1;
    return result;
  }
  if (bytes.isEmpty()) {
    result.status = Status::Empty;
    return result;
  }
  QList<QByteArray> lines = bytes.split('\n');
  if (lines.last().isEmpty()) lines.removeLast();  // the last line's own line end

  // Every line is checked before anything is stored.
  std::vector<QVariantList> rows;
  rows.reserve(lines.size());
  QStringList fields;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QByteArray raw = lines[i];
    if (raw.endsWith('\r')) raw.chop(1);
    result.line = static_cast<int>(i + 1);
    result.status = SplitLine(platform::text::FromCp1250(raw), fields);
    if (result.status != Status::Imported) return result;
    QVariantList values;
    if (!ParseValues(fields, values)) {
      result.status = Status::BadValue;
      return result;
    }
    rows.push_back(std::move(values));
  }

  platform::db::Transaction transaction(dm->dbDORNIK.connection());
  platform::dataset::Dataset insert(QStringLiteral("EventsImport"));
  insert.SetDatabase(&dm->dbDORNIK);
  insert.SetTransaction(&transaction);
  insert.SetSql(QStringLiteral(
      "INSERT INTO KARTA (K_WSKAZNIK, K_KODKARTY, K_DATAZDARZENIA, K_CZASZDARZENIA, K_CRCZNACZNIKA, K_NAZWA, "
      "K_CZYTNIK, K_IMPORT) VALUES (:P0, :P1, :P2, :P3, :P4, :P5, :P6, 1)"));
  for (size_t i = 0; i < rows.size(); ++i) {
    try {
      insert.BindParams(rows[i]);
      insert.ExecSql();
    } catch (const platform::db::DbError& e) {
      if (transaction.IsActive()) transaction.Rollback();
      result.status = Status::DatabaseError;
      result.line = static_cast<int>(i + 1);
      result.detail = e.message();
      return result;
    }
  }
  transaction.Commit();
  result.status = Status::Imported;
  result.line = 0;
  result.added = static_cast<int>(rows.size());
  return result;
}

}  // namespace data
