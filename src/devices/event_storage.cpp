#include "devices/event_storage.h"

#include <QFile>

#include "core/application.h"
#include "core/localized_file_name.h"
#include "data/current_group.h"
#include "data/db_tormic.h"
#include "data/dm.h"
#include "data/kinds.h"
#include "data/sql_helpers.h"
#include "platform/dataset/dataset.h"

namespace devices {

namespace {

using platform::dataset::Dataset;

constexpr int kTagCodeLength = 7;  // longer code texts are tag serials
constexpr int kEmptyCode = 65535;
constexpr int kStoredEmptyCode = 65536;
const QString kNewPointName = QStringLiteral("....................");

// A query in the read-out's transaction, so that it sees what the read-out
// has written and not yet committed.
std::unique_ptr<Dataset> ReadoutQuery(const QString& sql, const QVariantList& values) {
  auto query = std::make_unique<Dataset>(QStringLiteral("EventStorageQuery"));
  query->SetDatabase(&dm->dbDORNIK);
  query->SetTransaction(&dm->trDORNIK);
  query->SetSql(sql);
  data::SetQueryParams(*query, values);
  query->Open();
  return query;
}

QString FirstValue(const QString& sql, const QVariantList& values, bool* found = nullptr) {
  auto q = ReadoutQuery(sql, values);
  if (found) *found = !q->IsEmpty();
  return q->IsEmpty() ? QString() : q->FieldAt(0).AsString();
}

QDate EventDate(const TOpisZdarzeniaCzytnika& e) {
  const QDate date(e.century * 100 + e.year, e.month, e.day);
  return date.isValid() ? date : QDate(1900, 1, 1);
}

QTime EventTime(const TOpisZdarzeniaCzytnika& e) {
  const QTime time(e.hour, e.minute, 0);
  return time.isValid() ? time : QTime(0, 0);
}

bool OneOf(const QString& text, std::initializer_list<const char*> values) {
  for (const char* v : values)
    if (text == QLatin1String(v)) return true;
  return false;
}

QHash<int, QString> ReadEvent20File() {
  QHash<int, QString> texts;
  QFile file(core::ProgramFolder() + core::LocalizedFileName(QStringLiteral("Opis20"), QStringLiteral("txt")));
  if (!file.open(QIODevice::ReadOnly)) return texts;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).remove(u'\r').remove(u'\n');
    const qsizetype hash = line.indexOf(u'#');
    if (hash < 0) continue;
    bool ok = false;
    const int number = line.left(hash).trimmed().toInt(&ok);
    if (!ok) break;  // the search ends at a line it cannot read
    if (!texts.contains(number)) texts.insert(number, line.mid(hash + 1));
  }
  return texts;
}

}  // namespace

QString Event20Text(int number) { return ReadEvent20File().value(number); }

EventStorage::EventStorage(int group, int mode)
    : group_(group), mode_(mode), groupType_(data::GroupTypeOfMode(mode)) {}

void EventStorage::LoadCodeNames() {
  // The names just read from the device and the system-event texts of the
  // group type, each code's first row (as a look-up per code would give).
  auto q = ReadoutQuery(QStringLiteral("select i_kodkarty, i_nazwakarty from info where ((i_wersja=:P0 and "
                                       "i_grupa=:P1) or (i_wersja=:P2 and i_grupa=:P3))"),
                        {data::kWorkingVersion, data::kStagedDescriptionsGroup, data::kSystemEventsVersion,
                         groupType_});
  for (q->First(); !q->Eof(); q->Next()) {
    const int code = q->FieldAt(0).AsInteger();
    if (!codeNames_.contains(code)) codeNames_.insert(code, q->FieldAt(1).AsString());
  }
  codeNamesLoaded_ = true;
}

void EventStorage::LoadTagPoints() {
  auto q = ReadoutQuery(QStringLiteral("SELECT I_LLAS, I_KODKARTY, I_NAZWAKARTY FROM INFO WHERE I_WERSJA = :P0 "
                                       "AND I_GRUPA = :P1"),
                        {data::kWorkingVersion, group_});
  for (q->First(); !q->Eof(); q->Next()) {
    const QString serial = q->FieldAt(0).AsString().trimmed();
    if (serial.isEmpty() || tagPoints_.contains(serial)) continue;
    tagPoints_.insert(serial, {q->FieldAt(1).AsInteger(), q->FieldAt(2).AsString()});
  }
  tagPointsLoaded_ = true;
}

QString EventStorage::CodeName(int code) {
  if (!codeNamesLoaded_) LoadCodeNames();
  return codeNames_.value(code);
}

bool EventStorage::IsSealDevice(int deviceNumber) {
  const auto it = sealDevices_.constFind(deviceNumber);
  if (it != sealDevices_.constEnd()) return *it;
  bool found = false;
  const QString group = FirstValue(QStringLiteral("SELECT GS_GRUPA FROM GRUPA_SZCZ WHERE GS_CZYTNIK=:GS_CZYTNIK"),
                                   {deviceNumber}, &found);
  bool seal = false;
  if (found) {
    const QString mode = FirstValue(QStringLiteral("SELECT G_TRYB FROM GRUPA WHERE GRUPA_ID=:GRUPA_ID"),
                                    {group}, &found);
    seal = found && mode.trimmed().toInt() == data::kModeSeal;
  }
  sealDevices_.insert(deviceNumber, seal);
  return seal;
}

