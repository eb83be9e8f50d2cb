#pragma once
// The device groups and their members: the checks and writes of the groups
// window. Writes commit at once; database errors pass up (DbError).

#include <QString>
#include <vector>

namespace data {

enum class GroupNameCheck { Ok, Empty, NotUnique };
// The trimmed name must not be empty nor the name of another group than
// `except` (0: of any group).
GroupNameCheck CheckGroupName(const QString& name, int except = 0);

// Inserts the group and returns its id (0 when it cannot be read back).
int AddGroup(const QString& name, int mode);
// New name of a group; its mode stays.
void RenameGroup(int group, const QString& name);

enum class GroupDeleteCheck { Ok, LastGroup, CurrentGroup, HasDevices };
GroupDeleteCheck CheckGroupDeletion(int group);
// Deletes the group and its point descriptions (not the system events of
// its type; configuration, statuses, schedules and conditions stay).
void DeleteGroup(int group);

// Device numbers of a group's members run from 1 to 64000.
int ClampDeviceNumber(int number);
// Whether the device number is a member of any group.
bool DeviceInAnyGroup(int number);
// Adds the device to the group (trimmed name).
void AddDeviceToGroup(int group, int number, const QString& name);
// Removes a member row (GRUPSZCZ_ID), with its stored read position.
void RemoveDeviceRow(int rowId);

// The text of the shared group query dm.tbGRUPYCZ: every group by name.
QString GroupQueryText();
// Puts dm.tbGRUPYCZ back on GroupQueryText() and reopens it, when a choice
// had filtered it; nothing otherwise. Every group dialog calls it whenever
// it closes.
void RestoreGroupQuery();

struct GroupEntry {
  int id = 0;
  QString name;
};
// The groups a collector's memory bank can be given: those of mode 0.
std::vector<GroupEntry> SourceGroups();

}  // namespace data
