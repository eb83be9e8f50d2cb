// Framed exchanges against the device simulator over a pseudo-terminal.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <thread>

#include "devices/framed_protocol.h"
#include "platform/serial/com_port.h"
#include "support/devsim_process.h"

using namespace devices;

namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

const char* kDevice =
    "device recorder\n"
    "clock 2025-03-07 10:20:30 5\n"
    "mode 2\n"
    "event 0 code 300 2025-03-07 10:20 param=5\n"
    "event 1 skipped\n";

// The clock reply data of kDevice: second, minute, hour, day, weekday, month, year.
const QByteArray kClockData = Hex("30201007050325");

// Replies are taken as soon as they are there, so a long answer delay costs
// only the attempts that fail; it keeps a loaded machine from failing
// attempts the test counts.
class FramedExchange : public ::testing::Test {
 protected:
  void Start(const QString& extra, int answerDelayMs = 150) {
    ASSERT_TRUE(sim_.Start(QString::fromLatin1(kDevice) + extra)) << sim_.ErrorText().toStdString();
    com_.SetPort(sim_.SlavePath());
    port_.SetComPort(&com_);
    port_.SetModelFilePath(dir_.filePath(QStringLiteral("czytniki.ini")));
    port_.SetAnswerDelay(answerDelayMs);
    port_.Open();
    ASSERT_TRUE(port_.IsOpen()) << port_.OpenError().toStdString();
    settings_.RetryCount = 3;
    settings_.DeviceNumber = 0;
  }

  bool Exchange(TDeviceFrame& frame) { return ExchangeFrame(port_, settings_, frame); }

  std::vector<int> NumbersSent() const {
    std::vector<int> out;
    for (const auto& r : sim_.Requests()) out.push_back(r.number);
    return out;
  }

  QTemporaryDir dir_;
  testsupport::DevsimProcess sim_;
  platform::serial::ComPort com_;
  TCport3 port_;
  ProtocolSettings settings_;
};

}  // namespace

TEST_F(FramedExchange, ClockReadOnTheFirstAttempt) {
  Start({});
  TDeviceFrame frame = TDeviceFrame::Request(cmd::kReadClock, 0);
  ASSERT_TRUE(Exchange(frame));
  EXPECT_EQ(frame.length, 7);
  EXPECT_EQ(frame.command, cmd::kReadClock);
  EXPECT_EQ(frame.Data(), kClockData);
  ASSERT_EQ(sim_.Requests().size(), 1u);
  EXPECT_EQ(sim_.Requests()[0].command, 9);
}

