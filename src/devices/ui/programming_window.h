#pragma once
// The firmware programming window: never shown, it lives for one run of
// the command and holds the messages' translation table and the open
// dialog of the firmware file. programowanie runs the command
// (devices::RunFirmwareProgramming) with the main window's progress bar and
// its three "Programowanie" items, which it puts back afterwards.

#include <QWidget>

#include "devices/firmware_programming.h"

class QFileDialog;

class TformProgramming : public QWidget, private devices::FirmwareUi {
  Q_OBJECT
 public:
  explicit TformProgramming(QWidget* owner = nullptr);

  void programowanie();

  QFileDialog* OpenDialog1;

 private:
  QString Text(const char* key) const override;
  int Confirm(const QStringList& values) override;
  QString ChooseFile() override;
  bool AskYesNo(const QString& text) override;
  void ShowMessage(const QString& text) override;
  void SetProgressMaximum(int maximum) override;
  void StepProgress() override;
};

// Creates the window, runs programowanie and frees it.
void ShowProgrammingWindow();

namespace devices::ui {

// The main window's firmware programming command in its command registry.
void InstallFirmwareCommands();
void RemoveFirmwareCommands();

}  // namespace devices::ui
