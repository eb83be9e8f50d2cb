/*
 * Builds the program's data module: the constructor binds each shared dataset to the one
 * connection, gives it its SQL and transaction, and sets its update statement, key generator and
 * master. It then declares calculated fields and in-memory tables, installs default hooks, and
 * only then publishes itself through the global dm, so nothing reaches a half-built module.
 * Calculated-field handlers run per fetched row and turn stored codes into display texts. They
 * cache device and group names in hashes that the owning dataset's BeforeOpen clears, so a cached
 * name lasts one open. Report templates reach the datasets by name through ReportDataset and the
 * report sources the module creates and owns.
 */
#include "data/dm.h"

#include "core/settings.h"
#include "data/current_group.h"
#include "data/db_tormic.h"
#include "data/dm_texts.h"
#include "data/report_source.h"
#include "data/sql_helpers.h"
#include "platform/lang/lang.h"
#include "platform/report/report_engine.h"

Tdm* dm = nullptr;

using platform::dataset::Dataset;
using platform::dataset::Field;
using platform::dataset::FieldType;
using platform::dataset::GeneratorMode;
using platform::dataset::UpdateSql;

namespace {

// The texts a seal device writes after ": " in its events.
const QString kUnauthorised = QStringLiteral("Nieautoryzowane !");
// Both texts are compared whole with the trimmed text after the first ": " of a seal event; a
// match replaces the device name in tbRAPORT's NAZWA_CZYTN_CALC.
const QString kSelfAuthorised = QStringLiteral("Autoryzowane samoczynnie");

// Reads through FindField, so a dataset without the field gives an empty string instead of
// failing; calculated-field handlers use it on rows whose columns differ between queries.
QString S(Dataset& d, const char* field) {
  const auto f = d.FindField(QString::fromLatin1(field));
  return f.IsValid() ? f.AsString() : QString();
}

// Like S, but gives 0 when the dataset has no such field, so a missing column reads the same as a
// stored 0.
int I(Dataset& d, const char* field) {
  const auto f = d.FindField(QString::fromLatin1(field));
  return f.IsValid() ? f.AsInteger() : 0;
}

// Looks the field up with FieldByName rather than FindField, so the target must exist; the
// handlers pass only fields declared in DeclareCalculatedFields.
void Set(Dataset& d, const char* field, const QVariant& value) {
  d.FieldByName(QString::fromLatin1(field)).SetValue(value);
}

// By an index resolved once per field set (-1: the dataset has no such field).
int IntAt(Dataset& d, int index) { return index < 0 ? 0 : d.FieldAt(index).AsInteger(); }

// The text after the first ": " of a seal event.
QString SealEventText(const QString& name) {
  // Only the first ": " counts: "Seal 3: 8" has its colon at index 6, so mid(8) gives "8", and "a:
  // b: c" gives "b: c". A name without ": " gives an empty string.
  const qsizetype colon = name.indexOf(QStringLiteral(": "));
  return colon < 0 ? QString() : name.mid(colon + 2).trimmed();
}

// Shows an unset count or time as a dash, e.g. 0 gives "-" and 15 gives "15".
QString DashWhenZero(int value) { return value == 0 ? QStringLiteral("-") : QString::number(value); }

}  // namespace

// The order matters: calculated fields are added to datasets already declared, and hooks are in
// place before any window can open a dataset whose handler calls them.
Tdm::Tdm(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("dm"));
  DeclareDatasets();
  DeclareCalculatedFields();
  DeclareInMemoryTables();
  SetDefaultHooks();
  dm = this;
}

// Clears the global only when it still points to this module, so destroying some other instance
// never clears a live module's pointer.
Tdm::~Tdm() {
  if (dm == this) dm = nullptr;
  // Everything the module holds closes quietly with it.
  dbDORNIK.Disconnect();
}

// Looks the table up by kTable on every call, so the text follows the language active at that
// moment.
QString Tdm::Text(const QString& key) {
  return platform::lang::Table::Get(QString::fromLatin1(kTable)).Text(key);
}

// Replaces the whole parameter list set in DeclareDatasets; a setting left empty is written as an
// empty value, not dropped.
void Tdm::ApplyDatabaseSettings(const core::DatabaseSettings& settings) {
  dbDORNIK.SetDatabaseName(settings.databaseName);
  dbDORNIK.Params() = {QStringLiteral("user_name=") + settings.user,
                       QStringLiteral("password=") + settings.password,
                       QStringLiteral("lc_ctype=") + settings.charSet};
}

