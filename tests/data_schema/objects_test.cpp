// Every object of schema version 2 exists in a new database, as the system
// tables describe it.
#include <gtest/gtest.h>

#include <QStringList>

#include "support/db_fixture.h"

using testsupport::DbTest;

// Readable names in failure messages.
static void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

QStringList Names(testsupport::TestDatabase& db, const QByteArray& sql,
                  const QVariantList& values = {}) {
  QStringList names;
  for (const auto& row : db.Select(sql, values))
    names << QString::fromLatin1(row.value(0).toByteArray()).trimmed();
  return names;
}

QStringList Split(const char* words) { return QString(words).split(' ', Qt::SkipEmptyParts); }


struct TableColumns {
  const char* table;
  const char* columns;
};

const TableColumns kTables[] = {
    {"KARTA", "KARTA_ID K_WSKAZNIK K_KODKARTY K_DATAZDARZENIA K_CZASZDARZENIA K_CRCZNACZNIKA "
              "K_NAZWA K_CZYTNIK K_IMPORT"},
    {"INFO", "INFO_ID I_KODKARTY I_NAZWAKARTY I_LLAS I_KASOWANIE I_WERSJA I_PERSONAL I_GRUPA "
             "I_OBCHODOWY I_HARMONOGRAM I_INICJUJACY I_INCYDENT I_WYPOZYCZENIOWY"},
    {"INFOPERSONAL", "INFOPERSONAL_ID IP_KARTA IP_CZYTNIK"},
    {"GRUPA", "GRUPA_ID G_NAZWA G_OPIS G_TRYB G_CZAS_POM_OBCH G_DOMYSLNA_TOLERANCJA"},
    {"GRUPA_SZCZ", "GRUPSZCZ_ID GS_CZYTNIK GS_NAZWA GS_GRUPA GS_ADRES"},
    {"KONFIG", "C_NAZWA C_LOKALIZACJA C_FIRMA C_VERSJA"},
    {"KONFIGURACJA", "KON_POLE KON_WARTOSC KON_KTOREK KON_GRUPA"},
    {"WERSJA", "NAZWA NUMER"},
    {"USERS", "USER_ID U_LOGIN U_NAZWISKO U_PASS U_RIGHTS U_AKTYWNY"},
    {"HISTORIA", "HISTORIA_ID HS_USERID HS_OPERACJAID HS_DATA"},
    {"PLIKI_DO_WYSLANIA", "PLIKI_DO_WYSLANIA_ID PDW_NAZWA"},
    {"STATUS_PUNKTU", "STATUS_PUNKTU_ID SP_STATUS SP_PUNKT SP_GRUPA SP_MAXCZAS"},
    {"HARMONOGRAM_N", "HARMONOGRAM_N_ID HN_NUMER HN_NAZWA HN_GRUPA HN_CZASOBCHODOW "
                      "HN_TOLERANCJA HN_LOSOWANY HN_SKASOWANY"},
    {"HARMONOGRAM_E", "HARMONOGRAM_E_ID HE_NAGLOWEKID HE_NRPUNKTU HE_KOLEJNOSC "
                      "HE_CZASPOMIEDZY HE_TOLERANCJA HE_KONCZACY"},
    {"ZAKRESY", "ZAKRESY_ID Z_HARMONOGRAMID Z_GODZINAOD Z_GODZINADO Z_DZIENOD Z_DZIENDO "
                "Z_TOL_ROZPOCZECIA Z_TOL_ZAKONCZENIA"},
    {"HARMON_GODZIN", "HARMON_GODZIN_ID HG_NUMER HG_GRUPA HG_NAZWA"},
    {"HARMON_GODZIN_PKTY", "HARMON_GODZIN_PKTY_ID HGP_HARMONOGRAMID HGP_AKTYWNY "
                           "HGP_NUMERPUNKTU HGP_DZIEN HGP_CZAS HGP_TOLERANCJA HGP_OSOBA"},
    {"HARMON_WYPOZ", "HARMON_WYPOZ_ID HW_PUNKTWYP HW_GRUPA HW_TYP HW_COILE"},
    {"HARMON_WYPOZ_PKTY", "HARMON_WYPOZ_PKTY_ID HWP_HARMONOGRAMID HWP_DZIEN HWP_CZAS"},
    {"TOLERANCJA", "TOLERANCJA_ID T_GRUPAID T_WARTOSC"},
    {"WARUNKI", "WARUNKI_ID W_DZIENOD W_DZIENDO W_GODZINAOD W_GODZINADO W_GRUPA W_TYPOBCHODU "
                "W_OBCHODY W_TYPCZASU W_CZASY W_MAKSYMALNYCZAS"},
    {"POMOCNICZA", "PUNKT ILE_RAZY"},
    {"SYS_HWODCZYTY", "ID DATA_ODCZYTU"},
    {"SYS_PUNKTY_OBCHODU", "PUNKT NAZWA_PUNKTU STATUS SPOZNIENIE DATA_ZDARZENIA CZAS_ZDARZENIA "
                           "KOLEJNOSC WIELOKROTNY"},
    {"SYS_PUNKTY_ZMIANY", "PUNKT"},
    {"SYS_WYPOZYCZENIA_GRUPA_BRAK", "DATA_OD DATA_DO"},
    {"SYS_ZMIANY_STRAZNIKA", "ID DATAOD DATADO"},
    {"TEMP", "XX"},
};

