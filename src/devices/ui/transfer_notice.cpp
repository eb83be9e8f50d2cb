#include "devices/ui/transfer_notice.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "core/message_boxes.h"
#include "platform/lang/lang.h"
#include "platform/ui/window_texts.h"

TformKOMUNIKAT* formKOMUNIKAT = nullptr;

namespace {
constexpr const char* kTable = "transfer_notice";
}

TformKOMUNIKAT::TformKOMUNIKAT(QWidget* owner)
    : QDialog(owner, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool) {
  setObjectName("formKOMUNIKAT");
  setModal(false);
  // In front, but the main window keeps the keyboard.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFixedSize(300, 90);
  lblCaption = new QLabel(this);
  lblCaption->setObjectName("lblCaption");
  lblCaption->setAlignment(Qt::AlignCenter);
  lblCaption->setFrameStyle(QFrame::Box | QFrame::Plain);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(lblCaption);
  Retranslate();
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged, this,
          &TformKOMUNIKAT::Retranslate);
  core::SetBusyNoticeWindow(this);
  devices::SetTransferNotice(this);
}

TformKOMUNIKAT::~TformKOMUNIKAT() {
  if (devices::InstalledTransferNotice() == this) devices::SetTransferNotice(nullptr);
  if (core::BusyNoticeWindow() == this) core::SetBusyNoticeWindow(nullptr);
  if (formKOMUNIKAT == this) formKOMUNIKAT = nullptr;
}

void TformKOMUNIKAT::Retranslate() { platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(kTable)); }

void TformKOMUNIKAT::ShowTransferNotice(bool transfer) {
  const auto& table = platform::lang::Table::Get(kTable);
  lblCaption->setText(table.Text(transfer ? QStringLiteral("IDS_0") : QStringLiteral("IDS_2")) + QLatin1Char('\n') +
                      table.Text(QStringLiteral("IDS_1")));
  if (QWidget* owner = parentWidget()) {
    const QRect area = owner->frameGeometry();
    move(area.center() - rect().center());
  }
  show();
  raise();
  // Painted now: the transfer that follows does not return to the event
  // loop before its first frame.
  repaint();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TformKOMUNIKAT::HideTransferNotice() {
  hide();
  if (QWidget* owner = parentWidget()) owner->repaint();
}
