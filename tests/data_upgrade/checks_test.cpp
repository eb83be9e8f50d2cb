// The checking procedures give the same rows on an upgraded database as on a
// new one, for the same groups, schedules and readings.
#include <gtest/gtest.h>

#include <QStringList>

#include "data/schema_upgrade.h"
#include "data_upgrade/version1_database.h"
#include "platform/db/script.h"

using testsupport::TestDatabase;

namespace {

// A group of its own beside the fixture's: a round with two points, an
// hourly schedule, a loan point and a person's shift, on Monday 2 June 2025.
// The events' keys, which the rows carry, start at the same value in both.
const char kReadings[] = R"(
ALTER SEQUENCE GEN_KARTA_ID RESTART WITH 1000;
INSERT INTO GRUPA (GRUPA_ID, G_NAZWA, G_TRYB, G_DOMYSLNA_TOLERANCJA) VALUES (50, 'Kontrola', 0, 2);
INSERT INTO GRUPA_SZCZ (GS_CZYTNIK, GS_NAZWA, GS_GRUPA, GS_ADRES) VALUES (501, 'Rejestrator 501', 50, 0);
INSERT INTO INFO (I_KODKARTY, I_NAZWAKARTY, I_WERSJA, I_GRUPA, I_OBCHODOWY, I_HARMONOGRAM, I_INCYDENT,
                  I_WYPOZYCZENIOWY, I_PERSONAL, I_KASOWANIE)
  VALUES (21, 'Start', 1, 50, 'T', 1, 'N', 'N', 'N', 'N');
INSERT INTO INFO (I_KODKARTY, I_NAZWAKARTY, I_WERSJA, I_GRUPA, I_OBCHODOWY, I_HARMONOGRAM, I_INCYDENT,
                  I_WYPOZYCZENIOWY, I_PERSONAL, I_KASOWANIE)
  VALUES (42, 'Korytarz', 1, 50, 'N', 0, 'N', 'N', 'N', 'N');
INSERT INTO INFO (I_KODKARTY, I_NAZWAKARTY, I_WERSJA, I_GRUPA, I_OBCHODOWY, I_HARMONOGRAM, I_INCYDENT,
                  I_WYPOZYCZENIOWY, I_PERSONAL, I_KASOWANIE)
  VALUES (43, 'Piwnica', 1, 50, 'N', 0, 'N', 'N', 'N', 'N');
INSERT INTO INFO (I_KODKARTY, I_NAZWAKARTY, I_WERSJA, I_GRUPA, I_OBCHODOWY, I_HARMONOGRAM, I_INCYDENT,
                  I_WYPOZYCZENIOWY, I_PERSONAL, I_KASOWANIE)
  VALUES (60, 'Straznik', 1, 50, 'N', 0, 'N', 'N', 'T', 'N');
INSERT INTO INFO (I_KODKARTY, I_NAZWAKARTY, I_WERSJA, I_GRUPA, I_OBCHODOWY, I_HARMONOGRAM, I_INCYDENT,
                  I_WYPOZYCZENIOWY, I_PERSONAL, I_KASOWANIE)
  VALUES (70, 'Klucze', 1, 50, 'N', 30, 'N', 'T', 'N', 'N');
INSERT INTO HARMONOGRAM_N (HARMONOGRAM_N_ID, HN_NUMER, HN_NAZWA, HN_GRUPA, HN_CZASOBCHODOW, HN_TOLERANCJA,
                           HN_LOSOWANY, HN_SKASOWANY)
  VALUES (500, 1, 'Obchod', 50, 0, 0, 0, 0);
INSERT INTO HARMONOGRAM_E (HE_NAGLOWEKID, HE_NRPUNKTU, HE_KOLEJNOSC, HE_CZASPOMIEDZY, HE_TOLERANCJA, HE_KONCZACY)
  VALUES (500, 42, 1, 5, 0, 0);
INSERT INTO HARMONOGRAM_E (HE_NAGLOWEKID, HE_NRPUNKTU, HE_KOLEJNOSC, HE_CZASPOMIEDZY, HE_TOLERANCJA, HE_KONCZACY)
  VALUES (500, 43, 2, 5, 0, 0);
INSERT INTO HARMONOGRAM_E (HE_NAGLOWEKID, HE_NRPUNKTU, HE_KOLEJNOSC, HE_CZASPOMIEDZY, HE_TOLERANCJA, HE_KONCZACY)
  VALUES (500, 1, 3, 5, 0, 1);
INSERT INTO HARMON_GODZIN (HARMON_GODZIN_ID, HG_NUMER, HG_GRUPA, HG_NAZWA) VALUES (500, 1, 50, 'Godzinowy');
INSERT INTO HARMON_GODZIN_PKTY (HGP_HARMONOGRAMID, HGP_AKTYWNY, HGP_NUMERPUNKTU, HGP_DZIEN, HGP_CZAS,
                                HGP_TOLERANCJA, HGP_OSOBA)
  VALUES (500, 1, 42, 0, '10:05', 2, -1);
INSERT INTO HARMON_GODZIN_PKTY (HGP_HARMONOGRAMID, HGP_AKTYWNY, HGP_NUMERPUNKTU, HGP_DZIEN, HGP_CZAS,
                                HGP_TOLERANCJA, HGP_OSOBA)
  VALUES (500, 1, 43, 33, '12:00', 2, -1);
INSERT INTO KARTA (K_WSKAZNIK, K_KODKARTY, K_DATAZDARZENIA, K_CZASZDARZENIA, K_CRCZNACZNIKA, K_NAZWA, K_CZYTNIK, K_IMPORT)
  VALUES (0, 60, '2025-06-02', '09:50:00', 1, 'Straznik', 501, 0);
INSERT INTO KARTA (K_WSKAZNIK, K_KODKARTY, K_DATAZDARZENIA, K_CZASZDARZENIA, K_CRCZNACZNIKA, K_NAZWA, K_CZYTNIK, K_IMPORT)
  VALUES (0, 21, '2025-06-02', '10:00:00', 1, 'Start', 501, 0);
INSERT INTO KARTA (K_WSKAZNIK, K_KODKARTY, K_DATAZDARZENIA, K_CZASZDARZENIA, K_CRCZNACZNIKA, K_NAZWA, K_CZYTNIK, K_IMPORT)
  VALUES (1, 42, '2025-06-02', '10:05:00', 1, 'Korytarz', 501, 0);
INSERT INTO KARTA (K_WSKAZNIK, K_KODKARTY, K_DATAZDARZENIA, K_CZASZDARZENIA, K_CRCZNACZNIKA, K_NAZWA, K_CZYTNIK, K_IMPORT)
  VALUES (1, 43, '2025-06-02', '10:12:00', 1, 'Piwnica', 501, 0);
INSERT INTO KARTA (K_WSKAZNIK, K_KODKARTY, K_DATAZDARZENIA, K_CZASZDARZENIA, K_CRCZNACZNIKA, K_NAZWA, K_CZYTNIK, K_IMPORT)
  VALUES (1, 21, '2025-06-02', '10:15:00', 1, 'Start', 501, 0);
INSERT INTO KARTA (K_WSKAZNIK, K_KODKARTY, K_DATAZDARZENIA, K_CZASZDARZENIA, K_CRCZNACZNIKA, K_NAZWA, K_CZYTNIK, K_IMPORT)
  VALUES (0, 70, '2025-06-02', '11:00:00', 1, 'Klucze', 501, 0);
INSERT INTO KARTA (K_WSKAZNIK, K_KODKARTY, K_DATAZDARZENIA, K_CZASZDARZENIA, K_CRCZNACZNIKA, K_NAZWA, K_CZYTNIK, K_IMPORT)
  VALUES (1, 70, '2025-06-02', '11:45:00', 1, 'Klucze', 501, 0);
INSERT INTO KARTA (K_WSKAZNIK, K_KODKARTY, K_DATAZDARZENIA, K_CZASZDARZENIA, K_CRCZNACZNIKA, K_NAZWA, K_CZYTNIK, K_IMPORT)
  VALUES (1, 60, '2025-06-02', '14:00:00', 1, 'Straznik', 501, 0);
)";

