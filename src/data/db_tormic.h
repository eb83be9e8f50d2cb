#pragma once
// Table operations shared by the device read-outs, the group and
// description windows and the schedule windows: events, point descriptions,
// configuration entries, copies and moves between groups, and small lookups.
//
// Every statement runs through the shared SQL helpers (sql_helpers.h) with
// positional parameters. Every write commits at once (retaining), except the
// event insert, which the read-out commits at its end. A group argument of 0
// means the current group. Database errors propagate (DbError), except in
// InsertEvent.
//
// Configuration entries: entry n (1 to 80) is the KONFIGURACJA row with
// KON_POLE = n - 1 of the group, in area "K1" (1 to 50), "SYS" (51 to 60) or
// "K2" (61 to 80). Values are stored with control characters escaped
// ("\x0D") and read back still escaped; readers unescape them.

#include <QDate>
#include <QString>
#include <QTime>

namespace platform::db {
class Transaction;
}

namespace data {

// The stored read position GS_ADRES of a device; 0 when the device is in no
// group or the value is no number.
int ReaderAddress(int deviceNumber);
void SetReaderAddress(int deviceNumber, int position);

// One INFO row, committed. Flags are "T" or "N".
void InsertPointDescription(int code, int version, int group, const QString& name,
                            const QString& tagSerial, const QString& erase,
                            const QString& personal, const QString& round,
                            const QString& initiating, const QString& incident,
                            const QString& loan, int schedule);

// One event of a device (columns of KARTA). The text is cut to 30 characters.
struct EventRecord {
  int indicator = 1;  // K_WSKAZNIK
  int pointCode = 0;  // K_KODKARTY
  int mark = 1;       // K_CRCZNACZNIKA
  QString text;       // K_NAZWA
  QTime time;         // K_CZASZDARZENIA
  QDate date;         // K_DATAZDARZENIA
  int device = 0;     // K_CZYTNIK
};

// Inserts the event through dm.quINS_KARTA, not committed. An insert that
// fails does not stop the read-out: it returns false and is counted, with
// its error, in the failures below, which the read-out reports.
bool InsertEvent(const EventRecord& event);
struct EventInsertFailures {
  int count = 0;
  QString firstError;  // the server's text of the first failure
};
const EventInsertFailures& InsertEventFailures();
// The read-out clears the failures when it starts.
void ResetInsertEventFailures();

// Appends the event as a row of the in-memory table dm.cds (opened when closed).
void BufferEvent(const EventRecord& event);

// Stores entry n of the group (updating its row or inserting one), escaped;
// committed. Returns true.
bool SetConfigValue(const QString& value, int entry, int group);
// The stored (still escaped) value; "" when the entry was never stored.
QString GetConfigValue(int entry, int group);

// Replaces the target group's entries by the source group's: the target's
// rows are deleted and the source's moved to the target, in one transaction
// (a failure changes neither group).
void MoveConfigToGroup(int sourceGroup, int targetGroup);
// Copies the source group's entries, or point statuses, into the target group.
void CopyConfigToGroup(int sourceGroup, int targetGroup);
void CopyPointStatuses(int sourceGroup, int targetGroup);
// Copies the descriptions of one version and group as another version and
// group (nothing when both are equal); the source rows stay. Given a
// transaction, the copy runs in it without a commit of its own.
void CopyPointDescriptions(int sourceVersion, int targetVersion, int sourceGroup,
                           int targetGroup, platform::db::Transaction* transaction = nullptr);

bool GroupExists(int group);
// G_NAZWA, "" when there is no such group.
QString GroupName(int group);
// Name of a system event (codes up to 20: the texts of group type 2) or of
// a point in the current group's working copy; "" when there is none.
QString PointName(int code);

}  // namespace data
