// The probe, the connection-type detection and the device port, against the
// device simulator over a pseudo-terminal.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/session.h"
#include "devices/byte_protocol.h"
#include "devices/device_port.h"
#include "devices/device_state.h"
#include "devices/framed_protocol.h"
#include "platform/lang/lang.h"
#include "platform/serial/com_port.h"
#include "platform/ui/message_box.h"
#include "support/devsim_process.h"

using namespace devices;

namespace {

class DevicePort : public ::testing::Test {
 protected:
  void SetUp() override {
    session_.retryCount = 2;
    session_.settings.options.clockDifference = 0;
    QFile models(dir_.filePath(QStringLiteral("czytniki.ini")));
    ASSERT_TRUE(models.open(QIODevice::WriteOnly));
    // A long answer delay costs only the attempts that fail.
    models.write("[MAIN]\r\nzwloka=150\r\n");
    models.close();
    Device() = DeviceState{};
    Device().modelFilePath = models.fileName();
    Protocol().DeviceNumberFallback = false;
  }
  void TearDown() override {
    CloseDeviceSession();
    com_.Close();
    SetByteProtocolPort(nullptr);
  }

  void Start(const QString& scenario) {
    ASSERT_TRUE(sim_.Start(scenario)) << sim_.ErrorText().toStdString();
    com_.SetPort(sim_.SlavePath());
    platform::serial::ReadTimeouts timeouts;
    timeouts.totalConstant = 2000;
    timeouts.totalMultiplier = 10;
    com_.SetTimeouts(timeouts);
    SetByteProtocolPort(&com_);
  }

  QTemporaryDir dir_;
  core::Session session_;
  core::SessionScope scope_{session_};
  testsupport::DevsimProcess sim_;
  platform::serial::ComPort com_;
};

struct DetectionCase {
  const char* name;
  const char* scenario;
  int type;
  const char* modelId;
  bool comOpenAfterProbe;
};

TEST_F(DevicePort, DetectionFindsTheProtocolThatAnswers) {
  const DetectionCase cases[] = {
      {"byte recorder", "protocol byte\nclock 2025-03-07 10:20:30 5\n", kConnectionByte, "", false},
      {"framed collector", "device collector\n", kConnectionFramed, "10C0", true},
      {"framed adapter", "device adapter\n", kConnectionFramed, "10A0", true},
      {"nothing answers", "fault silence\n", kConnectionUndetermined, "", true},
  };
  for (const DetectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start(QString::fromLatin1(c.scenario));
    Device().ModelId = QStringLiteral("old");
    const int type = DetectConnectionType(false);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(Device().ModelId, QLatin1String(c.modelId));
    EXPECT_EQ(com_.Connected(), c.comOpenAfterProbe);
    EXPECT_FALSE(FramedPort().IsOpen());
    EXPECT_EQ(IsCollectorModel(), QLatin1String(c.modelId) == QLatin1String(kCollectorModelId));
    EXPECT_EQ(IsAdapterModel(), QLatin1String(c.modelId) == QLatin1String(kAdapterModelId));
    com_.Close();
    sim_.Stop();
  }
}

TEST_F(DevicePort, TheFramedProbeReadsTheClockThenEntry51) {
  Start(QStringLiteral("device seal\n"));
  EXPECT_EQ(DetectConnectionType(false), kConnectionFramed);
  const auto requests = sim_.Requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].command, 9);
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(requests[i].command, 25);
    EXPECT_EQ(requests[i].address, 149 + i);  // entry 51: blocks 150 to 152
  }
  EXPECT_EQ(Device().ModelId, QLatin1String(kSealModelId));
}

TEST_F(DevicePort, APortThatTakesNoByteIsUndetermined) {
  Start(QStringLiteral("device recorder\n"));
  com_.Open();
  ASSERT_TRUE(sim_.HangUp());
  const platform::serial::ReadTimeouts before = com_.Timeouts();
  EXPECT_EQ(DetectConnectionType(false), kConnectionUndetermined);
  EXPECT_TRUE(sim_.Requests().empty());
  EXPECT_EQ(com_.Timeouts().totalConstant, before.totalConstant);
  EXPECT_EQ(com_.Timeouts().totalMultiplier, before.totalMultiplier);
}

TEST_F(DevicePort, TheProbeRestoresTheReadTimeouts) {
  for (const char* scenario : {"protocol byte\n", "device recorder\n"}) {
    SCOPED_TRACE(scenario);
    Start(QString::fromLatin1(scenario));
    platform::serial::ReadTimeouts t;
    t.interval = 7;
    t.totalConstant = 333;
    t.totalMultiplier = 44;
    com_.SetTimeouts(t);
    DetectConnectionType(false);
    EXPECT_EQ(com_.Timeouts().interval, 7u);
    EXPECT_EQ(com_.Timeouts().totalConstant, 333u);
    EXPECT_EQ(com_.Timeouts().totalMultiplier, 44u);
    com_.Close();
    sim_.Stop();
  }
}

