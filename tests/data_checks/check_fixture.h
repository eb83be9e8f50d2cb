#pragma once
// Small check fixtures in a real database: groups, devices, point
// descriptions, schedules, ranges and readings, and the rows the checking
// procedures return for them.

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <string>
#include <vector>

#include "support/db_fixture.h"

namespace checks {

// A moment of the test month (June 2025; 1 June is a Sunday, 2 June a Monday).
inline QDateTime At(int day, int hour, int minute) {
  return QDateTime(QDate(2025, 6, day), QTime(hour, minute), Qt::UTC);
}
inline QDateTime At(int day, const char* hhmm) {
  return QDateTime(QDate(2025, 6, day), QTime::fromString(hhmm, "hh:mm"), Qt::UTC);
}

enum class Kind { Plain, Round, Incident, Loan, Person };

class CheckTest : public testsupport::DbTest {
 protected:
  void Group(int id, int tolerance = 2, int mode = 0) {
    db().Exec("insert into grupa (grupa_id, g_nazwa, g_tryb, g_domyslna_tolerancja) "
              "values (:P0, :P1, :P2, :P3)",
              {id, QString("Grupa %1").arg(id), mode, tolerance});
  }
  void Device(int number, int group) {
    db().Exec("insert into grupa_szcz (gs_czytnik, gs_nazwa, gs_grupa, gs_adres) "
              "values (:P0, :P1, :P2, 0)",
              {number, QString("Rejestrator %1").arg(number), group});
  }
  // A stored (version 1) description. number: the schedule of a round point,
  // the maximum loan time (minutes) of a loan point.
  void Point(int group, int code, Kind kind = Kind::Plain, int number = 0,
             const QString& name = {}) {
    const auto flag = [&](Kind k) { return QString(kind == k ? "T" : "N"); };
    db().Exec("insert into info (i_kodkarty, i_nazwakarty, i_wersja, i_grupa, i_obchodowy, "
              "i_harmonogram, i_incydent, i_wypozyczeniowy, i_personal, i_kasowanie) "
              "values (:P0, :P1, 1, :P2, :P3, :P4, :P5, :P6, :P7, 'N')",
              {code, name.isEmpty() ? QString("Punkt %1").arg(code) : name, group,
               flag(Kind::Round), number, flag(Kind::Incident), flag(Kind::Loan),
               flag(Kind::Person)});
  }
  // A patrol schedule header; returns its id.
  int Schedule(int group, int number, int interval = 0, int tolerance = 0, bool blanked = false,
               const QString& name = {}) {
    db().Exec("insert into harmonogram_n (hn_numer, hn_nazwa, hn_grupa, hn_czasobchodow, "
              "hn_tolerancja, hn_losowany, hn_skasowany) values (:P0, :P1, :P2, :P3, :P4, 0, :P5)",
              {number, name.isEmpty() ? QString("Obchod %1").arg(number) : name, group, interval,
               tolerance, blanked ? 1 : 0});
    return db().Value("select max(harmonogram_n_id) from harmonogram_n").toInt();
  }
  // Element rows: kind 0 a point, 1 the round-completion row.
  void Element(int schedule, int point, int order, int minutes, int tolerance = 0, int kind = 0) {
    db().Exec("insert into harmonogram_e (he_naglowekid, he_nrpunktu, he_kolejnosc, "
              "he_czaspomiedzy, he_tolerancja, he_konczacy) values (:P0, :P1, :P2, :P3, :P4, :P5)",
              {schedule, point, order, minutes, tolerance, kind});
  }
  void Range(int schedule, int dayFrom, const char* from, int dayTo, const char* to,
             int startTolerance = 0, int endTolerance = 0) {
    db().Exec("insert into zakresy (z_harmonogramid, z_godzinaod, z_godzinado, z_dzienod, "
              "z_dziendo, z_tol_rozpoczecia, z_tol_zakonczenia) "
              "values (:P0, :P1, :P2, :P3, :P4, :P5, :P6)",
              {schedule, QTime::fromString(from, "hh:mm"), QTime::fromString(to, "hh:mm"), dayFrom,
               dayTo, startTolerance, endTolerance});
  }
  // A reading; returns its KARTA_ID.
  int Read(int device, int code, const QDateTime& at, int indicator = 1, const QString& name = {}) {
    db().Exec("insert into karta (k_wskaznik, k_kodkarty, k_datazdarzenia, k_czaszdarzenia, "
              "k_crcznacznika, k_nazwa, k_czytnik, k_import) "
              "values (:P0, :P1, :P2, :P3, 1, :P4, :P5, 0)",
              {indicator, code, at.date(), at.time(),
               name.isEmpty() ? QString("Zdarzenie %1").arg(code) : name, device});
    return db().Value("select max(karta_id) from karta").toInt();
  }

  // Rows of a select, each as the listed columns' values joined by blanks
  // (null as "-", dates "yyyy-MM-dd", times "hh:mm", moments "dd hh:mm").
  std::vector<std::string> Rows(const QByteArray& sql, const QVariantList& values,
                                const QStringList& columns) {
    std::vector<std::string> out;
    for (const auto& row : db().Select(sql, values)) {
      QStringList parts;
      for (const QString& c : columns) parts << Text(row.value(c));
      out.push_back(parts.join(' ').toStdString());
    }
    return out;
  }

  static QString Text(const QVariant& v) {
    if (v.isNull()) return "-";
    switch (v.typeId()) {
      case QMetaType::QDate: return v.toDate().toString("yyyy-MM-dd");
      case QMetaType::QTime: return v.toTime().toString("hh:mm");
      case QMetaType::QDateTime: return v.toDateTime().toString("dd hh:mm");
      case QMetaType::QByteArray: return QString::fromLatin1(v.toByteArray()).trimmed();
      default: return v.toString();
    }
  }
};

}  // namespace checks
