#pragma once
// XML data packets of the client-dataset framework, the files in which
// conditions and hourly and loan schedules travel between installations:
//
//   <?xml version="1.0" standalone="yes"?>
//   <DATAPACKET Version="2.0"><METADATA><FIELDS>
//     <FIELD attrname="HG_NAZWA" fieldtype="string" WIDTH="100"/> ...
//   </FIELDS><PARAMS/></METADATA>
//   <ROWDATA><ROW HG_NAZWA="..." HGP_CZAS="14:30:00000"/> ...</ROWDATA>
//   </DATAPACKET>
//
// A row holds one attribute per field that has a value; a field with no
// attribute is null. Values: integers in decimal, floats with ".", booleans
// "TRUE"/"FALSE", dates "yyyymmdd", times "hh:mm:ss" followed by three
// digits of milliseconds, date and time "yyyymmddThh:mm:ssmmm".
//
// Reading takes the packets the Windows system writes: the encoding as the
// XML declaration names it (UTF-8, UTF-16, windows-1250, ISO-8859-1/2); a
// packet that names none is UTF-8 when its bytes are valid UTF-8 and cp1250
// otherwise (the ANSI form). A change log left in the packet is applied:
// deleted rows are dropped and a modified row's values replace those of the
// original before it. Writing gives the same framing with no change log, in
// ASCII with every other character as a character reference, which every
// reader takes whatever encoding it assumes.
//
// Errors: a packet that cannot be read is refused whole (false and the
// reason in *error); nothing is half read.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace platform::datapacket {

// The field types of a packet, with their names in the FIELD element.
enum class FieldType {
  Int1,      // "i1"
  Int2,      // "i2"
  Int4,      // "i4"
  Int8,      // "i8"
  UInt1,     // "ui1"
  UInt2,     // "ui2"
  UInt4,     // "ui4"
  Float8,    // "r8"
  Fixed,     // "fixed" (decimal, read as a double)
  String,    // "string", WIDTH characters
  WideString,  // "string.uni", WIDTH bytes (two per character)
  Boolean,   // "boolean"
  Date,      // "date"
  Time,      // "time"
  DateTime,  // "dateTime" (also read: "SQLdateTime")
};

struct Field {
  QString name;
  FieldType type = FieldType::Int4;
  int width = 0;  // strings: the declared width
  bool required = false;
  bool readOnly = false;
};

// Values of a row, one per field in field order: int (the integer types up
// to four bytes), qlonglong (i8, ui4), double, QString, bool, QDate, QTime,
// QDateTime; a null QVariant for a field without a value.
using Row = QVariantList;

struct Packet {
  std::vector<Field> fields;
  std::vector<Row> rows;

  // Index of a field by name, without regard to case; -1 when there is none.
  int FieldIndex(const QString& name) const;
  // The value of a field in a row; an invalid QVariant for an unknown field.
  QVariant Value(int row, const QString& name) const;
  // The first of names that the packet lacks, "" when it has them all.
  QString MissingField(const QStringList& names) const;
};

// The type's name in a FIELD element ("i4", "string", ...).
QString FieldTypeName(FieldType type);

// Reads a packet; false with the reason in *error when bytes are not one.
bool ReadPacket(const QByteArray& bytes, Packet* packet, QString* error = nullptr);
// Reads a packet that must hold the fields named (as ReadPacket, and false
// naming the first missing field).
bool ReadPacketWithFields(const QByteArray& bytes, const QStringList& fields, Packet* packet,
                          QString* error = nullptr);

// The packet as XML. Values are written in the form of their field's type;
// a value that does not fit it (text in an integer field) is written null.
QByteArray WritePacket(const Packet& packet);

// File forms of the two: reading fails on a file that cannot be read;
// saving replaces the file whole or leaves it as it was.
bool LoadPacketFile(const QString& path, Packet* packet, QString* error = nullptr);
bool SavePacketFile(const QString& path, const Packet& packet, QString* error = nullptr);

}  // namespace platform::datapacket
