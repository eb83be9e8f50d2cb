// The events file: its lines as the read-out writes them, and the import of
// such files into KARTA against a real database.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "data/events_csv.h"
#include "platform/text/cp1250.h"
#include "support/data_module_fixture.h"

using Status = data::EventsImportResult::Status;

namespace {

class EventsImportTest : public testsupport::DataModuleTest {
 protected:
  QString WriteFile(const QByteArray& bytes) {
    const QString path = dir_.filePath(QStringLiteral("Zdarzenia_%1.CSV").arg(++files_));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  int Rows() { return db().Value("select count(*) from karta").toInt(); }

  QTemporaryDir dir_;
  int files_ = 0;
};

data::EventsCsvLine Line(int code, const QString& name, int device = 12) {
  data::EventsCsvLine line;
  line.indicator = 0;
  line.code = code;
  line.date = QDate(2025, 3, 9);
  line.time = QTime(6, 5);
  line.name = name;
  line.device = device;
  return line;
}

TEST(EventsCsvLine, ANameCannotSplitItsRecord) {
  EXPECT_EQ(data::EventsCsvLineBytes(Line(37, QString::fromUtf8("Brama; wjazd\r\ndół"))),
            platform::text::ToCp1250(QString::fromUtf8("0;37;2025-03-09;06:05:00;1;Brama, wjazd  dół;12;\r\n")));
}

TEST_F(EventsImportTest, TheProgramsOwnFileComesBackRowForRowMarkedAsImported) {
  const QString path = dir_.filePath("Zdarzenia_12.CSV");
  data::EventsCsvWriter writer;
  ASSERT_TRUE(writer.Open(path));
  writer.Write(Line(37, QString::fromUtf8("Wejście główne")));
  writer.Write(Line(20, "Zdarzenie [7]", 3));
  ASSERT_TRUE(writer.Close());

  const data::EventsImportResult result = data::ImportEventsCsv(path);
  EXPECT_EQ(result.status, Status::Imported);
  EXPECT_EQ(result.added, 2);
  const auto rows = db().Select("select k_wskaznik, k_kodkarty, k_datazdarzenia, k_czaszdarzenia, k_crcznacznika, "
                                "k_nazwa, k_czytnik, k_import from karta order by karta_id");
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].value(0).toInt(), 0);
  EXPECT_EQ(rows[0].value(1).toInt(), 37);
  EXPECT_EQ(rows[0].value(2).toDate(), QDate(2025, 3, 9));
  EXPECT_EQ(rows[0].value(3).toTime(), QTime(6, 5));
  EXPECT_EQ(rows[0].value(4).toInt(), 1);
  EXPECT_EQ(platform::text::FromCp1250(rows[0].value(5).toByteArray()).trimmed(), QString::fromUtf8("Wejście główne"));
  EXPECT_EQ(rows[0].value(6).toInt(), 12);
  EXPECT_EQ(rows[0].value(7).toInt(), 1);
  EXPECT_EQ(rows[1].value(6).toInt(), 3);
}

TEST_F(EventsImportTest, ALongNameIsCutAndTrailingBlanksAreIgnored) {
  const QByteArray name(45, 'n');
  const auto result = data::ImportEventsCsv(WriteFile("1;40;2025-01-02;10:11:00;1;" + name + ";5;   \r\n"
                                                      "1;41;2025-01-02;10:12;1;krotka;5;\r\n"));
  ASSERT_EQ(result.status, Status::Imported);
  EXPECT_EQ(result.added, 2);
  EXPECT_EQ(db().Value("select k_nazwa from karta where k_kodkarty = 40").toByteArray().trimmed(), name.left(30));
  EXPECT_EQ(db().Value("select k_czaszdarzenia from karta where k_kodkarty = 41").toTime(), QTime(10, 12));
}

TEST_F(EventsImportTest, AMalformedFileIsRefusedWholeWithTheLineAtFault) {
  struct Case {
    QByteArray bytes;
    Status status;
    int line;
  };
  const QByteArray good = "1;40;2025-01-02;10:11:00;1;a;5;\r\n";
  const Case cases[] = {
      {good + good + "1;40;2025-01-02;10:11:00;1;a;5;\r\n1;41;2025-01-02;10:11:00;1;a;b;5;\r\n", Status::Malformed, 4},
      {good + "1;40;2025-01-02;10:11:00;1;a;\r\n", Status::Incomplete, 2},
      {"\r\n" + good, Status::Incomplete, 1},
      {good + "1;40;2025-02-30;10:11:00;1;a;5;\r\n", Status::BadValue, 2},
      {good + "x;40;2025-01-02;10:11:00;1;a;5;\r\n", Status::BadValue, 2},
      {"", Status::Empty, 0},
  };
  for (const Case& c : cases) {
    const auto result = data::ImportEventsCsv(WriteFile(c.bytes));
    EXPECT_EQ(result.status, c.status) << c.bytes.constData();
    EXPECT_EQ(result.line, c.line) << c.bytes.constData();
    EXPECT_EQ(Rows(), 0) << c.bytes.constData();
  }
  EXPECT_EQ(data::ImportEventsCsv(dir_.filePath("none.CSV")).status, Status::OpenFailed);
}

TEST_F(EventsImportTest, ADatabaseErrorRollsBackTheWholeFile) {
  db().Exec("alter table karta add constraint karta_code_check check (k_kodkarty >= 0)");
  const auto result = data::ImportEventsCsv(WriteFile("1;40;2025-01-02;10:11:00;1;a;5;\r\n"
                                                      "1;-4;2025-01-02;10:11:00;1;a;5;\r\n"));
  EXPECT_EQ(result.status, Status::DatabaseError);
  EXPECT_EQ(result.line, 2);
  EXPECT_TRUE(result.detail.contains("KARTA_CODE_CHECK")) << result.detail.toStdString();
  EXPECT_EQ(Rows(), 0);
}

}  // namespace
