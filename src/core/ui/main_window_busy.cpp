// The main window's side of the busy state and the progress display.

#include <QAction>
#include <algorithm>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>

#include "core/ui/main_window.h"
#include "devices/busy.h"

namespace {

// What the device layer calls on this window.
class MainWindowBusyUi : public devices::BusyUi {
 public:
  explicit MainWindowBusyUi(TformMAIN* window) : window_(window) {}
  void SetUiEnabled(bool enabled, bool transfer) override { window_->SetUiEnabled(enabled, transfer); }
  void ResetProgress() override { window_->ResetProgress(); }
  void ShowProgress(int percent, int statusPanel, int count, bool repaintStatusBar) override {
    window_->ShowProgress(percent, statusPanel, count, repaintStatusBar);
  }
  void ShowPortState(const QString& portName, bool open) override { window_->ShowPortState(portName, open); }

 private:
  TformMAIN* window_;
};

}  // namespace

void TformMAIN::InstallBusyUi() {
  busyUi_ = std::make_unique<MainWindowBusyUi>(this);
  devices::SetBusyUi(busyUi_.get());
}

void TformMAIN::UninstallBusyUi() {
  if (devices::InstalledBusyUi() == busyUi_.get()) devices::SetBusyUi(nullptr);
}

std::vector<QWidget*> TformMAIN::BusyDisabledWidgets() const {
  return {Bazy1, Funkcje1,    Widok1,        Program1,       Help1,         Grupy2,     Harmonogramy2,
          Przystawka1, Kolektor1, Rejestrator1, mPLOMBA, toolwinCZYTNIK, toolwinDUZE, toolwinBAZY};
}

std::vector<QWidget*> TformMAIN::BusyCursorWidgets() const {
  return {const_cast<TformMAIN*>(this), StatusBar, pbPOSTEP, imLOGO, RxMainMenu1, toolwinBAZY, toolwinCZYTNIK};
}

void TformMAIN::SetUiEnabled(bool enabled, bool transfer) {
  if (!enabled) {
    if (auto* notice = devices::InstalledTransferNotice()) notice->ShowTransferNotice(transfer);
    if (!busy_) {
      busy_ = true;
      savedCursors_.clear();
      for (QWidget* w : BusyCursorWidgets()) {
        savedCursors_.push_back({w, w->testAttribute(Qt::WA_SetCursor), w->cursor()});
        w->setCursor(Qt::WaitCursor);
      }
      // A shortcut fires while any widget showing its action can be used, so
      // the actions themselves are disabled, each remembering its own state.
      itemEnabled_.clear();
      for (QAction* action : findChildren<QAction*>()) {
        itemEnabled_.emplace_back(action, action->isEnabled());
        action->setEnabled(false);
      }
      widgetEnabled_.clear();
      for (QWidget* widget : BusyDisabledWidgets()) {
        widgetEnabled_.emplace_back(widget, widget->isEnabled());
        widget->setEnabled(false);
      }
    }
    repaint();
    return;
  }
  if (auto* notice = devices::InstalledTransferNotice()) notice->HideTransferNotice();
  if (!busy_) return;
  busy_ = false;
  for (const SavedCursor& saved : savedCursors_) {
    if (!saved.widget) continue;
    if (saved.own) saved.widget->setCursor(saved.cursor);
    else saved.widget->unsetCursor();
  }
  savedCursors_.clear();
  // Menus first: enabling a menu enables its menu action, which the items'
  // own states then put right.
  for (const auto& [widget, on] : widgetEnabled_) {
    if (widget) widget->setEnabled(on);
  }
  widgetEnabled_.clear();
  for (const auto& [action, on] : itemEnabled_) {
    if (action) action->setEnabled(on);
  }
  itemEnabled_.clear();
  UpdateShortcuts();
  repaint();
}

void TformMAIN::SetItemEnabled(QAction* item, bool enabled) {
  if (!busy_) {
    item->setEnabled(enabled);
    return;
  }
  // Busy: the item takes its new state when the busy state ends.
  for (auto& [action, on] : itemEnabled_) {
    if (action == item) {
      on = enabled;
      return;
    }
  }
  itemEnabled_.emplace_back(item, enabled);
}

void TformMAIN::ResetProgress() {
  for (int index : {devices::panel::kPoints, devices::panel::kEvents, devices::panel::kNewEvents,
                    devices::panel::kConfig}) {
    SetPanelText(index, QStringLiteral("0"));
  }
  pbPOSTEP->setValue(0);
}

void TformMAIN::ShowProgress(int percent, int statusPanel, int count, bool repaintStatusBar) {
  if (percent >= 0) pbPOSTEP->setValue(std::clamp(percent, 0, 100));
  SetPanelText(statusPanel, QString::number(count));
  if (repaintStatusBar) StatusBar->repaint();
  else pbPOSTEP->repaint();
}

void TformMAIN::ShowPortState(const QString& portName, bool open) {
  portState_ = PortState{portName, open};
  ApplyPortState();
}

void TformMAIN::ApplyPortState() {
  if (!portState_) return;  // the design text until the port was first opened or closed
  const QString caption = portState_->name + Text(portState_->open ? QStringLiteral("IDS_63") : QStringLiteral("IDS_65"));
  PortOtwarty1->setText(caption);
  SetPanelText(devices::panel::kPort, caption);
}
