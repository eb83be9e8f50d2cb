// The SMTP client against a real aiosmtpd server on loopback: the message
// as received, STARTTLS with the certificate check, the login cases, and a
// server that cannot be reached.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/mail/smtp_client.h"
#include "support/smtp_server.h"

namespace {

using platform::mail::MailMessage;
using platform::mail::SmtpAccount;
using platform::mail::SmtpClient;
using testsupport::SmtpServer;

// Fills the account from the credentials the test server accepts. When login is false the user
// name and password are still set, but the client sends no AUTH, as the no-login test shows.
SmtpAccount AccountFor(const SmtpServer& server, bool login = true) {
  SmtpAccount account;
  account.server = server.Address();
  account.login = login;
  account.userName = SmtpServer::User();
  account.password = SmtpServer::Password();
  return account;
}

class SmtpClientTest : public ::testing::Test {
 protected:
  // Writes the bytes into the temporary folder and returns the full path for attachmentPaths. The
  // file's own name is what arrives as the attachment name.
  QString WriteFile(const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  }

  // The last body line is a lone '.', which would end the SMTP DATA phase unless the client
  // doubles it; the message test checks that it arrives intact.
  MailMessage Message() {
    MailMessage m;
    m.from = QStringLiteral("biuro@example.com");
    m.replyTo = m.from;
    m.recipients = {QStringLiteral("a@example.com"), QStringLiteral("c@example.com")};
    m.subject = QStringLiteral("Zdarzenia z obchodu: żółć");
    m.bodyLines = {QStringLiteral("Dzień dobry,"), QStringLiteral("w załączeniu zdarzenia."), QStringLiteral(".")};
    return m;
  }

  // Sends through a fresh client; the error text when it fails.
  bool Send(const SmtpAccount& account, const MailMessage& message, QString* error) {
    // A new client on each call, so no connection state carries from one send to the next.
    SmtpClient client;
    if (!client.Connect(account, error)) return false;
    return client.Send(message, error);
  }

  // Holds the attachment files for the fixture's lifetime.
  QTemporaryDir dir;
};

TEST(SmtpServerText, HostAndPort) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    int port;
  };
  // Without a port, 25 is used. An IPv6 address goes in brackets when a port follows, and a bare
  // one with several colons is read whole as the host. Blanks around the text are trimmed. Port 0,
  // a port that is not a number, an empty host and empty text are refused.
  const Case cases[] = {
      {"smtp.example.com", true, "smtp.example.com", 25},
      {"127.0.0.1:2525", true, "127.0.0.1", 2525},
      {" mail:587 ", true, "mail", 587},
      {"[::1]:26", true, "::1", 26},
      {"::1", true, "::1", 25},
      {"mail:0", false, "", 0},
      {"mail:port", false, "", 0},
      {":25", false, "", 0},
      {"", false, "", 0},
  };
  for (const Case& c : cases) {
    QString host;
    int port = 0;
    EXPECT_EQ(platform::mail::SplitServer(QString::fromLatin1(c.text), &host, &port), c.ok) << c.text;
    // Host and port are not checked when the text is refused.
    if (!c.ok) continue;
    EXPECT_EQ(host, QString::fromLatin1(c.host)) << c.text;
    EXPECT_EQ(port, c.port) << c.text;
  }
}

