// The device memory routines against the device simulator: event reads
// (fast, thorough, byte protocol), point lists, clock, status, reading mode
// and setup.
#include "devices/device_memory.h"

#include <gtest/gtest.h>

#include "devices/frame.h"
#include "platform/text/cp1250.h"
#include "platform/text/text_helpers.h"
#include "platform/ui/message_box.h"
#include "devices/devsim_device.h"

using namespace devices;

namespace {

QString Events(std::initializer_list<int> slotList, int code = 25) {
  QString out;
  for (int slot : slotList) out += QStringLiteral("event %1 code %2 2024-05-01 10:%3\n").arg(slot).arg(code).arg(slot % 60, 2, 10, QLatin1Char('0'));
  return out;
}

class DeviceMemory : public testsupport::DevsimDeviceTest {};

// The fast read as a table: the ring, where it starts, what it ends with.
TEST_F(DeviceMemory, TheFastReadStateMachine) {
  struct Case {
    const char* name;
    QString scenario;  // after "capacity events 64"
    int start;
    bool ok;
    int events;
    int exchanges;
    int position;
  };
  const Case cases[] = {
      {"empty memory: one wrap", "", 10, true, 0, 64, 10},
      {"events at the start and three more, then empties", Events({20, 21, 22, 23}), 20, true, 4, 14, 23},
      {"254 between events neither ends nor counts", Events({20, 22}) + "event 21 skipped\nevent 24 skipped\n", 20,
       true, 2, 14, 22},
      {"the read wraps at the end of the ring", Events({62, 63, 0, 1}), 60, true, 4, 16, 1},
      {"the fifth exchange fails after four events", Events({20, 21, 22, 23, 24}) + "fault no_reply from=9\n", 20,
       false, 4, 5, 23},
      {"a full ring that keeps its events ends after one round",
       Events({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}) + "capacity events 16\nevents keep\n", 5, true, 16,
       16, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start("device recorder\ncapacity events 64\n" + c.scenario);
    platform::ui::Responder answers;
    // Event capacity of the connected model (the configuration read sets it).
    Device().EventCapacity = c.scenario.contains("capacity events 16") ? 16 : 64;
    int position = c.start;
    int lastProgress = 0;
    int progress2Calls = 0;
    bool ok = !c.ok;
    const auto list = ReadEventList(ok, false, [&](int n) { lastProgress = n; }, false, position,
                                    [&](int) { ++progress2Calls; });
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(static_cast<int>(list.size()), c.events);
    EXPECT_EQ(lastProgress, c.events);
    EXPECT_EQ(position, c.position);
    // A failed exchange is retried: count the slots asked for, one per run
    // of requests with the same address.
    const auto reads = RequestsOf({cmd::kReadNewEvent});
    int slotsAsked = 0;
    for (size_t i = 0; i < reads.size(); ++i) slotsAsked += i == 0 || reads[i].address != reads[i - 1].address;
    EXPECT_EQ(slotsAsked, c.exchanges);
    if (!c.ok) {
      EXPECT_EQ(reads.back().address, 24);
    }
    EXPECT_TRUE(answers.Texts().isEmpty());
    Restart();
  }
}

TEST_F(DeviceMemory, ADeviceThatMarksReadEventsAnswers254ToTheNextRead) {
  Start("device recorder\ncapacity events 32\nevents mark\n" + Events({3, 4}));
  Device().EventCapacity = 32;
  int position = 0;
  bool ok = false;
  EXPECT_EQ(ReadEventList(ok, false, {}, false, position, {}).size(), 2u);
  EXPECT_TRUE(ok);
  EXPECT_EQ(position, 4);
  position = 0;
  const auto again = ReadEventList(ok, false, {}, false, position, {});
  EXPECT_TRUE(ok);
  EXPECT_TRUE(again.empty());
  EXPECT_EQ(position, 0);
  // Command 17 reads every event, marked or not.
  EXPECT_EQ(ReadEventList(ok, true, {}, false, position, {}).size(), 2u);
}

TEST_F(DeviceMemory, TheThoroughReadAsksEverySlotThenSlotZero) {
  Start("device recorder\ncapacity events 32\nevent 10 skipped\n" + Events({3, 30}) +
        "event 5 tag 0102030405060A 2024-05-01 11:15\n");
  Device().EventCapacity = 32;
  int position = -1;
  int lastSlotProgress = 0;
  std::vector<int> counts;
  bool ok = false;
  const auto list = ReadEventList(ok, true, [&](int n) { counts.push_back(n); }, true, position,
                                  [&](int j) { lastSlotProgress = j; });
  EXPECT_TRUE(ok);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].code, "25");
  EXPECT_EQ(list[1].code, "0102030405060A");
  EXPECT_EQ(list[1].hour, 11);
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(position, 30);
  EXPECT_EQ(lastSlotProgress, 32);
  const auto reads = RequestsOf({cmd::kReadEvent});
  ASSERT_EQ(reads.size(), 33u);
  EXPECT_EQ(reads[31].address, 31);
  EXPECT_EQ(reads[32].address, 0);
}

