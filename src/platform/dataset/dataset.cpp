#include "platform/dataset/dataset.h"

#include <ibase.h>

#include <QRegularExpression>
#include <atomic>
#include <cmath>

#include "platform/dataset/database.h"
#include "platform/dataset/display_formats.h"
#include "platform/db/sql_params.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/text/cp1250.h"

namespace platform::dataset {

using db::DbError;

namespace {

bool IsNumber(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
      return true;
    default:
      return false;
  }
}

bool IsTextValue(const QVariant& v) {
  return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray;
}

QString TextOf(const QVariant& v) {
  if (v.typeId() == QMetaType::QByteArray) return text::FromCp1250(v.toByteArray());
  return v.toString();
}

FieldType TypeOfColumn(const db::Column& c) {
  switch (c.sqlType) {
    case SQL_SHORT:
    case SQL_LONG:
      return c.scale == 0 ? FieldType::Integer : FieldType::Float;
    case SQL_INT64:
      return c.scale == 0 ? FieldType::LargeInt : FieldType::Float;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
      return FieldType::Float;
    case SQL_TYPE_DATE:
      return FieldType::Date;
    case SQL_TYPE_TIME:
      return FieldType::Time;
    case SQL_TIMESTAMP:
      return FieldType::DateTime;
    case SQL_BLOB:
      return c.subType == 1 ? FieldType::Memo : FieldType::Blob;
    case SQL_BOOLEAN:
      return FieldType::Boolean;
    default:
      return FieldType::Text;
  }
}

[[noreturn]] void NotConvertible(const QVariant& value, const FieldDef& def) {
  throw DbError(QStringLiteral("'%1' is not a valid value for field %2.")
                    .arg(TextOf(value), def.name));
}

// A value converted to the type of a field; throws when it cannot be.
QVariant ConvertTo(const FieldDef& def, const QVariant& value) {
  if (!value.isValid() || value.isNull()) return QVariant();
  switch (def.type) {
    case FieldType::Integer:
    case FieldType::LargeInt: {
      qlonglong n = 0;
      if (IsTextValue(value)) {
        bool ok = false;
        n = TextOf(value).trimmed().toLongLong(&ok);
        if (!ok) NotConvertible(value, def);
      } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        n = std::llround(value.toDouble());
      } else if (IsNumber(value)) {
        n = value.toLongLong();
      } else {
        NotConvertible(value, def);
      }
      if (def.type == FieldType::Integer) return QVariant(static_cast<int>(n));
      return QVariant(n);
    }
    case FieldType::Float: {
      if (IsTextValue(value)) {
        bool ok = false;
        QString t = TextOf(value).trimmed();
        double d = t.toDouble(&ok);
        if (!ok) d = t.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok) NotConvertible(value, def);
        return d;
      }
      if (!IsNumber(value)) NotConvertible(value, def);
      return value.toDouble();
    }
    case FieldType::Boolean:
      if (IsTextValue(value)) {
        const QString t = TextOf(value).trimmed().toUpper();
        return t == QLatin1String("TRUE") || t == QLatin1String("T") || t == QLatin1String("1");
      }
      return value.toBool();
    case FieldType::Text:
    case FieldType::Memo: {
      if (value.typeId() == QMetaType::QString) return value;
      QString t;
      if (value.typeId() == QMetaType::QDate) t = FormatDate(value.toDate());
      else if (value.typeId() == QMetaType::QTime) t = FormatTime(value.toTime());
      else if (value.typeId() == QMetaType::QDateTime) t = FormatDateTime(value.toDateTime());
      else if (value.typeId() == QMetaType::Double) t = QString::number(value.toDouble(), 'g', 15);
      else t = TextOf(value);
      return t;
    }
    case FieldType::Date:
      if (value.typeId() == QMetaType::QDate) return value;
      if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().date();
      if (IsTextValue(value)) {
        const QDate d = ParseDate(TextOf(value));
        if (!d.isValid()) NotConvertible(value, def);
        return d;
      }
      NotConvertible(value, def);
    case FieldType::Time:
      if (value.typeId() == QMetaType::QTime) return value;
      if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().time();
      if (IsTextValue(value)) {
        const QTime t = ParseTime(TextOf(value));
        if (!t.isValid()) NotConvertible(value, def);
        return t;
      }
      NotConvertible(value, def);
    case FieldType::DateTime:
      if (value.typeId() == QMetaType::QDateTime) return value;
      if (value.typeId() == QMetaType::QDate) return QDateTime(value.toDate(), QTime(0, 0));
      if (IsTextValue(value)) {
        const QDateTime dt = ParseDateTime(TextOf(value));
        if (!dt.isValid()) NotConvertible(value, def);
        return dt;
      }
      NotConvertible(value, def);
    case FieldType::Blob:
      if (value.typeId() == QMetaType::QString) return text::ToCp1250(value.toString());
      return value.toByteArray();
  }
  return value;
}