void Tdm::DeclareDatasets() {
  // Stock values until the settings file's are applied.
  dbDORNIK.SetDatabaseName(QStringLiteral("velmara.gdb"));
  dbDORNIK.Params() = {QStringLiteral("user_name=sysdba"), QStringLiteral("password="),
                       QStringLiteral("lc_ctype=WIN1250")};

  // One row per SQL dataset: the dataset, the transaction it runs under, and its SQL. An empty SQL
  // marks a dataset whose statement is set where it is used, as tbRAPORTCalcFields does for
  // IBQuery1.
  struct Declaration {
    Dataset* dataset;
    Transaction* transaction;
    const char* sql;
  };
  // Most datasets share trDORNIK. tbINFO and qPom run under IBTranPom, tbINFOSYS under IBTINFOSYS,
  // qExec under IBTranExec and IBQuery under IBT.
  const Declaration declarations[] = {
      {&tbINFO, &IBTranPom,
       "select * from info where I_WERSJA = :iwer and i_grupa = :i_grupa and i_kodkarty > 20 "
       "order by i_kodkarty"},
      {&tbINFOSYS, &IBTINFOSYS,
       "select * from info where I_WERSJA = 0 and i_grupa = :i_grupa and i_kodkarty <>0 and "
       "i_kodkarty <= 20 order by i_kodkarty"},
      {&tbINFO2, &trDORNIK,
       "select * from info where ((INFO.I_WERSJA = :iwer) and (i_grupa = :i_grupa)) or "
       "((INFO.I_WERSJA = 0) and (i_grupa = :typ_grupy)) order by info_id"},
      {&tbINFO_ZAPIS, &trDORNIK,
       "select * from info where (((INFO.I_WERSJA = :iwer) and (i_grupa = :i_grupa)) or "
       "((INFO.I_WERSJA=0) and (INFO.I_GRUPA = :grupa_typ) )) and i_kodkarty > 0 order by "
       "i_kodkarty"},
      {&tbRAPORT, &trDORNIK,
       "select * from karta left join info on karta.k_kodkarty = info.i_kodkarty"},
      {&tbRap, &trDORNIK, ""},
      {&IBQuery1, &trDORNIK, ""},
      {&tbRAPORTPERSONAL, &trDORNIK, "select * from info where i_wersja=999 and i_personal='T'"},
      {&tbRAPORT_ZMIAN, &trDORNIK,
       "select * from karta where k_kodkarty in (select i_kodkarty from info where "
       "i_personal = 'T')"},
      {&procHarmon, &trDORNIK,
       "SELECT * FROM HARMONOGRAMY_CZYTNIK (:GS_CZYTNIK, :pDataOd,  :pDataDo, :harmon_nr);"},
      {&tbGRUPYCZ, &trDORNIK, "select * from grupa order by g_nazwa"},
      {&tbGRUPYCZ_SZCZ, &trDORNIK,
       "select GRUPA_SZCZ.GRUPSZCZ_ID, GRUPA_SZCZ.GS_GRUPA, GRUPA_SZCZ.GS_CZYTNIK, "
       "GRUPA_SZCZ.GS_NAZWA from grupa_szcz where GRUPA_SZCZ.GS_GRUPA = :kgrupa"},
      {&tbCZYJESTCZ, &trDORNIK,
       "select GRUPA_SZCZ.GRUPSZCZ_ID, GRUPA_SZCZ.GS_GRUPA, GRUPA_SZCZ.GS_CZYTNIK, "
       "GRUPA_SZCZ.GS_NAZWA from grupa_szcz where gs_czytnik = :rejstrator"},
      {&tbCzytniki, &trDORNIK, "select * from GRUPA_SZCZ order by gs_czytnik"},
      {&tbCzytnikiZGrupy, &trDORNIK,
       "select * from GRUPA_SZCZ where GS_GRUPA=:GRUPA_ID order by gs_czytnik"},
      {&tbCZYTNIK_GRUPA, &trDORNIK, "select gs_grupa from grupa_szcz where gs_czytnik = :czytnik"},
      {&tbINFOPERSONAL, &trDORNIK, "select * from infopersonal where ip_czytnik = :czytnik"},
      {&tbNazwaCzyt, &trDORNIK, "select gs_nazwa from grupa_szcz where gs_czytnik = :czytnik_id"},
      {&tbUSERS, &trDORNIK, "select * from users"},
      {&tbCONFIG, &trDORNIK,
       "select KONFIG.C_NAZWA, KONFIG.C_LOKALIZACJA, KONFIG.C_FIRMA, KONFIG.C_VERSJA from konfig"},
      {&tbHarmonogram_N, &trDORNIK,
       "select * from HARMONOGRAM_N where hn_grupa = :NCZ order by HN_NUMER"},
      {&tbHarmonogram_E, &trDORNIK,
       "select * from HARMONOGRAM_E where HE_NAGLOWEKID = :HARMONOGRAM_N_ID order by "
       "he_konczacy, he_kolejnosc"},
      {&tbZakresy, &trDORNIK, "select * from zakresy where Z_HARMONOGRAMID = :HARMONOGRAM_N_ID"},
      {&tbWarunki, &trDORNIK,
       "select * from warunki where w_grupa = :w_grupa order by w_dzienod, w_godzinaod"},
      {&qWarunek, &trDORNIK, "select * from WARUNKI where warunki_id = :warunki_id;"},
      {&tbHarmonGdzinowe, &trDORNIK,
       "select * from HARMON_GODZIN where HG_grupa = :HG_grupa order by hg_numer"},
      {&tbHarmGodzPkty, &trDORNIK,
       "select * from HARMON_GODZIN_PKTY where HGP_HARMONOGRAMID = :HARMON_GODZIN_ID;"},
      {&quINS_KARTA, &trDORNIK,
       "INSERT INTO KARTA (K_WSKAZNIK, K_KODKARTY, K_DATAZDARZENIA, K_CZASZDARZENIA, "
       "K_CRCZNACZNIKA, K_NAZWA, K_CZYTNIK) VALUES (:K_WSKAZNIK, :K_KODKARTY, "
       ":K_DATAZDARZENIA, :K_CZASZDARZENIA, :K_CRCZNACZNIKA, :K_NAZWA, :K_CZYTNIK)"},
      {&quUPD_USER, &trDORNIK,
       "UPDATE users SET U_PASS=:pass, U_RIGHTS=:rights, U_NAZWISKO=:nazwisko, "
       "U_AKTYWNY=:akt WHERE USER_ID=:uid"},
      {&qPom, &IBTranPom, ""},
      {&qExec, &IBTranExec, ""},
      {&IBQuery, &IBT, ""},
      {&tbimport, &trDORNIK,
       "select K_WSKAZNIK, K_KODKARTY, K_DATAZDARZENIA, K_CZASZDARZENIA, K_CRCZNACZNIKA, "
       "K_NAZWA, K_CZYTNIK, K_IMPORT from karta"},
      {&TmpIBQuery, &trDORNIK, ""},
      {&IBQueryParam, &trDORNIK, ""},
  };
  // Every declared dataset gets the one connection dbDORNIK; only the transaction and SQL differ
  // per row.
  for (const Declaration& d : declarations) {
    d.dataset->SetDatabase(&dbDORNIK);
    d.dataset->SetTransaction(d.transaction);
    // The SQL texts are plain ASCII literals, so reading them as Latin-1 keeps them unchanged.
    d.dataset->SetSql(QString::fromLatin1(d.sql));
  }

  // Columns shared by both INFO update objects; they differ only in whether the key INFO_ID is
  // also among the columns written.
  const QStringList infoColumns = {
      QStringLiteral("I_GRUPA"),       QStringLiteral("I_HARMONOGRAM"),
      QStringLiteral("I_INCYDENT"),    QStringLiteral("I_INICJUJACY"),
      QStringLiteral("I_KASOWANIE"),   QStringLiteral("I_KODKARTY"),
      QStringLiteral("I_LLAS"),        QStringLiteral("I_NAZWAKARTY"),
      QStringLiteral("I_OBCHODOWY"),   QStringLiteral("I_PERSONAL"),
      QStringLiteral("I_WERSJA"),      QStringLiteral("I_WYPOZYCZENIOWY")};
  // Each ForTable call names the table, its key column and the columns the statement covers.
  updInfo = UpdateSql::ForTable(QStringLiteral("INFO"), QStringLiteral("INFO_ID"), infoColumns);
  updInfosys = UpdateSql::ForTable(QStringLiteral("INFO"), QStringLiteral("INFO_ID"),
                                   QStringList{QStringLiteral("INFO_ID")} + infoColumns);
  // GRUPA's update object lists its columns without the key GRUPA_ID; the schedule and condition
  // tables below list their key as well.
  updGrupyCzytn = UpdateSql::ForTable(
      QStringLiteral("GRUPA"), QStringLiteral("GRUPA_ID"),
      {QStringLiteral("G_CZAS_POM_OBCH"), QStringLiteral("G_DOMYSLNA_TOLERANCJA"),
       QStringLiteral("G_NAZWA"), QStringLiteral("G_OPIS"), QStringLiteral("G_TRYB")});
  updHarmonogram_N = UpdateSql::ForTable(
      QStringLiteral("HARMONOGRAM_N"), QStringLiteral("HARMONOGRAM_N_ID"),
      {QStringLiteral("HARMONOGRAM_N_ID"), QStringLiteral("HN_NUMER"), QStringLiteral("HN_NAZWA"),
       QStringLiteral("HN_GRUPA"), QStringLiteral("HN_CZASOBCHODOW"),
       QStringLiteral("HN_TOLERANCJA"), QStringLiteral("HN_LOSOWANY"),
       QStringLiteral("HN_SKASOWANY")});
  updHarmonogram_E = UpdateSql::ForTable(
      QStringLiteral("HARMONOGRAM_E"), QStringLiteral("HARMONOGRAM_E_ID"),
      {QStringLiteral("HARMONOGRAM_E_ID"), QStringLiteral("HE_NAGLOWEKID"),
       QStringLiteral("HE_NRPUNKTU"), QStringLiteral("HE_KOLEJNOSC"),
       QStringLiteral("HE_CZASPOMIEDZY"), QStringLiteral("HE_TOLERANCJA"),
       QStringLiteral("HE_KONCZACY")});
  updWarunki = UpdateSql::ForTable(
      QStringLiteral("WARUNKI"), QStringLiteral("WARUNKI_ID"),
      {QStringLiteral("WARUNKI_ID"), QStringLiteral("W_DZIENOD"), QStringLiteral("W_DZIENDO"),
       QStringLiteral("W_GODZINAOD"), QStringLiteral("W_GODZINADO"), QStringLiteral("W_GRUPA"),
       QStringLiteral("W_TYPOBCHODU"), QStringLiteral("W_OBCHODY"), QStringLiteral("W_TYPCZASU"),
       QStringLiteral("W_CZASY"), QStringLiteral("W_MAKSYMALNYCZAS")});
  updHarmonGdzinowe = UpdateSql::ForTable(
      QStringLiteral("HARMON_GODZIN"), QStringLiteral("HARMON_GODZIN_ID"),
      {QStringLiteral("HARMON_GODZIN_ID"), QStringLiteral("HG_NUMER"), QStringLiteral("HG_GRUPA"),
       QStringLiteral("HG_NAZWA")});
  updHarmGodzPkty = UpdateSql::ForTable(
      QStringLiteral("HARMON_GODZIN_PKTY"), QStringLiteral("HARMON_GODZIN_PKTY_ID"),
      {QStringLiteral("HARMON_GODZIN_PKTY_ID"), QStringLiteral("HGP_HARMONOGRAMID"),
       QStringLiteral("HGP_AKTYWNY"), QStringLiteral("HGP_NUMERPUNKTU"),
       QStringLiteral("HGP_DZIEN"), QStringLiteral("HGP_CZAS"), QStringLiteral("HGP_TOLERANCJA"),
       QStringLiteral("HGP_OSOBA")});

  // Only these eight datasets get an update object here; tbINFO and tbINFOSYS share a table but
  // use different column lists.
  tbINFO.SetUpdateObject(&updInfo);
  tbINFOSYS.SetUpdateObject(&updInfosys);
  tbGRUPYCZ.SetUpdateObject(&updGrupyCzytn);
  tbHarmonogram_N.SetUpdateObject(&updHarmonogram_N);
  tbHarmonogram_E.SetUpdateObject(&updHarmonogram_E);
  tbWarunki.SetUpdateObject(&updWarunki);
  tbHarmonGdzinowe.SetUpdateObject(&updHarmonGdzinowe);
  tbHarmGodzPkty.SetUpdateObject(&updHarmGodzPkty);

  // The schedule header's key is generated with GeneratorMode::OnServer, while its four detail
  // tables below use GeneratorMode::OnPost.
  tbHarmonogram_N.SetGenerator(QStringLiteral("HARMONOGRAM_N_ID"),
                               QStringLiteral("GEN_HARMONOGRAM_N_ID"), GeneratorMode::OnServer);
  tbHarmonogram_E.SetGenerator(QStringLiteral("HARMONOGRAM_E_ID"),
                               QStringLiteral("GEN_HARMONOGRAM_E_ID"), GeneratorMode::OnPost);
  tbWarunki.SetGenerator(QStringLiteral("WARUNKI_ID"), QStringLiteral("GEN_WARUNKI_ID"),
                         GeneratorMode::OnPost);
  tbHarmonGdzinowe.SetGenerator(QStringLiteral("HARMON_GODZIN_ID"),
                                QStringLiteral("GEN_HARMON_GODZIN_ID"), GeneratorMode::OnPost);
  tbHarmGodzPkty.SetGenerator(QStringLiteral("HARMON_GODZIN_PKTY_ID"),
                              QStringLiteral("GEN_HARMON_GODZIN_PKTY_ID"), GeneratorMode::OnPost);

  // Masters fill the parameters named like their fields.
  procHarmon.SetMaster(&tbCzytniki);
  // Fills tbCzytnikiZGrupy's :GRUPA_ID from the current tbGRUPYCZ row's GRUPA_ID, so the list
  // follows the chosen group.
  tbCzytnikiZGrupy.SetMaster(&tbGRUPYCZ);
  tbNazwaCzyt.SetMaster(&tbRAPORT);
  // tbHarmonogram_E and tbZakresy both take :HARMONOGRAM_N_ID from the current schedule header
  // row.
  tbHarmonogram_E.SetMaster(&tbHarmonogram_N);
  tbZakresy.SetMaster(&tbHarmonogram_N);
  // Points of an hourly schedule follow the current tbHarmonGdzinowe row through its
  // HARMON_GODZIN_ID.
  tbHarmGodzPkty.SetMaster(&tbHarmonGdzinowe);

  // tbGRUPYCZ_SZCZ's parameter is kgrupa, not GRUPA_ID, so a master could not fill it by name; the
  // after-scroll handler reruns it by hand instead.
  tbGRUPYCZ.AfterScroll = [this] { tbGRUPYCZAfterScroll(); };
  // Before each open of a schedule check, the counters and the group-name cache are reset.
  // procHarmonCalcFields then advances the counters row by row, so they describe only the rows of
  // this open.
  procHarmon.BeforeOpen = [this] {
    scheduleCheck = ScheduleCheckCounters{};
    checkGroupNames_.clear();
  };
  // Device names are cached per open of the event list; clearing here makes a renamed device show
  // its new name the next time the list is opened.
  tbRAPORT.BeforeOpen = [this] { deviceNames_.clear(); };
}