const char kScratchTables[] =
    "POMOCNICZA SYS_HWODCZYTY SYS_PUNKTY_OBCHODU SYS_PUNKTY_ZMIANY "
    "SYS_WYPOZYCZENIA_GRUPA_BRAK SYS_ZMIANY_STRAZNIKA TEMP";

const QByteArray kColumnsSql =
    "select rdb$field_name from rdb$relation_fields where rdb$relation_name = :P0 "
    "order by rdb$field_position";

}  // namespace

TEST_F(DbTest, EveryTableHasItsColumnsInOrder) {
  QStringList expectedTables;
  for (const auto& t : kTables) {
    expectedTables << t.table;
    EXPECT_EQ(Names(db(), kColumnsSql, {QByteArray(t.table)}), Split(t.columns)) << t.table;
  }
  expectedTables.sort();
  EXPECT_EQ(Names(db(), "select rdb$relation_name from rdb$relations where rdb$system_flag = 0 "
                        "and rdb$view_blr is null order by 1"),
            expectedTables);
}

TEST_F(DbTest, ScratchTablesAreGlobalTemporaryKeepingRowsUntilDisconnect) {
  // Relation type 4: global temporary, ON COMMIT PRESERVE ROWS.
  EXPECT_EQ(Names(db(), "select rdb$relation_name from rdb$relations "
                        "where rdb$relation_type = 4 order by 1"),
            Split(kScratchTables));
}

