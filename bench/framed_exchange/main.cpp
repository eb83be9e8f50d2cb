// 2 000 event-record exchanges against devsim pacing its bytes at 57 600
// baud. Request and echo overlap on the line, so one exchange costs the 30
// bytes of echo (8) and reply (22): 5.21 ms at the line limit. Also measured
// in the same run: a bare loop that writes the request and reads exactly
// those 30 bytes, which is what this pty and devsim allow at best.
//   bench_framed_exchange [exchanges]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "devices/framed_protocol.h"
#include "platform/serial/com_port.h"
#include "support/devsim_process.h"

using namespace devices;

namespace {

constexpr int kBaud = 57600;
constexpr int kBytesPerExchange = 8 + 22;

QString Scenario(int events) {
  QString s = QStringLiteral("device recorder\nbaud %1\npace on\ncapacity events %2\n").arg(kBaud).arg(events);
  for (int i = 0; i < events; ++i)
    s += QStringLiteral("event %1 code %2 2025-03-07 10:%3 param=5\n").arg(i).arg(100 + i % 900).arg(i % 60, 2, 10, QLatin1Char('0'));
  return s;
}

double RawBaseline(platform::serial::SerialLine& line, int exchanges) {
  QElapsedTimer t;
  t.start();
  for (int j = 0; j < exchanges; ++j) {
    const QByteArray request = RequestBytes(TDeviceFrame::Request(cmd::kReadNewEvent, static_cast<quint16>(j)), 0);
    line.Write(request.constData(), static_cast<int>(request.size()));
    char buf[64];
    int got = 0;
    const auto deadline = platform::serial::SerialLine::Clock::now() + std::chrono::seconds(1);
    while (got < kBytesPerExchange && line.WaitReadable(deadline)) {
      const int n = line.ReadAvailable(buf + got, 64 - got);
      if (n < 0) break;
      got += n;
    }
  }
  return exchanges / (t.nsecsElapsed() / 1e9);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int exchanges = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;

  testsupport::DevsimProcess sim;
  if (!sim.Start(Scenario(exchanges))) {
    std::fprintf(stderr, "devsim: %s\n", qPrintable(sim.ErrorText()));
    return 1;
  }
  platform::serial::ComPort com;
  com.SetPort(sim.SlavePath());

  // The bare loop first, on a line of its own.
  platform::serial::SerialLine raw;
  if (!raw.Open(sim.SlavePath()) || !raw.Configure({kBaud})) {
    std::fprintf(stderr, "cannot open %s\n", qPrintable(sim.SlavePath()));
    return 1;
  }
  const double baseline = RawBaseline(raw, exchanges);
  raw.Close();

  TCport3 port;
  port.SetComPort(&com);
  port.SetAnswerDelay(30);  // the model file's default
  port.Open();
  ProtocolSettings settings;  // 100 attempts, device number 0
  int failed = 0, retried = 0;
  QElapsedTimer t;
  t.start();
  for (int j = 0; j < exchanges; ++j) {
    TDeviceFrame frame = TDeviceFrame::Request(cmd::kReadNewEvent, static_cast<quint16>(j));
    if (!ExchangeFrame(port, settings, frame)) ++failed;
    else if (frame.length != 16) ++retried;
  }
  const double seconds = t.nsecsElapsed() / 1e9;
  sim.Stop();
  const int requests = static_cast<int>(sim.Requests().size()) - exchanges;  // the baseline's requests come first

  const double perSecond = exchanges / seconds;
  const double lineLimit = kBaud / (10.0 * kBytesPerExchange);
  std::printf("framed exchanges: %d in %.3f s, %d failed, %d without a record, %d requests\n", exchanges, seconds,
              failed, retried, requests);
  std::printf("exchanges per second:        %8.1f\n", perSecond);
  std::printf("line limit (30 bytes, %d):   %8.1f   ratio %.3f (goal >= 0.75)\n", kBaud, lineLimit,
              perSecond / lineLimit);
  std::printf("bare read loop (same run):   %8.1f   ratio %.3f\n", baseline, perSecond / baseline);
  return failed ? 1 : 0;
}