void Tdm::DeclareCalculatedFields() {
  // Widths are the text lengths shown. tbINFO and tbINFOSYS share one handler but declare
  // I_STATUS_CALC as 20 and 30 characters and I_HARMON_CALC as 4 and 5.
  tbINFO.AddCalculatedField(QStringLiteral("I_HARMON_CALC"), FieldType::Text, 4);
  tbINFO.AddCalculatedField(QStringLiteral("I_STATUS_CALC"), FieldType::Text, 20);
  tbINFO.AddCalculatedField(QStringLiteral("I_MAXCZAS_CALC"), FieldType::Text, 15);
  tbINFO.SetCalcFields([this](Dataset& d) { tbINFOCalcFields(d); });

  tbINFOSYS.AddCalculatedField(QStringLiteral("I_STATUS_CALC"), FieldType::Text, 30);
  tbINFOSYS.AddCalculatedField(QStringLiteral("I_HARMON_CALC"), FieldType::Text, 5);
  tbINFOSYS.AddCalculatedField(QStringLiteral("I_MAXCZAS_CALC"), FieldType::Text, 15);
  tbINFOSYS.SetCalcFields([this](Dataset& d) { tbINFOCalcFields(d); });

  // tbRAPORTCalcFields writes these fields by index through EventFieldsOf, which looks them up
  // with FieldByName. Each one it writes must therefore stay declared here.
  tbRAPORT.AddCalculatedField(QStringLiteral("WSKAZNIK_CALC"), FieldType::Text, 10);
  tbRAPORT.AddCalculatedField(QStringLiteral("NAZWA_CZYTN_CALC"), FieldType::Text, 70);
  tbRAPORT.AddCalculatedField(QStringLiteral("K_IMPORT_CALC"), FieldType::Text, 2);
  tbRAPORT.AddCalculatedField(QStringLiteral("A_N"), FieldType::Text, 1);
  tbRAPORT.AddCalculatedField(QStringLiteral("NEW_NAZWAKARTY"), FieldType::Text, 100);
  tbRAPORT.SetCalcFields([this](Dataset& d) { tbRAPORTCalcFields(d); });

  tbRAPORTPERSONAL.AddCalculatedField(QStringLiteral("STATUS_CALC"), FieldType::Text, 25);
  tbRAPORTPERSONAL.SetCalcFields([this](Dataset& d) { tbRAPORTPERSONALCalcFields(d); });

  procHarmon.AddCalculatedField(QStringLiteral("WIELOKROTNY_CALC"), FieldType::Text, 2);
  procHarmon.AddCalculatedField(QStringLiteral("GRUPA_CALC"), FieldType::Text, 16);
  procHarmon.AddCalculatedField(QStringLiteral("STATUS_CALC"), FieldType::Text, 200);
  procHarmon.AddCalculatedField(QStringLiteral("CZYTNIK_CALC"), FieldType::Text, 10);
  procHarmon.SetCalcFields([this](Dataset& d) { procHarmonCalcFields(d); });

  tbGRUPYCZ.AddCalculatedField(QStringLiteral("G_TRYB_CALC"), FieldType::Text, 35);
  tbGRUPYCZ.SetCalcFields([this](Dataset& d) { tbGRUPYCZCalcFields(d); });

  tbUSERS.AddCalculatedField(QStringLiteral("U_AKTYWNY_CALC"), FieldType::Text, 5);
  tbUSERS.SetCalcFields([this](Dataset& d) { tbUSERSCalcFields(d); });

  tbHarmonogram_N.AddCalculatedField(QStringLiteral("HN_NAZWA_CALC"), FieldType::Text, 50);
  tbHarmonogram_N.AddCalculatedField(QStringLiteral("HN_CZAS_CALC"), FieldType::Text, 10);
  tbHarmonogram_N.AddCalculatedField(QStringLiteral("HN_TOLERANCJA_CALC"), FieldType::Text, 10);
  tbHarmonogram_N.AddCalculatedField(QStringLiteral("HN_LOSOWANY_CALC"), FieldType::Text, 5);
  tbHarmonogram_N.AddCalculatedField(QStringLiteral("HN_ZAKRESY_CALC"), FieldType::Text, 5);
  tbHarmonogram_N.SetCalcFields([this](Dataset& d) { tbHarmonogram_NCalcFields(d); });

  // The only calculated field declared as an integer; tbHarmonogram_ECalcFields stores a number in
  // it, either the stored tolerance or the group's.
  tbHarmonogram_E.AddCalculatedField(QStringLiteral("HE_TOLERANCJA_CALC"), FieldType::Integer);
  tbHarmonogram_E.AddCalculatedField(QStringLiteral("HE_CZAS_CALC"), FieldType::Text, 5);
  tbHarmonogram_E.AddCalculatedField(QStringLiteral("HE_NAZWA"), FieldType::Text, 40);
  tbHarmonogram_E.SetCalcFields([this](Dataset& d) { tbHarmonogram_ECalcFields(d); });

  tbWarunki.AddCalculatedField(QStringLiteral("W_TYPOBCHODU_CALC"), FieldType::Text, 25);
  tbWarunki.AddCalculatedField(QStringLiteral("W_TYPCZASU_CALC"), FieldType::Text, 25);
  tbWarunki.AddCalculatedField(QStringLiteral("W_DZIENOD_CALC"), FieldType::Text, 20);
  tbWarunki.AddCalculatedField(QStringLiteral("W_DZIENDO_CALC"), FieldType::Text, 20);
  tbWarunki.SetCalcFields([this](Dataset& d) { tbWarunkiCalcFields(d); });

  tbHarmGodzPkty.AddCalculatedField(QStringLiteral("HGP_AKTYWNY_CALC"), FieldType::Text, 4);
  tbHarmGodzPkty.AddCalculatedField(QStringLiteral("HGP_DZIEN_CALC"), FieldType::Text, 15);
  tbHarmGodzPkty.AddCalculatedField(QStringLiteral("HGP_OSOBA_CALC"), FieldType::Text, 25);
  tbHarmGodzPkty.SetCalcFields([this](Dataset& d) { tbHarmGodzPktyCalcFields(d); });
}