TEST_F(DbTest, ColumnTypesAndDefaults) {
  struct Case {
    const char* table;
    const char* column;
    int fieldType;  // rdb$fields.rdb$field_type
    int length;     // characters of text columns, else 0
  };
  // 7 SMALLINT, 8 INTEGER, 12 DATE, 13 TIME, 35 TIMESTAMP, 27 DOUBLE, 37 VARCHAR, 261 BLOB
  const Case cases[] = {
      {"KARTA", "K_CZASZDARZENIA", 13, 0}, {"KARTA", "K_IMPORT", 7, 0},
      {"KARTA", "K_NAZWA", 37, 30},        {"INFO", "I_LLAS", 37, 14},
      {"GRUPA", "G_OPIS", 261, 0},         {"KONFIGURACJA", "KON_WARTOSC", 37, 400},
      {"HISTORIA", "HS_DATA", 35, 0},      {"SYS_PUNKTY_OBCHODU", "NAZWA_PUNKTU", 37, 130},
      {"TEMP", "XX", 37, 700},             {"WARUNKI", "W_CZASY", 37, 10},
  };
  for (const Case& c : cases) {
    const auto row = db().Select(
        "select f.rdb$field_type, f.rdb$character_length, f.rdb$character_set_id "
        "from rdb$relation_fields r join rdb$fields f on f.rdb$field_name = r.rdb$field_source "
        "where r.rdb$relation_name = :P0 and r.rdb$field_name = :P1",
        {QByteArray(c.table), QByteArray(c.column)});
    ASSERT_EQ(row.size(), 1) << c.table << "." << c.column;
    EXPECT_EQ(row[0].value(0).toInt(), c.fieldType) << c.column;
    if (c.length) {
      EXPECT_EQ(row[0].value(1).toInt(), c.length) << c.column;
      EXPECT_EQ(row[0].value(2).toInt(), 51) << c.column << " is not WIN1250";
    }
  }
  EXPECT_EQ(Names(db(), "select rdb$character_set_name from rdb$database"), QStringList{"WIN1250"});
  db().Exec("insert into karta (k_kodkarty) values (21)");
  db().Exec("insert into info (i_kodkarty) values (21)");
  EXPECT_EQ(db().Value("select k_import from karta").toInt(), 0);
  EXPECT_EQ(db().Value("select i_incydent || i_wypozyczeniowy from info").toByteArray(),
            QByteArray("NN"));
}

TEST_F(DbTest, GeneratorsTriggersAndKeys) {
  EXPECT_EQ(Names(db(), "select rdb$generator_name from rdb$generators where rdb$system_flag = 0 "
                        "order by 1"),
            Split("GEN_GRUPA_ID GEN_GRUPA_SZCZ_ID GEN_HARMONOGRAM_E_ID GEN_HARMONOGRAM_N_ID "
                  "GEN_HARMON_GODZIN_ID GEN_HARMON_GODZIN_PKTY_ID GEN_HARMON_WYPOZYCZ_ID "
                  "GEN_HARMON_WYPOZ_ID GEN_HARMON_WYPOZ_PKTY_ID GEN_HISTORIA_ID "
                  "GEN_INFOPERSONAL_ID GEN_INFO_ID GEN_KARTA_ID GEN_PLIKI_DO_WYSLANIA_ID "
                  "GEN_STATUS_PUNKTU_ID GEN_SYS_HWODCZYTY_ID GEN_SYS_ZMIANY_STRAZNIKA_ID "
                  "GEN_TOLERANCJA_ID GEN_USERS_ID GEN_USERS_LOG_ID GEN_WARUNKI_ID "
                  "GEN_ZAKRESY_ID"));
  // Before-insert triggers (type 1) named after their tables.
  const auto triggers = db().Select(
      "select rdb$trigger_name, rdb$relation_name, rdb$trigger_type from rdb$triggers "
      "where rdb$system_flag = 0 order by 1");
  EXPECT_EQ(triggers.size(), 20);
  for (const auto& t : triggers) {
    const QString name = QString::fromLatin1(t.value(0).toByteArray()).trimmed();
    const QString table = QString::fromLatin1(t.value(1).toByteArray()).trimmed();
    EXPECT_EQ(name, table + "_BI");
    EXPECT_EQ(t.value(2).toInt(), 1) << name.toStdString();
  }
  EXPECT_EQ(Names(db(), "select rdb$constraint_name from rdb$relation_constraints "
                        "where rdb$constraint_type = 'PRIMARY KEY' and rdb$constraint_name "
                        "starting with 'PK_' order by 1"),
            Split("PK_HARMON_GODZIN PK_HARMON_GODZIN_PKTY PK_HARMON_WYPOZ "
                  "PK_HARMON_WYPOZ_PKTY PK_HISTORIA PK_PLIKI_DO_WYSLANIA PK_STATUS_PUNKTU "
                  "PK_SYS_ZMIANY_STRAZNIKA PK_TOLERANCJA PK_WARUNKI PK_ZAKRESY"));
  EXPECT_EQ(Names(db(), "select s.rdb$field_name from rdb$relation_constraints c "
                        "join rdb$index_segments s on s.rdb$index_name = c.rdb$index_name "
                        "where c.rdb$relation_name = 'SYS_HWODCZYTY' "
                        "and c.rdb$constraint_type = 'PRIMARY KEY'"),
            QStringList{"ID"});
}

