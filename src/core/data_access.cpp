// Stand-in for the data module's objects until the data module is part of
// the program: the same components with the same SQL, kept here.

#include "core/data_access.h"

#include <memory>

#include "platform/dataset/database.h"
#include "platform/dataset/dataset.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

namespace core {

namespace {

struct DataModule {
  platform::dataset::Database dbDORNIK{QStringLiteral("dbDORNIK")};
  platform::db::Transaction trDORNIK{dbDORNIK.connection()};
  platform::db::Transaction IBTranExec{dbDORNIK.connection()};
  platform::dataset::Dataset tbUSERS{QStringLiteral("tbUSERS")};
  platform::dataset::Dataset tbCONFIG{QStringLiteral("tbCONFIG")};
  platform::dataset::Dataset quUPD_USER{QStringLiteral("quUPD_USER")};

  DataModule() {
    for (auto* d : {&tbUSERS, &tbCONFIG, &quUPD_USER}) {
      d->SetDatabase(&dbDORNIK);
      d->SetTransaction(&trDORNIK);
    }
    tbUSERS.SetSql(QStringLiteral("select * from users"));
    tbUSERS.AddCalculatedField(QStringLiteral("U_AKTYWNY_CALC"), platform::dataset::FieldType::Text, 5);
    tbUSERS.SetCalcFields([](platform::dataset::Dataset& d) {
      d.FieldByName(QStringLiteral("U_AKTYWNY_CALC"))
          .SetValue(d.FieldByName(QStringLiteral("U_AKTYWNY")).AsInteger() == 1 ? QStringLiteral("TAK")
                                                                                  : QStringLiteral("NIE"));
    });
    tbCONFIG.SetSql(
        QStringLiteral("select KONFIG.C_NAZWA, KONFIG.C_LOKALIZACJA, KONFIG.C_FIRMA, KONFIG.C_VERSJA from konfig"));
    quUPD_USER.SetSql(QStringLiteral(
        "UPDATE users SET U_PASS=:pass, U_RIGHTS=:rights, U_NAZWISKO=:nazwisko, U_AKTYWNY=:akt WHERE USER_ID=:uid"));
  }
};

DataModule& Dm() {
  static DataModule dm;
  return dm;
}

}  // namespace

platform::dataset::Database& MainDatabase() { return Dm().dbDORNIK; }
platform::db::Transaction& SharedTransaction() { return Dm().trDORNIK; }
platform::dataset::Dataset& UsersQuery() { return Dm().tbUSERS; }
platform::dataset::Dataset& ConfigQuery() { return Dm().tbCONFIG; }
platform::dataset::Dataset& UserUpdateQuery() { return Dm().quUPD_USER; }

void RunStatement(const QString& sql, const QVariantList& values) {
  platform::db::Statement statement(Dm().IBTranExec);
  statement.Prepare(sql);
  statement.BindList(values);
  statement.Execute();
  Dm().IBTranExec.CommitRetaining();
}

}  // namespace core
