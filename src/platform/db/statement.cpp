/*
 * Wraps one server DSQL statement handle on a Transaction and its Connection, and registers itself
 * in the connection's statement set while it exists. Prepare parses the parameters, allocates and
 * prepares the handle, then reads the statement type and describes the outputs and inputs, in that
 * order. Bind stores each value as text in params_, and Execute copies those values into the input
 * descriptors just before it runs the statement. Output columns point into one owned buffer that
 * each fetch refills and DecodeRow converts into a Row sharing columns_. Server failures are
 * raised through Check, which throws DbError carrying the statement text.
 */
#include "platform/db/statement.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <cstring>

#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/fbclient/fbclient.h"
#include "platform/text/cp1250.h"

namespace platform::db {

namespace {

const fbclient::Api& Api() { return fbclient::Client(); }

constexpr unsigned short kDialect = 3;
constexpr int kBlobSegment = 32 * 1024;
// ISC dates count days from 17 November 1858 (Julian day 2400001).
constexpr qint64 kIscDateJulianOffset = 2400001;

// Allocates a zeroed descriptor with room for count variables, and at least one so that sqln is
// never zero; SqldaDeleter frees it with std::free.
XSQLDA* AllocSqlda(int count) {
  const int n = count < 1 ? 1 : count;
  auto* sqlda = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)));
  sqlda->version = SQLDA_VERSION1;
  sqlda->sqln = static_cast<short>(n);
  return sqlda;
}

// Produces the text the server converts to the parameter's type; e.g. true gives "1" and the
// double 0.1 gives "0.1". Types not listed here throw DbError.
QByteArray ValueText(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::QByteArray:
      return value.toByteArray();
    case QMetaType::QString:
      return platform::text::ToCp1250(value.toString());
    case QMetaType::Bool:
      return value.toBool() ? "1" : "0";
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
      return QByteArray::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
      return QByteArray::number(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
      return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest).toLatin1();
    case QMetaType::QDate:
      return value.toDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    case QMetaType::QTime:
      return value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")).toLatin1();
    case QMetaType::QDateTime: {
      const QDateTime dt = value.toDateTime();
      return (dt.date().toString(QStringLiteral("yyyy-MM-dd ")) +
              dt.time().toString(QStringLiteral("hh:mm:ss.zzz")))
          .toLatin1();
    }
    default:
      throw DbError(QStringLiteral("A parameter of type %1 cannot be bound.")
                        .arg(QLatin1String(value.typeName())));
  }
}

bool IsTextType(short type) { return type == SQL_TEXT || type == SQL_VARYING; }

QDate DecodeDate(ISC_DATE date) { return QDate::fromJulianDay(date + kIscDateJulianOffset); }

// e.g. 123456789 ticks become 12345678 ms, which is 03:25:45.678; digits below a millisecond are
// dropped.
QTime DecodeTime(ISC_TIME time) {
  // ISC_TIME counts 1/10000 seconds.
  return QTime::fromMSecsSinceStartOfDay(static_cast<int>(time / 10));
}

// Applies a decimal scale by dividing or multiplying by ten once per step; e.g. 12345 with scale
// -2 gives 123.45, as a double and so exact only within a double's precision.
double Scaled(qint64 value, short scale) {
  double v = static_cast<double>(value);
  for (short s = scale; s < 0; ++s) v /= 10.0;
  for (short s = scale; s > 0; --s) v *= 10.0;
  return v;
}

// Rounds up to a multiple of 8 (13 becomes 16), so each output column starts on an 8-byte
// boundary.
qsizetype Align(qsizetype offset) { return (offset + 7) & ~qsizetype(7); }

}  // namespace

// columns_ starts as an empty set, so columns() can be used before Prepare.
Statement::Statement(Transaction& transaction)
    : transaction_(&transaction),
      connection_(&transaction.connection()),
      columns_(std::make_shared<Columns>()) {
  connection_->statements_.insert(this);
}

Statement::~Statement() {
  Unprepare();
  connection_->statements_.erase(this);
}

