#include "platform/datapacket/datapacket.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "platform/datapacket/packet_dataset.h"
#include "platform/dataset/dataset.h"
#include "platform/text/cp1250.h"

using namespace platform::datapacket;

namespace {

// The packet framing the Windows system writes around fields and rows.
QByteArray Windows(const QByteArray& fields, const QByteArray& rows,
                   const QByteArray& declaration = "<?xml version=\"1.0\" standalone=\"yes\"?>") {
  return declaration + "  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>" + fields +
         "</FIELDS><PARAMS/></METADATA><ROWDATA>" + rows + "</ROWDATA></DATAPACKET>";
}

const QByteArray kHourlyFields =
    "<FIELD attrname=\"HARMON_GODZIN_ID\" fieldtype=\"i4\" required=\"true\"/>"
    "<FIELD attrname=\"HG_NUMER\" fieldtype=\"i4\"/><FIELD attrname=\"HG_GRUPA\" fieldtype=\"i4\"/>"
    "<FIELD attrname=\"HG_NAZWA\" fieldtype=\"string\" WIDTH=\"100\"/>"
    "<FIELD attrname=\"HARMON_GODZIN_PKTY_ID\" fieldtype=\"i4\"/>"
    "<FIELD attrname=\"HGP_HARMONOGRAMID\" fieldtype=\"i4\"/>"
    "<FIELD attrname=\"HGP_AKTYWNY\" fieldtype=\"i2\"/>"
    "<FIELD attrname=\"HGP_NUMERPUNKTU\" fieldtype=\"i4\"/>"
    "<FIELD attrname=\"HGP_DZIEN\" fieldtype=\"i4\"/><FIELD attrname=\"HGP_CZAS\" fieldtype=\"time\"/>"
    "<FIELD attrname=\"HGP_TOLERANCJA\" fieldtype=\"i4\"/><FIELD attrname=\"HGP_OSOBA\" fieldtype=\"i4\"/>";

const QString kPolish = QString::fromUtf8("Obchód źródła łąk");

struct ReadCase {
  const char* name;
  QByteArray bytes;
  bool ok;
  std::function<void(const Packet&)> check;  // for packets that read
};

std::vector<ReadCase> ReadCases() {
  const QByteArray ansiName = platform::text::ToCp1250(kPolish);
  return {
      {"windows ANSI packet, undeclared cp1250, a schedule without entries",
       Windows(kHourlyFields,
               "<ROW HARMON_GODZIN_ID=\"7\" HG_NUMER=\"1\" HG_GRUPA=\"3\" HG_NAZWA=\"" + ansiName +
                   "\" HARMON_GODZIN_PKTY_ID=\"11\" HGP_HARMONOGRAMID=\"7\" HGP_AKTYWNY=\"1\" "
                   "HGP_NUMERPUNKTU=\"40\" HGP_DZIEN=\"33\" HGP_CZAS=\"14:30:00000\" "
                   "HGP_TOLERANCJA=\"10\" HGP_OSOBA=\"0\"/>"
                   "<ROW HARMON_GODZIN_ID=\"8\" HG_NUMER=\"2\" HG_GRUPA=\"3\" HG_NAZWA=\"Pusty\"/>"),
       true,
       [](const Packet& p) {
         ASSERT_EQ(p.fields.size(), 12u);
         EXPECT_EQ(p.fields[3].type, FieldType::String);
         EXPECT_EQ(p.fields[3].width, 100);
         EXPECT_TRUE(p.fields[0].required);
         EXPECT_EQ(p.fields[6].type, FieldType::Int2);
         ASSERT_EQ(p.rows.size(), 2u);
         EXPECT_EQ(p.Value(0, "HG_NAZWA").toString(), kPolish);
         EXPECT_EQ(p.Value(0, "hgp_czas").toTime(), QTime(14, 30));
         EXPECT_EQ(p.Value(0, "HGP_DZIEN").toInt(), 33);
         EXPECT_TRUE(p.Value(1, "HARMON_GODZIN_PKTY_ID").isNull());
         EXPECT_TRUE(p.Value(1, "HGP_CZAS").isNull());
         EXPECT_FALSE(p.Value(1, "NO_SUCH_FIELD").isValid());
       }},
      {"declared UTF-8",
       Windows("<FIELD attrname=\"N\" fieldtype=\"string\" WIDTH=\"30\"/>",
               "<ROW N=\"" + kPolish.toUtf8() + "\"/>",
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"),
       true, [](const Packet& p) { EXPECT_EQ(p.Value(0, "N").toString(), kPolish); }},
      {"undeclared bytes that are UTF-8",
       Windows("<FIELD attrname=\"N\" fieldtype=\"string\" WIDTH=\"30\"/>",
               "<ROW N=\"" + kPolish.toUtf8() + "\"/>"),
       true, [](const Packet& p) { EXPECT_EQ(p.Value(0, "N").toString(), kPolish); }},
      {"declared windows-1250",
       Windows("<FIELD attrname=\"N\" fieldtype=\"string\" WIDTH=\"30\"/>",
               "<ROW N=\"" + ansiName + "\"/>",
               "<?xml version=\"1.0\" encoding=\"windows-1250\"?>"),
       true, [](const Packet& p) { EXPECT_EQ(p.Value(0, "N").toString(), kPolish); }},
      {"UTF-8 with a byte order mark and character references",
       "\xEF\xBB\xBF" + Windows("<FIELD attrname=\"N\" fieldtype=\"string\" WIDTH=\"30\"/>",
                                "<ROW N=\"a&amp;b&#322;&#13;&#10;&quot;\"/>"),
       true,
       [](const Packet& p) {
         EXPECT_EQ(p.Value(0, "N").toString(), QString::fromUtf8("a&bł\r\n\""));
       }},
      {"every field type",
       Windows("<FIELD attrname=\"A\" fieldtype=\"i1\"/><FIELD attrname=\"B\" fieldtype=\"i2\"/>"
               "<FIELD attrname=\"C\" fieldtype=\"i4\"/><FIELD attrname=\"D\" fieldtype=\"i8\"/>"
               "<FIELD attrname=\"E\" fieldtype=\"ui1\"/><FIELD attrname=\"F\" fieldtype=\"ui2\"/>"
               "<FIELD attrname=\"G\" fieldtype=\"ui4\"/><FIELD attrname=\"H\" fieldtype=\"r8\"/>"
               "<FIELD attrname=\"I\" fieldtype=\"fixed\"/>"
               "<FIELD attrname=\"J\" fieldtype=\"string.uni\" WIDTH=\"40\"/>"
               "<FIELD attrname=\"K\" fieldtype=\"boolean\"/><FIELD attrname=\"L\" fieldtype=\"date\"/>"
               "<FIELD attrname=\"M\" fieldtype=\"dateTime\"/>"
               "<FIELD attrname=\"N\" fieldtype=\"string\" WIDTH=\"20\" readonly=\"true\"/>",
               "<ROW A=\"-5\" B=\"-300\" C=\"2000000000\" D=\"9000000000\" E=\"255\" F=\"65535\" "
               "G=\"4000000000\" H=\"1.5E3\" I=\"12.25\" J=\"x\" K=\"TRUE\" L=\"20240229\" "
               "M=\"20240229T23:59:58123\" N=\"\"/>"),
       true,
       [](const Packet& p) {
         EXPECT_EQ(p.Value(0, "A"), QVariant(-5));
         EXPECT_EQ(p.Value(0, "B"), QVariant(-300));
         EXPECT_EQ(p.Value(0, "C"), QVariant(2000000000));
         EXPECT_EQ(p.Value(0, "D"), QVariant(qlonglong(9000000000LL)));
         EXPECT_EQ(p.Value(0, "E"), QVariant(255));
         EXPECT_EQ(p.Value(0, "F"), QVariant(65535));
         EXPECT_EQ(p.Value(0, "G"), QVariant(qlonglong(4000000000LL)));
         EXPECT_DOUBLE_EQ(p.Value(0, "H").toDouble(), 1500.0);
         EXPECT_DOUBLE_EQ(p.Value(0, "I").toDouble(), 12.25);
         EXPECT_EQ(p.Value(0, "J").toString(), "x");
         EXPECT_EQ(p.Value(0, "K"), QVariant(true));
         EXPECT_EQ(p.Value(0, "L").toDate(), QDate(2024, 2, 29));
         EXPECT_EQ(p.Value(0, "M").toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 123)));
         // An empty text is a value, not null.
         EXPECT_FALSE(p.Value(0, "N").isNull());
         EXPECT_TRUE(p.fields[13].readOnly);
       }},
      {"empty values of non-text fields are null",
       Windows("<FIELD attrname=\"C\" fieldtype=\"i4\"/><FIELD attrname=\"T\" fieldtype=\"time\"/>",
               "<ROW C=\"\" T=\"\"/>"),
       true,
       [](const Packet& p) {
         EXPECT_TRUE(p.Value(0, "C").isNull());
         EXPECT_TRUE(p.Value(0, "T").isNull());
       }},
      {"no rows", Windows(kHourlyFields, ""), true,
       [](const Packet& p) { EXPECT_TRUE(p.rows.empty()); }},
      {"a change log is applied",
       Windows("<FIELD attrname=\"K\" fieldtype=\"i4\"/><FIELD attrname=\"N\" fieldtype=\"string\" WIDTH=\"9\"/>",
               "<ROW RowState=\"4\" K=\"1\" N=\"a\"/><ROW RowState=\"2\" K=\"2\" N=\"b\"/>"
               "<ROW RowState=\"1\" K=\"3\" N=\"c\"/><ROW RowState=\"8\" N=\"d\"/>"),
       true,
       [](const Packet& p) {
         ASSERT_EQ(p.rows.size(), 2u);
         EXPECT_EQ(p.Value(0, "N").toString(), "a");
         EXPECT_EQ(p.Value(1, "K").toInt(), 3);
         EXPECT_EQ(p.Value(1, "N").toString(), "d");
       }},
      {"truncated file", Windows(kHourlyFields, "<ROW HARMON_GODZIN_ID=\"7\"/>").left(300), false, {}},
      {"cut before its last end tag", Windows(kHourlyFields, "<ROW HARMON_GODZIN_ID=\"7\"/>").chopped(14),
       false, {}},
      {"a file of another structure",
       "<?xml version=\"1.0\"?><HARM_ALL><ROW HG_NUMER=\"1\"/></HARM_ALL>", false, {}},
      {"text that is not XML", "HARM_ALL\r\n1;2;3\r\n", false, {}},
      {"an empty file", "", false, {}},
      {"a packet without fields",
       "<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><ROWDATA/></DATAPACKET>", false, {}},
      {"a packet without rows",
       "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"i4\"/>"
       "</FIELDS></METADATA></DATAPACKET>",
       false, {}},
      {"a field type the program does not read",
       Windows("<FIELD attrname=\"B\" fieldtype=\"bin.hex\" SUBTYPE=\"Binary\"/>", ""), false, {}},
      {"a value that is not of its type",
       Windows("<FIELD attrname=\"C\" fieldtype=\"i2\"/>", "<ROW C=\"40000\"/>"), false, {}},
      {"a time that is not one",
       Windows("<FIELD attrname=\"T\" fieldtype=\"time\"/>", "<ROW T=\"25:00:00000\"/>"), false, {}},
      {"a required field without a value", Windows(kHourlyFields, "<ROW HG_NUMER=\"1\"/>"), false, {}},
      {"an encoding the program does not read",
       Windows("<FIELD attrname=\"N\" fieldtype=\"string\"/>", "",
               "<?xml version=\"1.0\" encoding=\"koi8-r\"?>"),
       false, {}},
  };
}