TEST_F(DeviceMemory, ByteProtocolEventReads) {
  {
    Start("protocol byte\n" + Events({0, 1, 2}, 40));
    bool ok = false;
    int position = 7;
    const auto list = ReadEventList(ok, true, {}, false, position, {});
    EXPECT_TRUE(ok);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2].code.toInt(), 40);
    EXPECT_EQ(position, 7);
    Restart();
  }
  {
    // A device that stays silent: ten time-outs, then the message.
    Start("protocol byte\nfault silence from=2\n", 20);
    platform::ui::Responder answers;
    bool ok = true;
    int position = 0;
    EXPECT_TRUE(ReadEventList(ok, true, {}, false, position, {}).empty());
    EXPECT_FALSE(ok);
    EXPECT_EQ(answers.Texts(), QStringList{"Przekroczono czas oczekiwania na dane."});
    Restart();
  }
  {
    // A record cut short ends the read: what came before it is kept, the
    // short record is not an event.
    Start("protocol byte\nfault split_reply from=2 ms=400\n" + Events({0, 1}, 40), 100);
    platform::ui::Responder answers;
    bool ok = true;
    int position = 0;
    EXPECT_TRUE(ReadEventList(ok, true, {}, false, position, {}).empty());
    EXPECT_FALSE(ok);
    EXPECT_EQ(answers.Texts(), QStringList{"Błąd odczytu (ReadRamka: 6)."});
  }
}

TOpisPunktuCzytnika Point(int i) {
  TOpisPunktuCzytnika p;
  p.code = QStringLiteral("0000%1").arg(i, 10, 16, QLatin1Char('0')).toUpper();
  p.flags = static_cast<quint8>(i % 7);
  p.number = i;
  p.name = QStringLiteral("Łódź wejście %1").arg(i).left(20);
  p.name = platform::text::PadRightTo(p.name, 20);
  p.schedule = i % 16;
  return p;
}

TEST_F(DeviceMemory, APointListOf600ItemsFillsThe511SlotsAndReadsBackThroughMazovia) {
  session().mazoviaConversion = true;
  Start("device recorder\n");
  TListaPunktowCzytnika list;
  for (int i = 1; i <= 600; ++i) list.push_back(Point(i));
  int written = 0;
  ASSERT_TRUE(WritePointList(&list, [&](int n) { written = n; }, false));
  EXPECT_EQ(written, 511);
  const QStringList stores = Stores();
  ASSERT_EQ(stores.size(), 511);
  EXPECT_TRUE(stores.last().startsWith("point 511 "));
  // The name travels in Mazovia: "Ł" is 9Dh there.
  const QByteArray mazovia = platform::text::Cp1250ToMazovia(platform::text::ToCp1250(Point(1).name));
  EXPECT_TRUE(stores[0].contains(QString::fromLatin1(mazovia.toHex().toUpper())));
  bool ok = false;
  const auto back = ReadPointList(ok, {}, false);
  ASSERT_TRUE(ok);
  ASSERT_EQ(back.size(), 511u);
  EXPECT_EQ(Device().FPointCapacity, 511);
  for (int i = 0; i < 511; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back[i].code, list[i].code);
    EXPECT_EQ(back[i].name, list[i].name);
    EXPECT_EQ(back[i].number, list[i].number);
    EXPECT_EQ(back[i].schedule, list[i].schedule);
  }
}

TEST_F(DeviceMemory, AByteProtocolPointWithA12CharacterCodeIsSkippedWithItsMessage) {
  Start("protocol byte\n");
  TListaPunktowCzytnika list{Point(1), Point(2), Point(3)};
  list[1].code = "0102030405AB";
  platform::ui::Responder answers;
  ASSERT_TRUE(WritePointList(&list, {}, false));
  EXPECT_EQ(answers.Texts(), QStringList{"Opis nr:2 długość KodPunktu <> 14. Pomijam"});
  bool ok = false;
  const auto back = ReadPointList(ok, {}, false);
  EXPECT_TRUE(ok);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].code, list[2].code);
  EXPECT_EQ(Device().FPointCapacity, 235);
}

