/*
 * Wraps a POSIX terminal descriptor as a serial line. Open takes the device with an exclusive
 * advisory lock, Configure sets raw mode and the line parameters, and reads and writes work on a
 * non-blocking descriptor. The read time-outs are computed here from ReadTimeouts, not by the
 * driver. Failures leave their text in error_, which OpenTerminal prefixes with the path. fd_ is
 * -1 when closed, and each call first checks it and does nothing then.
 */
#include "platform/serial/serial_line.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform::serial {

namespace {

QString ErrnoText(const char* what) {
  return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

// A negative duration (a deadline already passed) becomes zero so ppoll returns at once; 1.5 s
// gives {1, 500000000}.
timespec ToTimespec(SerialLine::Clock::duration d) {
  if (d < SerialLine::Clock::duration::zero()) d = SerialLine::Clock::duration::zero();
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
  return timespec{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}

}  // namespace

// A rate not listed returns 0, which Configure reports as unsupported.
unsigned SpeedConstant(int baudRate) {
  switch (baudRate) {
    case 50: return B50;
    case 75: return B75;
    case 110: return B110;
    case 134: return B134;
    case 150: return B150;
    case 200: return B200;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    case 500000: return B500000;
    case 576000: return B576000;
    case 921600: return B921600;
    case 1000000: return B1000000;
    default: return 0;
  }
}

SerialLine::~SerialLine() { Close(); }

bool SerialLine::Open(const QString& path) {
  // Opening again first closes any held descriptor and clears the previous error.
  Close();
  error_.clear();
  const QByteArray native = path.toLocal8Bit();
  // O_NONBLOCK makes reads and writes return EAGAIN instead of blocking, and O_NOCTTY keeps the
  // port from becoming the controlling terminal.
  const int fd = ::open(native.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error_ = ErrnoText(native.constData());
    return false;
  }
  // The non-blocking exclusive flock refuses a port another process holds locked the same way.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    error_ = ErrnoText("the port is in use");
    ::close(fd);
    return false;
  }
  fd_ = fd;
  path_ = path;
  return true;
}

void SerialLine::Close() {
  if (fd_ < 0) return;
  ::close(fd_);  // also releases the lock
  fd_ = -1;
}

bool SerialLine::OpenTerminal(const QString& path, const LineSettings& settings) {
  if (!Open(path)) return false;
  if (Configure(settings)) return true;
  // The reason is saved and the descriptor closed, so a half-configured port is never left open.
  const QString why = error_;
  Close();
  error_ = QStringLiteral("%1: %2").arg(path, why);
  return false;
}

bool SerialLine::Configure(const LineSettings& s) {
  if (fd_ < 0) return false;
  termios t{};
  if (::tcgetattr(fd_, &t) != 0) {
    error_ = ErrnoText("tcgetattr");
    return false;
  }
  const unsigned speed = SpeedConstant(s.baudRate);
  if (speed == 0) {
    error_ = QStringLiteral("unsupported baud rate %1").arg(s.baudRate);
    return false;
  }
  ::cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  switch (s.dataBits) {
    case 5: t.c_cflag |= CS5; break;
    case 6: t.c_cflag |= CS6; break;
    case 7: t.c_cflag |= CS7; break;
    default: t.c_cflag |= CS8; break;
  }
  switch (s.parity) {
    case Parity::None: break;
    case Parity::Odd: t.c_cflag |= PARENB | PARODD; break;
    case Parity::Even: t.c_cflag |= PARENB; break;
    // Mark and space parity use CMSPAR: with PARODD the parity bit is always 1, without it always
    // 0.
    case Parity::Mark: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case Parity::Space: t.c_cflag |= PARENB | CMSPAR; break;
  }
  // termios knows one or two stop bits; 1.5 exists only with 5 data bits,
  // where the UART makes it of the "two" setting.
  if (s.stopBits != StopBits::One) t.c_cflag |= CSTOPB;
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  if (s.flowControl == FlowControl::Hardware) t.c_cflag |= CRTSCTS;
  if (s.flowControl == FlowControl::Software) t.c_iflag |= IXON | IXOFF;
  // Reads never block in the driver: the time-outs are ours.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  ::cfsetispeed(&t, speed);
  ::cfsetospeed(&t, speed);
  if (::tcsetattr(fd_, TCSANOW, &t) != 0) {
    error_ = ErrnoText("tcsetattr");
    return false;
  }
  return true;
}

void SerialLine::SetModemLine(int bit, bool on) {
  if (fd_ < 0) return;
  // A pseudo-terminal answers ENOTTY or EINVAL: it has no modem lines.
  ::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bit);
}

void SerialLine::SetDtr(bool on) { SetModemLine(TIOCM_DTR, on); }
void SerialLine::SetRts(bool on) { SetModemLine(TIOCM_RTS, on); }