TEST(DataPacket, ReadsThePacketsOfTheTable) {
  for (const ReadCase& c : ReadCases()) {
    SCOPED_TRACE(c.name);
    Packet packet;
    packet.fields.push_back({"UNTOUCHED", FieldType::Int4});
    QString error;
    const bool ok = ReadPacket(c.bytes, &packet, &error);
    ASSERT_EQ(ok, c.ok) << error.toStdString();
    if (ok) {
      EXPECT_TRUE(error.isEmpty());
      c.check(packet);
    } else {
      EXPECT_FALSE(error.isEmpty());
      // A refused packet leaves the caller's packet as it was.
      ASSERT_EQ(packet.fields.size(), 1u);
      EXPECT_EQ(packet.fields[0].name, "UNTOUCHED");
    }
  }
}

TEST(DataPacket, RefusesAPacketWithoutAFieldTheCallerNeeds) {
  const QByteArray bytes =
      Windows("<FIELD attrname=\"HW_PUNKTWYP\" fieldtype=\"i4\"/>", "<ROW HW_PUNKTWYP=\"40\"/>");
  Packet packet;
  QString error;
  EXPECT_FALSE(ReadPacketWithFields(bytes, {"HW_PUNKTWYP", "HWP_CZAS"}, &packet, &error));
  EXPECT_TRUE(error.contains("HWP_CZAS"));
  EXPECT_TRUE(ReadPacketWithFields(bytes, {"hw_punktwyp"}, &packet, &error));
  EXPECT_EQ(packet.rows.size(), 1u);
}