// A value as text for grids and AsString.
QString TextFor(const FieldDef& def, const QVariant& value) {
  if (!value.isValid() || value.isNull()) return QString();
  switch (value.typeId()) {
    case QMetaType::QDate:
      return FormatDate(value.toDate());
    case QMetaType::QTime:
      return FormatTime(value.toTime());
    case QMetaType::QDateTime:
      return FormatDateTime(value.toDateTime());
    case QMetaType::Double:
    case QMetaType::Float:
      return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::Bool:
      return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
      return def.type == FieldType::Blob ? QString::fromLatin1(value.toByteArray())
                                         : text::FromCp1250(value.toByteArray());
    default:
      return value.toString();
  }
}

// A value for the db layer: program text goes to the server as cp1250 bytes.
QVariant ToDbValue(const QVariant& value) {
  if (!value.isValid()) return QVariant();
  if (value.typeId() == QMetaType::QString) return text::ToCp1250(value.toString());
  return value;
}

bool SameValue(const QVariant& a, const QVariant& b, int options) {
  if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
  if (IsTextValue(a) || IsTextValue(b)) {
    const QString x = TextOf(a);
    const QString y = TextOf(b);
    const Qt::CaseSensitivity cs = (options & CaseInsensitive) ? Qt::CaseInsensitive
                                                               : Qt::CaseSensitive;
    if (options & PartialKey) return x.startsWith(y, cs);
    return x.compare(y, cs) == 0;
  }
  if (IsNumber(a) && IsNumber(b)) return a.toDouble() == b.toDouble();
  return a == b;
}

QVariant NullOf(FieldType type) {
  switch (type) {
    case FieldType::Integer: return QVariant(QMetaType::fromType<int>());
    case FieldType::LargeInt: return QVariant(QMetaType::fromType<qlonglong>());
    case FieldType::Float: return QVariant(QMetaType::fromType<double>());
    case FieldType::Boolean: return QVariant(QMetaType::fromType<bool>());
    case FieldType::Date: return QVariant(QMetaType::fromType<QDate>());
    case FieldType::Time: return QVariant(QMetaType::fromType<QTime>());
    case FieldType::DateTime: return QVariant(QMetaType::fromType<QDateTime>());
    case FieldType::Blob: return QVariant(QMetaType::fromType<QByteArray>());
    case FieldType::Text:
    case FieldType::Memo: break;
  }
  return QVariant(QMetaType::fromType<QString>());
}

bool IsIdentifier(const QString& name) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
  return re.match(name).hasMatch();
}

}  // namespace

// --- Field ---------------------------------------------------------------------

const FieldDef& Field::Def() const {
  if (!IsValid()) throw DbError(QStringLiteral("The field does not exist."));
  return dataset_->FieldDefAt(index_);
}

QVariant Field::Value() const {
  if (!IsValid()) return QVariant();
  return dataset_->ActiveValue(index_);
}

const QByteArray* Field::FetchedText() const {
  const QVariant* stored = IsValid() ? dataset_->CalculatingStored(index_) : nullptr;
  if (!stored || stored->typeId() != QMetaType::QByteArray) return nullptr;
  if (!dataset_->textFields_[static_cast<size_t>(index_)]) return nullptr;
  return static_cast<const QByteArray*>(stored->constData());
}

QString Field::AsString() const {
  if (!IsValid()) return QString();
  // Calculated-field handlers read text on every row: straight from where it
  // is held. A null of a type holds the type's default, so text that is
  // there is not null.
  if (const QByteArray* bytes = FetchedText(); bytes && !bytes->isNull()) return text::FromCp1250(*bytes);
  const QVariant* stored = dataset_->CalculatingStored(index_);
  if (stored && stored->typeId() == QMetaType::QString) {
    const QString& text = *static_cast<const QString*>(stored->constData());
    if (!text.isNull()) return text;
  }
  return TextFor(Def(), Value());
}

bool Field::HasText() const {
  if (const QByteArray* bytes = FetchedText()) return !bytes->isEmpty();
  return !AsString().isEmpty();
}

bool Field::TextContains(QChar c) const {
  // cp1250 has one byte for each of its characters, and one character for
  // each byte: the character is in the text where its byte is in the bytes.
  if (const QByteArray* bytes = FetchedText()) {
    const int byte = text::UnicodeToCp1250(c.unicode());
    return byte >= 0 && bytes->contains(static_cast<char>(byte));
  }
  return AsString().contains(c);
}

int Field::AsInteger() const {
  // Calculated-field handlers read integers on every row (a null int holds 0).
  if (const QVariant* stored = IsValid() ? dataset_->CalculatingStored(index_) : nullptr;
      stored && stored->typeId() == QMetaType::Int)
    return *static_cast<const int*>(stored->constData());
  return static_cast<int>(AsLargeInt());
}