// Attaches the statement text, so every error thrown here names the SQL it came from.
void Statement::Fail(DbError error) const {
  error.SetStatement(sql_);
  throw error;
}

// Turns a failed status into a DbError through CheckStatus and rethrows it with the statement
// text; a status that did not fail returns quietly.
void Statement::Check(const ISC_STATUS* status) const {
  if (!Failed(status)) return;
  try {
    CheckStatus(status);
  } catch (DbError& e) {
    Fail(e);
  }
}

void Statement::Require() const {
  if (!handle_) Fail(DbError(QStringLiteral("The statement is not prepared.")));
}

void Statement::SetTransaction(Transaction& transaction) {
  Close();
  // A prepared handle belongs to its connection, so a move to another connection unprepares and
  // moves the registration; within one connection the handle is kept.
  if (&transaction.connection() != connection_) {
    Unprepare();
    connection_->statements_.erase(this);
    connection_ = &transaction.connection();
    connection_->statements_.insert(this);
  }
  transaction_ = &transaction;
}

void Statement::Prepare(const QString& sql, ParamStyle style) {
  Prepare(platform::text::ToCp1250(sql), style);
}

void Statement::Prepare(const QByteArray& sql, ParamStyle style) {
  // Unprepare resets parsed_, so the parse has to come after it.
  Unprepare();
  sql_ = sql;
  if (style == ParamStyle::Named) {
    parsed_ = ParseParameters(sql);
  } else {
    // ParamStyle::None leaves no placeholders; DescribeInput then takes the server's own count.
    parsed_ = ParsedSql{sql, {}, {}};
  }
  if (!connection_->IsOpen()) Fail(DbError(QStringLiteral("The database is not connected.")));
  // dsql_prepare needs a transaction handle, so the transaction is started if it is inactive.
  transaction_->EnsureActive();

  ISC_STATUS_ARRAY status;
  Api().dsql_allocate_statement(status, connection_->handle(), &handle_);
  Check(status);
  // Twenty output slots to start with; DescribeOutput regrows the descriptor when the server
  // reports more columns.
  out_.reset(AllocSqlda(20));
  Api().dsql_prepare(status, transaction_->handle(), &handle_, 0, parsed_.text.constData(),
                     kDialect, out_.get());
  // A failed prepare drops the allocated handle and zeroes it, so IsPrepared() stays false when
  // Check throws.
  if (Failed(status)) {
    ISC_STATUS_ARRAY ignored;
    Api().dsql_free_statement(ignored, &handle_, DSQL_drop);
    handle_ = 0;
    Check(status);
  }
  // DescribeInput relies on parsed_, and the outputs must be wired into outBuffer_ before any
  // Execute.
  ReadType();
  DescribeOutput();
  DescribeInput();
}

void Statement::Unprepare() {
  if (!handle_) return;
  ISC_STATUS_ARRAY status;
  // The status of the free call is ignored, and with the connection closed the handle is just
  // forgotten.
  if (connection_->IsOpen()) Api().dsql_free_statement(status, &handle_, DSQL_drop);
  handle_ = 0;
  cursorOpen_ = singletonPending_ = false;
  params_.clear();
  parsed_ = ParsedSql{};
  // A fresh Columns object lets Rows already handed out keep the columns they were built with;
  // sql_ is kept for sql().
  columns_ = std::make_shared<Columns>();
  row_ = Row();
  type_ = 0;
}

void Statement::ReadType() {
  const char items[] = {isc_info_sql_stmt_type};
  char buffer[16];
  ISC_STATUS_ARRAY status;
  Api().dsql_sql_info(status, &handle_, sizeof items, items, sizeof buffer, buffer);
  Check(status);
  // The reply holds the item code, a two-byte length at offset 1 and the value at offset 3; a
  // reply without the item leaves type_ at 0.
  if (buffer[0] != isc_info_sql_stmt_type) return;
  const short length = static_cast<short>(Api().portable_integer(
      reinterpret_cast<const ISC_UCHAR*>(buffer + 1), 2));
  type_ = static_cast<int>(
      Api().portable_integer(reinterpret_cast<const ISC_UCHAR*>(buffer + 3), length));
}

