#include "devices/clock_setup.h"

#include "data/kinds.h"
#include "data/sql_helpers.h"

namespace devices {

namespace {
const QString kCollectorModel = QStringLiteral("10C0");
const QString kAdapterModel = QStringLiteral("10A0");
}  // namespace

int DeviceWeekdayOfDate(const QDate& date) { return date.dayOfWeek() % 7; }

int ShownDeviceWeekday(int weekday) { return weekday >= 1 && weekday <= 7 ? weekday : 0; }

int SetupReadingMode(bool anyPoints, const QString& modelId) {
  if (modelId == kCollectorModel || modelId == kAdapterModel) return 0;
  return anyPoints ? 2 : 0;
}

int SetupYearByte(int year) { return year / 10; }

bool SetupRefusedForGroupMode(int groupMode, const QString& modelId) {
  const bool collector = modelId == kCollectorModel, adapter = modelId == kAdapterModel;
  switch (groupMode) {
    case data::kModeProgrammedPoints:
    case data::kModeAnyPoints:
      return collector || adapter;
    case data::kModeAdapter:
      return !adapter;
    case data::kModeCollector:
      return !collector;
    default:
      return false;
  }
}

QString DeviceClockText(const TDeviceClock& c, const QString& weekdayName) {
  using data::TwoDigitText;
  return QString::number(c.year) + u'-' + TwoDigitText(c.month) + u'-' + TwoDigitText(c.day) + u' ' +
         TwoDigitText(c.hour) + u':' + TwoDigitText(c.minute) + u':' + TwoDigitText(c.second) +
         QStringLiteral("  ") + weekdayName;
}

TDeviceClock ClockToSet(const QDate& date, int hour, int minute, int second) {
  TDeviceClock c;
  c.year = date.year();
  c.month = date.month();
  c.day = date.day();
  c.weekday = DeviceWeekdayOfDate(date);
  c.hour = hour;
  c.minute = minute;
  c.second = second;
  return c;
}

QString DeviceNumberEntry(int number) { return QStringLiteral("#%1#\\x0D").arg(number); }

}  // namespace devices
