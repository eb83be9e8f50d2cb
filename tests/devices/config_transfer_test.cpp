// Configuration entries, schedule-memory images and condition pairs: their
// bytes, and round trips with the device simulator.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/session.h"
#include "devices/byte_protocol.h"
#include "devices/config_transfer.h"
#include "devices/device_port.h"
#include "devices/device_state.h"
#include "devices/framed_protocol.h"
#include "platform/serial/com_port.h"
#include "platform/text/cp1250.h"
#include "platform/text/text_helpers.h"
#include "platform/ui/message_box.h"
#include "support/devsim_process.h"

using namespace devices;

namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }
QByteArray Bytes(const quint8* data, int n) { return QByteArray(reinterpret_cast<const char*>(data), n); }

class ConfigTransfer : public ::testing::Test {
 protected:
  void SetUp() override {
    session_.retryCount = 2;
    QFile models(dir_.filePath(QStringLiteral("czytniki.ini")));
    ASSERT_TRUE(models.open(QIODevice::WriteOnly));
    models.write("[MAIN]\r\nzwloka=150\r\n");
    models.close();
    Device() = DeviceState{};
    Device().modelFilePath = models.fileName();
    Device().ConnectionType = kConnectionUndetermined;
  }
  void TearDown() override {
    CloseDeviceSession();
    com_.Close();
    SetByteProtocolPort(nullptr);
  }

  // Starts the device and opens the device port (detecting its protocol).
  void Start(const QString& scenario) {
    ASSERT_TRUE(sim_.Start(scenario)) << sim_.ErrorText().toStdString();
    com_.SetPort(sim_.SlavePath());
    platform::serial::ReadTimeouts timeouts;
    timeouts.totalConstant = 2000;
    timeouts.totalMultiplier = 10;
    com_.SetTimeouts(timeouts);
    SetByteProtocolPort(&com_);
    OpenDeviceSession();
    ASSERT_TRUE(Device().ConnectionType == kConnectionFramed || Device().ConnectionType == kConnectionByte);
  }
  // The requests after the detection's.
  std::vector<testsupport::DevsimProcess::Request> RequestsAfterDetection() const {
    auto all = sim_.Requests();
    const size_t detection = Device().ConnectionType == kConnectionFramed ? 4 : 0;
    return std::vector<testsupport::DevsimProcess::Request>(all.begin() + std::min(detection, all.size()), all.end());
  }
  // STORE lines of the device, without the word.
  QStringList Stores() const {
    QStringList out;
    for (const QString& line : sim_.LogLines(QStringLiteral("STORE"))) out << line.mid(6);
    return out;
  }

  QTemporaryDir dir_;
  core::Session session_;
  core::SessionScope scope_{session_};
  testsupport::DevsimProcess sim_;
  platform::serial::ComPort com_;
};

TEST(ConfigEntryBytes, TheTextThenTwoZerosBlanksAndFiveZeros) {
  Protocol().MazoviaConversion = false;
  const auto buffer = ConfigEntryBuffer("12");
  QByteArray expected = "12";
  expected += QByteArray(2, '\0') + QByteArray(91, ' ') + QByteArray(5, '\0');
  EXPECT_EQ(Bytes(buffer.data(), 100), expected);
  // 95 characters or more are cut to 95, with zeros from byte 95 on.
  const auto full = ConfigEntryBuffer(QByteArray(100, 'x'));
  EXPECT_EQ(Bytes(full.data(), 100), QByteArray(95, 'x') + QByteArray(5, '\0'));
}

TEST_F(ConfigTransfer, ASettingsEntryGoesToItsThreeBlocks) {
  session_.mazoviaConversion = false;
  Start(QStringLiteral("device recorder\n"));
  ASSERT_TRUE(WriteConfigEntry(1, "12"));
  const auto requests = RequestsAfterDetection();
  ASSERT_EQ(requests.size(), 3u);
  QByteArray sent;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(requests[i].command, 23);
    EXPECT_EQ(requests[i].address, 3 + i);  // entry 62: blocks 3 to 5
    sent += requests[i].data;
  }
  const auto buffer = ConfigEntryBuffer("12");
  EXPECT_EQ(sent, Bytes(buffer.data(), 96));
  QByteArray text;
  ReadConfigEntry(62, text);
  EXPECT_EQ(text, "12");
}