qlonglong Field::AsLargeInt() const {
  // Most integer fields hold an int: read it without a copy or a conversion
  // (a null int holds 0).
  if (const QVariant* stored = IsValid() ? dataset_->CalculatingStored(index_) : nullptr;
      stored && stored->typeId() == QMetaType::Int)
    return *static_cast<const int*>(stored->constData());
  const QVariant v = Value();
  if (v.typeId() == QMetaType::Int) return *static_cast<const int*>(v.constData());
  if (v.isNull()) return 0;
  if (IsTextValue(v)) return TextOf(v).trimmed().toLongLong();
  if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
    return std::llround(v.toDouble());
  return IsNumber(v) ? v.toLongLong() : 0;
}

double Field::AsFloat() const {
  const QVariant v = Value();
  if (v.isNull()) return 0.0;
  if (IsTextValue(v)) return TextOf(v).trimmed().toDouble();
  return IsNumber(v) ? v.toDouble() : 0.0;
}

bool Field::AsBoolean() const {
  const QVariant v = Value();
  if (IsTextValue(v)) {
    const QString t = TextOf(v).trimmed().toUpper();
    return t == QLatin1String("TRUE") || t == QLatin1String("T") || t == QLatin1String("1");
  }
  return v.toBool();
}

QDate Field::AsDate() const {
  const QVariant v = Value();
  if (v.typeId() == QMetaType::QDate) return v.toDate();
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
  if (IsTextValue(v)) return ParseDate(TextOf(v));
  return QDate();
}

QTime Field::AsTime() const {
  const QVariant v = Value();
  if (v.typeId() == QMetaType::QTime) return v.toTime();
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().time();
  if (IsTextValue(v)) return ParseTime(TextOf(v));
  return QTime();
}

QDateTime Field::AsDateTime() const {
  const QVariant v = Value();
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
  if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
  if (v.typeId() == QMetaType::QTime) return QDateTime(QDate(1899, 12, 30), v.toTime());
  if (IsTextValue(v)) return ParseDateTime(TextOf(v));
  return QDateTime();
}

void Field::SetValue(const QVariant& value) const {
  if (!IsValid()) throw DbError(QStringLiteral("The field does not exist."));
  dataset_->SetActiveValue(index_, value);
}

void Field::SetString(const QString& text) const {
  if (!IsValid()) throw DbError(QStringLiteral("The field does not exist."));
  dataset_->SetActiveString(index_, text);
}

// --- Dataset: set-up ---------------------------------------------------------------

const QVariant Dataset::kNoValue;

Dataset::Dataset(const QString& name, QObject* parent) : QObject(parent) {
  setObjectName(name);
}

Dataset::~Dataset() {
  SetMaster(nullptr);
  for (Dataset* detail : details_) detail->master_ = nullptr;
  // Statements go before anything they refer to.
  select_.reset();
  for (auto& w : writes_) w.reset();
  generatorQuery_.reset();
}

void Dataset::SetDatabase(Database* database) {
  if (databaseConnection_) disconnect(databaseConnection_);
  database_ = database;
  if (database_)
    databaseConnection_ = connect(database_, &Database::BeforeDisconnect, this, &Dataset::Close);
}

void Dataset::SetTransaction(db::Transaction* transaction) { transaction_ = transaction; }

void Dataset::SetSql(const QString& sql) {
  if (sql == sql_) return;
  Close();
  sql_ = sql;
  ParseParams();
}

void Dataset::ParseParams() {
  const db::ParsedSql parsed = db::ParseParameters(text::ToCp1250(sql_));
  std::vector<ParamSlot> params;
  for (const QString& name : parsed.names) {
    ParamSlot slot{name, QVariant(), false};
    const int old = name.isEmpty() ? -1 : ParamIndex(name);
    if (old >= 0) slot.value = params_[static_cast<size_t>(old)].value;
    params.push_back(slot);
  }
  params_ = std::move(params);
}

QString Dataset::ParamName(int index) const {
  if (index < 0 || index >= ParamCount()) return QString();
  return params_[static_cast<size_t>(index)].name;
}

int Dataset::ParamIndex(const QString& name) const {
  const QString upper = name.toUpper();
  if (upper.isEmpty()) return -1;
  for (size_t i = 0; i < params_.size(); ++i)
    if (params_[i].name == upper) return static_cast<int>(i);
  return -1;
}

void Dataset::SetParam(const QString& name, const QVariant& value) {
  const int index = ParamIndex(name);
  if (index < 0)
    throw DbError(QStringLiteral("%1: parameter %2 not found.").arg(Name(), name));
  params_[static_cast<size_t>(index)].value = value;
}

void Dataset::SetParam(int index, const QVariant& value) {
  if (index < 0 || index >= ParamCount())
    throw DbError(QStringLiteral("%1: parameter %2 not found.").arg(Name()).arg(index));
  params_[static_cast<size_t>(index)].value = value;
}

