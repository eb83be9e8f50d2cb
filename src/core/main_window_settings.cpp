// Reading the main window's settings at creation and first display, and
// writing them at close, through the settings module.

#include <QDockWidget>
#include <QLabel>

#include "core/device_panel.h"
#include "core/main_window.h"
#include "core/settings_dialog.h"
#include "platform/ini/ini_file.h"
#include "platform/registry/registry.h"
#include "core/application.h"

void TformMAIN::LoadSettingsAtCreate() {
  installLoaded_ = core::LoadInstallSettings(FAppDir, &FInstall, &installError_);
  platform::registry::Registry registry;
  const platform::ini::IniFile ini(core::SettingsFilePath(FAppDir));

  FSettings.port = core::LoadPortSettings(registry, ini);
  // Character conversion and the frame retry count.
  FMazoviaConversion = ini.ReadString(QStringLiteral("CZYTNIK"), QStringLiteral("CZYKONWERTOWAC"),
                                      QStringLiteral("TRUE"))
                           .toUpper() == QLatin1String("TRUE");
  FSettings.window = core::LoadWindowSettings(ini, Text("IDS_295"));
  FRetryCount = FSettings.window.retryCount;
  FLastDeviceSerial = FSettings.window.lastDeviceSerial;
  FLastDeviceVersion = FSettings.window.lastDeviceVersion;
  FLastDeviceName = FSettings.window.lastDeviceName;
  FLastDeviceNumber = FSettings.window.lastDeviceNumber;
  toolwinDUZE->setVisible(FSettings.window.showBigToolWindow);
  Pasekdue1->setChecked(FSettings.window.showBigToolWindow);
  toolwinBAZY->setVisible(FSettings.window.showReportsToolWindow);
  Pasekbazy1->setChecked(FSettings.window.showReportsToolWindow);
  toolwinCZYTNIK->setVisible(FSettings.window.showDeviceToolWindow);
  Pokapaski1->setChecked(FSettings.window.showDeviceToolWindow);
  FSettings.database = core::LoadDatabaseSettings(ini, FInstall, FAppDir);
  LoadSettingsDialogSettings(ini);
}

// The settings dialog's keys (export folder, report defaults, colours,
// device address, clock difference, language). Call point: the settings
// dialog, created right after this window, takes this load over.
void TformMAIN::LoadSettingsDialogSettings(const platform::ini::IniFile& ini) {
  FSettings.options = core::LoadOptionSettings(ini, FAppDir);
}

TformMAIN::ShowSettings TformMAIN::ReadSettingsAtShow() {
  const platform::ini::IniFile ini(core::SettingsFilePath(FAppDir));
  ShowSettings s;
  s.group = ini.ReadInteger(QStringLiteral("CZYTNIK"), QStringLiteral("GRUPA"), -1);
  s.deviceSerial = ini.ReadString(QStringLiteral("CZYTNIK"), QStringLiteral("NRSER"), QStringLiteral("-1"));
  return s;
}

int TformMAIN::SettingsLanguageChoice() const { return FSettings.options.languageItem; }

void TformMAIN::SaveSettingsAtClose() {
  if (!installLoaded_) {
    // Without the installation's cipher key the stored password would be
    // overwritten with one nobody can read: leave the files as they are.
    core::ShowPlainMessage(this, installError_);
    return;
  }
  core::ProgramSettings s = FSettings;
  // The settings dialog's controls are its settings.
  if (formKONFIG) s.options = formKONFIG->Options();
  core::WindowSettings& w = s.window;
  w.statusBar2 = PanelText(3);
  w.statusBar3 = PanelText(5);
  w.statusBar4 = PanelText(7);
  w.retryCount = FRetryCount;
  if (formCZYTNIKDANE) {
    w.lastDeviceSerial = formCZYTNIKDANE->lbNRSER->text();
    w.lastDeviceVersion = formCZYTNIKDANE->lbWERSJA->text();
    w.lastDeviceName = formCZYTNIKDANE->lbNAZWA->text();
    w.lastDeviceNumber = formCZYTNIKDANE->lbNUMER->text();
  }
  w.currentGroup = CurrentGroup();
  w.showBigToolWindow = !toolwinDUZE->isHidden();
  w.showReportsToolWindow = !toolwinBAZY->isHidden();
  w.showDeviceToolWindow = !toolwinCZYTNIK->isHidden();
  QString error;
  if (!core::SaveProgramSettingsFiles(FAppDir, s, FInstall, &error))
    core::ShowPlainMessage(this, error);
}
