#pragma once
// The transfer notice: a borderless window in front of the main window that
// says a transfer (or a report calculation) is under way while the busy
// state lasts. It lives for the whole run; the busy state shows and hides it
// through devices::TransferNotice.

#include <QDialog>

#include "devices/busy.h"

class QLabel;

class TformKOMUNIKAT : public QDialog, public devices::TransferNotice {
  Q_OBJECT
 public:
  explicit TformKOMUNIKAT(QWidget* owner = nullptr);
  ~TformKOMUNIKAT() override;

  QLabel* lblCaption;

  // Sets the text, centres the notice on its owner, shows it in front and
  // paints it before returning, so that it is seen before the transfer
  // blocks the event loop.
  void ShowTransferNotice(bool transfer) override;
  void HideTransferNotice() override;

 public slots:
  void Retranslate();
};

extern TformKOMUNIKAT* formKOMUNIKAT;
