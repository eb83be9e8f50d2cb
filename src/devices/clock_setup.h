#pragma once
// The rules of the clock commands and of the device setup that need no
// device: weekday numbers, the setup's reading-mode byte and year byte, and
// which devices may take a number registered in a group of a given mode.
//
// Weekdays: the device numbers them 0 (Sunday) to 6 (Saturday) when set;
// a reading may give 7 for Sunday too. Qt numbers them 1 (Monday) to 7
// (Sunday).

#include <QDate>
#include <QString>

#include "devices/record_layout.h"

namespace devices {

// The device's number of a date's weekday (Sunday 0 .. Saturday 6).
int DeviceWeekdayOfDate(const QDate& date);
// A weekday read from a device as shown: outside 1..7 counts as 0.
int ShownDeviceWeekday(int weekday);

// Reading-mode byte of the setup: 0 programmed points, 2 any points; always
// 0 for collectors ("10C0") and adapters ("10A0").
int SetupReadingMode(bool anyPoints, const QString& modelId);
// The year byte of the setup: the year divided by 10.
int SetupYearByte(int year);
// True when the connected model may not take a number registered in a
// group of this mode (-1: the number is in no group).
bool SetupRefusedForGroupMode(int groupMode, const QString& modelId);

// A clock read from a device as the read command shows it: year-MM-dd
// hh:mm:ss, two blanks and the weekday's name.
QString DeviceClockText(const TDeviceClock& clock, const QString& weekdayName);
// The clock the set command sends for a date and second taken when its
// dialog opened and the hour and minute chosen in it.
TDeviceClock ClockToSet(const QDate& date, int hour, int minute, int second);

// Entry 80 for a device number: "#", the number, "#" and an escaped CR.
QString DeviceNumberEntry(int number);

}  // namespace devices
