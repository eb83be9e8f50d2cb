#include "core/message_boxes.h"

#include <QPointer>
#include <QWidget>

#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"

namespace core {

namespace {

QPointer<QWidget>& Notice() {
  static QPointer<QWidget> notice;
  return notice;
}

QString Caption(const char* key) {
  return platform::lang::Tr(QString::fromLatin1(kMainWindowTable), QString::fromLatin1(key));
}

}  // namespace

bool AskYesNo(const QString& text, QWidget* owner) {
  return platform::ui::ShowMessage(owner, Caption("IDS_564"), text, platform::ui::Icon::Question,
                                   platform::ui::Buttons::YesNo) == platform::ui::Answer::Yes;
}

void ShowWarning(const QString& text, QWidget* owner) {
  QPointer<QWidget> notice = Notice();
  const bool hidden = notice && notice->isVisible();
  if (hidden) notice->hide();
  platform::ui::ShowMessage(owner, Caption("IDS_539"), text, platform::ui::Icon::Warning,
                            platform::ui::Buttons::Ok);
  if (hidden && notice) notice->show();
}

void ShowInfo(const QString& text, QWidget* owner) {
  platform::ui::ShowMessage(owner, Caption("IDS_539"), text, platform::ui::Icon::Information,
                            platform::ui::Buttons::Ok);
}

void SetBusyNoticeWindow(QWidget* notice) { Notice() = notice; }

QWidget* BusyNoticeWindow() { return Notice(); }

}  // namespace core
