#pragma once
// Sending the queued files as attachments of one mail message, with the
// dial-up fallback when the mail server cannot be reached.
//
// Three commands send: the mail settings window's send button, the main
// window's send button and the automatic sending after a read-out
// (QueueAndSendEventsFile). Each passes its own window as the owner of the
// messages, and each shows its own message for the result.
//
// Only the wait for a dial-up connection processes window events (so that
// the connection window's Cancel works); connecting and sending block.
//
// Errors: results and error texts; database errors of the queue pass up as
// platform::db::DbError.

#include <QString>
#include <QStringList>

#include "reports/mail_settings.h"

class QWidget;

namespace platform::dialup {
class Backend;
}

namespace reports {

// The flagged recipients' addresses, each followed by "; ", in order.
QString RecipientText(const MailSettings& settings);

// The queued files that exist in the export folder, in the queue's order;
// none: the warning IDS_5001 and false. Otherwise the message is sent; on
// success the sending is logged (operation 4) and the queue emptied.
bool SendQueuedFiles(QWidget* owner, QString* error);

// One message with the files, from the mail settings read anew. False with
// *error unchanged when no recipient is flagged or the server cannot be
// reached (and no dial-up mended that); false with the error's text when
// the sending failed. Success empties the queue.
bool SendMail(const QStringList& paths, QString* error, QWidget* owner);

// True when the SMTP client reaches the server, at once or after the user
// agreed to dial (IDS_5003, IDS_5004) and the first phonebook entry was
// dialled. Dialling shows the connection window; its Cancel hangs up and
// gives false.
bool ConnectSmtpOrDial(QWidget* owner);

// The read-out's call point, once it has closed the events file at path:
// queues the file and, when automatic sending is on (AUTOSEND of the
// settings file), sends the queued files with owner as the messages'
// owner. True when the file was sent or no sending was asked for.
bool QueueAndSendEventsFile(const QString& path, QWidget* owner);

// The connection window, shown while a dial-up attempt goes on. The window
// lives in a library above this one and installs itself here.
class ConnectionWindow {
 public:
  virtual ~ConnectionWindow() = default;
  virtual void ShowCentredOn(QWidget* owner) = 0;
  virtual void HideWindow() = 0;
};
void SetConnectionWindow(ConnectionWindow* window);

// The connection window's Cancel: ends the wait for the dial-up connection.
void CancelDialling();
bool Dialling();

// The dial-up backend the sending uses (NetworkManager), for the whole run.
platform::dialup::Backend& DialupBackend();

// The longest wait for a dial-up connection; the attempt is then hung up.
inline constexpr int kDialWaitMs = 100000;
// The wait for a hang-up after a cancel.
inline constexpr int kHangUpWaitMs = 3000;
// Between two looks at the dial-up state.
inline constexpr int kDialPollMs = 300;

}  // namespace reports
