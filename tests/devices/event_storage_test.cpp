// The event storage against a real database: which events are kept, the
// codes and names they get, new points for unknown tags, suffixes, the
// event-20 texts and the seal buffer.
#include "devices/event_storage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/application.h"
#include "data/current_group.h"
#include "data/db_tormic.h"
#include "data/kinds.h"
#include "platform/lang/lang.h"
#include "platform/text/cp1250.h"
#include "support/data_module_fixture.h"

using devices::EventStorage;
using devices::TOpisZdarzeniaCzytnika;

namespace {

constexpr int kRecorders = 7;   // programmed points
constexpr int kAnyPoints = 8;
constexpr int kSeals = 9;
constexpr int kRecorderDevice = 12;
constexpr int kSealDevice = 40;

TOpisZdarzeniaCzytnika Event(const QString& code, const QString& parameter = QString(), int device = kRecorderDevice) {
  TOpisZdarzeniaCzytnika e;
  e.code = code;
  e.parameter = parameter;
  e.device = device;
  e.day = 3, e.month = 5, e.year = 25, e.century = 20, e.hour = 7, e.minute = 45;
  return e;
}

class EventStorageTest : public testsupport::DataModuleTest {
 protected:
  void SetUp() override {
    DataModuleTest::SetUp();
    AddGroup(kRecorders, "Rejestratory", data::kModeProgrammedPoints, {kRecorderDevice});
    AddGroup(kAnyPoints, "Dowolne", data::kModeAnyPoints, {13});
    AddGroup(kSeals, "Plomby", data::kModeSeal, {kSealDevice});
    AddPoint(data::kStagedDescriptionsGroup, data::kWorkingVersion, 37, "Brama");
    AddPoint(data::kTypeProgrammedPoints, data::kSystemEventsVersion, 1, "Otwarcie obwodu");
    AddPoint(data::kTypeProgrammedPoints, data::kSystemEventsVersion, 4, "Kasowanie");
    AddPoint(data::kTypeProgrammedPoints, data::kSystemEventsVersion, 20, "Zdarzenie");
    AddPoint(data::kTypeAnyPoints, data::kSystemEventsVersion, 5, "Start obchodu");
    AddPoint(data::kTypeSeal, data::kSystemEventsVersion, 2, "Zerwanie");
    // A stored seal text outside version 0 must not be taken.
    AddPoint(data::kTypeSeal, data::kStoredVersion, 3, "Nie ta");
    ASSERT_TRUE(folder_.isValid());
    core::SetProgramFolder(folder_.path() + u'/');
  }

  std::unique_ptr<EventStorage> Storage(int group) {
    data::SetCurrentGroup(group);
    return std::make_unique<EventStorage>(group, data::ReadGroupMode(group));
  }

  QList<platform::db::Row> Rows() {
    module().trDORNIK.EnsureActive();
    module().trDORNIK.CommitRetaining();
    return db().Select("select k_wskaznik, k_kodkarty, k_nazwa, k_datazdarzenia, k_czaszdarzenia, k_czytnik, "
                       "k_crcznacznika from karta order by karta_id");
  }

  static QString Name(const platform::db::Row& row) {
    return platform::text::FromCp1250(row.value(2).toByteArray()).trimmed();
  }

  void WriteOpis20(const QByteArray& bytes, const QString& suffix = QString()) {
    QFile file(folder_.filePath("Opis20" + suffix + ".txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  QTemporaryDir folder_;
  int next_ = 32;
};

TEST_F(EventStorageTest, AProgrammedPointTakesTheNameJustReadFromTheDevice) {
  auto storage = Storage(kRecorders);
  TOpisZdarzeniaCzytnika e = Event("37");
  e.status = 0x80;
  const auto line = storage->StoreDeviceEvent(e, next_, false);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->name, "Brama");
  EXPECT_EQ(line->indicator, 0);
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].value(0).toInt(), 0);
  EXPECT_EQ(rows[0].value(1).toInt(), 37);
  EXPECT_EQ(Name(rows[0]), "Brama");
  EXPECT_EQ(rows[0].value(3).toDate(), QDate(2025, 5, 3));
  EXPECT_EQ(rows[0].value(4).toTime(), QTime(7, 45));
  EXPECT_EQ(rows[0].value(5).toInt(), kRecorderDevice);
  EXPECT_EQ(rows[0].value(6).toInt(), 1);
}

TEST_F(EventStorageTest, EventsOfTheWrongFormForTheDeviceAreDropped) {
  auto storage = Storage(kRecorders);
  EXPECT_FALSE(storage->StoreDeviceEvent(Event("0102030405AABB"), next_, false));
  EXPECT_FALSE(storage->StoreDeviceEvent(Event("37"), next_, true));
  EXPECT_FALSE(storage->StoreDeviceEvent(Event("x7"), next_, false));
  EXPECT_TRUE(Rows().isEmpty());
}

TEST_F(EventStorageTest, AnAnyPointsDeviceKeepsSystemEventsNamedByItsGroupType) {
  auto storage = Storage(kAnyPoints);
  const auto line = storage->StoreDeviceEvent(Event("5", "3"), next_, true);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->name, "Start obchodu (PC 3)");
}

