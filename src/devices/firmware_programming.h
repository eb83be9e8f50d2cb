#pragma once
// Firmware programming of framed-protocol devices: the loader's status,
// the checks of a firmware file against the device, the transfer of the
// file block by block (command 60), and the loader's verification,
// programming and erase (command 61). RunFirmwareProgramming is the whole
// command; it talks to its window through FirmwareUi.
//
// Every exchange with the loader is preceded by a wake-up: the device port
// is closed, the connection detected anew without the clock check, and the
// device clock read.
//
// Errors: every failure ends the command with one of the programming
// window's messages, shown through FirmwareUi; it ends silently when the
// user cancels (the open dialog, the question) and when the loader leaves
// the programming, end or erase command unanswered. Port errors
// (platform::serial::SerialError) pass up.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "devices/firmware_layout.h"
#include "devices/frame.h"

namespace devices {

// What the programming needs of its window.
class FirmwareUi {
 public:
  virtual ~FirmwareUi() = default;
  // A text of the programming window's table.
  virtual QString Text(const char* key) const = 0;
  // The confirmation dialog with three or five values (versions in the
  // device, the question, the loaded program); one of the kConfirm* answers.
  virtual int Confirm(const QStringList& values) = 0;
  // The firmware file to load; empty when the choice was cancelled.
  virtual QString ChooseFile() = 0;
  virtual bool AskYesNo(const QString& text) = 0;
  virtual void ShowMessage(const QString& text) = 0;
  // The main window's progress bar: its maximum, and one step on.
  virtual void SetProgressMaximum(int maximum) = 0;
  virtual void StepProgress() = 0;
};

// Answers of the confirmation dialog.
constexpr int kConfirmCancel = 0;
constexpr int kConfirmOpen = 4;
constexpr int kConfirmProgram = 5;
constexpr int kConfirmErase = 6;

// Status queries after a verification or programming, until one is answered.
constexpr int kLoaderPolls = 16;
// Progress bar steps beyond the blocks of a file.
constexpr int kExtraProgressSteps = 6;

// A version x 100 as shown: 102 gives "1.02".
QString FirmwareVersionText(int version);

// Whether a program for fileName may go to a device that calls itself
// deviceName. A "*" in the file's name, then one in the device's, cuts both
// names before it; a name longer than the other is cut to the other's
// length when its next character is a blank; with equal lengths a "?"
// facing a non-blank character matches it. The names must then be equal.
bool FirmwareNamesMatch(QByteArray deviceName, QByteArray fileName);

// A firmware file as read: its header and the bytes of the blocks the
// header names (the part beyond them is not read).
struct FirmwareFile {
  TFirmwareHeader header;
  QByteArray bytes;
};
enum class FirmwareFileRead {
  Ok,
  Unreadable,  // the file cannot be opened or read
  Short,       // shorter than its header, or than the blocks the header names
};
FirmwareFileRead ReadFirmwareFile(const QString& path, FirmwareFile& file);

// The message that refuses the file to the device (no Bootware or Mainware
// for it, another device type, a version too low on either side); empty
// when the file may be sent.
QString FirmwareRefusal(const TFirmwareStatus& status, const TFirmwareHeader& header, const FirmwareUi& ui);

// The wake-up before a loader exchange.
void WakeLoader();
// Wake-up and one command-61 exchange with the sub-command; true when the
// loader answered, the frame then holding its reply. False at once on a
// line that is not the framed protocol.
bool LoaderCommand(quint16 subCommand, TDeviceFrame& reply);
// The loader's status (wake-up and sub-command 0); none when unanswered or
// shorter than a status.
std::optional<TFirmwareStatus> ReadLoaderStatus();
// Up to kLoaderPolls status queries, stopping at the first answer, waiting
// intervalMs after each unanswered one with the windows kept painted.
std::optional<TFirmwareStatus> PollLoaderStatus(int intervalMs);
// Sends the file's blocks 0 .. blockCount - 1 (the header first) with
// command 60 on the device port, calling afterBlock after each; the port is
// closed again. False at the first block the device did not take.
bool SendFirmwareBlocks(const FirmwareFile& file, const std::function<void()>& afterBlock);

// The pause between status polls: the settings' TIMEOUT LOADERPOLL in
// milliseconds (1000 without a session).
int LoaderPollInterval();
// Waits ms milliseconds on a timer, processing window events meanwhile.
void WaitProcessingEvents(int ms);

// The firmware programming command, from the status query to the end.
// The loader exchanges run in the busy state; dialogs and messages come
// outside it.
void RunFirmwareProgramming(FirmwareUi& ui);

}  // namespace devices
