#include "reports/template_names.h"

#include "core/localized_file_name.h"
#include "data/current_group.h"
#include "data/kinds.h"
#include "platform/lang/lang.h"

namespace reports {

namespace {

bool sealMode = false;

QString Template(const char* base, bool seal) {
  return LocalizedFileName(QString::fromLatin1(base) + (seal ? QStringLiteral("_PLOMBA") : QString()),
                           QStringLiteral("fr3"));
}

// Rule S.
bool SealVariant() { return sealMode || data::ProgramCurrentGroup().GetMode() == data::kModeSeal; }

QString Text(const char* base) { return LocalizedFileName(QString::fromLatin1(base), QStringLiteral("txt")); }

}  // namespace

bool SealMode() { return sealMode; }
void SetSealMode(bool on) { sealMode = on; }

QString LanguageSuffix(platform::lang::Language language) { return core::LanguageSuffix(language); }

QString LocalizedFileName(const QString& base, const QString& extension, platform::lang::Language language) {
  return core::LocalizedFileName(base, extension, language);
}

QString LocalizedFileName(const QString& base, const QString& extension) {
  return core::LocalizedFileName(base, extension);
}

QString EventsFullTemplateName() { return Template("zd_pelny", sealMode); }
QString EventsShortTemplateName() { return Template("zd_skroc", sealMode); }
QString PersonalPointsTemplateName() { return Template("personal", SealVariant()); }
QString ConfigurationTemplateName() { return Template("konfig", SealVariant()); }
QString ShiftChangesTemplateName() { return Template("zmiany", SealVariant()); }
QString DescriptionsTemplateName() { return Template("opisy", SealVariant()); }
QString PatrolSchedulesTemplateName() { return Template("harmonogramy", SealVariant()); }
QString HourlySchedulesTemplateName() { return Template("harmonogramy_godz", SealVariant()); }
QString LoanSchedulesTemplateName() { return Template("harmonogramy_wypoz", SealVariant()); }
QString ScheduleCheckTemplateName() { return Template("harmon", SealVariant()); }
QString LoanCheckTemplateName() { return Template("harmonWypoz", SealVariant()); }
QString LoansTemplateName() { return Template("wypozyczenia", SealVariant()); }
QString LoansExceededTemplateName() { return Template("wypozyczenia_przekr", SealVariant()); }
QString HistoryTemplateName() { return Template("historia", SealVariant()); }
QString DefaultParametersFileName() { return Text("domyslneK1"); }
QString DefaultSettingsFileName() { return Text("domyslneK2"); }
QString DefaultSealSettingsFileName() { return Text("domyslne_PLOMBA"); }

QString DefaultDescriptionFileName(int groupType) {
  switch (groupType) {
    case data::kTypeAdapter:
      return Text("domysop_vxa");
    case data::kTypeProgrammedPoints:
      return Text("domysop");
    case data::kTypeCollector:
      return Text("domysop_vxc");
    case data::kTypeAnyPoints:
      return Text("domysop_dowolne");
    case data::kTypeSeal:
      return Text("domysop_plomba");
  }
  return {};
}

QString DefaultDescriptionFileName() {
  return DefaultDescriptionFileName(data::GroupTypeOfMode(data::ProgramCurrentGroup().GetMode()));
}

}  // namespace reports
