// A thorough read of a 4096-slot recorder whose every other slot holds an
// event, against devsim pacing its bytes at 57 600 baud. Request and echo
// overlap on the line, so one exchange costs the echo (8 bytes) and the
// reply (6 bytes for an empty slot, 22 for an event): the line time of the
// read is the sum of these over its exchanges. The ratio is that line time
// divided by the time the read took (goal at least 0.8). Also measured in
// the same run: a bare loop that writes each request and reads exactly its
// echo and reply, which is what this pty and devsim allow at best.
//   bench_thorough_read [slots]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <cstdio>

#include "devices/byte_protocol.h"
#include "devices/device_memory.h"
#include "devices/device_port.h"
#include "devices/device_state.h"
#include "devices/framed_protocol.h"
#include "platform/serial/com_port.h"
#include "platform/serial/serial_line.h"
#include "support/devsim_process.h"

using namespace devices;

namespace {

constexpr int kBaud = 57600;
constexpr int kEchoBytes = 8;
constexpr int kEmptyReplyBytes = 6;
constexpr int kEventReplyBytes = 22;

bool IsEventSlot(int slot) { return slot % 2 == 1; }

QString Scenario(int slotCount) {
  QString s = QStringLiteral("device recorder\nbaud %1\npace on\ncapacity events %2\n").arg(kBaud).arg(slotCount);
  for (int i = 0; i < slotCount; ++i) {
    if (!IsEventSlot(i)) continue;
    s += QStringLiteral("event %1 code %2 2025-03-07 10:%3 param=5\n").arg(i).arg(100 + i % 900).arg(i % 60, 2, 10, QLatin1Char('0'));
  }
  return s;
}

int ReplyBytes(int slot) { return IsEventSlot(slot) ? kEventReplyBytes : kEmptyReplyBytes; }

// Seconds of the bare loop over the slots.
double RawLoop(platform::serial::SerialLine& line, int slotCount) {
  QElapsedTimer t;
  t.start();
  for (int j = 0; j < slotCount; ++j) {
    const QByteArray request = RequestBytes(TDeviceFrame::Request(cmd::kReadEvent, static_cast<quint16>(j)), 0);
    line.Write(request.constData(), static_cast<int>(request.size()));
    char buf[64];
    int got = 0;
    const int want = kEchoBytes + ReplyBytes(j);
    const auto deadline = platform::serial::SerialLine::Clock::now() + std::chrono::seconds(1);
    while (got < want && line.WaitReadable(deadline)) {
      const int n = line.ReadAvailable(buf + got, 64 - got);
      if (n < 0) break;
      got += n;
    }
  }
  return t.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int slotCount = argc > 1 ? std::clamp(atoi(argv[1]), 1, 65536) : 4096;

  testsupport::DevsimProcess sim;
  if (!sim.Start(Scenario(slotCount))) {
    std::fprintf(stderr, "devsim: %s\n", qPrintable(sim.ErrorText()));
    return 1;
  }
  // The bare loop first, on a line of its own.
  platform::serial::SerialLine raw;
  if (!raw.Open(sim.SlavePath()) || !raw.Configure({kBaud})) {
    std::fprintf(stderr, "cannot open %s\n", qPrintable(sim.SlavePath()));
    return 1;
  }
  const double rawSeconds = RawLoop(raw, slotCount);
  raw.Close();

  platform::serial::ComPort com;
  com.SetPort(sim.SlavePath());
  SetByteProtocolPort(&com);
  DeviceState& d = Device();
  d.ConnectionType = kConnectionFramed;  // known: the read starts at once
  d.EventCapacity = slotCount;
  OpenDeviceSession();

  int events = 0, exchanges = 0;
  bool ok = false;
  int position = 0;
  QElapsedTimer t;
  t.start();
  const auto list = ReadEventList(ok, true, [&](int n) { events = n; }, true, position, [&](int j) { exchanges = j; });
  const double seconds = t.nsecsElapsed() / 1e9;
  CloseDeviceSession();
  SetByteProtocolPort(nullptr);
  const int requests = static_cast<int>(sim.Requests().size()) - slotCount;  // the bare loop's come first
  sim.Stop();

  // The slotCount, then the closing exchange at slot 0.
  double lineBytes = 0;
  for (int j = 0; j < slotCount; ++j) lineBytes += kEchoBytes + ReplyBytes(j);
  const double rawLineSeconds = lineBytes * 10.0 / kBaud;
  lineBytes += kEchoBytes + ReplyBytes(0);
  const double lineSeconds = lineBytes * 10.0 / kBaud;

  std::printf("thorough read: %d slots, %d events, ok %s, %d requests (%d slot exchanges + 1), %.3f s\n", slotCount,
              static_cast<int>(list.size()), ok ? "yes" : "no", requests, exchanges, seconds);
  std::printf("line time of the exchanges:  %8.3f s\n", lineSeconds);
  std::printf("measured:                    %8.3f s   ratio %.3f (goal >= 0.8)\n", seconds, lineSeconds / seconds);
  std::printf("bare loop (same run):        %8.3f s   ratio %.3f\n", rawSeconds, rawLineSeconds / rawSeconds);
  return ok && events == static_cast<int>(list.size()) ? 0 : 1;
}
