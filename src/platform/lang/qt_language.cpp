#include "platform/lang/qt_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace platform::lang {

namespace {

// File-name codes of Qt's translations, in language order.
const char* const kQtCodes[kLanguageCount] = {"pl", "de", "en", "ru", "it"};

}  // namespace

QLocale LanguageLocale(Language language) {
  switch (language) {
    case Language::Polish: return QLocale(QLocale::Polish, QLocale::Poland);
    case Language::German: return QLocale(QLocale::German, QLocale::Germany);
    case Language::English: return QLocale(QLocale::English, QLocale::UnitedKingdom);
    case Language::Russian: return QLocale(QLocale::Russian, QLocale::Russia);
    case Language::Italian: return QLocale(QLocale::Italian, QLocale::Italy);
  }
  return QLocale(QLocale::Polish, QLocale::Poland);
}

QLocale DisplayLocale(Language language, const QLocale& userLocale) {
  return userLocale.language() == QLocale::C ? LanguageLocale(language) : userLocale;
}

bool ApplyQtLanguage(Language language, const QLocale& userLocale) {
  // The translator of the language before; Qt owns it through the
  // application object, which may have ended in between.
  static QPointer<QTranslator> installed;
  if (installed) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
  }
  // The locale first: windows that redo their texts on Qt's language change
  // then format with the new one.
  QLocale::setDefault(DisplayLocale(language, userLocale));
  auto* translator = new QTranslator(QCoreApplication::instance());
  const QString file = QStringLiteral("qtbase_") + QLatin1String(kQtCodes[LanguageIndex(language)]);
  if (!translator->load(file, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  installed = translator;
  return true;
}

}  // namespace platform::lang
