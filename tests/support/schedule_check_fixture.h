#pragma once
// A small schedule-check fixture whose results are known, for the tests of
// the check's statements and of its windows. Monday 2 June 2025:
//
//   group 3 "Obiekt C" (devices 7 and 8), group 5 "Obiekt E" (device 9);
//   patrol schedule 1 of group 3: points 41, 42, 43 five minutes apart, the
//   round point 50 closing it five minutes after the last;
//   device 7: person 45 "Jan Kowalski" on shift 09:50 to 13:00, a correct
//   round at 10:00 and one at 12:00 that misses point 42;
//   device 8: a correct round at 14:00;
//   device 9: a correct round at 10:00 (group 5 has the same schedule);
//   hourly schedule 1 of group 3: point 60 at 11:00 (read 11:03 by device 8,
//   correct) and at 16:00 (missed);
//   loan point 70 of group 3, read at 07:00 (07:03 by device 8, correct) and
//   at 16:00 (missed); the group's loan tolerance 10 minutes.
//
// Exec is any callable taking (SQL text, values).

#include <QDateTime>
#include <QString>
#include <QVariantList>

namespace test_support {

inline QDateTime CheckDay(int hour, int minute) { return QDateTime(QDate(2025, 6, 2), QTime(hour, minute)); }

template <typename Exec>
void FillScheduleCheckFixture(Exec exec) {
  exec("insert into grupa (grupa_id, g_nazwa, g_tryb, g_domyslna_tolerancja) values (3, 'Obiekt C', 0, 2)", {});
  exec("insert into grupa (grupa_id, g_nazwa, g_tryb, g_domyslna_tolerancja) values (5, 'Obiekt E', 0, 2)", {});
  exec("insert into tolerancja (t_grupaid, t_wartosc) values (3, 10)", {});
  for (const auto& [device, group] : {std::pair{7, 3}, {8, 3}, {9, 5}})
    exec("insert into grupa_szcz (gs_czytnik, gs_nazwa, gs_grupa, gs_adres) values (:P0, :P1, :P2, 0)",
         {device, QString("Wartownik %1").arg(device), group});
  for (int group : {3, 5}) {
    for (int version : {1, 999}) {
      const auto point = [&](int code, const char* name, const char* round, int number, const char* loan,
                             const char* person) {
        exec("insert into info (i_kodkarty, i_nazwakarty, i_wersja, i_grupa, i_obchodowy, i_harmonogram, "
             "i_incydent, i_wypozyczeniowy, i_personal, i_kasowanie) "
             "values (:P0, :P1, :P2, :P3, :P4, :P5, 'N', :P6, :P7, 'N')",
             {code, QString::fromUtf8(name), version, group, round, number, loan, person});
      };
      point(50, "Obchód", "T", 1, "N", "N");
      for (int code : {41, 42, 43}) point(code, QString("Punkt %1").arg(code).toUtf8().constData(), "N", 0, "N", "N");
      point(60, "Brama", "N", 0, "N", "N");
      point(70, "Klucze", "N", 120, "T", "N");
      point(45, "Jan Kowalski", "N", 0, "N", "T");
    }
    exec("insert into harmonogram_n (hn_numer, hn_nazwa, hn_grupa, hn_czasobchodow, hn_tolerancja, hn_losowany, "
         "hn_skasowany) values (1, :P0, :P1, 0, 0, 0, 0)",
         {QString("Obchód %1").arg(group), group});
    for (const auto& [point, order, last] : {std::tuple{41, 1, 0}, {42, 2, 0}, {43, 3, 0}, {1, 4, 1}})
      exec("insert into harmonogram_e (he_naglowekid, he_nrpunktu, he_kolejnosc, he_czaspomiedzy, he_tolerancja, "
           "he_konczacy) values ((select max(harmonogram_n_id) from harmonogram_n), :P0, :P1, 5, 0, :P2)",
           {point, order, last});
  }
  exec("insert into harmon_godzin (hg_numer, hg_grupa, hg_nazwa) values (1, 3, 'Godzinowy')", {});
  for (const char* at : {"11:00:00", "16:00:00"})
    exec("insert into harmon_godzin_pkty (hgp_harmonogramid, hgp_aktywny, hgp_numerpunktu, hgp_dzien, hgp_czas, "
         "hgp_tolerancja, hgp_osoba) values ((select max(harmon_godzin_id) from harmon_godzin), 1, 60, 0, :P0, 10, 0)",
         {QString::fromLatin1(at)});
  exec("insert into harmon_wypoz (hw_punktwyp, hw_grupa, hw_typ, hw_coile) values (70, 3, 2, 0)", {});
  for (const char* at : {"07:00:00", "16:00:00"})
    exec("insert into harmon_wypoz_pkty (hwp_harmonogramid, hwp_dzien, hwp_czas) "
         "values ((select max(harmon_wypoz_id) from harmon_wypoz), 0, :P0)",
         {QString::fromLatin1(at)});

  const auto read = [&](int device, int code, const char* at, int indicator) {
    exec("insert into karta (k_wskaznik, k_kodkarty, k_datazdarzenia, k_czaszdarzenia, k_crcznacznika, k_nazwa, "
         "k_czytnik, k_import) values (:P0, :P1, '2025-06-02', :P2, 1, :P3, :P4, 0)",
         {indicator, code, QString::fromLatin1(at), QString("Zdarzenie %1").arg(code), device});
  };
  const auto round = [&](int device, int hour, bool complete) {
    const auto at = [hour](int minute) { return QString("%1:%2:00").arg(hour, 2, 10, QChar('0')).arg(minute, 2, 10, QChar('0')); };
    read(device, 50, at(0).toLatin1().constData(), 0);
    read(device, 41, at(5).toLatin1().constData(), 1);
    if (complete) read(device, 42, at(10).toLatin1().constData(), 1);
    read(device, 43, at(15).toLatin1().constData(), 1);
    read(device, 50, at(20).toLatin1().constData(), 1);
  };
  read(8, 70, "07:03:00", 1);
  read(7, 45, "09:50:00", 0);
  round(7, 10, true);
  round(9, 10, true);
  read(8, 60, "11:03:00", 1);
  round(7, 12, false);
  read(7, 45, "13:00:00", 1);
  round(8, 14, true);
}

}  // namespace test_support
