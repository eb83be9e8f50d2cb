#include "data/record_deletion.h"

#include "data/activity_log.h"
#include "data/dm.h"
#include "data/sql_helpers.h"
#include "platform/db/connection.h"

namespace data {

void DeleteRecordsBefore(const QDate& day, bool events, bool history) {
  if (events) ExecSql(QStringLiteral("DELETE FROM KARTA WHERE K_DATAZDARZENIA < :P0"), {day});
  if (history)
    ExecSql(QStringLiteral("DELETE FROM HISTORIA WHERE (HS_DATA < :P0) and (HS_OPERACJAID <> :P1)"),
            {day, kOperationDeleteRecords});
}

InstallationData ReadInstallationData() {
  InstallationData installation;
  if (!dm) return installation;
  ReopenQuery(dm->tbCONFIG);
  if (dm->tbCONFIG.IsEmpty()) return installation;
  installation.name = dm->tbCONFIG.FieldByName(QStringLiteral("C_NAZWA")).AsString();
  installation.location = dm->tbCONFIG.FieldByName(QStringLiteral("C_LOKALIZACJA")).AsString();
  installation.company = dm->tbCONFIG.FieldByName(QStringLiteral("C_FIRMA")).AsString();
  return installation;
}

void StoreInstallationData(const InstallationData& installation) {
  ExecSql(QStringLiteral("UPDATE KONFIG SET C_NAZWA = :P0, C_LOKALIZACJA = :P1, C_FIRMA = :P2"),
          {installation.name, installation.location, installation.company});
}

QString DatabaseFileName(const QString& databaseName) {
  if (platform::db::IsLocalDatabaseName(databaseName)) return databaseName;
  return databaseName.mid(databaseName.indexOf(u':') + 1);
}

}  // namespace data