QString EventStorage::SealEventName(int code, const QString& parameter) {
  auto it = sealNames_.find(code);
  if (it == sealNames_.end()) {
    bool found = false;
    // The seal texts are the system-event rows (version 0) of group type 5.
    const QString name = FirstValue(QStringLiteral("SELECT I_NAZWAKARTY FROM INFO WHERE I_GRUPA=:P0 AND "
                                                   "I_WERSJA=:P1 AND I_KODKARTY=:I_KODKARTY"),
                                    {data::kTypeSeal, data::kSystemEventsVersion, code}, &found);
    it = sealNames_.insert(code, found ? std::optional<QString>(name) : std::nullopt);
  }
  if (!it->has_value()) return QString();
  QString name = **it;
  if (code == 3 || code == 9 || code == 16) {
    name += u' ' + parameter;
  } else if (code == 4 || code == 5 || code == 6 || code == 10) {
    if (parameter != u"0") name += QStringLiteral(" (PC ") + parameter + u')';
  } else if (code == 1 || code == 2 || code == 13 || code == 14 || code == 18) {
    name += QStringLiteral(": ") + parameter;
  }
  return name;
}

QString EventStorage::CachedEvent20Text(int number) {
  if (!event20Texts_) event20Texts_ = ReadEvent20File();
  return event20Texts_->value(number);
}

std::optional<data::EventsCsvLine> EventStorage::StoreDeviceEvent(const TOpisZdarzeniaCzytnika& event,
                                                                  int& nextPointCode, bool anyPointsDevice) {
  // 1. Filter: system events always pass; otherwise a device of programmed
  // points keeps point numbers, a device of any points tag serials.
  QString codeText = event.code.trimmed();
  bool isNumber = false;
  const int value = codeText.toInt(&isNumber);
  const bool systemEvent = isNumber && value >= 1 && value <= data::kLastSystemEventCode;
  const bool tag = codeText.length() > kTagCodeLength;
  if (!systemEvent && (tag != anyPointsDevice)) return std::nullopt;

  int code = 0;
  QString name;
  if (!tag) {
    // A short code text that is no number names no point.
    if (!isNumber) return std::nullopt;
    code = value;
    name = CodeName(code);
  } else {
    if (!tagPointsLoaded_) LoadTagPoints();
    auto it = tagPoints_.constFind(codeText);
    if (it != tagPoints_.constEnd()) {
      code = it->code;
      name = it->name;
    } else {
      // The tag becomes a new point: working copy first, then stored version.
      code = nextPointCode++;
      name = kNewPointName;
      for (int version : {data::kWorkingVersion, data::kStoredVersion})
        data::InsertPointDescription(code, version, group_, name, codeText, QStringLiteral("N"),
                                     QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"),
                                     QStringLiteral("N"), QStringLiteral("N"), 0, &dm->trDORNIK);
      tagPoints_.insert(codeText, {code, name});
      codeText = QString::number(code);
    }
  }
  if (code == kEmptyCode) code = kStoredEmptyCode;

  // Suffixes by the code text and the parameter.
  const QString& p = event.parameter;
  const QString lower = name.toLower();
  if (OneOf(codeText, {"3", "9", "16"})) name += u' ' + p;
  if (OneOf(codeText, {"4", "5", "6", "10"}) && p != u"0") name += QStringLiteral(" (PC ") + p + u')';
  if (codeText == u"18" && p != u"0") name += QStringLiteral(": ") + p;
  if (OneOf(codeText, {"1", "2", "13", "14"}) && mode_ == data::kModeSeal) name += QStringLiteral(": ") + p;
  if (OneOf(codeText, {"1", "2"}) && mode_ == data::kModeProgrammedPoints && lower.contains(u"obwodu"))
    name += QStringLiteral(": ") + p;
  if (OneOf(codeText, {"13", "14"}) && mode_ == data::kModeProgrammedPoints && lower.contains(u"sabotazu"))
    name += QStringLiteral(": ") + p;

  const bool sealEvent = IsSealDevice(event.device);
  if (sealEvent) name = SealEventName(code, p);
  if (code == 20) {
    const QString text = CachedEvent20Text(p.toInt());
    name = text.isEmpty() ? name + QStringLiteral(" [") + p + u']' : text;
  }

  data::EventRecord row;
  row.indicator = (event.status & 0x80) ? 0 : 1;
  row.pointCode = code;
  row.mark = 1;
  row.text = name;
  row.date = EventDate(event);
  row.time = EventTime(event);
  row.device = event.device;
  if (sealEvent && (mode_ == data::kModeProgrammedPoints || mode_ == data::kModeAnyPoints)) {
    sealEventsBuffered_ = true;
    data::BufferEvent(row);
  } else {
    data::InsertEvent(row);
  }

  data::EventsCsvLine line;
  line.indicator = row.indicator;
  line.code = row.pointCode;
  line.date = row.date;
  line.time = row.time;
  line.name = name;
  line.device = row.device;
  return line;
}

void EventStorage::InsertBufferedSealEvents() {
  auto& cds = dm->cds;
  if (!sealEventsBuffered_ || !cds.Active() || cds.IsEmpty()) return;
  for (cds.Last(); !cds.Bof(); cds.Prior()) {
    data::EventRecord row;
    row.indicator = cds.FieldByName(QStringLiteral("K_WSKAZNIK")).AsInteger();
    row.pointCode = cds.FieldByName(QStringLiteral("K_KODKARTY")).AsInteger();
    row.mark = 1;
    row.device = cds.FieldByName(QStringLiteral("K_CZYTNIK")).AsInteger();
    row.date = cds.FieldByName(QStringLiteral("K_DATAZDARZENIA")).AsDate();
    row.time = cds.FieldByName(QStringLiteral("K_CZASZDARZENIA")).AsTime();
    row.text = cds.FieldByName(QStringLiteral("K_NAZWA")).AsString();
    data::InsertEvent(row);
  }
}

}  // namespace devices
