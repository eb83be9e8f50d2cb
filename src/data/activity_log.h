#pragma once
// The activity log: one HISTORIA row per significant operation, with the
// logged-in user and the time.

#include <QDate>
#include <QString>

namespace data {

// Operation codes of HS_OPERACJAID.
inline constexpr int kOperationLogin = 1;
inline constexpr int kOperationLogout = 2;
inline constexpr int kOperationReadout = 3;
inline constexpr int kOperationMail = 4;
inline constexpr int kOperationWriteDescriptions = 5;
inline constexpr int kOperationDeleteRecords = 6;
inline constexpr int kOperationSetClock = 7;
inline constexpr int kOperationImport = 8;
inline constexpr int kOperationCount = 8;

// The insert of LogActivity; its third value is the time as the fixed text
// "yyyy-mm-dd hh:nn:ss" (data::SqlDateTimeText), whatever the user's locale.
inline constexpr const char* kLogActivitySql =
    "INSERT INTO HISTORIA (HS_USERID, HS_OPERACJAID, HS_DATA) VALUES (:P0, :P1 ,:P2)";

// The viewer's query: HISTORIA rows with their users (left join, so rows of
// deleted users stay) whose day lies in [from, to], both days whole; of one
// user when userId >= 0, of one operation when operation > 0; by time.
QString ActivityLogSql(const QDate& from, const QDate& to, int userId, int operation);

}  // namespace data

// Inserts a HISTORIA row for the session's logged-in user at the current
// time. Never fails: a database error is swallowed and no row is written.
void LogActivity(int operation);
