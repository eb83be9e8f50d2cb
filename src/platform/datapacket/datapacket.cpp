#include "platform/datapacket/datapacket.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTime>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <limits>
#include <optional>

#include "platform/ini/atomic_write.h"
#include "platform/text/cp1250.h"

namespace platform::datapacket {

namespace {

struct TypeName {
  FieldType type;
  const char* name;
};

constexpr TypeName kTypeNames[] = {
    {FieldType::Int1, "i1"},         {FieldType::Int2, "i2"},
    {FieldType::Int4, "i4"},         {FieldType::Int8, "i8"},
    {FieldType::UInt1, "ui1"},       {FieldType::UInt2, "ui2"},
    {FieldType::UInt4, "ui4"},       {FieldType::Float8, "r8"},
    {FieldType::Fixed, "fixed"},     {FieldType::String, "string"},
    {FieldType::WideString, "string.uni"}, {FieldType::Boolean, "boolean"},
    {FieldType::Date, "date"},       {FieldType::Time, "time"},
    {FieldType::DateTime, "dateTime"},
};

std::optional<FieldType> TypeOfName(const QString& name) {
  for (const TypeName& t : kTypeNames)
    if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0) return t.type;
  if (name.compare(QLatin1String("SQLdateTime"), Qt::CaseInsensitive) == 0)
    return FieldType::DateTime;
  return std::nullopt;
}

// Row states of the change log (bits).
constexpr int kRowDeleted = 2;
constexpr int kRowModified = 8;

void SetError(QString* error, const QString& text) {
  if (error) *error = text;
}

// --- Encoding ---------------------------------------------------------------------

// The encoding named by the XML declaration at the start of bytes (which is
// ASCII in every encoding read here but UTF-16), "" when there is none.
QString DeclaredEncoding(const QByteArray& bytes) {
  if (!bytes.startsWith("<?xml")) return QString();
  const qsizetype end = bytes.indexOf("?>");
  if (end < 0) return QString();
  static const QRegularExpression kEncoding(
      QStringLiteral("encoding\\s*=\\s*[\"']([A-Za-z0-9._:-]+)[\"']"));
  const QRegularExpressionMatch m = kEncoding.match(QString::fromLatin1(bytes.left(end)));
  return m.hasMatch() ? m.captured(1) : QString();
}

bool IsValidUtf8(const QByteArray& bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decoder.decode(bytes);
  return !decoder.hasError();
}

std::optional<QString> DecodeWith(QStringDecoder::Encoding encoding, const QByteArray& bytes) {
  QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
  QString text = decoder.decode(bytes);
  if (decoder.hasError()) return std::nullopt;
  return text;
}

// The packet's text, or nullopt with the reason.
std::optional<QString> DecodePacket(const QByteArray& bytes, QString* error) {
  if (bytes.startsWith("\xEF\xBB\xBF")) {
    auto text = DecodeWith(QStringDecoder::Utf8, bytes.mid(3));
    if (!text) SetError(error, QStringLiteral("The packet is not valid UTF-8."));
    return text;
  }
  if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
    auto text = DecodeWith(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                         : QStringDecoder::Utf16BE,
                           bytes.mid(2));
    if (!text) SetError(error, QStringLiteral("The packet is not valid UTF-16."));
    return text;
  }
  const QString declared = DeclaredEncoding(bytes).toLower();
  if (declared.isEmpty()) {
    if (IsValidUtf8(bytes)) return QString::fromUtf8(bytes);
    return text::FromCp1250(bytes);
  }
  if (declared == QLatin1String("utf-8") || declared == QLatin1String("utf8")) {
    auto text = DecodeWith(QStringDecoder::Utf8, bytes);
    if (!text) SetError(error, QStringLiteral("The packet is not valid UTF-8."));
    return text;
  }
  if (declared == QLatin1String("windows-1250") || declared == QLatin1String("cp1250") ||
      declared == QLatin1String("x-cp1250"))
    return text::FromCp1250(bytes);
  if (declared == QLatin1String("iso-8859-1") || declared == QLatin1String("latin1") ||
      declared == QLatin1String("us-ascii"))
    return QString::fromLatin1(bytes);
  SetError(error, QStringLiteral("The packet's encoding \"%1\" is not supported.").arg(declared));
  return std::nullopt;
}