QVariant Dataset::Param(const QString& name) const {
  const int index = ParamIndex(name);
  return index < 0 ? QVariant() : params_[static_cast<size_t>(index)].value;
}

QVariant Dataset::Param(int index) const {
  if (index < 0 || index >= ParamCount()) return QVariant();
  return params_[static_cast<size_t>(index)].value;
}

int Dataset::BindParams(const QVariantList& values) {
  const int count = qMin(ParamCount(), static_cast<int>(values.size()));
  for (int i = 0; i < count; ++i) params_[static_cast<size_t>(i)].value = values.at(i);
  return count;
}

void Dataset::ClearParams() {
  for (ParamSlot& p : params_) p.value = QVariant();
}

void Dataset::SetMaster(Dataset* master) {
  if (master_) std::erase(master_->details_, this);
  master_ = master;
  if (master_) master_->details_.push_back(this);
}

void Dataset::MasterChanged() {
  if (Active() && state_ != DatasetState::CalcFields) Reopen();
}

void Dataset::NotifyDetails() {
  const std::vector<Dataset*> details = details_;
  for (Dataset* detail : details) detail->MasterChanged();
}

void Dataset::Scrolled() {
  emit CurrentRowChanged();
  NotifyDetails();
  if (AfterScroll) AfterScroll();
}

void Dataset::ApplyMasterParams() {
  if (!master_) return;
  // A closed master has no fields: the parameters it filled last become null.
  const bool open = master_->Active();
  for (ParamSlot& p : params_) {
    if (open) p.fromMaster = !p.name.isEmpty() && master_->HasField(p.name);
    if (p.fromMaster) p.value = open ? master_->FieldValue(p.name) : QVariant();
  }
}

void Dataset::AddField(const QString& name, FieldType type, int size) {
  declaredData_.push_back(FieldDef{name, type, size, FieldKind::Data, true});
  if (!Active()) {
    fields_ = declaredData_;
    fields_.insert(fields_.end(), declaredCalc_.begin(), declaredCalc_.end());
    RebuildFieldIndex();
  }
}

void Dataset::AddCalculatedField(const QString& name, FieldType type, int size, bool visible) {
  declaredCalc_.push_back(FieldDef{name, type, size, FieldKind::Calculated, visible});
  if (!Active()) {
    fields_ = declaredData_;
    fields_.insert(fields_.end(), declaredCalc_.begin(), declaredCalc_.end());
    RebuildFieldIndex();
  }
}

void Dataset::SetGenerator(const QString& field, const QString& generator, GeneratorMode mode) {
  if (!IsIdentifier(generator))
    throw DbError(QStringLiteral("%1 is not a generator name.").arg(generator));
  generators_.push_back(GeneratorLink{field, generator, mode});
}

// --- Fields ----------------------------------------------------------------------

const std::vector<FieldDef>& Dataset::ActiveFields() const { return fields_; }

void Dataset::RebuildFieldIndex() {
  static std::atomic<quint64> lastFieldSet{0};
  fieldSetId_ = ++lastFieldSet;
  fieldIndex_.clear();
  textFields_.assign(fields_.size(), 0);
  for (size_t i = 0; i < fields_.size(); ++i) {
    textFields_[i] = fields_[i].type == FieldType::Text || fields_[i].type == FieldType::Memo;
    const QString key = fields_[i].name.toUpper();
    if (!fieldIndex_.contains(key)) fieldIndex_.insert(key, static_cast<int>(i));
  }
}

QStringList Dataset::FieldNames() const {
  QStringList names;
  for (const FieldDef& f : fields_) names.append(f.name);
  return names;
}

int Dataset::FieldIndex(const QString& name) const {
  // Most callers name fields in upper case already.
  if (const auto found = fieldIndex_.constFind(name); found != fieldIndex_.constEnd()) return *found;
  return fieldIndex_.value(name.toUpper(), -1);
}

Field Dataset::FieldByName(const QString& name) {
  const int index = FieldIndex(name);
  if (index < 0) throw DbError(QStringLiteral("%1: field '%2' not found.").arg(Name(), name));
  return Field(this, index);
}

Field Dataset::FindField(const QString& name) {
  const int index = FieldIndex(name);
  return index < 0 ? Field() : Field(this, index);
}

QVariant Dataset::FieldValue(const QString& name) const {
  const int index = FieldIndex(name);
  if (index < 0) return QVariant();
  const QVariant v = ActiveValue(index);
  // A known field always gives a valid QVariant: SQL NULL is a null value
  // of the field's type, so that callers can tell it from an unknown field.
  return v.isValid() ? v : NullOf(fields_[static_cast<size_t>(index)].type);
}

