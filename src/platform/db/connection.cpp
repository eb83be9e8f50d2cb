/*
 * Attaches to, creates, closes and drops a Firebird database through the loaded client library.
 * Open and Create close any current attachment, build a parameter buffer, call the client with
 * termination signals held, and store handle and parameters only after success. Close and Drop
 * first release the registered statements and transactions.
 */
#include "platform/db/connection.h"

#include <QFile>

#include "platform/db/db_error.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/fbclient/fbclient.h"
#include "platform/instance/termination_signals.h"

namespace platform::db {

namespace {

// Every entry point goes through here, so a client library that is not loaded becomes a DbError.
const fbclient::Api& Api() {
  if (!fbclient::IsLoaded())
    throw DbError(QStringLiteral("The Firebird client library is not loaded."));
  return fbclient::Client();
}

// A string item is the tag, one length byte, then the bytes; values longer than 255 bytes are cut
// so the length fits its byte.
void AppendString(QByteArray& dpb, char tag, const QByteArray& value) {
  dpb += tag;
  dpb += static_cast<char>(qMin(value.size(), qsizetype(255)));
  dpb += value.left(255);
}

// An integer item is the tag, length 4, then the value little-endian: 8192 gives the bytes 00 20
// 00 00.
void AppendInt(QByteArray& dpb, char tag, quint32 value) {
  dpb += tag;
  dpb += char(4);
  for (int i = 0; i < 4; ++i) dpb += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

bool IsLocalDatabaseName(const QString& name) {
  const qsizetype colon = name.indexOf(':');
  return colon < 0 || colon == 1;
}

Connection::~Connection() { Close(); }

QByteArray Connection::BuildDpb(const ConnectParams& params, int pageSize) const {
  QByteArray dpb;
  dpb += char(isc_dpb_version1);
  AppendString(dpb, isc_dpb_user_name, params.user.toUtf8());
  AppendString(dpb, isc_dpb_password, params.password.toUtf8());
  AppendString(dpb, isc_dpb_lc_ctype, params.charset);
  // Page size, dialect and database character set belong only to creation; Open passes 0 and gets
  // user, password and lc_ctype only.
  if (pageSize > 0) {
    AppendInt(dpb, isc_dpb_page_size, static_cast<quint32>(pageSize));
    AppendInt(dpb, isc_dpb_sql_dialect, 3);
    AppendString(dpb, isc_dpb_set_db_charset, params.charset);
  }
  return dpb;
}

void Connection::Open(const ConnectParams& params) {
  Close();
  const auto& api = Api();
  const QByteArray name = QFile::encodeName(params.database);
  const QByteArray dpb = BuildDpb(params, 0);
  ISC_STATUS_ARRAY status;
  isc_db_handle handle = 0;
  {
    // The client takes SIGTERM and SIGINT for itself at its first attach.
    const instance::TerminationSignalGuard held;
    api.attach_database(status, static_cast<short>(name.size()), name.constData(), &handle,
                        static_cast<short>(dpb.size()), dpb.constData());
  }
  // Checked after the guard has ended, so a thrown DbError leaves handle_ and params_ as Close
  // left them.
  CheckStatus(status);
  handle_ = handle;
  params_ = params;
}

void Connection::Create(const ConnectParams& params, int pageSize) {
  Close();
  const auto& api = Api();
  const QByteArray name = QFile::encodeName(params.database);
  const QByteArray dpb = BuildDpb(params, pageSize);
  ISC_STATUS_ARRAY status;
  isc_db_handle handle = 0;
  {
    const instance::TerminationSignalGuard held;
    api.create_database(status, static_cast<short>(name.size()), name.constData(), &handle,
                        static_cast<short>(dpb.size()), dpb.constData(), 0);
  }
  CheckStatus(status);
  handle_ = handle;
  params_ = params;
}

void Connection::ReleaseDependents() {
  // Walks copies of the sets, so the loops do not depend on whether Unprepare or ForgetOnClose
  // change them.
  for (Statement* s : std::set<Statement*>(statements_)) s->Unprepare();
  for (Transaction* t : std::set<Transaction*>(transactions_)) t->ForgetOnClose();
}

void Connection::Close() {
  if (!handle_) return;
  ReleaseDependents();
  ISC_STATUS_ARRAY status;
  fbclient::Client().detach_database(status, &handle_);
  handle_ = 0;
}

void Connection::Drop() {
  if (!handle_) throw DbError(QStringLiteral("The database is not connected."));
  ReleaseDependents();
  ISC_STATUS_ARRAY status;
  fbclient::Client().drop_database(status, &handle_);
  // If the drop fails, the attachment is detached anyway and zeroed before rethrowing, so the
  // connection ends closed either way.
  try {
    CheckStatus(status);
  } catch (const DbError&) {
    ISC_STATUS_ARRAY ignored;
    fbclient::Client().detach_database(ignored, &handle_);
    handle_ = 0;
    throw;
  }
  handle_ = 0;
}

}  // namespace platform::db