// --- Values -------------------------------------------------------------------------

std::optional<QTime> ParseTime(const QString& text) {
  static const QRegularExpression kTime(
      QStringLiteral("^(\\d{2}):(\\d{2}):(\\d{2})(?:\\.?(\\d{1,3}))?$"));
  const QRegularExpressionMatch m = kTime.match(text);
  if (!m.hasMatch()) return std::nullopt;
  QString millis = m.captured(4);
  while (!millis.isEmpty() && millis.size() < 3) millis.append(QLatin1Char('0'));
  const QTime time(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                   millis.isEmpty() ? 0 : millis.toInt());
  if (!time.isValid()) return std::nullopt;
  return time;
}

std::optional<QDate> ParseDate(const QString& text) {
  QDate date = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
  if (!date.isValid()) date = QDate::fromString(text, Qt::ISODate);
  if (!date.isValid()) return std::nullopt;
  return date;
}

std::optional<QVariant> ParseInteger(const QString& text, qlonglong low, qlonglong high,
                                     bool wide) {
  bool ok = false;
  const qlonglong value = text.trimmed().toLongLong(&ok);
  if (!ok || value < low || value > high) return std::nullopt;
  return wide ? QVariant(value) : QVariant(static_cast<int>(value));
}

// The value of an attribute for a field of that type; nullopt when the text
// is not a value of the type.
std::optional<QVariant> ParseValue(FieldType type, const QString& text) {
  switch (type) {
    case FieldType::Int1: return ParseInteger(text, -128, 127, false);
    case FieldType::Int2: return ParseInteger(text, -32768, 32767, false);
    case FieldType::Int4:
      return ParseInteger(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                          false);
    case FieldType::Int8:
      return ParseInteger(text, std::numeric_limits<qlonglong>::min(),
                          std::numeric_limits<qlonglong>::max(), true);
    case FieldType::UInt1: return ParseInteger(text, 0, 255, false);
    case FieldType::UInt2: return ParseInteger(text, 0, 65535, false);
    case FieldType::UInt4: return ParseInteger(text, 0, 4294967295LL, true);
    case FieldType::Float8:
    case FieldType::Fixed: {
      bool ok = false;
      const double value = text.trimmed().toDouble(&ok);
      if (!ok) return std::nullopt;
      return QVariant(value);
    }
    case FieldType::String:
    case FieldType::WideString: return QVariant(text);
    case FieldType::Boolean:
      if (text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
        return QVariant(true);
      if (text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
        return QVariant(false);
      return std::nullopt;
    case FieldType::Date: {
      auto date = ParseDate(text);
      if (!date) return std::nullopt;
      return QVariant(*date);
    }
    case FieldType::Time: {
      auto time = ParseTime(text);
      if (!time) return std::nullopt;
      return QVariant(*time);
    }
    case FieldType::DateTime: {
      const qsizetype t = text.indexOf(QLatin1Char('T'));
      if (t < 0) {
        auto date = ParseDate(text);
        if (!date) return std::nullopt;
        return QVariant(QDateTime(*date, QTime(0, 0)));
      }
      auto date = ParseDate(text.left(t));
      auto time = ParseTime(text.mid(t + 1));
      if (!date || !time) return std::nullopt;
      return QVariant(QDateTime(*date, *time));
    }
  }
  return std::nullopt;
}

QString TimeText(const QTime& time) {
  return time.toString(QStringLiteral("hh:mm:ss")) +
         QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0'));
}

// The attribute text of a value, nullopt for null or a value that does not
// fit the type.
std::optional<QString> FormatValue(FieldType type, const QVariant& value) {
  if (!value.isValid() || value.isNull()) return std::nullopt;
  switch (type) {
    case FieldType::Int1:
    case FieldType::Int2:
    case FieldType::Int4:
    case FieldType::Int8:
    case FieldType::UInt1:
    case FieldType::UInt2:
    case FieldType::UInt4: {
      bool ok = false;
      const qlonglong v = value.toLongLong(&ok);
      if (!ok) return std::nullopt;
      return QString::number(v);
    }
    case FieldType::Float8:
    case FieldType::Fixed: {
      bool ok = false;
      const double v = value.toDouble(&ok);
      if (!ok) return std::nullopt;
      return QString::number(v, 'g', 15);
    }
    case FieldType::String:
    case FieldType::WideString: return value.toString();
    case FieldType::Boolean: return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case FieldType::Date: {
      const QDate d = value.typeId() == QMetaType::QDateTime ? value.toDateTime().date()
                                                             : value.toDate();
      if (!d.isValid()) return std::nullopt;
      return d.toString(QStringLiteral("yyyyMMdd"));
    }
    case FieldType::Time: {
      const QTime t = value.typeId() == QMetaType::QDateTime ? value.toDateTime().time()
                                                             : value.toTime();
      if (!t.isValid()) return std::nullopt;
      return TimeText(t);
    }
    case FieldType::DateTime: {
      const QDateTime dt = value.typeId() == QMetaType::QDate
                               ? QDateTime(value.toDate(), QTime(0, 0))
                               : value.toDateTime();
      if (!dt.isValid()) return std::nullopt;
      return dt.date().toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('T') + TimeText(dt.time());
    }
  }
  return std::nullopt;
}

// Attribute text in ASCII: markup characters and everything beyond ASCII as
// character references. Control characters XML cannot carry become "?".
void AppendEscaped(QByteArray& out, const QString& text) {
  for (const char32_t c : text.toUcs4()) {
    switch (c) {
      case '&': out.append("&amp;"); continue;
      case '<': out.append("&lt;"); continue;
      case '>': out.append("&gt;"); continue;
      case '"': out.append("&quot;"); continue;
      case '\t':
      case '\n':
      case '\r': out.append("&#" + QByteArray::number(uint(c)) + ';'); continue;
      default: break;
    }
    if (c < 0x20 || c == 0xFFFE || c == 0xFFFF)
      out.append('?');
    else if (c < 0x80)
      out.append(char(c));
    else
      out.append("&#" + QByteArray::number(uint(c)) + ';');
  }
}

// --- Reading ------------------------------------------------------------------------

class PacketReader {
 public:
  PacketReader(const QString& text, QString* error) : xml_(text), error_(error) {}

  bool Read(Packet* packet) {
    if (!NextElement() || xml_.name() != QLatin1String("DATAPACKET"))
      return Fail(QStringLiteral("The file is not a data packet (no DATAPACKET element)."));
    bool haveFields = false;
    bool haveRows = false;
    while (NextChild()) {
      if (xml_.name() == QLatin1String("METADATA")) {
        if (!ReadMetadata(packet)) return false;
        haveFields = true;
      } else if (xml_.name() == QLatin1String("ROWDATA")) {
        if (!haveFields) return Fail(QStringLiteral("The packet's rows come before its fields."));
        if (!ReadRows(packet)) return false;
        haveRows = true;
      } else {
        xml_.skipCurrentElement();
      }
    }
    if (!Finish()) return false;
    if (!haveFields) return Fail(QStringLiteral("The packet has no METADATA."));
    if (!haveRows) return Fail(QStringLiteral("The packet has no ROWDATA."));
    return true;
  }

 private:
  bool Fail(const QString& text) {
    SetError(error_, text);
    return false;
  }

  // The document's first element.
  bool NextElement() {
    while (!xml_.atEnd()) {
      if (xml_.readNext() == QXmlStreamReader::StartElement) return true;
    }
    return false;
  }

  // The next child element of the current one; false at its end or on an error.
  bool NextChild() { return xml_.readNextStartElement(); }

  // Reads to the end of the document and reports an XML error.
  bool Finish() {
    while (!xml_.atEnd()) xml_.readNext();
    if (xml_.hasError())
      return Fail(QStringLiteral("The packet is not well-formed XML (line %1): %2")
                      .arg(xml_.lineNumber())
                      .arg(xml_.errorString()));
    return true;
  }

  bool XmlFailed() {
    if (!xml_.hasError()) return false;
    Finish();
    return true;
  }

  bool ReadMetadata(Packet* packet) {
    bool haveFields = false;
    while (NextChild()) {
      if (xml_.name() == QLatin1String("FIELDS")) {
        if (!ReadFields(packet)) return false;
        haveFields = true;
      } else {
        xml_.skipCurrentElement();
      }
    }
    if (XmlFailed()) return false;
    if (!haveFields) return Fail(QStringLiteral("The packet's METADATA has no FIELDS."));
    return true;
  }

  bool ReadFields(Packet* packet) {
    while (NextChild()) {
      if (xml_.name() != QLatin1String("FIELD")) {
        xml_.skipCurrentElement();
        continue;
      }
      const QXmlStreamAttributes a = xml_.attributes();
      Field field;
      field.name = a.value(QLatin1String("attrname")).toString();
      const QString typeName = a.value(QLatin1String("fieldtype")).toString();
      if (field.name.isEmpty()) return Fail(QStringLiteral("A FIELD of the packet has no name."));
      const auto type = TypeOfName(typeName);
      if (!type)
        return Fail(QStringLiteral("The field %1 has a type the program does not read (\"%2\").")
                        .arg(field.name, typeName));
      if (packet->FieldIndex(field.name) >= 0)
        return Fail(QStringLiteral("The field %1 appears twice.").arg(field.name));
      field.type = *type;
      field.width = a.value(QLatin1String("WIDTH")).toInt();
      field.required = a.value(QLatin1String("required")).compare(QLatin1String("true"),
                                                                   Qt::CaseInsensitive) == 0;
      field.readOnly = a.value(QLatin1String("readonly")).compare(QLatin1String("true"),
                                                                   Qt::CaseInsensitive) == 0;
      packet->fields.push_back(field);
      xml_.skipCurrentElement();
    }
    if (XmlFailed()) return false;
    if (packet->fields.empty()) return Fail(QStringLiteral("The packet declares no fields."));
    return true;
  }

  bool ReadRows(Packet* packet) {
    const int count = static_cast<int>(packet->fields.size());
    while (NextChild()) {
      if (xml_.name() != QLatin1String("ROW")) {
        xml_.skipCurrentElement();
        continue;
      }
      const QXmlStreamAttributes a = xml_.attributes();
      const int rowState = a.value(QLatin1String("RowState")).toInt();
      const bool modified = (rowState & kRowModified) != 0 && !packet->rows.empty();
      Row row = modified ? packet->rows.back() : Row();
      if (!modified) {
        row.reserve(count);
        for (int i = 0; i < count; ++i) row.append(QVariant());
      }
      for (int i = 0; i < count; ++i) {
        const Field& f = packet->fields[i];
        const QString text = a.value(f.name).toString();
        // An empty value of a field other than text reads as null.
        const bool present = a.hasAttribute(f.name) &&
                             !(text.isEmpty() && f.type != FieldType::String &&
                               f.type != FieldType::WideString);
        if (!present) {
          if (f.required && !modified && (rowState & kRowDeleted) == 0)
            return Fail(QStringLiteral("Row %1 has no value of the required field %2.")
                            .arg(packet->rows.size() + 1)
                            .arg(f.name));
          continue;
        }
        const auto value = ParseValue(f.type, text);
        if (!value)
          return Fail(QStringLiteral("Row %1: \"%2\" is not a value of the field %3 (%4).")
                          .arg(packet->rows.size() + 1)
                          .arg(text, f.name, FieldTypeName(f.type)));
        row[i] = *value;
      }
      xml_.skipCurrentElement();
      if (modified)
        packet->rows.back() = row;
      else if ((rowState & kRowDeleted) == 0)
        packet->rows.push_back(row);
    }
    return !XmlFailed();
  }

  QXmlStreamReader xml_;
  QString* error_;
};

}  // namespace

int Packet::FieldIndex(const QString& name) const {
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  return -1;
}

QVariant Packet::Value(int row, const QString& name) const {
  const int index = FieldIndex(name);
  if (index < 0 || row < 0 || row >= static_cast<int>(rows.size())) return QVariant();
  return rows[row].value(index);
}

QString Packet::MissingField(const QStringList& names) const {
  for (const QString& name : names)
    if (FieldIndex(name) < 0) return name;
  return QString();
}

QString FieldTypeName(FieldType type) {
  for (const TypeName& t : kTypeNames)
    if (t.type == type) return QLatin1String(t.name);
  return QString();
}

bool ReadPacket(const QByteArray& bytes, Packet* packet, QString* error) {
  const auto text = DecodePacket(bytes, error);
  if (!text) return false;
  Packet read;
  PacketReader reader(*text, error);
  if (!reader.Read(&read)) return false;
  *packet = std::move(read);
  return true;
}

bool ReadPacketWithFields(const QByteArray& bytes, const QStringList& fields, Packet* packet,
                          QString* error) {
  Packet read;
  if (!ReadPacket(bytes, &read, error)) return false;
  const QString missing = read.MissingField(fields);
  if (!missing.isEmpty()) {
    SetError(error, QStringLiteral("The packet has no field %1.").arg(missing));
    return false;
  }
  *packet = std::move(read);
  return true;
}

QByteArray WritePacket(const Packet& packet) {
  QByteArray out("<?xml version=\"1.0\" standalone=\"yes\"?>\r\n");
  out.append("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>");
  for (const Field& f : packet.fields) {
    out.append("<FIELD attrname=\"");
    AppendEscaped(out, f.name);
    out.append("\" fieldtype=\"").append(FieldTypeName(f.type).toLatin1()).append('"');
    if (f.readOnly) out.append(" readonly=\"true\"");
    if (f.required) out.append(" required=\"true\"");
    if ((f.type == FieldType::String || f.type == FieldType::WideString) && f.width > 0)
      out.append(" WIDTH=\"").append(QByteArray::number(f.width)).append('"');
    out.append("/>");
  }
  out.append("</FIELDS><PARAMS/></METADATA><ROWDATA>");
  for (const Row& row : packet.rows) {
    out.append("\r\n<ROW");
    for (size_t i = 0; i < packet.fields.size(); ++i) {
      const Field& f = packet.fields[i];
      const auto text = FormatValue(f.type, row.value(static_cast<int>(i)));
      if (!text) continue;
      out.append(' ');
      AppendEscaped(out, f.name);
      out.append("=\"");
      AppendEscaped(out, *text);
      out.append('"');
    }
    out.append("/>");
  }
  out.append("</ROWDATA></DATAPACKET>\r\n");
  return out;
}

bool LoadPacketFile(const QString& path, Packet* packet, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    SetError(error, QStringLiteral("%1: %2").arg(path, file.errorString()));
    return false;
  }
  return ReadPacket(file.readAll(), packet, error);
}

bool SavePacketFile(const QString& path, const Packet& packet, QString* error) {
  return ini::WriteFileAtomically(path, WritePacket(packet), error);
}

}  // namespace platform::datapacket
