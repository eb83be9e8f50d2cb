#pragma once
// The data module: the program's one database connection, its shared
// transactions, and the queries, update statements, in-memory tables and
// grid sources that several windows share. Created first at start and kept
// for the whole run (global dm). Every component carries its form name as
// member and object name.
//
// Datasets are declared here with their SQL and settings; they are opened
// by the windows that use them (the module itself opens only the device
// lists, OpenGroupDeviceLists). Calculated fields turn stored codes into
// display texts from the module's translation table "dm" (dm.lang), once per
// fetched row.
//
// State that other windows own is read through Hooks, which those windows
// set; a hook not set gives what the data alone says.
//
// Errors: database failures are platform::db::DbError and pass up to the
// command that started the work, whose handler shows message(); the activity
// log (LogActivity) swallows its own.

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

#include "platform/dataset/database.h"
#include "platform/dataset/dataset.h"
#include "platform/dataset/dataset_model.h"
#include "platform/dataset/update_sql.h"
#include "platform/db/transaction.h"

namespace core {
struct DatabaseSettings;
}
namespace data {
class DatasetReportSource;
}
namespace platform::report {
class ReportDataSource;
class ReportEngine;
}  // namespace platform::report

// Counts of a schedule check's rows, advanced by their status texts when
// procHarmon fetches them (each row once) and set to 0 when it opens.
struct ScheduleCheckCounters {
  int examinedRounds = 0;  // round rows (all)
  int correctRounds = 0;   // round rows with status "OK"
  int scheduleErrors = 0;  // rounds with a lateness text (bad start times)
};

class Tdm : public QObject {
  Q_OBJECT
 public:
  using Database = platform::dataset::Database;
  using Dataset = platform::dataset::Dataset;
  using DatasetModel = platform::dataset::DatasetModel;
  using Transaction = platform::db::Transaction;
  using UpdateSql = platform::dataset::UpdateSql;

  explicit Tdm(QObject* parent = nullptr);
  ~Tdm() override;

  // Text of a key of the module's translation table, active language.
  static QString Text(const QString& key);
  static constexpr const char* kTable = "dm";

  // The connection's name and parameters from the settings file's BAZY.
  void ApplyDatabaseSettings(const core::DatabaseSettings& settings);

  // Opens tbCzytniki, tbGRUPYCZ and tbCzytnikiZGrupy, each unless it is open.
  void OpenGroupDeviceLists();

  // The dataset a report template names (frZdarzen, frRap, ...), or nullptr.
  Dataset* ReportDataset(const QString& name);
  static QStringList ReportDatasetNames();
  // The same datasets as the report engine reads them (nullptr for an
  // unknown name); BindReportSources gives the engine all of them.
  platform::report::ReportDataSource* ReportSource(const QString& name);
  void BindReportSources(platform::report::ReportEngine& engine);

  // --- State of other windows, read by the calculated fields ------------------
  struct Hooks {
    // Default tolerance of a group in minutes (patrol schedules 1 to 16).
    // Until the schedule window sets it: configuration entry 62 of the
    // group, 0 when it is empty or not a number.
    std::function<int(int group)> groupTolerance;
    // Whether the seal report is being prepared (its event list names the
    // authorising identifiers). Until set: false.
    std::function<bool()> sealReportActive;
    // Whether the event query holds a seal report's events, which carry
    // their authorisation texts in any current group. Until set: false.
    std::function<bool()> sealListActive;
    // The group chosen for the schedule report while it runs, 0 for none
    // (the current group is used then). Until set: 0.
    std::function<int()> scheduleReportGroup;
    // Whether a schedule has time ranges, as a yes/no text. Until set: the
    // count of its ZAKRESY rows, with this module's "Tak" / "Nie".
    std::function<QString(int scheduleId)> scheduleRangesText;
  };
  Hooks hooks;

  ScheduleCheckCounters scheduleCheck;

  // --- Connection and transactions ---------------------------------------------
  Database dbDORNIK{QStringLiteral("dbDORNIK")};
  Transaction trDORNIK{dbDORNIK.connection()};
  Transaction IBTranPom{dbDORNIK.connection()};
  Transaction IBTINFOSYS{dbDORNIK.connection()};
  Transaction IBTranExec{dbDORNIK.connection()};
  Transaction IBT{dbDORNIK.connection()};
  Transaction IBTINS_KARTA{dbDORNIK.connection()};  // serves nothing