TEST_F(DbTest, IndexesOnTheirColumns) {
  const char* expected[][3] = {
      {"HARMON_GODZIN_IDX1", "HARMON_GODZIN", "HG_GRUPA"},
      {"HARMON_GODZIN_PKTY_IDX1", "HARMON_GODZIN_PKTY", "HGP_HARMONOGRAMID"},
      {"HARMON_GODZIN_PKTY_IDX2", "HARMON_GODZIN_PKTY", "HGP_NUMERPUNKTU"},
      {"HARMON_WYPOZ_IDX1", "HARMON_WYPOZ", "HW_GRUPA"},
      {"HARMON_WYPOZ_PKTY_IDX1", "HARMON_WYPOZ_PKTY", "HWP_HARMONOGRAMID"},
      {"HARMONOGRAM_E_IDX1", "HARMONOGRAM_E", "HARMONOGRAM_E_ID"},
      {"HARMONOGRAM_E_IDX2", "HARMONOGRAM_E", "HE_NAGLOWEKID"},
      {"HARMONOGRAM_E_IDX3", "HARMONOGRAM_E", "HE_NRPUNKTU"},
      {"HARMONOGRAM_N_IDX1", "HARMONOGRAM_N", "HARMONOGRAM_N_ID"},
      {"HARMONOGRAM_N_IDX2", "HARMONOGRAM_N", "HN_GRUPA"},
      {"INFO_OBCH", "INFO", "I_OBCHODOWY"},
      {"KARTA_WSKAZNIK", "KARTA", "K_WSKAZNIK"},
      {"SYS_HWODCZYTY_IDX1", "SYS_HWODCZYTY", "DATA_ODCZYTU"},
      {"SYS_PUNKTY_ZMIANY_IDX1", "SYS_PUNKTY_ZMIANY", "PUNKT"},
      {"SYS_WYPOZYCZENIA_GRUPA_BRA_IDX1", "SYS_WYPOZYCZENIA_GRUPA_BRAK", "DATA_OD"},
      {"SYS_WYPOZYCZENIA_GRUPA_BRA_IDX2", "SYS_WYPOZYCZENIA_GRUPA_BRAK", "DATA_DO"},
      {"ZAKRESY_IDX1", "ZAKRESY", "Z_HARMONOGRAMID"},
  };
  QStringList names;
  for (const auto& e : expected) {
    names << e[0];
    const auto rows = db().Select(
        "select i.rdb$relation_name, s.rdb$field_name from rdb$indices i "
        "join rdb$index_segments s on s.rdb$index_name = i.rdb$index_name "
        "where i.rdb$index_name = :P0",
        {QByteArray(e[0])});
    ASSERT_EQ(rows.size(), 1) << e[0];
    EXPECT_EQ(QString::fromLatin1(rows[0].value(0).toByteArray()).trimmed(), e[1]);
    EXPECT_EQ(QString::fromLatin1(rows[0].value(1).toByteArray()).trimmed(), e[2]);
  }
  // The checking procedures add indexes of their own (sql/check_indexes.sql).
  const QStringList all = Names(db(), "select rdb$index_name from rdb$indices where rdb$system_flag = 0 "
                                      "and rdb$index_name not starting with 'RDB$' "
                                      "and rdb$index_name not starting with 'PK_' order by 1");
  for (const QString& name : names) EXPECT_TRUE(all.contains(name)) << name.toStdString();
}

