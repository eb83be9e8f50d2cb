#pragma once
// The listing reports without their windows: the statements of the point,
// description and schedule listings, the rows of the device configuration
// report, and the captions of the configuration entries.
//
// Only group ids and group types the program holds enter the statements.
//
// Errors: database errors pass up as platform::db::DbError.

#include <QString>

namespace platform::dataset {
class Dataset;
}

namespace reports {

// The caption of configuration entry n (1..80) in the active language:
// "Parametr 12:", "Konfiguracja 51:", "Korekta zegara :", ...
QString ConfigEntryCaption(int entry);

// The personal points of the group's working descriptions.
QString PersonalPointsSql(int group);
// The group's working descriptions with the system-event texts of its type,
// code 0 left out, by code.
QString DescriptionsSql(int group, int groupType);
// Every hourly schedule of the group with its entries (a schedule without
// entries as one row with empty entry fields) and the stored (version 1)
// name of each entry's point (empty when the point is not described).
QString HourlySchedulesSql(int group);
// The loan points described in the group's stored descriptions, each with
// its schedule of the lowest id and that schedule's times (one row with
// empty time fields when it has none).
QString LoanSchedulesSql(int group);

// The text shown for the device name entry (63): what precedes the first
// "\x" escape, the whole text when it holds none.
QString DeviceNameShown(const QString& stored);
// The text between the first and the second "#" of the device number entry
// (80); "" when there is no second "#".
QString DeviceNumberShown(const QString& stored);

// Empties the in-memory table (fields mk_nazwa, mk_wartosc) and fills it
// with the group's entries 61..80, a separator, 51..60, a separator, 1..50.
// Returns the device number shown (0 when it is no number).
int FillConfigurationRows(platform::dataset::Dataset& table, int group);

}  // namespace reports
