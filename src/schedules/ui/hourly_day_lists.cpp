#include "schedules/ui/hourly_day_lists.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "platform/lang/lang.h"

namespace schedules::ui {

namespace {

void Refill(QComboBox* list, const QStringList& items) {
  const QSignalBlocker block(list);
  const int selected = list->currentIndex();
  list->clear();
  list->addItems(items);
  list->setCurrentIndex(selected);
}

// Runs the coupling after the user (or a test) changed one list.
void Couple(QComboBox* changed, QComboBox* other) {
  const int item = CoupledItem(changed->currentIndex(), changed->count() - 1,
                               other->currentIndex(), other->count() - 1);
  if (item == other->currentIndex()) return;
  const QSignalBlocker block(other);
  other->setCurrentIndex(item);
}

}  // namespace

void FillDayLists(QComboBox* weekday, QComboBox* monthDay, const platform::lang::Table& table) {
  QStringList weekdays;
  for (int i = 0; i < kWeekdayItemCount; ++i)
    weekdays.append(table.Text(QStringLiteral("edDzienTygodnia.Items.%1").arg(i)));
  QStringList days{table.Text(QStringLiteral("edDzienMiesiaca.Items.0"))};
  for (int d = 1; d <= 31; ++d) days.append(QString::number(d));
  days.append(table.Text(QStringLiteral("edDzienMiesiaca.Items.%1").arg(kMonthDayAnyItem)));
  Refill(weekday, weekdays);
  Refill(monthDay, days);
}

void CoupleDayLists(QComboBox* weekday, QComboBox* monthDay) {
  QObject::connect(weekday, &QComboBox::currentIndexChanged, weekday,
                   [weekday, monthDay] { Couple(weekday, monthDay); });
  QObject::connect(monthDay, &QComboBox::currentIndexChanged, monthDay,
                   [weekday, monthDay] { Couple(monthDay, weekday); });
}

DayListItems ItemsOf(const QComboBox* weekday, const QComboBox* monthDay) {
  return {weekday->currentIndex(), monthDay->currentIndex()};
}

void ShowDayCode(QComboBox* weekday, QComboBox* monthDay, int dayCode) {
  const auto items = ListsOfDayCode(dayCode);
  if (!items) return;
  const QSignalBlocker a(weekday);
  const QSignalBlocker b(monthDay);
  weekday->setCurrentIndex(items->weekday);
  monthDay->setCurrentIndex(items->monthDay);
}

}  // namespace schedules::ui
