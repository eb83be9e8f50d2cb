/*
 * Tests the serial layer on a pseudo-terminal pair. SerialLine and ComPort open the pair's slave
 * path as a port, while the test sends and receives through the pair. Settings names such as COM3
 * map to device paths. SerialLine passes raw bytes, admits one holder at a time, refuses
 * non-terminals, and ends reads by constant, per-byte and interval timeouts. ComPort opens through
 * a port name, runs a hook after each real open and throws SerialError when it cannot open.
 */
#include "platform/serial/serial_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/serial/com_port.h"
#include "platform/serial/port_name.h"
#include "support/devsim_process.h"

using namespace platform::serial;

using Pty = testsupport::PtyPair;

namespace {

// Waits (up to 3 s) until the line has received at least n bytes.
bool WaitQueued(const SerialLine& line, int n) {
  // Polls every 10 ms up to 300 times, about 3 s; the final check says whether n bytes arrived.
  for (int i = 0; i < 300 && line.BytesQueued() < n; ++i) usleep(10000);
  return line.BytesQueued() >= n;
}

}  // namespace

// COMn maps to /dev/ttyS(n-1), ignoring case and surrounding spaces. A /dev path is kept as it is,
// and every other name, including COM0, falls back to /dev/ttyS0.
TEST(SerialDevicePath, NamesOfTheSettings) {
  const struct {
    const char* name;
    const char* path;
  } cases[] = {
      {"COM1", "/dev/ttyS0"},  {"com3", "/dev/ttyS2"},   {" Com12 ", "/dev/ttyS11"},
      {"COM0", "/dev/ttyS0"},  {"COMX", "/dev/ttyS0"},   {"LPT1", "/dev/ttyS0"},
      {"", "/dev/ttyS0"},      {"/dev/pts/7", "/dev/pts/7"}, {"/dev/ttyUSB0", "/dev/ttyUSB0"},
  };
  for (const auto& c : cases) EXPECT_EQ(SerialDevicePath(QString::fromLatin1(c.name)), QString::fromLatin1(c.path)) << c.name;
}

TEST(SerialLine, RawBytesBothWaysAndModemLinesIgnoredOnAPty) {
  Pty pty;
  SerialLine line;
  ASSERT_TRUE(line.Open(pty.SlavePath())) << line.ErrorText().toStdString();
  LineSettings s;
  s.baudRate = 57600;
  ASSERT_TRUE(line.Configure(s)) << line.ErrorText().toStdString();
  line.SetDtr(true);  // refused by a pty, harmlessly
  line.SetRts(true);
  // All 256 byte values, including CR, LF and the flow-control characters, so any translation or
  // swallowed byte would change the data.
  const QByteArray all = [] {
    QByteArray b;
    for (int i = 0; i < 256; ++i) b += static_cast<char>(i);
    return b;
  }();
  EXPECT_EQ(line.Write(all.constData(), all.size()), 256);
  EXPECT_EQ(pty.Received(), all);  // no CR/LF translation, no flow-control bytes eaten
  pty.Send(all);
  ASSERT_TRUE(WaitQueued(line, 256));
  EXPECT_EQ(line.BytesQueued(), 256);
  char buf[300];
  EXPECT_EQ(line.ReadAvailable(buf, 300), 256);
  EXPECT_EQ(QByteArray(buf, 256), all);
}

TEST(SerialLine, OneHolderAtATimeAndMissingPorts) {
  Pty pty;
  SerialLine first, second;
  ASSERT_TRUE(first.Open(pty.SlavePath()));
  // While the first holder has the line open, a second open fails with a reason.
  EXPECT_FALSE(second.Open(pty.SlavePath()));
  EXPECT_FALSE(second.ErrorText().isEmpty());
  first.Close();
  EXPECT_TRUE(second.Open(pty.SlavePath()));
  SerialLine missing;
  EXPECT_FALSE(missing.Open(QStringLiteral("/dev/no-such-port")));
  EXPECT_FALSE(missing.IsOpen());
  char b;
  // A line that never opened writes and reads nothing, returning 0.
  EXPECT_EQ(missing.Write("x", 1), 0);
  EXPECT_EQ(missing.Read(&b, 1, {}), 0);
  LineSettings odd;
  // 12345 is not a supported speed, so Configure refuses it.
  odd.baudRate = 12345;
  EXPECT_FALSE(second.Configure(odd));
}