QVariant Dataset::ActiveValue(int index) const {
  switch (state_) {
    case DatasetState::Edit:
    case DatasetState::Insert:
      return index >= 0 && index < editBuffer_.size() ? editBuffer_.at(index) : QVariant();
    case DatasetState::CalcFields:
      return CalcValue(index);
    case DatasetState::Browse:
      return current_ >= 0 ? rows_[static_cast<size_t>(current_)].at(index) : QVariant();
    case DatasetState::Inactive:
      break;
  }
  return QVariant();
}

// Text fields of a fetched row keep the server's cp1250 bytes until read.
QVariant Dataset::Outward(int index, const QVariant& stored) const {
  if (stored.typeId() == QMetaType::QByteArray && textFields_[static_cast<size_t>(index)])
    return text::FromCp1250(stored.toByteArray());
  return stored;
}

void Dataset::SetActiveValue(int index, const QVariant& value) {
  const FieldDef& def = fields_.at(static_cast<size_t>(index));
  QVariant v = ConvertTo(def, value);
  if (CutsText(def) && v.typeId() == QMetaType::QString) {
    const QString& text = *static_cast<const QString*>(v.constData());
    if (text.size() > def.size) v = text.left(def.size);
  }
  StoreActive(index, std::move(v));
}

void Dataset::SetActiveString(int index, const QString& text) {
  const size_t field = static_cast<size_t>(index);
  if (field >= textFields_.size() || !textFields_[field]) return SetActiveValue(index, text);
  const FieldDef& def = fields_[field];
  if (CutsText(def) && text.size() > def.size) return StoreActive(index, text.left(def.size));
  if (!fetched_ || state_ != DatasetState::CalcFields) return StoreActive(index, text);
  // A handler mostly sets a field to the text it set for the last row (the
  // same empty, literal or shared string): the buffer then keeps it. It
  // holds no typed nulls: what is stored there is converted first.
  QVariant& held = calcBuffer_[index];
  const bool isText = held.typeId() == QMetaType::QString;
  const auto* last = isText ? static_cast<const QString*>(held.constData()) : nullptr;
  const bool same = last && last->isNull() == text.isNull() && last->size() == text.size() &&
                    last->constData() == text.constData();
  if (!same) held = text;
  MarkSetInRow(index);
}

void Dataset::StoreActive(int index, QVariant v) {
  switch (state_) {
    case DatasetState::Edit:
    case DatasetState::Insert:
      editBuffer_[index] = std::move(v);
      modified_ = true;
      return;
    case DatasetState::CalcFields:
      calcBuffer_[index] = std::move(v);
      if (fetched_) MarkSetInRow(index);
      return;
    default:
      throw DbError(QStringLiteral("%1 is not in edit or insert mode.").arg(Name()));
  }
}

QVariant Dataset::Value(int row, int field) const {
  if (row < 0 || row >= RecordCount()) return QVariant();
  if (state_ == DatasetState::CalcFields && row == calcRow_)
    return CalcValue(field);
  return rows_[static_cast<size_t>(row)].at(field);
}

QString Dataset::DisplayText(int row, int field) const {
  if (field < 0 || field >= FieldCount()) return QString();
  return TextFor(fields_[static_cast<size_t>(field)], Value(row, field));
}

// --- Opening -------------------------------------------------------------------

void Dataset::RequireTransaction() const {
  if (!transaction_) throw DbError(QStringLiteral("%1 has no transaction.").arg(Name()));
}

void Dataset::RequireActive() const {
  if (!Active())
    throw DbError(QStringLiteral("Cannot perform this operation on a closed dataset (%1).")
                      .arg(Name()));
}

db::Statement& Dataset::PreparedStatement(std::unique_ptr<db::Statement>& slot,
                                          const QString& sql) {
  RequireTransaction();
  if (!slot) {
    slot = std::make_unique<db::Statement>(*transaction_);
  } else if (&slot->transaction() != transaction_) {
    slot->SetTransaction(*transaction_);
  }
  const QByteArray bytes = text::ToCp1250(sql);
  if (!slot->IsPrepared() || slot->sql() != bytes) slot->Prepare(bytes);
  return *slot;
}

void Dataset::BindTo(db::Statement& statement, const QList<QVariant>& values) const {
  const int count = qMin(statement.ParamCount(), static_cast<int>(values.size()));
  for (int i = 0; i < count; ++i) statement.Bind(i, ToDbValue(values.at(i)));
}

QVariant Dataset::CalcValue(int index) const {
  if (index < 0 || index >= calcBuffer_.size()) return QVariant();
  return Outward(index, CalcStored(index));
}

PackedRow Dataset::PackCalculated() {
  if (!fetched_) return Pack(calcBuffer_);
  // What the handler set was converted: no null of a type.
  for (size_t i = 0; i < fields_.size(); ++i)
    builder_.Add(CalcStored(static_cast<int>(i)), textFields_[i], !setInRow_[i]);
  return builder_.Finish();
}

