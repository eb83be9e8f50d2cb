// The read-out's storage on events read from devsim into a real database:
// what a failed read leaves, what the next read finds, the events file, the
// read position, and the newest event.
#include "devices/event_readout.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "core/application.h"
#include "data/current_group.h"
#include "data/db_tormic.h"
#include "data/dm.h"
#include "data/kinds.h"
#include "devices/device_memory.h"
#include "devices/devsim_device.h"
#include "platform/db/db_error.h"
#include "platform/ui/message_box.h"
#include "support/db_fixture.h"

using namespace devices;

namespace {

constexpr int kGroup = 7;
constexpr int kDevice = 12;

class EventReadoutTest : public testsupport::DevsimDeviceTest {
 protected:
  void SetUp() override {
    DevsimDeviceTest::SetUp();
    db_ = std::make_unique<testsupport::TestDatabase>();
    module_ = std::make_unique<Tdm>();
    module_->dbDORNIK.SetDatabaseName(db_->path());
    module_->dbDORNIK.Params() = {QStringLiteral("user_name=SYSDBA"),
                                  QStringLiteral("password=") + testsupport::TestPassword(),
                                  QStringLiteral("lc_ctype=WIN1250")};
    module_->dbDORNIK.Connect();
    data::ProgramCurrentGroup() = data::CurrentGroup();
    db_->Exec("insert into grupa (grupa_id, g_nazwa, g_tryb) values (:P0, 'Dowolne', 1)", {kGroup});
    db_->Exec("insert into grupa_szcz (gs_czytnik, gs_nazwa, gs_grupa, gs_adres) values (:P0, 'R', :P1, 0)",
              {kDevice, kGroup});
    data::SetCurrentGroup(kGroup);
    core::SetProgramFolder(folder_.path() + u'/');
    ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("EXPORT")));
  }
  void TearDown() override {
    module_.reset();
    db_.reset();
    DevsimDeviceTest::TearDown();
  }

  // One new-events read of the connected device, stored as the read-out stores it.
  StoredEvents ReadAndStore(bool* readOk = nullptr) {
    int position = FastReadStart(data::ReaderAddress(kDevice), Device().EventCapacity);
    bool ok = false;
    const auto events = ReadEventList(ok, false, {}, false, position, {});
    if (readOk) *readOk = ok;
    if (!ok && events.empty()) return {};
    return StoreReadEvents(events, kDevice, position, true, nullptr);
  }
  QStringList Rows() {
    QStringList out;
    for (const auto& r : db_->Select("select k_kodkarty, k_czaszdarzenia from karta order by k_czaszdarzenia"))
      out << QStringLiteral("%1@%2").arg(r.value(0).toInt()).arg(r.value(1).toTime().toString("hh:mm"));
    return out;
  }
  QStringList Expected(int count) {
    QStringList out;
    for (int i = 0; i < count; ++i)
      out << QStringLiteral("%1@%2").arg(i % 20 + 1).arg(QTime(8, 0).addSecs(60 * i).toString("hh:mm"));
    return out;
  }
  int StoredPosition() { return db_->Value("select gs_adres from grupa_szcz where gs_czytnik = 12").toInt(); }

  QTemporaryDir folder_;  // the program folder, with its EXPORT
  std::unique_ptr<testsupport::TestDatabase> db_;
  std::unique_ptr<Tdm> module_;
};

// 120 system events (codes 1 to 20) in slots 0 to 119; an any-points device.
const QString kRing = QStringLiteral(
    "device recorder\ncapacity events 256\nevent_run 0 120 code 1 2025-04-02 08:00 codes=20 device=12\n");

TEST_F(EventReadoutTest, AReadThatFailsHalfWayThenACompleteReadStoreTheMemoryOnce) {
  Start(kRing + "events mark\nfault no_reply from=170 count=3\n");
  Device().EventCapacity = 256;
  platform::ui::Responder answers;
  bool ok = true;
  const StoredEvents first = ReadAndStore(&ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(first.skipped, 0);
  EXPECT_EQ(Rows(), Expected(120).mid(0, Rows().size()));
  const int half = Rows().size();
  EXPECT_GT(half, 0);
  EXPECT_LT(half, 120);
  EXPECT_EQ(StoredPosition(), half - 1);

  ReadAndStore(&ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Rows(), Expected(120));
  EXPECT_EQ(StoredPosition(), 119);
  // A device that marks what it served gives nothing the third time; the
  // position stays.
  ReadAndStore(&ok);
  EXPECT_EQ(Rows().size(), 120);
  EXPECT_EQ(StoredPosition(), 119);
}

TEST_F(EventReadoutTest, AReadOutThatFailsBeforeItsCommitLeavesThePositionAndTheNextReadFindsAll) {
  // A tag without a description makes a new point, whose insert fails here.
  Start(kRing + "events keep\nevent 120 tag 0102030405AABB 2025-04-02 10:00 device=12\n");
  Device().EventCapacity = 256;
  db_->Exec("create exception no_points 'no new points'");
  db_->Exec("create trigger info_no_points for info before insert as begin exception no_points; end");
  platform::ui::Responder answers;
  EXPECT_THROW(ReadAndStore(), platform::db::DbError);
  module_->trDORNIK.RollbackRetaining();  // what the command does with an error
  EXPECT_TRUE(Rows().isEmpty());
  EXPECT_EQ(StoredPosition(), 0);

  db_->Exec("drop trigger info_no_points");
  const StoredEvents stored = ReadAndStore();
  EXPECT_EQ(stored.newPoints, 1);
  EXPECT_EQ(Rows().size(), 121);
  EXPECT_EQ(StoredPosition(), 120);
  // The events file: one line per stored event, the device's number in its name.
  QFile file(folder_.filePath("EXPORT/Zdarzenia_12.CSV"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = file.readAll().split('\n');
  EXPECT_EQ(lines.size(), 122);  // the last line's end leaves one empty piece
  EXPECT_EQ(lines[0], "1;1;2025-04-02;08:00:00;1;;12;\r");
  EXPECT_EQ(lines[120], "1;32;2025-04-02;10:00:00;1;....................;12;\r");
}

TEST_F(EventReadoutTest, TheFastReadStartsAHundredSlotsBeforeThePositionInTheRing) {
  EXPECT_EQ(FastReadStart(30, 4096), 4026);
  EXPECT_EQ(FastReadStart(4096 + 250, 4096), 150);
  EXPECT_EQ(FastReadStart(0, 65536), 65436);
}

TEST_F(EventReadoutTest, TheNewestEventOfKindZeroNamesTheDevice) {
  auto event = [](int device, int kind, int day, int hour) {
    TOpisZdarzeniaCzytnika e;
    e.device = device, e.kind = static_cast<quint8>(kind), e.day = day, e.month = 4, e.year = 25, e.hour = hour;
    return e;
  };
  platform::ui::Responder answers;
  EXPECT_EQ(NewestEventIndex({event(3, 0, 2, 8), event(4, 0, 3, 8), event(5, 2, 9, 8), event(6, 0, 3, 8)}), 4);
  EXPECT_TRUE(answers.Texts().isEmpty());
  EXPECT_EQ(NewestEventIndex({event(3, 0, 2, 8), event(9, 0, 40, 8)}), 3);
  ASSERT_EQ(answers.Texts().size(), 1);
  EXPECT_TRUE(answers.Texts()[0].endsWith("2025-04-02 08:00")) << answers.Texts()[0].toStdString();
  EXPECT_EQ(NewestEventIndex({}), -1);
}

}  // namespace