TEST_F(ConfigTransfer, PolishLettersTravelInMazovia) {
  session_.mazoviaConversion = true;
  Start(QStringLiteral("device recorder\n"));
  const QByteArray polish = platform::text::ToCp1250(QStringLiteral("Zażółć gęślą jaźń ŁÓDŹ"));
  ASSERT_TRUE(WriteConfigEntry(3, polish));
  const QStringList stores = Stores();
  ASSERT_EQ(stores.size(), 3);
  EXPECT_TRUE(stores[0].startsWith(QStringLiteral("entry 64 block 0 ") +
                                   QString::fromLatin1(platform::text::Cp1250ToMazovia(polish).toHex().toUpper())));
  QByteArray back;
  ReadDeviceRandomSchedules(back);
  EXPECT_EQ(back, polish);
}

TEST_F(ConfigTransfer, ToleranceIsOneCharacterOfThatCode) {
  Start(QStringLiteral("device recorder\nentry 62 \\x0F\n"));
  QString tolerance;
  ReadDeviceTolerance(tolerance);
  EXPECT_EQ(tolerance, QStringLiteral("15"));
  ASSERT_TRUE(WriteDeviceTolerance(QStringLiteral("20")));
  ASSERT_EQ(Stores().size(), 3);
  EXPECT_TRUE(Stores()[0].startsWith(QStringLiteral("entry 62 block 0 14000020")));
  ReadDeviceTolerance(tolerance);
  EXPECT_EQ(tolerance, QStringLiteral("20"));
}

TEST_F(ConfigTransfer, TheWholeConfigurationOverTheFramedProtocol) {
  // Raw entries holding every byte value, read with the conversion off: the
  // 96 bytes of each entry arrive as they are.
  session_.mazoviaConversion = false;
  QString scenario = QStringLiteral("device recorder\nentry 1 Pierwszy\n");
  QByteArray all;
  for (int i = 0; i < 300; ++i) all += static_cast<char>(i % 256);
  for (int e = 0; e < 3; ++e) {
    QByteArray raw = all.mid(96 * e, 96) + QByteArray(4, '\0');
    scenario += QStringLiteral("entry %1 raw %2\n").arg(10 + e).arg(QString::fromLatin1(raw.toHex()));
  }
  Start(scenario);
  bool ok = false;
  std::vector<int> progress;
  const auto list = ReadConfigurationList(ok, [&](int n) { progress.push_back(n); }, false);
  ASSERT_TRUE(ok);
  ASSERT_EQ(list.size(), 80u);
  ASSERT_EQ(progress.size(), 80u);
  EXPECT_EQ(progress.back(), 80);
  EXPECT_EQ(list[0].Text(), "Pierwszy");
  EXPECT_EQ(list[50].Text(), "10R0000001");
  QByteArray read;
  for (int e = 0; e < 3; ++e) read += list[9 + e].Bytes(96);
  EXPECT_EQ(read, all.left(288));
  const auto requests = RequestsAfterDetection();
  ASSERT_EQ(requests.size(), 240u);
  EXPECT_EQ(requests[150].address, 150);
  EXPECT_EQ(requests[150].command, 25);
}

TEST_F(ConfigTransfer, RawEntriesGoThroughTheMazoviaSwitchUpToTheirFirstZero) {
  // The conversion applies to an entry's text up to its first zero byte,
  // raw parameter entries included; the bytes after it pass unchanged.
  session_.mazoviaConversion = true;
  QByteArray raw;
  for (int i = 1; i < 96; ++i) raw += static_cast<char>(0x80 + i);
  raw[40] = '\0';
  raw += QByteArray(5, '\0');
  Start(QStringLiteral("device recorder\nentry 20 raw %1\n").arg(QString::fromLatin1(raw.toHex())));
  bool ok = false;
  const auto list = ReadConfigurationList(ok, {}, false);
  ASSERT_TRUE(ok);
  const QByteArray got = list[19].Bytes(96);
  EXPECT_EQ(got.left(40), platform::text::MazoviaToCp1250(raw.left(40)));
  EXPECT_EQ(got.mid(40), raw.mid(40, 56));
}