  // --- Update objects ---------------------------------------------------------------
  UpdateSql updInfo;
  UpdateSql updInfosys;
  UpdateSql updGrupyCzytn;
  UpdateSql updHarmonogram_N;
  UpdateSql updHarmonogram_E;
  UpdateSql updWarunki;
  UpdateSql updHarmonGdzinowe;
  UpdateSql updHarmGodzPkty;

  // --- Datasets -----------------------------------------------------------------------
  Dataset tbINFO{QStringLiteral("tbINFO")};
  Dataset tbINFOSYS{QStringLiteral("tbINFOSYS")};
  Dataset tbINFO2{QStringLiteral("tbINFO2")};
  Dataset tbINFO_ZAPIS{QStringLiteral("tbINFO_ZAPIS")};
  Dataset tbRAPORT{QStringLiteral("tbRAPORT")};
  Dataset tbRap{QStringLiteral("tbRap")};
  Dataset IBQuery1{QStringLiteral("IBQuery1")};
  Dataset tbRAPORTPERSONAL{QStringLiteral("tbRAPORTPERSONAL")};
  Dataset tbRAPORT_ZMIAN{QStringLiteral("tbRAPORT_ZMIAN")};
  Dataset procHarmon{QStringLiteral("procHarmon")};
  Dataset tbGRUPYCZ{QStringLiteral("tbGRUPYCZ")};
  Dataset tbGRUPYCZ_SZCZ{QStringLiteral("tbGRUPYCZ_SZCZ")};
  Dataset tbCZYJESTCZ{QStringLiteral("tbCZYJESTCZ")};
  Dataset tbCzytniki{QStringLiteral("tbCzytniki")};
  Dataset tbCzytnikiZGrupy{QStringLiteral("tbCzytnikiZGrupy")};
  Dataset tbCZYTNIK_GRUPA{QStringLiteral("tbCZYTNIK_GRUPA")};
  Dataset tbINFOPERSONAL{QStringLiteral("tbINFOPERSONAL")};
  Dataset tbNazwaCzyt{QStringLiteral("tbNazwaCzyt")};
  Dataset tbUSERS{QStringLiteral("tbUSERS")};
  Dataset tbCONFIG{QStringLiteral("tbCONFIG")};
  Dataset tbHarmonogram_N{QStringLiteral("tbHarmonogram_N")};
  Dataset tbHarmonogram_E{QStringLiteral("tbHarmonogram_E")};
  Dataset tbZakresy{QStringLiteral("tbZakresy")};
  Dataset tbWarunki{QStringLiteral("tbWarunki")};
  Dataset qWarunek{QStringLiteral("qWarunek")};
  Dataset tbHarmonGdzinowe{QStringLiteral("tbHarmonGdzinowe")};
  Dataset tbHarmGodzPkty{QStringLiteral("tbHarmGodzPkty")};
  Dataset quINS_KARTA{QStringLiteral("quINS_KARTA")};
  Dataset quUPD_USER{QStringLiteral("quUPD_USER")};
  Dataset qPom{QStringLiteral("qPom")};
  Dataset qExec{QStringLiteral("qExec")};
  Dataset IBQuery{QStringLiteral("IBQuery")};
  Dataset tbimport{QStringLiteral("tbimport")};
  Dataset TmpIBQuery{QStringLiteral("TmpIBQuery")};
  Dataset IBQueryParam{QStringLiteral("IBQueryParam")};
  // In-memory tables.
  Dataset cds{QStringLiteral("cds")};
  Dataset mtbKONFIG{QStringLiteral("mtbKONFIG")};
  Dataset tbZakres{QStringLiteral("tbZakres")};

