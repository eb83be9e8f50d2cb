#pragma once
// A Firebird server on 127.0.0.1 for the remote-connection tests.
//
//   testsupport::FirebirdServer server;            // started, or throws DbError
//   platform::db::Connection c;
//   c.Create({server.RemoteName("a.fdb"), "SYSDBA", server.password()});
//   ...                                            // stopped when destroyed
//
// Everything is the server's own, in a temporary folder W; nothing in /etc
// changes: W/firebird.conf (SecurityDatabase W/sec/security3.fdb, a free
// port, RemoteBindAddress 127.0.0.1, UdfAccess Restrict <program folder>/udf,
// ServerMode Classic), W/intl (a copy of the installed character sets),
// W/lock for its lock files (FIREBIRD_LOCK), and a security database made
// with isql-fb whose SYSDBA has a random password. The server is
// /usr/sbin/firebird run as a child process; the destructor stops it.
//
// Needs root (the server binary and the security database) and the
// packages of the toolchain; Available() tells whether they are there.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class FirebirdServer {
 public:
  FirebirdServer();
  ~FirebirdServer();
  FirebirdServer(const FirebirdServer&) = delete;
  FirebirdServer& operator=(const FirebirdServer&) = delete;

  // True when the server binary and isql-fb exist and the process is root.
  static bool Available();

  int port() const { return port_; }
  // SYSDBA's password on this server.
  const QString& password() const { return password_; }
  // The server's folder; databases of the test go there.
  QString folder() const { return dir_.path(); }
  // "127.0.0.1/<port>:<folder>/<file>": a remote name for a file in folder().
  QString RemoteName(const QString& file) const;

  // Stops the server (also done by the destructor).
  void Stop();

 private:
  void WriteConfiguration();
  void CreateSecurityDatabase();
  void Start();
  QProcessEnvironment ServerEnvironment() const;

  QTemporaryDir dir_;
  int port_ = 0;
  QString password_;
  QProcess server_;
};

}  // namespace testsupport
