#include "core/rights.h"

#include "core/message_boxes.h"
#include "core/session.h"
#include "platform/lang/lang.h"

namespace core {

bool HoldsAdmin(const QString& rights) { return rights.contains(QChar(kRightAdmin)); }

bool HoldsConfigurator(const QString& rights) { return rights.contains(QChar(kRightConfigurator)); }

bool HoldsAdminOrConfigurator(const QString& rights) { return HoldsAdmin(rights) || HoldsConfigurator(rights); }

bool HoldsRestricted(const QString& rights) { return rights.contains(QChar(kRightRestricted)); }

bool HoldsRestrictedOnly(const QString& rights) {
  return HoldsRestricted(rights) && !HoldsAdminOrConfigurator(rights) && !rights.contains(QChar(kRightStandard));
}

QString LoggedInRights() {
  const Session* session = ProgramSession();
  return session ? session->user.rights : QString();
}

namespace {

// The refusal of a check: the main window's text in the warning box, over
// the window the user is working in.
bool Refuse(const char* key) {
  ShowWarning(platform::lang::Tr(QString::fromLatin1(kMainWindowTable), QString::fromLatin1(key)));
  return false;
}

}  // namespace

}  // namespace core

bool CheckNotRestricted() { return !core::HoldsRestricted(core::LoggedInRights()) || core::Refuse("IDS_0"); }

bool RequireAdmin() { return core::HoldsAdmin(core::LoggedInRights()) || core::Refuse("IDS_53"); }

bool RequireAdminOrConfigurator() {
  return core::HoldsAdminOrConfigurator(core::LoggedInRights()) || core::Refuse("IDS_53");
}

bool IsAdmin() { return core::HoldsAdmin(core::LoggedInRights()); }

bool IsAdminOrConfigurator() { return core::HoldsAdminOrConfigurator(core::LoggedInRights()); }

bool IsRestrictedOnly() { return core::HoldsRestrictedOnly(core::LoggedInRights()); }