Packet AllTypesPacket() {
  Packet p;
  p.fields = {{"I2", FieldType::Int2},
              {"I4", FieldType::Int4, 0, true},
              {"I8", FieldType::Int8},
              {"R8", FieldType::Float8},
              {"S", FieldType::String, 100},
              {"B", FieldType::Boolean},
              {"D", FieldType::Date},
              {"T", FieldType::Time},
              {"DT", FieldType::DateTime},
              {"CALC", FieldType::String, 20, false, true}};
  p.rows.push_back({7, 1, qlonglong(1) << 40, 2.5, kPolish + QString::fromUtf8(" <&> \"x\"\r\n€"),
                    true, QDate(2026, 12, 16), QTime(23, 59, 30), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6)),
                    QString::fromUtf8("Poniedziałek")});
  p.rows.push_back({QVariant(), 2, QVariant(), QVariant(), QString(""), false, QVariant(), QTime(0, 0),
                    QVariant(), QVariant()});
  return p;
}

TEST(DataPacket, WhatItWritesReadsBackToTheSameRows) {
  const Packet written = AllTypesPacket();
  const QByteArray bytes = WritePacket(written);
  for (const char c : bytes) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "ASCII only";
  EXPECT_TRUE(bytes.contains("<FIELD attrname=\"S\" fieldtype=\"string\" WIDTH=\"100\"/>"));
  EXPECT_TRUE(bytes.contains("<FIELD attrname=\"I4\" fieldtype=\"i4\" required=\"true\"/>"));
  EXPECT_TRUE(bytes.contains("T=\"23:59:30000\""));
  EXPECT_TRUE(bytes.contains("D=\"20261216\""));

  Packet read;
  QString error;
  ASSERT_TRUE(ReadPacket(bytes, &read, &error)) << error.toStdString();
  ASSERT_EQ(read.fields.size(), written.fields.size());
  for (size_t i = 0; i < written.fields.size(); ++i) {
    EXPECT_EQ(read.fields[i].name, written.fields[i].name);
    EXPECT_EQ(read.fields[i].type, written.fields[i].type);
    EXPECT_EQ(read.fields[i].width, written.fields[i].width);
    EXPECT_EQ(read.fields[i].required, written.fields[i].required);
    EXPECT_EQ(read.fields[i].readOnly, written.fields[i].readOnly);
  }
  ASSERT_EQ(read.rows.size(), written.rows.size());
  for (size_t r = 0; r < written.rows.size(); ++r)
    for (int i = 0; i < written.rows[r].size(); ++i) {
      SCOPED_TRACE(written.fields[i].name.toStdString());
      EXPECT_EQ(read.rows[r][i].isNull(), written.rows[r][i].isNull());
      if (!written.rows[r][i].isNull()) {
        EXPECT_EQ(read.rows[r][i], written.rows[r][i]);
      }
    }
}

