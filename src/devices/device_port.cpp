#include "devices/device_port.h"

#include <QLocale>
#include <algorithm>
#include <cstdlib>

#include "core/message_boxes.h"
#include "core/session.h"
#include "devices/busy.h"
#include "devices/byte_protocol.h"
#include "devices/config_transfer.h"
#include "devices/device_model_file.h"
#include "devices/device_state.h"
#include "devices/framed_protocol.h"
#include "platform/lang/lang.h"
#include "platform/serial/com_port.h"

namespace devices {

namespace {

using platform::serial::ComPort;
using platform::serial::ReadTimeouts;

QString MainText(const char* key) {
  return platform::lang::Tr(QLatin1String(core::kMainWindowTable), QLatin1String(key));
}

void ShowPortState(bool open) {
  ComPort* com = ByteProtocolPort();
  const QString name = com ? com->Port() : QString::fromLatin1(platform::serial::kDefaultPortName);
  if (BusyUi* ui = InstalledBusyUi()) ui->ShowPortState(name, open);
}

void OpenCom() {
  if (ComPort* com = ByteProtocolPort()) com->Open();
}
void CloseCom() {
  if (ComPort* com = ByteProtocolPort()) com->Close();
}

// The probe's byte-protocol clock read runs under read time-outs of 100 ms
// (total constant and multiplier); the port's own are put back on every
// path out of it.
class ProbeTimeouts {
 public:
  explicit ProbeTimeouts(ComPort& com) : com_(com), saved_(com.Timeouts()) {
    ReadTimeouts t = saved_;
    t.totalConstant = 100;
    t.totalMultiplier = 100;
    com_.SetTimeouts(t);
  }
  ~ProbeTimeouts() { com_.SetTimeouts(saved_); }
  ProbeTimeouts(const ProbeTimeouts&) = delete;
  ProbeTimeouts& operator=(const ProbeTimeouts&) = delete;

