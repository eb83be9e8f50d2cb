#pragma once
// A group in a database of the test's own and an adapter on devsim's line,
// for the condition transfers: the data module fixture with the device
// layer's session (one retry, no Mazovia conversion, no clock warning), the
// model file in the test's folder and the byte protocol's port on the line.

#include <QFile>
#include <QTemporaryDir>

#include "core/session.h"
#include "data/current_group.h"
#include "data/kinds.h"
#include "devices/byte_protocol.h"
#include "devices/device_port.h"
#include "devices/device_state.h"
#include "platform/serial/com_port.h"
#include "support/data_module_fixture.h"
#include "support/devsim_process.h"

namespace testsupport {

class AdapterTest : public DataModuleTest {
 protected:
  static constexpr int kGroup = 7;

  void SetUp() override {
    DataModuleTest::SetUp();
    session_.retryCount = 1;
    session_.mazoviaConversion = false;
    session_.settings.options.clockDifference = 0;
    QFile models(dir_.filePath(QStringLiteral("czytniki.ini")));
    ASSERT_TRUE(models.open(QIODevice::WriteOnly));
    models.write("[MAIN]\r\nzwloka=150\r\n");
    models.close();
    devices::Device() = devices::DeviceState{};
    devices::Device().modelFilePath = models.fileName();
    devices::Device().ConnectionType = devices::kConnectionUndetermined;
    AddGroup(kGroup, QStringLiteral("Bramy"), data::kModeAdapter);
    data::SetCurrentGroup(kGroup);
  }
  void TearDown() override {
    devices::CloseDeviceSession();
    com_.Close();
    devices::SetByteProtocolPort(nullptr);
    devices::Device() = devices::DeviceState{};
    sim_.Stop();
    DataModuleTest::TearDown();
  }

  void Start(const QString& scenario) {
    ASSERT_TRUE(sim_.Start(scenario)) << sim_.ErrorText().toStdString();
    com_.SetPort(sim_.SlavePath());
    platform::serial::ReadTimeouts timeouts;
    timeouts.totalConstant = 300;
    timeouts.totalMultiplier = 0;
    com_.SetTimeouts(timeouts);
    devices::SetByteProtocolPort(&com_);
  }

  QTemporaryDir dir_;
  core::Session session_;
  core::SessionScope scope_{session_};
  DevsimProcess sim_;
  platform::serial::ComPort com_;
};

}  // namespace testsupport
