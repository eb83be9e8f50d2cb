#pragma once
// A device on devsim's pseudo-terminal as the device layer sees it: the
// model file in a folder of the test's own, a session with few retries, the
// byte protocol's port on the line, and the device state reset (on creation
// and again when it goes).

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "core/session.h"
#include "devices/byte_protocol.h"
#include "devices/device_port.h"
#include "devices/device_state.h"
#include "platform/serial/com_port.h"
#include "support/devsim_process.h"

namespace testsupport {

class DevsimDevice {
 public:
  DevsimDevice() {
    session_.retryCount = 2;
    session_.mazoviaConversion = false;
    QFile models(ModelFilePath());
    if (models.open(QIODevice::WriteOnly)) models.write("[MAIN]\r\nzwloka=150\r\n");
    models.close();
    devices::Device() = devices::DeviceState{};
    devices::Device().modelFilePath = ModelFilePath();
    devices::Device().ConnectionType = devices::kConnectionUndetermined;
  }
  ~DevsimDevice() {
    devices::CloseDeviceSession();
    com_.Close();
    devices::SetByteProtocolPort(nullptr);
    devices::Device() = devices::DeviceState{};
  }
  DevsimDevice(const DevsimDevice&) = delete;
  DevsimDevice& operator=(const DevsimDevice&) = delete;

  QString ModelFilePath() const { return dir_.filePath(QStringLiteral("czytniki.ini")); }
  core::Session& Session() { return session_; }
  DevsimProcess& Sim() { return sim_; }

  // Starts the device and hands its line to the device layer; the first
  // device routine detects the protocol. readTimeoutMs: the byte
  // protocol's read time-out.
  bool Start(const QString& scenario, int readTimeoutMs = 2000) {
    if (!sim_.Start(scenario)) return false;
    com_.SetPort(sim_.SlavePath());
    platform::serial::ReadTimeouts timeouts;
    timeouts.totalConstant = readTimeoutMs;
    timeouts.totalMultiplier = 0;
    com_.SetTimeouts(timeouts);
    devices::SetByteProtocolPort(&com_);
    return true;
  }
  // The framed requests with one of the commands, in order.
  std::vector<DevsimProcess::Request> RequestsOf(std::initializer_list<int> commands) const {
    std::vector<DevsimProcess::Request> out;
    for (const auto& r : sim_.Requests()) {
      for (int c : commands)
        if (r.command == c) out.push_back(r);
    }
    return out;
  }
  // STORE lines of the device, without the word.
  QStringList Stores() const {
    QStringList out;
    for (const QString& line : sim_.LogLines(QStringLiteral("STORE"))) out << line.mid(6);
    return out;
  }

 private:
  QTemporaryDir dir_;
  core::Session session_;
  core::SessionScope scope_{session_};
  DevsimProcess sim_;
  platform::serial::ComPort com_;
};

// A test with one such device, made anew by Restart.
class DevsimDeviceTest : public ::testing::Test {
 protected:
  void Restart() { device_.emplace(); }
  void Start(const QString& scenario, int readTimeoutMs = 2000) {
    ASSERT_TRUE(device_->Start(scenario, readTimeoutMs)) << device_->Sim().ErrorText().toStdString();
  }
  std::vector<DevsimProcess::Request> RequestsOf(std::initializer_list<int> commands) const {
    return device_->RequestsOf(commands);
  }
  QStringList Stores() const { return device_->Stores(); }
  core::Session& session() { return device_->Session(); }

  std::optional<DevsimDevice> device_{std::in_place};
};

}  // namespace testsupport