// A port name may point at anything; what is not a terminal is refused
// with the system's reason and left closed, by both port objects.
TEST(SerialLine, WhatIsNotATerminalIsRefusedAndClosed) {
  QTemporaryDir dir;
  const QString file = dir.filePath("not-a-port");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("kept");
  f.close();
  for (const QString& path : {file, QStringLiteral("/dev/null")}) {
    SCOPED_TRACE(path.toStdString());
    SerialLine line;
    // OpenTerminal opens and configures in one step; the reason given is the system's ENOTTY text,
    // after the path.
    EXPECT_FALSE(line.OpenTerminal(path, LineSettings{}));
    EXPECT_FALSE(line.IsOpen());
    EXPECT_TRUE(line.ErrorText().startsWith(path + ": ")) << line.ErrorText().toStdString();
    EXPECT_TRUE(line.ErrorText().contains(QString::fromLocal8Bit(std::strerror(ENOTTY))))
        << line.ErrorText().toStdString();
    ComPort port;
    port.SetPort(path);
    EXPECT_THROW(port.Open(), SerialError);
    EXPECT_FALSE(port.Connected());
  }
  Pty pty;
  SerialLine terminal;
  EXPECT_TRUE(terminal.OpenTerminal(pty.SlavePath(), LineSettings{}));
  LineSettings odd;
  odd.baudRate = 12345;
  SerialLine refused;
  EXPECT_FALSE(refused.OpenTerminal(pty.SlavePath(), odd));  // busy
  terminal.Close();
  EXPECT_FALSE(refused.OpenTerminal(pty.SlavePath(), odd));  // no such speed
  EXPECT_FALSE(refused.IsOpen());
  EXPECT_TRUE(terminal.OpenTerminal(pty.SlavePath(), LineSettings{}));  // the lock went with it
}

TEST(SerialLine, PurgeDropsWhatWasReceived) {
  Pty pty;
  SerialLine line;
  ASSERT_TRUE(line.Open(pty.SlavePath()));
  pty.Send("late bytes");
  ASSERT_TRUE(WaitQueued(line, 10));
  line.PurgeInput();
  EXPECT_EQ(line.BytesQueued(), 0);
}

TEST(SerialLine, ReadTimeoutRules) {
  Pty pty;
  SerialLine line;
  ASSERT_TRUE(line.Open(pty.SlavePath()));
  char buf[16];
  QElapsedTimer t;

  // Nothing comes: constant + multiplier x bytes.
  t.start();
  // The timeouts are {interval, per-byte multiplier, constant}: 4 bytes × 10 ms + 20 ms = 60 ms,
  // and 58 allows for timer slack.
  EXPECT_EQ(line.Read(buf, 4, {0, 10, 20}), 0);
  EXPECT_GE(t.elapsed(), 58);

  // At once with what is queued.
  pty.Send("ab");
  ASSERT_TRUE(WaitQueued(line, 2));
  t.start();
  // kNoWait as the interval returns what is already queued at once.
  EXPECT_EQ(line.Read(buf, 12, {ReadTimeouts::kNoWait, 0, 0}), 2);
  EXPECT_LT(t.elapsed(), 1000);

  // Everything asked for ends the read before the total.
  pty.Send(QByteArray(12, 'r'));
  t.start();
  // The total would be 12 × 1000 + 1000 ms = 13 s.
  EXPECT_EQ(line.Read(buf, 12, {0, 1000, 1000}), 12);
  EXPECT_LT(t.elapsed(), 5000) << "not the 13 s of the total";

  // A pause between bytes longer than the interval ends it.
  std::thread late([&] {
    pty.Send("x");
    usleep(600000);
    pty.Send("y");
  });
  // The 600 ms gap after "x" exceeds the 100 ms interval, so one byte comes back; the purge then
  // drops the late "y".
  EXPECT_EQ(line.Read(buf, 2, {100, 0, 0}), 1);
  late.join();
  line.PurgeInput();

  // Wait for the first byte up to the constant, then return at once.
  std::thread first([&] {
    usleep(30000);
    pty.Send("z");
  });
  t.start();
  // The read waits up to the 3000 ms constant for the first byte, then returns with it at once,
  // after about 30 ms.
  EXPECT_EQ(line.Read(buf, 8, {ReadTimeouts::kNoWait, ReadTimeouts::kNoWait, 3000}), 1);
  EXPECT_LT(t.elapsed(), 2500);
  first.join();
}

TEST(ComPort, OpensThroughThePortNameAndThrowsWhenItCannot) {
  Pty pty;
  ComPort port;
  int afterOpen = 0;
  // The hook receives the opened port and runs only when Open really opens it.
  port.SetAfterOpen([&](ComPort& p) {
    ++afterOpen;
    p.SetDtr(true);
    p.SetRts(true);
  });
  port.SetPort(pty.SlavePath());
  port.Open();
  EXPECT_TRUE(port.Connected());
  EXPECT_EQ(afterOpen, 1);
  port.Open();  // already open: nothing
  EXPECT_EQ(afterOpen, 1);
  port.Close();
  EXPECT_FALSE(port.Connected());

  ComPort held;
  held.SetPort(pty.SlavePath());
  // Reopening gives the line back to port, so held cannot open it.
  port.Open();
  EXPECT_THROW(held.Open(), SerialError);
  ComPort missing;
  missing.SetPort(QStringLiteral("/dev/no-such-port"));
  EXPECT_THROW(missing.Open(), SerialError);
}