  // --- Data sources (grid models), one per dataset of the same stem ---------------
  DatasetModel dsINFO{&tbINFO, QStringLiteral("dsINFO")};
  DatasetModel dsINFO2{&tbINFO2, QStringLiteral("dsINFO2")};
  DatasetModel dsINFO_ZAPIS{&tbINFO_ZAPIS, QStringLiteral("dsINFO_ZAPIS")};
  DatasetModel dsInfoSys{&tbINFOSYS, QStringLiteral("dsInfoSys")};
  DatasetModel dsINFOPERSONAL{&tbINFOPERSONAL, QStringLiteral("dsINFOPERSONAL")};
  DatasetModel dsCONFIG{&tbCONFIG, QStringLiteral("dsCONFIG")};
  DatasetModel dsUSERS{&tbUSERS, QStringLiteral("dsUSERS")};
  DatasetModel dsRAPORT{&tbRAPORT, QStringLiteral("dsRAPORT")};
  DatasetModel dsRAPORTPERSONAL{&tbRAPORTPERSONAL, QStringLiteral("dsRAPORTPERSONAL")};
  DatasetModel dsRAPORT_ZMIAN{&tbRAPORT_ZMIAN, QStringLiteral("dsRAPORT_ZMIAN")};
  DatasetModel dsGRUPYCZ{&tbGRUPYCZ, QStringLiteral("dsGRUPYCZ")};
  DatasetModel dsGRUPYCZ_SZCZ{&tbGRUPYCZ_SZCZ, QStringLiteral("dsGRUPYCZ_SZCZ")};
  DatasetModel dsCzytniki{&tbCzytniki, QStringLiteral("dsCzytniki")};
  DatasetModel dsCzytnikiZGrupy{&tbCzytnikiZGrupy, QStringLiteral("dsCzytnikiZGrupy")};
  DatasetModel dsHarmonogram_N{&tbHarmonogram_N, QStringLiteral("dsHarmonogram_N")};
  DatasetModel dsHarmonogram_E{&tbHarmonogram_E, QStringLiteral("dsHarmonogram_E")};
  DatasetModel dsZakresy{&tbZakresy, QStringLiteral("dsZakresy")};
  DatasetModel dsWarunki{&tbWarunki, QStringLiteral("dsWarunki")};
  DatasetModel dsHarmonGdzinowe{&tbHarmonGdzinowe, QStringLiteral("dsHarmonGdzinowe")};
  DatasetModel dsHarmGodzPkty{&tbHarmGodzPkty, QStringLiteral("dsHarmGodzPkty")};
  DatasetModel dsRap{&tbRap, QStringLiteral("dsRap")};
  DatasetModel srcProcHarmon{&procHarmon, QStringLiteral("srcProcHarmon")};
  DatasetModel dsKONFIG{&mtbKONFIG, QStringLiteral("dsKONFIG")};
  DatasetModel dsZakres{&tbZakres, QStringLiteral("dsZakres")};

  // --- Calculated-field handlers (run by the datasets for each fetched row) -----
  void tbRAPORTCalcFields(Dataset& d);
  void tbINFOCalcFields(Dataset& d);
  void tbRAPORTPERSONALCalcFields(Dataset& d);
  void tbHarmonogram_NCalcFields(Dataset& d);
  void tbHarmonogram_ECalcFields(Dataset& d);
  void tbUSERSCalcFields(Dataset& d);
  void tbGRUPYCZCalcFields(Dataset& d);
  void tbWarunkiCalcFields(Dataset& d);
  void tbHarmGodzPktyCalcFields(Dataset& d);
  void procHarmonCalcFields(Dataset& d);

 private:
  void DeclareDatasets();
  void DeclareCalculatedFields();
  void DeclareInMemoryTables();
  void SetDefaultHooks();
  // tbGRUPYCZ's after-scroll: the members of the group now current.
  void tbGRUPYCZAfterScroll();
  // The group whose point names a schedule element shows.
  int ScheduleElementGroup();
  // Indexes of the fields tbRAPORT's calculated fields read (-1: none) and
  // write, resolved again whenever its fields change: an event list holds
  // many rows, and looking each field up by name per row cost more than the
  // rest of the calculation.
  struct EventRowFields {
    quint64 fieldSet = 0;
    int indicator = -1, imported = -1, device = -1, name = -1, code = -1;
    int indicatorText = -1, importText = -1, deviceText = -1, authorised = -1;
  };
  const EventRowFields& EventFieldsOf(Dataset& d);

  std::map<QString, std::unique_ptr<data::DatasetReportSource>> reportSources_;
  // Group names of the devices in procHarmon's rows, per open.
  QHash<int, QString> checkGroupNames_;
  // Names of the devices in tbRAPORT's rows, per open.
  QHash<int, QString> deviceNames_;
  EventRowFields eventFields_;
};

// The program's data module (set while one exists).
extern Tdm* dm;
