#include "reports/mail_sending.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <memory>

#include "core/application.h"
#include "core/message_boxes.h"
#include "core/session.h"
#include "core/settings.h"
#include "data/activity_log.h"
#include "platform/dialup/dialup.h"
#include "platform/lang/lang.h"
#include "platform/mail/smtp_client.h"
#include "reports/mail_queue.h"

namespace reports {
namespace {

// The mail unit's state for the whole run: the SMTP client with the account
// of the message being sent, the dial-up backend, the dialling flag and the
// installed connection window.
struct MailUnit {
  platform::mail::SmtpClient smtp;
  platform::mail::SmtpAccount account;
  std::unique_ptr<platform::dialup::Backend> dialup;
  bool dialling = false;
  ConnectionWindow* connectionWindow = nullptr;
};

MailUnit& Unit() {
  static MailUnit unit;
  return unit;
}

QString Text(const char* key) {
  return platform::lang::Tr(QString::fromLatin1(core::kMainWindowTable), QString::fromLatin1(key));
}

QString CaFile() {
  const core::Session* session = core::ProgramSession();
  return session ? session->install.mailCaFile : QString();
}

// The hourglass for the time of a sending.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// Window events for one poll interval.
void ProcessEventsFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Dials the first phonebook entry and waits for a terminal state, the
// cancel or the time-out. False when there was nothing to dial or the user
// cancelled (the attempt is then hung up).
bool DialFirstEntry(QWidget* owner) {
  MailUnit& unit = Unit();
  platform::dialup::Backend& dialup = DialupBackend();
  QString error;
  if (!dialup.Available(&error)) return false;
  const QStringList entries = dialup.PhonebookEntries();
  if (entries.isEmpty()) return false;
  unit.dialling = true;
  if (!dialup.Dial(entries.first(), &error)) {
    unit.dialling = false;
    return false;
  }
  if (unit.connectionWindow) unit.connectionWindow->ShowCentredOn(owner);
  QElapsedTimer waited;
  waited.start();
  while (unit.dialling && !platform::dialup::IsTerminal(dialup.State())) {
    if (waited.elapsed() >= kDialWaitMs) {
      dialup.HangUp(kHangUpWaitMs);
      break;
    }
    ProcessEventsFor(kDialPollMs);
  }
  if (unit.connectionWindow) unit.connectionWindow->HideWindow();
  QCoreApplication::processEvents();
  if (!unit.dialling) {
    dialup.HangUp(kHangUpWaitMs);
    return false;
  }
  return true;
}

}  // namespace

QString RecipientText(const MailSettings& settings) {
  QString text;
  for (int i = 0; i < kRecipientCount; ++i)
    if (settings.sendTo[i]) text += settings.addresses[i] + QStringLiteral("; ");
  return text;
}

bool SendQueuedFiles(QWidget* owner, QString* error) {
  const QString folder = ExportFolder();
  QStringList paths;
  for (const QString& stored : QueuedFileNames()) {
    const QString name = stored.trimmed();
    if (!IsPlainFileName(name)) continue;
    const QString path = folder + name;
    if (QFileInfo(path).isFile()) paths << path;
  }
  if (paths.isEmpty()) {
    core::ShowWarning(Text("IDS_5001"), owner);
    return false;
  }
  const bool sent = SendMail(paths, error, owner);
  if (sent) {
    LogActivity(data::kOperationMail);
    ClearQueue();
  }
  return sent;
}

bool SendMail(const QStringList& paths, QString* error, QWidget* owner) {
  ReadMailSettings();
  const MailSettings& s = ProgramMailSettings();
  const QString recipients = RecipientText(s);
  if (recipients.isEmpty()) return false;

  platform::mail::MailMessage message;
  message.bodyLines = s.body;
  message.from = s.senderAddress;
  message.replyTo = s.senderAddress;
  for (const QString& address : recipients.split(u';'))
    if (!address.trimmed().isEmpty()) message.recipients << address.trimmed();
  message.subject = s.subject;
  message.attachmentPaths = paths;

  MailUnit& unit = Unit();
  unit.account = {};
  unit.account.server = s.smtpServer;
  unit.account.login = s.authentication;
  unit.account.userName = s.userName;
  unit.account.password = s.password;
  unit.account.caFile = CaFile();

  WaitCursor hourglass;
  if (!ConnectSmtpOrDial(owner)) return false;
  QString sendError;
  const bool sent = unit.smtp.Send(message, &sendError);
  unit.smtp.Disconnect();
  if (!sent) {
    *error = sendError;
    return false;
  }
  ClearQueue();
  return true;
}

bool ConnectSmtpOrDial(QWidget* owner) {
  MailUnit& unit = Unit();
  unit.dialling = false;
  QString error;
  if (unit.smtp.Connect(unit.account, &error)) return true;
  if (!core::AskYesNo(Text("IDS_5003") + u'\r' + Text("IDS_5004"), owner)) return false;
  if (!DialFirstEntry(owner)) return false;
  return unit.smtp.Connect(unit.account, &error);
}

bool QueueAndSendEventsFile(const QString& path, QWidget* owner) {
  QueueFileForSending(path);
  ReadMailSettings();
  if (!ProgramMailSettings().autoSend) return true;
  QString error;
  return SendQueuedFiles(owner, &error);
}

void SetConnectionWindow(ConnectionWindow* window) { Unit().connectionWindow = window; }

void CancelDialling() { Unit().dialling = false; }

bool Dialling() { return Unit().dialling; }

platform::dialup::Backend& DialupBackend() {
  MailUnit& unit = Unit();
  if (!unit.dialup) unit.dialup = platform::dialup::MakeNetworkManagerBackend();
  return *unit.dialup;
}

}  // namespace reports
