#include "support/data_module_fixture.h"

#include <QFile>
#include <QFileInfo>

#include "data/current_group.h"
#include "data/db_tormic.h"
#include "platform/dataset/display_formats.h"
#include "platform/lang/lang.h"

namespace testsupport {

void PlaceSchemaDatabase(const QString& path) {
  if (QFileInfo::exists(path)) return;
  TestDatabase fresh;
  fresh.Close();
  if (!QFile::copy(fresh.path(), path)) ADD_FAILURE() << "cannot place a database at " << path.toStdString();
}

void DataModuleTest::SetUp() {
  db_ = std::make_unique<TestDatabase>();
  dm_ = std::make_unique<Tdm>();
  dm_->dbDORNIK.SetDatabaseName(db_->path());
  dm_->dbDORNIK.Params() = {QStringLiteral("user_name=SYSDBA"),
                            QStringLiteral("password=") + TestPassword(),
                            QStringLiteral("lc_ctype=WIN1250")};
  dm_->dbDORNIK.Connect();
  data::SetGroupUi(nullptr);
  data::ProgramCurrentGroup() = data::CurrentGroup();
  data::ResetInsertEventFailures();
  platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::Polish);
  platform::dataset::ProgramDisplayFormats() = platform::dataset::DisplayFormats::FromLocale(QLocale());
}

void DataModuleTest::TearDown() {
  data::SetGroupUi(nullptr);
  dm_.reset();
  db_.reset();
}

void DataModuleTest::AddGroup(int id, const QString& name, int mode, const QList<int>& devices) {
  db_->Exec("insert into grupa (grupa_id, g_nazwa, g_tryb) values (:P0, :P1, :P2)",
            {id, name, mode});
  for (int device : devices)
    db_->Exec("insert into grupa_szcz (gs_czytnik, gs_nazwa, gs_grupa) values (:P0, :P1, :P2)",
              {device, name + QStringLiteral(" %1").arg(device), id});
}

void DataModuleTest::AddPoint(int group, int version, int code, const QString& name,
                              const QString& flags, int harmonogram) {
  // flags: letters of the flags set: K erase, O round, P personal,
  // I initiating, C incident, W loan.
  const auto f = [&flags](QChar c) { return flags.contains(c) ? QStringLiteral("T") : QStringLiteral("N"); };
  db_->Exec("insert into info (i_kodkarty, i_nazwakarty, i_wersja, i_grupa, i_kasowanie, "
            "i_obchodowy, i_personal, i_inicjujacy, i_incydent, i_wypozyczeniowy, i_harmonogram) "
            "values (:P0, :P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8, :P9, :P10)",
            {code, name, version, group, f('K'), f('O'), f('P'), f('I'), f('C'), f('W'), harmonogram});
}

}  // namespace testsupport
