#include "devices/config_write.h"

#include <algorithm>

#include "data/config_entries.h"
#include "data/current_group.h"
#include "data/db_tormic.h"
#include "data/kinds.h"
#include "devices/busy.h"
#include "devices/config_transfer.h"
#include "devices/device_configuration.h"
#include "devices/device_messages.h"
#include "devices/device_port.h"
#include "devices/device_state.h"
#include "core/application.h"
#include "platform/db/db_error.h"
#include "platform/lang/lang.h"
#include "platform/serial/com_port.h"
#include "platform/ui/message_box.h"
#include "platform/text/cp1250.h"
#include "platform/text/text_helpers.h"

namespace devices {

namespace {

constexpr int kBufferSize = TKonfiguracjaCzytnika::kSize;
constexpr int kLastBlank = 94;

using data::EntryForm;
namespace config = data::config;

// The bytes, two zero bytes, blanks to byte 94; zeros beyond.
void LayOutText(TKonfiguracjaCzytnika& e, const QByteArray& bytes) {
  e.buffer.fill(0);
  const int n = std::min<int>(bytes.size(), kBufferSize);
  std::copy(bytes.begin(), bytes.begin() + n, e.buffer.begin());
  for (int i = n + 2; i <= kLastBlank; ++i) e.buffer[i] = ' ';
}

int GroupOf(int group) { return group > 0 ? group : data::GetCurrentGroup(); }

int ModeOf(int group) {
  return group == data::GetCurrentGroup() ? data::GetCurrentGroupMode() : data::ReadGroupMode(group);
}

}  // namespace

TKonfiguracjaCzytnika EntryWriteBuffer(int entry, int groupMode, const QString& stored, bool byteProtocol,
                                      bool* tooLong) {
  TKonfiguracjaCzytnika e;
  if (tooLong) *tooLong = false;
  const EntryForm form = data::FormInGroup(entry, groupMode);
  const QString value = entry == config::kAdvancedEntry && byteProtocol ? QString() : stored;
  switch (form) {
    case EntryForm::ClockBcd:
    case EntryForm::Bcd:
      LayOutText(e, data::DeviceBytesFromStored(entry, groupMode, value));
      e.buffer[2] = ' ';
      return e;
    case EntryForm::Raw:
      if (entry == config::kNameBlockEntry || entry == config::kAdvancedEntry) {
        const QByteArray bytes = platform::text::UnescapeAllChars(platform::text::ToCp1250(value));
        LayOutText(e, bytes.left(config::kBlockBytes));
      } else {
        // Inputs and outputs: the block, zeros after it.
        const QByteArray bytes = data::DeviceBytesFromStored(entry, groupMode, value);
        std::copy(bytes.begin(), bytes.end(), e.buffer.begin());
      }
      return e;
    case EntryForm::Text:
      break;
  }
  QByteArray bytes = data::DeviceBytesFromStored(entry, groupMode, value);
  if (entry >= config::kFirstSetting) bytes = data::BufferToText(bytes, false, bytes.size());
  if (bytes.size() > kBufferSize) {
    if (tooLong) *tooLong = true;
    return e;
  }
  LayOutText(e, bytes);
  return e;
}

namespace {

TListaKonfiguracjiCzytnika WriteList(int group, int first, int last) {
  const int g = GroupOf(group);
  const int mode = ModeOf(g);
  const bool byteProtocol = Device().ConnectionType == kConnectionByte;
  TListaKonfiguracjiCzytnika list;
  for (int n = first; n <= last; ++n) {
    bool tooLong = false;
    list.push_back(EntryWriteBuffer(n, mode, data::GetConfigValue(n, g), byteProtocol, &tooLong));
    if (tooLong) ShowDeviceMessage(QStringLiteral("IDS_373"));
  }
  return list;
}

}  // namespace

TListaKonfiguracjiCzytnika ParametersWriteList(int group) { return WriteList(group, 1, config::kLastParameter); }

TListaKonfiguracjiCzytnika SettingsWriteList(int group) {
  return WriteList(group, config::kFirstSetting, config::kEntryCount);
}

bool WriteDeviceParameters(int group) {
  TListaKonfiguracjiCzytnika list = ParametersWriteList(group);
  const bool ok = WriteConfigurationList(&list, ParametersWriteProgress, false, group > 0);
  if (group == 0) ShowDeviceMessage(QLatin1String(ok ? "IDS_377" : "IDS_376"));
  return ok;
}

bool WriteDeviceSettings(bool showResult, int group) {
  TListaKonfiguracjiCzytnika list = SettingsWriteList(group);
  const bool ok = WriteConfigurationList(&list, SettingsWriteProgress, true, group > 0);
  if (showResult) ShowDeviceMessage(QLatin1String(ok ? "IDS_382" : "IDS_381"));
  return ok;
}

bool ConfirmDeviceWrite(QWidget* owner) {
  const auto text = [](const char* key) {
    return platform::lang::Tr(QLatin1String(kMainWindowTable), QLatin1String(key));
  };
  return platform::ui::ShowMessage(owner, text("IDS_414"), text("IDS_413"), platform::ui::Icon::Question,
                                   platform::ui::Buttons::YesNo) == platform::ui::Answer::Yes;
}

bool ReadConfigurationForWrite() { return ReadConfigurationReportingFailure(false); }

bool WriteAreaInBusyState(bool settingsArea) {
  QString error;
  {
    BusyScope busy;
    try {
      return settingsArea ? WriteDeviceSettings(true, 0) : WriteDeviceParameters(0);
    } catch (const platform::db::DbError& e) {
      error = e.message();
    } catch (const platform::serial::SerialError& e) {
      error = QString::fromLocal8Bit(e.what());
    }
  }
  core::ShowPlainMessage(nullptr, error);
  return false;
}

}  // namespace devices