void Tdm::DeclareInMemoryTables() {
  // cds holds the same seven KARTA columns that quINS_KARTA inserts, but has no SQL of its own.
  cds.AddField(QStringLiteral("K_WSKAZNIK"), FieldType::Integer);
  cds.AddField(QStringLiteral("K_KODKARTY"), FieldType::Integer);
  cds.AddField(QStringLiteral("K_CRCZNACZNIKA"), FieldType::Integer);
  cds.AddField(QStringLiteral("K_NAZWA"), FieldType::Text, 100);
  cds.AddField(QStringLiteral("K_DATAZDARZENIA"), FieldType::Date);
  cds.AddField(QStringLiteral("K_CZASZDARZENIA"), FieldType::Time);
  cds.AddField(QStringLiteral("K_CZYTNIK"), FieldType::Integer);

  // Name and value pairs with no database table behind them; report templates read them as
  // frKonfig.
  mtbKONFIG.AddField(QStringLiteral("mk_nazwa"), FieldType::Text, 40);
  mtbKONFIG.AddField(QStringLiteral("mk_wartosc"), FieldType::Text, 250);

  // A date and time range held only in memory, given to reports as frZakres.
  tbZakres.AddField(QStringLiteral("zakresOD"), FieldType::Date);
  tbZakres.AddField(QStringLiteral("zakresDO"), FieldType::Date);
  tbZakres.AddField(QStringLiteral("czasOd"), FieldType::Time);
  tbZakres.AddField(QStringLiteral("czasDo"), FieldType::Time);
}