void Statement::DescribeOutput() {
  ISC_STATUS_ARRAY status;
  // Prepare put the real column count in sqld; when it is larger than the allocated sqln, the
  // descriptor is regrown and described again.
  if (out_->sqld > out_->sqln) {
    out_.reset(AllocSqlda(out_->sqld));
    Api().dsql_describe(status, &handle_, kDialect, out_.get());
    Check(status);
  }
  const int count = out_->sqld;
  QList<Column> columns;
  qsizetype size = 0;
  std::vector<qsizetype> offsets(count);
  for (int i = 0; i < count; ++i) {
    XSQLVAR& var = out_->sqlvar[i];
    Column c;
    c.name = QString::fromUtf8(var.aliasname, var.aliasname_length);
    c.relation = QString::fromUtf8(var.relname, var.relname_length);
    // The low bit of sqltype is the nullable flag, so Column types are stored without it.
    c.sqlType = static_cast<short>(var.sqltype & ~1);
    c.subType = var.sqlsubtype;
    c.scale = var.sqlscale;
    c.length = var.sqllen;
    columns.append(c);
    offsets[i] = size;
    // VARCHAR data carries a two-byte length before its bytes; e.g. a 10-byte VARCHAR at offset 0
    // takes 12 bytes, rounded up to 16, so an INTEGER after it starts at 16 and the size becomes
    // 24.
    size = Align(size + var.sqllen + (c.sqlType == SQL_VARYING ? 2 : 0));
  }
  outBuffer_.assign(static_cast<size_t>(size + 8), 0);
  outIndicators_.assign(static_cast<size_t>(count), 0);
  for (int i = 0; i < count; ++i) {
    XSQLVAR& var = out_->sqlvar[i];
    // Setting the nullable bit on every column makes the server fill each sqlind, which DecodeRow
    // tests. sqldata points into outBuffer_, so the buffer must not be resized while this
    // description is in use.
    var.sqltype = static_cast<short>(var.sqltype | 1);
    var.sqldata = outBuffer_.data() + offsets[i];
    var.sqlind = &outIndicators_[i];
  }
  columns_ = std::make_shared<Columns>(std::move(columns));
}

void Statement::DescribeInput() {
  // Sized by the parsed placeholder count, then regrown as on the output side when the server
  // reports more inputs.
  in_.reset(AllocSqlda(static_cast<int>(parsed_.placeholders.size())));
  ISC_STATUS_ARRAY status;
  Api().dsql_describe_bind(status, &handle_, kDialect, in_.get());
  Check(status);
  if (in_->sqld > in_->sqln) {
    in_.reset(AllocSqlda(in_->sqld));
    Api().dsql_describe_bind(status, &handle_, kDialect, in_.get());
    Check(status);
  }
  const int count = in_->sqld;
  if (count != parsed_.placeholders.size()) {
    // Text the parser does not see as parameters (ParamStyle::None): bind
    // the server's parameters one by one, unnamed.
    parsed_.names.clear();
    parsed_.placeholders.clear();
    // e.g. two server inputs give names ["", ""] and placeholders [0, 1], which can be reached
    // only by index.
    for (int i = 0; i < count; ++i) {
      parsed_.names.append(QString());
      parsed_.placeholders.append(i);
    }
  }
  inTypes_.resize(count);
  inSubTypes_.resize(count);
  // Indicators start at -1 (null); BindInputs sets each one again before every execute.
  inIndicators_.assign(count, -1);
  inBlobs_.assign(count, ISC_QUAD{});
  for (int i = 0; i < count; ++i) {
    inTypes_[i] = static_cast<short>(in_->sqlvar[i].sqltype & ~1);
    inSubTypes_[i] = in_->sqlvar[i].sqlsubtype;
  }
  // There is one Param per distinct name, so ":A" used twice is one Param feeding two server
  // inputs; every Param starts null.
  params_.assign(parsed_.names.size(), Param{});
}

int Statement::ParamIndex(const QString& name) const {
  const QString upper = name.toUpper();
  for (int i = 0; i < parsed_.names.size(); ++i)
    if (!upper.isEmpty() && parsed_.names.at(i) == upper) return i;
  return -1;
}