TEST_F(FramedExchange, PortOpenUsesTheModelFileSpeedAndWritesItBack) {
  Start({});
  EXPECT_EQ(port_.BaudRate(), 57600);
  QFile file(dir_.filePath(QStringLiteral("czytniki.ini")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("predkosc=57600"));
}

TEST_F(FramedExchange, RetriesUntilTheDeviceAnswers) {
  Start(QStringLiteral("fault no_reply count=2\n"));
  TDeviceFrame frame = TDeviceFrame::Request(cmd::kReadClock, 0);
  EXPECT_TRUE(Exchange(frame));
  EXPECT_EQ(sim_.Requests().size(), 3u);
  EXPECT_EQ(frame.Data(), kClockData);
}

TEST_F(FramedExchange, FailsAfterTheRetryCountAndLeavesTheFrame) {
  Start(QStringLiteral("fault no_reply\n"));
  TDeviceFrame frame = TDeviceFrame::Request(cmd::kReadClock, 0);
  EXPECT_FALSE(Exchange(frame));
  EXPECT_EQ(sim_.Requests().size(), 3u);
  EXPECT_EQ(frame.command, cmd::kReadClock);
  EXPECT_EQ(frame.length, 0);
}

TEST_F(FramedExchange, ASingleAttemptThatSucceedsIsASuccess) {
  Start({});
  settings_.RetryCount = 1;
  TDeviceFrame frame = TDeviceFrame::Request(cmd::kReadClock, 0);
  EXPECT_TRUE(Exchange(frame));
}

TEST_F(FramedExchange, EachFaultCostsAnAttemptAndTheRetryCoversIt) {
  const struct {
    const char* fault;
  } cases[] = {
      {"fault silence count=1"},       {"fault no_reply count=1"},          {"fault bad_checksum count=1"},
      {"fault wrong_address count=1"}, {"fault late_reply count=1 ms=300"}, {"fault split_reply count=1 ms=300"},
  };
  for (const auto& c : cases) {
    Start(QString::fromLatin1(c.fault) + QLatin1Char('\n'));
    settings_.RetryCount = 5;
    TDeviceFrame frame = TDeviceFrame::Request(cmd::kReadClock, 0);
    EXPECT_TRUE(Exchange(frame)) << c.fault;
    EXPECT_EQ(frame.Data(), kClockData) << c.fault;
    EXPECT_GE(sim_.Requests().size(), 2u) << c.fault;
    port_.Close();
  }
}

TEST_F(FramedExchange, ASplitReplyWithinTheDelayIsTakenWhole) {
  Start(QStringLiteral("fault split_reply ms=20\n"), 400);
  TDeviceFrame frame = TDeviceFrame::Request(cmd::kReadClock, 0);
  EXPECT_TRUE(Exchange(frame));
  EXPECT_EQ(sim_.Requests().size(), 1u);
  EXPECT_EQ(frame.Data(), kClockData);
}

// The device answers the first attempt only after the delay and ignores the
// second: the second attempt then finds the late reply followed by its own
// echo. Taking the echo for the reply would make the clock read succeed
// without data.
TEST_F(FramedExchange, ALateReplyAheadOfTheEchoDoesNotMakeTheEchoAReply) {
  // Attempt 2 runs from 200 to 400 ms; the late reply and its echo come at 300.
  Start(QStringLiteral("fault late_reply count=1 ms=300\nfault no_reply from=2 count=1\n"), 200);
  TDeviceFrame frame = TDeviceFrame::Request(cmd::kReadClock, 0);
  ASSERT_TRUE(Exchange(frame));
  EXPECT_EQ(frame.length, 7);
  EXPECT_EQ(frame.Data(), kClockData);
  EXPECT_EQ(sim_.Requests().size(), 3u);
}

TEST_F(FramedExchange, BytesLeftFromAnEarlierExchangeAreDroppedBeforeTheNext) {
  Start(QStringLiteral("fault late_reply count=1 ms=100\n"), 50);
  settings_.RetryCount = 1;
  TDeviceFrame clock = TDeviceFrame::Request(cmd::kReadClock, 0);
  EXPECT_FALSE(Exchange(clock));
  std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the late reply is queued now
  port_.SetAnswerDelay(500);
  settings_.RetryCount = 3;
  TDeviceFrame mode = TDeviceFrame::Request(cmd::kReadReadingMode, 0);
  ASSERT_TRUE(Exchange(mode));
  EXPECT_EQ(mode.length, 6);
  EXPECT_EQ(mode.data[5], 2);
  EXPECT_EQ(port_.BytesRead(), 8u + 12u) << "echo and reply only";
}

// On a line that echoes at once, the device answers the clock read's first
// attempt late, within the second attempt, and then answers the second
// attempt as well: that reply is still on its way when the clock read has
// its answer. It has address 0 like the status read that follows, which
// must not take it for its own answer.
TEST_F(FramedExchange, AReplyStillOnItsWayIsNotTakenForTheNextExchangesAnswer) {
  // Attempt 1 from 0 ms, attempt 2 from 400 ms; the device answers them at
  // 600 and 700 ms, and the status read at once after that.
  Start(QStringLiteral("status 37 20\n"
                       "fault slow_reply count=1 ms=600\n"
                       "fault slow_reply from=2 count=1 ms=300\n"),
        400);
  TDeviceFrame clock = TDeviceFrame::Request(cmd::kReadClock, 0);
  ASSERT_TRUE(Exchange(clock));
  EXPECT_EQ(clock.Data(), kClockData);
  TDeviceFrame status = TDeviceFrame::Request(cmd::kReadStatus, 0);
  ASSERT_TRUE(Exchange(status));
  EXPECT_EQ(status.command, cmd::kReadStatus);
  EXPECT_EQ(status.Data(), Hex("2514"));
  ASSERT_EQ(sim_.Requests().size(), 3u);
  EXPECT_EQ(sim_.Requests()[2].command, cmd::kReadStatus);
}

TEST_F(FramedExchange, DeviceNumberFallbackAndItsReset) {
  Start(QStringLiteral("fault only_number0\n"));
  settings_.RetryCount = 2;
  settings_.DeviceNumber = 3;
  TDeviceFrame frame = TDeviceFrame::Request(cmd::kReadClock, 0);
  ASSERT_TRUE(Exchange(frame));
  EXPECT_TRUE(settings_.DeviceNumberFallback);
  EXPECT_EQ(NumbersSent(), (std::vector<int>{3, 3, 0}));

  frame = TDeviceFrame::Request(cmd::kReadClock, 0);
  ASSERT_TRUE(Exchange(frame));
  EXPECT_EQ(NumbersSent(), (std::vector<int>{3, 3, 0, 0})) << "number 0 straight away";

  settings_.DeviceNumberFallback = false;  // what each connection detection does
  frame = TDeviceFrame::Request(cmd::kReadClock, 0);
  ASSERT_TRUE(Exchange(frame));
  EXPECT_EQ(NumbersSent(), (std::vector<int>{3, 3, 0, 0, 3, 3, 0}));
}

TEST_F(FramedExchange, ADeviceThatAnswersItsNumberNeedsNoFallback) {
  Start({});
  settings_.DeviceNumber = 2;
  TDeviceFrame frame = TDeviceFrame::Request(cmd::kReadClock, 0);
  ASSERT_TRUE(Exchange(frame));
  EXPECT_FALSE(settings_.DeviceNumberFallback);
  EXPECT_EQ(NumbersSent(), (std::vector<int>{2}));
}

TEST_F(FramedExchange, FailureWithADeviceNumberTriesTwoSeries) {
  Start(QStringLiteral("fault no_reply\n"));
  settings_.RetryCount = 2;
  settings_.DeviceNumber = 1;
  TDeviceFrame frame = TDeviceFrame::Request(cmd::kReadClock, 0);
  EXPECT_FALSE(Exchange(frame));
  EXPECT_EQ(NumbersSent(), (std::vector<int>{1, 1, 0, 0}));
  EXPECT_TRUE(settings_.DeviceNumberFallback);
  // With the flag already set both series use number 0.
  EXPECT_FALSE(Exchange(frame));
  EXPECT_EQ(NumbersSent(), (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0}));
}