TEST_F(DbTest, ExternalFunctionsOfModuleTbudf) {
  const auto rows = db().Select(
      "select rdb$function_name, rdb$module_name, rdb$entrypoint from rdb$functions "
      "where rdb$system_flag = 0 order by 1");
  QStringList found;
  for (const auto& r : rows) {
    found << QString::fromLatin1(r.value(0).toByteArray()).trimmed() + "=" +
                 QString::fromLatin1(r.value(2).toByteArray()).trimmed();
    EXPECT_EQ(QString::fromLatin1(r.value(1).toByteArray()).trimmed(), "tbudf");
  }
  EXPECT_EQ(found, Split("UDF_ABS=udf_Abs UDF_DAY=udf_Day UDF_INCMONTH=udf_IncMonth "
                         "UDF_NVL=udf_NVL UDF_SECONDSBETWEEN=udf_SecondsBetween "
                         "UDF_TRIM=udf_Trim UDF_WEEKDAY=udf_WeekDay"));
}

TEST_F(DbTest, ExceptionAndSeedRows) {
  EXPECT_EQ(Names(db(), "select rdb$exception_name from rdb$exceptions where rdb$system_flag = 0"),
            QStringList{"EXC_UNKNOWN_GROUP"});
  const auto version = db().Select("select nazwa, numer from wersja");
  ASSERT_EQ(version.size(), 1);
  EXPECT_EQ(version[0].value(0).toByteArray(), QByteArray("TORMIC"));
  EXPECT_EQ(version[0].value(1).toInt(), 2);
  EXPECT_EQ(db().Value("select count(*) from konfig").toInt(), 1);
  EXPECT_EQ(db().Value("select count(*) from users").toInt(), 0);
}