void Statement::Bind(int index, const QVariant& value) {
  Require();
  if (index < 0 || index >= ParamCount())
    Fail(DbError(QStringLiteral("The statement has no parameter %1.").arg(index)));
  Param& p = params_[static_cast<size_t>(index)];
  // A null QVariant stores no text; any other value goes through ValueText, which throws for types
  // it cannot convert.
  p.null = value.isNull();
  p.text = p.null ? QByteArray() : ValueText(value);
}

void Statement::Bind(const QString& name, const QVariant& value) {
  const int index = ParamIndex(name);
  if (index < 0) Fail(DbError(QStringLiteral("The statement has no parameter %1.").arg(name)));
  Bind(index, value);
}

int Statement::BindList(const QVariantList& values) {
  // e.g. with three parameters, five values bind three of them; two values bind parameters 0 and 1
  // and leave parameter 2 as it was.
  const int count = qMin(ParamCount(), static_cast<int>(values.size()));
  for (int i = 0; i < count; ++i) Bind(i, values.at(i));
  return count;
}

void Statement::ClearParams() {
  for (Param& p : params_) p = Param{};
}

void Statement::BindInputs() {
  // Walks the server's inputs rather than params_: placeholders maps input i to its Param, so a
  // repeated name is read once for each place it appears.
  for (int i = 0; i < in_->sqld; ++i) {
    XSQLVAR& var = in_->sqlvar[i];
    const Param& p = params_[static_cast<size_t>(parsed_.placeholders.at(i))];
    var.sqlind = &inIndicators_[i];
    // A null is sent as empty text with indicator -1, whatever the described type is.
    if (p.null) {
      inIndicators_[i] = -1;
      var.sqltype = SQL_TEXT | 1;
      var.sqllen = 0;
      var.sqldata = const_cast<char*>("");
      continue;
    }
    inIndicators_[i] = 0;
    if (inTypes_[i] == SQL_BLOB) {
      // A blob parameter is written as a new blob in the current transaction on each execute, and
      // only its id is passed.
      inBlobs_[i] = WriteBlob(p.text);
      var.sqltype = SQL_BLOB | 1;
      var.sqllen = sizeof(ISC_QUAD);
      var.sqldata = reinterpret_cast<char*>(&inBlobs_[i]);
      continue;
    }
    // sqllen is a short, so text longer than 32767 bytes cannot be described and is refused.
    if (p.text.size() > 32767)
      Fail(DbError(QStringLiteral("Parameter %1 is longer than 32767 bytes.").arg(i)));
    var.sqltype = SQL_TEXT | 1;
    // Text inputs keep their described subtype; every other input gets 0 and the server converts
    // the text to that input's type.
    var.sqlsubtype = IsTextType(inTypes_[i]) ? inSubTypes_[i] : 0;
    var.sqlscale = 0;
    var.sqllen = static_cast<short>(p.text.size());
    // sqldata points into the Param's own bytes, which must stay unchanged until the execute that
    // follows.
    var.sqldata = const_cast<char*>(p.text.constData());
  }
}

void Statement::Execute() {
  Require();
  // Any earlier cursor or pending row is closed first, so the handle can be run again.
  Close();
  transaction_->EnsureActive();
  BindInputs();
  ISC_STATUS_ARRAY status;
  XSQLDA* in = in_->sqld > 0 ? in_.get() : nullptr;
  // EXECUTE PROCEDURE with outputs returns its one row through dsql_execute2 straight into out_;
  // Fetch then hands that row out once through singletonPending_.
  if (type_ == isc_info_sql_stmt_exec_procedure && out_->sqld > 0) {
    Api().dsql_execute2(status, transaction_->handle(), &handle_, kDialect, in, out_.get());
    Check(status);
    singletonPending_ = true;
  } else {
    Api().dsql_execute(status, transaction_->handle(), &handle_, kDialect, in);
    Check(status);
    // Only the SELECT types leave a cursor open; other statements leave nothing to fetch.
    cursorOpen_ = type_ == isc_info_sql_stmt_select ||
                  type_ == isc_info_sql_stmt_select_for_upd;
  }
}

