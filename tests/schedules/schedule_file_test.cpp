// The schedule export file: its bytes, its strict reading, and imports that
// replace a group's schedules or leave them untouched.
#include <gtest/gtest.h>

#include "data/current_group.h"
#include "data/kinds.h"
#include "schedules/patrol_schedules.h"
#include "schedules/schedule_file.h"
#include "support/data_module_fixture.h"

using namespace schedules;

namespace {

class ScheduleFileTest : public testsupport::DataModuleTest {
 protected:
  void SetUp() override {
    DataModuleTest::SetUp();
    AddGroup(7, QStringLiteral("Źródło"), data::kModeProgrammedPoints);
    AddGroup(8, QStringLiteral("Cel"), data::kModeProgrammedPoints);
    data::SetCurrentGroup(7);
  }
  int IdOf(int number, int group) {
    return db().Value("select harmonogram_n_id from harmonogram_n where hn_grupa = :P0 and hn_numer = :P1",
                      {group, number}).toInt();
  }
  void AddElement(int id, int point, int position, int minutes, int kind, const QVariant& tolerance) {
    db().Exec("insert into harmonogram_e (he_naglowekid, he_nrpunktu, he_kolejnosc, he_czaspomiedzy, he_konczacy, "
              "he_tolerancja) values (:P0, :P1, :P2, :P3, :P4, :P5)", {id, point, position, minutes, kind, tolerance});
  }
  // Group 7: slot 3 with a start row, two points, a completion row and a
  // weekday range; schedule 17 with an empty tolerance and a month range.
  void FillSource() {
    const int three = InsertSchedule({3, QStringLiteral("Noc łąka"), 15, 0, true, false}, 7);
    AddElement(three, 3, 1, 0, -1, 0);
    AddElement(three, 46, 3, 10, 0, 2);
    AddElement(three, 45, 2, 0, 0, 2);
    AddElement(three, 3, 4, 5, 1, 1);
    db().Exec("insert into zakresy (z_harmonogramid, z_godzinaod, z_godzinado, z_dzienod, z_dziendo, "
              "z_tol_rozpoczecia, z_tol_zakonczenia) values (:P0, '22:00', '06:30:15', 33, 34, 10, 20)", {three});
    const int seventeen = InsertSchedule({17, QStringLiteral("Dzień"), 60, 5, false, true}, 7);
    db().Exec("update harmonogram_n set hn_tolerancja = null where harmonogram_n_id = :P0", {seventeen});
    AddElement(seventeen, 50, 1, 3, 0, QVariant());
    db().Exec("insert into zakresy (z_harmonogramid, z_godzinaod, z_godzinado, z_dzienod, z_dziendo) "
              "values (:P0, '08:00', '16:00', 1, 15)", {seventeen});
  }
};

const QByteArray kSourceFile =
    "HARM_ALL\r\n"
    "0;3;Noc \xB3\xB9ka;15;0;1;0;\r\n"
    "1;3;1;0;-1;0;\r\n"
    "1;45;2;0;0;2;\r\n"
    "1;46;3;10;0;2;\r\n"
    "1;3;4;5;1;1;\r\n"
    "2;22:00:00;06:30:15;33;34;10;20;\r\n"
    "0;17;Dzie\xF1;60;;0;1;\r\n"
    "1;50;1;3;0;;\r\n"
    "2;08:00:00;16:00:00;1;15;;;\r\n";

TEST_F(ScheduleFileTest, AllRecordKindsGiveTheseBytesAndComeBackTheSame) {
  FillSource();
  EXPECT_EQ(ScheduleFileBytes(7), kSourceFile);
  const ScheduleFile file = ParseScheduleFile(kSourceFile);
  ASSERT_EQ(file.status, ScheduleFile::Status::Ok);
  {
    StagingLock lock;
    ASSERT_TRUE(lock.Acquired());
    ImportScheduleFile(file, 8);
  }
  EXPECT_EQ(ScheduleFileBytes(8), kSourceFile);
  EXPECT_EQ(db().Value("select count(*) from harmonogram_n where hn_grupa = -1").toInt(), 0);
}

TEST_F(ScheduleFileTest, OneScheduleImportedAsTwentyReplacesOnlyTwenty) {
  FillSource();
  const int twenty = InsertSchedule({20, QStringLiteral("Stary"), 0, 0, false, false}, 8);
  const int other = InsertSchedule({21, QStringLiteral("Inny"), 0, 0, false, false}, 8);
  const QByteArray one = ScheduleFileBytes(7, IdOf(3, 7));
  EXPECT_TRUE(one.startsWith("HARM_1\r\n0;3;"));
  ScheduleFile file = ParseScheduleFile(one);
  ASSERT_EQ(file.status, ScheduleFile::Status::Ok);
  ASSERT_TRUE(file.single);
  RenumberSchedule(file.schedules.front(), 20);
  ImportScheduleFile(file, 8);
  const int copy = IdOf(20, 8);
  EXPECT_NE(copy, twenty);
  EXPECT_EQ(IdOf(21, 8), other);
  // The start and completion rows belong to schedule 20 now.
  const auto rows = db().Select("select he_nrpunktu from harmonogram_e where he_naglowekid = :P0 "
                                "order by he_konczacy, he_kolejnosc", {copy});
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows.front().value(0).toInt(), 20);
  EXPECT_EQ(rows.back().value(0).toInt(), 20);
  EXPECT_EQ(ScheduleRangeCount(copy), 1);
}