TEST_F(SmtpClientTest, TheMessageArrivesWithLoginBodyAndAttachmentsByteForByte) {
  SmtpServer server;
  ASSERT_TRUE(server.Start({})) << server.ErrorText().toStdString();
  QByteArray binary;
  // Every byte value from 0 to 255, so any recoding of the attachment shows in the comparison.
  for (int i = 0; i < 256; ++i) binary += char(i);
  MailMessage message = Message();
  message.attachmentPaths = {WriteFile("Zdarzenia_1.CSV", "1;2024-01-02;10:00;Brama;\r\n"),
                             WriteFile("Zdarzenia_3.CSV", binary)};
  QString error;
  ASSERT_TRUE(Send(AccountFor(server), message, &error)) << error.toStdString();

  const auto mails = server.Messages();
  ASSERT_EQ(mails.size(), 1u);
  const auto& m = mails[0];
  EXPECT_TRUE(m.authenticated);
  EXPECT_EQ(m.login, SmtpServer::User());
  // The plain server mode offers no STARTTLS, so this session stays unencrypted.
  EXPECT_FALSE(m.tls);
  EXPECT_EQ(m.mailFrom, "biuro@example.com");
  EXPECT_EQ(m.recipients, (QStringList{"a@example.com", "c@example.com"}));
  EXPECT_EQ(m.from, "biuro@example.com");
  EXPECT_EQ(m.replyTo, "biuro@example.com");
  // Both recipients share one To header, joined by a comma and a blank.
  EXPECT_EQ(m.to, "a@example.com, c@example.com");
  EXPECT_EQ(m.subject, QStringLiteral("Zdarzenia z obchodu: żółć"));
  // Body lines arrive separated by newlines; trimming ignores the line ends around the body.
  EXPECT_EQ(m.body.trimmed(), QStringLiteral("Dzień dobry,\nw załączeniu zdarzenia.\n."));
  ASSERT_EQ(m.attachments.size(), 2u);
  EXPECT_EQ(m.attachments[0].first, "Zdarzenia_1.CSV");
  EXPECT_EQ(m.attachments[0].second, QByteArray("1;2024-01-02;10:00;Brama;\r\n"));
  EXPECT_EQ(m.attachments[1].first, "Zdarzenia_3.CSV");
  EXPECT_EQ(m.attachments[1].second, binary);
}

TEST_F(SmtpClientTest, LineBreaksCannotInjectHeadersOrRecipients) {
  SmtpServer server;
  ASSERT_TRUE(server.Start({})) << server.ErrorText().toStdString();
  MailMessage message = Message();
  // Line breaks inside the subject, a recipient and an attachment name are dropped rather than
  // starting a new header, command or MIME part, as the checks below show.
  message.subject = QStringLiteral("Raport\r\nBcc: intruz@example.com");
  message.recipients = {QStringLiteral("a@example.com\r\n")};
  message.attachmentPaths = {WriteFile("plik\r\n.csv", "x")};
  QString error;
  ASSERT_TRUE(Send(AccountFor(server), message, &error)) << error.toStdString();
  // A recipient that carries a second command stays one (malformed) address.
  message.recipients = {QStringLiteral("b@example.com\r\nRCPT TO:<intruz@example.com>")};
  // The result is not checked, because the server may refuse the malformed address; only the
  // absence of the second recipient matters.
  Send(AccountFor(server), message, &error);

  const auto mails = server.Messages();
  ASSERT_GE(mails.size(), 1u);
  EXPECT_EQ(mails[0].headerNames.count(QStringLiteral("Subject")), 1);
  EXPECT_FALSE(mails[0].headerNames.contains(QStringLiteral("Bcc")));
  // Only the CR and LF are removed; the rest of the subject stays on one line.
  EXPECT_EQ(mails[0].subject, QStringLiteral("RaportBcc: intruz@example.com"));
  EXPECT_EQ(mails[0].recipients, QStringList{"a@example.com"});
  ASSERT_EQ(mails[0].attachments.size(), 1u);
  EXPECT_EQ(mails[0].attachments[0].first, "plik.csv");
  for (const auto& m : mails) EXPECT_FALSE(m.recipients.contains(QStringLiteral("intruz@example.com")));
}

