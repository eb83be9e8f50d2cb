#pragma once
// The numbers with a fixed meaning in the database: group modes, group
// types, group ids reserved for staging, and description versions. Code
// names them here; SQL texts write the same numbers.

namespace data {

// A group's mode G_TRYB: the kind of device its members are.
inline constexpr int kModeProgrammedPoints = 0;  // recorders reading programmed points
inline constexpr int kModeAnyPoints = 1;         // recorders reading any points
inline constexpr int kModeAdapter = 2;
inline constexpr int kModeCollector = 3;
inline constexpr int kModeSeal = 5;

// The group type 1..5 of a mode: selects the system-event texts (INFO rows of
// version 0 carry it in I_GRUPA) and the default files.
inline constexpr int kTypeAdapter = 1;
inline constexpr int kTypeProgrammedPoints = 2;
inline constexpr int kTypeCollector = 3;
inline constexpr int kTypeAnyPoints = 4;
inline constexpr int kTypeSeal = 5;

// Group ids that are no rows of GRUPA.
inline constexpr int kNoGroup = -999;                 // a current group of -999 means none
inline constexpr int kStagedDescriptionsGroup = -999;  // descriptions read from a device
inline constexpr int kStagingGroup = -1;  // configuration entries, schedules and conditions during a transfer
inline constexpr int kSealTemplateGroup = -2;  // descriptions, entries and statuses a new seal group copies

// Description versions I_WERSJA of INFO.
inline constexpr int kSystemEventsVersion = 0;
inline constexpr int kStoredVersion = 1;
inline constexpr int kWorkingVersion = 999;

// The first point code that is no system event (codes up to 20 are).
inline constexpr int kLastSystemEventCode = 20;

}  // namespace data

namespace data {

// A group id that names a row of GRUPA. Ids at or below 0 (the staging and
// template groups, the "[niewybrana]" entries of a group choice) mean "no
// group" wherever a group is chosen: nothing is ever written under them as
// a chosen group.
inline constexpr bool IsGroupId(int id) { return id > 0; }

}  // namespace data
