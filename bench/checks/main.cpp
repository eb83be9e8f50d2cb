// The schedule checks over one month of readings of 50 devices in 5 groups
// (about 150 000 events: patrol rounds with their points, hourly points,
// loan points and personal cards), each timed against the server's own pass
// over the same period's KARTA rows (a count with the same period
// condition, so that nothing is decoded in the client), in the same database
// and run. Every checking procedure is timed, the personal-card and shift
// procedures too, and the statement the criteria dialog builds for all
// patrol and all hourly schedules of a group, opened through the result
// window's query (the data module's procHarmon, every row fetched and its
// calculated fields computed). Prints each time and its ratio to the scan;
// the goals: the patrol check of all groups within 40 times the scan, the
// hourly check of all groups within 10 times.
//
//   bench_checks [rounds]      (default 3 rounds; best of the rounds)
//
// BENCH_DB=<path> creates the database there and keeps it, for a look at the
// data afterwards.
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTime>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "data/dm.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/script.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/fbclient/firebird_setup.h"
#include "reports/schedule_check.h"

using namespace platform::db;

namespace {

constexpr int kGroups = 5;
constexpr int kDevicesPerGroup = 10;
constexpr int kDays = 30;
const QDate kFirstDay(2025, 6, 1);

// Point codes, the same in every group.
constexpr int kDayRoundPoint = 50;    // starts and ends rounds of schedule 1 (a device slot)
constexpr int kNightRoundPoint = 51;  // starts and ends rounds of schedule 17 (database only)
constexpr int kDayPointsFrom = 32;    // 32..37: schedule 1
constexpr int kNightPointsFrom = 38;  // 38..43: schedule 17
constexpr int kIncidentPoint = 44;
constexpr int kHourlyPointsFrom = 60;  // 60..62
constexpr int kLoanPointsFrom = 70;    // 70..71
constexpr int kPersonsFrom = 80;       // 80..84

class Inserter {
 public:
  Inserter(Transaction& t, const char* sql) : s_(t) { s_.Prepare(QByteArray(sql)); }
  void operator()(const QVariantList& values) {
    s_.ClearParams();
    s_.BindList(values);
    s_.Execute();
  }

