#pragma once
// Housekeeping of the database: deleting old events and activity-log rows,
// and the installation data (the one row of KONFIG).
//
// Errors: platform::db::DbError passes up to the command (a deletion that
// already ran stays committed).

#include <QDate>
#include <QString>

namespace data {

// Deletes, each statement committed on its own: with events, the events
// dated before the day; with history, the activity-log rows before the
// day's first moment, except those of earlier deletions (operation 6). Rows
// of the day itself stay. The day is a bound parameter.
void DeleteRecordsBefore(const QDate& day, bool events, bool history);

struct InstallationData {
  QString name;      // C_NAZWA, shown in the window title
  QString location;  // C_LOKALIZACJA
  QString company;   // C_FIRMA
};

// The installation data as dm.tbCONFIG shows it, closed and reopened first
// (empty texts when the table has no row).
InstallationData ReadInstallationData();

// Stores the three texts in every row of KONFIG (committed).
void StoreInstallationData(const InstallationData& installation);

// The connection's database name without the server part ("host:path" gives
// "path"; a local name, drive letter included, stays whole).
QString DatabaseFileName(const QString& databaseName);

}  // namespace data