void Tdm::SetDefaultHooks() {
  // Default group tolerance: configuration entry 62 of the group, trimmed. For example, " 15 "
  // gives 15, while an empty entry or "abc" fails toInt and gives 0.
  hooks.groupTolerance = [](int group) {
    bool ok = false;
    const int minutes = data::GetConfigValue(62, group).trimmed().toInt(&ok);
    return ok ? minutes : 0;
  };
  // No seal report, seal list or schedule-report group until their windows replace these hooks.
  hooks.sealReportActive = [] { return false; };
  hooks.sealListActive = [] { return false; };
  hooks.scheduleReportGroup = [] { return 0; };
  // The fourth argument of SelectValue is the text used when no value comes back, so a failed
  // count reads as "0". A count of 3 gives IDS_6 and 0 gives IDS_4. This runs one query per
  // schedule row.
  hooks.scheduleRangesText = [](int scheduleId) {
    const QString count = data::SelectValue(
        QStringLiteral("select count(*) from zakresy z where z.z_harmonogramid = :p0"),
        {scheduleId}, nullptr, QStringLiteral("0"));
    return count.toInt() > 0 ? Text(QStringLiteral("IDS_6")) : Text(QStringLiteral("IDS_4"));
  };
}

// Opens only the lists that are closed, so calling it again leaves the ones already open
// untouched.
void Tdm::OpenGroupDeviceLists() {
  for (Dataset* d : {&tbCzytniki, &tbGRUPYCZ, &tbCzytnikiZGrupy})
    if (!d->Active()) d->Open();
}

// The eleven names BindReportSources binds; a name added to ReportDataset's table but not here is
// never given to the engine.
QStringList Tdm::ReportDatasetNames() {
  return {QStringLiteral("frZdarzen"), QStringLiteral("frRap"),     QStringLiteral("frPersonal"),
          QStringLiteral("frGrupyCz"), QStringLiteral("frHarmonN"), QStringLiteral("frHarmonE"),
          QStringLiteral("frHarmZakresy"), QStringLiteral("frHarm"), QStringLiteral("frKonfig"),
          QStringLiteral("frZakres"), QStringLiteral("frZmiany")};
}

