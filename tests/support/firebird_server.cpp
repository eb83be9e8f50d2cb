#include "support/firebird_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUuid>

#include "platform/db/db_error.h"
#include "platform/fbclient/firebird_setup.h"
#include "support/db_fixture.h"

namespace testsupport {

using platform::db::DbError;

namespace {

const char kServer[] = "/usr/sbin/firebird";
const char kIsql[] = "/usr/bin/isql-fb";
const char kSecuritySql[] = "/usr/share/firebird/3.0/security.sql";

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// A port nobody listens on now (the kernel's choice for port 0).
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = Loopback(0);
  socklen_t length = sizeof address;
  const bool ok = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  if (fd >= 0) close(fd);
  if (!ok) throw DbError(QStringLiteral("No free port for the Firebird server"));
  return ntohs(address.sin_port);
}

bool Listening(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in address = Loopback(port);
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return ok;
}

void WriteFile(const QString& path, const QByteArray& data) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
    throw DbError(QStringLiteral("Cannot write %1").arg(path));
}

}  // namespace

bool FirebirdServer::Available() {
  return geteuid() == 0 && QFileInfo::exists(kServer) && QFileInfo::exists(kIsql) &&
         QFileInfo::exists(kSecuritySql);
}

FirebirdServer::FirebirdServer() {
  if (!dir_.isValid()) throw DbError(QStringLiteral("Cannot create the server's folder"));
  // Client calls of this process (the intl library found through the client).
  SetUpFirebirdForTest();
  password_ = QUuid::createUuid().toString(QUuid::Id128).left(8);
  port_ = FreePort();
  WriteConfiguration();
  CreateSecurityDatabase();
  Start();
}

FirebirdServer::~FirebirdServer() { Stop(); }

QString FirebirdServer::RemoteName(const QString& file) const {
  return QStringLiteral("127.0.0.1/%1:%2").arg(port_).arg(QDir(folder()).filePath(file));
}

QProcessEnvironment FirebirdServer::ServerEnvironment() const {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("FIREBIRD", folder());
  env.insert("FIREBIRD_LOCK", folder() + "/lock");
  return env;
}

void FirebirdServer::WriteConfiguration() {
  const QString w = folder();
  QDir().mkpath(w + "/sec");
  QDir().mkpath(w + "/lock");
  QDir().mkpath(w + "/intl");
  const QString udf = QDir(ProgramDir()).absoluteFilePath("udf");
  QByteArray conf;
  conf += "SecurityDatabase = " + QFile::encodeName(w + "/sec/security3.fdb") + "\n";
  conf += "RemoteServicePort = " + QByteArray::number(port_) + "\n";
  conf += "RemoteBindAddress = 127.0.0.1\n";
  conf += "UdfAccess = Restrict " + QFile::encodeName(QDir::cleanPath(udf)) + "\n";
  conf += "ServerMode = Classic\n";
  WriteFile(w + "/firebird.conf", conf);
  const QString intl = platform::fbclient::InstalledIntlLibrary();
  if (intl.isEmpty() || !QFile::copy(intl, w + "/intl/libfbintl.so"))
    throw DbError(QStringLiteral("Cannot copy the character-set library for the server"));
  const QString intlConf = QFileInfo(intl).absoluteDir().filePath("fbintl.conf");
  if (QFileInfo::exists(intlConf)) QFile::copy(intlConf, w + "/intl/fbintl.conf");
}

void FirebirdServer::CreateSecurityDatabase() {
  const QString w = folder();
  const QString security = w + "/sec/security3.fdb";
  const QString create = w + "/create-security.sql";
  WriteFile(create, "create database '" + QFile::encodeName(security) + "' user SYSDBA;\n");
  const QString user = w + "/create-user.sql";
  WriteFile(user, "create or alter user SYSDBA password '" + password_.toLatin1() + "';\ncommit;\n");

  auto run = [&](const QStringList& args) {
    QProcess isql;
    isql.setProcessEnvironment(ServerEnvironment());
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(kIsql, args);
    if (!isql.waitForFinished(60000) || isql.exitCode() != 0)
      throw DbError(QStringLiteral("isql-fb %1 failed: %2")
                        .arg(args.join(' '), QString::fromLocal8Bit(isql.readAll())));
    const QByteArray output = isql.readAll();
    if (output.contains("Statement failed") || output.contains("SQLSTATE"))
      throw DbError(QStringLiteral("isql-fb %1: %2")
                        .arg(args.join(' '), QString::fromLocal8Bit(output)));
  };
  run({"-q", "-i", create});
  run({"-q", "-user", "SYSDBA", "-i", kSecuritySql, security});
  run({"-q", "-user", "SYSDBA", "-i", user, security});
}

void FirebirdServer::Start() {
  server_.setProcessEnvironment(ServerEnvironment());
  server_.setProcessChannelMode(QProcess::MergedChannels);
  server_.start(kServer, {});
  if (!server_.waitForStarted(10000))
    throw DbError(QStringLiteral("Cannot start %1").arg(kServer));
  for (int attempt = 0; attempt < 200; ++attempt) {
    if (Listening(port_)) return;
    if (server_.state() == QProcess::NotRunning) break;
    QThread::msleep(50);
  }
  const QString output = QString::fromLocal8Bit(server_.readAll());
  Stop();
  throw DbError(QStringLiteral("The Firebird server did not listen on port %1: %2")
                    .arg(port_)
                    .arg(output));
}

void FirebirdServer::Stop() {
  if (server_.state() == QProcess::NotRunning) return;
  server_.terminate();
  if (!server_.waitForFinished(10000)) {
    server_.kill();
    server_.waitForFinished(5000);
  }
}

}  // namespace testsupport
