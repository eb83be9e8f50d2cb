#include "devices/busy.h"

#include "devices/device_state.h"

namespace devices {

namespace {
BusyUi* gUi = nullptr;
TransferNotice* gNotice = nullptr;
int gDepth = 0;

int Capacity(int own, int fallback) { return own > 0 ? own : fallback; }

void Show(int percent, int statusPanel, int n, bool repaintStatusBar) {
  if (gUi) gUi->ShowProgress(percent, statusPanel, n, repaintStatusBar);
}
}  // namespace

void SetBusyUi(BusyUi* ui) { gUi = ui; }
BusyUi* InstalledBusyUi() { return gUi; }
void SetTransferNotice(TransferNotice* notice) { gNotice = notice; }
TransferNotice* InstalledTransferNotice() { return gNotice; }

BusyScope::BusyScope(bool transfer) : outermost_(gDepth == 0) {
  ++gDepth;
  if (outermost_ && gUi) gUi->SetUiEnabled(false, transfer);
}

BusyScope::~BusyScope() {
  --gDepth;
  if (outermost_ && gUi) gUi->SetUiEnabled(true, true);
}

bool BusyScope::Active() { return gDepth > 0; }

int ProgressPercent(int n, int capacity) {
  if (capacity <= 0) return 0;
  const long long scaled = static_cast<long long>(n) * 100;
  long long q = scaled / capacity;
  const long long r = scaled % capacity;
  // Halves go to the even neighbour (banker's rounding); counts are not negative.
  if (2 * r > capacity || (2 * r == capacity && q % 2 != 0)) ++q;
  return static_cast<int>(q);
}

void ReadProgressPoints(int n) {
  const DeviceState& d = Device();
  Show(ProgressPercent(n, Capacity(d.FPointCapacity, d.PointCapacity)), panel::kPoints, n, false);
}

void EventReadProgress(int n) {
  const DeviceState& d = Device();
  Show(ProgressPercent(n, Capacity(d.FEventCapacity, d.EventCapacity)), panel::kEvents, n, true);
}

void ReadProgressAllEvents(int n) {
  const DeviceState& d = Device();
  Show(ProgressPercent(n, Capacity(d.FEventCapacity, d.EventCapacity)), panel::kEvents, n, false);
}

void ShowNewEventsCount(int n) { Show(-1, panel::kNewEvents, n, true); }
void ConfigReadProgress(int n) { Show(ProgressPercent(n, 80), panel::kConfig, n, true); }
void SettingsWriteProgress(int n) { Show(ProgressPercent(n, 20), panel::kConfig, n, true); }
void ParametersWriteProgress(int n) { Show(ProgressPercent(n, 50), panel::kConfig, n, true); }

void ResetProgress() {
  if (gUi) gUi->ResetProgress();
}

}  // namespace devices
