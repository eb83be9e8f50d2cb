#pragma once
// The device commands of the event read-out and of the point descriptions,
// as the main window's menus and tool buttons run them: each holds the busy
// state, reads the device's configuration first (inside the busy state) and
// checks that the device fits the current group.
//
// Errors: every command catches the database, port and group-choice errors
// of its work, rolls back what the read-out had not committed, and shows its
// own error text.

#include "devices/config_transfer.h"

class QWidget;

namespace devices {

// "Odczyt nowych zapisów" / "Odczyt wszystkich zapisów" (the latter for
// administrators, after the read-all warning).
void ReadNewEventsCommand(QWidget* owner);
void ReadAllEventsCommand(QWidget* owner);

// The read-out proper, after the configuration read: descriptions, events,
// storage, file, membership, descriptions moved, result, activity log.
// False when the read-out stopped before the events were stored.
bool ReadEventsSession(bool allEvents, const Progress& progress, const Progress& progress2, QWidget* owner);

// The device's point list into staging group -999 (group 0: the current
// group's flags; above 0: the collector's memory bank, that group's flags).
// False after IDS_47 when the list could not be read.
bool ReadPointDescriptions(int group);
// Set true at the start of every read-out, false by a failed point read.
bool PointsReadOk();

// The read-descriptions command around ReadPointDescriptions; group 0: the
// current group. True when the descriptions were read and moved.
bool ReadPointDescriptionsSession(bool showResult, int group, QWidget* owner);
// The write-descriptions command; group 0: the current group (after the
// warning when askConfirmation).
bool WritePointDescriptions(bool askConfirmation, bool showResult, int group, QWidget* owner);

// The menu commands: "Odczyt opisów", "Zapis opisów".
void ReadDescriptionsCommand(QWidget* owner);
void WriteDescriptionsCommand(QWidget* owner);

}  // namespace devices
