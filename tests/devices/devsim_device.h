#pragma once
// A device on devsim's pseudo-terminal as the device layer sees it: the
// model file in a folder of the test's own, a session with few retries, the
// byte protocol's port on the line, and the device state reset.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/session.h"
#include "devices/byte_protocol.h"
#include "devices/device_port.h"
#include "devices/device_state.h"
#include "platform/serial/com_port.h"
#include "support/devsim_process.h"

namespace testsupport {

class DevsimDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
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
  }

  // Between the cases of a table: the device stopped, the state as new.
  void Restart() {
    TearDown();
    sim_.Stop();
    SetUp();
  }

  // Starts the device and hands its line to the device layer; the first
  // device routine detects the protocol. readTimeoutMs: the byte
  // protocol's read time-out.
  void Start(const QString& scenario, int readTimeoutMs = 2000) {
    ASSERT_TRUE(sim_.Start(scenario)) << sim_.ErrorText().toStdString();
    com_.SetPort(sim_.SlavePath());
    platform::serial::ReadTimeouts timeouts;
    timeouts.totalConstant = readTimeoutMs;
    timeouts.totalMultiplier = 0;
    com_.SetTimeouts(timeouts);
    devices::SetByteProtocolPort(&com_);
  }
  // The framed requests with a command, in order.
  std::vector<DevsimProcess::Request> RequestsOf(std::initializer_list<int> commands) const {
    std::vector<DevsimProcess::Request> out;
    for (const auto& r : sim_.Requests()) {
      for (int c : commands)
        if (r.command == c) out.push_back(r);
    }
    return out;
  }
  QStringList Stores() const {
    QStringList out;
    for (const QString& line : sim_.LogLines(QStringLiteral("STORE"))) out << line.mid(6);
    return out;
  }

  QTemporaryDir dir_;
  core::Session session_;
  core::SessionScope scope_{session_};
  DevsimProcess sim_;
  platform::serial::ComPort com_;
};

}  // namespace testsupport