// The table is rebuilt on each call; a name not in it, including one that differs only in letter
// case, gives nullptr.
Tdm::Dataset* Tdm::ReportDataset(const QString& name) {
  const QHash<QString, Dataset*> datasets = {
      {QStringLiteral("frZdarzen"), &tbRAPORT},      {QStringLiteral("frRap"), &tbRap},
      {QStringLiteral("frPersonal"), &tbRAPORTPERSONAL}, {QStringLiteral("frGrupyCz"), &tbGRUPYCZ},
      {QStringLiteral("frHarmonN"), &tbHarmonogram_N}, {QStringLiteral("frHarmonE"), &tbHarmonogram_E},
      {QStringLiteral("frHarmZakresy"), &tbZakresy},  {QStringLiteral("frHarm"), &procHarmon},
      {QStringLiteral("frKonfig"), &mtbKONFIG},       {QStringLiteral("frZakres"), &tbZakres},
      {QStringLiteral("frZmiany"), &tbRAPORT_ZMIAN}};
  return datasets.value(name, nullptr);
}

// The null check comes before operator[], so an unknown name adds no map entry. A known name gets
// one source, created on first use and owned by the module, and later calls return the same
// pointer.
platform::report::ReportDataSource* Tdm::ReportSource(const QString& name) {
  Dataset* dataset = ReportDataset(name);
  if (!dataset) return nullptr;
  auto& source = reportSources_[name];
  if (!source) source = std::make_unique<data::DatasetReportSource>(dataset);
  return source.get();
}

void Tdm::BindReportSources(platform::report::ReportEngine& engine) {
  // Each listed name resolves in ReportDataset, so the engine never receives nullptr from this
  // loop.
  for (const QString& name : ReportDatasetNames()) engine.BindDataSource(name, ReportSource(name));
}

void Tdm::tbGRUPYCZAfterScroll() {
  // Closing first makes the query run again with the new group id; setting the parameter on an
  // open dataset would leave the old rows in place.
  tbGRUPYCZ_SZCZ.Close();
  tbGRUPYCZ_SZCZ.SetParam(QStringLiteral("kgrupa"),
                          tbGRUPYCZ.FieldByName(QStringLiteral("GRUPA_ID")).Value());
  tbGRUPYCZ_SZCZ.Open();
}

// --- Calculated fields -------------------------------------------------------------

const Tdm::EventRowFields& Tdm::EventFieldsOf(Dataset& d) {
  // Indexes are resolved again only when the dataset's field set changes; otherwise the cached
  // struct is returned as is. Only tbRAPORT uses this handler, so one cache is enough.
  if (eventFields_.fieldSet == d.FieldSetId()) return eventFields_;
  EventRowFields f;
  // Stored columns are looked up with FieldIndex and may be absent (-1); IntAt then reads them as
  // 0.
  f.indicator = d.FieldIndex(QStringLiteral("K_WSKAZNIK"));
  f.imported = d.FieldIndex(QStringLiteral("K_IMPORT"));
  f.device = d.FieldIndex(QStringLiteral("K_CZYTNIK"));
  f.name = d.FieldIndex(QStringLiteral("K_NAZWA"));
  f.code = d.FieldIndex(QStringLiteral("K_KODKARTY"));
  // The calculated fields are declared in DeclareCalculatedFields, so FieldByName finds them.
  f.indicatorText = d.FieldByName(QStringLiteral("WSKAZNIK_CALC")).Index();
  f.importText = d.FieldByName(QStringLiteral("K_IMPORT_CALC")).Index();
  f.deviceText = d.FieldByName(QStringLiteral("NAZWA_CZYTN_CALC")).Index();
  f.authorised = d.FieldByName(QStringLiteral("A_N")).Index();
  f.fieldSet = d.FieldSetId();
  eventFields_ = f;
  return eventFields_;
}