TEST_F(ConfigTransfer, AShortBlockReplyIsAFailedRead) {
  session_.mazoviaConversion = false;
  Start(QStringLiteral("device recorder\nentry 2 drugi\nfault short_reply from=8\n"));
  bool ok = true;
  const auto list = ReadConfigurationList(ok, {}, false);
  EXPECT_FALSE(ok);
  // Requests 5, 6, 7 are entry 1; the short reply of request 8 stops entry 2.
  ASSERT_EQ(list.size(), 1u);
  QByteArray text = "unchanged";
  ReadConfigEntry(2, text);
  EXPECT_EQ(text, "unchanged");
}

TEST_F(ConfigTransfer, TheConfigurationOverTheByteProtocol) {
  session_.mazoviaConversion = false;
  Start(QStringLiteral("protocol byte\nentry 1 abc\nentry 80 koniec\n"));
  ASSERT_EQ(Device().ConnectionType, kConnectionByte);
  bool ok = false;
  int lastProgress = 0;
  const auto list = ReadConfigurationList(ok, [&](int n) { lastProgress = n; }, false);
  ASSERT_TRUE(ok);
  ASSERT_EQ(list.size(), 80u);
  EXPECT_EQ(lastProgress, 80);
  EXPECT_EQ(list[0].Text(), "abc");
  EXPECT_EQ(list[79].Text(), "koniec");

  // The settings area back: ten records per entry, none of them all zeros.
  TListaKonfiguracjiCzytnika settings(2);
  settings[0].buffer = ConfigEntryBuffer("61 nowy");
  settings[1].buffer = ConfigEntryBuffer("");
  ASSERT_TRUE(WriteConfigurationList(&settings, {}, true, false));
  ASSERT_TRUE(sim_.WaitForLogLines(QStringLiteral("STORE"), 2));
  // Of the records the device received only the last is all zeros: the end
  // record.
  const QStringList received = sim_.LogLines(QStringLiteral("RECV"));
  ASSERT_EQ(received.size(), 21);
  const QString zeros(20, QLatin1Char('0'));
  for (int i = 0; i < received.size(); ++i) {
    EXPECT_EQ(received[i].mid(5 + 2, 20) == zeros, i == 20) << received[i].toStdString();
  }
  const QStringList stores = Stores();
  ASSERT_EQ(stores.size(), 2);
  EXPECT_EQ(stores[0], QStringLiteral("entry 61 ") + QString::fromLatin1(settings[0].Bytes().toHex().toUpper()));
  EXPECT_EQ(stores[1], QStringLiteral("entry 62 ") + QString::fromLatin1(settings[1].Bytes().toHex().toUpper()));
}

TEST_F(ConfigTransfer, AByteProtocolTransferOnAHungUpLineRaisesThePortError) {
  // The byte protocol reopens its port before a configuration transfer; a
  // line that is gone cannot be opened, and that error goes to the caller.
  Start(QStringLiteral("protocol byte\n"));
  ASSERT_TRUE(sim_.HangUp());
  platform::ui::Responder answers;
  TListaKonfiguracjiCzytnika settings(1);
  settings[0].buffer = ConfigEntryBuffer("x");
  EXPECT_THROW(WriteConfigurationList(&settings, {}, true, false), platform::serial::SerialError);
  bool ok = true;
  EXPECT_THROW(ReadConfigurationList(ok, {}, false), platform::serial::SerialError);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(answers.Texts().isEmpty());
}

TEST_F(ConfigTransfer, AMissingOrEmptyListWritesNothing) {
  platform::ui::Responder answers;
  EXPECT_FALSE(WriteConfigurationList(nullptr, {}, true, false));
  EXPECT_EQ(answers.Texts().size(), 1);
  TListaKonfiguracjiCzytnika empty;
  EXPECT_FALSE(WriteConfigurationList(&empty, {}, true, false));
}

