#pragma once
// Names of the files beside the program that exist once per interface
// language: the base name, the language's suffix (none for Polish, "_ge",
// "_en", "_ru", "_it"), a dot and the extension. The report templates, the
// default files and the event-20 texts all take their names from here.

#include <QString>

namespace platform::lang {
enum class Language;
}

namespace core {

QString LanguageSuffix(platform::lang::Language language);
// base + suffix of the active language + "." + extension.
QString LocalizedFileName(const QString& base, const QString& extension);
QString LocalizedFileName(const QString& base, const QString& extension, platform::lang::Language language);

}  // namespace core