TEST(DataPacket, FilesAreSavedWholeAndLoaded) {
  QTemporaryDir dir;
  const QString path = dir.filePath("harmonogramy.xml");
  QString error;
  ASSERT_TRUE(SavePacketFile(path, AllTypesPacket(), &error)) << error.toStdString();
  Packet read;
  ASSERT_TRUE(LoadPacketFile(path, &read, &error));
  EXPECT_EQ(read.rows.size(), 2u);
  EXPECT_FALSE(LoadPacketFile(dir.filePath("missing.xml"), &read, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(SavePacketFile(dir.filePath("no/such/folder/x.xml"), AllTypesPacket(), &error));
}

TEST(DataPacket, ATableFromAPacketGivesTheSamePacketBack) {
  const Packet packet = AllTypesPacket();
  auto table = TableFromPacket(packet, "dsImport");
  ASSERT_EQ(table->RecordCount(), 2);
  EXPECT_EQ(table->CurrentRow(), 0);
  EXPECT_EQ(table->FieldByName("s").AsString(), packet.rows[0][4].toString());
  EXPECT_TRUE(table->FieldByName("I2").IsNull() == false);
  table->Next();
  EXPECT_TRUE(table->FieldByName("I2").IsNull());
  EXPECT_EQ(table->FieldByName("T").AsTime(), QTime(0, 0));

  // Fields the table lacks are null; the order is the packet's, not the table's.
  std::vector<Field> fields = packet.fields;
  std::swap(fields[0], fields[1]);
  fields.push_back({"MISSING", FieldType::Int4});
  const Packet back = PacketFromDataset(*table, fields);
  ASSERT_EQ(back.rows.size(), 2u);
  EXPECT_EQ(back.Value(0, "I4"), QVariant(1));
  EXPECT_EQ(back.rows[0][0], QVariant(1));
  EXPECT_EQ(back.Value(0, "S"), packet.rows[0][4]);
  EXPECT_EQ(back.Value(0, "DT"), packet.rows[0][8]);
  EXPECT_TRUE(back.Value(1, "MISSING").isNull());
  EXPECT_EQ(table->CurrentRow(), 1);
}

}  // namespace
