#include "devices/firmware_programming.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <algorithm>

#include "core/common.h"
#include "core/session.h"
#include "devices/busy.h"
#include "devices/device_memory.h"
#include "devices/device_port.h"
#include "devices/device_state.h"

namespace devices {

namespace {

constexpr int kDefaultPollIntervalMs = 1000;
constexpr char kBlank = ' ';
constexpr char kAnyCharacter = '?';
constexpr char kRestIgnored = '*';

// Cuts both names before the first "*" of `by`.
void CutAtStar(const QByteArray& by, QByteArray& a, QByteArray& b) {
  const int star = by.indexOf(kRestIgnored);
  if (star < 0) return;
  a.truncate(star);
  b.truncate(star);
}

// A name longer than `length` whose next character is a blank ends there.
void CutAtBlank(QByteArray& name, qsizetype length) {
  if (name.size() > length && name[length] == kBlank) name.truncate(length);
}

// One version requirement: the refusal text when `version` is below `lowest`.
QString BelowText(const FirmwareUi& ui, const char* what, const char* lead, const char* tail, int lowest) {
  return ui.Text(what) + QStringLiteral("\n\r") + ui.Text(lead) + FirmwareVersionText(lowest) + QLatin1Char(' ') +
         ui.Text(tail);
}

// What the device holds, as the confirmation dialog's question names it.
QString LoadedStateText(const TFirmwareStatus& s, const FirmwareUi& ui) {
  if (MainwareLoaded(s.state)) return ui.Text("IDS_4");
  if (BootwareLoaded(s.state)) return ui.Text("IDS_3");
  if (s.loadedKind == kMainwareKind) return ui.Text("IDS_41");
  if (s.loadedKind == kBootwareKind) return ui.Text("IDS_42");
  return {};
}

// A program waits in the loader: it may be programmed or erased.
bool ProgramLoaded(const TFirmwareStatus& s) {
  return MainwareLoaded(s.state) || BootwareLoaded(s.state) || s.state == kLoaderUnverified;
}

// The first dialog: five values when a program is loaded, else three (only
// a file may be chosen).
QStringList FirstDialogValues(const TFirmwareStatus& s, const FirmwareUi& ui) {
  QStringList values{FirmwareVersionText(s.bootwareVersion), FirmwareVersionText(s.mainwareVersion)};
  if (ProgramLoaded(s))
    values << ui.Text("IDS_36") << LoadedStateText(s, ui) << FirmwareVersionText(s.loadedVersion);
  else
    values << ui.Text("IDS_35");
  return values;
}

QString StateErrorText(const FirmwareUi& ui, const char* key, int state) {
  return ui.Text(key) + QString::number(state) + QStringLiteral(" !");
}

// The question before the transfer: the program loaded now, when there is
// one, and what the file brings.
QString SendQuestion(const TFirmwareStatus& s, const TFirmwareHeader& h, const FirmwareUi& ui) {
  QString text;
  const QString state = ProgramLoaded(s) ? LoadedStateText(s, ui) : QString();
  if (!state.isEmpty()) text = state + FirmwareVersionText(s.loadedVersion) + QLatin1Char('\r');
  return text + ui.Text(h.IsMainware() ? "IDS_6" : "IDS_7") + FirmwareVersionText(h.version) +
         QStringLiteral(".\r") + ui.Text("IDS_23");
}

enum class Transfer { Verified, NotSent, Unanswered };

// One file to the loader: the blocks, the verification and the polls, in
// the busy state. `status` takes the last answer.
Transfer SendAndVerify(const FirmwareFile& file, FirmwareUi& ui, TFirmwareStatus& status) {
  BusyScope busy;
  if (!SendFirmwareBlocks(file, [&ui] { ui.StepProgress(); })) return Transfer::NotSent;
  TDeviceFrame reply;
  const quint16 verify = file.header.IsMainware() ? loader::kVerifyMainware : loader::kVerifyBootware;
  if (!LoaderCommand(verify, reply)) return Transfer::Unanswered;
  const auto after = PollLoaderStatus(LoaderPollInterval());
  if (!after) return Transfer::Unanswered;
  status = *after;
  return Transfer::Verified;
}

// The file loop: while the dialog answers Open, a file is chosen, checked,
// sent and verified, and the dialog asked again. The dialog's last answer,
// or kConfirmCancel when the loop ended the command.
int FileLoop(FirmwareUi& ui, TFirmwareStatus& status) {
  for (;;) {
    const QString path = ui.ChooseFile();
    if (path.isEmpty()) return kConfirmCancel;
    FirmwareFile file;
    switch (ReadFirmwareFile(path, file)) {
      case FirmwareFileRead::Ok:
        break;
      case FirmwareFileRead::Unreadable:
        ui.ShowMessage(ui.Text("IDS_102") + path);
        return kConfirmCancel;
      case FirmwareFileRead::Short:
        ui.ShowMessage(ui.Text("IDS_100"));
        return kConfirmCancel;
    }
    ui.SetProgressMaximum(file.header.blockCount + kExtraProgressSteps);
    const QString refusal = FirmwareRefusal(status, file.header, ui);
    if (!refusal.isEmpty()) {
      ui.ShowMessage(refusal);
      return kConfirmCancel;
    }
    if (!ui.AskYesNo(SendQuestion(status, file.header, ui))) return kConfirmCancel;
    switch (SendAndVerify(file, ui, status)) {
      case Transfer::Verified:
        break;
      case Transfer::NotSent:
        ui.ShowMessage(ui.Text("IDS_40"));
        return kConfirmCancel;
      case Transfer::Unanswered:
        ui.ShowMessage(ui.Text("IDS_101"));
        return kConfirmCancel;
    }
    if (status.state != kLoaderVerifiedMainware && status.state != kLoaderVerifiedBootware) {
      ui.ShowMessage(status.batteryLow ? ui.Text("IDS_38") : StateErrorText(ui, "IDS_24", status.state));
      return kConfirmCancel;
    }
    const int answer = ui.Confirm({FirmwareVersionText(status.bootwareVersion),
                                   FirmwareVersionText(status.mainwareVersion), ui.Text("IDS_36"),
                                   ui.Text(status.state == kLoaderVerifiedBootware ? "IDS_3" : "IDS_4"),
                                   FirmwareVersionText(status.loadedVersion)});
    if (answer != kConfirmOpen) return answer;
  }
}

void ProgramTheLoaded(FirmwareUi& ui) {
  std::optional<TFirmwareStatus> after;
  {
    BusyScope busy;
    TDeviceFrame reply;
    if (!LoaderCommand(loader::kProgram, reply)) return;
    after = PollLoaderStatus(LoaderPollInterval());
  }
  if (!after) {
    ui.ShowMessage(ui.Text("IDS_103"));
    return;
  }
  if (after->state == kLoaderProgrammed)
    ui.ShowMessage(ui.Text("IDS_32"));
  else if (after->state == kLoaderUnverified)
    ui.ShowMessage(ui.Text("IDS_39"));
  else
    ui.ShowMessage(StateErrorText(ui, "IDS_33", after->state));
  BusyScope busy;
  TDeviceFrame reply;
  LoaderCommand(loader::kEnd, reply);
}

void EraseLoaded(FirmwareUi& ui) {
  bool erased = false;
  {
    BusyScope busy;
    TDeviceFrame reply;
    erased = LoaderCommand(loader::kEnd, reply);
  }
  if (erased) ui.ShowMessage(ui.Text("IDS_37"));
}

}  // namespace

QString FirmwareVersionText(int version) {
  QString text;
  FloatToFixedText(0, 2, text, version / 100.0);
  return text;
}

bool FirmwareNamesMatch(QByteArray deviceName, QByteArray fileName) {
  CutAtStar(fileName, deviceName, fileName);
  CutAtStar(deviceName, deviceName, fileName);
  CutAtBlank(deviceName, fileName.size());
  CutAtBlank(fileName, deviceName.size());
  if (deviceName.size() == fileName.size()) {
    for (qsizetype i = 0; i < deviceName.size(); ++i) {
      const char d = deviceName[i], f = fileName[i];
      if ((d == kAnyCharacter && f != kBlank) || (f == kAnyCharacter && d != kBlank))
        deviceName[i] = fileName[i] = kAnyCharacter;
    }
  }
  return deviceName == fileName;
}

FirmwareFileRead ReadFirmwareFile(const QString& path, FirmwareFile& file) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return FirmwareFileRead::Unreadable;
  const QByteArray start = f.read(kFirmwareHeaderSize);
  if (f.error() != QFileDevice::NoError) return FirmwareFileRead::Unreadable;
  const auto header = DecodeFirmwareHeader(start);
  // The header tells how many blocks go to the device; a file that holds
  // fewer would have the loader take bytes that are not there.
  if (!header || header->blockCount > FirmwareBlocksIn(f.size())) return FirmwareFileRead::Short;
  if (!f.seek(0)) return FirmwareFileRead::Unreadable;
  QByteArray bytes = f.read(static_cast<qint64>(header->blockCount) * kFirmwareBlockSize);
  if (f.error() != QFileDevice::NoError) return FirmwareFileRead::Unreadable;
  if (FirmwareBlocksIn(bytes.size()) < header->blockCount) return FirmwareFileRead::Short;
  file.header = *header;
  file.bytes = std::move(bytes);
  return FirmwareFileRead::Ok;
}