TDeviceSchedule ThreeElements() {
  TDeviceSchedule s;
  s.number = 3;
  s.roundTime = 90;
  s.elements = {{5, 300}, {10, 1}, {255, 65535}};
  return s;
}

TEST(ScheduleImage, ElementsThenFreeSlotsThenTheRoundTime) {
  const TScheduleImage image = EncodeScheduleImage(ThreeElements());
  EXPECT_EQ(Bytes(image.data(), 11), Hex("000305012c0a0001ffffff"));
  EXPECT_TRUE(std::all_of(image.begin() + 11, image.begin() + 1022, [](quint8 b) { return b == 0xFF; }));
  EXPECT_EQ(image[1022], 0x00);
  EXPECT_EQ(image[1023], 0x5A);

  TDeviceSchedule back;
  bool empty = true;
  ASSERT_TRUE(DecodeScheduleImage(image, back, empty));
  EXPECT_FALSE(empty);
  EXPECT_EQ(back.elements, ThreeElements().elements);
  EXPECT_EQ(back.roundTime, 90);

  TScheduleImage free;
  free.fill(0xFF);
  ASSERT_TRUE(DecodeScheduleImage(free, back, empty));
  EXPECT_TRUE(empty);
  EXPECT_TRUE(back.elements.empty());

  TScheduleImage tooMany = image;
  tooMany[0] = 0x01;
  tooMany[1] = 0x55;  // 341 elements
  EXPECT_FALSE(DecodeScheduleImage(tooMany, back, empty));
}

TEST_F(ConfigTransfer, ASchedulesRoundTripThroughItsThirtyTwoBlocks) {
  Start(QStringLiteral("device collector\n"));
  for (const bool bank : {false, true}) {
    SCOPED_TRACE(bank);
    const size_t before = RequestsAfterDetection().size();
    ASSERT_TRUE(WriteScheduleToDevice(ThreeElements(), bank));
    const auto requests = RequestsAfterDetection();
    ASSERT_EQ(requests.size(), before + 32);
    const TScheduleImage image = EncodeScheduleImage(ThreeElements());
    for (int i = 0; i < 32; ++i) {
      EXPECT_EQ(requests[before + i].command, bank ? 95 : 31);
      EXPECT_EQ(requests[before + i].address, 64 + i);
      EXPECT_EQ(requests[before + i].data, Bytes(image.data() + 32 * i, 32));
    }
    TDeviceSchedule back;
    bool empty = true;
    ASSERT_TRUE(ReadScheduleFromDevice(back, 3, empty, bank));
    EXPECT_FALSE(empty);
    EXPECT_EQ(back.number, 3);
    EXPECT_EQ(back.elements, ThreeElements().elements);
    EXPECT_EQ(back.roundTime, 90);
    ASSERT_TRUE(ReadScheduleFromDevice(back, 4, empty, bank));
    EXPECT_TRUE(empty);
  }
}

TEST_F(ConfigTransfer, ScheduleNumbersOutsideOneToSixteenAreRefused) {
  Start(QStringLiteral("device recorder\n"));
  const size_t before = RequestsAfterDetection().size();
  for (const int number : {0, 17, -1}) {
    TDeviceSchedule s = ThreeElements();
    s.number = number;
    EXPECT_FALSE(WriteScheduleToDevice(s, false)) << number;
    bool empty = true;
    EXPECT_FALSE(ReadScheduleFromDevice(s, number, empty, false)) << number;
    EXPECT_FALSE(empty);
  }
  EXPECT_EQ(RequestsAfterDetection().size(), before);
}

TEST_F(ConfigTransfer, AShortScheduleBlockLeavesTheScheduleAlone) {
  Start(QStringLiteral("device recorder\nfault short_reply from=10 count=1\n"));
  TDeviceSchedule schedule = ThreeElements();
  bool empty = true;
  EXPECT_FALSE(ReadScheduleFromDevice(schedule, 1, empty, false));
  EXPECT_EQ(schedule.elements, ThreeElements().elements);
  EXPECT_EQ(schedule.number, 3);
}

