#pragma once
// SMTP client over libcurl: reaching a server, then sending one MIME message
// (text body, sender, reply-to, recipients, one attachment per file).
//
// Transport rules:
// - STARTTLS whenever the server offers it, before any login; the
//   certificate is verified against the system store plus an optional CA
//   file (PEM). Verification is never turned off; a failed verification
//   fails the sending with its text. A server that offers STARTTLS is never
//   talked to in the clear.
// - Without STARTTLS the session, login included, runs in the clear.
// - With a login asked for, the server must offer AUTH LOGIN; otherwise the
//   sending fails before any message is given to the server (libcurl itself
//   would send without logging in).
// - CR and LF are removed from the subject, the addresses and the
//   attachment names, so that no header or command can be injected.
//
// Errors: Connect and Send return false with the text in *error; nothing
// throws. The password is never part of an error text.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform::mail {

inline constexpr int kDefaultSmtpPort = 25;

struct SmtpAccount {
  QString server;  // "host" or "host:port" (port 25 when none is given)
  bool login = false;  // AUTH LOGIN with the user name and password
  QString userName;
  QString password;
  QString caFile;  // extra trusted certificates beside the system store; empty: none
  int connectTimeoutMs = 30000;
};

struct MailMessage {
  QString from;
  QString replyTo;
  QStringList recipients;
  QString subject;
  QStringList bodyLines;
  QStringList attachmentPaths;  // each file is read at sending and attached under its own name
};

// Splits "host[:port]" ("[v6]:port" for an IPv6 address). False when the
// host is empty or the port is not a number from 1 to 65535.
bool SplitServer(const QString& server, QString* host, int* port);

// The text with every CR and LF removed.
QString WithoutLineBreaks(const QString& text);

class SmtpClient {
 public:
  SmtpClient() = default;
  SmtpClient(const SmtpClient&) = delete;
  SmtpClient& operator=(const SmtpClient&) = delete;

  // Reaches the server: connection, greeting, EHLO and, when offered,
  // STARTTLS with the certificate check. False (not connected) only when the
  // server cannot be reached at all (name not resolved, connection refused
  // or timed out): that is the case a dial-up connection can mend. A server
  // that was reached but failed the session (certificate, protocol) counts
  // as connected, and Send reports that failure without sending.
  bool Connect(const SmtpAccount& account, QString* error);
  bool Connected() const { return connected_; }

  // Sends the message over a session of its own with the account given to
  // Connect (logging in when asked to). False with the error text when
  // nothing or not everything was accepted.
  bool Send(const MailMessage& message, QString* error);

  void Disconnect();

 private:
  SmtpAccount account_;
  bool connected_ = false;
  QString sessionError_;        // a reached server's failure, reported by Send
  bool offersStartTls_ = false;
  bool offersAuthLogin_ = false;
};

}  // namespace platform::mail