void Tdm::tbRAPORTCalcFields(Dataset& d) {
  const EventRowFields& f = EventFieldsOf(d);
  // WSKAZNIK_CALC is empty for K_WSKAZNIK 1 and "*" for any other value, including when the column
  // is absent and reads 0.
  d.FieldAt(f.indicatorText).SetString(IntAt(d, f.indicator) == 1 ? QString() : QStringLiteral("*"));
  // K_IMPORT_CALC is the reverse: "*" only when K_IMPORT is 1, empty otherwise or when the column
  // is absent.
  d.FieldAt(f.importText).SetString(IntAt(d, f.imported) == 1 ? QStringLiteral("*") : QString());

  // Asked for only when a name is looked up, not on every row.
  const auto unknownName = [] { return Text(QStringLiteral("IDS_51")); };
  const int device = IntAt(d, f.device);
  // Events come from a few devices: each name is read once per open.
  const auto deviceName = [&] {
    auto found = deviceNames_.find(device);
    if (found == deviceNames_.end())
      found = deviceNames_.insert(
          device, data::SelectValue(QStringLiteral("SELECT GS_NAZWA FROM GRUPA_SZCZ WHERE GS_CZYTNIK = :P0"),
                                    {device}, nullptr, unknownName()));
    return *found;
  };
  // The event's text is made a string only where it is taken apart.
  const Field eventText = d.FieldAt(f.name);
  // A hook that is not set counts as false.
  const bool sealReport = hooks.sealReportActive && hooks.sealReportActive();
  const bool sealList = hooks.sealListActive && hooks.sealListActive();
  QString text;
  // Seal texts are parsed when the current group works in seal mode, or when either seal hook is
  // on, whatever the current group.
  if (data::ProgramCurrentGroup().GetMode() == data::kModeSeal || sealReport || sealList) {
    const QString name = eventText.AsString();
    // A seal event without ": " names no authorisation, so the device name is shown.
    if (!name.contains(QStringLiteral(": "))) {
      text = deviceName();
    } else {
      const QString value = SealEventText(name);
      bool isCode = false;
      const int code = value.toInt(&isCode);
      // Compared as text after trimming, so "0" and "8" match but "00" or "08" do not. These two
      // values win over the seal-report lookup below.
      if (value == QLatin1String("0")) {
        text = kUnauthorised;
      } else if (value == QLatin1String("8")) {
        text = kSelfAuthorised;
      } else if (sealReport) {
        // The name of the point with that code in the device's group; a
        // device in no group or a value that is no code has none.
        const QString group = data::SelectValue(
            QStringLiteral("select gs_grupa from grupa_szcz where gs_czytnik=:gc"), {device});
        // Unlike the device name, the group is queried on every row of a seal report.
        bool inGroup = false;
        const int groupId = group.toInt(&inGroup);
        const QString unknown = unknownName();
        text = unknown;
        // The point name is looked up only when both the group and the value parse as integers.
        // For example, group "3" and value "12" give the name of point 12 in group 3; otherwise
        // the unknown text stays.
        if (inGroup && isCode)
          text = data::SelectValue(
              QStringLiteral("SELECT I_NAZWAKARTY FROM INFO WHERE I_GRUPA=:IG AND I_KODKARTY=:KK"),
              {groupId, code}, nullptr, unknown);
      } else {
        text = deviceName();
      }
    }
  } else {
    text = deviceName();
  }
  d.FieldAt(f.deviceText).SetString(text);

  const Field authorised = d.FieldAt(f.authorised);
  // A_N is "N" for an unauthorised event. It is "A" when the event text has any ':', a looser test
  // than the ": " used above. It is empty otherwise.
  if (text == kUnauthorised) authorised.SetString(QStringLiteral("N"));
  else if (eventText.TextContains(QLatin1Char(':'))) authorised.SetString(QStringLiteral("A"));
  else authorised.SetString(QString());

  // Runs only when the row has a K_NAZWA column and its text is empty. The device text and A_N
  // above were already worked out from that empty text.
  if (f.name >= 0 && !eventText.HasText()) {
    IBQuery1.Close();
    // IBQuery1 is declared with no SQL, so its statement is set before each use.
    IBQuery1.SetSql(QStringLiteral(
        "SELECT * FROM INFO WHERE I_KODKARTY=:I_KODKARTY AND I_GRUPA=:I_GRUPA"));
    IBQuery1.SetParam(QStringLiteral("I_KODKARTY"), IntAt(d, f.code));
    // The card's name is taken from the current group's INFO rows, not from the device's group;
    // with no match the name becomes an empty string.
    IBQuery1.SetParam(QStringLiteral("I_GRUPA"), data::GetCurrentGroup());
    IBQuery1.Open();
    d.FieldAt(f.name).SetValue(IBQuery1.IsEmpty() ? QString()
                                                  : IBQuery1.FieldByName(QStringLiteral("I_NAZWAKARTY")).AsString());
    IBQuery1.Close();
  }
}

void Tdm::tbINFOCalcFields(Dataset& d) {
  const data::PointFlags point = data::PointFlags::FromRow(d);
  // Points above code 20 are the ones tbINFO selects; tbINFOSYS rows (codes up to 20) therefore
  // always show "-" in both fields below.
  const bool above = point.code > 20;
  // For example, code 25 with the obchodowy flag set and harmonogram 3 shows "3"; code 25 without
  // the flag, or code 15, shows "-".
  Set(d, "I_HARMON_CALC",
      above && data::IsFlagSet(point.obchodowy) ? QString::number(point.harmonogram)
                                                : QStringLiteral("-"));
  Set(d, "I_MAXCZAS_CALC",
      above && data::IsFlagSet(point.wypozyczeniowy) ? data::MaxTimeText(point.harmonogram)
                                                     : QStringLiteral("-"));
  Set(d, "I_STATUS_CALC", data::PointKindText(point));
}

void Tdm::tbRAPORTPERSONALCalcFields(Dataset& d) {
  Set(d, "STATUS_CALC", data::PersonalPointStatusText(data::PointFlags::FromRow(d)));
}

void Tdm::tbHarmonogram_NCalcFields(Dataset& d) {
  const int number = I(d, "HN_NUMER");
  // Numbers up to 16 are the fixed schedule slots; zero or negative numbers count as slots too.
  const bool slot = number <= 16;
  // The random flag is shown only for slots; a schedule numbered 17 or above shows "-".
  Set(d, "HN_LOSOWANY_CALC",
      slot ? (I(d, "HN_LOSOWANY") != 0 ? Text(QStringLiteral("IDS_6")) : Text(QStringLiteral("IDS_4")))
           : QStringLiteral("-"));
  // A slot marked deleted (HN_SKASOWANY 1) shows IDS_10 instead of its name; a deleted schedule
  // above 16 keeps its trimmed name.
  Set(d, "HN_NAZWA_CALC",
      I(d, "HN_SKASOWANY") == 1 && slot ? Text(QStringLiteral("IDS_10")) : S(d, "HN_NAZWA").trimmed());
  // A slot takes its tolerance from the current group through the hook and has no patrol time.
  // Schedule 17 with HN_CZASOBCHODOW 0 shows "-"; with 30 it shows "30" and its stored tolerance.
  if (slot) {
    Set(d, "HN_CZAS_CALC", QStringLiteral("-"));
    Set(d, "HN_TOLERANCJA_CALC", QString::number(hooks.groupTolerance(data::GetCurrentGroup())));
  } else {
    Set(d, "HN_CZAS_CALC", DashWhenZero(I(d, "HN_CZASOBCHODOW")));
    Set(d, "HN_TOLERANCJA_CALC", S(d, "HN_TOLERANCJA"));
  }
  Set(d, "HN_ZAKRESY_CALC", hooks.scheduleRangesText(I(d, "HARMONOGRAM_N_ID")));
}

int Tdm::ScheduleElementGroup() {
  // The report's group wins while it is non-zero; an unset hook or 0 falls back to the current
  // group.
  const int reportGroup = hooks.scheduleReportGroup ? hooks.scheduleReportGroup() : 0;
  return reportGroup != 0 ? reportGroup : data::GetCurrentGroup();
}

