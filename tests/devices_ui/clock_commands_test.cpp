// The clock commands against devsim: the dialog filled from the moment it
// opens, the clock sent and read back from a running device clock.

#include <gtest/gtest.h>

#include <QLabel>
#include <QSpinBox>

#include "devices/devsim_device.h"
#include "devices/device_memory.h"
#include "devices/ui/device_config_commands.h"
#include "devices/ui/set_clock_dialog.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"

namespace {

using platform::ui::Responder;

QString MainText(const char* key) { return platform::lang::Tr(QStringLiteral("main_window"), QLatin1String(key)); }

class ClockCommands : public testsupport::DevsimDeviceTest {};

TEST_F(ClockCommands, SetThenReadWithTheDevicesClockRunning) {
  Start(QStringLiteral("clock 2025-01-01 00:00:00 3 running\n"));
  TformUSTAWCZAS dialog;
  Responder answers;
  QString shownDate;
  int shownHour = -1, shownMinute = -1;
  answers.QueueDialog([&](QDialog*) {
    shownDate = dialog.lbDATA->text();
    shownHour = dialog.edGODZ->value();
    shownMinute = dialog.edMIN->value();
    dialog.edGODZ->setValue(12);
    dialog.edMIN->setValue(0);
    return QDialog::Accepted;
  });
  // Opened at 23:59:58 on a Wednesday: the date and seconds of that moment go.
  devices::ui::SetClockCommand(&dialog, QDateTime(QDate(2026, 12, 16), QTime(23, 59, 58)));
  EXPECT_EQ(shownDate, QStringLiteral("16-12-2026"));
  EXPECT_EQ(shownHour, 23);
  EXPECT_EQ(shownMinute, 59);
  ASSERT_EQ(answers.Texts().size(), 1);
  EXPECT_TRUE(answers.Texts()[0].startsWith(MainText("IDS_237")));
  EXPECT_TRUE(answers.Texts()[0].endsWith(MainText("IDS_238") + QStringLiteral("12:00")));
  const auto sets = RequestsOf({8});
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].data, QByteArray::fromHex("58001216031226"));

  bool ok = false;
  devices::TDeviceClock clock;
  devices::ReadDeviceClock(ok, clock);
  ASSERT_TRUE(ok);
  EXPECT_EQ(QDate(clock.year, clock.month, clock.day), QDate(2026, 12, 16));
  EXPECT_GE(QTime(clock.hour, clock.minute, clock.second), QTime(12, 0, 58));
  EXPECT_EQ(clock.weekday, 3);

  Responder read;
  devices::ui::ReadClockCommand([](int day) { return QStringLiteral("day %1").arg(day); });
  ASSERT_EQ(read.Texts().size(), 1);
  EXPECT_TRUE(read.Texts()[0].startsWith(QStringLiteral("2026-12-16 12:")));
  EXPECT_TRUE(read.Texts()[0].endsWith(QStringLiteral("  day 3")));
}

TEST_F(ClockCommands, AWeekdayOutsideTheWeekIsShownAsSunday) {
  Start(QStringLiteral("clock 2025-03-04 05:06:07 9\n"));
  Responder read;
  devices::ui::ReadClockCommand([](int day) { return QStringLiteral("day %1").arg(day); });
  EXPECT_EQ(read.Texts(), QStringList{QStringLiteral("2025-03-04 05:06:07  day 0")});
}

TEST_F(ClockCommands, CancellingTheDialogSendsNothing) {
  Start(QString());
  TformUSTAWCZAS dialog;
  Responder answers;
  answers.QueueDialog([](QDialog*) { return QDialog::Rejected; });
  devices::ui::SetClockCommand(&dialog, QDateTime::currentDateTime());
  EXPECT_TRUE(answers.Texts().isEmpty());
  EXPECT_TRUE(RequestsOf({8}).empty());
}

}  // namespace
