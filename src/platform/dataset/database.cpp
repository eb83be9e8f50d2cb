#include "platform/dataset/database.h"

namespace platform::dataset {

namespace {

QString KeyOf(const QString& line) {
  const qsizetype eq = line.indexOf(QLatin1Char('='));
  return (eq < 0 ? line : line.left(eq)).trimmed();
}

}  // namespace

Database::Database(const QString& name, QObject* parent) : QObject(parent) {
  setObjectName(name);
}

Database::~Database() { Disconnect(); }

QString Database::ParamValue(const QString& key) const {
  for (const QString& line : params_) {
    if (KeyOf(line).compare(key, Qt::CaseInsensitive) != 0) continue;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.mid(eq + 1);
  }
  return QString();
}

void Database::SetParamValue(const QString& key, const QString& value) {
  const QString line = key + QLatin1Char('=') + value;
  for (QString& existing : params_) {
    if (KeyOf(existing).compare(key, Qt::CaseInsensitive) == 0) {
      existing = line;
      return;
    }
  }
  params_.append(line);
}

void Database::Connect() {
  Disconnect();
  db::ConnectParams params;
  params.database = databaseName_;
  const QString user = ParamValue(QStringLiteral("user_name"));
  if (!user.isEmpty()) params.user = user;
  params.password = ParamValue(QStringLiteral("password"));
  const QString charset = ParamValue(QStringLiteral("lc_ctype"));
  if (!charset.isEmpty()) params.charset = charset.toLatin1();
  connection_.Open(params);
}

void Database::Disconnect() {
  if (!connection_.IsOpen()) return;
  emit BeforeDisconnect();
  connection_.Close();
}

}  // namespace platform::dataset
