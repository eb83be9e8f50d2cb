#pragma once
// The collector's memory bank: a VXC collector holds, beside its own
// memory, the points, configuration strings and patrol schedules of one
// recorder group, to hand them on to that group's recorders. The commands of
// the collector menu write the chosen group's data into the bank and read it
// back into that group; they never change the current group.
//
// The chosen group is Device().FMemoryGroup (0: none); every change of the
// current group clears it (data/current_group.h).
//
// Errors: each command catches the database and port errors of its work and
// reports them as its failure; the busy state ends before the result message.

class QWidget;

namespace schedules {

// Takes the group chooser's answer: an id at or below 0 (the chooser's -1,
// "[niewybrana]") leaves no group chosen.
void SetMemoryGroup(int chosen);

// False after IDS_488 when no group is chosen.
bool RequireMemoryGroup(QWidget* owner);
// Closes the port and probes the line; false after IDS_491 unless a
// collector answered.
bool RequireCollector(QWidget* owner);

enum class BankCommand {
  WritePoints,     // the group's descriptions into the bank
  ReadPoints,      // the bank's points into the group's descriptions
  WriteStrings,    // the group's settings and parameters into the bank
  ReadStrings,     // the bank's configuration into the group's entries
  WriteSchedules,  // the group's schedules 1 to 16 into the bank
  ReadSchedules,   // the bank's schedules into the group's 1 to 16
};

// Runs one command of the collector menu on the chosen group, after
// RequireMemoryGroup and RequireCollector (writing points also needs a user
// who is not restricted).
void RunBankCommand(BankCommand command, QWidget* owner);

}  // namespace schedules