TEST_F(SmtpClientTest, StartTlsComesBeforeTheLoginWhenTheCertificateIsTrusted) {
  SmtpServer server;
  ASSERT_TRUE(server.Start({SmtpServer::Mode::StartTls, {}})) << server.ErrorText().toStdString();
  SmtpAccount account = AccountFor(server);
  // The client trusts the test server's own certificate file, so the STARTTLS check passes.
  account.caFile = server.CertificateFile();
  MailMessage message = Message();
  message.attachmentPaths = {WriteFile("plik.csv", "abc")};
  QString error;
  ASSERT_TRUE(Send(account, message, &error)) << error.toStdString();
  const auto mails = server.Messages();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_TRUE(mails[0].tls);
  EXPECT_TRUE(mails[0].authenticated);
  // The login came only after the TLS handshake.
  EXPECT_TRUE(mails[0].authOverTls);
}

TEST_F(SmtpClientTest, AnUntrustedCertificateFailsTheSendingWithItsText) {
  SmtpServer server;
  ASSERT_TRUE(server.Start({SmtpServer::Mode::StartTls, {}})) << server.ErrorText().toStdString();
  SmtpClient client;
  QString error;
  // The server was reached: that is no case for dialling.
  ASSERT_TRUE(client.Connect(AccountFor(server), &error)) << error.toStdString();
  // With no CA file, the test server's certificate is refused during Send, so the failure comes
  // from Send and not from Connect.
  EXPECT_FALSE(client.Send(Message(), &error));
  EXPECT_TRUE(error.contains(QLatin1String("certificate"), Qt::CaseInsensitive)) << error.toStdString();
  EXPECT_TRUE(server.Messages().empty());
}

TEST_F(SmtpClientTest, ARefusedLoginAndAMissingAuthLoginSendNothing) {
  struct Case {
    const char* name;
    SmtpServer::Mode mode;
    const char* password;
    const char* errorPart;
  };
  // The second case has the right password, but the server offers no AUTH, so the client reports
  // AUTH LOGIN missing instead of sending without a login.
  const Case cases[] = {
      {"wrong password", SmtpServer::Mode::AuthLogin, "zle-haslo", "Login denied"},
      {"no AUTH offered", SmtpServer::Mode::NoAuth, "Tajne-1", "AUTH LOGIN"},
  };
  for (const Case& c : cases) {
    SmtpServer server;
    ASSERT_TRUE(server.Start({c.mode, {}})) << server.ErrorText().toStdString();
    SmtpAccount account = AccountFor(server);
    account.password = QString::fromLatin1(c.password);
    MailMessage message = Message();
    message.attachmentPaths = {WriteFile("plik.csv", "abc")};
    QString error;
    EXPECT_FALSE(Send(account, message, &error)) << c.name;
    EXPECT_TRUE(error.contains(QLatin1String(c.errorPart), Qt::CaseInsensitive)) << c.name << ": " << error.toStdString();
    // The error text never repeats the password.
    EXPECT_FALSE(error.contains(account.password)) << c.name;
    EXPECT_TRUE(server.Messages().empty()) << c.name;
  }
}

TEST_F(SmtpClientTest, WithoutLoginTheServerWithoutAuthTakesTheMessage) {
  SmtpServer server;
  ASSERT_TRUE(server.Start({SmtpServer::Mode::NoAuth, {}})) << server.ErrorText().toStdString();
  QString error;
  ASSERT_TRUE(Send(AccountFor(server, false), Message(), &error)) << error.toStdString();
  ASSERT_EQ(server.Messages().size(), 1u);
  EXPECT_FALSE(server.Messages()[0].authenticated);
}

TEST_F(SmtpClientTest, AServerThatCannotBeReachedIsNotConnected) {
  SmtpAccount account;
  // A port with nothing listening, so the connection is refused.
  account.server = QStringLiteral("127.0.0.1:%1").arg(SmtpServer::UnusedPort());
  SmtpClient client;
  QString error;
  EXPECT_FALSE(client.Connect(account, &error));
  // A failed Connect leaves the client unconnected with an error text.
  EXPECT_FALSE(client.Connected());
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
