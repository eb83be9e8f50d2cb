// Reading the main window's settings at creation and first display, and
// writing them at close, through the settings module.

#include <QDockWidget>
#include <QLabel>

#include "core/ui/device_panel.h"
#include "core/ui/main_window.h"
#include "core/ui/settings_dialog.h"
#include "platform/ini/ini_file.h"
#include "platform/registry/registry.h"
#include "core/application.h"

void TformMAIN::LoadSettingsAtCreate() {
  installLoaded_ = core::LoadInstallSettings(FAppDir, &FSession.install, &installError_);
  platform::registry::Registry registry;
  const platform::ini::IniFile ini(core::SettingsFilePath(FAppDir));

  FSession.settings.port = core::LoadPortSettings(registry, ini);
  // Character conversion and the frame retry count.
  FSession.mazoviaConversion = ini.ReadString(QStringLiteral("CZYTNIK"), QStringLiteral("CZYKONWERTOWAC"),
                                      QStringLiteral("TRUE"))
                           .toUpper() == QLatin1String("TRUE");
  FSession.settings.window = core::LoadWindowSettings(ini, Text("IDS_295"));
  FSession.retryCount = FSession.settings.window.retryCount;
  FLastDeviceSerial = FSession.settings.window.lastDeviceSerial;
  FLastDeviceVersion = FSession.settings.window.lastDeviceVersion;
  FLastDeviceName = FSession.settings.window.lastDeviceName;
  FLastDeviceNumber = FSession.settings.window.lastDeviceNumber;
  toolwinDUZE->setVisible(FSession.settings.window.showBigToolWindow);
  Pasekdue1->setChecked(FSession.settings.window.showBigToolWindow);
  toolwinBAZY->setVisible(FSession.settings.window.showReportsToolWindow);
  Pasekbazy1->setChecked(FSession.settings.window.showReportsToolWindow);
  toolwinCZYTNIK->setVisible(FSession.settings.window.showDeviceToolWindow);
  Pokapaski1->setChecked(FSession.settings.window.showDeviceToolWindow);
  FSession.settings.database = core::LoadDatabaseSettings(ini, FSession.install, FAppDir);
  LoadSettingsDialogSettings(ini);
}

// The settings dialog's keys (export folder, report defaults, colours,
// device address, clock difference, language), read here so that the
// session holds them before the settings dialog, created right after this
// window, loads its controls from the same file.
void TformMAIN::LoadSettingsDialogSettings(const platform::ini::IniFile& ini) {
  FSession.settings.options = core::LoadOptionSettings(ini, FAppDir);
}

TformMAIN::ShowSettings TformMAIN::ReadSettingsAtShow() {
  const platform::ini::IniFile ini(core::SettingsFilePath(FAppDir));
  ShowSettings s;
  s.group = ini.ReadInteger(QStringLiteral("CZYTNIK"), QStringLiteral("GRUPA"), -1);
  s.deviceSerial = ini.ReadString(QStringLiteral("CZYTNIK"), QStringLiteral("NRSER"), QStringLiteral("-1"));
  return s;
}

int TformMAIN::SettingsLanguageChoice() const { return FSession.settings.options.languageItem; }

void TformMAIN::SaveSettingsAtClose() {
  if (!installLoaded_) {
    // Without the installation's cipher key the stored password would be
    // overwritten with one nobody can read: leave the files as they are.
    core::ShowPlainMessage(this, installError_);
    return;
  }
  core::ProgramSettings s = FSession.settings;
  // The settings dialog's controls are its settings.
  if (formKONFIG) s.options = formKONFIG->Options();
  core::WindowSettings& w = s.window;
  w.statusBar2 = PanelText(3);
  w.statusBar3 = PanelText(5);
  w.statusBar4 = PanelText(7);
  w.retryCount = FSession.retryCount;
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
  if (!core::SaveProgramSettingsFiles(FAppDir, s, FSession.install, &error))
    core::ShowPlainMessage(this, error);
}