int SerialLine::Write(const void* data, int n) {
  if (fd_ < 0 || n <= 0) return 0;
  const auto* p = static_cast<const unsigned char*>(data);
  int done = 0;
  while (done < n) {
    // A short write continues from done and EINTR retries. EAGAIN waits up to one second for room
    // and then retries. Any other case stops with error_ set and returns the count written so far.
    const ssize_t w = ::write(fd_, p + done, static_cast<size_t>(n - done));
    if (w > 0) {
      done += static_cast<int>(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && errno == EAGAIN) {
      pollfd pfd{fd_, POLLOUT, 0};
      if (::poll(&pfd, 1, 1000) > 0 && !(pfd.revents & (POLLERR | POLLHUP | POLLNVAL))) continue;
    }
    error_ = ErrnoText("write");
    break;
  }
  return done;
}

int SerialLine::BytesQueued() const {
  if (fd_ < 0) return 0;
  int n = 0;
  // FIONREAD gives the bytes waiting in the input queue; a failing ioctl reports 0.
  if (::ioctl(fd_, FIONREAD, &n) != 0) return 0;
  return n;
}

int SerialLine::ReadAvailable(void* buffer, int max) {
  if (fd_ < 0 || max <= 0) return 0;
  for (;;) {
    const ssize_t r = ::read(fd_, buffer, static_cast<size_t>(max));
    // An empty queue (0 or EAGAIN) returns 0, so -1 means a real read error.
    if (r >= 0) return static_cast<int>(r);
    if (errno == EINTR) continue;
    if (errno == EAGAIN) return 0;
    error_ = ErrnoText("read");
    return -1;
  }
}

bool SerialLine::WaitReadable(Clock::time_point deadline) {
  if (fd_ < 0) return false;
  for (;;) {
    const timespec ts = ToTimespec(deadline - Clock::now());
    pollfd pfd{fd_, POLLIN, 0};
    const int r = ::ppoll(&pfd, 1, &ts, nullptr);
    // A hang-up or error also ends the wait: the next read reports it.
    if (r > 0) return true;
    // Zero means the deadline passed; EINTR recomputes the remaining time and waits again.
    if (r == 0) return false;
    if (errno != EINTR) return false;
  }
}

int SerialLine::Read(void* buffer, int n, const ReadTimeouts& t) {
  if (fd_ < 0 || n <= 0) return 0;
  auto* out = static_cast<unsigned char*>(buffer);
  constexpr auto kNoWait = ReadTimeouts::kNoWait;
  // All three zero means return at once with whatever is queued.
  if (t.interval == kNoWait && t.totalMultiplier == 0 && t.totalConstant == 0)
    return ReadAvailable(out, n);

  using std::chrono::milliseconds;
  const auto start = Clock::now();
  // With interval and totalMultiplier both kNoWait, the read waits up to totalConstant and returns
  // as soon as any bytes arrive.
  const bool firstByteReturns = t.interval == kNoWait && t.totalMultiplier == kNoWait;
  const bool totalUsed = firstByteReturns || t.totalMultiplier != 0 || t.totalConstant != 0;
  const auto totalMs = firstByteReturns
                           ? std::uint64_t{t.totalConstant}
                           : std::uint64_t{t.totalMultiplier} * static_cast<std::uint64_t>(n) + t.totalConstant;
  const auto totalDeadline = start + milliseconds(totalMs);
  const bool intervalUsed = !firstByteReturns && t.interval != 0 && t.interval != kNoWait;
  // Without a total time-out the deadline is a year away, so only the interval or a full buffer
  // ends the read.
  const auto far = start + std::chrono::hours(24 * 365);

  int got = 0;
  Clock::time_point lastByte{};
  while (got < n) {
    const int r = ReadAvailable(out + got, n - got);
    if (r < 0) break;
    if (r > 0) {
      got += r;
      lastByte = Clock::now();
      if (firstByteReturns) break;
      continue;
    }
    Clock::time_point deadline = totalUsed ? totalDeadline : far;
    // The interval only counts after a byte: interval 20 ms and a byte at 50 ms give a deadline at
    // 70 ms unless the total ends sooner.
    if (intervalUsed && got > 0) deadline = std::min(deadline, lastByte + milliseconds(t.interval));
    if (Clock::now() >= deadline) break;
    // The wait's result is ignored: the loop reads again and rechecks the deadline.
    WaitReadable(deadline);
  }
  return got;
}

void SerialLine::PurgeInput() {
  // Discards bytes received but not yet read; PurgeOutput discards bytes written but not yet sent.
  if (fd_ >= 0) ::tcflush(fd_, TCIFLUSH);
}

void SerialLine::PurgeOutput() {
  if (fd_ >= 0) ::tcflush(fd_, TCOFLUSH);
}

}  // namespace platform::serial