TEST_F(DevicePort, DetectionStartsWithTheSetNumberAndFallsBackToZero) {
  session_.settings.options.deviceAddress = 2;
  Protocol().DeviceNumberFallback = true;  // left over from an earlier device
  Start(QStringLiteral("device recorder\nfault only_number0\n"));
  EXPECT_EQ(DetectConnectionType(false), kConnectionFramed);
  const auto requests = sim_.Requests();
  ASSERT_GE(requests.size(), 3u);
  EXPECT_EQ(requests[0].number, 2);
  EXPECT_EQ(requests[1].number, 2);
  EXPECT_EQ(requests[2].number, 0);
  EXPECT_EQ(requests.back().number, 0);
  EXPECT_TRUE(Protocol().DeviceNumberFallback);
}

TEST_F(DevicePort, OpeningKeepsTheObjectOfTheDetectedProtocol) {
  struct Case {
    const char* scenario;
    int type;
    bool comOpen, framedOpen;
  };
  for (const Case& c : {Case{"protocol byte\n", kConnectionByte, true, false},
                        Case{"device recorder\n", kConnectionFramed, false, true}}) {
    SCOPED_TRACE(c.scenario);
    Start(QString::fromLatin1(c.scenario));
    Device().ConnectionType = kConnectionUndetermined;
    OpenDeviceSession();
    EXPECT_EQ(Device().ConnectionType, c.type);
    EXPECT_TRUE(Device().portOpen);
    EXPECT_EQ(Device().portType, c.type);
    EXPECT_EQ(com_.Connected(), c.comOpen);
    EXPECT_EQ(FramedPort().IsOpen(), c.framedOpen);
    // Opening again does nothing; one close closes.
    OpenDeviceSession();
    EXPECT_TRUE(CloseDeviceSession());
    EXPECT_FALSE(Device().portOpen);
    EXPECT_EQ(Device().portType, kConnectionUndetermined);
    EXPECT_FALSE(com_.Connected());
    EXPECT_FALSE(FramedPort().IsOpen());
    EXPECT_EQ(Device().ConnectionType, c.type);
    sim_.Stop();
  }
}

TEST_F(DevicePort, ClosingAPortOpenedBeforeAnyDetectionClosesNothing) {
  Start(QStringLiteral("device recorder\n"));
  ASSERT_EQ(Device().ConnectionType, kConnectionNone);
  OpenDeviceSession();
  EXPECT_TRUE(com_.Connected());
  EXPECT_TRUE(sim_.Requests().empty());
  CloseDeviceSession();
  EXPECT_FALSE(Device().portOpen);
  EXPECT_TRUE(com_.Connected());
}

TEST_F(DevicePort, DetectionWithTheClockCheckWarnsOfADistantDeviceClock) {
  for (const int setting : {0, 5}) {
    SCOPED_TRACE(setting);
    session_.settings.options.clockDifference = setting;
    platform::ui::Responder answers;
    Start(QStringLiteral("device recorder\nclock 2020-01-01 00:00:00 3\n"));
    EXPECT_EQ(DetectConnectionType(true), kConnectionFramed);
    const QStringList texts = answers.Texts();
    if (setting == 0) {
      EXPECT_TRUE(texts.isEmpty());
    } else {
      ASSERT_EQ(texts.size(), 1);
      EXPECT_TRUE(texts[0].startsWith(platform::lang::Tr(QStringLiteral("main_window"), QStringLiteral("IDS_5010"))));
    }
    com_.Close();
    sim_.Stop();
  }
}

TEST(ClockWarning, ComparesWholeMinutesWithTheSetting) {
  const QDateTime now(QDate(2025, 3, 7), QTime(10, 20, 30));
  const auto behind = [&](int seconds) {
    const QDateTime t = now.addSecs(-seconds);
    return TDeviceClock{t.date().year(), t.date().month(), t.date().day(), 5,
                        t.time().hour(), t.time().minute(), t.time().second()};
  };
  EXPECT_FALSE(ClockWarningText(behind(3600), now, 0));
  EXPECT_FALSE(ClockWarningText(behind(4 * 60), now, 5));
  EXPECT_FALSE(ClockWarningText(behind(5 * 60 + 59), now, 5));
  const auto warning = ClockWarningText(behind(6 * 60), now, 5);
  ASSERT_TRUE(warning);
  const QString table = QStringLiteral("main_window");
  EXPECT_TRUE(warning->startsWith(platform::lang::Tr(table, QStringLiteral("IDS_5010"))));
  EXPECT_TRUE(warning->contains(platform::lang::Tr(table, QStringLiteral("IDS_5011")) + QLatin1Char('\t')));
  EXPECT_TRUE(warning->contains(platform::lang::Tr(table, QStringLiteral("IDS_5012")) + QLatin1Char('\t')));
  EXPECT_TRUE(ClockWarningText(behind(-6 * 60), now, 5));  // ahead counts the same
  const TDeviceClock invalid{2025, 2, 30, 0, 10, 0, 0};
  EXPECT_EQ(ClockWarningText(invalid, now, 5), platform::lang::Tr(table, QStringLiteral("IDS_5013")));
}

}  // namespace
