#pragma once
// The current group: the device group the program works on, by its id and
// its mode (G_TRYB as read when it was made current); -999 means none.
//
// The state belongs to the point-description editor window (TformOPISEDIT),
// which holds one CurrentGroup for the whole run (ProgramCurrentGroup()).
// Other code reads it only through the functions below and changes it only
// through SetCurrentGroup or the methods of CurrentGroup. What a change does
// to the windows (the main menu, a tool button, the collector's memory-bank
// group, the title, the group choice dialog, the device panel's number) goes
// through GroupUi, which the main window installs; with none installed those
// effects are skipped.

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

#include "data/kinds.h"

namespace data {

// --- Mode -> main menu, mode -> group type ----------------------------------------

enum class MenuProperty { Enabled, Visible };

struct MenuItemState {
  const char* item;  // object name of the menu item (a menu: its menu action)
  MenuProperty property;
  bool value;
  bool operator==(const MenuItemState& o) const;
};

// The main menu's items that follow the group's mode; a mode outside 0, 1,
// 2, 3, 5 follows the general rules (as mode 4 does).
std::vector<MenuItemState> MenuStatesOfMode(int mode);

// Group type (1 to 5) of a mode: 0 -> 2, 1 -> 4, 3 -> 3, 5 -> 5, anything
// else -> 1. -1 stands for the current group's mode.
int GroupTypeOfMode(int mode);

// --- What the windows do when the group changes ------------------------------------

class GroupUi {
 public:
  virtual ~GroupUi() = default;
  // Sets the main menu items (MenuStatesOfMode).
  virtual void ApplyMenuStates(const std::vector<MenuItemState>& states) = 0;
  // The tool button btCZPUNKTY ("Odczyt opisów").
  virtual void SetReadDescriptionsEnabled(bool enabled) = 0;
  // TformMAIN.FMemoryGroup := 0, so that the collector memory functions ask again.
  virtual void ResetMemoryGroup() = 0;
  // The device panel's device number label lbNUMER.
  virtual QString DeviceNumberText() = 0;
  // Shows the group choice dialog (formKTGRUPA) modally and gives the group
  // id of the entry selected when it closed (also when cancelled); nullopt
  // when no choice could be shown.
  virtual std::optional<int> ChooseGroup() = 0;
  // TformMAIN.UpdateTitle.
  virtual void UpdateTitle() = 0;
};

// The current-group choice (formKTGRUPA) sits above the main window: the
// program block installs it here and the main window runs it. It gives the
// group id of the entry selected when the dialog closed (also when
// cancelled) and whether it closed with OK; nullopt when none is installed
// or no entry is selected.
struct GroupChoice {
  int group = kNoGroup;
  bool confirmed = false;
};
void SetGroupChoice(std::function<std::optional<GroupChoice>()> choice);
std::optional<GroupChoice> RunGroupChoice();

// Installs the windows' side (nullptr: none). Not owned.
void SetGroupUi(GroupUi* ui);
GroupUi* InstalledGroupUi();

// --- The state ------------------------------------------------------------------------

// G_TRYB of a group (SelectValue of "SELECT G_TRYB FROM GRUPA WHERE
// GRUPA_ID = :P0"); 0 when there is no such group or the value is no number.
int ReadGroupMode(int group);

class CurrentGroup {
 public:
  int GetGroup() const { return FCurrentGroup; }
  quint8 GetMode() const { return FCurrentMode; }

  // Makes the group current: reads its mode, sets the main menu by it and
  // resets the memory-bank group. Nothing at all when it is current already.
  void SetGroup(int group);
  // The current group, settled first when none is current: from the device
  // number of the device panel, or by asking the user.
  int EnsureCurrentGroup();
  // The device panel's number; 0 after a message when it is no number, and
  // 0 after asking the user for a group when it is empty.
  int ReaderNumberOrAskGroup();
  // Makes the group holding the device current (asking the user when the
  // device is in no group and no group is current); returns the current group.
  int SelectGroupOfReader(int deviceNumber);

 private:
  // Group choice with formKTGRUPA: the chosen group becomes current.
  void AskGroup();

  // No group is current until the start-up restores one.
  int FCurrentGroup = kNoGroup;
  quint8 FCurrentMode = 0;
};

// The one held by the description editor window.
CurrentGroup& ProgramCurrentGroup();

int GetCurrentGroup();
void SetCurrentGroup(int group);
// Decimal text of the current group, for SQL parameters.
QString CurrentGroupText();
// The current mode; also enables btCZPUNKTY unless the group reads any points.
quint8 GetCurrentGroupMode();
bool IsAnyPointsGroup();

// --- Start-up -----------------------------------------------------------------------------

// Points the Firebird client at the program folder's configuration (once
// per process), connects dm.dbDORNIK with its settings and opens
// dm.tbCONFIG. False with the reason in *error (and in LastConnectError())
// when any of it fails; the caller shows the start-up message.
bool ConnectDatabaseAtStart(const QString& programDir, QString* error = nullptr);
// The failure of the last ConnectDatabaseAtStart ("" after a success), for
// the settings dialog.
QString LastConnectError();

// The stored group when it still exists, else the first group by name
// (group 0 when there is none).
void RestoreCurrentGroupAtStart(int storedGroup);

// For the window title: the installation name (C_NAZWA of dm.tbCONFIG,
// reopened) and the current group's name in dm.tbGRUPYCZ (reopened; "" when
// it is not listed; when the lookup fails, the first group's name, and that
// group becomes current).
QString InstallationName();
QString CurrentGroupName();

}  // namespace data