TWarunek::Values SampleCondition() {
  TWarunek::Values v;
  v.startDay = 32;
  v.endDay = 15;
  v.startTime = QTime(6, 30);
  v.endTime = QTime(22, 5);
  v.roundType = 2;
  v.timeType = 1;
  v.rounds = "\\x01\\x02AB";
  v.times = "\\x1E";
  return v;
}

TEST(Condition, ValuesAndTheirBytes) {
  TWarunek w;
  w.SetValues(SampleCondition());
  QByteArray expected = Hex("20061e0f16051201024142");
  expected += QByteArray(28, '\0') + Hex("1e") + QByteArray(8, '\0');
  EXPECT_EQ(Bytes(w.Bytes().data(), 48), expected);
  const TWarunek::Values back = w.GetValues();
  EXPECT_EQ(back.startDay, 32);
  EXPECT_EQ(back.endDay, 15);
  EXPECT_EQ(back.startTime, QTime(6, 30));
  EXPECT_EQ(back.endTime, QTime(22, 5));
  EXPECT_EQ(back.roundType, 2);
  EXPECT_EQ(back.timeType, 1);
  EXPECT_EQ(back.rounds, "\\x01\\x02AB");
  EXPECT_EQ(back.times, "\\x1E");
}

TEST(Condition, ListPairsStartingWithZeroAreSkipped) {
  TWarunek w;
  w.Bytes()[6] = 0x22;
  w.Bytes()[7] = 'a';
  w.Bytes()[8] = 'b';
  w.Bytes()[9] = 0;
  w.Bytes()[10] = 'x';
  w.Bytes()[11] = 'c';
  w.Bytes()[12] = 'd';
  EXPECT_EQ(w.GetValues().rounds, "abcd");
}

TEST(Condition, ARoundsListLongerThanItsFieldIsCut) {
  TWarunek::Values v = SampleCondition();
  v.rounds = QByteArray(40, 'r');
  v.timeType = 2;
  v.times = "TT";
  TWarunek w;
  w.SetValues(v);
  EXPECT_EQ(Bytes(w.Bytes().data() + 7, 32), QByteArray(32, 'r'));
  EXPECT_EQ(w.Bytes()[39], 'T');
  EXPECT_EQ(w.Bytes()[40], 'T');
  EXPECT_EQ(w.Bytes()[41], 0);
}

TEST(Condition, PairBlocks) {
  EXPECT_EQ(ConditionPairBlock(1), 0);
  EXPECT_EQ(ConditionPairBlock(3), 3);
  EXPECT_EQ(ConditionPairBlock(5), 6);
  EXPECT_EQ(ConditionPairBlock(2), -1);
  EXPECT_EQ(ConditionPairBlock(0), -1);
}

TEST_F(ConfigTransfer, AConditionPairRoundTrip) {
  Start(QStringLiteral("device adapter\n"));
  TWarunek first, second;
  first.SetValues(SampleCondition());
  TWarunek::Values v = SampleCondition();
  v.roundType = 1;
  v.rounds = "Z9";
  second.SetValues(v);
  ASSERT_TRUE(first.WritePair(second, 5));
  const auto requests = RequestsAfterDetection();
  ASSERT_EQ(requests.size(), 3u);
  QByteArray sent;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(requests[i].command, 31);
    EXPECT_EQ(requests[i].address, 6 + i);
    sent += requests[i].data;
  }
  EXPECT_EQ(sent, Bytes(first.Bytes().data(), 48) + Bytes(second.Bytes().data(), 48));
  TWarunek a, b;
  ASSERT_TRUE(ReadConditionPair(a, b, 5));
  EXPECT_EQ(a.Bytes(), first.Bytes());
  EXPECT_EQ(b.Bytes(), second.Bytes());
  EXPECT_EQ(b.GetValues().rounds, "Z9");
}

}  // namespace
