/*
 * Packs a row of QVariant values into one heap block and reads single values back without
 * unpacking the rest. The block starts with a 16-bit count whose top bit selects 2- or 4-byte
 * offsets. One end offset per value follows, then the values, each a one-byte Tag followed by its
 * payload. Builder::Add appends tagged values to a reusable buffer and records where each ends;
 * Finish copies header and payload into a new PackedRow and empties the builder. Begin and End
 * locate a value and Decode turns its bytes back into a QVariant; copying a row duplicates the
 * whole block.
 */
#include "platform/dataset/packed_row.h"

#include <QDataStream>
#include <QDateTime>
#include <QIODevice>
#include <cstring>
#include <algorithm>

#include "platform/text/cp1250.h"

namespace platform::dataset {

namespace {

// Tags are stored as single bytes, so their order is part of the packed format: reordering them
// changes how existing rows decode.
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

// The top bit of the count, set when offsets are 32-bit; this leaves 15 bits for the value count.
constexpr quint16 kWideOffsets = 0x8000;

// The value a QVariant holds, without a copy.
template <typename T>
const T& As(const QVariant& v) {
  // Reads the variant's storage in place; the caller must already know that the variant's type id
  // is that of T.
  return *static_cast<const T*>(v.constData());
}

using Builder = PackedRow::Builder;

template <typename T>
void Put(char* at, T value) {
  // memcpy allows unaligned writes and reads at any position in the byte buffer.
  std::memcpy(at, &value, sizeof value);
}

template <typename T>
T Get(const char* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// A null of a type holds the type's default value: a value that differs
// from it is not null, which is quicker to see than to ask QVariant.
bool MayBeNull(const QVariant& v, int type) {
  // Only a default value can be a typed null, so a non-zero int or a valid date ends the check
  // without QVariant::isNull; other types always go on to isNull.
  switch (type) {
    case QMetaType::Int: return As<int>(v) == 0;
    case QMetaType::LongLong: return As<qlonglong>(v) == 0;
    case QMetaType::QDate: return !As<QDate>(v).isValid();
    case QMetaType::QTime: return !As<QTime>(v).isValid();
    case QMetaType::QString: return As<QString>(v).isNull();
    case QMetaType::QByteArray: return As<QByteArray>(v).isNull();
    default: return true;
  }
}

}  // namespace

void Builder::Reserve(size_t bytes) {
  // Grows to at least double the current size, so repeated growth is amortized; the 256-byte
  // minimum covers small rows.
  payload_.resize(std::max({payload_.size() * 2, bytes, size_t{256}}));
}

void Builder::Add(const QVariant& v, bool textField, bool mayBeTypedNull) {
  // Writes the tag and then the value's bytes in native order; the type of value fixes the payload
  // width, as with qint32 for int and qint64 for long long.
  const auto tagged = [this](Tag tag, auto value) {
    char* at = Grow(1 + sizeof value);
    at[0] = static_cast<char>(tag);
    Put(at + 1, value);
  };
  const auto tagAndBytes = [this](Tag tag, const void* bytes, size_t size) {
    char* at = Grow(1 + size);
    at[0] = static_cast<char>(tag);
    if (size > 0) std::memcpy(at + 1, bytes, size);
  };
  // Records where the value just written ends, relative to the payload start; Finish turns this
  // into an absolute offset.
  const auto finish = [this] { ends_.push_back(used_); };
  // The type's id is read inline; 0 is the invalid variant.
  const int type = v.typeId();
  // An invalid variant is a lone tag byte.
  if (type == QMetaType::UnknownType) {
    *Grow(1) = static_cast<char>(kInvalid);
    return finish();
  }
  // A typed null keeps only the metatype id and decodes to a null variant of the same type.
  if (mayBeTypedNull && MayBeNull(v, type) && v.isNull()) {
    tagged(kTypedNull, static_cast<qint32>(type));
    return finish();
  }
  switch (type) {
    case QMetaType::Int:
      tagged(kInt, static_cast<qint32>(As<int>(v)));
      return finish();
    case QMetaType::LongLong:
      tagged(kLongLong, static_cast<qint64>(As<qlonglong>(v)));
      return finish();
    case QMetaType::Double:
      tagged(kDouble, As<double>(v));
      return finish();
    case QMetaType::Bool:
      tagged(kBool, static_cast<quint8>(As<bool>(v)));
      return finish();
    case QMetaType::QDate:
      tagged(kDate, static_cast<qint64>(As<QDate>(v).toJulianDay()));
      return finish();
    case QMetaType::QTime: {
      const QTime t = As<QTime>(v);
      // An invalid time has no tag of its own and falls through to the streamed form below.
      if (!t.isValid()) break;
      tagged(kTime, static_cast<qint32>(t.msecsSinceStartOfDay()));
      return finish();
    }
    case QMetaType::QDateTime: {
      const QDateTime& dt = As<QDateTime>(v);
      // Only UTC and local times fit the fixed 13-byte form (tag, 8-byte Julian day, 4-byte
      // msecs); other time specs and invalid values are streamed.
      if (!dt.isValid() || (dt.timeSpec() != Qt::UTC && dt.timeSpec() != Qt::LocalTime)) break;
      char* at = Grow(1 + 8 + 4);
      at[0] = static_cast<char>(dt.timeSpec() == Qt::UTC ? kDateTimeUtc : kDateTimeLocal);
      Put<qint64>(at + 1, dt.date().toJulianDay());
      Put<qint32>(at + 9, dt.time().msecsSinceStartOfDay());
      return finish();
    }
    case QMetaType::QString: {
      const QString& s = As<QString>(v);
      if (s.isNull()) {
        *Grow(1) = static_cast<char>(kNullString);
        return finish();
      }
      // ASCII text is its own UTF-8, one byte a character: copied while
      // checked, and taken back at the first other character.
      const size_t size = static_cast<size_t>(s.size());
      // For example, "abc" takes 4 bytes: the tag, then a, b and c, and needs no conversion.
      char* at = Grow(1 + size);
      at[0] = static_cast<char>(kUtf8String);
      const QChar* from = s.unicode();
      size_t ascii = 0;
      while (ascii < size && from[ascii].unicode() < 0x80) {
        at[1 + ascii] = static_cast<char>(from[ascii].unicode());
        ++ascii;
      }
      if (ascii == size) return finish();
      // At the first non-ASCII character, the reserved bytes are given back by rewinding used_,
      // and the string is written again in full.
      used_ -= 1 + size;
      if (s.isValidUtf16()) {
        const QByteArray utf8 = s.toUtf8();
        tagAndBytes(kUtf8String, utf8.constData(), static_cast<size_t>(utf8.size()));
        return finish();
      }
      // Lone surrogates cannot go through UTF-8, so the raw 16-bit units are stored, 2 bytes each.
      tagAndBytes(kUtf16String, s.utf16(), static_cast<size_t>(s.size()) * 2);
      return finish();
    }
    case QMetaType::QByteArray: {
      const QByteArray& b = As<QByteArray>(v);
      // In a text field, the bytes are stored as CP1250 text and decode to a QString through
      // FromCp1250.
      if (textField) {
        tagAndBytes(kCp1250Text, b.constData(), static_cast<size_t>(b.size()));
        return finish();
      }
      if (b.isNull()) {
        *Grow(1) = static_cast<char>(kNullBytes);
        return finish();
      }
      tagAndBytes(kBytes, b.constData(), static_cast<size_t>(b.size()));
      return finish();
    }
    default:
      break;
  }
  // Every other value is written with QDataStream's QVariant operator and stored as an opaque byte
  // run.
  QByteArray streamed;
  QDataStream stream(&streamed, QIODevice::WriteOnly);
  stream << v;
  tagAndBytes(kStreamed, streamed.constData(), static_cast<size_t>(streamed.size()));
  finish();
}

PackedRow Builder::Finish() {
  const size_t count = ends_.size();
  // Offsets stay 16-bit while the whole block fits in 0xFFFF bytes. For example, 3 values in 100
  // payload bytes give 100 + 2 + 6 = 108, so 2-byte offsets and an 8-byte header.
  const bool wide = used_ + 2 + 2 * count > 0xFFFF;
  const size_t width = wide ? 4 : 2;
  const size_t head = 2 + width * count;
  PackedRow row;
  row.bytes_ = std::make_unique_for_overwrite<char[]>(head + used_);
  char* bytes = row.bytes_.get();
  // The count shares its 16 bits with the kWideOffsets flag.
  Put<quint16>(bytes, static_cast<quint16>(count) | (wide ? kWideOffsets : 0));
  for (size_t i = 0; i < count; ++i) {
    const size_t end = head + ends_[i];
    if (wide) Put<quint32>(bytes + 2 + 4 * i, static_cast<quint32>(end));
    else Put<quint16>(bytes + 2 + 2 * i, static_cast<quint16>(end));
  }
  if (used_ > 0) std::memcpy(bytes + head, payload_.data(), used_);
  // The builder is emptied here, but it keeps its payload capacity for the next row.
  used_ = 0;
  ends_.clear();
  return row;
}

namespace {

// size includes the tag byte, so length is the payload length alone.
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
      // length / 2 is the number of 16-bit units that the kUtf16String branch wrote.
      return QVariant(QString(reinterpret_cast<const QChar*>(data), length / 2));
    case kCp1250Text: return QVariant(text::FromCp1250(QByteArray(data, length)));
    case kNullBytes: return QVariant(QByteArray());
    case kBytes: return QVariant(QByteArray(data, length));
    case kStreamed: {
      QVariant v;
      // fromRawData reads the packed bytes without copying them; they outlive the stream, which
      // ends within this branch.
      QDataStream stream(QByteArray::fromRawData(data, length));
      stream >> v;
      return v;
    }
  }
  // An unknown tag byte decodes to an invalid variant.
  return QVariant();
}

}  // namespace

