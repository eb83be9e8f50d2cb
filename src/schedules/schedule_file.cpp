#include "schedules/schedule_file.h"

#include <QList>
#include <QTime>

#include "data/sql_helpers.h"
#include "platform/dataset/dataset.h"
#include "platform/text/cp1250.h"

namespace schedules {

namespace {

constexpr int kNameWidth = 50;  // HN_NAZWA
const QString kTimeForm = QStringLiteral("hh:mm:ss");

// --- Writing ----------------------------------------------------------------------------

QString IntText(platform::dataset::Dataset& d, const char* field) {
  const QVariant value = d.FieldValue(QLatin1String(field));
  return value.isNull() ? QString() : QString::number(value.toLongLong());
}

QString TimeText(platform::dataset::Dataset& d, const char* field) {
  const QVariant value = d.FieldValue(QLatin1String(field));
  return value.isNull() ? QString() : value.toTime().toString(kTimeForm);
}

QString Record(char type, const QStringList& fields) {
  QString line = QString(QLatin1Char(type)) + QLatin1Char(';');
  for (const QString& f : fields) line += f + QLatin1Char(';');
  return line + QStringLiteral("\r\n");
}

QString ScheduleRecords(platform::dataset::Dataset& header) {
  const int id = header.FieldByName(QStringLiteral("HARMONOGRAM_N_ID")).AsInteger();
  QString out = Record('0', {IntText(header, "HN_NUMER"), header.FieldByName(QStringLiteral("HN_NAZWA")).AsString().trimmed(),
                             IntText(header, "HN_CZASOBCHODOW"), IntText(header, "HN_TOLERANCJA"),
                             IntText(header, "HN_LOSOWANY"), IntText(header, "HN_SKASOWANY")});
  auto elements = data::OpenQuery(
      QStringLiteral("select * from harmonogram_e where he_naglowekid = :P0 order by he_konczacy, he_kolejnosc"),
      {id});
  int sequence = 0;
  for (elements->First(); !elements->Eof(); elements->Next())
    out += Record('1', {IntText(*elements, "HE_NRPUNKTU"), QString::number(++sequence),
                        IntText(*elements, "HE_CZASPOMIEDZY"), IntText(*elements, "HE_KONCZACY"),
                        IntText(*elements, "HE_TOLERANCJA")});
  auto ranges = data::OpenQuery(
      QStringLiteral("select * from zakresy where z_harmonogramid = :P0 order by zakresy_id"), {id});
  for (ranges->First(); !ranges->Eof(); ranges->Next())
    out += Record('2', {TimeText(*ranges, "Z_GODZINAOD"), TimeText(*ranges, "Z_GODZINADO"),
                        IntText(*ranges, "Z_DZIENOD"), IntText(*ranges, "Z_DZIENDO"),
                        IntText(*ranges, "Z_TOL_ROZPOCZECIA"), IntText(*ranges, "Z_TOL_ZAKONCZENIA")});
  return out;
}

// --- Reading ----------------------------------------------------------------------------

// The fields of a record line: its type, then exactly count fields, each
// followed by ";". False for any other shape.
bool SplitRecord(const QString& line, int count, QStringList& fields) {
  if (!line.endsWith(QLatin1Char(';'))) return false;
  QStringList parts = line.chopped(1).split(QLatin1Char(';'));
  if (parts.size() != count + 1) return false;
  parts.removeFirst();
  fields = parts;
  return true;
}

// An empty text is null; anything else must be an integer.
bool IntValue(const QString& text, QVariant& value) {
  if (text.isEmpty()) {
    value = QVariant();
    return true;
  }
  bool ok = false;
  const int n = text.toInt(&ok);
  value = n;
  return ok;
}

bool TimeValue(const QString& text, QVariant& value) {
  if (text.isEmpty()) {
    value = QVariant();
    return true;
  }
  QTime time = QTime::fromString(text, kTimeForm);
  if (!time.isValid()) time = QTime::fromString(text, QStringLiteral("hh:mm"));
  value = time;
  return time.isValid();
}

bool IntValues(const QStringList& fields, int from, std::initializer_list<QVariant*> values) {
  int i = from;
  for (QVariant* v : values)
    if (!IntValue(fields.at(i++), *v)) return false;
  return true;
}

bool ParseHeader(const QString& line, StagedSchedule& s) {
  QStringList f;
  if (!SplitRecord(line, 6, f) || f.at(1).size() > kNameWidth) return false;
  s.name = f.at(1);
  return IntValues(f, 0, {&s.number}) && IntValues(f, 2, {&s.interval, &s.tolerance, &s.random, &s.blanked});
}

bool ParseElement(const QString& line, StagedElement& e) {
  QStringList f;
  return SplitRecord(line, 5, f) && IntValues(f, 0, {&e.point, &e.position, &e.minutes, &e.kind, &e.tolerance});
}

bool ParseRange(const QString& line, StagedRange& r) {
  QStringList f;
  return SplitRecord(line, 6, f) && TimeValue(f.at(0), r.startTime) && TimeValue(f.at(1), r.endTime) &&
         IntValues(f, 2, {&r.startDay, &r.endDay, &r.startTolerance, &r.endTolerance});
}

bool IsBoundaryRow(const StagedElement& e) {
  return !e.kind.isNull() && (e.kind.toInt() == kStartOfRoundRow || e.kind.toInt() == kRoundCompletionRow);
}

}  // namespace

QByteArray ScheduleFileBytes(int group, std::optional<int> scheduleId) {
  QString out = QLatin1String(scheduleId ? kOneScheduleMarker : kAllSchedulesMarker) + QStringLiteral("\r\n");
  auto headers = scheduleId ? data::OpenQuery(QStringLiteral("select * from harmonogram_n where harmonogram_n_id = :P0"),
                                              {*scheduleId})
                            : data::OpenQuery(QStringLiteral("select * from harmonogram_n where hn_grupa = :P0 "
                                                             "order by hn_numer"),
                                              {ResolveGroup(group)});
  for (headers->First(); !headers->Eof(); headers->Next()) out += ScheduleRecords(*headers);
  return platform::text::ToCp1250(out);
}

ScheduleFile ParseScheduleFile(const QByteArray& bytes) {
  ScheduleFile file;
  const QStringList lines = platform::text::FromCp1250(bytes).split(QLatin1Char('\n'));
  const QString marker = lines.value(0).trimmed();
  if (marker != QLatin1String(kAllSchedulesMarker) && marker != QLatin1String(kOneScheduleMarker)) {
    file.status = ScheduleFile::Status::BadMarker;
    return file;
  }
  file.single = marker == QLatin1String(kOneScheduleMarker);
  for (int i = 1; i < lines.size(); ++i) {
    const QString line = lines.at(i).trimmed();
    if (line.isEmpty()) continue;
    bool ok = false;
    const QChar type = line.at(0);
    if (type == QLatin1Char('0')) {
      StagedSchedule s;
      ok = ParseHeader(line, s) && !(file.single && !file.schedules.empty());
      if (ok) file.schedules.push_back(std::move(s));
    } else if (type == QLatin1Char('1') && !file.schedules.empty()) {
      StagedElement e;
      ok = ParseElement(line, e);
      if (ok) {
        if (IsBoundaryRow(e)) e.point = file.schedules.back().number;
        file.schedules.back().elements.push_back(e);
      }
    } else if (type == QLatin1Char('2') && !file.schedules.empty()) {
      StagedRange r;
      ok = ParseRange(line, r);
      if (ok) file.schedules.back().ranges.push_back(r);
    }
    if (!ok) {
      file.status = ScheduleFile::Status::BadLine;
      file.badLineNumber = i + 1;
      file.badLine = line;
      file.schedules.clear();
      return file;
    }
  }
  return file;
}

void RenumberSchedule(StagedSchedule& schedule, int number) {
  schedule.number = number;
  for (StagedElement& e : schedule.elements)
    if (IsBoundaryRow(e)) e.point = number;
}

void ImportScheduleFile(const ScheduleFile& file, int group) {
  group = ResolveGroup(group);
  if (file.single) {
    if (file.schedules.empty()) return;
    const int number = file.schedules.front().number.toInt();
    StageAndReplace(file.schedules, group, number, number);
  } else {
    StageAndReplace(file.schedules, group, 0, 99999);
  }
}

}  // namespace schedules
