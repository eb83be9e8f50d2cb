// Point-description files: the export, the checked import in one
// transaction, and the reading of lines.
#include "data/description_file.h"

#include <gtest/gtest.h>

#include "data/current_group.h"
#include "data/dm.h"
#include "data/sql_helpers.h"
#include "platform/db/db_error.h"
#include "platform/text/cp1250.h"
#include "support/data_module_fixture.h"

namespace {

using data::DescriptionRow;

bool operator==(const DescriptionRow& a, const DescriptionRow& b) {
  return a.code == b.code && a.name == b.name && a.erase == b.erase && a.personal == b.personal &&
         a.tagSerial == b.tagSerial && a.patrol == b.patrol && a.schedule == b.schedule &&
         a.initiating == b.initiating && a.incident == b.incident && a.loan == b.loan;
}

class DescriptionFileTest : public testsupport::DataModuleTest {
 protected:
  void SetUp() override {
    DataModuleTest::SetUp();
    AddGroup(7, "Obiekt", 0);
    data::SetCurrentGroup(7);
  }
  int Count(const QByteArray& sql, const QVariantList& values = {}) { return db().Value(sql, values).toInt(); }
  // A group with every role, Polish names and a system text of its type.
  void FillGroup() {
    AddPoint(2, 0, 1, QString::fromUtf8("Przerwa obwodu"));
    AddPoint(2, 0, 13, QString::fromUtf8("Alarm sabotażu"));
    AddPoint(7, 999, 0, QString(20, u'.'), "K");
    AddPoint(7, 999, 40, QString::fromUtf8("Łódź – brama"), "P");
    AddPoint(7, 999, 41, QString::fromUtf8("Żółw"), "O", 12);
    AddPoint(7, 999, 42, QString::fromUtf8("Część"), "I");
    AddPoint(7, 999, 43, QString::fromUtf8("Ściana"), "C");
    AddPoint(7, 999, 44, QString::fromUtf8("Wypożyczalnia"), "W", 90);
    AddPoint(7, 999, 45, QString::fromUtf8("Skasowany"), "K");
    db().Exec("update info set i_llas = '0123456789ABCD' where i_kodkarty = 40");
    db().Exec("insert into infopersonal (ip_karta, ip_czytnik) values (40, 7)");
  }
};

TEST_F(DescriptionFileTest, AGroupComesBackFromItsFile) {
  FillGroup();
  const std::vector<DescriptionRow> exported = data::ReadDescriptionsForExport();
  ASSERT_EQ(exported.size(), 9u);
  const QByteArray file = data::FormatDescriptionFile(exported);
  EXPECT_TRUE(file.contains("40\t\xa3\xf3\x64\x9f \x96 brama\tN\tT\t0123456789ABCD\tN\t0\tN\tN\tN\r\n"));
  EXPECT_TRUE(file.contains("44\tWypo\xbf" "yczalnia\tN\tN\t\tN\t90\tN\tN\tT\r\n"));

  // Another state of the group, then the file back.
  db().Exec("update info set i_nazwakarty = 'Inna', i_personal = 'N'");
  db().Exec("delete from infopersonal");
  AddPoint(7, 999, 50, "Spoza pliku");
  std::vector<DescriptionRow> rows;
  QString error;
  ASSERT_TRUE(data::ParseDescriptionFile(file, &rows, &error)) << error.toStdString();
  data::ImportDescriptions(rows);
  std::vector<DescriptionRow> again = data::ReadDescriptionsForExport();
  ASSERT_EQ(again.size(), exported.size());
  for (size_t i = 0; i < exported.size(); ++i) EXPECT_TRUE(again[i] == exported[i]) << i;
  EXPECT_EQ(Count("select count(*) from info where i_kodkarty = 50"), 0);
  EXPECT_EQ(Count("select count(*) from info where i_wersja = 1 and i_grupa = 7"), 7);
  EXPECT_EQ(Count("select count(*) from infopersonal where ip_karta = 40 and ip_czytnik = 7"), 1);
  EXPECT_EQ(Count("select count(*) from infopersonal"), 1);
}

TEST_F(DescriptionFileTest, TheSameFileTwiceGivesNoDuplicates) {
  FillGroup();
  const QByteArray file = data::FormatDescriptionFile(data::ReadDescriptionsForExport());
  std::vector<DescriptionRow> rows;
  ASSERT_TRUE(data::ParseDescriptionFile(file, &rows, nullptr));
  data::ImportDescriptions(rows);
  data::ImportDescriptions(rows);
  EXPECT_EQ(Count("select count(*) from infopersonal"), 1);
  EXPECT_EQ(Count("select count(*) from info where i_wersja = 999"), 7);
  EXPECT_EQ(Count("select count(*) from info where i_wersja = 1"), 7);
  EXPECT_EQ(Count("select count(*) from info where i_wersja = 0"), 2);
}

TEST_F(DescriptionFileTest, ABadFileChangesNothing) {
  FillGroup();
  const int before = Count("select count(*) from info");
  // A code that is no number: the whole file is refused, naming the line.
  std::vector<DescriptionRow> rows;
  QString error;
  EXPECT_FALSE(data::ParseDescriptionFile("40\tA\tN\tN\t\r\nx41\tB\tN\tN\t\r\n", &rows, &error));
  EXPECT_EQ(error, "2: x41\tB\tN\tN\t");
  EXPECT_TRUE(rows.empty());
  // A row the database refuses (a tag serial longer than its column)
  // rolls the whole import back.
  ASSERT_TRUE(data::ParseDescriptionFile("1\tNowy tekst\tN\tN\t\r\n60\tA\tN\tT\t0123456789ABCDEF0\r\n", &rows, &error));
  EXPECT_THROW(data::ImportDescriptions(rows), platform::db::DbError);
  EXPECT_EQ(Count("select count(*) from info"), before);
  EXPECT_EQ(data::SelectValue("select i_nazwakarty from info where i_wersja = 0 and i_kodkarty = 1"),
            "Przerwa obwodu");
  EXPECT_EQ(Count("select count(*) from infopersonal"), 1);
}

TEST_F(DescriptionFileTest, LinesAreReadFieldByField) {
  std::vector<DescriptionRow> rows;
  QString error;
  const QString text = QString::fromUtf8("\r\n"
                                         "33\tPięć pól\tN\tT\tABC\n"
                                         "   \r\n"
                                         "34\tFlagi\tx\tN\t\tT\tabc\tx\tT\tq\r\n"
                                         "0\tcokolwiek\tN\tT\t\tT\t3\tT\tT\tT\r\n"
                                         "5\tSystem");
  ASSERT_TRUE(data::ParseDescriptionFile(platform::text::ToCp1250(text), &rows, &error));
  ASSERT_EQ(rows.size(), 4u);
  DescriptionRow five;
  five.code = 33;
  five.name = QString::fromUtf8("Pięć pól");
  five.personal = "T";
  five.tagSerial = "ABC";
  EXPECT_TRUE(rows[0] == five);
  EXPECT_EQ(rows[1].erase, "N");
  EXPECT_EQ(rows[1].patrol, "T");
  EXPECT_EQ(rows[1].schedule, 0);
  EXPECT_EQ(rows[1].initiating, "N");
  EXPECT_EQ(rows[1].incident, "T");
  EXPECT_EQ(rows[1].loan, "N");
  DescriptionRow empty;
  empty.name = QString(20, u'.');
  empty.erase = "T";
  empty.schedule = 3;
  EXPECT_TRUE(rows[2] == empty);
  EXPECT_EQ(rows[3].code, 5);
  EXPECT_EQ(rows[3].name, "System");
}

TEST_F(DescriptionFileTest, AFileOfAnotherTypeReplacesTheSystemTextsOfTheCurrentType) {
  AddPoint(2, 0, 1, "Stary");
  AddPoint(5, 0, 1, "Plomba");
  std::vector<DescriptionRow> rows;
  ASSERT_TRUE(data::ParseDescriptionFile("1\tNowy\tN\tN\t11111111111111\tN\t1\tN\tN\tN\r\n", &rows, nullptr));
  data::ImportDescriptions(rows);
  EXPECT_EQ(data::SelectValue("select i_nazwakarty from info where i_wersja = 0 and i_grupa = 2"), "Nowy");
  EXPECT_EQ(data::SelectValue("select i_nazwakarty from info where i_wersja = 0 and i_grupa = 5"), "Plomba");
}

}  // namespace
