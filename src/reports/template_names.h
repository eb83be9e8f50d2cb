#pragma once
// File names of the report templates and of the default text files, by the
// interface language (suffix before the extension: none for Polish, "_ge",
// "_en", "_ru", "_it") and, for templates, the seal variant ("_PLOMBA" after
// the base name). The names carry no folder: the files are looked for in the
// program folder.
//
// Rule S: the seal variant is taken when the current group is a seal group
// or the event list's seal mode is on.

#include <QString>

namespace platform::lang {
enum class Language;
}

namespace reports {

// The event list window's seal mode: on for seal reports, off for event
// reports; it also selects the seal variants of the other templates.
bool SealMode();
void SetSealMode(bool on);

QString LanguageSuffix(platform::lang::Language language);
// base + suffix of the active language + "." + extension.
QString LocalizedFileName(const QString& base, const QString& extension);
QString LocalizedFileName(const QString& base, const QString& extension, platform::lang::Language language);

QString EventsFullTemplateName();   // zd_pelny (seal mode only)
QString EventsShortTemplateName();  // zd_skroc (seal mode only)
QString PersonalPointsTemplateName();
QString ConfigurationTemplateName();
QString ShiftChangesTemplateName();
QString DescriptionsTemplateName();
QString PatrolSchedulesTemplateName();
QString HourlySchedulesTemplateName();
QString LoanSchedulesTemplateName();
QString ScheduleCheckTemplateName();
QString LoanCheckTemplateName();
QString LoansTemplateName();
QString LoansExceededTemplateName();
QString HistoryTemplateName();
QString DefaultParametersFileName();
QString DefaultSettingsFileName();
QString DefaultSealSettingsFileName();
// By the current group's type; "" for a type outside 1 to 5 (the caller
// keeps the name it had).
QString DefaultDescriptionFileName();
QString DefaultDescriptionFileName(int groupType);

}  // namespace reports