namespace {

const char kCheckRow[] =
    "PUNKT NAZWA_PUNKTU STATUS DATA_ZDARZENIA CZAS_ZDARZENIA NR_HARMONOGR ID_HARMONOGR "
    "NAZWA_HARMONOGR CZYTNIK_NO CZYTNIK_NAZWA NR_OBCHODU NAZWA_OBCHODU ZAKRES_OD ZAKRES_DO "
    "WIELOKROTNY GRANICZNY SPOZNIENIE";
const char kLoanRow[] =
    "W_KODKARTY W_NAZWA W_DATAOD W_DATADO W_MAXCZAS W_PRZEKROCZONO W_IDPOCZATKU W_IDKONCA "
    "W_CZYTNIK W_TOLERANCJA W_NIEZAKONCZONY";

struct Procedure {
  const char* name;
  const char* inputs;
  QString outputs;
};

QString CheckRow(bool numbered) {
  return QString(kCheckRow) + (numbered ? " NR_KOLEJNY POCZATEKID" : " POCZATEKID");
}

QList<Procedure> Procedures() {
  const QString hourly = "P_PUNKT P_NAZWA P_DATACZAS P_TOLERANCJA P_OSOBA";
  return {
      {"HARMONOGRAMY", "I_CZYTNIK_NR I_DATA_OD I_DATA_DO", CheckRow(false)},
      {"HARMONOGRAMY_CZYTNIK", "CZYTNIK_NR DATA_OD DATA_DO HAR_NR", CheckRow(true)},
      {"HARMONOGRAM_GRUPA", "DATA_OD DATA_DO GRUPA_NR HAR_NR", CheckRow(true)},
      // Two trailing parameters with defaults narrow it to a group or a device for
      // the other patrol checks, which select from it.
      {"HARMONOGRAM_WSZYSTKIE", "DATA_OD DATA_DO HARM_NR GRUPA_NR CZYTNIK_NR", CheckRow(true)},
      {"HARMONOGRAMY_ZAKRESY", "I_CZYTNIK_NR I_DATA_OD I_DATA_DO", CheckRow(false)},
      {"PUNKTY_OBCHODU",
       "HARMON_ID CZYTNIK_NR POCZ_DATA POCZ_GODZ KONIEC_DATA KONIEC_GODZ TOLERANCJA GRUPA_ID "
       "ID_MIN ID_MAX",
       "PUNKT NAZWA_PUNKTU STATUS SPOZNIENIE DATA_ZDARZENIA CZAS_ZDARZENIA KOLEJNOSC WIELOKROTNY"},
      {"GENERUJ_HZAKRESY", "IDATAOD IDATADO IHARM",
       "ODATAOD ODATADO ODATATOLOD ODATATOLDO OSTATUS OTOLOD OTOLDO"},
      {"ODCZYTWZAKRESIE", "ICZASODCZYTU IHARM", "ORESULT ODATAOD ODATADO OTOLOD OTOLDO"},
      {"ODCZYTWZAKRESIE_TOLER", "ICZASODCZYTU IHARM", "ORESULT"},
      {"POPRZEDNI_OBCHOD", "ICZASODCZYTU IGRUPA IKARTAID IOD", "OPOPRZEDNI"},
      {"PSPOZNIENIE",
       "ICZASPOROWNANIA ICZASODCZYTU IHARM IHARMNR IHARMCZASPOMIEDZY IHARMTOLERANCJA IPUNKT "
       "IGRUPA IKARTAID",
       "ORESULT OPIERWSZY"},
      {"PZAKONCZENIE", "ICZASODCZYTU IHARM IPUNKT IGRUPA", "ORESULT"},
      {"GENERUJ_HGODCZYTY", "DATAOD DATADO IGR IHARM IOSOBA", hourly},
      {"GENERUJ_HGODCZYTY_PUNKT", "DATAOD DATADO IGR IHARM IOSOBA IPUNKT", hourly},
      {"GENERUJ_HWODCZYTY", "IDATAOD IDATADO IGR IHARMON", "O_PUNKT O_NAZWA O_DATACZAS"},
      {"GENERUJ_HWODCZYTY_NOSUSPEND", "IDATAOD IDATADO IGR IHARMON", ""},
      {"HARM_GODZINOWE_BLEDY", "IDATAOD IDATADO IGR IOSOBA IHARM_NR", CheckRow(true)},
      {"HARM_GODZINOWE_BLEDY2", "IDATAOD IDATADO IGR IOSOBA IHARM_NR", CheckRow(true)},
      {"HARM_GODZINOWE_BLEDY_ORDER", "IDATAOD IDATADO IGR IOSOBA IHARM_NR", CheckRow(true)},
      {"HARM_GODZINOWE_BLEDY_CZYTN_ORD", "IDATAOD IDATADO ICZYTNIK IOSOBA IHARM_NR",
       CheckRow(true)},
      {"HARM_WYPOZ_BLEDY", "IDATAOD IDATADO IGRUPA IPUNKT IOSOBA", CheckRow(true)},
      {"HARM_WYPOZ_BLEDY_ORDER", "IDATAOD IDATADO IGRUPA IPUNKT IOSOBA", CheckRow(true)},
      {"WYPOZYCZENIA_GRUPA", "DATAOD DATADO PKT GR", kLoanRow},
      {"WYPOZYCZENIA_CZYTNIK", "DATAOD DATADO PKT CZYTNIKNR", kLoanRow},
      {"WYPOZYCZENIA_WSZYSTKIE", "DATAOD DATADO PKT", kLoanRow},
      {"WYPOZYCZENIA_GRUPA_BRAK", "DATAOD DATADO PKT GR", ""},
      {"WYPOZYCZENIA_GRUPA_NOSUSPEND", "DATAOD DATADO PKT GR", ""},
      {"ZMIANY_STRAZNIKA", "IGRUPA IPUNKT IDATAOD IDATADO", "ODATAOD ODATADO"},
      {"ZMIANY_STRAZNIKA_NOSUSPEND", "IGRUPA IPUNKT IDATAOD IDATADO", ""},
      {"PUNKT_NA_ZMIANIE", "IOSOBA IDATAPUNKTU", "RES"},
      {"PUNKT_NA_ZMIANIE_OLD", "IGRUPA IOSOBA IDATAOD IDATADO IDATAPUNKTU", "RES"},
      {"PERSONAL_CZYTNIK", "I_PUNKT_PERSONAL I_CZYTNIK_NR I_DATA_OD I_DATA_DO", "ID_KARTY"},
      {"PERSONAL_CZYTNIK2", "I_PUNKT_PERSONAL I_CZYTNIK_NR I_DATA_OD I_DATA_DO",
       "ID_KARTY V_CZASPOCZATKU V_CZASKONCA"},
      {"PERSONAL_GRUPA", "I_PUNKT_PERSONAL I_GRUPA_NR I_DATA_OD I_DATA_DO", "ID_KARTY"},
      {"PERSONAL_GRUPA2", "I_PUNKT_PERSONAL I_GRUPA_NR I_DATA_OD I_DATA_DO", "ID_KARTY"},
      {"KOPIUJ_KONFIGURACJE", "", ""},
      {"NAPRAW_HW", "GRUPA_ID", ""},
  };
}

const QByteArray kParamsSql =
    "select rdb$parameter_name from rdb$procedure_parameters where rdb$procedure_name = :P0 "
    "and rdb$parameter_type = :P1 order by rdb$parameter_number";

}  // namespace