bool Statement::Fetch() {
  if (singletonPending_) {
    singletonPending_ = false;
    row_ = DecodeRow();
    return true;
  }
  if (!cursorOpen_) return false;
  ISC_STATUS_ARRAY status;
  const ISC_STATUS result = Api().dsql_fetch(status, &handle_, kDialect, out_.get());
  // A result of 100 ends the rows: the cursor is closed and false is returned.
  if (result == 100) {
    Close();
    return false;
  }
  // A failed fetch closes the cursor before Check throws, so IsOpen() is false afterwards.
  if (Failed(status)) {
    Close();
    Check(status);
  }
  row_ = DecodeRow();
  return true;
}

// Stops at the first false from Fetch, which has already closed the cursor; row() is left holding
// the last row.
QList<Row> Statement::FetchAll() {
  QList<Row> rows;
  while (Fetch()) rows.append(row_);
  return rows;
}

void Statement::Close() {
  singletonPending_ = false;
  if (!cursorOpen_) return;
  cursorOpen_ = false;
  ISC_STATUS_ARRAY status;
  // DSQL_close ends only the cursor; the prepared handle stays for the next Execute.
  if (handle_ && connection_->IsOpen()) Api().dsql_free_statement(status, &handle_, DSQL_close);
}

qint64 Statement::RowsAffected() {
  Require();
  const char items[] = {isc_info_sql_records};
  char buffer[64];
  ISC_STATUS_ARRAY status;
  Api().dsql_sql_info(status, &handle_, sizeof items, items, sizeof buffer, buffer);
  Check(status);
  // After the item code and its two-byte length, sub-items start at offset 3, each a code, a
  // two-byte length and a value. Only the insert, update and delete counts are summed, so 2
  // updates and 1 delete give 3.
  if (buffer[0] != isc_info_sql_records) return 0;
  const auto* p = reinterpret_cast<const ISC_UCHAR*>(buffer + 3);
  const auto* end = reinterpret_cast<const ISC_UCHAR*>(buffer + sizeof buffer);
  qint64 total = 0;
  while (p + 3 <= end && *p != isc_info_end) {
    const ISC_UCHAR item = *p;
    const short length = static_cast<short>(Api().portable_integer(p + 1, 2));
    const qint64 value = Api().portable_integer(p + 3, length);
    if (item == isc_info_req_insert_count || item == isc_info_req_update_count ||
        item == isc_info_req_delete_count)
      total += value;
    p += 3 + length;
  }
  return total;
}

