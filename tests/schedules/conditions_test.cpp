// Adapter conditions: the collision test as a table, the transfer to and
// from an adapter played by devsim over a pseudo-terminal, and the
// conditions file, against a real database.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "data/kinds.h"
#include "platform/datapacket/datapacket.h"
#include "platform/text/text_helpers.h"
#include "schedules/condition_file.h"
#include "schedules/condition_transfer.h"
#include "schedules/conditions.h"
#include "schedules/hourly_schedules.h"
#include "support/adapter_fixture.h"

using namespace schedules;

namespace {

// Builds a condition from day codes and hh:mm times. Rounds and times are given as raw bytes and
// stored escaped, which is the form that ConditionTextsFit measures.
ConditionValues Condition(int startDay, const char* start, int endDay, const char* end, int roundType = 0,
                          const QByteArray& rounds = {}, int timeType = 0, const QByteArray& times = {}) {
  ConditionValues v;
  v.startDay = startDay;
  v.startTime = QTime::fromString(QLatin1String(start), QStringLiteral("hh:mm"));
  v.endDay = endDay;
  v.endTime = QTime::fromString(QLatin1String(end), QStringLiteral("hh:mm"));
  v.roundType = roundType;
  v.rounds = platform::text::EscapeControlChars(rounds);
  v.timeType = timeType;
  v.times = platform::text::EscapeControlChars(times);
  return v;
}

// Everything a condition holds, for comparing lists.
QString Describe(const ConditionValues& v) {
  // Rounds and times are printed in hex, so control characters show and whole lists compare as
  // plain strings.
  return QStringLiteral("%1 %2 - %3 %4 r%5[%6] t%7[%8]")
      .arg(v.startDay)
      .arg(v.startTime.toString(QStringLiteral("hh:mm")))
      .arg(v.endDay)
      .arg(v.endTime.toString(QStringLiteral("hh:mm")))
      .arg(v.roundType)
      .arg(QString::fromLatin1(v.rounds.toHex()))
      .arg(v.timeType)
      .arg(QString::fromLatin1(v.times.toHex()));
}
// Keeps the order that GroupConditions returns, so list equality also checks order.
QStringList Describe(const std::vector<StoredCondition>& list) {
  QStringList out;
  for (const StoredCondition& c : list) out << Describe(c.values);
  return out;
}

// --- Collision test ---------------------------------------------------------------------

struct CollisionCase {
  const char* name;
  ConditionValues a, b;
  // Extra minutes added after the end of a condition. For example, end 09:00 plus a 30-minute
  // return plus tolerance 15 reaches 09:45.
  int tolerance;
  Collision::Kind kind;
  const char* warning;  // "" when none is checked
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const CollisionCase& c, std::ostream* os) { *os << c.name; }

class CollisionTable : public ::testing::TestWithParam<CollisionCase> {};

// Each case is also tested with its two conditions swapped, so the order of the arguments must not
// change the kind.
TEST_P(CollisionTable, GivesTheKindAndTheWarning) {
  const CollisionCase& c = GetParam();
  const Collision result = TestCollision(c.a, c.b, c.tolerance);
  EXPECT_EQ(result.kind, c.kind) << c.name;
  // The test does not depend on which condition is the new one.
  EXPECT_EQ(TestCollision(c.b, c.a, c.tolerance).kind, c.kind) << c.name;
  if (*c.warning) EXPECT_EQ(CollisionWarningText(result), QString::fromUtf8(c.warning)) << c.name;
}

// kChosen30 is used with round type 1 and kRandom2h with round type 2. TimeByteMinutes gives 30
// for 1Eh and 120 for 82h.
const QByteArray kChosen30 = QByteArray::fromHex("051e");    // round 5, 30 minutes
const QByteArray kRandom2h = QByteArray::fromHex("0301" "0982");  // rounds 3 (1 min) and 9 (2 hours)

// Day codes 32–38 appear as Sunday to Saturday (33 is Monday, 38 is Saturday), and the warning
// prints day 32 as 08. Two traces: 09:00 + 120 minutes = 11:00, so 10:59 overlaps and 11:00 does
// not; Saturday 23:50 + 120 minutes = Sunday 01:50, so 01:00 overlaps and 02:00 does not. A Monday
// condition ending at 07:00, before its 08:00 start, covers Thursday too.
INSTANTIATE_TEST_SUITE_P(
    Conditions, CollisionTable,
    ::testing::Values(
        CollisionCase{"same day, same start", Condition(3, "08:00", 3, "09:00"), Condition(3, "08:00", 4, "10:00"), 0,
                      Collision::Kind::SameStart, "Istnieje już warunek rozpoczynający się o tej samej porze!"},
        CollisionCase{"Tuesday meets day 3", Condition(34, "08:00", 34, "09:00"), Condition(3, "08:00", 3, "09:00"), 0,
                      Collision::Kind::SameStart, ""},
        CollisionCase{"overlapping", Condition(3, "08:00", 3, "10:00"), Condition(3, "09:00", 3, "11:00"), 0,
                      Collision::Kind::Overlap, ""},
        CollisionCase{"return time and tolerance reach 09:45, next starts 09:44",
                      Condition(3, "08:00", 3, "09:00", 1, kChosen30), Condition(3, "09:44", 3, "12:00"), 15,
                      Collision::Kind::Overlap,
                      "Dodanie tego warunku doprowadzi do kolizji z pozostałymi : \n"
                      "Początek jednego warunku: dzień: 03; godzina: 09:44:00\n"
                      "Najpóźniejsze zakończenie innego: dzień: 03; godzina: 09:45:00"},
        CollisionCase{"touching at 09:45", Condition(3, "08:00", 3, "09:00", 1, kChosen30),
                      Condition(3, "09:45", 3, "12:00"), 15, Collision::Kind::None, ""},
        CollisionCase{"starting at 09:46", Condition(3, "08:00", 3, "09:00", 1, kChosen30),
                      Condition(3, "09:46", 3, "12:00"), 15, Collision::Kind::None, ""},
        CollisionCase{"touching without tolerance", Condition(3, "08:00", 3, "09:00"),
                      Condition(3, "09:00", 3, "10:00"), 0, Collision::Kind::None, ""},
        CollisionCase{"a return time of 82h counts two hours", Condition(5, "08:00", 5, "09:00", 2, kRandom2h),
                      Condition(5, "10:59", 5, "12:00"), 0, Collision::Kind::Overlap, ""},
        CollisionCase{"after the two hours", Condition(5, "08:00", 5, "09:00", 2, kRandom2h),
                      Condition(5, "11:00", 5, "12:00"), 0, Collision::Kind::None, ""},
        CollisionCase{"Saturday night wraps into Sunday 02:00", Condition(38, "22:00", 32, "06:00"),
                      Condition(32, "02:00", 32, "03:00"), 0, Collision::Kind::Overlap,
                      "Dodanie tego warunku doprowadzi do kolizji z pozostałymi : \n"
                      "Początek jednego warunku: dzień: 08; godzina: 02:00:00\n"
                      "Najpóźniejsze zakończenie innego: dzień: 08; godzina: 06:00:00"},
        CollisionCase{"Saturday night, then Saturday 23:00", Condition(38, "22:00", 32, "06:00"),
                      Condition(38, "23:00", 38, "23:30"), 0, Collision::Kind::Overlap, ""},
        CollisionCase{"Saturday night, then Sunday 06:00", Condition(38, "22:00", 32, "06:00"),
                      Condition(32, "06:00", 32, "07:00"), 0, Collision::Kind::None, ""},
        CollisionCase{"Saturday's return time runs into Sunday", Condition(38, "20:00", 38, "23:50", 2, kRandom2h),
                      Condition(32, "01:00", 32, "02:00"), 0, Collision::Kind::Overlap, ""},
        CollisionCase{"Saturday's return time ends before Sunday's start",
                      Condition(38, "20:00", 38, "23:50", 2, kRandom2h), Condition(32, "02:00", 32, "03:00"), 0,
                      Collision::Kind::None, ""},
        CollisionCase{"a whole week round from Monday", Condition(33, "08:00", 33, "07:00"),
                      Condition(36, "12:00", 36, "13:00"), 0, Collision::Kind::Overlap, ""}),
    [](const ::testing::TestParamInfo<CollisionCase>& info) {
      // gtest allows only letters, digits and underscores in parameter names, so every other
      // character becomes _.
      return QString::fromLatin1(info.param.name)
          .replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"))
          .toStdString();
    });

TEST(ConditionTexts, ReturnTimesAndTheWidthOfTheRoundsText) {
  // With the high bit set the byte counts hours (82h gives 120); without it, minutes (1Eh gives
  // 30).
  EXPECT_EQ(TimeByteMinutes(0x82), 120);
  EXPECT_EQ(TimeByteMinutes(0x1E), 30);
  // The pairs 03/14h and 09/81h give 20 and 60 minutes, and the longest, 60, wins. A lone round
  // byte under type 1 has no time, giving 0.
  EXPECT_EQ(LongestReturnMinutes(Condition(1, "00:00", 1, "01:00", 2, QByteArray::fromHex("0314" "0981"))), 60);
  EXPECT_EQ(LongestReturnMinutes(Condition(1, "00:00", 1, "01:00", 1, QByteArray::fromHex("0c"))), 0);
  // Sixteen pairs of bytes below 20h escape to 128 characters: too wide.
  QByteArray small;
  // Builds sixteen pairs (i, 05h). Each pair escapes to 8 characters, so 16 pairs give 128.
  for (int i = 1; i <= 16; ++i) small += QByteArray::fromHex("0105").replace(0, 1, QByteArray(1, char(i)));
  EXPECT_FALSE(ConditionTextsFit(Condition(1, "00:00", 1, "01:00", 2, small)));
  // Twelve such pairs (96 characters) and two of larger bytes: 100, the width.
  const QByteArray full = small.left(24) + QByteArray::fromHex("2181" "2282");
  EXPECT_TRUE(ConditionTextsFit(Condition(1, "00:00", 1, "01:00", 2, full)));
  EXPECT_FALSE(ConditionTextsFit(Condition(1, "00:00", 1, "01:00", 2, full + QByteArray::fromHex("23"))));
}

// --- Transfer and file ------------------------------------------------------------------

class Conditions : public testsupport::AdapterTest {
 protected:
  // n conditions on different days and times, every kind of round and time.
  std::vector<ConditionValues> Varied(int n) {
    // Day i % 38 + 1 runs through every day code, and the start is i % 24 hours and i*7 % 60
    // minutes with the end 30 minutes later. The round type changes every condition and the time
    // type every three, so i = 5 gives day 6 at 05:35, round type 2, time type 1. The byte i % 200
    // + 40 makes the round texts differ.
    std::vector<ConditionValues> out;
    for (int i = 0; i < n; ++i) {
      const int day = i % 38 + 1;
      const QTime start(i % 24, (i * 7) % 60);
      ConditionValues v = Condition(day, "00:00", day, "00:00");
      v.startTime = start;
      v.endTime = start.addSecs(30 * 60);
      v.roundType = i % 3;
      if (v.roundType == 1) v.rounds = platform::text::EscapeControlChars(QByteArray::fromHex("0c82"));
      if (v.roundType == 2)
        v.rounds = platform::text::EscapeControlChars(
            QByteArray::fromHex("0314" "0981") + QByteArray(1, char(i % 200 + 40)) + QByteArray(1, char(0x05)));
      v.timeType = (i / 3) % 3;
      if (v.timeType == 1) v.times = platform::text::EscapeControlChars(QByteArray::fromHex("8a"));
      if (v.timeType == 2) v.times = platform::text::EscapeControlChars(QByteArray::fromHex("0510"));
      out.push_back(v);
    }
    return out;
  }
  // Inserts into kGroup unless another group is given.
  void Fill(const std::vector<ConditionValues>& list, int group = kGroup) {
    for (const ConditionValues& v : list) InsertCondition(v, group);
  }
  QStringList Group(int group = kGroup) { return Describe(GroupConditions(group)); }
};

TEST_F(Conditions, ThreeHundredFortyGoToTheAdapterAndComeBackEqual) {
  Start(QStringLiteral("device adapter\n"));
  Fill(Varied(340));
  const QStringList written = Group();
  std::vector<int> progress;
  ASSERT_EQ(WriteConditionsToDevice(kGroup, [&](int done) { progress.push_back(done); }),
            ConditionTransferResult::Done);
  // Progress is reported once per pair, 170 times, ending at 340. Each pair takes 3 STORE lines,
  // so 510 in all.
  EXPECT_EQ(progress.size(), 170u);
  EXPECT_EQ(progress.back(), 340);
  EXPECT_EQ(sim_.LogLines(QStringLiteral("STORE")).size(), 510);

  // The group is emptied; the read brings every condition back.
  MoveConditions(kGroup, 99);
  ASSERT_EQ(ReadConditionsFromDevice(kGroup, {}), ConditionTransferResult::Done);
  EXPECT_EQ(Group(), written);
}

TEST_F(Conditions, FiveConditionsFillThreePairsAndTheRestIsWrittenEmpty) {
  Start(QStringLiteral("device adapter\n"));
  // What the adapter held before is overwritten.
  Fill(Varied(5));
  const QStringList written = Group();
  ASSERT_EQ(WriteConditionsToDevice(kGroup, {}), ConditionTransferResult::Done);
  const QStringList stores = sim_.LogLines(QStringLiteral("STORE"));
  // The write always covers all 170 pairs, even when the group holds only five conditions.
  ASSERT_EQ(stores.size(), 510);
  // Pair 5/6 (blocks 6..8): condition 5 in the first 48 bytes, zeros after it.
  QByteArray pair3;
  // Pairs 1/2, 3/4 and 5/6 start at blocks 0, 3 and 6. Each STORE line ends with the block in hex,
  // 32 bytes, so three blocks give 96.
  for (int b = 6; b <= 8; ++b)
    pair3 += QByteArray::fromHex(stores[b].section(QLatin1Char(' '), -1).toLatin1());
  ASSERT_EQ(pair3.size(), 96);
  EXPECT_NE(pair3[0], '\0');
  EXPECT_EQ(pair3.mid(48), QByteArray(48, '\0'));
  // The last block is all zeros: 64 hex digits.
  EXPECT_TRUE(stores[509].endsWith(QString(64, QLatin1Char('0'))));

  // The group's conditions are parked when the read stores the adapter's.
  ASSERT_EQ(ReadConditionsFromDevice(kGroup, {}), ConditionTransferResult::Done);
  EXPECT_EQ(Group(), written);
  EXPECT_EQ(Group(data::kStagingGroup), written);
}

// A scenario line of devsim holding condition n.
QString ConditionLine(int n, QByteArray record) {
  // Pads the record with zeros to the 48 bytes of one condition.
  record += QByteArray(48 - record.size(), '\0');
  return QStringLiteral("condition %1 %2\n").arg(n).arg(QString::fromLatin1(record.toHex()));
}

// The fault starts at request 100 on command 30, part way through the pairs. A failed read must
// leave both the group and the staging group as they were.
TEST_F(Conditions, AReadThatFailsPartWayChangesNothing) {
  // Pairs answer until request 100 (the probe takes a few requests before).
  Start(QStringLiteral("device adapter\n") + ConditionLine(1, QByteArray::fromHex("200800200900011e05")) +
        QStringLiteral("fault no_reply from=100 cmd=30\n"));
  Fill(Varied(3));
  Fill(Varied(2), data::kStagingGroup);
  const QStringList group = Group();
  const QStringList parked = Group(data::kStagingGroup);
  EXPECT_EQ(ReadConditionsFromDevice(kGroup, {}), ConditionTransferResult::Failed);
  EXPECT_EQ(Group(), group);
  EXPECT_EQ(Group(data::kStagingGroup), parked);
}

// Condition 3 escapes to 128 characters, over the limit. The read returns BadCondition, and no
// earlier condition is stored or parked.
TEST_F(Conditions, AnAdapterConditionTooWideToStoreFailsTheReadWhole) {
  // Condition 3: sixteen random rounds whose bytes are all below 20h.
  QByteArray record = QByteArray::fromHex("01080001090002");
  for (int i = 1; i <= 16; ++i) record += QByteArray(1, char(i)) + QByteArray(1, char(0x05));
  Start(QStringLiteral("device adapter\n") + ConditionLine(2, QByteArray::fromHex("010600010700")) +
        ConditionLine(3, record));
  Fill(Varied(2));
  const QStringList group = Group();
  EXPECT_EQ(ReadConditionsFromDevice(kGroup, {}), ConditionTransferResult::BadCondition);
  EXPECT_EQ(Group(), group);
  EXPECT_TRUE(Group(data::kStagingGroup).isEmpty());
}

// Both directions refuse a recorder, nothing is stored on the device, and the group keeps its two
// conditions.
TEST_F(Conditions, ARecorderIsRefusedBeforeAnythingIsSent) {
  Start(QStringLiteral("device recorder\n"));
  Fill(Varied(2));
  EXPECT_EQ(WriteConditionsToDevice(kGroup, {}), ConditionTransferResult::NotAdapter);
  EXPECT_EQ(ReadConditionsFromDevice(kGroup, {}), ConditionTransferResult::NotAdapter);
  EXPECT_TRUE(sim_.LogLines(QStringLiteral("STORE")).isEmpty());
  EXPECT_EQ(Group().size(), 2);
}

// The packet goes through WritePacket, the same bytes a file holds. Group 8's own two conditions
// end up parked in staging.
TEST_F(Conditions, ExportedConditionsImportIntoAnotherGroupEqual) {
  AddGroup(8, QStringLiteral("Druga"), data::kModeAdapter);
  Fill(Varied(40));
  Fill(Varied(2), 8);
  const QByteArray file = platform::datapacket::WritePacket(ConditionExportOfGroup(kGroup));
  ASSERT_EQ(ImportConditionPacket(file, 8), ConditionImportResult::Done);
  EXPECT_EQ(Group(8), Group());
  EXPECT_EQ(Group(data::kStagingGroup).size(), 2);  // group 8's former, parked
}

TEST_F(Conditions, AFileThatCannotBeStoredChangesNothing) {
  Fill(Varied(3));
  Fill(Varied(1), data::kStagingGroup);
  const QStringList group = Group();
  const QStringList parked = Group(data::kStagingGroup);
  // Another structure: an hourly schedules packet.
  platform::datapacket::Packet hourly;
  hourly.fields = HourlyPacketFields();
  hourly.rows.push_back({1, 1, 7, QStringLiteral("Nocny"), 1, 1, 1, 40, 0, QTime(8, 0), 5, 0});
  EXPECT_EQ(ImportConditionPacket(platform::datapacket::WritePacket(hourly), kGroup),
            ConditionImportResult::Unreadable);
  EXPECT_EQ(ImportConditionPacket("<DATAPACKET Version=\"2.0\"><METADATA>", kGroup),
            ConditionImportResult::Unreadable);
  // An empty packet, and one whose second row has a rounds text too wide.
  platform::datapacket::Packet packet;
  packet.fields = ConditionPacketFields();
  EXPECT_EQ(ImportConditionPacket(platform::datapacket::WritePacket(packet), kGroup),
            ConditionImportResult::Refused);
  packet = ConditionExportOfGroup(kGroup);
  // Column 7 of the second row gets 101 characters, one over the 100 that ConditionTextsFit
  // allows.
  packet.rows[1][7] = QString(101, QLatin1Char('a'));
  EXPECT_EQ(ImportConditionPacket(platform::datapacket::WritePacket(packet), kGroup),
            ConditionImportResult::Refused);
  packet = ConditionExportOfGroup(kGroup);
  // 45 lies outside every day code (1–38).
  packet.rows[2][1] = 45;  // no day code
  EXPECT_EQ(ImportConditionPacket(platform::datapacket::WritePacket(packet), kGroup),
            ConditionImportResult::Refused);
  EXPECT_EQ(Group(), group);
  EXPECT_EQ(Group(data::kStagingGroup), parked);
}

TEST_F(Conditions, TheDayModeFollowsTheKindsTheGroupHolds) {
  // An empty group reports Both. Only weekday codes give Weekdays, only month days give MonthDays,
  // and a mix gives Both.
  EXPECT_EQ(GroupDayMode(kGroup), DayMode::Both);
  const int weekday = InsertCondition(Condition(34, "08:00", 34, "09:00"), kGroup);
  EXPECT_EQ(GroupDayMode(kGroup), DayMode::Weekdays);
  const int monthDay = InsertCondition(Condition(3, "08:00", 3, "09:00"), kGroup);
  EXPECT_EQ(GroupDayMode(kGroup), DayMode::Both);
  DeleteCondition(weekday);
  EXPECT_EQ(GroupDayMode(kGroup), DayMode::MonthDays);
  EXPECT_EQ(ConditionCount(kGroup), 1);
  EXPECT_EQ(Describe(LoadCondition(monthDay)), Describe(Condition(3, "08:00", 3, "09:00")));
  // Loading a missing id gives a condition with start day 0.
  EXPECT_EQ(LoadCondition(999999).startDay, 0);
}

}  // namespace