TEST_F(ScheduleFileTest, BlankLinesAreSkipped) {
  const ScheduleFile file = ParseScheduleFile("HARM_ALL\r\n\r\n0;17;A;0;0;0;0;\r\n   \r\n1;45;1;0;0;0;\r\n\r\n");
  ASSERT_EQ(file.status, ScheduleFile::Status::Ok);
  ASSERT_EQ(file.schedules.size(), 1u);
  EXPECT_EQ(file.schedules[0].elements.size(), 1u);
}

TEST_F(ScheduleFileTest, AMalformedLineIsNamedAndNothingIsTaken) {
  struct Case {
    const char* text;
    ScheduleFile::Status status;
    int line;
  };
  const Case cases[] = {
      {"HARM_2\r\n0;17;A;0;0;0;0;\r\n", ScheduleFile::Status::BadMarker, 0},
      {"HARM_ALL\r\n0;17;A;0;0;0;0\r\n", ScheduleFile::Status::BadLine, 2},       // last ";" missing
      {"HARM_ALL\r\n0;17;A;0;0;0;0;\r\n1;45;1;0;0\r\n", ScheduleFile::Status::BadLine, 3},
      {"HARM_ALL\r\n0;17;A;0;0;0;0;\r\n1;45;x;0;0;0;\r\n", ScheduleFile::Status::BadLine, 3},  // no number
      {"HARM_ALL\r\n0;17;A;0;0;0;0;\r\n2;25:00:00;06:00:00;1;2;0;0;\r\n", ScheduleFile::Status::BadLine, 3},
      {"HARM_ALL\r\n1;45;1;0;0;0;\r\n", ScheduleFile::Status::BadLine, 2},        // before any header
      {"HARM_ALL\r\n0;17;A;0;0;0;0;\r\n7;1;\r\n", ScheduleFile::Status::BadLine, 3},  // unknown record
      {"HARM_1\r\n0;17;A;0;0;0;0;\r\n0;18;B;0;0;0;0;\r\n", ScheduleFile::Status::BadLine, 3},
      {"HARM_ALL\r\n0;17;A;B;0;0;0;0;\r\n", ScheduleFile::Status::BadLine, 2},   // a ";" in the name
  };
  for (const Case& c : cases) {
    const ScheduleFile file = ParseScheduleFile(c.text);
    EXPECT_EQ(file.status, c.status) << c.text;
    EXPECT_EQ(file.badLineNumber, c.line) << c.text;
    EXPECT_TRUE(file.schedules.empty()) << c.text;
  }
  const ScheduleFile named = ParseScheduleFile("HARM_ALL\r\n0;17;A;0;0;0;0;\r\n1;45;1;0;0\r\n");
  EXPECT_EQ(named.badLine, QStringLiteral("1;45;1;0;0"));
}

}  // namespace
