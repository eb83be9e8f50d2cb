// The view of events with the stored descriptions of their points.
#include <gtest/gtest.h>

#include "platform/db/statement.h"
#include "support/db_fixture.h"

using testsupport::DbTest;

namespace {

class VkartaTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    db().Exec("insert into grupa (grupa_id, g_nazwa, g_tryb) values (1, 'G1', 0)");
    db().Exec("insert into grupa_szcz (gs_czytnik, gs_nazwa, gs_grupa) values (5, 'R5', 1)");
    AddInfo(21, 1, 1, "Brama");      // stored description in the device's group
    AddInfo(21, 999, 1, "Kopia");    // working copy: not in the view
    AddInfo(22, 999, 1, "Tylko999");
    AddInfo(23, 1, 2, "Inna grupa");
  }
  void AddInfo(int code, int version, int group, const char* name) {
    db().Exec("insert into info (i_kodkarty, i_wersja, i_grupa, i_nazwakarty) values (:P0, :P1, :P2, :P3)",
              {code, version, group, QByteArray(name)});
  }
  void AddEvent(int code, int device, const QByteArray& name) {
    db().Exec("insert into karta (k_kodkarty, k_czytnik, k_nazwa, k_wskaznik, k_datazdarzenia,"
              " k_czaszdarzenia, k_crcznacznika) values (:P0, :P1, :P2, 1, '2024-05-06', '10:20', 1)",
              {code, device, name});
  }
};

}  // namespace

TEST_F(VkartaTest, ColumnsOfKartaThenInfo) {
  platform::db::Statement s(db().transaction());
  s.Prepare(QString("select * from vkarta"));
  QStringList names;
  for (int i = 0; i < s.ColumnCount(); ++i) names << s.columns().at(i).name;
  EXPECT_EQ(names.join(' '),
            "KARTA_ID K_WSKAZNIK K_KODKARTY K_DATAZDARZENIA K_CZASZDARZENIA K_CRCZNACZNIKA "
            "K_NAZWA K_CZYTNIK K_IMPORT INFO_ID I_KODKARTY I_NAZWAKARTY I_LLAS I_KASOWANIE "
            "I_WERSJA I_PERSONAL I_GRUPA I_OBCHODOWY I_HARMONOGRAM I_INICJUJACY I_INCYDENT "
            "I_WYPOZYCZENIOWY");
}

TEST_F(VkartaTest, EventsJoinTheStoredDescriptionOfTheirDevicesGroup) {
  const QByteArray cp1250Name("Wej\x9C\x63ie \xA5\x81");  // letters and an undefined byte
  AddEvent(21, 5, cp1250Name);  // shown
  AddEvent(22, 5, "no stored description");
  AddEvent(21, 6, "device in no group");
  AddEvent(23, 5, "description of another group");
  const auto rows = db().Select("select k_kodkarty, k_czytnik, k_nazwa, i_nazwakarty, i_wersja from vkarta");
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].value("K_KODKARTY").toInt(), 21);
  EXPECT_EQ(rows[0].value("K_NAZWA").toByteArray(), cp1250Name);
  EXPECT_EQ(rows[0].value("I_NAZWAKARTY").toByteArray(), QByteArray("Brama"));
  EXPECT_EQ(rows[0].value("I_WERSJA").toInt(), 1);
}
