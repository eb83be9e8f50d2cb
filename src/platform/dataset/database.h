#pragma once
// A database connection as the data module declares it: the database name
// and a list of connection parameters ("user_name=SYSDBA",
// "password=...", "lc_ctype=WIN1250"), connected and disconnected as a whole.
//
// Disconnecting first closes every dataset that was given this database
// (Dataset::SetDatabase), so that no dataset keeps rows of a connection that
// is gone. The password is only handed to the client library; nothing here
// logs or shows it.

#include <QObject>
#include <QString>
#include <QStringList>

#include "platform/db/connection.h"

namespace platform::dataset {

class Database : public QObject {
  Q_OBJECT
 public:
  explicit Database(const QString& name = QString(), QObject* parent = nullptr);
  ~Database() override;

  void SetDatabaseName(const QString& name) { databaseName_ = name; }
  const QString& DatabaseName() const { return databaseName_; }

  // "key=value" lines; keys compare without regard to case.
  QStringList& Params() { return params_; }
  const QStringList& Params() const { return params_; }
  // The value of a key, "" when it is not listed.
  QString ParamValue(const QString& key) const;
  // Replaces the key's line, or appends one.
  void SetParamValue(const QString& key, const QString& value);

  // Attaches with the name and the parameters user_name, password and
  // lc_ctype (default WIN1250). Throws db::DbError with the server's text.
  // A connected database is disconnected first.
  void Connect();
  // Closes the datasets on it, rolls back what is still pending, detaches.
  // Never throws.
  void Disconnect();
  bool Connected() const { return connection_.IsOpen(); }

  db::Connection& connection() { return connection_; }

 signals:
  // Before the connection goes away: the datasets close on it.
  void BeforeDisconnect();

 private:
  QString databaseName_;
  QStringList params_;
  db::Connection connection_;
};

}  // namespace platform::dataset
