#pragma once
// One serial line over POSIX termios, in the shape the device protocols use:
// raw bytes, a line speed, the modem lines, the count of bytes queued, and
// reads that end by the time-out rules the protocols were written for
// (a longest pause between two bytes, and a total of constant + multiplier
// x bytes asked for).
//
// The descriptor is opened with O_NOCTTY (a device must never become the
// program's controlling terminal) and locked with flock, so that two objects
// of the program cannot talk on one line at once.
//
// Errors: nothing throws. Open returns false and keeps the system's text in
// ErrorText(); reads and writes return what they moved, so a short count is
// the caller's time-out or failure.

#include <QString>
#include <chrono>
#include <cstdint>

namespace platform::serial {

enum class Parity { None, Odd, Even, Mark, Space };
enum class StopBits { One, OneAndHalf, Two };
enum class FlowControl { None, Hardware, Software };

struct LineSettings {
  int baudRate = 9600;
  int dataBits = 8;  // 5 to 8
  Parity parity = Parity::None;
  StopBits stopBits = StopBits::One;
  FlowControl flowControl = FlowControl::None;
};

// Read time-outs in milliseconds, with the meaning of the Windows
// communication time-outs that the device protocols assume:
// - interval: longest pause between two bytes once the first has come
//   (0: not used);
// - totalMultiplier x bytes asked for + totalConstant: longest time of the
//   whole read (both 0: not used);
// - interval = kNoWait with both totals 0: return at once with what is queued;
// - interval = kNoWait, totalMultiplier = kNoWait and a constant: wait up to
//   the constant for the first byte and return as soon as any byte is there.
// With nothing in use a read waits until every byte asked for has come.
struct ReadTimeouts {
  static constexpr std::uint32_t kNoWait = 0xFFFFFFFFu;
  std::uint32_t interval = 0;
  std::uint32_t totalMultiplier = 0;
  std::uint32_t totalConstant = 0;
};

class SerialLine {
 public:
  using Clock = std::chrono::steady_clock;

  SerialLine() = default;
  ~SerialLine();
  SerialLine(const SerialLine&) = delete;
  SerialLine& operator=(const SerialLine&) = delete;

  // Opens the device file (a path, see SerialDevicePath). False with
  // ErrorText() when it cannot be opened or another object holds it.
  bool Open(const QString& path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  int Handle() const { return fd_; }
  const QString& Path() const { return path_; }
  // The reason of the last failure of Open, Configure or a transfer.
  const QString& ErrorText() const { return error_; }

  // Raw mode with the given speed and framing. False for a speed the system
  // has no constant for, or when the line refuses the settings.
  bool Configure(const LineSettings& settings);
  // Open and Configure as one step, as both port objects open their lines:
  // a file that is not a terminal (a regular file, /dev/null) fails with
  // the system's reason, "path: ...", and is closed again, so that nothing
  // is ever written into it.
  bool OpenTerminal(const QString& path, const LineSettings& settings);

  // The modem lines. A pseudo-terminal has none and refuses: ignored.
  void SetDtr(bool on);
  void SetRts(bool on);

  // Writes all bytes (waiting while the driver's queue is full); returns the
  // count written, less than n only when the line fails.
  int Write(const void* data, int n);

  // Bytes received and not read yet.
  int BytesQueued() const;
  // Reads what is queued now, at most max bytes, without waiting; -1 when
  // the line has failed (the device file is gone, the other side hung up).
  int ReadAvailable(void* buffer, int max);
  // Waits until a byte can be read or the deadline passes; true when readable.
  bool WaitReadable(Clock::time_point deadline);
  // Reads up to n bytes under the time-out rules above; returns the count.
  int Read(void* buffer, int n, const ReadTimeouts& timeouts);

  // Drops what was received and not read yet / what was written and not sent.
  void PurgeInput();
  void PurgeOutput();

 private:
  void SetModemLine(int bit, bool on);
  int fd_ = -1;
  QString path_;
  QString error_;
};

// The speed constant of the system for a baud rate, 0 when there is none.
unsigned SpeedConstant(int baudRate);

}  // namespace platform::serial
