// The mail queue in the database, and which stored names count as files of
// the export folder.

#include "reports/mail_queue.h"
#include "mail_fixture.h"

namespace {

using testsupport::MailTest;

// The full path and the bare name reach the same row because the queue keys on the file name
// alone: three calls leave two rows, and ClearQueue removes both.
TEST_F(MailTest, QueuingTheSameFileTwiceKeepsOneRowByItsName) {
  reports::QueueFileForSending(folder.Path("EXPORT/Zdarzenia_1.CSV"));
  reports::QueueFileForSending(QStringLiteral("Zdarzenia_1.CSV"));
  reports::QueueFileForSending(QStringLiteral("Zdarzenia_2.CSV"));
  EXPECT_EQ(QueueCount(), 2);
  EXPECT_TRUE(reports::IsQueued(QStringLiteral("Zdarzenia_1.CSV")));
  EXPECT_EQ(reports::QueuedFileNames().size(), 2);
  EXPECT_EQ(db().Value("select count(*) from PLIKI_DO_WYSLANIA where PDW_NAZWA = 'Zdarzenia_1.CSV'").toInt(), 1);
  reports::ClearQueue();
  EXPECT_EQ(QueueCount(), 0);
  EXPECT_FALSE(reports::IsQueued(QStringLiteral("Zdarzenia_1.CSV")));
}

// A plain name has no path separator of either kind, is not empty, is not "..", and holds no
// newline; spaces and lower case are allowed.
TEST(MailQueueNames, OnlyPlainNamesCountAsFilesOfTheFolder) {
  const std::pair<const char*, bool> cases[] = {
      {"Zdarzenia_1.CSV", true}, {"zdarzenia 2.csv", true}, {"", false},
      {"../secret.csv", false},  {"..", false},             {"sub/plik.csv", false},
      {"/etc/passwd", false},    {"a\\b.csv", false},       {"a\nb.csv", false},
  };
  for (const auto& [name, plain] : cases)
    EXPECT_EQ(reports::IsPlainFileName(QString::fromLatin1(name)), plain) << name;
}

}  // namespace
