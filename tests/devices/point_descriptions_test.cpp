// Point descriptions to and from devices, against a real database: the
// staging of the slots read, the move into a group in one transaction, and
// the slot list written to a device.
#include "devices/point_descriptions.h"

#include <gtest/gtest.h>

#include "data/kinds.h"
#include "platform/db/db_error.h"
#include "platform/text/cp1250.h"
#include "support/data_module_fixture.h"

using devices::TOpisPunktuCzytnika;

namespace {

constexpr int kGroup = 7;

TOpisPunktuCzytnika Slot(int number, int flags, const QString& name, int schedule = 0) {
  TOpisPunktuCzytnika p;
  p.number = number;
  p.flags = static_cast<quint8>(flags);
  p.name = name;
  p.code = QStringLiteral("0102030405%1").arg(number % 10000, 4, 10, QChar(u'0'));
  p.schedule = schedule;
  return p;
}

class PointDescriptionsTest : public testsupport::DataModuleTest {
 protected:
  void SetUp() override {
    DataModuleTest::SetUp();
    AddGroup(kGroup, "Rejestratory", data::kModeProgrammedPoints, {12});
  }
  // code -> "version:flags(KPIOCW):schedule"
  QStringList Staged() {
    QStringList out;
    for (const auto& r : db().Select("select i_wersja, i_kodkarty, i_kasowanie, i_personal, i_inicjujacy, "
                                     "i_obchodowy, i_incydent, i_wypozyczeniowy, i_harmonogram from info "
                                     "where i_grupa = -999 order by i_kodkarty, i_wersja")) {
      QString flags;
      for (int i = 2; i <= 7; ++i) flags += QString::fromLatin1(r.value(i).toByteArray().trimmed());
      out << QStringLiteral("%1/%2:%3:%4").arg(r.value(1).toInt()).arg(r.value(0).toInt()).arg(flags).arg(
                 r.value(8).toInt());
    }
    return out;
  }
};

TEST_F(PointDescriptionsTest, FramedSlotsTakeTheFirstFlagBitAndSkipTheSystemNumbers) {
  db().Exec("insert into status_punktu (sp_status, sp_punkt, sp_grupa, sp_maxczas) values (2, 24, :P0, 45)",
            {kGroup});
  const int stored = devices::StageDevicePoints(
      {Slot(21, 5, "A", 3), Slot(22, 4, "B", 9), Slot(7, 0, "system"), Slot(65535, 0x80, "free"),
       Slot(24, 0, "loan", 2)},
      kGroup, true);
  EXPECT_EQ(stored, 4);
  EXPECT_EQ(Staged(), QStringList({"0/1:TNNNNN:0", "0/999:TNNNNN:0", "21/1:NTNNNN:3", "21/999:NTNNNN:3",
                                   "22/1:NNNTNN:9", "22/999:NNNTNN:9", "24/1:NNNNNT:45", "24/999:NNNNNT:45"}));
}

TEST_F(PointDescriptionsTest, ByteProtocolSlotsTakeTheStoredFlagsAndErasedSlotsAreEmpty) {
  AddPoint(kGroup, data::kWorkingVersion, 30, "roboczy", "P");
  AddPoint(kGroup, data::kStoredVersion, 30, "zapisany", "O", 4);
  // An erased slot of the byte protocol: number bytes FF FF, flags FFh.
  const int stored = devices::StageDevicePoints({Slot(30, 0, "x"), Slot(16665, 0xFF, "")}, kGroup, false);
  EXPECT_EQ(stored, 2);
  EXPECT_EQ(Staged(), QStringList({"0/1:TNNNNN:0", "0/999:TNNNNN:0", "30/1:NNNTNN:4", "30/999:NNNTNN:4"}));
}

TEST_F(PointDescriptionsTest, TheMoveReplacesTheTargetWhollyOrNotAtAll) {
  AddPoint(kGroup, data::kStoredVersion, 30, "stary");
  AddPoint(kGroup, data::kWorkingVersion, 30, "stary");
  AddPoint(kGroup, data::kStoredVersion, 31, "zostaje");
  AddPoint(data::kStagedDescriptionsGroup, data::kStoredVersion, 30, "nowy");
  AddPoint(data::kStagedDescriptionsGroup, data::kWorkingVersion, 30, "nowy");

  db().Exec("create exception no_move 'no move'");
  db().Exec("create trigger info_no_move for info before update as begin "
            "if (new.i_grupa = 7 and old.i_grupa = -999) then exception no_move; end");
  EXPECT_THROW(devices::MoveDescriptions(data::kStagedDescriptionsGroup, kGroup, true), platform::db::DbError);
  EXPECT_EQ(db().Value("select count(*) from info where i_grupa = 7").toInt(), 3);
  EXPECT_EQ(db().Value("select count(*) from info where i_grupa = -999").toInt(), 2);

  db().Exec("drop trigger info_no_move");
  devices::MoveDescriptions(data::kStagedDescriptionsGroup, kGroup, true);
  const auto rows = db().Select("select i_kodkarty, i_nazwakarty from info where i_grupa = 7 order by i_kodkarty, i_wersja");
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0].value(1).toByteArray().trimmed(), "nowy");
  EXPECT_EQ(rows[1].value(1).toByteArray().trimmed(), "nowy");
  EXPECT_EQ(rows[2].value(1).toByteArray().trimmed(), "zostaje");
  EXPECT_EQ(db().Value("select count(*) from info where i_grupa = -999").toInt(), 0);
}

TEST_F(PointDescriptionsTest, TheWrittenListHasASlotPerNumberErasedWhereTheGroupHasNone) {
  AddPoint(kGroup, data::kWorkingVersion, 21, "Brama", "O", 5);
  AddPoint(kGroup, data::kWorkingVersion, 22, "Skasowany", "K");
  AddPoint(data::kTypeProgrammedPoints, data::kSystemEventsVersion, 3, "Bateria");
  const auto framed = devices::BuildDevicePointList(kGroup, data::kTypeProgrammedPoints, 40, true);
  ASSERT_EQ(framed.size(), 40u);
  EXPECT_EQ(framed[2].name.trimmed(), "Bateria");
  EXPECT_EQ(framed[20].flags, 4);
  EXPECT_EQ(framed[20].schedule, 5);
  EXPECT_EQ(framed[21].flags, 0x80);
  EXPECT_EQ(framed[39].number, 40);
  EXPECT_EQ(framed[39].flags, 0x80);
  EXPECT_EQ(framed[39].code, "FFFFFFFFFFFFFF");
  EXPECT_EQ(platform::text::ToCp1250(framed[39].name), QByteArray(20, '\xFF'));
  const auto byte = devices::BuildDevicePointList(kGroup, data::kTypeProgrammedPoints, 40, false);
  EXPECT_EQ(byte[20].flags, 0);
  EXPECT_EQ(byte[21].flags, 0xFF);
  EXPECT_EQ(byte[39].flags, 0xFF);
}

}  // namespace