TEST_F(EventStorageTest, AnUnknownTagBecomesOneNewPointForAllItsEvents) {
  auto storage = Storage(kAnyPoints);
  AddPoint(kAnyPoints, data::kWorkingVersion, 33, "Znany");
  db().Exec("update info set i_llas = '00000000000021' where i_kodkarty = 33");
  const auto known = storage->StoreDeviceEvent(Event("00000000000021"), next_, true);
  const auto first = storage->StoreDeviceEvent(Event("0102030405AABB"), next_, true);
  const auto second = storage->StoreDeviceEvent(Event("0102030405AABB "), next_, true);
  ASSERT_TRUE(known && first && second);
  EXPECT_EQ(known->code, 33);
  EXPECT_EQ(known->name, "Znany");
  EXPECT_EQ(first->code, 32);
  EXPECT_EQ(second->code, 32);
  EXPECT_EQ(first->name, QString(20, u'.'));
  EXPECT_EQ(next_, 33);
  module().trDORNIK.CommitRetaining();
  const auto descriptions =
      db().Select("select i_wersja, i_kodkarty, i_llas, i_kasowanie, i_obchodowy, i_harmonogram from info "
                  "where i_grupa = :P0 and i_kodkarty = 32 order by i_wersja", {kAnyPoints});
  ASSERT_EQ(descriptions.size(), 2);
  EXPECT_EQ(descriptions[0].value(0).toInt(), 1);
  EXPECT_EQ(descriptions[1].value(0).toInt(), 999);
  EXPECT_EQ(descriptions[1].value(2).toByteArray().trimmed(), "0102030405AABB");
  EXPECT_EQ(descriptions[1].value(3).toByteArray().trimmed(), "N");
  EXPECT_EQ(descriptions[1].value(5).toInt(), 0);
}

TEST_F(EventStorageTest, SuffixesFollowTheCodeAndTheParameter) {
  struct Case {
    const char* code;
    const char* parameter;
    const char* name;
  };
  const Case cases[] = {
      {"4", "0", "Kasowanie"},
      {"4", "2", "Kasowanie (PC 2)"},
      {"1", "5", "Otwarcie obwodu: 5"},  // mode 0 and "obwodu" in the name
      {"37", "9", "Brama"},
  };
  auto storage = Storage(kRecorders);
  for (const Case& c : cases) {
    const auto line = storage->StoreDeviceEvent(Event(c.code, c.parameter), next_, false);
    ASSERT_TRUE(line) << c.code;
    EXPECT_EQ(line->name, QString::fromUtf8(c.name)) << c.code << " " << c.parameter;
  }
}

TEST_F(EventStorageTest, Event20TakesTheTextOfItsParameterFromTheLanguagesFile) {
  WriteOpis20("no hash here\r\n3#Trzy\r\n7#Siedem\r\nx#stop\r\n9#Za daleko\r\n");
  WriteOpis20("7#Seven\r\n", "_en");
  auto storage = Storage(kRecorders);
  EXPECT_EQ(storage->StoreDeviceEvent(Event("20", "7"), next_, false)->name, "Siedem");
  // Reading stops at the first line that is no number.
  EXPECT_EQ(storage->StoreDeviceEvent(Event("20", "9"), next_, false)->name, "Zdarzenie [9]");
  EXPECT_EQ(devices::Event20Text(3), "Trzy");
  platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::English);
  EXPECT_EQ(devices::Event20Text(7), "Seven");
  platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::Polish);
}

TEST_F(EventStorageTest, AnImpossibleDateOrTimeIsStoredAsTheFirstOf1900AndMidnight) {
  auto storage = Storage(kRecorders);
  TOpisZdarzeniaCzytnika e = Event("37");
  e.month = 13;
  e.hour = 25;
  ASSERT_TRUE(storage->StoreDeviceEvent(e, next_, false));
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].value(3).toDate(), QDate(1900, 1, 1));
  EXPECT_EQ(rows[0].value(4).toTime(), QTime(0, 0));
}

TEST_F(EventStorageTest, SealEventsOfARecorderGroupWaitAndGoInNewestFirst) {
  auto storage = Storage(kRecorders);
  ASSERT_TRUE(storage->StoreDeviceEvent(Event("2", "1", kSealDevice), next_, false));
  ASSERT_TRUE(storage->StoreDeviceEvent(Event("37"), next_, false));
  const auto last = storage->StoreDeviceEvent(Event("2", "4", kSealDevice), next_, false);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->name, "Zerwanie: 4");
  EXPECT_TRUE(storage->SealEventsBuffered());
  // A seal code with no version-0 text gets an empty name.
  EXPECT_EQ(storage->SealEventName(3, "1"), "");
  storage->InsertBufferedSealEvents();
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(Name(rows[0]), "Brama");
  EXPECT_EQ(Name(rows[1]), "Zerwanie: 4");
  EXPECT_EQ(Name(rows[2]), "Zerwanie: 1");
}

TEST_F(EventStorageTest, SealEventsOfASealGroupGoInAtOnce) {
  auto storage = Storage(kSeals);
  const auto line = storage->StoreDeviceEvent(Event("2", "1", kSealDevice), next_, false);
  ASSERT_TRUE(line);
  EXPECT_FALSE(storage->SealEventsBuffered());
  EXPECT_EQ(Rows().size(), 1);
}

}  // namespace