TEST_F(DbTest, EveryProcedureWithItsParametersAndResultColumns) {
  QStringList names;
  for (const Procedure& p : Procedures()) {
    names << p.name;
    EXPECT_EQ(Names(db(), kParamsSql, {QByteArray(p.name), 0}), Split(p.inputs)) << p.name;
    EXPECT_EQ(Names(db(), kParamsSql, {QByteArray(p.name), 1}),
              p.outputs.split(' ', Qt::SkipEmptyParts))
        << p.name;
  }
  // The checking procedures add helper procedures of their own.
  const QStringList all =
      Names(db(), "select rdb$procedure_name from rdb$procedures where rdb$system_flag = 0 order by 1");
  for (const QString& name : names) EXPECT_TRUE(all.contains(name)) << name.toStdString();
}

TEST_F(DbTest, ParameterTypesOfTheLoanProcedures) {
  const QByteArray typeSql =
      "select f.rdb$field_type from rdb$procedure_parameters p "
      "join rdb$fields f on f.rdb$field_name = p.rdb$field_source "
      "where p.rdb$procedure_name = :P0 and p.rdb$parameter_name = :P1";
  // The loan period of one device is date and time, like its sibling procedures.
  EXPECT_EQ(db().Value(typeSql, {QByteArray("WYPOZYCZENIA_CZYTNIK"), QByteArray("DATAOD")}).toInt(), 35);
  EXPECT_EQ(db().Value(typeSql, {QByteArray("WYPOZYCZENIA_GRUPA"), QByteArray("DATADO")}).toInt(), 35);
  EXPECT_EQ(db().Value(typeSql, {QByteArray("WYPOZYCZENIA_GRUPA_BRAK"), QByteArray("DATAOD")}).toInt(), 12);
  EXPECT_EQ(db().Value(typeSql, {QByteArray("PUNKTY_OBCHODU"), QByteArray("POCZ_GODZ")}).toInt(), 13);
  EXPECT_EQ(db().Value(typeSql, {QByteArray("PSPOZNIENIE"), QByteArray("IHARMCZASPOMIEDZY")}).toInt(), 8);
  EXPECT_EQ(db().Value(typeSql, {QByteArray("PUNKT_NA_ZMIANIE"), QByteArray("RES")}).toInt(), 7);
}
