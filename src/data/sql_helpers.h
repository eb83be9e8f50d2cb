#pragma once
// Shared SQL routines on the data module's queries, the switch of the
// display formats while events are stored and reports are filled, and a few
// date, time and text conversions.
//
// SQL given to ExecSql, SelectValue, RecordExists and OpenQuery names its
// parameters :P0, :P1, ... (any names do: they are bound by position). The
// values are bound in order, as text (the server converts them); binding
// stops at the statement's parameter count, so extra values are ignored and
// parameters without a value stay null. Database errors propagate as
// platform::db::DbError.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>
#include <memory>

namespace platform::db {
class Transaction;
}
namespace platform::dataset {
class Dataset;
}

namespace data {

// Runs a statement on dm.qExec, in the given transaction or else qExec's own
// (IBTranExec); with commit, commits that transaction retaining it. The
// query's own transaction is put back also when the statement fails.
void ExecSql(const QString& sql, const QVariantList& values = {},
             platform::db::Transaction* transaction = nullptr, bool commit = true);

// The first column of the first row as text, through dm.qPom (in the given
// transaction or qPom's own, IBTranPom); defaultText when there is no row,
// "" for a null value. "" without an error when the database is not
// connected.
QString SelectValue(const QString& sql, const QVariantList& values = {},
                    platform::db::Transaction* transaction = nullptr,
                    const QString& defaultText = QString());

// True when the query (through dm.qPom) returns a row.
bool RecordExists(const QString& sql, const QVariantList& values = {});

// A new query on dm.dbDORNIK and dm.trDORNIK, opened; the caller owns it.
std::unique_ptr<platform::dataset::Dataset> OpenQuery(const QString& sql,
                                                      const QVariantList& values = {});

// Binds values by position (see above).
void SetQueryParams(platform::dataset::Dataset& query, const QVariantList& values);

// Closes the query when open, then opens it.
void ReopenQuery(platform::dataset::Dataset& query);

// Switches the program's display formats to the fixed forms (date
// "yyyy-MM-dd", time "hh:mm", separators "-" and ":") after saving them;
// RestoreDateFormat puts the saved ones back. A second switch before the
// restore saves again (the fixed forms, then).
void SetSqlDateFormat();
void RestoreDateFormat();

// "yyyy-mm-dd" and "yyyy-mm-dd hh:nn:ss", for dates written into SQL text.
QString SqlDateText(const QDate& date);
QString SqlDateTimeText(const QDateTime& dateTime);

// The condition on events from date :pDtOd at time :pCzasOd to date :pDtDo
// at time :pCzasDo, both bounds included; the caller sets the four.
QString EventPeriodCondition();

// The time of day of a date and time (a time alone stays as it is).
QTime TimeOfDayPart(const QDateTime& dateTime);

// The time of day in decimal hours: hours + round(minutes * 100 / 60)
// hundredths (10:05 gives 10.08).
double TimeTextToHours(const QTime& time);

// Day codes: 0 every day ("Każdy"), 1 to 31 the day of the month, 32 to 38
// the weekdays Sunday to Saturday (the main window's names); else "".
QString DayCodeToText(int dayCode);

// Decimal with one leading "0" when it has a single digit.
QString TwoDigitText(int value);
QString BoolToDigit(bool flag);

template <typename T>
T IfThenObject(bool flag, T a, T b) {
  return flag ? a : b;
}

// Inserts an imported record (of a condition, hourly schedule or loan
// schedule) as a row of the current group into target: every data field of
// target except the key takes the source field of the same name; the group
// columns take the current group, the parent links the link value. Returns
// the new row's key, or an invalid QVariant when the row could not be posted
// (the insert is then cancelled; nothing is reported).
QVariant CopyImportedRecord(platform::dataset::Dataset& source,
                            platform::dataset::Dataset& target, const QString& keyField,
                            int linkValue);

}  // namespace data
