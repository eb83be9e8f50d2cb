// The description editor's writes: roles with their card and status rows in
// every version, deletion marks, names, the blank set of a new group and the
// restores, against a real database.
#include "data/descriptions.h"

#include <gtest/gtest.h>

#include "data/current_group.h"
#include "data/dm.h"
#include "data/sql_helpers.h"
#include "platform/db/db_error.h"
#include "support/data_module_fixture.h"

namespace {

using data::PointRole;

class DescriptionsTest : public testsupport::DataModuleTest {
 protected:
  void SetUp() override {
    DataModuleTest::SetUp();
    AddGroup(7, "Obiekt", 0);
    AddGroup(8, "Inny", 0);
    for (int version : {1, 999}) AddPoint(7, version, 40, "Brama");
    AddPoint(8, 999, 40, "Brama obca");
    data::SetCurrentGroup(7);
  }
  int Count(const QByteArray& sql, const QVariantList& values = {}) { return db().Value(sql, values).toInt(); }
  static QString Text(const char* sql, const QVariantList& values = {}) {
    return data::SelectValue(QString::fromLatin1(sql), values);
  }
  // The flags and schedule value of every version of point 40 of group 7,
  // as "PERSONAL OBCHODOWY INICJUJACY INCYDENT WYPOZYCZENIOWY KASOWANIE HARMONOGRAM".
  QStringList Rows() {
    QStringList rows;
    for (const auto& row : db().Select("select i_personal || i_obchodowy || i_inicjujacy || i_incydent || "
                                       "i_wypozyczeniowy || i_kasowanie || ' ' || i_harmonogram from info "
                                       "where i_grupa = 7 and i_kodkarty = 40 order by i_wersja"))
      rows << row.value(0).toString();
    return rows;
  }
  int Cards() { return Count("select count(*) from infopersonal where ip_karta = 40 and ip_czytnik = 7"); }
  QString Statuses() {
    QStringList s;
    for (const auto& row : db().Select("select sp_status || ':' || sp_maxczas from status_punktu where "
                                       "sp_punkt = 40 and sp_grupa = 7 order by sp_status"))
      s << row.value(0).toString();
    return s.join(",");
  }
};

TEST_F(DescriptionsTest, ARoleChangeWritesEveryVersionAndReplacesTheRowsOfTheRoleItLeaves) {
  struct Step {
    PointRole role;
    int value;
    QString flags;
    int cards;
    QString statuses;
  } steps[] = {
      {PointRole::Personal, 0, "TNNNNN 0", 1, ""},
      {PointRole::Incident, 0, "NNNTNN 0", 0, "1:0"},
      {PointRole::Loan, 90, "NNNNTN 90", 0, "2:90"},
      {PointRole::Patrol, 5, "NTNNNN 5", 0, ""},
      {PointRole::Personal, 0, "TNNNNN 0", 1, ""},
      {PointRole::Personal, 0, "TNNNNN 0", 1, ""},  // set again: still one card
      {PointRole::Initiating, 7, "NNTNNN 0", 0, ""},
      {PointRole::Loan, 60, "NNNNTN 60", 0, "2:60"},
      {PointRole::None, 0, "NNNNNN 0", 0, ""},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.flags.toStdString());
    data::SetPointRole(40, s.role, s.value);
    EXPECT_EQ(Rows(), QStringList({s.flags, s.flags}));
    EXPECT_EQ(Cards(), s.cards);
    EXPECT_EQ(Statuses(), s.statuses);
  }
  EXPECT_EQ(Text("select i_personal || i_harmonogram from info where i_grupa = 8"), "N0");
}

TEST_F(DescriptionsTest, ARoleChangeThatFailsChangesNothing) {
  data::SetPointRole(40, PointRole::Personal);
  // A status table that refuses the insert: the flags and the card stay.
  db().Exec("alter table status_punktu add chk integer not null");
  EXPECT_THROW(data::SetPointRole(40, PointRole::Incident), platform::db::DbError);
  EXPECT_EQ(Rows(), QStringList({"TNNNNN 0", "TNNNNN 0"}));
  EXPECT_EQ(Cards(), 1);
}

TEST_F(DescriptionsTest, TheDeletionMarkClearsTheRoleAndKeepsItsRows) {
  data::SetPointRole(40, PointRole::Incident);
  data::SetPointDeleted(40, true);
  EXPECT_EQ(Rows(), QStringList({"NNNNNT 0", "NNNNNT 0"}));
  EXPECT_EQ(Statuses(), "1:0");
  data::SetPointDeleted(40, false);
  EXPECT_EQ(Rows(), QStringList({"NNNNNN 0", "NNNNNN 0"}));
  EXPECT_EQ(data::PointStatusFlag(data::kIncidentStatus, 40), "T");
  EXPECT_EQ(data::PointStatusFlag(data::kLoanStatus, 40), "N");
}

TEST_F(DescriptionsTest, NamesGoToEveryVersionOfThePointAndSystemTextsToTheirType) {
  data::SetPointRole(40, PointRole::Loan, 120);
  data::RenamePoint(40, QString::fromUtf8("Wyjście"), 1440);
  EXPECT_EQ(Text("select count(*) from info where i_grupa = 7 and i_nazwakarty = :P0 and i_harmonogram = 1440",
                 {QString::fromUtf8("Wyjście")}),
            "2");
  EXPECT_EQ(Text("select i_nazwakarty from info where i_grupa = 8"), "Brama obca");
  // The loan time of the status row stays; the device read restores it.
  EXPECT_EQ(data::PointStatusMaxTime(data::kLoanStatus, 40), 120);

  AddPoint(2, 0, 3, "Stary tekst");
  AddPoint(4, 0, 3, "Inny typ");
  AddPoint(2, 999, 3, "Punkt grupy o id 2");
  data::RenameSystemEvent(3, "Bateria");
  EXPECT_EQ(Text("select i_nazwakarty from info where i_grupa = 2 and i_wersja = 0"), "Bateria");
  EXPECT_EQ(Text("select i_nazwakarty from info where i_grupa = 4 and i_wersja = 0"), "Inny typ");
  EXPECT_EQ(Text("select i_nazwakarty from info where i_grupa = 2 and i_wersja = 999"), "Punkt grupy o id 2");
}

