// The patrol checks against a reference: tests/fixtures/check_patrol_reference.sql
// holds the patrol procedures in their earlier, slower form. On a generated
// fortnight of rounds (late, early, missed, repeated and out-of-order points,
// interrupted rounds, rounds ended on another schedule's point, starts of a
// round point that names no schedule, incidents,
// system events, blanked schedules, ranges by weekday and by day of the
// month, schedules with and without an interval) every procedure the program
// calls must return the same rows, every column, as the reference, and leave
// the same scratch rows behind.
#include <QFile>
#include <QStringList>
#include <cstdint>

#include "check_fixture.h"
#include "platform/db/script.h"
#include "platform/db/statement.h"

namespace checks {
namespace {

using Lines = std::vector<std::string>;

constexpr int kDays = 14;

// A small deterministic generator: the fixture is the same on every run.
class Dice {
 public:
  int operator()(int n) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((state_ >> 33) % static_cast<std::uint64_t>(n));
  }

 private:
  std::uint64_t state_ = 20250602;
};

struct Plan {
  int roundPoint;
  std::vector<int> points;  // the schedule's elements in order
};

class PatrolReferenceTest : public CheckTest {
 protected:
  void SetUp() override {
    CheckTest::SetUp();
    for (int g = 1; g <= 2; ++g) Fill(g);
    // A device also listed in the second group goes by its first one.
    Device(102, 2);
  }

  void Fill(int g) {
    Group(g, g == 1 ? 2 : 4);
    Point(g, 50, Kind::Round, 1, "Obchod dzienny");
    Point(g, 51, Kind::Round, 17, "Obchod nocny");
    Point(g, 52, Kind::Round, 18, "Obchod bez zakresow");
    Point(g, 53, Kind::Round, 19, "Obchod skasowany");
    for (int p = 32; p <= 43; ++p) Point(g, p);
    Point(g, 44, Kind::Incident, 0, "Incydent");
    Point(g, 46, Kind::Plain, 0, "Poza obchodami");
    Point(g, 80, Kind::Person, 0, "Osoba");

    const int day = Schedule(g, 1);
    for (int i = 0; i < 4; ++i) Element(day, 32 + i, i + 1, 3);
    Element(day, 1, 5, 4, 0, 1);
    for (int wd = 33; wd <= 37; ++wd) Range(day, wd, "06:00", wd, "20:00", 10, 15);

    const int night = Schedule(g, 17, 60, 10);
    Element(night, 36, 1, 4, 2);
    Element(night, 37, 2, 5, 1);
    Element(night, 36, 3, 3, 0);  // the same point twice
    Element(night, 38, 4, 0, 0);
    Element(night, 39, 5, 6, 3);
    Element(night, 17, 6, 5, 2, 1);
    for (int wd = 32; wd <= 38; ++wd) Range(night, wd, "20:00", wd == 38 ? 32 : wd + 1, "06:00", 5, 5);
    Range(night, 7, "08:00", 8, "12:00", 30, 0);

    const int free = Schedule(g, 18, 45, 5);
    Element(free, 40, 1, 2, 1);
    Element(free, 41, 2, 0, 0);
    Element(free, 42, 3, 2, 1);
    Element(free, 43, 4, 9, 1);  // described in group 1 only below
    Schedule(g, 19, 0, 0, true);
    if (g == 2) db().Exec("delete from info where i_grupa = 2 and i_kodkarty = 43");
    // A round point that names no schedule: its starts start no round here,
    // yet they end the group's rounds for the interval between rounds.
    if (g == 2) Point(g, 54, Kind::Round, 0, "Obchod bez harmonogramu");

    for (int d = 1; d <= 3; ++d) Device(g * 100 + d, g);
  }

  // A fortnight of each device's readings: rounds one after another with
  // random faults, stored device after device as read-outs store them.
  void Readings() {
    const std::vector<Plan> plans = {
        {50, {32, 33, 34, 35}}, {51, {36, 37, 36, 38, 39}}, {52, {40, 41, 42, 43}}, {53, {40, 41}}};
    platform::db::Statement s(db().transaction());
    s.Prepare(QByteArray("insert into karta (k_wskaznik, k_kodkarty, k_datazdarzenia, k_czaszdarzenia, "
              "k_crcznacznika, k_nazwa, k_czytnik, k_import) values (?, ?, ?, ?, 1, ?, ?, 0)"));
    Dice dice;
    for (int device : {101, 102, 103, 201, 202, 203}) {
      QDateTime at = At(1, 0, 5 + dice(40));
      const QDateTime end = At(1 + kDays, 0, 0);
      const auto read = [&](int indicator, int code) {
        s.ClearParams();
        s.BindList({indicator, code, at.date(), at.time(), QString("Zdarzenie %1").arg(code), device});
        s.Execute();
      };
      const auto step = [&](int minutes) { at = at.addSecs(60 * minutes + dice(50)); };
      while (at < end) {
        const int kind = dice(20);
        const Plan& plan = plans[kind < 8 ? 0 : kind < 14 ? 1 : kind < 19 ? 2 : 3];
        read(0, plan.roundPoint);
        std::vector<int> points = plan.points;
        if (dice(6) == 0) std::swap(points[dice(points.size())], points[dice(points.size())]);
        for (int p : points) {
          const int fault = dice(20);
          if (fault == 0) continue;  // missed
          step(fault == 1 ? 12 : fault == 2 ? 0 : 1 + dice(6));
          read(fault == 3 ? 0 : 1, p);
          if (fault == 4) read(1, p);  // read twice
          if (fault == 5) { step(1); read(1, 44); }
          if (fault == 6) { step(1); read(1, dice(2) ? 46 : 9); }
          if (fault == 7) { step(1); read(1, dice(2) ? 16 : 5); }
          if (fault == 8) { step(1); read(0, 80); }
          if (fault == 9) { step(1); read(0, 54); }
        }
        step(2 + dice(7));
        const int close = dice(12);
        if (close == 0) {
          // interrupted: the next start closes it
        } else if (close == 1) {
          read(1, plans[dice(4)].roundPoint);  // ended on another schedule's point
        } else {
          read(1, plan.roundPoint);
          if (close == 2) { step(1); read(1, plan.roundPoint); }  // ended twice
        }
        step(dice(5) == 0 ? 5 : 30 + dice(120));
        if (dice(15) == 0) step(60 * (6 + dice(12)));
      }
    }
    db().transaction().Commit();
  }

