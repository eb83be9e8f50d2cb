#include "support/db_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cstdio>
#include <cstdlib>

#include "platform/db/db_error.h"
#include "platform/db/script.h"
#include "platform/fbclient/firebird_setup.h"

namespace testsupport {

using platform::db::ConnectParams;
using platform::db::Connection;
using platform::db::DbError;
using platform::db::Row;
using platform::db::Statement;
using platform::db::Transaction;

namespace {

// Hash of every script the list names, so that a changed script makes a new template.
QByteArray ScriptsHash() {
  QCryptographicHash hash(QCryptographicHash::Sha1);
  const QString list = SqlDir() + "/create.list";
  QFile listFile(list);
  if (!listFile.open(QIODevice::ReadOnly))
    throw DbError(QStringLiteral("Cannot read %1").arg(list));
  const QByteArray names = listFile.readAll();
  hash.addData(names);
  for (const QByteArray& raw : names.split('\n')) {
    const QByteArray name = raw.trimmed();
    if (name.isEmpty() || name.startsWith('#')) continue;
    QFile f(SqlDir() + '/' + QString::fromUtf8(name));
    if (f.open(QIODevice::ReadOnly)) hash.addData(f.readAll());
  }
  return hash.result().toHex().left(16);
}

void CreateSchemaDatabase(const QString& path) {
  Connection c;
  c.Create({path, QStringLiteral("SYSDBA"), TestPassword()});
  Transaction t(c);
  platform::db::RunScriptList(t, SqlDir() + "/create.list");
  t.Commit();
  c.Close();
}

// The schema template of this build, created by the first process that needs it.
QString SchemaTemplate() {
  const QString dir = QDir(ProgramDir()).absoluteFilePath("../tests/db-templates");
  QDir().mkpath(dir);
  const QString path = dir + "/schema-" + QString::fromLatin1(ScriptsHash()) + ".fdb";
  if (QFileInfo::exists(path)) return path;
  const QString temporary =
      dir + "/creating-" + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".fdb";
  try {
    CreateSchemaDatabase(temporary);
  } catch (...) {
    QFile::remove(temporary);
    throw;
  }
  if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData())) {
    QFile::remove(temporary);
    throw DbError(QStringLiteral("Cannot store the database template %1").arg(path));
  }
  return path;
}

}  // namespace

QString ProgramDir() {
  const char* env = std::getenv("TORMIC_BIN_DIR");
  return QString::fromLocal8Bit(env && *env ? env : TORMIC_BIN_DIR);
}

QString SqlDir() { return ProgramDir() + "/sql"; }

void SetUpFirebirdForTest() {
  QString error;
  if (!platform::fbclient::SetUpFirebird(ProgramDir(), &error)) throw DbError(error);
}

TestDatabase::TestDatabase(Content content) {
  SetUpFirebirdForTest();
  if (!dir_.isValid()) throw DbError(QStringLiteral("Cannot create a temporary folder"));
  path_ = dir_.filePath("test.fdb");
  connection_ = std::make_unique<Connection>();
  if (content == Content::Empty) {
    connection_->Create(params());
  } else {
    if (!QFile::copy(SchemaTemplate(), path_))
      throw DbError(QStringLiteral("Cannot copy the database template to %1").arg(path_));
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
    connection_->Open(params());
  }
  transaction_ = std::make_unique<Transaction>(*connection_);
}

TestDatabase::~TestDatabase() {
  transaction_.reset();
  connection_.reset();
}

ConnectParams TestDatabase::params() const {
  return {path_, QStringLiteral("SYSDBA"), TestPassword()};
}

qint64 TestDatabase::Exec(const QByteArray& sql, const QVariantList& values) {
  Statement s(*transaction_);
  s.Prepare(sql);
  s.BindList(values);
  s.Execute();
  const qint64 affected = s.RowsAffected();
  transaction_->CommitRetaining();
  return affected;
}

QList<Row> TestDatabase::Select(const QByteArray& sql, const QVariantList& values) {
  Statement s(*transaction_);
  s.Prepare(sql);
  s.BindList(values);
  s.Execute();
  return s.FetchAll();
}

QVariant TestDatabase::Value(const QByteArray& sql, const QVariantList& values) {
  const QList<Row> rows = Select(sql, values);
  return rows.isEmpty() || rows.first().size() == 0 ? QVariant() : rows.first().value(0);
}

void TestDatabase::Close() {
  transaction_.reset();
  connection_->Close();
  transaction_ = std::make_unique<Transaction>(*connection_);
}

void TestDatabase::Reopen() {
  transaction_.reset();
  connection_->Open(params());
  transaction_ = std::make_unique<Transaction>(*connection_);
}

}  // namespace testsupport