struct Check {
  const char* name;
  const char* sql;
};

const Check kChecks[] = {
    {"patrol", "select * from harmonogramy(501, '2025-06-02 00:00', '2025-06-02 23:59')"},
    {"patrol per device", "select * from harmonogramy_czytnik(501, '2025-06-02 00:00', '2025-06-02 23:59', 0)"},
    {"hourly", "select * from harm_godzinowe_bledy('2025-06-02 00:00', '2025-06-02 23:59', 50, -1, -1)"},
    {"loans", "select * from wypozyczenia_grupa('2025-06-02 00:00', '2025-06-02 23:59', 70, 50)"},
    {"shifts", "select * from zmiany_straznika(50, 60, '2025-06-02 00:00', '2025-06-02 23:59')"},
};

QStringList Rows(TestDatabase& db, const char* sql) {
  QStringList rows;
  for (const auto& row : db.Select(sql)) {
    QStringList values;
    for (int i = 0; i < row.size(); ++i) values << upgrade_test::Text(row.value(i));
    rows << values.join(QStringLiteral(" | "));
  }
  return rows;
}

void AddReadings(TestDatabase& db) {
  platform::db::RunScript(db.transaction(), kReadings, QStringLiteral("readings"));
}

}  // namespace

TEST(UpgradedChecks, GiveTheRowsOfANewDatabase) {
  auto upgraded = upgrade_test::Version1Database();
  const data::UpgradeResult result = data::UpgradeSchema(upgraded->connection());
  ASSERT_TRUE(result.ok()) << result.error.toStdString();
  AddReadings(*upgraded);
  TestDatabase fresh;
  AddReadings(fresh);
  for (const Check& check : kChecks) {
    const QStringList want = Rows(fresh, check.sql);
    EXPECT_EQ(Rows(*upgraded, check.sql).join('\n').toStdString(), want.join('\n').toStdString()) << check.name;
    if (QByteArray(check.name).startsWith("patrol")) {
      EXPECT_FALSE(want.isEmpty()) << check.name;
    }
  }
}