  // Every column of every row of the procedures the program calls, then the
  // scratch tables they leave, each row tagged with the statement it is of.
  Lines Results() {
    const QStringList columns = {"PUNKT", "NAZWA_PUNKTU", "STATUS", "DATA_ZDARZENIA",
                                 "CZAS_ZDARZENIA", "NR_HARMONOGR", "ID_HARMONOGR",
                                 "NAZWA_HARMONOGR", "CZYTNIK_NO", "CZYTNIK_NAZWA", "NR_OBCHODU",
                                 "NAZWA_OBCHODU", "ZAKRES_OD", "ZAKRES_DO", "WIELOKROTNY",
                                 "GRANICZNY", "SPOZNIENIE", "POCZATEKID"};
    QStringList numbered = columns;
    numbered << "NR_KOLEJNY";
    const QStringList scratch = {"PUNKT", "NAZWA_PUNKTU", "STATUS", "SPOZNIENIE",
                                 "DATA_ZDARZENIA", "CZAS_ZDARZENIA", "KOLEJNOSC", "WIELOKROTNY"};
    Lines out;
    const auto add = [&](const QByteArray& sql, const QVariantList& values, const QStringList& c) {
      out.push_back("== " + sql.toStdString());
      for (std::string& line : Rows(sql, values, c)) out.push_back(std::move(line));
      for (std::string& line :
           Rows("select * from sys_punkty_obchodu order by kolejnosc, punkt, data_zdarzenia, "
                "czas_zdarzenia, status",
                {}, scratch))
        out.push_back("scratch " + line);
      for (std::string& line : Rows("select * from pomocnicza order by punkt, ile_razy", {},
                                    {"PUNKT", "ILE_RAZY"}))
        out.push_back("counts " + line);
    };
    const QDateTime from = At(1, 0, 0), to = At(kDays, 23, 59);
    for (int number : {-1, 1, 17, 18})
      add("select * from harmonogram_wszystkie(:P0, :P1, :P2)", {from, to, number}, numbered);
    for (int g : {1, 2})
      add("select * from harmonogram_grupa(:P0, :P1, :P2, -1)", {from, to, g}, numbered);
    // A period that starts and ends inside rounds.
    add("select * from harmonogram_grupa(:P0, :P1, 1, 17)", {At(3, 7, 13), At(9, 21, 47)},
        numbered);
    for (int device : {101, 102, 103, 201, 202, 203}) {
      add("select * from harmonogramy_czytnik(:P0, :P1, :P2, -1)", {device, from, to}, numbered);
      add("select * from harmonogramy_zakresy(:P0, :P1, :P2)", {device, At(2, 5, 0), At(8, 23, 0)},
          columns);
    }
    return out;
  }
};

TEST_F(PatrolReferenceTest, RowsEqualThoseOfTheReferenceProcedures) {
  Readings();
  const Lines current = Results();

  QFile file(QStringLiteral(TORMIC_SOURCE_DIR "/tests/fixtures/check_patrol_reference.sql"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // A fresh attachment, so that the procedures in use can be replaced.
  db().Close();
  db().Reopen();
  platform::db::RunScript(db().transaction(), file.readAll(),
                          QStringLiteral("check_patrol_reference.sql"));
  db().transaction().Commit();
  db().Close();
  db().Reopen();
  const Lines reference = Results();

  // The fixture is rich enough to exercise what the checks tell apart.
  std::string all;
  for (const std::string& line : reference) all += line + '\n';
  for (const char* status : {" P ", " OZ ", " OW ", " OS ", " X ", " XI ", " Y "})
    EXPECT_NE(all.find(status), std::string::npos) << status;
  EXPECT_GT(reference.size(), 3000u);

  ASSERT_EQ(current.size(), reference.size());
  for (size_t i = 0; i < current.size(); ++i) ASSERT_EQ(current[i], reference[i]) << "row " << i;
}

}  // namespace
}  // namespace checks
