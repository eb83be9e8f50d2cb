// Keys drawn from generators only when an insert gives none.
#include <gtest/gtest.h>

#include "platform/db/statement.h"
#include "support/db_fixture.h"

using testsupport::DbTest;

TEST_F(DbTest, KeyIsDrawnOnlyWhenTheInsertGivesNone) {
  struct Keyed {
    const char* table;
    const char* key;
    const char* generator;
    const char* column;  // another column the insert fills
  };
  const Keyed tables[] = {
      {"KARTA", "KARTA_ID", "GEN_KARTA_ID", "K_KODKARTY"},
      {"INFO", "INFO_ID", "GEN_INFO_ID", "I_KODKARTY"},
      {"INFOPERSONAL", "INFOPERSONAL_ID", "GEN_INFOPERSONAL_ID", "IP_KARTA"},
      {"GRUPA", "GRUPA_ID", "GEN_GRUPA_ID", "G_TRYB"},
      {"GRUPA_SZCZ", "GRUPSZCZ_ID", "GEN_GRUPA_SZCZ_ID", "GS_GRUPA"},
      {"USERS", "USER_ID", "GEN_USERS_ID", "U_AKTYWNY"},
      {"HISTORIA", "HISTORIA_ID", "GEN_HISTORIA_ID", "HS_USERID"},
      {"PLIKI_DO_WYSLANIA", "PLIKI_DO_WYSLANIA_ID", "GEN_PLIKI_DO_WYSLANIA_ID", "PDW_NAZWA"},
      {"STATUS_PUNKTU", "STATUS_PUNKTU_ID", "GEN_STATUS_PUNKTU_ID", "SP_PUNKT"},
      {"HARMONOGRAM_N", "HARMONOGRAM_N_ID", "GEN_HARMONOGRAM_N_ID", "HN_NUMER"},
      {"HARMONOGRAM_E", "HARMONOGRAM_E_ID", "GEN_HARMONOGRAM_E_ID", "HE_NRPUNKTU"},
      {"ZAKRESY", "ZAKRESY_ID", "GEN_ZAKRESY_ID", "Z_DZIENOD"},
      {"HARMON_GODZIN", "HARMON_GODZIN_ID", "GEN_HARMON_GODZIN_ID", "HG_NUMER"},
      {"HARMON_GODZIN_PKTY", "HARMON_GODZIN_PKTY_ID", "GEN_HARMON_GODZIN_PKTY_ID", "HGP_DZIEN"},
      {"HARMON_WYPOZ", "HARMON_WYPOZ_ID", "GEN_HARMON_WYPOZ_ID", "HW_TYP"},
      {"HARMON_WYPOZ_PKTY", "HARMON_WYPOZ_PKTY_ID", "GEN_HARMON_WYPOZ_PKTY_ID", "HWP_DZIEN"},
      {"TOLERANCJA", "TOLERANCJA_ID", "GEN_TOLERANCJA_ID", "T_WARTOSC"},
      {"WARUNKI", "WARUNKI_ID", "GEN_WARUNKI_ID", "W_GRUPA"},
      {"SYS_HWODCZYTY", "ID", "GEN_SYS_HWODCZYTY_ID", "DATA_ODCZYTU"},
      {"SYS_ZMIANY_STRAZNIKA", "ID", "GEN_SYS_ZMIANY_STRAZNIKA_ID", "DATAOD"},
  };
  for (const Keyed& t : tables) {
    SCOPED_TRACE(t.table);
    const QString table = t.table, key = t.key, generator = t.generator, column = t.column;
    const QByteArray current =
        QString("select gen_id(%1, 0) from rdb$database").arg(generator).toLatin1();
    db().Exec(QString("set generator %1 to 40").arg(generator).toLatin1());
    const QByteArray drawn =
        QString("insert into %1 (%2) values (:P0) returning %3").arg(table, column, key).toLatin1();
    // A value every one of these columns takes: a number, or a text the server converts.
    const QVariant value = column.startsWith("DATA") ? QVariant(QByteArray("2024-01-01 10:00"))
                                                     : QVariant(1);
    EXPECT_EQ(db().Value(drawn, {value}).toInt(), 41);
    EXPECT_EQ(db().Value(current).toInt(), 41);
    const QByteArray given = QString("insert into %1 (%2, %3) values (:P0, :P1) returning %3")
                                 .arg(table, column, key)
                                 .toLatin1();
    EXPECT_EQ(db().Value(given, {value, 1000}).toInt(), 1000);
    EXPECT_EQ(db().Value(current).toInt(), 41);
  }
}
