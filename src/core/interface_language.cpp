#include "core/interface_language.h"

#include <QLocale>
#include <QObject>

#include "platform/dataset/display_formats.h"
#include "platform/lang/lang.h"
#include "platform/lang/qt_language.h"

namespace core {

namespace {

void ApplyInterfaceLanguage(platform::lang::Language language) {
  // Without Qt's file of the language its texts stay English; the program's
  // own texts are not affected, so nothing is said.
  platform::lang::ApplyQtLanguage(language, QLocale::system());
  platform::dataset::ProgramDisplayFormats() = platform::dataset::DisplayFormats::FromLocale(QLocale());
}

}  // namespace

void FollowInterfaceLanguage() {
  static bool following = false;
  auto& dispatcher = platform::lang::Dispatcher::Instance();
  if (!following) {
    QObject::connect(&dispatcher, &platform::lang::Dispatcher::LanguageChanged, &dispatcher,
                     &ApplyInterfaceLanguage);
    following = true;
  }
  ApplyInterfaceLanguage(dispatcher.ActiveLanguage());
}

}  // namespace core