TEST_F(FramedExchange, EmptyAndSkippedEventSlotsAreAcceptedReplies) {
  Start({});
  const struct {
    int slot;
    int code;
    int length;
  } cases[] = {{0, cmd::kReadNewEvent, 16}, {1, cmd::kEventSlotSkipped, 0}, {2, cmd::kEventSlotEmpty, 0}};
  for (const auto& c : cases) {
    TDeviceFrame frame = TDeviceFrame::Request(cmd::kReadNewEvent, static_cast<quint16>(c.slot));
    ASSERT_TRUE(Exchange(frame)) << c.slot;
    EXPECT_EQ(frame.command, c.code) << c.slot;
    EXPECT_EQ(frame.length, c.length) << c.slot;
  }
}

TEST_F(FramedExchange, WritesReachTheDevice) {
  Start({});
  TDeviceFrame set = TDeviceFrame::Request(cmd::kSetClock, 0, 7);
  const QByteArray clock = Hex("00453123121126");
  std::copy(clock.begin(), clock.end(), set.data.begin());
  ASSERT_TRUE(Exchange(set));
  EXPECT_EQ(sim_.LogLines(QStringLiteral("STORE")), QStringList{QStringLiteral("STORE clock 00453123121126")});
  TDeviceFrame read = TDeviceFrame::Request(cmd::kReadClock, 0);
  ASSERT_TRUE(Exchange(read));
  EXPECT_EQ(read.Data(), clock);
}

TEST_F(FramedExchange, TheReplyIsTakenAsSoonAsItIsThereNotAfterTheDelay) {
  Start({}, 5000);
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < 10; ++i) {
    TDeviceFrame frame = TDeviceFrame::Request(cmd::kReadClock, 0);
    ASSERT_TRUE(Exchange(frame));
  }
  EXPECT_LT(t.elapsed(), 4000) << "ten exchanges would take 50 s waiting the whole delay";
}

TEST(FramedExchangeWithoutPort, EveryAttemptFailsQuietly) {
  platform::serial::ComPort com;
  com.SetPort(QStringLiteral("/dev/no-such-port"));
  TCport3 port;
  port.SetComPort(&com);
  port.Open();
  EXPECT_FALSE(port.IsOpen());
  EXPECT_FALSE(port.OpenError().isEmpty());
  ProtocolSettings settings;
  settings.RetryCount = 3;
  TDeviceFrame frame = TDeviceFrame::Request(cmd::kReadClock, 0);
  EXPECT_FALSE(ExchangeFrame(port, settings, frame));
}

TEST(FramedExchangeWithoutPort, AFileThatIsNotATerminalIsNeitherKeptOpenNorWritten) {
  QTemporaryDir dir;
  const QString path = dir.filePath("not-a-port");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept");
  }
  platform::serial::ComPort com;
  com.SetPort(path);
  TCport3 port;
  port.SetComPort(&com);
  port.Open();
  EXPECT_FALSE(port.IsOpen());
  EXPECT_TRUE(port.OpenError().startsWith(path + ": ")) << port.OpenError().toStdString();
  ProtocolSettings settings;
  settings.RetryCount = 3;
  TDeviceFrame frame = TDeviceFrame::Request(cmd::kReadClock, 0);
  EXPECT_FALSE(ExchangeFrame(port, settings, frame));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("kept"));
}

TEST(FramedExchangeLength, ALengthBeyond32IsNotSent) {
  TCport3 port;
  ProtocolSettings settings;
  TDeviceFrame frame = TDeviceFrame::Request(cmd::kWritePointSlot, 1, 40);
  EXPECT_FALSE(ExchangeFrame(port, settings, frame));
}

TEST(DevsimScenario, AnErrorNamesItsLine) {
  testsupport::DevsimProcess sim;
  EXPECT_FALSE(sim.Start(QStringLiteral("device recorder\nfault sometimes\n")));
  EXPECT_TRUE(sim.ErrorText().contains(QStringLiteral(":2: unknown fault"))) << sim.ErrorText().toStdString();
}
