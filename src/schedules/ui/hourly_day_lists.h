#pragma once
// The two day lists of the hourly and loan dialogs (weekdays and days of the
// month, each with "every day" first and "any" last), filled from the
// dialog's own table and coupled as schedules/hourly_days.h says.

#include "schedules/hourly_days.h"

class QComboBox;
namespace platform::lang {
class Table;
}

namespace schedules::ui {

// Fills both lists (texts "edDzienTygodnia.Items.0" to ".8" and
// "edDzienMiesiaca.Items.0" and ".32" of the table; the days in digits),
// keeping the selected items, and couples them.
void FillDayLists(QComboBox* weekday, QComboBox* monthDay, const platform::lang::Table& table);
void CoupleDayLists(QComboBox* weekday, QComboBox* monthDay);

DayListItems ItemsOf(const QComboBox* weekday, const QComboBox* monthDay);
// Sets the lists for a day code; a code that is none leaves them as they are.
void ShowDayCode(QComboBox* weekday, QComboBox* monthDay, int dayCode);

}  // namespace schedules::ui
