// Deleting old events and activity-log rows by a day, and the installation
// data of KONFIG.
#include <gtest/gtest.h>

#include <QDateTime>

#include "data/activity_log.h"
#include "data/record_deletion.h"
#include "support/data_module_fixture.h"

using testsupport::DataModuleTest;

namespace {

const QDate kDay(2024, 3, 10);

class RecordDeletionTest : public DataModuleTest {
 protected:
  void SetUp() override {
    DataModuleTest::SetUp();
    for (const QDate& date : {kDay.addDays(-30), kDay.addDays(-1), kDay, kDay.addDays(1)})
      db().Exec("insert into karta (k_kodkarty, k_datazdarzenia, k_czaszdarzenia, k_czytnik) "
                "values (21, :P0, '23:59:00', 1)",
                {date});
    const auto logged = [&](const QDateTime& at, int operation) {
      db().Exec("insert into historia (hs_userid, hs_operacjaid, hs_data) values (1, :P0, :P1)", {operation, at});
    };
    logged(QDateTime(kDay.addDays(-1), QTime(23, 59, 59), Qt::UTC), data::kOperationLogin);
    logged(QDateTime(kDay.addDays(-5), QTime(8, 0), Qt::UTC), data::kOperationDeleteRecords);
    logged(QDateTime(kDay, QTime(0, 0), Qt::UTC), data::kOperationLogin);
    logged(QDateTime(kDay, QTime(12, 0), Qt::UTC), data::kOperationReadout);
  }

  QStringList EventDays() {
    QStringList days;
    for (const auto& row : db().Select("select k_datazdarzenia from karta order by 1"))
      days << row.value(0).toDate().toString("MM-dd");
    return days;
  }
  QStringList History() {
    QStringList rows;
    for (const auto& row : db().Select("select hs_operacjaid, hs_data from historia order by hs_data"))
      rows << QString("%1 %2").arg(row.value(0).toInt()).arg(row.value(1).toDateTime().toString("MM-dd hh:mm"));
    return rows;
  }
};

}  // namespace

TEST_F(RecordDeletionTest, EventsBeforeTheDayGoAndThoseOfTheDayStay) {
  data::DeleteRecordsBefore(kDay, true, false);
  EXPECT_EQ(EventDays(), QStringList({"03-10", "03-11"}));
  EXPECT_EQ(History().size(), 4);
}

TEST_F(RecordDeletionTest, HistoryBeforeTheDayGoesExceptEarlierDeletions) {
  data::DeleteRecordsBefore(kDay, false, true);
  EXPECT_EQ(History(), QStringList({"6 03-05 08:00", "1 03-10 00:00", "3 03-10 12:00"}));
  EXPECT_EQ(EventDays().size(), 4);
}

TEST_F(RecordDeletionTest, BothAtOnce) {
  data::DeleteRecordsBefore(kDay, true, true);
  EXPECT_EQ(EventDays(), QStringList({"03-10", "03-11"}));
  EXPECT_EQ(History().size(), 3);
}

TEST_F(RecordDeletionTest, InstallationDataAreReadAndStoredInEveryRow) {
  db().Exec("update konfig set c_nazwa = :P0, c_lokalizacja = :P1, c_firma = :P2",
            {QString("Obiekt"), QString("Gdańsk"), QString("Firma")});
  data::InstallationData read = data::ReadInstallationData();
  EXPECT_EQ(read.name, "Obiekt");
  EXPECT_EQ(read.location, "Gdańsk");
  EXPECT_EQ(read.company, "Firma");

  db().Exec("insert into konfig (c_nazwa, c_versja) values ('Druga', '2.1')");
  data::StoreInstallationData({"Zakład", "Łódź", "Straż'"});
  const auto rows = db().Select("select c_nazwa, c_lokalizacja, c_firma, c_versja from konfig");
  ASSERT_EQ(rows.size(), 2);
  for (const auto& row : rows) {
    EXPECT_EQ(row.value(0).toByteArray(), QByteArray("Zak\xb3" "ad"));
    EXPECT_EQ(row.value(1).toByteArray(), QByteArray("\xa3\xf3" "d\x9f"));
    EXPECT_EQ(row.value(2).toByteArray(), QByteArray("Stra\xbf'"));
  }
  EXPECT_EQ(data::ReadInstallationData().name, "Zakład");
}

TEST(DatabaseFileName, TheServerPartIsLeftOut) {
  EXPECT_EQ(data::DatabaseFileName("/srv/dornik.gdb"), "/srv/dornik.gdb");
  EXPECT_EQ(data::DatabaseFileName("C:\\Dane\\dornik.gdb"), "C:\\Dane\\dornik.gdb");
  EXPECT_EQ(data::DatabaseFileName("serwer:/srv/dornik.gdb"), "/srv/dornik.gdb");
  EXPECT_EQ(data::DatabaseFileName("serwer/3051:C:\\Dane\\dornik.gdb"), "C:\\Dane\\dornik.gdb");
}
