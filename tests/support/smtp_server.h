#pragma once
// A real SMTP server on loopback for the mail tests: aiosmtpd run by
// /usr/bin/python3 (smtp_server.py beside this file) on a free port, with
// AUTH LOGIN on the plain connection, STARTTLS on a certificate made for the
// test with openssl (AUTH only after it), or no AUTH at all. What it
// received is read back as the messages a mail reader would see.
//
//   testsupport::SmtpServer server;
//   ASSERT_TRUE(server.Start({})) << server.ErrorText().toStdString();
//   ... send to server.Address() as server.User() / server.Password() ...
//   EXPECT_EQ(server.Messages().size(), 1u);

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

namespace testsupport {

struct ReceivedMail {
  QString mailFrom;
  QStringList recipients;  // the envelope's
  bool authenticated = false;
  QString login;
  bool authOverTls = false;
  bool tls = false;
  QStringList headerNames;
  QString subject;  // decoded
  QString from, replyTo, to;
  QString body;
  std::vector<std::pair<QString, QByteArray>> attachments;  // name, bytes
};

class SmtpServer {
 public:
  enum class Mode { AuthLogin, StartTls, NoAuth };
  struct Options {
    Mode mode = Mode::AuthLogin;
    // The server refuses connections until this file exists (see
    // smtp_server.py --wait-for); empty: it listens at once.
    QString waitForFile;
  };

  SmtpServer();
  ~SmtpServer();
  SmtpServer(const SmtpServer&) = delete;
  SmtpServer& operator=(const SmtpServer&) = delete;

  // False with ErrorText when it does not come up within a few seconds.
  bool Start(const Options& options);
  void Stop();

  int Port() const { return port_; }
  // "127.0.0.1:<port>", as the SMTPSERW setting takes it.
  QString Address() const;
  static QString User() { return QStringLiteral("poczta"); }
  static QString Password() { return QStringLiteral("Tajne-1"); }
  // The certificate of StartTls mode (self-signed, for 127.0.0.1): the CA
  // file a client must trust.
  QString CertificateFile() const;
  const QString& ErrorText() const { return error_; }

  // Every message received so far, in order.
  std::vector<ReceivedMail> Messages() const;

  // A loopback port nobody listens on (connections to it are refused).
  static int UnusedPort();

 private:
  bool MakeCertificate();

  QTemporaryDir dir_;
  QProcess process_;
  int port_ = 0;
  QString error_;
};

}  // namespace testsupport