 private:
  Statement s_;
};

// Groups with their descriptions, schedules, validity ranges, hourly and
// loan schedules, and the devices' month of readings, device after device
// (as read-outs store them).
int FillDatabase(Connection& c) {
  Transaction t(c);
  Inserter group(t, "insert into grupa (grupa_id, g_nazwa, g_tryb, g_domyslna_tolerancja) "
                    "values (?, ?, 0, 2)");
  Inserter device(t, "insert into grupa_szcz (gs_czytnik, gs_nazwa, gs_grupa, gs_adres) "
                     "values (?, ?, ?, 0)");
  Inserter info(t, "insert into info (i_kodkarty, i_nazwakarty, i_wersja, i_grupa, i_obchodowy, "
                   "i_harmonogram, i_incydent, i_wypozyczeniowy, i_personal, i_kasowanie) "
                   "values (?, ?, 1, ?, ?, ?, ?, ?, ?, 'N')");
  Inserter header(t, "insert into harmonogram_n (harmonogram_n_id, hn_numer, hn_nazwa, hn_grupa, "
                     "hn_czasobchodow, hn_tolerancja, hn_losowany, hn_skasowany) "
                     "values (?, ?, ?, ?, ?, ?, 0, ?)");
  Inserter element(t, "insert into harmonogram_e (he_naglowekid, he_nrpunktu, he_kolejnosc, "
                      "he_czaspomiedzy, he_tolerancja, he_konczacy) values (?, ?, ?, ?, ?, ?)");
  Inserter range(t, "insert into zakresy (z_harmonogramid, z_godzinaod, z_godzinado, z_dzienod, "
                    "z_dziendo, z_tol_rozpoczecia, z_tol_zakonczenia) values (?, ?, ?, ?, ?, 10, 10)");
  Inserter hourly(t, "insert into harmon_godzin (harmon_godzin_id, hg_numer, hg_grupa, hg_nazwa) "
                     "values (?, 1, ?, ?)");
  Inserter hourlyEntry(t, "insert into harmon_godzin_pkty (hgp_harmonogramid, hgp_aktywny, "
                          "hgp_numerpunktu, hgp_dzien, hgp_czas, hgp_tolerancja, hgp_osoba) "
                          "values (?, 1, ?, ?, ?, 10, 0)");
  Inserter loan(t, "insert into harmon_wypoz (harmon_wypoz_id, hw_punktwyp, hw_grupa, hw_typ, "
                   "hw_coile) values (?, ?, ?, 2, 0)");
  Inserter loanTime(t, "insert into harmon_wypoz_pkty (hwp_harmonogramid, hwp_dzien, hwp_czas) "
                       "values (?, 0, ?)");
  Inserter tolerance(t, "insert into tolerancja (t_grupaid, t_wartosc) values (?, 15)");
  Inserter event(t, "insert into karta (k_wskaznik, k_kodkarty, k_datazdarzenia, k_czaszdarzenia, "
                    "k_crcznacznika, k_nazwa, k_czytnik, k_import) values (?, ?, ?, ?, 1, ?, ?, 0)");

  int headerId = 0, loanId = 0, events = 0;
  for (int g = 1; g <= kGroups; ++g) {
    group({g, QString("Grupa %1").arg(g)});
    tolerance({g});
    const auto describe = [&](int code, const QString& name, const char* round, int number,
                              const char* incident, const char* loanPoint, const char* person) {
      info({code, name, g, round, number, incident, loanPoint, person});
    };
    describe(kDayRoundPoint, "Obchod dzienny", "T", 1, "N", "N", "N");
    describe(kNightRoundPoint, "Obchod nocny", "T", 17, "N", "N", "N");
    for (int p = kDayPointsFrom; p < kNightPointsFrom + 6; ++p)
      describe(p, QString("Punkt %1").arg(p), "N", 0, "N", "N", "N");
    describe(kIncidentPoint, "Incydent", "N", 0, "T", "N", "N");
    for (int p = kHourlyPointsFrom; p < kHourlyPointsFrom + 3; ++p)
      describe(p, QString("Godzinowy %1").arg(p), "N", 0, "N", "N", "N");
    for (int p = kLoanPointsFrom; p < kLoanPointsFrom + 2; ++p)
      describe(p, QString("Klucze %1").arg(p), "N", 120, "N", "T", "N");
    for (int p = kPersonsFrom; p < kPersonsFrom + 5; ++p)
      describe(p, QString("Osoba %1").arg(p), "N", 0, "N", "N", "T");
    describe(46, "Punkt poza obchodami", "N", 0, "N", "N", "N");

    // Slots 1 to 16 (2 to 16 blank) and schedule 17 with its own interval.
    for (int number = 1; number <= 17; ++number) {
      const bool used = number == 1 || number == 17;
      header({++headerId, number, used ? QString("Obchod %1").arg(number) : QString(21, '.'), g,
              number == 17 ? 60 : 0, number == 17 ? 10 : 0, used ? 0 : 1});
      if (number == 1) {
        for (int i = 0; i < 6; ++i) element({headerId, kDayPointsFrom + i, i + 1, 5, 0, 0});
        element({headerId, 1, 7, 5, 0, 1});
        for (int day = 33; day <= 37; ++day)  // Monday to Friday, 06:00 to 22:00
          range({headerId, QTime(6, 0), QTime(22, 0), day, day});
      } else if (number == 17) {
        for (int i = 0; i < 6; ++i) element({headerId, kNightPointsFrom + i, i + 1, 4, 3, 0});
        element({headerId, 17, 7, 4, 3, 1});
        for (int day = 32; day <= 38; ++day)  // every night, 22:00 to 06:00 of the next day
          range({headerId, QTime(22, 0), QTime(6, 0), day, day == 38 ? 32 : day + 1});
      }
    }
    hourly({g, g, QString("Godzinowy grupy %1").arg(g)});
    for (int p = 0; p < 3; ++p)
      for (int h = 0; h < 24; h += 2) hourlyEntry({g, kHourlyPointsFrom + p, 0, QTime(h, 2 * p)});
    hourlyEntry({g, kHourlyPointsFrom, 33, QTime(13, 30)});  // Mondays
    hourlyEntry({g, kHourlyPointsFrom + 1, 15, QTime(9, 0)});  // the 15th
    for (int p = 0; p < 2; ++p) {
      loan({++loanId, kLoanPointsFrom + p, g});
      loanTime({loanId, QTime(7, 0)});
      loanTime({loanId, QTime(19, 0)});
    }

    for (int d = 1; d <= kDevicesPerGroup; ++d) {
      const int number = g * 100 + d;
      device({number, QString("Rejestrator %1").arg(number), g});
      for (int dayIndex = 0; dayIndex < kDays; ++dayIndex) {
        const QDate day = kFirstDay.addDays(dayIndex);
        const auto read = [&](int indicator, int code, QTime time, const char* name) {
          event({indicator, code, day, time, name, number});
          ++events;
        };
        const int person = kPersonsFrom + d % 5;
        read(0, person, QTime(5, 50), "Osoba");
        // Night rounds of schedule 17, points 4 to 6 minutes apart.
        for (int r = 0; r < 2; ++r) {
          QTime at = QTime(0, 30).addSecs((r * 90 + d) * 60);
          read(0, kNightRoundPoint, at, "Obchod nocny");
          for (int p = 0; p < 6; ++p) {
            at = at.addSecs((4 + (p * d + r) % 3) * 60);
            read(1, kNightPointsFrom + p, at, "Punkt");
          }
          read(1, kNightRoundPoint, at.addSecs(240), "Obchod nocny");
        }
        // Hourly readings, now and then outside their tolerance.
        for (int h = 0; h < 24; h += 2)
          read(1, kHourlyPointsFrom + d % 3,
               QTime(h, 0).addSecs((2 * (d % 3) + (h * d) % 23 - 4) * 60), "Godzinowy");
        // Each loan point is lent twice a day, to a device chosen by the day
        // (now and then for too long), and read at the times its schedule
        // expects by another device.
        for (int p = 0; p < 2; ++p) {
          const int loanPoint = kLoanPointsFrom + p;
          if (d == (dayIndex + 5 * p) % kDevicesPerGroup + 1) {
            read(0, loanPoint, QTime(9, 10 * p), "Klucze wydane");
            read(1, loanPoint, QTime(11, 30 + 10 * p), "Klucze zwrocone");
          }
          if (d == (dayIndex + 5 * p + 3) % kDevicesPerGroup + 1) {
            read(0, loanPoint, QTime(14, 0), "Klucze wydane");
            read(1, loanPoint, QTime(dayIndex % 7 == 0 ? 16 : 15, 45), "Klucze zwrocone");
          }
          if (d == (dayIndex + 5 * p + 7) % kDevicesPerGroup + 1) {
            read(1, loanPoint, QTime(7, 3), "Klucze");
            read(1, loanPoint, QTime(19, dayIndex % 5 == 0 ? 40 : 5), "Klucze");
          }
        }
        read(1, 9, QTime(12, 0).addSecs(d * 60), "Zdarzenie systemowe");
        // Day rounds of schedule 1, sometimes missing a point or meeting an incident.
        for (int r = 0; r < 8; ++r) {
          QTime at = QTime(6, 10).addSecs((r * 115 + d) * 60);
          read(0, kDayRoundPoint, at, "Obchod dzienny");
          for (int p = 0; p < 6; ++p) {
            const int code = kDayPointsFrom + p;
            if ((code + r + d + day.day()) % 17 != 0) {
              at = at.addSecs((3 + (code * d + r) % 5) * 60);
              read(1, code, at, "Punkt");
            }
            if ((code + r * d) % 23 == 0) {
              at = at.addSecs(60);
              read(1, kIncidentPoint, at, "Incydent");
            }
          }
          read(1, kDayRoundPoint, at.addSecs(300), "Obchod dzienny");
        }
        // Between the day rounds: system events and a point of no schedule.
        const int between[] = {3, 16, 46, 46, 18};
        for (int r = 0; r < 5; ++r)
          read(1, between[r], QTime(7, 0).addSecs((r * 115 + d) * 60), "Inne zdarzenie");
        read(1, person, QTime(22, 10), "Osoba");
      }
    }
  }
  t.Commit();
  return events;
}

QDateTime PeriodStart() { return QDateTime(kFirstDay, QTime(0, 0), Qt::UTC); }
QDateTime PeriodEnd() { return QDateTime(kFirstDay.addDays(kDays - 1), QTime(23, 59, 59), Qt::UTC); }

// Runs a statement with the period bound as :PDATAOD and :PDATADO and
// fetches every row; returns the seconds taken and the rows seen. The scan
// binds dates, the checks the period's first and last moment.
double TimeSelect(Connection& c, const QByteArray& sql, bool dates, int* rows) {
  Transaction t(c);
  Statement s(t);
  QElapsedTimer timer;
  timer.start();
  s.Prepare(sql);
  s.Bind("PDATAOD", dates ? QVariant(kFirstDay) : QVariant(PeriodStart()));
  s.Bind("PDATADO", dates ? QVariant(kFirstDay.addDays(kDays - 1)) : QVariant(PeriodEnd()));
  s.Execute();
  int count = 0;
  while (s.Fetch()) ++count;
  const double seconds = timer.nsecsElapsed() / 1e9;
  t.Commit();
  *rows = count;
  return seconds;
}

// The dialog's statement for all patrol and all hourly schedules of a group,
// opened as the result window opens it.
double TimeResultWindow(int group, int* rows) {
  reports::ScheduleCheckChoice choice;
  choice.devices = reports::DeviceChoice::Group;
  choice.groupId = group;
  choice.from = PeriodStart();
  choice.to = PeriodEnd();
  const reports::ScheduleCheck check = reports::ScheduleCheckSql(choice);
  QElapsedTimer timer;
  timer.start();
  reports::ClearScheduleCounters(dm->procHarmon);
  reports::OpenScheduleCheck(dm->procHarmon, check);
  if (!dm->procHarmon.IsEmpty()) dm->procHarmon.Last();
  reports::HourlyCorrectCount(dm->procHarmon);
  const double seconds = timer.nsecsElapsed() / 1e9;
  *rows = dm->procHarmon.RecordCount();
  dm->procHarmon.Close();
  dm->trDORNIK.Commit();
  return seconds;
}

struct Measured {
  const char* name;
  // One statement per repeat (1 to repeats): the group, device or person it is for.
  std::function<QByteArray(int)> sql;
  int repeats = 1;
  double goal = 0;  // times the scan, 0 for none
  bool window = false;
  double best = 1e30;
  int rows = 0;
};

QByteArray N(int value) { return QByteArray::number(value); }
int FirstDevice(int group) { return group * 100 + 1; }

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const QString programDir = QCoreApplication::applicationDirPath();
  QString error;
  if (!platform::fbclient::SetUpFirebird(programDir, &error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  QTemporaryDir dir;
  try {
    Connection c;
    const QString keep = qEnvironmentVariable("BENCH_DB");
    const QString path = keep.isEmpty() ? dir.filePath("checks.fdb") : keep;
    c.Create({path, "SYSDBA", "masterkey"});
    {
      Transaction t(c);
      RunScriptList(t, programDir + "/sql/create.list");
      t.Commit();
    }
    QElapsedTimer fill;
    fill.start();
    const int events = FillDatabase(c);
    std::printf("%d events of %d devices in %d groups stored in %.1f s\n", events,
                kGroups * kDevicesPerGroup, kGroups, fill.nsecsElapsed() / 1e9);

    Tdm module;
    module.dbDORNIK.SetDatabaseName(path);
    module.dbDORNIK.Params() = {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=masterkey"),
                                QStringLiteral("lc_ctype=WIN1250")};
    module.dbDORNIK.Connect();

    const auto fixed = [](const char* sql) { return [sql](int) { return QByteArray(sql); }; };
    std::vector<Measured> measured = {
        {"server scan of KARTA (count)",
         fixed("select count(*) from karta where k_datazdarzenia between :PDATAOD and :PDATADO")},
        {"HARMONOGRAM_WSZYSTKIE", fixed("select * from harmonogram_wszystkie(:PDATAOD, :PDATADO, -1)"), 1, 40},
        {"HARMONOGRAM_GRUPA (each group)",
         [](int g) { return "select * from harmonogram_grupa(:PDATAOD, :PDATADO, " + N(g) + ", -1)"; }, kGroups},
        {"HARMONOGRAMY_CZYTNIK (a device of each group)",
         [](int g) {
           return "select * from harmonogramy_czytnik(" + N(FirstDevice(g)) + ", :PDATAOD, :PDATADO, -1)";
         },
         kGroups},
        {"HARM_GODZINOWE_BLEDY_ORDER",
         fixed("select * from harm_godzinowe_bledy_order(:PDATAOD, :PDATADO, -1, -1, -1)"), 1, 10},
        {"HARM_GODZINOWE_BLEDY_CZYTN_ORD (a device of each group)",
         [](int g) {
           return "select * from harm_godzinowe_bledy_czytn_ord(:PDATAOD, :PDATADO, " + N(FirstDevice(g)) +
                  ", -1, -1)";
         },
         kGroups},
        {"WYPOZYCZENIA_GRUPA (each group)",
         [](int g) { return "select * from wypozyczenia_grupa(:PDATAOD, :PDATADO, 0, " + N(g) + ")"; }, kGroups},
        {"HARM_WYPOZ_BLEDY_ORDER", fixed("select * from harm_wypoz_bledy_order(:PDATAOD, :PDATADO, -1, -1, -1)")},
        {"PERSONAL_CZYTNIK (a device of each group)",
         [](int g) {
           return "select * from personal_czytnik(" + N(kPersonsFrom + 1) + ", " + N(FirstDevice(g)) +
                  ", :PDATAOD, :PDATADO)";
         },
         kGroups},
        {"PERSONAL_GRUPA (each group)",
         [](int g) {
           return "select * from personal_grupa(" + N(kPersonsFrom + 1) + ", " + N(g) + ", :PDATAOD, :PDATADO)";
         },
         kGroups},
        {"PERSONAL_GRUPA2 (each group)",
         [](int g) {
           return "select * from personal_grupa2(" + N(kPersonsFrom + 1) + ", " + N(g) + ", :PDATAOD, :PDATADO)";
         },
         kGroups},
        {"ZMIANY_STRAZNIKA (each group)",
         [](int g) {
           return "select * from zmiany_straznika(" + N(g) + ", " + N(kPersonsFrom + 1) + ", :PDATAOD, :PDATADO)";
         },
         kGroups},
        {"result window: patrol + hourly of group 1", {}, 1, 0, true},
    };
    for (int round = 0; round < rounds; ++round) {
      for (Measured& m : measured) {
        double seconds = 0;
        int rows = 0;
        for (int r = 1; r <= m.repeats; ++r) {
          int n = 0;
          seconds += m.window ? TimeResultWindow(r, &n) : TimeSelect(c, m.sql(r), &m == &measured.front(), &n);
          rows += n;
        }
        m.best = std::min(m.best, seconds);
        m.rows = rows;
      }
    }
    const double scan = measured.front().best;
    bool met = true;
    for (const Measured& m : measured) {
      const double ratio = m.best / scan;
      std::printf("%-54s %8.3f s  %7d rows  %7.1f x scan", m.name, m.best, m.rows, ratio);
      if (m.goal > 0) {
        std::printf("  (goal %.0f: %s)", m.goal, ratio <= m.goal ? "met" : "NOT met");
        met = met && ratio <= m.goal;
      }
      std::printf("\n");
    }
    std::printf("goals (patrol of all groups within 40 x scan, hourly within 10 x): %s\n", met ? "met" : "NOT met");
    module.dbDORNIK.Disconnect();
    if (keep.isEmpty())
      c.Drop();
    else
      c.Close();
  } catch (const DbError& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.message()));
    return 1;
  }
  return 0;
}
