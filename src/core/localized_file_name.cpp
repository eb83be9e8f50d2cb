#include "core/localized_file_name.h"

#include "platform/lang/lang.h"

namespace core {

QString LanguageSuffix(platform::lang::Language language) {
  using platform::lang::Language;
  switch (language) {
    case Language::Polish:
      return {};
    case Language::German:
      return QStringLiteral("_ge");
    case Language::English:
      return QStringLiteral("_en");
    case Language::Russian:
      return QStringLiteral("_ru");
    case Language::Italian:
      return QStringLiteral("_it");
  }
  return {};
}

QString LocalizedFileName(const QString& base, const QString& extension, platform::lang::Language language) {
  return base + LanguageSuffix(language) + u'.' + extension;
}

QString LocalizedFileName(const QString& base, const QString& extension) {
  return LocalizedFileName(base, extension, platform::lang::Dispatcher::Instance().ActiveLanguage());
}

}  // namespace core
