#pragma once
// Qt's own texts (the buttons of message boxes, file and folder choosers,
// the calendar, context menus, the print dialog) and the locale of the dates
// and numbers that windows show, for an interface language.
//
// Qt's translations are Debian's qtbase_<code>.qm files in Qt's translations
// folder (package qt6-translations-l10n).

#include <QLocale>

#include "platform/lang/lang.h"

namespace platform::lang {

// The locale of a language: Polish pl_PL, German de_DE, English en_GB,
// Russian ru_RU, Italian it_IT.
QLocale LanguageLocale(Language language);

// The locale that shown dates and numbers follow: the user's own, or the
// interface language's when the user's is C (or POSIX), which has no forms
// meant for people.
QLocale DisplayLocale(Language language, const QLocale& userLocale);

// Installs Qt's translations of the language in place of those of an
// earlier language, and makes DisplayLocale the default locale (QLocale()).
// Needs the application object. False when the language's translation file
// could not be loaded: Qt's texts then stay in English.
bool ApplyQtLanguage(Language language, const QLocale& userLocale);

}  // namespace platform::lang
