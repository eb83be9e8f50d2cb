#include "devices/device_setup.h"

#include <QDate>
#include <optional>

#include "core/message_boxes.h"
#include "data/config_entries.h"
#include "data/db_tormic.h"
#include "data/sql_helpers.h"
#include "devices/busy.h"
#include "devices/clock_setup.h"
#include "devices/config_write.h"
#include "devices/device_configuration.h"
#include "devices/device_memory.h"
#include "devices/device_messages.h"
#include "devices/device_port.h"
#include "devices/device_state.h"
#include "platform/db/db_error.h"
#include "platform/lang/lang.h"

namespace devices {

namespace {

constexpr int kByteProtocolLastNumber = 255;

QString MainText(const char* key) { return platform::lang::Tr(QLatin1String(kMainWindowTable), QLatin1String(key)); }

}  // namespace

int RegisteredGroupOfNumber(int number) {
  return data::SelectValue(QStringLiteral("SELECT GS_GRUPA FROM GRUPA_SZCZ WHERE GS_CZYTNIK = :P0"), {number})
      .toInt();
}

int GroupModeOrNone(int group) {
  bool ok = false;
  const int mode =
      data::SelectValue(QStringLiteral("select g.g_tryb from grupa g where g.grupa_id = :p0"), {group}).toInt(&ok);
  return ok ? mode : -1;
}

DeviceSetupResult ConfigureDevice(const DeviceSetupChoice& choice) {
  DeviceSetupResult result;
  std::optional<BusyScope> busy(std::in_place);
  int groupMode = -1;
  const int group = RegisteredGroupOfNumber(choice.number);
  if (group != 0) {
    busy.reset();
    if (!core::AskYesNo(MainText("IDS_241"))) return result;
    busy.emplace();
    groupMode = GroupModeOrNone(group);
  }
  CloseDeviceSession();
  Device().ConnectionType = DetectConnectionType(true);
  result.byteProtocol = Device().ConnectionType == kConnectionByte;
  if (result.byteProtocol && choice.number > kByteProtocolLastNumber) {
    busy.reset();
    core::ShowWarning(MainText("IDS_511"));
    return result;
  }
  QString model = Device().DeviceModelId;
  try {
    ReadDeviceConfiguration(model, 0, true);
  } catch (const platform::db::DbError&) {
    // The setup goes on without the stored configuration, as before it.
  } catch (const NoDeviceGroupError&) {
  }
  model = Device().DeviceModelId;
  if (SetupRefusedForGroupMode(groupMode, model)) {
    busy.reset();
    core::ShowWarning(MainText("IDS_517"));
    return result;
  }
  TDeviceSetup setup;
  setup.numberByte = static_cast<quint8>(choice.number & 0xFF);
  setup.year = static_cast<quint8>(SetupYearByte(QDate::currentDate().year()));
  setup.initialise = choice.initialise;
  setup.readingMode = SetupReadingMode(choice.anyPoints, model);
  setup.number = choice.number;
  if (!SendDeviceSetup(setup)) {
    busy.reset();
    ShowDeviceMessage(QStringLiteral("IDS_521"));
    return result;
  }
  bool written = false;
  try {
    data::SetConfigValue(DeviceNumberEntry(choice.number), data::config::kDeviceNumberEntry, 0);
    written = WriteDeviceSettings(false, 0);
  } catch (const platform::db::DbError&) {
    written = false;
  }
  if (!written) {
    busy.reset();
    ShowDeviceMessage(QStringLiteral("IDS_522"));
    return result;
  }
  result.done = true;
  result.readingMode = setup.readingMode;
  return result;
}

}  // namespace devices