PackedRow Dataset::Pack(const QVariantList& values) {
  for (qsizetype i = 0; i < values.size(); ++i) {
    const size_t field = static_cast<size_t>(i);
    builder_.Add(values.at(i), field < textFields_.size() && textFields_[field]);
  }
  return builder_.Finish();
}

void Dataset::Calculate(int row, QVariantList values) {
  if (!calcFields_) {
    rows_[static_cast<size_t>(row)] = Pack(values);
    return;
  }
  for (size_t i = 0; i < fields_.size(); ++i)
    if (fields_[i].kind == FieldKind::Calculated) values[static_cast<qsizetype>(i)] = QVariant();
  calcBuffer_ = std::move(values);
  struct Release {
    QVariantList& buffer;
    ~Release() { buffer.clear(); }
  } release{calcBuffer_};
  RunCalcFields(row);
}

void Dataset::CalculateFetched(int row, const QVariantList& values) {
  // The buffer keeps its size from row to row; what the handler set for the
  // last row is overwritten when it sets it again, and unseen until then.
  const qsizetype count = static_cast<qsizetype>(fields_.size());
  if (calcBuffer_.size() != count) {
    calcBuffer_ = QVariantList(count);
    setInRow_.assign(fields_.size(), 0);
    setFields_.clear();
  }
  for (const int index : setFields_) setInRow_[static_cast<size_t>(index)] = 0;
  setFields_.clear();
  fetched_ = &values;
  struct Release {
    const QVariantList*& fetched;
    ~Release() { fetched = nullptr; }
  } release{fetched_};
  RunCalcFields(row);
}

void Dataset::RunCalcFields(int row) {
  PackedRow& stored = rows_[static_cast<size_t>(row)];
  if (!calcFields_) {
    stored = PackCalculated();
    return;
  }
  stateBeforeCalc_ = state_;
  state_ = DatasetState::CalcFields;
  calcRow_ = row;
  struct Finish {
    Dataset& d;
    PackedRow& stored;
    // The row keeps what the handler set, also when it throws.
    ~Finish() {
      d.state_ = d.stateBeforeCalc_;
      d.calcRow_ = -1;
      stored = d.PackCalculated();
    }
  } finish{*this, stored};
  calcFields_(*this);
}

void Dataset::Open() {
  if (Active()) return;
  if (BeforeOpen) BeforeOpen();
  emit RowsAboutToBeReset();
  rows_.clear();
  try {
    if (HasQuery()) {
      ApplyMasterParams();
      db::Statement& st = PreparedStatement(select_, sql_);
      const int type = st.type();
      const bool returnsRows =
          type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd ||
          (type == isc_info_sql_stmt_exec_procedure && st.ColumnCount() > 0);
      if (!returnsRows)
        throw DbError(QStringLiteral("%1: the statement returns no rows.").arg(Name()));
      QList<QVariant> values;
      for (const ParamSlot& p : params_) values.append(p.value);
      st.ClearParams();
      BindTo(st, values);
      st.Execute();

      fields_.clear();
      columnOfField_.clear();
      QHash<QString, int> seen;
      for (int c = 0; c < st.ColumnCount(); ++c) {
        const db::Column& column = st.columns().at(c);
        QString name = column.name;
        const QString key = name.toUpper();
        const int n = seen.value(key, 0);
        seen.insert(key, n + 1);
        if (n > 0) name += QStringLiteral("_%1").arg(n);
        const FieldType type = TypeOfColumn(column);
        const int size = type == FieldType::Text ? column.length : 0;
        fields_.push_back(FieldDef{name, type, size, FieldKind::Data, true});
        columnOfField_.push_back(c);
      }
      fields_.insert(fields_.end(), declaredCalc_.begin(), declaredCalc_.end());
      columnOfField_.resize(fields_.size(), -1);
      RebuildFieldIndex();
      state_ = DatasetState::Browse;
      while (st.Fetch()) {
        rows_.emplace_back();
        CalculateFetched(static_cast<int>(rows_.size()) - 1, st.row().values());
      }
      calcBuffer_.clear();
    } else {
      fields_ = declaredData_;
      fields_.insert(fields_.end(), declaredCalc_.begin(), declaredCalc_.end());
      RebuildFieldIndex();
    }
  } catch (...) {
    if (select_) select_->Close();
    calcBuffer_.clear();
    rows_.clear();
    state_ = DatasetState::Inactive;
    fields_ = declaredData_;
    fields_.insert(fields_.end(), declaredCalc_.begin(), declaredCalc_.end());
    RebuildFieldIndex();
    emit RowsReset();
    throw;
  }
  state_ = DatasetState::Browse;
  current_ = rows_.empty() ? -1 : 0;
  bof_ = true;
  eof_ = rows_.empty();
  emit RowsReset();
  if (AfterOpen) AfterOpen();
  Scrolled();
}