PackedRow::PackedRow(const QVariantList& values, const std::vector<bool>& textFields) {
  // Rows are packed one after another: the builder keeps its buffers.
  thread_local Builder builder;
  for (qsizetype i = 0; i < values.size(); ++i) {
    const size_t field = static_cast<size_t>(i);
    // When textFields is shorter than values, the remaining fields are treated as non-text.
    builder.Add(values.at(i), field < textFields.size() && textFields[field]);
  }
  *this = builder.Finish();
}

PackedRow::PackedRow(const PackedRow& other) { *this = other; }

PackedRow& PackedRow::operator=(const PackedRow& other) {
  if (this == &other) return *this;
  // Copying a row that has no block leaves this row without one as well.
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
  // The wide flag is masked off; a row without a block has 0 values.
  return Get<quint16>(bytes_.get()) & ~kWideOffsets;
}

size_t PackedRow::End(int index) const {
  const char* p = bytes_.get();
  // End offsets are absolute within the block; each is read from the 2- or 4-byte entry at 2 +
  // width * index.
  if (Get<quint16>(p) & kWideOffsets) return Get<quint32>(p + 2 + 4 * static_cast<size_t>(index));
  return Get<quint16>(p + 2 + 2 * static_cast<size_t>(index));
}

size_t PackedRow::Begin(int index) const {
  // A value starts where the previous one ends, and the first starts right after the header: with
  // 3 narrow offsets, at byte 8.
  if (index > 0) return End(index - 1);
  const size_t width = (Get<quint16>(bytes_.get()) & kWideOffsets) ? 4 : 2;
  return 2 + width * static_cast<size_t>(size());
}

// The last end offset is the total length; with no values, the header alone.
size_t PackedRow::ByteSize() const { return size() == 0 ? Begin(0) : End(size() - 1); }

QVariant PackedRow::at(int index) const {
  // An index out of range gives an invalid variant, just like a stored kInvalid.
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
