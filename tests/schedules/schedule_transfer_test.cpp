// Patrol schedules, random flags and the tolerance to and from the device
// simulator over a pseudo-terminal, with the group's rows on a real database.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/session.h"
#include "data/current_group.h"
#include "data/db_tormic.h"
#include "data/kinds.h"
#include "data/sql_helpers.h"
#include "devices/byte_protocol.h"
#include "devices/config_transfer.h"
#include "devices/device_port.h"
#include "devices/device_state.h"
#include "platform/serial/com_port.h"
#include "schedules/patrol_schedules.h"
#include "schedules/schedule_transfer.h"
#include "support/data_module_fixture.h"
#include "support/devsim_process.h"

using namespace schedules;

namespace {

class ScheduleTransfer : public testsupport::DataModuleTest {
 protected:
  void SetUp() override {
    DataModuleTest::SetUp();
    session_.retryCount = 1;
    session_.mazoviaConversion = false;
    QFile models(dir_.filePath(QStringLiteral("czytniki.ini")));
    ASSERT_TRUE(models.open(QIODevice::WriteOnly));
    models.write("[MAIN]\r\nzwloka=150\r\n");
    models.close();
    devices::Device() = devices::DeviceState{};
    devices::Device().modelFilePath = models.fileName();
    devices::Device().ConnectionType = devices::kConnectionUndetermined;
    AddGroup(7, QStringLiteral("Obiekt"), data::kModeProgrammedPoints);
    AddGroup(8, QStringLiteral("Bank"), data::kModeCollector);
    data::SetCurrentGroup(7);
  }
  void TearDown() override {
    devices::CloseDeviceSession();
    com_.Close();
    devices::SetByteProtocolPort(nullptr);
    DataModuleTest::TearDown();
  }
  void Start(const QString& scenario) {
    ASSERT_TRUE(sim_.Start(scenario)) << sim_.ErrorText().toStdString();
    com_.SetPort(sim_.SlavePath());
    platform::serial::ReadTimeouts timeouts;
    timeouts.totalConstant = 300;
    timeouts.totalMultiplier = 10;
    com_.SetTimeouts(timeouts);
    devices::SetByteProtocolPort(&com_);
    devices::OpenDeviceSession();
    ASSERT_EQ(devices::Device().ConnectionType, devices::kConnectionFramed);
  }
  int IdOf(int number, int group = 7) {
    return db().Value("select harmonogram_n_id from harmonogram_n where hn_grupa = :P0 and hn_numer = :P1",
                      {group, number}).toInt();
  }
  void Element(int id, int point, int position, int minutes, int kind) {
    db().Exec("insert into harmonogram_e (he_naglowekid, he_nrpunktu, he_kolejnosc, he_czaspomiedzy, he_konczacy, "
              "he_tolerancja) values (:P0, :P1, :P2, :P3, :P4, 0)", {id, point, position, minutes, kind});
  }
  // (kind, point, minutes) of a schedule's elements in display order.
  std::vector<std::tuple<int, int, int>> Elements(int id) {
    std::vector<std::tuple<int, int, int>> out;
    for (const auto& r : db().Select("select he_konczacy, he_nrpunktu, he_czaspomiedzy from harmonogram_e "
                                     "where he_naglowekid = :P0 order by he_konczacy, he_kolejnosc", {id}))
      out.emplace_back(r.value(0).toInt(), r.value(1).toInt(), r.value(2).toInt());
    return out;
  }
  // Sixteen slots: slot 1 with a start row, two points and its completion
  // row; slot 2 random with 300 as a code; slot 5 blanked; slot 16 random.
  void FillGroup(int group) {
    EnsureDeviceSlots(group);
    const int one = IdOf(1, group);
    UpdateSchedule(one, {1, QStringLiteral("Pierwszy"), 45, 0, false, false});
    Element(one, 1, 1, 0, kStartOfRoundRow);
    Element(one, 46, 2, 5, kPointRow);
    Element(one, 45, 3, 10, kPointRow);
    Element(one, 1, 4, 3, kRoundCompletionRow);
    const int two = IdOf(2, group);
    UpdateSchedule(two, {2, QStringLiteral("Drugi"), 0, 0, true, false});
    Element(two, 300, 1, 255, kPointRow);
    UpdateSchedule(IdOf(16, group), {16, QStringLiteral("Ostatni"), 0, 0, true, false});
    db().Exec("insert into zakresy (z_harmonogramid, z_godzinaod, z_godzinado, z_dzienod, z_dziendo) "
              "values (:P0, '08:00', '16:00', 1, 15)", {one});
  }
  // The schedule memory the device stores: block n's hex per STORE line.
  QByteArray StoredImage(int slot) {
    QByteArray image;
    for (int b = 0; b < 32; ++b) {
      const QString prefix = QStringLiteral("STORE block %1 ").arg((slot - 1) * 32 + b);
      QByteArray last;
      for (const QString& line : sim_.LogLines(QStringLiteral("STORE")))
        if (line.startsWith(prefix)) last = QByteArray::fromHex(line.mid(prefix.size()).toLatin1());
      image += last;
    }
    return image;
  }

