#include "platform/dataset/packed_row.h"

#include <QDataStream>
#include <QDateTime>
#include <QIODevice>
#include <cstring>
#include <string>

#include "platform/text/cp1250.h"

namespace platform::dataset {

namespace {

enum Tag : quint8 {
  kInvalid,
  kTypedNull,  // metatype id
  kInt,
  kLongLong,
  kDouble,
  kBool,
  kDate,         // Julian day
  kTime,         // msecs since midnight
  kDateTimeUtc,  // Julian day, msecs since midnight
  kDateTimeLocal,
  kNullString,
  kUtf8String,
  kUtf16String,  // a string that is not valid UTF-16 (lone surrogates)
  kCp1250Text,
  kNullBytes,
  kBytes,
  kStreamed,  // any other value, through QDataStream
};

constexpr quint16 kWideOffsets = 0x8000;

// The value a QVariant holds, without a copy.
template <typename T>
const T& As(const QVariant& v) {
  return *static_cast<const T*>(v.constData());
}

template <typename T>
void Put(std::string& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename T>
T Get(const char* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

void Encode(std::string& out, const QVariant& v, bool textField) {
  if (!v.isValid()) return Put<quint8>(out, kInvalid);
  if (v.isNull()) {
    Put<quint8>(out, kTypedNull);
    return Put<qint32>(out, v.typeId());
  }
  switch (v.typeId()) {
    case QMetaType::Int:
      Put<quint8>(out, kInt);
      return Put<qint32>(out, As<int>(v));
    case QMetaType::LongLong:
      Put<quint8>(out, kLongLong);
      return Put<qint64>(out, As<qlonglong>(v));
    case QMetaType::Double:
      Put<quint8>(out, kDouble);
      return Put<double>(out, As<double>(v));
    case QMetaType::Bool:
      Put<quint8>(out, kBool);
      return Put<quint8>(out, As<bool>(v));
    case QMetaType::QDate:
      Put<quint8>(out, kDate);
      return Put<qint64>(out, As<QDate>(v).toJulianDay());
    case QMetaType::QTime: {
      const QTime t = As<QTime>(v);
      if (!t.isValid()) break;
      Put<quint8>(out, kTime);
      return Put<qint32>(out, t.msecsSinceStartOfDay());
    }
    case QMetaType::QDateTime: {
      const QDateTime& dt = As<QDateTime>(v);
      if (!dt.isValid() || (dt.timeSpec() != Qt::UTC && dt.timeSpec() != Qt::LocalTime)) break;
      Put<quint8>(out, dt.timeSpec() == Qt::UTC ? kDateTimeUtc : kDateTimeLocal);
      Put<qint64>(out, dt.date().toJulianDay());
      return Put<qint32>(out, dt.time().msecsSinceStartOfDay());
    }
    case QMetaType::QString: {
      const QString& s = As<QString>(v);
      if (s.isNull()) return Put<quint8>(out, kNullString);
      if (s.isValidUtf16()) {
        Put<quint8>(out, kUtf8String);
        const QByteArray utf8 = s.toUtf8();
        out.append(utf8.constData(), static_cast<size_t>(utf8.size()));
        return;
      }
      Put<quint8>(out, kUtf16String);
      out.append(reinterpret_cast<const char*>(s.utf16()), static_cast<size_t>(s.size()) * 2);
      return;
    }
    case QMetaType::QByteArray: {
      const QByteArray& b = As<QByteArray>(v);
      if (textField) {
        Put<quint8>(out, kCp1250Text);
        out.append(b.constData(), static_cast<size_t>(b.size()));
        return;
      }
      if (b.isNull()) return Put<quint8>(out, kNullBytes);
      Put<quint8>(out, kBytes);
      out.append(b.constData(), static_cast<size_t>(b.size()));
      return;
    }
    default:
      break;
  }
  Put<quint8>(out, kStreamed);
  QByteArray streamed;
  QDataStream stream(&streamed, QIODevice::WriteOnly);
  stream << v;
  out.append(streamed.constData(), static_cast<size_t>(streamed.size()));
}

QVariant Decode(const char* p, size_t size) {
  const char* data = p + 1;
  const qsizetype length = static_cast<qsizetype>(size) - 1;
  switch (static_cast<Tag>(p[0])) {
    case kInvalid: return QVariant();
    case kTypedNull: return QVariant(QMetaType(Get<qint32>(data)));
    case kInt: return QVariant(Get<qint32>(data));
    case kLongLong: return QVariant(static_cast<qlonglong>(Get<qint64>(data)));
    case kDouble: return QVariant(Get<double>(data));
    case kBool: return QVariant(Get<quint8>(data) != 0);
    case kDate: return QVariant(QDate::fromJulianDay(Get<qint64>(data)));
    case kTime: return QVariant(QTime::fromMSecsSinceStartOfDay(Get<qint32>(data)));
    case kDateTimeUtc:
    case kDateTimeLocal:
      return QVariant(QDateTime(QDate::fromJulianDay(Get<qint64>(data)),
                                QTime::fromMSecsSinceStartOfDay(Get<qint32>(data + 8)),
                                p[0] == kDateTimeUtc ? Qt::UTC : Qt::LocalTime));
    case kNullString: return QVariant(QString());
    case kUtf8String: return QVariant(QString::fromUtf8(data, length));
    case kUtf16String:
      return QVariant(QString(reinterpret_cast<const QChar*>(data), length / 2));
    case kCp1250Text: return QVariant(text::FromCp1250(QByteArray(data, length)));
    case kNullBytes: return QVariant(QByteArray());
    case kBytes: return QVariant(QByteArray(data, length));
    case kStreamed: {
      QVariant v;
      QDataStream stream(QByteArray::fromRawData(data, length));
      stream >> v;
      return v;
    }
  }
  return QVariant();
}

}  // namespace

PackedRow::PackedRow(const QVariantList& values, const std::vector<bool>& textFields) {
  const qsizetype count = values.size();
  // Rows are packed one after another: the buffers keep their capacity.
  thread_local std::string payload;
  thread_local std::vector<size_t> ends;
  payload.clear();
  ends.clear();
  for (qsizetype i = 0; i < count; ++i) {
    const size_t field = static_cast<size_t>(i);
    Encode(payload, values.at(i), field < textFields.size() && textFields[field]);
    ends.push_back(static_cast<size_t>(payload.size()));
  }
  const bool wide = payload.size() + 2 + 2 * static_cast<size_t>(count) > 0xFFFF;
  const size_t width = wide ? 4 : 2;
  const size_t head = 2 + width * static_cast<size_t>(count);
  bytes_ = std::make_unique_for_overwrite<char[]>(head + payload.size());
  const quint16 header = static_cast<quint16>(count) | (wide ? kWideOffsets : 0);
  std::memcpy(bytes_.get(), &header, 2);
  for (size_t i = 0; i < ends.size(); ++i) {
    const size_t end = head + ends[i];
    if (wide) {
      const quint32 e = static_cast<quint32>(end);
      std::memcpy(bytes_.get() + 2 + 4 * i, &e, 4);
    } else {
      const quint16 e = static_cast<quint16>(end);
      std::memcpy(bytes_.get() + 2 + 2 * i, &e, 2);
    }
  }
  std::memcpy(bytes_.get() + head, payload.data(), payload.size());
}

PackedRow::PackedRow(const PackedRow& other) { *this = other; }

PackedRow& PackedRow::operator=(const PackedRow& other) {
  if (this == &other) return *this;
  if (!other.bytes_) {
    bytes_.reset();
    return *this;
  }
  const size_t n = other.ByteSize();
  auto copy = std::make_unique_for_overwrite<char[]>(n);
  std::memcpy(copy.get(), other.bytes_.get(), n);
  bytes_ = std::move(copy);
  return *this;
}

int PackedRow::size() const {
  if (!bytes_) return 0;
  return Get<quint16>(bytes_.get()) & ~kWideOffsets;
}

size_t PackedRow::End(int index) const {
  const char* p = bytes_.get();
  if (Get<quint16>(p) & kWideOffsets) return Get<quint32>(p + 2 + 4 * static_cast<size_t>(index));
  return Get<quint16>(p + 2 + 2 * static_cast<size_t>(index));
}

size_t PackedRow::Begin(int index) const {
  if (index > 0) return End(index - 1);
  const size_t width = (Get<quint16>(bytes_.get()) & kWideOffsets) ? 4 : 2;
  return 2 + width * static_cast<size_t>(size());
}

size_t PackedRow::ByteSize() const { return size() == 0 ? Begin(0) : End(size() - 1); }

QVariant PackedRow::at(int index) const {
  if (index < 0 || index >= size()) return QVariant();
  const size_t begin = Begin(index);
  return Decode(bytes_.get() + begin, End(index) - begin);
}

QVariantList PackedRow::Unpacked() const {
  QVariantList values;
  values.reserve(size());
  for (int i = 0; i < size(); ++i) values.append(at(i));
  return values;
}

}  // namespace platform::dataset
