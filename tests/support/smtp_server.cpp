#include "support/smtp_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace testsupport {

namespace {

constexpr const char* kPython = "/usr/bin/python3";

QStringList Strings(const QJsonValue& value) {
  QStringList list;
  for (const QJsonValue& v : value.toArray()) list << v.toString();
  return list;
}

}  // namespace

SmtpServer::SmtpServer() { process_.setProcessChannelMode(QProcess::SeparateChannels); }

SmtpServer::~SmtpServer() { Stop(); }

QString SmtpServer::Address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

QString SmtpServer::CertificateFile() const { return dir_.filePath(QStringLiteral("cert.pem")); }

bool SmtpServer::MakeCertificate() {
  QProcess openssl;
  openssl.setProcessChannelMode(QProcess::MergedChannels);
  openssl.start(QStringLiteral("openssl"),
                {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=localhost",
                 "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost", "-keyout",
                 dir_.filePath(QStringLiteral("key.pem")), "-out", CertificateFile()});
  if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
    error_ = QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(openssl.readAll());
    return false;
  }
  return true;
}

bool SmtpServer::Start(const Options& options) {
  const QString out = dir_.filePath(QStringLiteral("received"));
  QDir().mkpath(out);
  QStringList args{QStringLiteral(TORMIC_SOURCE_DIR "/tests/support/smtp_server.py"), "--out", out};
  switch (options.mode) {
    case Mode::AuthLogin:
      args << "--user" << User() << "--password" << Password();
      break;
    case Mode::StartTls:
      if (!MakeCertificate()) return false;
      args << "--user" << User() << "--password" << Password() << "--cert" << CertificateFile() << "--key"
           << dir_.filePath(QStringLiteral("key.pem"));
      break;
    case Mode::NoAuth:
      args << "--no-auth";
      break;
  }
  if (!options.waitForFile.isEmpty()) args << "--wait-for" << options.waitForFile;
  process_.start(QString::fromLatin1(kPython), args);
  if (!process_.waitForStarted(10000)) {
    error_ = process_.errorString();
    return false;
  }
  QByteArray line;
  QElapsedTimer timer;
  timer.start();
  while (!line.contains('\n') && timer.elapsed() < 15000) {
    if (!process_.waitForReadyRead(200) && process_.state() == QProcess::NotRunning) break;
    line += process_.readAllStandardOutput();
  }
  if (!line.startsWith("PORT ")) {
    error_ = QStringLiteral("the SMTP server did not start: ") + QString::fromLocal8Bit(process_.readAllStandardError());
    return false;
  }
  port_ = line.mid(5).trimmed().toInt();
  return port_ > 0;
}

void SmtpServer::Stop() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.kill();
  process_.waitForFinished(5000);
}

std::vector<ReceivedMail> SmtpServer::Messages() const {
  std::vector<ReceivedMail> mails;
  const QDir out(dir_.filePath(QStringLiteral("received")));
  for (int k = 1;; ++k) {
    QFile file(out.filePath(QStringLiteral("message-%1.json").arg(k)));
    if (!file.open(QIODevice::ReadOnly)) break;
    const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
    ReceivedMail m;
    m.mailFrom = o["mail_from"].toString();
    m.recipients = Strings(o["rcpt_tos"]);
    m.authenticated = o["authenticated"].toBool();
    m.login = o["login"].toString();
    m.authOverTls = o["auth_over_tls"].toBool();
    m.tls = o["tls"].toBool();
    m.headerNames = Strings(o["header_names"]);
    m.subject = o["subject"].toString();
    m.from = o["from"].toString();
    m.replyTo = o["reply_to"].toString();
    m.to = o["to"].toString();
    m.body = o["body"].toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QJsonValue& a : o["attachments"].toArray())
      m.attachments.emplace_back(a["name"].toString(), QByteArray::fromBase64(a["data"].toString().toLatin1()));
    mails.push_back(m);
  }
  return mails;
}

int SmtpServer::UnusedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t size = sizeof(address);
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

}  // namespace testsupport