void Dataset::Close() {
  if (!Active()) return;
  emit RowsAboutToBeReset();
  if (select_) select_->Close();
  rows_.clear();
  editBuffer_.clear();
  oldValues_.clear();
  modified_ = false;
  state_ = DatasetState::Inactive;
  current_ = -1;
  eof_ = bof_ = true;
  fields_ = declaredData_;
  fields_.insert(fields_.end(), declaredCalc_.begin(), declaredCalc_.end());
  RebuildFieldIndex();
  emit RowsReset();
  NotifyDetails();
  if (AfterClose) AfterClose();
}

void Dataset::Reopen() {
  Close();
  Open();
}

void Dataset::Refresh() {
  if (!Active() || !HasQuery()) return;
  const int row = current_;
  Reopen();
  if (row > 0 && !IsEmpty()) SetCurrentRow(qMin(row, RecordCount() - 1));
}

void Dataset::ExecSql() {
  db::Statement& st = PreparedStatement(select_, sql_);
  QList<QVariant> values;
  for (const ParamSlot& p : params_) values.append(p.value);
  st.ClearParams();
  BindTo(st, values);
  st.Execute();
  rowsAffected_ = st.RowsAffected();
  st.Close();
}

// --- Navigation --------------------------------------------------------------------

void Dataset::CheckBrowseMode() {
  RequireActive();
  if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) {
    if (modified_) Post();
    else Cancel();
  }
}

void Dataset::MoveTo(int row, bool eof, bool bof) {
  eof_ = eof;
  bof_ = bof;
  if (row != current_) {
    current_ = row;
    Scrolled();
  }
}

void Dataset::SetCurrentRow(int row) {
  CheckBrowseMode();
  if (IsEmpty()) return;
  MoveTo(qBound(0, row, RecordCount() - 1), false, false);
}

void Dataset::First() {
  CheckBrowseMode();
  MoveTo(IsEmpty() ? -1 : 0, IsEmpty(), true);
}

void Dataset::Last() {
  CheckBrowseMode();
  MoveTo(RecordCount() - 1, true, IsEmpty());
}

void Dataset::Next() { MoveBy(1); }

void Dataset::Prior() { MoveBy(-1); }

int Dataset::MoveBy(int distance) {
  CheckBrowseMode();
  if (IsEmpty() || distance == 0) return 0;
  if ((distance > 0 && eof_) || (distance < 0 && bof_)) return 0;
  const int target = current_ + distance;
  const int last = RecordCount() - 1;
  const int row = qBound(0, target, last);
  const int before = current_;
  MoveTo(row, target > last, target < 0);
  return current_ - before;
}

bool Dataset::Locate(const QString& field, const QVariant& value, int options) {
  CheckBrowseMode();
  const int index = FieldIndex(field);
  if (index < 0) throw DbError(QStringLiteral("%1: field '%2' not found.").arg(Name(), field));
  for (int row = 0; row < RecordCount(); ++row) {
    if (SameValue(Value(row, index), value, options)) {
      MoveTo(row, false, false);
      return true;
    }
  }
  return false;
}

// --- Editing ----------------------------------------------------------------------

void Dataset::StartEdit(DatasetState state, int insertAt) {
  state_ = state;
  insertAt_ = insertAt;
  modified_ = false;
  if (state == DatasetState::Edit) {
    editBuffer_ = rows_[static_cast<size_t>(current_)].Unpacked();
    oldValues_ = editBuffer_;
  } else {
    editBuffer_ = QVariantList(static_cast<qsizetype>(fields_.size()));
    oldValues_ = editBuffer_;
  }
}

void Dataset::Edit() {
  RequireActive();
  if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) return;
  if (IsEmpty()) {
    Insert();
    return;
  }
  StartEdit(DatasetState::Edit, -1);
}

void Dataset::Insert() {
  CheckBrowseMode();
  StartEdit(DatasetState::Insert, current_ < 0 ? 0 : current_);
}

void Dataset::Append() {
  CheckBrowseMode();
  StartEdit(DatasetState::Insert, RecordCount());
}

void Dataset::Cancel() {
  if (state_ != DatasetState::Edit && state_ != DatasetState::Insert) return;
  state_ = DatasetState::Browse;
  editBuffer_.clear();
  oldValues_.clear();
  modified_ = false;
}

void Dataset::DrawGenerators() {
  for (const GeneratorLink& g : generators_) {
    if (g.mode != GeneratorMode::OnPost) continue;
    const int index = FieldIndex(g.field);
    if (index < 0 || !editBuffer_.at(index).isNull()) continue;
    db::Statement& st = PreparedStatement(
        generatorQuery_,
        QStringLiteral("select gen_id(%1, 1) from rdb$database").arg(g.generator));
    st.Execute();
    if (st.Fetch()) editBuffer_[index] = ConvertTo(fields_[static_cast<size_t>(index)],
                                                   st.row().value(0));
    st.Close();
  }
}

