#include "devices/ui/device_config_commands.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>

#include "core/application.h"
#include "core/ui/command_registry.h"
#include "core/ui/main_window.h"
#include "data/activity_log.h"
#include "data/current_group.h"
#include "data/sql_helpers.h"
#include "core/rights.h"
#include "core/ui/device_panel.h"
#include "devices/busy.h"
#include "devices/config_write.h"
#include "devices/device_dialogs.h"
#include "devices/device_setup.h"
#include "devices/ui/adapter_io_commands.h"
#include "devices/ui/device_setup_dialog.h"
#include "devices/clock_setup.h"
#include "devices/device_memory.h"
#include "devices/device_messages.h"
#include "devices/device_port.h"
#include "devices/device_state.h"
#include "devices/ui/parameters_editor.h"
#include "devices/ui/set_clock_dialog.h"
#include "devices/ui/settings_editor.h"
#include "platform/dataset/display_formats.h"
#include "platform/db/db_error.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"

namespace devices::ui {

namespace {

// Operation number of a clock setting in the activity log.
constexpr int kClockSetOperation = 7;

QString MainText(const char* key) { return platform::lang::Tr(QLatin1String(kMainWindowTable), QLatin1String(key)); }

// A fresh identification of the connection, without the clock check.
void IdentifyWithoutClockCheck() { Device().ConnectionType = DetectConnectionType(false); }

}  // namespace

void ReadClockCommand(const std::function<QString(int)>& weekdayName) {
  CloseDeviceSession();
  bool ok = false;
  TDeviceClock clock;
  {
    BusyScope busy;
    IdentifyWithoutClockCheck();
    ReadDeviceClock(ok, clock);
  }
  if (!ok) {
    ShowDeviceMessage(QStringLiteral("IDS_129"));
    return;
  }
  const QString name = weekdayName ? weekdayName(ShownDeviceWeekday(clock.weekday)) : QString();
  core::ShowPlainMessage(nullptr, DeviceClockText(clock, name));
}

void SetClockCommand(TformUSTAWCZAS* dialog, const QDateTime& now) {
  CloseDeviceSession();
  const QDate date = now.date();
  dialog->lbDATA->setText(QStringLiteral("%1-%2-%3").arg(date.day()).arg(date.month()).arg(date.year()));
  dialog->edGODZ->setValue(now.time().hour());
  dialog->edMIN->setValue(now.time().minute());
  if (platform::ui::ExecDialog(dialog) != QDialog::Accepted) return;
  const int hour = dialog->edGODZ->value(), minute = dialog->edMIN->value();
  const TDeviceClock clock = ClockToSet(date, hour, minute, now.time().second());
  bool ok = false;
  {
    BusyScope busy;
    IdentifyWithoutClockCheck();
    ok = SetDeviceClock(clock);
  }
  if (!ok) {
    ShowDeviceMessage(QStringLiteral("IDS_236"));
    return;
  }
  ShowDeviceMessage(QStringLiteral("IDS_237"), platform::dataset::FormatDate(date) + MainText("IDS_238") +
                                                   data::TwoDigitText(hour) + u':' + data::TwoDigitText(minute));
  LogActivity(kClockSetOperation);
}

void WriteParametersCommand(QWidget* owner, bool configEdited) {
  if (!ConfirmDeviceWrite(owner) || !ReadConfigurationForWrite()) return;
  if (!configEdited) ShowParametersEditor(owner);
  if (WriteAreaInBusyState(false) && !configEdited) ShowDeviceMessage(QStringLiteral("IDS_415"));
}

void WriteSettingsCommand(QWidget* owner, bool configEdited) {
  if (!ConfirmDeviceWrite(owner) || !ReadConfigurationForWrite()) return;
  if (!configEdited) ShowSettingsEditor(owner, data::GetCurrentGroupMode());
  if (WriteAreaInBusyState(true) && !configEdited) ShowDeviceMessage(QStringLiteral("IDS_419"));
}

void ConfigureDeviceCommand(TformKOFIGCZYT* dialog, int kind) {
  if (!RequireAdmin()) return;
  dialog->FGroupMode = data::GetCurrentGroupMode();
  if (dialog->ShowForKind(kind) != QDialog::Accepted) return;
  DeviceSetupChoice choice;
  choice.number = dialog->Number();
  choice.initialise = dialog->InitialiseChosen();
  choice.anyPoints = dialog->AnyPointsChosen();
  DeviceSetupResult result;
  try {
    result = ConfigureDevice(choice);
  } catch (const platform::db::DbError& e) {
    core::ShowPlainMessage(nullptr, e.message());
    return;
  }
  if (!result.done) return;
  static const char* const kModeTexts[] = {"IDS_246", "IDS_247", "IDS_140"};
  const int mode = result.byteProtocol ? 0 : result.readingMode;
  if (formCZYTNIKDANE) {
    formCZYTNIKDANE->lbNUMER->setText(QString::number(choice.number));
    if (mode >= 0 && mode <= 2) formCZYTNIKDANE->labTryb->setText(MainText(kModeTexts[mode]));
  }
  ShowDeviceMessage(QStringLiteral("IDS_250"));
}

void ConfigureDeviceWithNumber(TformKOFIGCZYT* dialog, int deviceNumber) {
  dialog->edNRCZYTNIKA->setValue(deviceNumber);
  dialog->edINICJALIZACJA->setEnabled(false);
  ConfigureDeviceCommand(dialog, 0);
}

void InstallDeviceConfigCommands() {
  core::RegisterCommand(core::MainCommand::EditDeviceParameters, [] { ShowParametersEditor(formMAIN); });
  core::RegisterCommand(core::MainCommand::EditDeviceSettings,
                        [] { ShowSettingsEditor(formMAIN, data::GetCurrentGroupMode()); });
  core::RegisterCommand(core::MainCommand::ReadDeviceClock, [] {
    ReadClockCommand([](int day) {
      QString name;
      if (formMAIN) formMAIN->WeekdayName(day, name);
      return name;
    });
  });
  core::RegisterCommand(core::MainCommand::SetDeviceClock, [] {
    if (formUSTAWCZAS) SetClockCommand(formUSTAWCZAS, QDateTime::currentDateTime());
  });
  core::RegisterCommand(core::MainCommand::WriteDeviceParameters,
                        [] { WriteParametersCommand(formMAIN, formMAIN && formMAIN->FConfigEdited); });
  core::RegisterCommand(core::MainCommand::WriteDeviceSettings,
                        [] { WriteSettingsCommand(formMAIN, formMAIN && formMAIN->FConfigEdited); });
  const std::pair<core::MainCommand, int> setups[] = {{core::MainCommand::SetUpRecorder, 0},
                                                      {core::MainCommand::SetUpAdapter, TformKOFIGCZYT::kAdapterKind},
                                                      {core::MainCommand::SetUpCollector, TformKOFIGCZYT::kCollectorKind}};
  for (const auto& [command, kind] : setups)
    core::RegisterCommand(command, [kind = kind] {
      if (formKOFIGCZYT) ConfigureDeviceCommand(formKOFIGCZYT, kind);
    });
  InstallAdapterIoCommands();
}

void RemoveDeviceConfigCommands() {
  for (const auto command : {core::MainCommand::EditDeviceParameters, core::MainCommand::EditDeviceSettings,
                             core::MainCommand::ReadDeviceClock, core::MainCommand::SetDeviceClock,
                             core::MainCommand::WriteDeviceParameters, core::MainCommand::WriteDeviceSettings,
                             core::MainCommand::SetUpRecorder, core::MainCommand::SetUpAdapter,
                             core::MainCommand::SetUpCollector})
    core::RegisterCommand(command, {});
  RemoveAdapterIoCommands();
}

}  // namespace devices::ui
