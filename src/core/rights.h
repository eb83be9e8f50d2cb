#pragma once
// Rights of the users: a string of letters per user, tested anywhere in the
// string, case-sensitively.
//   "A" administrator, "K" configurator, "S" standard user, "O" restricted.
//
// The Holds... functions test a rights string and show nothing. The checks
// below them test the logged-in user (the rights of the program session's user; no
// session or no login means no rights); the Require... and
// CheckNotRestricted forms warn in the warning box, with the main window's
// texts, when they refuse.

#include <QString>

namespace core {

inline constexpr char16_t kRightAdmin = u'A';
inline constexpr char16_t kRightConfigurator = u'K';
inline constexpr char16_t kRightStandard = u'S';
inline constexpr char16_t kRightRestricted = u'O';

bool HoldsAdmin(const QString& rights);
bool HoldsConfigurator(const QString& rights);
bool HoldsAdminOrConfigurator(const QString& rights);
bool HoldsRestricted(const QString& rights);
// "O" and none of "A", "K", "S".
bool HoldsRestrictedOnly(const QString& rights);

// The rights of the logged-in user.
QString LoggedInRights();

}  // namespace core

// False with the warning IDS_0 ("Brak odpowiednich uprawnień.") when the
// logged-in user's rights hold "O".
bool CheckNotRestricted();
// True with "A", else the warning IDS_53 ("Brak praw administracyjnych").
bool RequireAdmin();
// True with "A" or "K", else the warning IDS_53.
bool RequireAdminOrConfigurator();
// No message.
bool IsAdmin();
bool IsAdminOrConfigurator();
bool IsRestrictedOnly();
