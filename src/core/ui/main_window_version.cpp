// The schema version check after the login at start and after the settings
// dialog: a version-2 database passes, a version-1 database is upgraded
// after two confirmations, and any other one can only be replaced through
// the settings dialog's database page.

#include "core/application.h"
#include "core/message_boxes.h"
#include "core/ui/main_window.h"
#include "core/ui/settings_dialog.h"
#include "data/dm.h"
#include "data/schema_upgrade.h"

namespace {

// The version this program expects, as the user reads it.
const char kExpectedVersionText[] = "2.1";

}  // namespace

bool TformMAIN::CheckDatabaseVersion() {
  for (;;) {
    int number = 0;
    const int code = data::ReadDatabaseVersion(number);
    if (code == data::kVersionCurrent) return true;
    const QString versions = Text("IDS_568") + u'\r' + Text("IDS_569") +
                             data::DatabaseVersionText(number, Text("IDS_562")) + u'\r' + Text("IDS_570") +
                             QLatin1String(kExpectedVersionText);
    if (code == data::kVersionUpgradable) {
      if (core::AskYesNo(versions + u'\r' + Text("IDS_572"), this)) {
        const QString database = dm ? dm->dbDORNIK.DatabaseName() : QString();
        const QString backup = Text("IDS_573").replace(QLatin1String("%s"), database) + u'\r' +
                               Text("IDS_575") + u'\r' + Text("IDS_576");
        if (!core::AskYesNo(backup, this)) {
          core::EndProgram();
          return false;
        }
        QString error;
        if (!RunUpgradeScript(error)) {
          core::ShowWarning(Text("IDS_578") + u'\r' + error, this);
          return false;
        }
        core::ShowInfo(Text("IDS_577"), this);
        // The upgrade made the connection anew: the user logs in again.
        if (!Login()) {
          core::EndProgram();
          return false;
        }
        return true;
      }
    } else {
      core::ShowWarning(versions + u'\r' + Text("IDS_582"), this);
    }
    if (!core::AskYesNo(Text("IDS_583"), this)) {
      core::EndProgram();
      return false;
    }
    if (!formKONFIG || formKONFIG->ShowOnPage(TformKONFIG::kDatabasePage) != QDialog::Accepted ||
        FSession.connection.reconnectFailed) {
      core::EndProgram();
      return false;
    }
  }
}

bool TformMAIN::RunUpgradeScript(QString& error) {
  const data::UpgradeResult result = data::UpgradeDataModuleDatabase();
  if (result.status == data::UpgradeResult::Status::OtherConnections)
    error = Text("UpgradeOtherConnections").arg(result.otherConnections);
  else
    error = result.error;
  if (result.ok()) UpdateTitle();
  return result.ok();
}