Row Statement::DecodeRow() {
  const int count = out_->sqld;
  QVariantList values;
  values.reserve(count);
  for (int i = 0; i < count; ++i) {
    const XSQLVAR& var = out_->sqlvar[i];
    // The indicator is negative for NULL; it is always filled because DescribeOutput set the
    // nullable bit on every column.
    if (*var.sqlind < 0) {
      values.append(QVariant());
      continue;
    }
    const char* data = var.sqldata;
    const short type = static_cast<short>(var.sqltype & ~1);
    switch (type) {
      case SQL_VARYING: {
        short length;
        // VARCHAR data begins with its two-byte length.
        std::memcpy(&length, data, 2);
        values.append(QByteArray(data + 2, length));
        break;
      }
      case SQL_TEXT:
        // CHAR gives all sqllen bytes as the server stored them.
        values.append(QByteArray(data, var.sqllen));
        break;
      case SQL_SHORT: {
        short v;
        std::memcpy(&v, data, sizeof v);
        // Scaled integers become doubles through Scaled, while unscaled ones stay integers; the
        // same rule holds for SQL_LONG and SQL_INT64.
        values.append(var.sqlscale == 0 ? QVariant(int(v)) : QVariant(Scaled(v, var.sqlscale)));
        break;
      }
      case SQL_LONG: {
        ISC_LONG v;
        std::memcpy(&v, data, sizeof v);
        values.append(var.sqlscale == 0 ? QVariant(int(v)) : QVariant(Scaled(v, var.sqlscale)));
        break;
      }
      case SQL_INT64: {
        ISC_INT64 v;
        std::memcpy(&v, data, sizeof v);
        values.append(var.sqlscale == 0 ? QVariant(qlonglong(v))
                                        : QVariant(Scaled(v, var.sqlscale)));
        break;
      }
      case SQL_FLOAT: {
        float v;
        std::memcpy(&v, data, sizeof v);
        values.append(double(v));
        break;
      }
      case SQL_DOUBLE:
      case SQL_D_FLOAT: {
        double v;
        std::memcpy(&v, data, sizeof v);
        values.append(v);
        break;
      }
      case SQL_TYPE_DATE: {
        ISC_DATE v;
        std::memcpy(&v, data, sizeof v);
        values.append(DecodeDate(v));
        break;
      }
      case SQL_TYPE_TIME: {
        ISC_TIME v;
        std::memcpy(&v, data, sizeof v);
        values.append(DecodeTime(v));
        break;
      }
      case SQL_TIMESTAMP: {
        ISC_TIMESTAMP v;
        std::memcpy(&v, data, sizeof v);
        // Timestamps are labelled UTC and no time zone conversion is done.
        values.append(QDateTime(DecodeDate(v.timestamp_date), DecodeTime(v.timestamp_time),
                                Qt::UTC));
        break;
      }
      case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, data, sizeof id);
        // Blob columns are read in full on each fetch, in the statement's transaction.
        values.append(ReadBlob(id));
        break;
      }
      case SQL_BOOLEAN:
        values.append(*reinterpret_cast<const unsigned char*>(data) != 0);
        break;
      // Types not handled here come back as null.
      default:
        values.append(QVariant());
        break;
    }
  }
  // Each Row shares the statement's current columns_ object.
  return Row(columns_, std::move(values));
}

QByteArray Statement::ReadBlob(ISC_QUAD id) {
  ISC_STATUS_ARRAY status;
  isc_blob_handle blob = 0;
  Api().open_blob2(status, connection_->handle(), transaction_->handle(), &blob, &id, 0,
                   nullptr);
  Check(status);
  QByteArray bytes;
  std::vector<char> segment(kBlobSegment);
  for (;;) {
    unsigned short length = 0;
    const ISC_STATUS result = Api().get_segment(status, &blob, &length,
                                                static_cast<unsigned short>(segment.size()),
                                                segment.data());
    // isc_segment means the segment filled the buffer and more follows; in both cases length bytes
    // are appended and reading goes on.
    if (result == 0 || status[1] == isc_segment) {
      bytes.append(segment.data(), length);
      continue;
    }
    // isc_segstr_eof ends the blob; any other status closes the blob, ignoring the status of that
    // close, and throws.
    if (status[1] == isc_segstr_eof) break;
    ISC_STATUS_ARRAY ignored;
    Api().close_blob(ignored, &blob);
    Check(status);
  }
  Api().close_blob(status, &blob);
  Check(status);
  return bytes;
}

ISC_QUAD Statement::WriteBlob(const QByteArray& bytes) {
  ISC_STATUS_ARRAY status;
  isc_blob_handle blob = 0;
  ISC_QUAD id{};
  Api().create_blob2(status, connection_->handle(), transaction_->handle(), &blob, &id, 0,
                     nullptr);
  Check(status);
  // Writes in chunks of kBlobSegment, which fits the unsigned short length; an empty value writes
  // no segment and gives an empty blob.
  for (qsizetype offset = 0; offset < bytes.size(); offset += kBlobSegment) {
    const qsizetype length = qMin<qsizetype>(kBlobSegment, bytes.size() - offset);
    Api().put_segment(status, &blob, static_cast<unsigned short>(length),
                      bytes.constData() + offset);
    // A failed write cancels the blob, ignoring the status of the cancel, and then throws.
    if (Failed(status)) {
      ISC_STATUS_ARRAY ignored;
      Api().cancel_blob(ignored, &blob);
      Check(status);
    }
  }
  Api().close_blob(status, &blob);
  Check(status);
  return id;
}

}  // namespace platform::db
