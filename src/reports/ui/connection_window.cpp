#include "reports/ui/connection_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/lang/lang.h"
#include "platform/ui/window_texts.h"

TformPolaczenie* formPolaczenie = nullptr;

namespace {
const char* kTable = "connection_window";
}  // namespace

TformPolaczenie::TformPolaczenie(QWidget* parent) : QDialog(parent) {
  setObjectName("formPolaczenie");
  setModal(false);
  setProperty(platform::ui::kOwnTextTableProperty, true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Button1 = new QPushButton(this);
  Button1->setObjectName("Button1");
  connect(Button1, &QPushButton::clicked, this, &TformPolaczenie::Button1Click);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addLayout(buttons);
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged, this,
          &TformPolaczenie::Retranslate);
  Retranslate();
  reports::SetConnectionWindow(this);
}

TformPolaczenie::~TformPolaczenie() { reports::SetConnectionWindow(nullptr); }

void TformPolaczenie::Retranslate() {
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(QString::fromLatin1(kTable)));
}

void TformPolaczenie::ShowCentredOn(QWidget* owner) {
  adjustSize();
  if (owner) {
    const QRect frame = owner->window()->frameGeometry();
    move(frame.center() - QPoint(width() / 2, height() / 2));
  }
  show();
  raise();
}

void TformPolaczenie::HideWindow() { hide(); }

void TformPolaczenie::Button1Click() {
  reports::CancelDialling();
  close();
}

// The sending shows the hourglass; the window shows the normal cursor, so
// that its Cancel looks usable, and gives the hourglass back when it goes.
void TformPolaczenie::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!cursorSet_) {
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    cursorSet_ = true;
  }
}

void TformPolaczenie::hideEvent(QHideEvent* event) {
  if (cursorSet_) {
    QApplication::restoreOverrideCursor();
    cursorSet_ = false;
  }
  QDialog::hideEvent(event);
}
