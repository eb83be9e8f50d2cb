#pragma once
// A group in a database of the test's own and a device on devsim's line,
// for the transfers between the two: the data module fixture with the
// device layer's session (few retries, no Mazovia conversion), the model
// file in the test's folder and the byte protocol's port on the line.

#include <QFile>
#include <QTemporaryDir>

#include "core/session.h"
#include "data/current_group.h"
#include "devices/byte_protocol.h"
#include "devices/device_port.h"
#include "devices/device_state.h"
#include "platform/serial/com_port.h"
#include "support/data_module_fixture.h"
#include "support/devsim_process.h"

namespace testsupport {

class DevsimGroupTest : public DataModuleTest {
 protected:
  static constexpr int kGroup = 7;

  void SetUp() override {
    DataModuleTest::SetUp();
    session_.retryCount = 2;
    session_.mazoviaConversion = false;
    QFile models(dir_.filePath(QStringLiteral("czytniki.ini")));
    ASSERT_TRUE(models.open(QIODevice::WriteOnly));
    models.write("[MAIN]\r\nzwloka=150\r\n");
    models.close();
    devices::Device() = devices::DeviceState{};
    devices::Device().modelFilePath = models.fileName();
    devices::Device().ConnectionType = devices::kConnectionUndetermined;
  }
  void TearDown() override {
    devices::CloseDeviceSession();
    com_.Close();
    devices::SetByteProtocolPort(nullptr);
    devices::Device() = devices::DeviceState{};
    sim_.Stop();
    DataModuleTest::TearDown();
  }

  void UseGroup(int mode, int group = kGroup) {
    AddGroup(group, QStringLiteral("G%1").arg(group), mode);
    data::SetCurrentGroup(group);
  }
  void Start(const QString& scenario) {
    ASSERT_TRUE(sim_.Start(scenario)) << sim_.ErrorText().toStdString();
    com_.SetPort(sim_.SlavePath());
    platform::serial::ReadTimeouts timeouts;
    timeouts.totalConstant = 500;
    timeouts.totalMultiplier = 0;
    com_.SetTimeouts(timeouts);
    devices::SetByteProtocolPort(&com_);
  }

  // The framed requests with a command, in order.
  std::vector<DevsimProcess::Request> RequestsOf(int command) const {
    std::vector<DevsimProcess::Request> out;
    for (const auto& r : sim_.Requests())
      if (r.command == command) out.push_back(r);
    return out;
  }

  QTemporaryDir dir_;
  core::Session session_;
  core::SessionScope scope_{session_};
  DevsimProcess sim_;
  platform::serial::ComPort com_;
};

}  // namespace testsupport