  QTemporaryDir dir_;
  core::Session session_;
  core::SessionScope scope_{session_};
  testsupport::DevsimProcess sim_;
  platform::serial::ComPort com_;
};

TEST_F(ScheduleTransfer, SixteenSchedulesFlagsAndToleranceGoOutAndComeBack) {
  Start(QStringLiteral("device recorder\n"));
  FillGroup(7);
  ChangeGroupTolerance(7);
  ASSERT_TRUE(WriteRandomFlagsToDevice());
  ASSERT_TRUE(WriteToleranceToDevice());
  std::vector<int> progress;
  ASSERT_EQ(WriteSchedulesToDevice(0, false, [&](int slot) { progress.push_back(slot); }), TransferResult::Done);
  EXPECT_EQ(progress.size(), 16u);
  EXPECT_EQ(progress.back(), 16);

  // Slot 1: three elements (no start row), then free slots, then the round time.
  const QByteArray one = StoredImage(1);
  ASSERT_EQ(one.size(), 1024);
  // count; minutes, code high, code low per element; FFh in free elements.
  EXPECT_EQ(one.left(14), QByteArray::fromHex("0003" "05002e" "0a002d" "030001" "ffffff"));
  EXPECT_EQ(one.right(2), QByteArray::fromHex("002d"));
  EXPECT_EQ(StoredImage(2).left(5), QByteArray::fromHex("0001ff012c"));
  EXPECT_EQ(StoredImage(5).left(5), QByteArray::fromHex("0000ffffff"));  // blanked: no elements

  // The group forgets; reading gives it all back.
  const int oldOne = IdOf(1);
  ApplyRandomFlags("0000000000000000");
  ChangeGroupTolerance(0);
  DeleteSchedule(1, oldOne);
  ASSERT_TRUE(ReadRandomFlagsFromDevice());
  ASSERT_TRUE(ReadToleranceFromDevice());
  ASSERT_EQ(ReadSchedulesFromDevice(0, false, {}), TransferResult::Done);
  EXPECT_EQ(RandomFlagsText(), QByteArray("0100000000000001"));
  EXPECT_EQ(data::GetConfigValue(62, 7), QStringLiteral("7"));
  EXPECT_EQ(db().Value("select g_domyslna_tolerancja from grupa where grupa_id = 7").toInt(), 7);
  const int newOne = IdOf(1);
  EXPECT_NE(newOne, oldOne);
  EXPECT_EQ(Elements(newOne), (std::vector<std::tuple<int, int, int>>{{0, 46, 5}, {0, 45, 10}, {1, 1, 3}}));
  EXPECT_EQ(db().Value("select hn_czasobchodow from harmonogram_n where harmonogram_n_id = :P0", {newOne}).toInt(), 45);
  EXPECT_EQ(ScheduleRangeCount(newOne), 1);  // the ranges moved to the copy
  EXPECT_EQ(Elements(IdOf(2)), (std::vector<std::tuple<int, int, int>>{{0, 300, 255}}));
  EXPECT_EQ(db().Value("select hn_skasowany from harmonogram_n where harmonogram_n_id = :P0", {IdOf(5)}).toInt(), 1);
  EXPECT_EQ(data::SelectValue("select hn_nazwa from harmonogram_n where harmonogram_n_id = :P0", {IdOf(16)}),
            QStringLiteral("Ostatni"));
  EXPECT_EQ(db().Value("select count(*) from harmonogram_n where hn_grupa = 7").toInt(), 16);
  EXPECT_EQ(db().Value("select count(*) from harmonogram_n where hn_grupa = -1").toInt(), 0);
}

TEST_F(ScheduleTransfer, ACollectorsBankHoldsAChosenGroupsSchedules) {
  Start(QStringLiteral("device collector\n"));
  FillGroup(8);
  ASSERT_EQ(WriteSchedulesToDevice(8, true, {}), TransferResult::Done);
  int bankWrites = 0;
  for (const auto& r : sim_.Requests()) bankWrites += r.command == 95;
  EXPECT_EQ(bankWrites, 16 * 32);
  DeleteSchedule(2, IdOf(2, 8));
  ASSERT_EQ(ReadSchedulesFromDevice(8, true, {}), TransferResult::Done);
  EXPECT_EQ(Elements(IdOf(2, 8)), (std::vector<std::tuple<int, int, int>>{{0, 300, 255}}));
  EXPECT_EQ(IdOf(1, 7), 0);  // the current group is not touched
}

TEST_F(ScheduleTransfer, AWriteOnAConnectionNotYetKnownAsFramedDetectsItAndUsesIt) {
  Start(QStringLiteral("device recorder\n"));
  FillGroup(7);
  // As the program starts: the port open, no protocol determined.
  devices::CloseDeviceSession();
  devices::Device().ConnectionType = devices::kConnectionNone;
  devices::OpenDeviceSession();
  ASSERT_EQ(WriteSchedulesToDevice(0, false, {}), TransferResult::Done);
  EXPECT_EQ(devices::Device().ConnectionType, devices::kConnectionFramed);
  int writes = 0;
  for (const auto& r : sim_.Requests()) writes += r.command == 31;
  EXPECT_EQ(writes, 16 * 32);
}

TEST_F(ScheduleTransfer, AReadThatFailsHalfWayLeavesTheGroupAsItWas) {
  // Detection takes four requests; slot 9's first block is request 261.
  Start(QStringLiteral("device recorder\nfault no_reply from=261\n"));
  FillGroup(7);
  const int one = IdOf(1);
  int failed = 0;
  EXPECT_EQ(ReadSchedulesFromDevice(0, false, {}, &failed), TransferResult::Failed);
  EXPECT_EQ(failed, 9);
  EXPECT_EQ(IdOf(1), one);
  EXPECT_EQ(Elements(one).size(), 4u);
  EXPECT_EQ(ScheduleRangeCount(one), 1);
  EXPECT_EQ(db().Value("select count(*) from harmonogram_n where hn_grupa = -1").toInt(), 0);
}

TEST_F(ScheduleTransfer, AFailedToleranceTransferStoresAndClaimsNothing) {
  Start(QStringLiteral("device recorder\nfault no_reply from=5\n"));
  ChangeGroupTolerance(9);
  EXPECT_FALSE(WriteToleranceToDevice());
  EXPECT_FALSE(ReadToleranceFromDevice());
  EXPECT_EQ(data::GetConfigValue(62, 7), QStringLiteral("9"));
  EXPECT_EQ(db().Value("select g_domyslna_tolerancja from grupa where grupa_id = 7").toInt(), 9);
}

TEST_F(ScheduleTransfer, AScheduleThatDoesNotFitIsRefusedBeforeAnythingIsSent) {
  Start(QStringLiteral("device recorder\n"));
  EnsureDeviceSlots();
  UpdateSchedule(IdOf(4), {4, QStringLiteral("Za duży"), 0, 0, false, false});
  Element(IdOf(4), 70000, 1, 0, kPointRow);
  const size_t before = sim_.Requests().size();
  int failed = 0;
  EXPECT_EQ(WriteSchedulesToDevice(0, false, {}, &failed), TransferResult::TooLarge);
  EXPECT_EQ(failed, 4);
  EXPECT_EQ(sim_.Requests().size(), before);
}

}  // namespace
