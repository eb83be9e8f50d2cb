#pragma once
// Point descriptions and system-event texts of the description editor:
// names, roles, deletion marks, point statuses, the blank set of a new
// group and the restores from the default file and from the stored version.
//
// A point (code above 20) has its rows in every version of its group
// (1 stored, 999 working copy): every change writes all of them at once.
// System events (codes 1 to 20) are the version-0 rows of a group type.
// Single statements commit at once; multi-step changes run in the shared
// transaction and are rolled back retaining when a step fails. Database
// errors pass up (DbError).

#include <QString>
#include <optional>
#include <vector>

#include "data/default_descriptions.h"

namespace data {

// The five roles a point can carry; at most one at a time.
enum class PointRole { None, Personal, Patrol, Initiating, Incident, Loan };

// The flags of a point row ("T" or "N" each) and I_HARMONOGRAM.
struct PointFlags {
  QString personal = QStringLiteral("N");
  QString patrol = QStringLiteral("N");
  QString initiating = QStringLiteral("N");
  QString incident = QStringLiteral("N");
  QString erase = QStringLiteral("N");
  QString loan = QStringLiteral("N");
  int schedule = 0;
};

// Flags of one role set (every other flag and the deletion mark "N").
PointFlags FlagsOfRole(PointRole role, int schedule = 0);
// The role of a row's trimmed flags, in the order personal, patrol,
// initiating, incident, loan; None when none is "T".
PointRole RoleOfFlags(const QString& personal, const QString& patrol, const QString& initiating,
                      const QString& incident, const QString& loan);

// Point statuses kept in STATUS_PUNKTU.
inline constexpr int kIncidentStatus = 1;
inline constexpr int kLoanStatus = 2;

// Sets the flags and I_HARMONOGRAM of every row of the point in the current
// group, all versions; committed.
void UpdatePointFlags(int code, const PointFlags& flags);
// Inserts or deletes the point's STATUS_PUNKTU row of the current group.
void SetPointStatus(int code, int status, bool insert, int maxTime = 0);
// "T" when the status row exists, else "N"; group -1 is the current group.
QString PointStatusFlag(int status, int code, int group = -1);
// SP_MAXCZAS of the status row; 0 when there is none.
int PointStatusMaxTime(int status, int code, int group = -1);

// Gives the point the role (None clears it), in one transaction: the flags
// of all versions, then the point's INFOPERSONAL and STATUS_PUNKTU rows of
// the current group follow the new role: the rows of the role it leaves go
// (so that a card or an incident does not come back with the next read of
// the device), and a personal card, incident or loan gets its row (the loan
// with its maximum time in minutes, the schedule value).
void SetPointRole(int code, PointRole role, int schedule = 0);
// The deletion mark: every role flag "N", the mark "T" (or "N" to restore
// the point), schedule value 0. Status and card rows stay.
void SetPointDeleted(int code, bool deleted);

// New name of a point (code above 20) in every version of the current
// group; with loanMinutes also its I_HARMONOGRAM (the STATUS_PUNKTU time
// stays). Committed.
void RenamePoint(int code, const QString& name, std::optional<int> loanMinutes = std::nullopt);
// New text of a system event (code 1 to 20) of the current group's type,
// shared by every group of that type. Committed.
void RenameSystemEvent(int code, const QString& name);

// Fills the empty description set of the current group: nothing for a
// group that reads any points or for no group (an id at or below 0); a
// seal group copies the template group -2 (descriptions into versions 999
// and 1, configuration entries, point statuses); any other group gets
// placeholder rows for codes 21 to 511 in versions 999 and 1, marked for
// deletion (a code whose insert fails is skipped).
void CreateBlankDescriptions();

// Writes the default file's names: codes 1 to 20 into the system events of
// the current group's type (inserting the rows that are missing), codes
// above 20, when withPoints, into the existing rows of the current group,
// all versions. One transaction: on failure nothing is changed.
void RestoreDefaultDescriptions(const std::vector<DefaultDescription>& lines, bool withPoints);
// Every working-copy row takes the name of the stored row of the same
// group and code (none: null). One statement, committed; rolled back
// retaining on failure.
void RestorePreviousDescriptions();

// Writes the default file's system-event names (codes 1 to 20) for the
// group type of a mode, inserting missing rows; in one transaction.
void SeedSystemEvents(int mode, const std::vector<DefaultDescription>& lines);

// Opens dm.tbINFO on the working copy (version 999) of the current group
// (settled first when none is current).
void OpenWorkingDescriptions();
// OpenWorkingDescriptions; when the set is empty, CreateBlankDescriptions
// and open again.
void OpenDescriptions();
// The working copy of the current group (settled first when none is
// current) rebuilt from the stored version: the old copy deleted and the
// stored rows copied in one transaction of trDORNIK, so that a failure
// (rolled back retaining, the error passes on) leaves the copy as it was.
// Then OpenDescriptions.
void RebuildWorkingDescriptions();
// Every system row loses the personal flag; dm.tbINFOSYS is reopened on
// the system events of the current group's type.
void OpenSystemTexts();

}  // namespace data