QString FirmwareRefusal(const TFirmwareStatus& s, const TFirmwareHeader& h, const FirmwareUi& ui) {
  if (h.IsMainware() && s.bootwareVersion == 0) return ui.Text("IDS_8");
  if (!h.IsMainware() && s.mainwareVersion == 0) return ui.Text("IDS_9");
  if (!FirmwareNamesMatch(s.deviceName, h.deviceName)) return ui.Text("IDS_10");
  if (h.IsMainware() && h.version < s.lowestMainware)
    return BelowText(ui, "IDS_11", "IDS_12", "IDS_13", s.lowestMainware);
  if (!h.IsMainware() && h.version < s.lowestBootware)
    return BelowText(ui, "IDS_14", "IDS_15", "IDS_16", s.lowestBootware);
  if (s.bootwareVersion != 0 && s.bootwareVersion < h.requiredBootware)
    return BelowText(ui, "IDS_17", "IDS_18", "IDS_19", h.requiredBootware);
  if (s.mainwareVersion != 0 && s.mainwareVersion < h.requiredMainware)
    return BelowText(ui, "IDS_20", "IDS_21", "IDS_22", h.requiredMainware);
  return {};
}

void WakeLoader() {
  CloseDeviceSession();
  DeviceState& d = Device();
  d.ConnectionType = DetectConnectionType(false);
  if (d.ConnectionType != kConnectionFramed) return;
  bool ok = false;
  TDeviceClock clock;
  ReadDeviceClock(ok, clock);
}