TEST_F(DescriptionsTest, TheDefaultRestoreWritesSystemTextsAndWithPointsTheirNames) {
  AddPoint(2, 0, 1, "Stary");
  AddPoint(2, 999, 2, "Punkt grupy o id 2");
  const std::vector<data::DefaultDescription> lines = {{1, "Przerwa obwodu"}, {2, "Zwarcie obwodu"}, {40, "Brama główna"}, {41, "Brak"}};
  data::RestoreDefaultDescriptions(lines, false);
  EXPECT_EQ(Text("select i_nazwakarty from info where i_grupa = 2 and i_wersja = 0 and i_kodkarty = 1"), "Przerwa obwodu");
  EXPECT_EQ(Text("select i_nazwakarty || i_llas || i_harmonogram from info where i_grupa = 2 and i_wersja = 0 and i_kodkarty = 2"),
            "Zwarcie obwodu111111111111111");
  EXPECT_EQ(Text("select i_nazwakarty from info where i_grupa = 2 and i_wersja = 999"), "Punkt grupy o id 2");
  EXPECT_EQ(Text("select i_nazwakarty from info where i_grupa = 7 and i_wersja = 1"), "Brama");
  data::RestoreDefaultDescriptions(lines, true);
  EXPECT_EQ(Text("select count(*) from info where i_grupa = 7 and i_nazwakarty = :P0", {QString::fromUtf8("Brama główna")}), "2");
  EXPECT_EQ(Count("select count(*) from info where i_kodkarty = 41"), 0);
}

TEST_F(DescriptionsTest, ADefaultRestoreThatFailsInTheMiddleChangesNothing) {
  AddPoint(2, 0, 1, "Stary");
  const std::vector<data::DefaultDescription> lines = {{1, "Nowy"}, {40, "Nowa brama"}, {2, QString(40, u'x')}};
  EXPECT_THROW(data::RestoreDefaultDescriptions(lines, true), platform::db::DbError);
  EXPECT_EQ(Text("select i_nazwakarty from info where i_grupa = 2 and i_wersja = 0"), "Stary");
  EXPECT_EQ(Text("select count(*) from info where i_nazwakarty = 'Brama'"), "2");
  EXPECT_EQ(Count("select count(*) from info where i_kodkarty = 2"), 0);
}

TEST_F(DescriptionsTest, ThePreviousRestoreTakesTheStoredNames) {
  db().Exec("update info set i_nazwakarty = 'Zmieniona' where i_wersja = 999");
  AddPoint(7, 999, 41, "Bez zapisanej");
  AddPoint(7, 999, 0, "Pusta");
  AddPoint(7, 1, 0, "Pusta zapisana");
  data::RestorePreviousDescriptions();
  EXPECT_EQ(Text("select i_nazwakarty from info where i_wersja = 999 and i_grupa = 7 and i_kodkarty = 40"), "Brama");
  EXPECT_EQ(Text("select i_nazwakarty from info where i_wersja = 999 and i_grupa = 8"), "");
  EXPECT_EQ(Count("select count(*) from info where i_wersja = 999 and i_nazwakarty is null"), 3);
}

TEST_F(DescriptionsTest, ABlankSetIsMadeByTheGroupsMode) {
  AddGroup(9, "Nowa", 0);
  data::SetCurrentGroup(9);
  data::OpenDescriptions();
  EXPECT_EQ(module().tbINFO.RecordCount(), 491);
  EXPECT_EQ(Count("select count(*) from info where i_grupa = 9 and i_wersja = 1 and i_kasowanie = 'T' and "
                  "i_llas = 'FFFFFFFFFFFFFF' and i_kodkarty between 21 and 511"),
            491);

  AddGroup(10, "Dowolne", 1);
  data::SetCurrentGroup(10);
  data::OpenDescriptions();
  EXPECT_EQ(module().tbINFO.RecordCount(), 0);

  // A seal group copies the template group -2.
  AddPoint(-2, 1, 33, "Plomba 1");
  db().Exec("insert into konfiguracja (kon_pole, kon_wartosc, kon_ktorek, kon_grupa) values (61, '5', 'K2', -2)");
  db().Exec("insert into status_punktu (sp_status, sp_punkt, sp_grupa, sp_maxczas) values (1, 33, -2, 0)");
  AddGroup(11, "Plomby", 5);
  data::SetCurrentGroup(11);
  data::OpenDescriptions();
  EXPECT_EQ(module().tbINFO.RecordCount(), 1);
  EXPECT_EQ(Count("select count(*) from info where i_grupa = 11 and i_kodkarty = 33"), 2);
  EXPECT_EQ(Count("select count(*) from konfiguracja where kon_grupa = 11"), 1);
  EXPECT_EQ(Count("select count(*) from status_punktu where sp_grupa = 11"), 1);
  EXPECT_EQ(Count("select count(*) from info where i_grupa = -2"), 1);
}

}  // namespace
