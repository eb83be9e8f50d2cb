// Parameters and settings from the database to devsim, read back from the
// device and compared with the database entry by entry.

#include <gtest/gtest.h>

#include "data/config_entries.h"
#include "data/db_tormic.h"
#include "data/kinds.h"
#include "devices/busy.h"
#include "devices/config_editing.h"
#include "devices/config_transfer.h"
#include "devices/config_write.h"
#include "devices_ui/devsim_group_fixture.h"
#include "platform/lang/lang.h"
#include "platform/text/cp1250.h"
#include "platform/text/text_helpers.h"
#include "platform/ui/message_box.h"

namespace {

using platform::ui::Responder;

QString MainText(const char* key) { return platform::lang::Tr(QStringLiteral("main_window"), QLatin1String(key)); }

// A block of 96 bytes of every kind, zero bytes included, escaped as stored.
QString RawBlock(int seed) {
  QByteArray b;
  for (int i = 0; i < 96; ++i) b += static_cast<char>((i * 41 + seed) % 256);
  return platform::text::EscapeControlChars(platform::text::FromCp1250(b));
}

class WriteTransfer : public testsupport::DevsimGroupTest {
 protected:
  // The device's entries as the configuration read stores them.
  QStringList DeviceEntries(int mode) {
    bool ok = false;
    const devices::TListaKonfiguracjiCzytnika list = devices::ReadConfigurationList(ok, {}, false);
    EXPECT_TRUE(ok);
    QStringList out;
    for (size_t i = 0; i < list.size(); ++i) {
      const QByteArray buffer(reinterpret_cast<const char*>(list[i].buffer.data()), 100);
      out << platform::text::EscapeControlChars(data::StoredValueFromDevice(static_cast<int>(i) + 1, mode, buffer));
    }
    return out;
  }
};

TEST_F(WriteTransfer, ParametersAndSettingsWrittenReadBackEqualTheDatabase) {
  for (const int mode : {data::kModeProgrammedPoints, data::kModeAdapter}) {
    SCOPED_TRACE(mode);
    const int kGroup = 10 + mode;
    UseGroup(mode, kGroup);
    for (int n = 1; n <= 50; ++n) data::SetConfigValue(QStringLiteral("Parametr %1 \\x09ąę").arg(n), n, kGroup);
    data::SetConfigValue(QStringLiteral("-5"), 61, kGroup);
    data::SetConfigValue(QStringLiteral("15"), 62, kGroup);
    data::SetConfigValue(devices::ComposeNameBlock(QStringLiteral("ABC"), QStringLiteral("1234567890123456")), 63,
                         kGroup);
    data::SetConfigValue(QStringLiteral("0101000000000001"), 64, kGroup);
    for (int n = 66; n <= 74; ++n) data::SetConfigValue(mode == data::kModeAdapter ? RawBlock(n) : QStringLiteral("R%1").arg(n), n, kGroup);
    if (mode == data::kModeAdapter) {
      // The inputs are 16 bytes.
      data::SetConfigValue(platform::text::EscapeAllChars(QStringLiteral("0123456789ABCDEF")), 66, kGroup);
    }
    data::SetConfigValue(RawBlock(79), 79, kGroup);
    data::SetConfigValue(QStringLiteral("#12#\\x0D"), 80, kGroup);
    Start(mode == data::kModeAdapter ? QStringLiteral("device adapter\n") : QString());
    Responder answers;
    EXPECT_TRUE(devices::WriteDeviceParameters(0));
    EXPECT_TRUE(devices::WriteDeviceSettings(true, 0));
    EXPECT_EQ(answers.Texts(), (QStringList{MainText("IDS_377"), MainText("IDS_382")}));
    const QStringList device = DeviceEntries(mode);
    ASSERT_EQ(device.size(), 80);
    for (int n = 1; n <= 80; ++n) {
      if (n > 50 && n <= 60) continue;  // system entries are not written
      QString stored = data::GetConfigValue(n, kGroup);
      // Raw blocks come back as the escapes of their bytes.
      if (data::FormInGroup(n, mode) == data::EntryForm::Raw)
        stored = platform::text::EscapeControlChars(platform::text::FromCp1250(
            data::DeviceBytesFromStored(n, mode, stored)));
      EXPECT_EQ(device[n - 1], stored) << "entry " << n;
    }
    sim_.Stop();
    devices::CloseDeviceSession();
    com_.Close();
    devices::Device().ConnectionType = devices::kConnectionUndetermined;
  }
}

TEST_F(WriteTransfer, ADeviceThatStopsAnsweringHalfWayFailsTheWrite) {
  UseGroup(data::kModeProgrammedPoints);
  // Detection takes a few requests; the parameters stop in their middle.
  Start(QStringLiteral("fault silence from=60\n"));
  Responder answers;
  EXPECT_FALSE(devices::WriteDeviceParameters(0));
  EXPECT_EQ(answers.Texts(), QStringList{MainText("IDS_376")});
  EXPECT_FALSE(devices::BusyScope::Active());
}

}  // namespace
