#include "devices/device_messages.h"

#include <QGuiApplication>

#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"

namespace devices {

void ShowDeviceMessage(const QString& key, const QString& suffix) {
  const QString text = platform::lang::Tr(QLatin1String(kMainWindowTable), key) + suffix;
  platform::ui::ShowMessage(nullptr, QGuiApplication::applicationDisplayName(), text, platform::ui::Icon::None,
                            platform::ui::Buttons::Ok);
}

}  // namespace devices