void Dataset::Write(WriteKind kind) {
  const QString* sql = nullptr;
  const char* what = "";
  switch (kind) {
    case WriteKind::Refresh: sql = update_ ? &update_->refreshSql : nullptr; what = "refresh"; break;
    case WriteKind::Modify: sql = update_ ? &update_->modifySql : nullptr; what = "modify"; break;
    case WriteKind::Insert: sql = update_ ? &update_->insertSql : nullptr; what = "insert"; break;
    case WriteKind::Delete: sql = update_ ? &update_->deleteSql : nullptr; what = "delete"; break;
  }
  if (!sql || sql->trimmed().isEmpty()) {
    if (kind == WriteKind::Refresh) return;
    throw DbError(QStringLiteral("%1 cannot %2 rows: it has no update statement for it.")
                      .arg(Name(), QLatin1String(what)));
  }
  db::Statement& st = PreparedStatement(writes_[static_cast<int>(kind)], *sql);
  st.ClearParams();
  for (int i = 0; i < st.ParamCount(); ++i) {
    const QString name = st.ParamName(i);
    QVariant value;
    int index = FieldIndex(name);
    if (index >= 0) {
      value = editBuffer_.value(index);
    } else if (name.startsWith(QLatin1String("OLD_")) && (index = FieldIndex(name.mid(4))) >= 0) {
      value = oldValues_.value(index);
    } else if (name.startsWith(QLatin1String("NEW_")) && (index = FieldIndex(name.mid(4))) >= 0) {
      value = editBuffer_.value(index);
    }
    st.Bind(i, ToDbValue(value));
  }
  st.Execute();
  if (kind == WriteKind::Insert || kind == WriteKind::Refresh) {
    if (st.Fetch()) {
      const db::Row& row = st.row();
      for (int c = 0; c < row.size(); ++c) {
        const int index = FieldIndex(row.columns().at(c).name);
        if (index < 0 || fields_[static_cast<size_t>(index)].kind != FieldKind::Data) continue;
        QVariant v = row.value(c);
        const FieldType t = fields_[static_cast<size_t>(index)].type;
        if (v.typeId() == QMetaType::QByteArray && (t == FieldType::Text || t == FieldType::Memo))
          v = text::FromCp1250(v.toByteArray());
        editBuffer_[index] = v;
      }
    }
    st.Close();
  }
}

void Dataset::Post() {
  if (state_ != DatasetState::Edit && state_ != DatasetState::Insert) return;
  const bool inserting = state_ == DatasetState::Insert;
  if (inserting) DrawGenerators();
  if (HasQuery()) {
    Write(inserting ? WriteKind::Insert : WriteKind::Modify);
    Write(WriteKind::Refresh);
  }
  state_ = DatasetState::Browse;
  int row = current_;
  if (inserting) {
    row = qBound(0, insertAt_, RecordCount());
    emit RowAboutToBeInserted(row);
    rows_.insert(rows_.begin() + row, PackedRow());
  }
  QVariantList values = std::move(editBuffer_);
  editBuffer_.clear();
  oldValues_.clear();
  modified_ = false;
  Calculate(row, std::move(values));
  if (inserting) emit RowInserted(row);
  else emit RowChanged(row);
  if (inserting) {
    eof_ = bof_ = false;
    current_ = -1;  // the new row becomes current
    MoveTo(row, false, false);
  } else {
    NotifyDetails();
  }
  if (AfterPost) AfterPost();
}

void Dataset::Delete() {
  RequireActive();
  if (state_ == DatasetState::Insert) {
    Cancel();
    return;
  }
  Cancel();
  if (IsEmpty()) throw DbError(QStringLiteral("%1: there is no row to delete.").arg(Name()));
  if (HasQuery()) {
    editBuffer_ = rows_[static_cast<size_t>(current_)].Unpacked();
    oldValues_ = editBuffer_;
    try {
      Write(WriteKind::Delete);
    } catch (...) {
      editBuffer_.clear();
      oldValues_.clear();
      throw;
    }
    editBuffer_.clear();
    oldValues_.clear();
  }
  const int row = current_;
  emit RowAboutToBeRemoved(row);
  rows_.erase(rows_.begin() + row);
  emit RowRemoved(row);
  current_ = -1;
  if (IsEmpty()) {
    eof_ = bof_ = true;
    Scrolled();
  } else {
    MoveTo(qMin(row, RecordCount() - 1), false, false);
  }
  if (AfterDelete) AfterDelete();
}

void Dataset::EmptyTable() {
  RequireActive();
  if (HasQuery())
    throw DbError(QStringLiteral("%1: only an in-memory table can be emptied.").arg(Name()));
  Cancel();
  emit RowsAboutToBeReset();
  rows_.clear();
  emit RowsReset();
  eof_ = bof_ = true;
  if (current_ != -1) {
    current_ = -1;
    Scrolled();
  }
}

}  // namespace platform::dataset