 private:
  ComPort& com_;
  ReadTimeouts saved_;
};

// The byte probe: true when a byte-protocol device sent its clock.
enum class ByteProbe { Answered, NotWritten, NoAnswer };
ByteProbe ProbeByteProtocol(ComPort& com, TDeviceClock& clock) {
  if (SendCommandByte(bytecmd::kReadClock) != 1) return ByteProbe::NotWritten;
  ProbeTimeouts timeouts(com);
  TByteRecord record;
  int count = 0;
  ReadByteRecord(count, record);
  const bool answered = count == kByteRecordSize && ClassifyByteRecord(record) == ByteRecordKind::Data &&
                        SendCommandByte(ack::kAllReceived) == 1;
  if (answered) clock = DecodeByteClock(record.Data(), QDate::currentDate().year());
  com.Close();
  return answered ? ByteProbe::Answered : ByteProbe::NoAnswer;
}

}  // namespace

int DeviceNumber() {
  const core::Session* session = core::ProgramSession();
  return session ? std::clamp(session->settings.options.deviceAddress, 0, 3) : 0;
}

void ApplySessionProtocolSettings() {
  const core::Session* session = core::ProgramSession();
  if (!session) return;
  ProtocolSettings& p = Protocol();
  p.DeviceNumber = DeviceNumber();
  p.RetryCount = session->retryCount;
  p.MazoviaConversion = session->mazoviaConversion;
}

bool DeviceExchange(TDeviceFrame& frame) {
  ApplySessionProtocolSettings();
  return ExchangeFrame(frame);
}

void ProbeDevice(int& connectionType, TDeviceClock& clock) {
  DeviceState& d = Device();
  connectionType = kConnectionByte;
  d.ModelId.clear();
  ComPort* com = ByteProtocolPort();
  if (com) {
    com->Open();
    switch (ProbeByteProtocol(*com, clock)) {
      case ByteProbe::Answered:
        return;
      case ByteProbe::NotWritten:
        // A line that takes no byte answers neither protocol: undetermined
        // rather than the byte protocol, so that callers report no device.
        connectionType = kConnectionUndetermined;
        return;
      case ByteProbe::NoAnswer:
        break;
    }
  }

  const DeviceModelFile models(d.modelFilePath);
  TCport3& port = FramedPort();
  port.SetModelFilePath(d.modelFilePath);
  port.SetComPort(com);
  if (!d.modelFilePath.isEmpty()) port.SetAnswerDelay(models.AnswerDelay());
  port.Open();
  TDeviceFrame frame = TDeviceFrame::Request(cmd::kReadClock, 0);
  if (!DeviceExchange(frame) || frame.length < 7) {
    port.Close();
    OpenCom();
    connectionType = kConnectionUndetermined;
    return;
  }
  clock = DecodeFramedClock(frame.data.data());
  QByteArray serial;
  ReadConfigEntry(kSerialEntry, serial);
  d.ModelId = QString::fromLatin1(serial.left(4));
  port.Close();
  OpenCom();
  connectionType = kConnectionFramed;
}

std::optional<QString> ClockWarningText(const TDeviceClock& device, const QDateTime& now, int settingMinutes) {
  if (settingMinutes <= 0) return std::nullopt;
  const QDate date(device.year, device.month, device.day);
  const QTime time(device.hour, device.minute, device.second);
  if (!date.isValid() || !time.isValid()) return MainText("IDS_5013");
  const QDateTime deviceTime(date, time);
  const qint64 minutes = std::abs(now.secsTo(deviceTime)) / 60;
  if (settingMinutes >= minutes) return std::nullopt;
  const QLocale locale;
  return MainText("IDS_5010") + QLatin1Char('\r') + MainText("IDS_5011") + QLatin1Char('\t') +
         locale.toString(now, QLocale::ShortFormat) + QLatin1Char('\r') + MainText("IDS_5012") + QLatin1Char('\t') +
         locale.toString(deviceTime, QLocale::ShortFormat);
}

int DetectConnectionType(bool checkClock) {
  ResetProgress();
  Protocol().DeviceNumberFallback = false;
  int type = kConnectionUndetermined;
  TDeviceClock clock;
  ProbeDevice(type, clock);
  const core::Session* session = core::ProgramSession();
  if (checkClock && (type == kConnectionByte || type == kConnectionFramed) && session) {
    const auto warning =
        ClockWarningText(clock, QDateTime::currentDateTime(), session->settings.options.clockDifference);
    if (warning) core::ShowWarning(*warning);
  }
  return type;
}

bool DetectWhenUndetermined() {
  DeviceState& d = Device();
  if (d.ConnectionType == kConnectionUndetermined) d.ConnectionType = DetectConnectionType(true);
  return d.ConnectionType == kConnectionByte || d.ConnectionType == kConnectionFramed;
}

void OpenDeviceSession() {
  DeviceState& d = Device();
  if (d.portOpen) return;
  TCport3& port = FramedPort();
  port.SetComPort(ByteProtocolPort());
  port.Open();
  port.Close();
  OpenCom();
  if (d.ConnectionType == kConnectionUndetermined) d.ConnectionType = DetectConnectionType(true);
  if (d.ConnectionType == kConnectionFramed) {
    CloseCom();
    port.Open();
  } else if (d.ConnectionType == kConnectionByte) {
    CloseCom();
    OpenCom();
  }
  d.portType = d.ConnectionType;
  d.portOpen = true;
  ShowPortState(true);
}

bool CloseDeviceSession() {
  DeviceState& d = Device();
  if (d.portOpen) {
    if (d.portType == kConnectionFramed) {
      FramedPort().Close();
    } else if (d.portType == kConnectionByte) {
      CloseCom();
    }
  }
  d.portType = kConnectionUndetermined;
  d.portOpen = false;
  ShowPortState(false);
  return true;
}

}  // namespace devices
