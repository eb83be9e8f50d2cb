#pragma once
// The busy state of the main window during device transfers, and the
// progress callbacks the protocol routines call with a running count.
//
// The window side lives above this layer: the main window implements BusyUi
// and installs it; the device routines switch the state through BusyScope.
// Without an installed BusyUi everything here does nothing (tests of the
// protocol layer alone).
//
// Errors: nothing here throws; BusyScope ends the state on every path out
// of a transfer, exceptions included.

#include <QString>

namespace devices {

// Status-bar panels the progress callbacks write.
namespace panel {
constexpr int kPort = 0;
constexpr int kPoints = 3;
constexpr int kEvents = 5;
constexpr int kNewEvents = 7;
constexpr int kConfig = 9;
}  // namespace panel

class BusyUi {
 public:
  virtual ~BusyUi() = default;
  // Off (enabled false) starts the busy state, on ends it. transfer picks
  // the notice text (transfer or report calculation).
  virtual void SetUiEnabled(bool enabled, bool transfer) = 0;
  // Panels 3, 5, 7 and 9 := "0"; progress bar := 0.
  virtual void ResetProgress() = 0;
  // Progress bar := percent (unless negative), the panel := count; repaints
  // the status bar when asked, else the progress bar only.
  virtual void ShowProgress(int percent, int statusPanel, int count, bool repaintStatusBar) = 0;
  // The device port's state: its name and whether it is open (shown as the
  // name + ": Open" / ": closed" in the window's language).
  virtual void ShowPortState(const QString& portName, bool open) = 0;
};

void SetBusyUi(BusyUi* ui);
BusyUi* InstalledBusyUi();

// The notice window shown while the busy state lasts ("Transfer under
// way..." or "Calculation under way..."); the window layer installs it.
class TransferNotice {
 public:
  virtual ~TransferNotice() = default;
  // Sets the text, shows the notice in front and paints it at once, so that
  // it is seen before the blocking transfer starts.
  virtual void ShowTransferNotice(bool transfer) = 0;
  virtual void HideTransferNotice() = 0;
};

void SetTransferNotice(TransferNotice* notice);
TransferNotice* InstalledTransferNotice();

// Holds the busy state for its life. Scopes nest: only the outermost one
// switches the state off and, when it ends, on again, so that a transfer
// that calls another (a read-out that opens the device setup, a schedule
// write that writes the descriptions) never switches the menus on midway.
class BusyScope {
 public:
  explicit BusyScope(bool transfer = true);
  ~BusyScope();
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

  // True while any scope is alive.
  static bool Active();

 private:
  bool outermost_ = false;
};

// n x 100 / capacity rounded to the nearest integer, halves to even; 0 for
// a capacity that is not above 0.
int ProgressPercent(int n, int capacity);

// The progress callbacks. The point and event capacities are those of the
// connected device (DeviceState), or the program-wide defaults when the
// device's are not above 0.
void ReadProgressPoints(int n);
void EventReadProgress(int n);
void ReadProgressAllEvents(int n);
void ShowNewEventsCount(int n);
void ConfigReadProgress(int n);
void SettingsWriteProgress(int n);
void ParametersWriteProgress(int n);
void ResetProgress();

}  // namespace devices