TEST_F(DeviceMemory, AMissingOrEmptyPointListWritesNothing) {
  Start("device recorder\n");
  platform::ui::Responder answers;
  EXPECT_FALSE(WritePointList(nullptr, {}, false));
  EXPECT_EQ(answers.Texts(), QStringList{"Lista nie jest przypisana"});
  TListaPunktowCzytnika empty;
  EXPECT_FALSE(WritePointList(&empty, {}, false));
  EXPECT_TRUE(Stores().isEmpty());
}

TEST_F(DeviceMemory, TheCollectorsBankHasPointSlotsOfItsOwn) {
  Start("device collector\nbank point 1 0A0B0C0D0E0F10 name=Bank\n");
  bool ok = false;
  const auto bank = ReadPointList(ok, {}, true);
  ASSERT_TRUE(ok);
  EXPECT_EQ(bank[0].code, "0A0B0C0D0E0F10");
  const auto main = ReadPointList(ok, {}, false);
  EXPECT_EQ(main[0].code, "FFFFFFFFFFFFFF");
  TListaPunktowCzytnika one{Point(9)};
  ASSERT_TRUE(WritePointList(&one, {}, true));
  EXPECT_EQ(RequestsOf({cmd::kWritePointSlot + cmd::kBankOffset}).size(), 1u);
}

TEST_F(DeviceMemory, ClockOnBothProtocols) {
  const TDeviceClock set{2026, 12, 16, 3, 17, 45, 30};
  for (const char* protocol : {"framed", "byte"}) {
    SCOPED_TRACE(protocol);
    Start(QStringLiteral("protocol %1\nclock 2025-02-03 04:05:06 1\n").arg(protocol));
    bool ok = false;
    TDeviceClock clock;
    ReadDeviceClock(ok, clock);
    ASSERT_TRUE(ok);
    EXPECT_EQ(clock, (TDeviceClock{2025, 2, 3, 1, 4, 5, 6}));
    ASSERT_TRUE(SetDeviceClock(set));
    ReadDeviceClock(ok, clock);
    EXPECT_EQ(clock, set);
    Restart();
  }
}

TEST_F(DeviceMemory, StatusAndReadingMode) {
  struct Case {
    int battery, temperature;
  };
  for (const Case& c : {Case{37, -10}, Case{245, 0}, Case{0, 127}}) {
    Start(QStringLiteral("device recorder\nmode 2\nstatus %1 %2\n").arg(c.battery).arg(c.temperature));
    bool ok = false;
    EXPECT_EQ(ReadBatteryLevel(&ok), c.battery);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ReadDeviceTemperature(&ok), c.temperature);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ReadReadingMode(), 2);
    Restart();
  }
  // A failed exchange reads 0, told apart by ok; the reading mode is -1.
  Start("device recorder\nfault no_reply from=5\n");
  DetectWhenUndetermined();
  bool ok = true;
  EXPECT_EQ(ReadBatteryLevel(&ok), 0);
  EXPECT_FALSE(ok);
  EXPECT_EQ(ReadDeviceTemperature(&ok), 0);
  EXPECT_FALSE(ok);
  EXPECT_EQ(ReadReadingMode(), -1);
}

TEST_F(DeviceMemory, DeviceSetupOnBothProtocols) {
  TDeviceSetup setup;
  setup.number = 300;
  setup.numberByte = 44;
  setup.year = 0x26;
  setup.initialise = true;
  setup.readingMode = 2;
  Start("device recorder\n" + Events({1}));
  ASSERT_TRUE(SendDeviceSetup(setup));
  EXPECT_EQ(Stores(), QStringList{"setup 0000012CFF02" + QString("20").repeated(10)});
  EXPECT_EQ(ReadReadingMode(), 2);
  Restart();

  Start("protocol byte\n");
  ASSERT_TRUE(SendDeviceSetup(setup));
  EXPECT_EQ(Stores(), QStringList{"setup 00002CFF260000000000"});
  // The reading mode is not read over the byte protocol.
  EXPECT_EQ(ReadReadingMode(), -1);
}

}  // namespace