bool LoaderCommand(quint16 subCommand, TDeviceFrame& reply) {
  WakeLoader();
  if (Device().ConnectionType != kConnectionFramed) return false;
  OpenDeviceSession();
  reply = TDeviceFrame::Request(cmd::kFirmwareControl, subCommand, 0);
  return DeviceExchange(reply);
}

std::optional<TFirmwareStatus> ReadLoaderStatus() {
  TDeviceFrame reply;
  if (!LoaderCommand(loader::kStatus, reply)) return std::nullopt;
  return DecodeLoaderStatus(reply.data.data(), reply.length);
}

std::optional<TFirmwareStatus> PollLoaderStatus(int intervalMs) {
  for (int poll = 1; poll <= kLoaderPolls; ++poll) {
    if (auto status = ReadLoaderStatus()) return status;
    if (poll < kLoaderPolls) WaitProcessingEvents(intervalMs);
  }
  return std::nullopt;
}

bool SendFirmwareBlocks(const FirmwareFile& file, const std::function<void()>& afterBlock) {
  OpenDeviceSession();
  bool sent = true;
  for (int k = 0; k < file.header.blockCount && sent; ++k) {
    TDeviceFrame frame = TDeviceFrame::Request(cmd::kLoadFirmwareBlock, static_cast<quint16>(k), kFirmwareBlockSize);
    const TFirmwareBlock block = FirmwareBlock(file.bytes, k);
    std::copy(block.begin(), block.end(), frame.data.begin());
    sent = DeviceExchange(frame);
    if (!sent) break;
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    if (afterBlock) afterBlock();
  }
  CloseDeviceSession();
  return sent;
}

int LoaderPollInterval() {
  const core::Session* session = core::ProgramSession();
  return session ? std::max(0, session->settings.port.loaderPollInterval) : kDefaultPollIntervalMs;
}

void WaitProcessingEvents(int ms) {
  if (!QCoreApplication::instance()) {
    QThread::msleep(static_cast<unsigned long>(std::max(ms, 0)));
    return;
  }
  QEventLoop loop;
  QTimer::singleShot(std::max(ms, 0), &loop, &QEventLoop::quit);
  loop.exec();
}

void RunFirmwareProgramming(FirmwareUi& ui) {
  std::optional<TFirmwareStatus> first;
  {
    BusyScope busy;
    first = ReadLoaderStatus();
    CloseDeviceSession();
  }
  if (!first) {
    ui.ShowMessage(ui.Text("IDS_2"));
    return;
  }
  TFirmwareStatus status = *first;
  if (status.batteryLow) {
    ui.ShowMessage(ui.Text("IDS_38"));
    return;
  }
  int answer = ui.Confirm(FirstDialogValues(status, ui));
  if (answer == kConfirmOpen) answer = FileLoop(ui, status);
  if (answer == kConfirmProgram)
    ProgramTheLoaded(ui);
  else if (answer == kConfirmErase)
    EraseLoaded(ui);
}

}  // namespace devices
