// The main window's event and description commands: the read-outs, the
// descriptions to and from the device, and the import of an events file.

#include <QFileDialog>
#include <QFileInfo>

#include "core/message_boxes.h"
#include "core/rights.h"
#include "core/ui/main_window.h"
#include "data/activity_log.h"
#include "data/current_group.h"
#include "devices/device_port.h"
#include "devices/device_state.h"
#include "devices/readout_commands.h"
#include "data/events_csv.h"
#include "platform/db/db_error.h"
#include "platform/ui/message_box.h"
#include "reports/mail_queue.h"

namespace {

// Activity-log operation of an events import.
constexpr int kEventsImportOperation = 8;

}  // namespace

void TformMAIN::Importzpliku1Click() {
  if (!::CheckNotRestricted()) return;
  QFileDialog OD2(this);
  OD2.setObjectName(QStringLiteral("OD2"));
  OD2.setOption(QFileDialog::DontUseNativeDialog, true);
  OD2.setFileMode(QFileDialog::ExistingFile);
  OD2.setNameFilter(QStringLiteral("Pliki CSV (*.CSV *.csv)"));
  OD2.setDefaultSuffix(QStringLiteral("CSV"));
  OD2.setDirectory(reports::ExportFolder());
  if (platform::ui::ExecDialog(&OD2) != QDialog::Accepted) return;
  const QStringList chosen = OD2.selectedFiles();
  if (chosen.isEmpty()) return;
  const QString path = chosen.first();
  if (path.isEmpty() || path.contains(u'*') || !QFileInfo(path).isFile()) return;

  using Status = data::EventsImportResult::Status;
  data::EventsImportResult result;
  try {
    result = data::ImportEventsCsv(path);
  } catch (const platform::db::DbError& e) {
    result.status = Status::DatabaseError;
    result.detail = e.message();
  }
  const auto lineText = [&] { return u'\n' + Text(QStringLiteral("IDS_6100")) + QString::number(result.line); };
  switch (result.status) {
    case Status::Imported:
      break;
    case Status::OpenFailed:
      core::ShowWarning(Text(QStringLiteral("IDS_538")), this);
      return;
    case Status::Empty:
      core::ShowWarning(Text(QStringLiteral("IDS_540")), this);
      return;
    case Status::Malformed:
      core::ShowWarning(Text(QStringLiteral("IDS_543")) + lineText(), this);
      return;
    case Status::Incomplete:
      core::ShowWarning(Text(QStringLiteral("IDS_547")) + lineText(), this);
      return;
    case Status::BadValue:
      core::ShowWarning(Text(QStringLiteral("IDS_545")) + lineText(), this);
      return;
    case Status::DatabaseError:
      core::ShowWarning(Text(QStringLiteral("IDS_546")) + (result.line > 0 ? lineText() : QString()) + u'\n' +
                            result.detail,
                        this);
      return;
  }
  ::LogActivity(kEventsImportOperation);
  const QString question = Text(QStringLiteral("IDS_548")) + QString::number(result.added) +
                           Text(QStringLiteral("IDS_549"));
  if (platform::ui::ShowMessage(this, Text(QStringLiteral("IDS_414")), question, platform::ui::Icon::Question,
                                platform::ui::Buttons::YesNo) != platform::ui::Answer::Yes)
    return;
  if (!QFile::remove(path))
    platform::ui::ShowMessage(this, Text(QStringLiteral("IDS_552")), Text(QStringLiteral("IDS_551")),
                              platform::ui::Icon::Information, platform::ui::Buttons::Ok);
}

void TformMAIN::Nowychzapisw1Click() { devices::ReadNewEventsCommand(this); }

void TformMAIN::Odczyt1Click() { devices::ReadAllEventsCommand(this); }

void TformMAIN::Opisw1Click() { devices::ReadDescriptionsCommand(this); }

void TformMAIN::Zapisopisw1Click() { devices::WriteDescriptionsCommand(this); }

// The read-out of the big tool window: the port closed first, the loan
// items adapted to the group afterwards, as the recognise button does.
void TformMAIN::btCZNOWE_DClick() {
  devices::CloseDeviceSession();
  devices::Device().ConnectionType = devices::kConnectionUndetermined;
  Nowychzapisw1Click();
  const int mode = data::GetCurrentGroupMode();
  AdaptLoanItems(mode, false);
  devices::Device().CurrentGroupClass = mode;
}
