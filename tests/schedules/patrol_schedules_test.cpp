// The stored model of patrol schedules: slots, numbering, elements, the
// group tolerance and its mirror, random flags, and the staging of working
// copies with its lock.
#include <gtest/gtest.h>

#include "data/current_group.h"
#include "data/db_tormic.h"
#include "data/kinds.h"
#include "platform/db/db_error.h"
#include "schedules/patrol_schedules.h"
#include "support/data_module_fixture.h"

using namespace schedules;

namespace {

class PatrolSchedules : public testsupport::DataModuleTest {
 protected:
  void SetUp() override {
    DataModuleTest::SetUp();
    AddGroup(7, QStringLiteral("Obiekt"), data::kModeProgrammedPoints);
    data::SetCurrentGroup(7);
  }
  int Count(const QByteArray& sql, const QVariantList& values = {}) { return db().Value(sql, values).toInt(); }
  int IdOf(int number, int group = 7) {
    return db().Value("select harmonogram_n_id from harmonogram_n where hn_grupa = :P0 and hn_numer = :P1",
                      {group, number}).toInt();
  }
  // An insert that gives its key, committed.
  int Insert(const QByteArray& sql, const QVariantList& values) {
    const int key = db().Value(sql, values).toInt();
    db().transaction().CommitRetaining();
    return key;
  }
  int AddRange(int scheduleId) {
    return Insert("insert into zakresy (z_harmonogramid, z_godzinaod, z_godzinado, z_dzienod, z_dziendo) "
                      "values (:P0, '22:00', '06:00', 33, 34) returning zakresy_id",
                      {scheduleId});
  }
  // (kind, point) of a schedule's elements in display order.
  std::vector<std::pair<int, int>> Elements(int scheduleId) {
    std::vector<std::pair<int, int>> out;
    for (const auto& r : db().Select("select he_konczacy, he_nrpunktu from harmonogram_e where he_naglowekid = :P0 "
                                     "order by he_konczacy, he_kolejnosc", {scheduleId}))
      out.emplace_back(r.value(0).toInt(), r.value(1).toInt());
    return out;
  }
};

TEST_F(PatrolSchedules, AGroupAlwaysHasItsSixteenSlots) {
  EnsureDeviceSlots();
  EXPECT_EQ(Count("select count(*) from harmonogram_n where hn_grupa = 7"), 16);
  EXPECT_EQ(Count("select count(*) from harmonogram_n where hn_grupa = 7 and hn_skasowany = 1 "
                  "and hn_nazwa = '.....................' and hn_numer between 1 and 16"), 16);
  EnsureDeviceSlots(7);  // nothing twice
  EXPECT_EQ(Count("select count(*) from harmonogram_n where hn_grupa = 7"), 16);
}

TEST_F(PatrolSchedules, DeletingASlotBlanksItAndDeletingAboveSixteenRemovesIt) {
  EnsureDeviceSlots();
  const int five = IdOf(5);
  UpdateSchedule(five, {5, QStringLiteral("Noc"), 30, 4, true, false});
  AppendElement(five, {45, 0, 0});
  AddRange(five);
  const int twenty = InsertSchedule({20, QStringLiteral("Dzień"), 60, 5, false, false});
  AppendElement(twenty, {46, 2, 1});
  AddRange(twenty);

  DeleteSchedule(5, five);
  const auto slot = db().Select("select hn_nazwa, hn_czasobchodow, hn_tolerancja, hn_losowany, hn_skasowany "
                                "from harmonogram_n where harmonogram_n_id = :P0", {five});
  ASSERT_EQ(slot.size(), 1);
  EXPECT_EQ(slot[0].value(0).toString(), BlankSlotName());
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(slot[0].value(i).toInt(), 0);
  EXPECT_EQ(slot[0].value(4).toInt(), 1);
  EXPECT_TRUE(Elements(five).empty());
  EXPECT_EQ(ScheduleRangeCount(five), 1);  // the slot keeps its ranges

  DeleteSchedule(20, twenty);
  EXPECT_EQ(Count("select count(*) from harmonogram_n where harmonogram_n_id = :P0", {twenty}), 0);
  EXPECT_TRUE(Elements(twenty).empty());
  EXPECT_EQ(ScheduleRangeCount(twenty), 0);
}

TEST_F(PatrolSchedules, ANewScheduleTakesTheLowestFreeNumberAboveSixteen) {
  EnsureDeviceSlots();
  EXPECT_EQ(NextFreeScheduleNumber(), 17);
  for (int n : {17, 18, 20}) InsertSchedule({n, QStringLiteral("R%1").arg(n), 0, 0, false, false});
  EXPECT_EQ(NextFreeScheduleNumber(), 19);
  EXPECT_TRUE(ScheduleNumberUsed(20));
  EXPECT_FALSE(ScheduleNumberUsed(20, 8));
}

TEST_F(PatrolSchedules, NewRowsGetTheKeysTheServerGaveThem) {
  // Another workstation draws from the generator meanwhile: keys never come
  // from guessing the next value.
  const int first = InsertSchedule({17, QStringLiteral("A"), 0, 0, false, false});
  db().Exec("select gen_id(gen_harmonogram_n_id, 5) from rdb$database");
  db().Exec("insert into harmonogram_n (hn_numer, hn_grupa, hn_nazwa) values (99, 8, 'other')");
  const int second = InsertSchedule({18, QStringLiteral("B"), 0, 0, false, false});
  EXPECT_EQ(IdOf(17), first);
  EXPECT_EQ(IdOf(18), second);
  const int element = AppendElement(second, {45, 3, 2});
  EXPECT_EQ(Count("select he_nrpunktu from harmonogram_e where harmonogram_e_id = :P0", {element}), 45);
}

TEST_F(PatrolSchedules, ElementsOfEachKindListStartRowsFirstAndCompletionRowsLast) {
  const int id = InsertSchedule({3, QStringLiteral("Obchód"), 0, 0, false, false});
  db().Exec("insert into harmonogram_e (he_naglowekid, he_nrpunktu, he_kolejnosc, he_konczacy) values (:P0, 3, 9, 1)", {id});
  db().Exec("insert into harmonogram_e (he_naglowekid, he_nrpunktu, he_kolejnosc, he_konczacy) values (:P0, 3, 5, -1)", {id});
  AppendElement(id, {45, 0, 0});  // position 10: after the highest
  AppendElement(id, {46, 0, 0});
  EXPECT_EQ(Elements(id), (std::vector<std::pair<int, int>>{{-1, 3}, {0, 45}, {0, 46}, {1, 3}}));
  EXPECT_EQ(Count("select he_kolejnosc from harmonogram_e where he_naglowekid = :P0 and he_nrpunktu = 46", {id}), 11);
}

TEST_F(PatrolSchedules, MovingAPointExchangesPositionsAndBoundaryRowsStay) {
  const int id = InsertSchedule({3, QStringLiteral("Obchód"), 0, 0, false, false});
  const int start = Insert("insert into harmonogram_e (he_naglowekid, he_nrpunktu, he_kolejnosc, he_konczacy) "
                               "values (:P0, 3, 1, -1) returning harmonogram_e_id", {id});
  const int a = AppendElement(id, {45, 0, 0});  // position 2
  const int b = AppendElement(id, {46, 0, 0});  // position 3
  const int end = Insert("insert into harmonogram_e (he_naglowekid, he_nrpunktu, he_kolejnosc, he_konczacy) "
                             "values (:P0, 3, 4, 1) returning harmonogram_e_id", {id});
  const auto position = [&](int e) {
    return Count("select he_kolejnosc from harmonogram_e where harmonogram_e_id = :P0", {e});
  };
  EXPECT_TRUE(MoveElement(b, true));
  EXPECT_EQ(position(b), 2);
  EXPECT_EQ(position(a), 3);
  // Up from the first point exchanges with the start row; it still sorts first.
  EXPECT_TRUE(MoveElement(b, true));
  EXPECT_EQ(position(b), 1);
  EXPECT_EQ(position(start), 2);
  EXPECT_EQ(Elements(id).front().first, -1);
  EXPECT_FALSE(MoveElement(start, false));
  EXPECT_FALSE(MoveElement(end, true));
}

TEST_F(PatrolSchedules, RoundAndIncidentPointsAreRefusedAsElements) {
  AddPoint(7, data::kWorkingVersion, 45, QStringLiteral("Brama"), QStringLiteral("O"), 3);
  AddPoint(7, data::kWorkingVersion, 46, QStringLiteral("Alarm"), QStringLiteral("C"));
  EXPECT_EQ(CheckElementPoint(45, 3), ElementRefusal::OwnRoundPoint);
  EXPECT_EQ(CheckElementPoint(45, 4), ElementRefusal::None);
  EXPECT_EQ(CheckElementPoint(46, 4), ElementRefusal::IncidentPoint);
  EXPECT_EQ(CheckElementPoint(77, 4), ElementRefusal::None);  // no description: unchecked
}

TEST_F(PatrolSchedules, TheToleranceMirrorFollowsEntrySixtyTwo) {
  const auto mirror = [&] { return db().Value("select g_domyslna_tolerancja from grupa where grupa_id = 7"); };
  EXPECT_EQ(ReadGroupTolerance(), QStringLiteral("0"));  // never stored
  EXPECT_EQ(mirror().toInt(), 0);
  ChangeGroupTolerance(7);
  EXPECT_EQ(data::GetConfigValue(62, 7), QStringLiteral("7"));
  EXPECT_EQ(mirror().toInt(), 7);
  // Entry 62 written elsewhere (a device read): the next read refreshes the mirror.
  data::SetConfigValue(QStringLiteral("12"), 62, 7);
  EXPECT_EQ(mirror().toInt(), 7);
  EXPECT_EQ(ReadGroupTolerance(7), QStringLiteral("12"));
  EXPECT_EQ(mirror().toInt(), 12);
  data::SetConfigValue(QStringLiteral("  "), 62, 7);
  EXPECT_EQ(ReadGroupTolerance(), QStringLiteral("0"));
  EXPECT_EQ(mirror().toInt(), 0);
}

TEST_F(PatrolSchedules, RandomFlagsTravelAsSixteenCharacters) {
  EnsureDeviceSlots();
  UpdateSchedule(IdOf(2), {2, QStringLiteral("B"), 0, 0, true, false});
  EXPECT_EQ(RandomFlagsText(), QByteArray("0100000000000000"));
  ApplyRandomFlags("1x0");  // covers slots 1 to 3 only
  EXPECT_EQ(RandomFlagsText(), QByteArray("1100000000000000"));
  ApplyRandomFlags("0000000000000001");
  EXPECT_EQ(RandomFlagsText(), QByteArray("0000000000000001"));
}

TEST_F(PatrolSchedules, StagingReplacesTheNumbersGivenAndMovesTheRangesOfTheOldSchedules) {
  EnsureDeviceSlots();
  const int three = IdOf(3);
  UpdateSchedule(three, {3, QStringLiteral("Stary"), 0, 0, false, false});
  AppendElement(three, {45, 1, 0});
  const int range = AddRange(three);
  const int twenty = InsertSchedule({20, QStringLiteral("Zostaje"), 0, 0, false, false});

  StagedSchedule s;
  s.number = 3; s.name = QStringLiteral("Nowy"); s.interval = 0; s.tolerance = 0; s.random = 0; s.blanked = 0;
  s.elements.push_back({46, 1, 2, 0, 0});
  s.elements.push_back({3, 2, 5, 1, 0});
  s.previousId = three;
  {
    StagingLock lock;
    ASSERT_TRUE(lock.Acquired());
    StageAndReplace({s}, 7, 3, 3);
  }
  const int copy = IdOf(3);
  EXPECT_NE(copy, three);
  EXPECT_EQ(db().Value("select hn_nazwa from harmonogram_n where harmonogram_n_id = :P0", {copy}).toString(),
            QStringLiteral("Nowy"));
  EXPECT_EQ(Elements(copy), (std::vector<std::pair<int, int>>{{0, 46}, {1, 3}}));
  EXPECT_TRUE(Elements(three).empty());
  EXPECT_EQ(db().Value("select z_harmonogramid from zakresy where zakresy_id = :P0", {range}).toInt(), copy);
  EXPECT_EQ(IdOf(20), twenty);
  EXPECT_EQ(Count("select count(*) from harmonogram_n where hn_grupa = 7"), 17);
  EXPECT_EQ(Count("select count(*) from harmonogram_n where hn_grupa = -1"), 0);
}

TEST_F(PatrolSchedules, AStagingThatFailsChangesNothing) {
  EnsureDeviceSlots();
  const int three = IdOf(3);
  AddRange(three);
  StagedSchedule good;
  good.number = 3; good.name = QStringLiteral("Nowy"); good.previousId = three;
  StagedSchedule bad;
  bad.number = 4; bad.name = QString(60, QLatin1Char('x'));  // wider than the column
  EXPECT_THROW(StageAndReplace({good, bad}, 7, 1, 16), platform::db::DbError);
  EXPECT_EQ(IdOf(3), three);
  EXPECT_EQ(ScheduleRangeCount(three), 1);
  EXPECT_EQ(Count("select count(*) from harmonogram_n where hn_grupa = 7"), 16);
  EXPECT_EQ(Count("select count(*) from harmonogram_n where hn_grupa = -1"), 0);
}

TEST_F(PatrolSchedules, OneWorkstationAtATimeStagesSchedules) {
  {
    // The test's own connection plays the other workstation.
    StagingLock elsewhere(db().connection());
    ASSERT_TRUE(elsewhere.Acquired());
    StagingLock here;
    EXPECT_FALSE(here.Acquired());
  }
  StagingLock here;
  EXPECT_TRUE(here.Acquired());
}

TEST_F(PatrolSchedules, ClearingStagedCopiesTakesTheirElementsAndRanges) {
  const int stale = InsertSchedule({3, QStringLiteral("Kopia"), 0, 0, false, false}, data::kStagingGroup);
  AppendElement(stale, {45, 0, 0});
  AddRange(stale);
  const int kept = InsertSchedule({3, QStringLiteral("Grupa"), 0, 0, false, false});
  ClearStagedSchedules();
  EXPECT_EQ(Count("select count(*) from harmonogram_n where hn_grupa = -1"), 0);
  EXPECT_TRUE(Elements(stale).empty());
  EXPECT_EQ(ScheduleRangeCount(stale), 0);
  EXPECT_EQ(IdOf(3), kept);
}

}  // namespace
