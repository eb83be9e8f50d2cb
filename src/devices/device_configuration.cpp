#include "devices/device_configuration.h"

#include "core/message_boxes.h"
#include "data/config_entries.h"
#include "data/current_group.h"
#include "data/db_tormic.h"
#include "data/dm.h"
#include "data/kinds.h"
#include "data/sql_helpers.h"
#include "devices/busy.h"
#include "devices/config_transfer.h"
#include "devices/device_dialogs.h"
#include "devices/device_memory.h"
#include "devices/device_messages.h"
#include "devices/device_model_file.h"
#include "devices/device_port.h"
#include "devices/device_state.h"
#include "platform/db/db_error.h"
#include "platform/lang/lang.h"
#include "platform/serial/com_port.h"
#include "platform/text/cp1250.h"
#include "platform/text/text_helpers.h"

namespace devices {

namespace {

namespace entry = data::config;

constexpr int kFallbackPoints = 210;
constexpr int kFallbackEvents = 1650;
constexpr int kNoSecondNumberSign = 21;
constexpr int kSealBatteryRead = 240;  // seal codes and percentage readings from here on
constexpr int kLowBattery = 34;
constexpr int kStoredNameLength = 30;  // GS_NAZWA

DevicePanelUi* gPanelUi = nullptr;

QString Text(const char* key) { return platform::lang::Tr(QLatin1String(kMainWindowTable), QLatin1String(key)); }

void ShowPanel() {
  if (gPanelUi) gPanelUi->ShowDevicePanel(Device().panel);
}

QByteArray EntryBytes(const TKonfiguracjaCzytnika& e) { return e.Bytes(); }

QString EntryText(const TListaKonfiguracjiCzytnika& list, int n) {
  return platform::text::FromCp1250(data::BufferToText(EntryBytes(list[n - 1]), false, TKonfiguracjaCzytnika::kSize));
}

QString ReadingModeText(int mode) {
  switch (mode) {
    case 0: return Text("IDS_367");
    case 1: return Text("IDS_247");
    case 2: return Text("IDS_140");
    default: break;
  }
  return Text("IDS_337");
}

void ShowUnavailablePanel() {
  DeviceState& d = Device();
  DevicePanelTexts& p = d.panel;
  p.serial = Text("IDS_328");
  p.version = Text("IDS_329");
  p.name = Text("IDS_57");
  p.number.clear();
  p.temperature = Text("IDS_331");
  p.battery = Text("IDS_332");
  p.batteryRed = false;
  p.readingMode = Text("IDS_367");
  p.read = false;
  d.FDeviceNumber = 0;
  d.PointCapacity = d.FPointCapacity = kFallbackPoints;
  d.EventCapacity = d.FEventCapacity = kFallbackEvents;
  d.FConfigState = 1;
  ShowPanel();
}

// Stores the entries read into the staging group -1 in the form the
// group's mode gives them. Entry 79 does not travel over the byte protocol.
void StageEntries(const TListaKonfiguracjiCzytnika& list, int groupMode) {
  const bool byteProtocol = Device().ConnectionType == kConnectionByte;
  for (int n = 1; n <= entry::kEntryCount; ++n) {
    if (byteProtocol && !data::ConfigEntry(n).byteProtocol) continue;
    data::SetConfigValue(data::StoredValueFromDevice(n, groupMode, EntryBytes(list[n - 1])), n, data::kStagingGroup);
  }
}

void ShowStatus() {
  DevicePanelTexts& p = Device().panel;
  p.batteryRed = false;
  if (Device().ConnectionType != kConnectionFramed) {
    p.battery = Text("IDS_365");
    p.temperature = Text("IDS_366");
    p.readingMode = Text("IDS_367");
    return;
  }
  bool batteryRead = false, temperatureRead = false;
  const int battery = ReadBatteryLevel(&batteryRead);
  const int temperature = ReadDeviceTemperature(&temperatureRead);
  // A status that could not be read is shown as unavailable, not as 0.
  p.battery = batteryRead ? Text("IDS_362") + BatteryLabel(battery, &p.batteryRed) : Text("IDS_332");
  p.temperature =
      temperatureRead ? Text("IDS_363") + QString::number(temperature) + Text("IDS_364") : Text("IDS_331");
}

void ShowSealPanel() {
  DeviceState& d = Device();
  DevicePanelTexts& p = d.panel;
  p.temperatureAndModeVisible = d.FDeviceKind != kKindSeal;
  if (d.FDeviceKind != kKindSeal) {
    p.caption = QStringLiteral("Rejestrator");
    return;
  }
  bool read = false;
  const int code = ReadBatteryLevel(&read);
  p.battery = read ? QStringLiteral("Bateria: ") + SealBatteryLabel(code) : Text("IDS_332");
  p.batteryRed = false;
  p.caption = QStringLiteral("Plomba");
}

// The device in no group: the group the user chooses, with the device's
// row added for it.
void AssignToChosenGroup(int deviceNumber) {
  const auto& choose = InstalledDeviceDialogs().chooseDeviceGroup;
  if (!choose) throw NoDeviceGroupError();
  QString name;
  // The model whose kind the choice lists groups of: the first four
  // characters of the trimmed serial number.
  const QString model = Device().panel.serial.trimmed().left(4);
  const int group = choose(nullptr, model, Device().panel.name, name);
  if (gPanelUi) gPanelUi->RepaintAfterDialog();
  if (group < 0) throw NoDeviceGroupError();
  data::ExecSql(QStringLiteral("INSERT INTO GRUPA_SZCZ (GS_CZYTNIK, GS_NAZWA, GS_GRUPA) VALUES (:P0, :P1, :P2)"),
                {deviceNumber, name.left(kStoredNameLength), group});
  data::SetCurrentGroup(group);
}

platform::dataset::Dataset& MembershipOf(int deviceNumber) {
  auto& q = dm->tbCZYJESTCZ;
  q.Close();
  q.SetParam(QStringLiteral("rejstrator"), deviceNumber);
  q.Open();
  return q;
}

void ReadModelLimits(const QString& modelId) {
  DeviceState& d = Device();
  ModelCapacities m;
  if (d.modelFilePath.isEmpty()) {
    m.events = DefaultRecordCapacity(modelId);
  } else {
    m = DeviceModelFile(d.modelFilePath).ReadModel(modelId);
  }
  d.PointCapacity = d.FPointCapacity = m.points;
  d.EventCapacity = d.FEventCapacity = m.events;
  d.FDeviceKind = m.kind;
  d.FConfigState = 2;
}

}  // namespace

int ModelGroupFromIni(const QString& modelId) {
  const QString& path = Device().modelFilePath;
  if (path.isEmpty()) return kKindRecorder;
  return DeviceModelFile(path).ModelGroup(modelId);
}

int DefaultRecordCapacity(const QString& modelId) { return DeviceModelFile::DefaultRecordCapacity(modelId); }

void SetDevicePanelUi(DevicePanelUi* ui) { gPanelUi = ui; }
DevicePanelUi* InstalledDevicePanelUi() { return gPanelUi; }

QString DeviceNumberText(const QByteArray& entry80, int* number) {
  const QByteArray rest = platform::text::EscapeControlChars(entry80).mid(1);
  const int sign = rest.indexOf('#');
  const QString text = sign < 0 ? QString::number(kNoSecondNumberSign) : platform::text::FromCp1250(rest.left(sign));
  if (number) {
    bool ok = false;
    const int value = text.toInt(&ok);
    *number = ok ? value : 0;
  }
  return text;
}

QString BatteryLabel(int r, bool* red) {
  static const char* const kPercent[] = {"0%",     "0-10%",  "10-20%", "20-30%", "30-40%", "40-50%",
                                         "50-60%", "60-70%", "70-80%", "80-90%", "90-100%", "100%"};
  if (red) *red = r <= kLowBattery;
  QString label;
  if (r <= kLowBattery) label = QStringLiteral("0-10%");
  else if (r <= 36) label = QStringLiteral("10-20%");
  else if (r == 37) label = QStringLiteral("20-30%");
  else if (r == 38) label = QStringLiteral("30-50%");
  else if (r == 39) label = QStringLiteral("50-80%");
  else if (r == 40) label = QStringLiteral("80-90%");
  else if (r >= kSealBatteryRead && r <= 251) label = QLatin1String(kPercent[r - kSealBatteryRead]);
  else label = QStringLiteral("100%");
  if (r < kSealBatteryRead) label += QStringLiteral("  ") + QString::number(r / 10.0) + QStringLiteral(" [V]");
  return label;
}

QString SealBatteryLabel(int code) {
  static const char* const kPercent[] = {"0%",     "0-10%",  "10-20%", "20-30%", "30-40%", "40-50%",
                                         "50-60%", "60-70%", "70-80%", "80-90%", "90%-100", "100%"};
  switch (code) {
    case 0: return QStringLiteral("Brak pomiaru");
    case 1: return QStringLiteral("słaba");
    case 2: return QStringLiteral("średnia");
    case 3: return QStringLiteral("dobra");
    default: break;
  }
  if (code >= kSealBatteryRead && code <= 251) return QLatin1String(kPercent[code - kSealBatteryRead]);
  return QStringLiteral("brak...");
}

bool IsAnyPointsDevice() {
  return Device().ConnectionType != kConnectionByte && Device().FReadingMode == 2;
}

std::optional<QString> DeviceGroupMismatchText(int kind, bool anyPointsDevice, int mode) {
  QString kindLine;
  switch (kind) {
    case kKindAdapter: kindLine = Text("IDS_6"); break;
    case kKindCollector: kindLine = Text("IDS_15"); break;
    case kKindSeal: kindLine = Text("IDS_10000"); break;
    default: kindLine = Text("IDS_16"); break;
  }
  QString groupLine;
  switch (mode) {
    case data::kModeAdapter: groupLine = Text("IDS_24"); break;
    case data::kModeCollector: groupLine = Text("IDS_28"); break;
    case data::kModeSeal: groupLine = QStringLiteral("PLOMBA"); break;
    default: groupLine = Text("IDS_30"); break;
  }
  const auto compose = [](const QStringList& lines) { return Text("IDS_2") + QLatin1Char('\n') + lines.join('\n'); };
  bool wrongKind = false;
  switch (kind) {
    case kKindAdapter: wrongKind = mode != data::kModeAdapter; break;
    case kKindRecorder: wrongKind = mode >= data::kModeAdapter; break;
    case kKindCollector: wrongKind = mode != data::kModeCollector; break;
    case kKindSeal: wrongKind = mode != data::kModeSeal; break;
    default: break;
  }
  if (wrongKind) return compose({kindLine, groupLine, Text("IDS_32")});
  if (anyPointsDevice && mode == data::kModeProgrammedPoints) {
    return compose({Text("IDS_33"), Text("IDS_34"), Text("IDS_39")});
  }
  if (!anyPointsDevice && mode == data::kModeAnyPoints) {
    return compose({Text("IDS_43"), Text("IDS_45"), Text("IDS_39")});
  }
  return std::nullopt;
}

bool CheckDeviceMatchesGroup(bool showReason) {
  const int mode = data::GetCurrentGroupMode();
  Device().CurrentGroupClass = mode;
  const auto mismatch = DeviceGroupMismatchText(Device().FDeviceKind, IsAnyPointsDevice(), mode);
  if (!mismatch) return true;
  if (showReason) core::ShowWarning(*mismatch);
  return false;
}

void AssignDeviceToGroup(int deviceNumber) {
  auto& q = MembershipOf(deviceNumber);
  if (q.IsEmpty()) {
    AssignToChosenGroup(deviceNumber);
    return;
  }
  const int row = q.FieldByName(QStringLiteral("GRUPSZCZ_ID")).AsInteger();
  const QString storedName = q.FieldByName(QStringLiteral("GS_NAZWA")).AsString();
  data::SetCurrentGroup(q.FieldByName(QStringLiteral("GS_GRUPA")).AsInteger());
  DevicePanelTexts& p = Device().panel;
  const QString name = p.name.trimmed();
  if (name != Text("IDS_57").trimmed()) {
    data::ExecSql(QStringLiteral("UPDATE GRUPA_SZCZ SET GS_NAZWA = :P0 WHERE GRUPSZCZ_ID = :P1"),
                  {name.left(kStoredNameLength), row});
  } else {
    p.name = storedName;
    ShowPanel();
  }
}

bool ReadDeviceConfiguration(QString& modelId, int bankGroup, bool moveToCurrentGroup) {
  bool ok = false;
  const TListaKonfiguracjiCzytnika list = ReadConfigurationList(ok, ConfigReadProgress, bankGroup > 0);
  const bool complete = ok && static_cast<int>(list.size()) == entry::kEntryCount;
  if (bankGroup > 0) {
    if (!complete) return false;
    data::ExecSql(QStringLiteral("DELETE FROM KONFIGURACJA WHERE KON_GRUPA = -1"));
    StageEntries(list, data::ReadGroupMode(bankGroup));
    data::MoveConfigToGroup(data::kStagingGroup, bankGroup);
    return true;
  }
  if (!complete) {
    ShowUnavailablePanel();
    return false;
  }

  DeviceState& d = Device();
  DevicePanelTexts& p = d.panel;
  d.FReadingMode = d.ConnectionType == kConnectionFramed ? ReadReadingMode() : -1;
  p.readingMode = ReadingModeText(d.FReadingMode);
  data::ExecSql(QStringLiteral("DELETE FROM KONFIGURACJA WHERE KON_GRUPA = -1"));

  const QString serial = EntryText(list, entry::kSerialEntry);
  p.serial = serial;
  d.DeviceModelId = serial.left(4);
  modelId = d.DeviceModelId;
  p.version = EntryText(list, entry::kFirmwareEntry);
  p.name = EntryText(list, entry::kNameBlockEntry);
  p.number = DeviceNumberText(data::BufferToText(EntryBytes(list[entry::kDeviceNumberEntry - 1]), false,
                                                 TKonfiguracjaCzytnika::kSize),
                              &d.FDeviceNumber);
  p.read = true;
  const QString fileModel = serial.trimmed().left(4);
  ShowStatus();
  ShowPanel();

  // The membership; the device number is bound as a parameter.
  if (d.FDeviceNumber > 0) {
    if (MembershipOf(d.FDeviceNumber).IsEmpty()) {
      AssignToChosenGroup(d.FDeviceNumber);
      if (data::GroupUi* ui = data::InstalledGroupUi()) ui->UpdateTitle();
    } else {
      AssignDeviceToGroup(d.FDeviceNumber);
      data::ProgramCurrentGroup().SelectGroupOfReader(d.FDeviceNumber);
    }
  }

  ReadModelLimits(fileModel);
  ShowSealPanel();
  ShowPanel();

  // Now that the device's group is current, its mode decides which entries
  // are raw blocks.
  StageEntries(list, data::GetCurrentGroupMode());
  if (CheckDeviceMatchesGroup(false) && moveToCurrentGroup) {
    data::MoveConfigToGroup(data::kStagingGroup, data::GetCurrentGroup());
  }
  d.CurrentGroupClass = data::GetCurrentGroupMode();
  return true;
}

bool ReadConfigurationReportingFailure(bool moveToCurrentGroup) {
  CloseDeviceSession();
  Device().ConnectionType = kConnectionUndetermined;
  bool ok = false;
  QString error;
  {
    BusyScope busy;
    try {
      ok = ReadDeviceConfiguration(Device().DeviceModelId, 0, moveToCurrentGroup);
    } catch (const platform::db::DbError& e) {
      error = e.message();
    } catch (const platform::serial::SerialError& e) {
      error = QString::fromLocal8Bit(e.what());
    } catch (const NoDeviceGroupError&) {
      // The failure text says it.
    }
  }
  if (!ok) ShowDeviceMessage(QStringLiteral("IDS_411"), error.isEmpty() ? QString() : QLatin1Char('\n') + error);
  return ok;
}

void ReadSettingsCommand() {
  if (!ReadConfigurationReportingFailure(true)) {
    ResetProgress();
    return;
  }
  if (CheckDeviceMatchesGroup(true)) ShowDeviceMessage(QStringLiteral("IDS_410"));
}

}  // namespace devices