void Tdm::tbHarmonogram_ECalcFields(Dataset& d) {
  // Resolved once per row, so point names and the group tolerance below come from the same group.
  const int group = ScheduleElementGroup();
  const int kind = I(d, "HE_KONCZACY");
  // HE_KONCZACY 1 and -1 mark elements with fixed texts; any other value names the point
  // HE_NRPUNKTU of the group.
  if (kind == 1) {
    Set(d, "HE_NAZWA", Text(QStringLiteral("IDS_132")));
  } else if (kind == -1) {
    Set(d, "HE_NAZWA", Text(QStringLiteral("IDS_135")));
  } else {
    Set(d, "HE_NAZWA",
        data::SelectValue(
            QStringLiteral("SELECT I_NAZWAKARTY FROM INFO WHERE I_KODKARTY = :P0 AND I_GRUPA = :P1"),
            {I(d, "HE_NRPUNKTU"), group}));
  }
  // The tolerance depends on the current master header row, not on the element. When the header is
  // closed its number counts as 0, so the group tolerance is used.
  const int headerNumber =
      tbHarmonogram_N.Active() ? tbHarmonogram_N.FieldByName(QStringLiteral("HN_NUMER")).AsInteger() : 0;
  Set(d, "HE_TOLERANCJA_CALC",
      headerNumber > 16 ? I(d, "HE_TOLERANCJA") : hooks.groupTolerance(group));
  Set(d, "HE_CZAS_CALC", DashWhenZero(I(d, "HE_CZASPOMIEDZY")));
}

void Tdm::tbUSERSCalcFields(Dataset& d) {
  Set(d, "U_AKTYWNY_CALC", data::ActiveText(I(d, "U_AKTYWNY")));
}

void Tdm::tbGRUPYCZCalcFields(Dataset& d) {
  const auto mode = d.FindField(QStringLiteral("G_TRYB"));
  // A missing or null G_TRYB shows "-" instead of the text for mode 0.
  Set(d, "G_TRYB_CALC", mode.IsValid() && !mode.IsNull() ? data::GroupModeText(mode.AsInteger())
                                                         : QStringLiteral("-"));
}

void Tdm::tbWarunkiCalcFields(Dataset& d) {
  Set(d, "W_TYPOBCHODU_CALC", data::ConditionRoundKindText(I(d, "W_TYPOBCHODU")));
  Set(d, "W_TYPCZASU_CALC", data::ConditionTimeKindText(I(d, "W_TYPCZASU")));
  // Start and end days are shown with the same day-code conversion.
  Set(d, "W_DZIENOD_CALC", data::DayCodeToText(I(d, "W_DZIENOD")));
  Set(d, "W_DZIENDO_CALC", data::DayCodeToText(I(d, "W_DZIENDO")));
}

void Tdm::tbHarmGodzPktyCalcFields(Dataset& d) {
  Set(d, "HGP_AKTYWNY_CALC", data::ActiveText(I(d, "HGP_AKTYWNY")));
  const int day = I(d, "HGP_DZIEN");
  // Day 0 gets its own text; every other code goes through DayCodeToText.
  Set(d, "HGP_DZIEN_CALC", day == 0 ? Text(QStringLiteral("IDS_189")) : data::DayCodeToText(day));
  const int person = I(d, "HGP_OSOBA");
  // Person 0 means no person; otherwise the name is taken from the current group's personal points
  // (version 999, I_PERSONAL 'T'), the same filter tbRAPORTPERSONAL uses.
  Set(d, "HGP_OSOBA_CALC",
      person == 0 ? QStringLiteral("-")
                  : data::SelectValue(QStringLiteral(
                                          "SELECT I.I_NAZWAKARTY FROM INFO I WHERE I.I_KODKARTY = "
                                          ":P0 AND I.I_GRUPA = :P1 AND I.I_WERSJA = 999 AND "
                                          "I.I_PERSONAL = 'T'"),
                                      {person, data::GetCurrentGroup()}));
}

void Tdm::procHarmonCalcFields(Dataset& d) {
  // A device name of "-" marks a row with no device; its CZYTNIK_NO is then used as the group id
  // itself.
  const bool noDevice = S(d, "CZYTNIK_NAZWA").trimmed() == QLatin1String("-");
  const int device = I(d, "CZYTNIK_NO");
  // A check returns many rows per device: its group's name is looked up
  // once per device and open.
  const int key = noDevice ? -device - 1 : device;
  auto name = checkGroupNames_.find(key);
  if (name == checkGroupNames_.end()) {
    QString group = QString::number(device);
    // A device in no group falls back to "0"; any text that is not a number also becomes group 0
    // through toInt.
    if (!noDevice)
      group = data::SelectValue(QStringLiteral("SELECT GS_GRUPA FROM GRUPA_SZCZ WHERE GS_CZYTNIK = :p0"),
                                {device}, nullptr, QStringLiteral("0"));
    name = checkGroupNames_.insert(
        key, data::SelectValue(QStringLiteral("SELECT G_NAZWA FROM GRUPA WHERE GRUPA_ID = :P0"),
                               {group.toInt()}));
  }
  Set(d, "GRUPA_CALC", *name);
  // WIELOKROTNY_CALC is empty for 1 and "*" for any other value.
  Set(d, "WIELOKROTNY_CALC", I(d, "WIELOKROTNY") == 1 ? QString() : QStringLiteral("*"));
  Set(d, "CZYTNIK_CALC", noDevice ? QStringLiteral("-") : QString::number(device));

  data::ScheduleCheckRow row;
  row.status = S(d, "STATUS");
  row.boundary = I(d, "GRANICZNY");
  row.multiple = I(d, "WIELOKROTNY");
  row.lateness = I(d, "SPOZNIENIE");
  row.point = I(d, "PUNKT");
  row.scheduleNumber = I(d, "NR_HARMONOGR");
  // The status text is built from the row's stored values. Passing scheduleCheck lets the same
  // call advance the counters that procHarmon's BeforeOpen resets.
  Set(d, "STATUS_CALC", data::ScheduleCheckStatusText(row, &scheduleCheck));
}
