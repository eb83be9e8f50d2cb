// Sending the queued files to a real SMTP server on loopback, and the
// dial-up fallback through a scripted nmcli when the server cannot be
// reached.

#include "reports/mail_sending.h"

#include "data/activity_log.h"
#include "mail_fixture.h"
#include "platform/lang/lang.h"
#include "reports/mail_queue.h"
#include "support/scripted_nmcli.h"

namespace {

using testsupport::MailTest;
using testsupport::ScriptedNmcli;
using testsupport::SmtpServer;

// Looks up a text under "main_window" in the active language, so the expectations follow whatever
// language is set.
QString MainText(const char* key) { return platform::lang::Tr(QStringLiteral("main_window"), QString::fromLatin1(key)); }

// Of five queue rows only two files are attached. The missing file is skipped, and neither name
// holding a path is attached, so neither outside.csv nor secret.csv leaves. Everything goes in one
// mail to recipients 1 and 3, the first file byte for byte as written. One history row is logged
// for the user, and no message box appears.
TEST_F(MailTest, TheQueuedFilesGoToTheFlaggedRecipientsAndTheQueueEmpties) {
  SmtpServer server;
  ASSERT_TRUE(server.Start({})) << server.ErrorText().toStdString();
  SaveMailSettings(SettingsFor(server.Address()));
  const QByteArray events("1;2024-05-06;10:00;Brama g\xB3\xF3wna;\r\n");  // cp1250, as the read-out writes
  WriteExportFile("Zdarzenia_1.CSV", events);
  WriteExportFile("Zdarzenia_2.CSV", "2;2024-05-06;11:00;Magazyn;\r\n");
  WriteExportFile("secret.csv", "not for mail");
  folder.WriteFile("outside.csv", "outside the export folder");
  reports::QueueFileForSending("Zdarzenia_1.CSV");
  reports::QueueFileForSending("Zdarzenia_2.CSV");
  reports::QueueFileForSending("Zdarzenia_9.CSV");  // gone
  // Names only a damaged or foreign queue row could hold.
  db().Exec("insert into PLIKI_DO_WYSLANIA (PDW_NAZWA) values ('../outside.csv')");
  db().Exec("insert into PLIKI_DO_WYSLANIA (PDW_NAZWA) values ('EXPORT/secret.csv')");

  QString error;
  ASSERT_TRUE(reports::SendQueuedFiles(nullptr, &error)) << error.toStdString();

  const auto mails = server.Messages();
  ASSERT_EQ(mails.size(), 1u);
  const auto& m = mails[0];
  EXPECT_EQ(m.recipients, (QStringList{"adresat1@example.com", "adresat3@example.com"}));
  EXPECT_EQ(m.from, "biuro@example.com");
  EXPECT_EQ(m.replyTo, "biuro@example.com");
  EXPECT_EQ(m.subject, QStringLiteral("Zdarzenia – żółć"));
  EXPECT_EQ(m.body.trimmed(), QStringLiteral("Dzień dobry,\nw załączeniu pliki zdarzeń."));
  EXPECT_TRUE(m.authenticated);
  QStringList names;
  for (const auto& [name, bytes] : m.attachments) names << name;
  names.sort();
  EXPECT_EQ(names, (QStringList{"Zdarzenia_1.CSV", "Zdarzenia_2.CSV"}));
  for (const auto& [name, bytes] : m.attachments)
    if (name == "Zdarzenia_1.CSV") {
      EXPECT_EQ(bytes, events);
    }
  // The whole queue is emptied, including the rows of files that were skipped.
  EXPECT_EQ(QueueCount(), 0);
  EXPECT_EQ(db().Value("select count(*) from HISTORIA where HS_OPERACJAID = :P0 and HS_USERID = :P1",
                       {data::kOperationMail, kUserId})
                .toInt(),
            1);
  EXPECT_TRUE(answers.Messages().empty());
}

TEST_F(MailTest, RecipientsAreTheFlaggedAddressesEachWithASeparator) {
  reports::MailSettings s = SettingsFor(QStringLiteral("localhost"));
  // Each flagged address is followed by "; ", the last one included; with no flag set the text is
  // empty.
  EXPECT_EQ(reports::RecipientText(s), QStringLiteral("adresat1@example.com; adresat3@example.com; "));
  s.sendTo = {};
  EXPECT_EQ(reports::RecipientText(s), QString());
}

// With no recipient the call fails quietly: no error text, no message, no mail, and the file stays
// queued for a later try.
TEST_F(MailTest, NoFlaggedRecipientSendsNothingAndSaysNothing) {
  SmtpServer server;
  ASSERT_TRUE(server.Start({})) << server.ErrorText().toStdString();
  reports::MailSettings s = SettingsFor(server.Address());
  s.sendTo = {};
  SaveMailSettings(s);
  WriteExportFile("Zdarzenia_1.CSV", "x");
  reports::QueueFileForSending("Zdarzenia_1.CSV");
  QString error;
  EXPECT_FALSE(reports::SendQueuedFiles(nullptr, &error));
  EXPECT_TRUE(error.isEmpty());
  EXPECT_TRUE(server.Messages().empty());
  EXPECT_TRUE(answers.Messages().empty());
  EXPECT_EQ(QueueCount(), 1);
}

// No server listens on the unused port, yet the only message is the nothing-selected one and no
// dial-up question follows, since the queue holds no existing file.
TEST_F(MailTest, AQueueOfFilesThatAreGoneWarnsThatNothingIsSelected) {
  SaveMailSettings(SettingsFor(QStringLiteral("127.0.0.1:%1").arg(SmtpServer::UnusedPort())));
  reports::QueueFileForSending("Zdarzenia_9.CSV");
  QString error;
  EXPECT_FALSE(reports::SendQueuedFiles(nullptr, &error));
  EXPECT_EQ(answers.Texts(), QStringList{MainText("IDS_5001")});
}

// The server's refusal text reaches the error, the queue keeps its row and no history row is
// written.
TEST_F(MailTest, ARefusedLoginKeepsTheQueueAndGivesTheServersText) {
  SmtpServer server;
  ASSERT_TRUE(server.Start({})) << server.ErrorText().toStdString();
  reports::MailSettings s = SettingsFor(server.Address());
  s.password = QStringLiteral("zle-haslo");
  SaveMailSettings(s);
  WriteExportFile("Zdarzenia_1.CSV", "x");
  reports::QueueFileForSending("Zdarzenia_1.CSV");
  QString error;
  EXPECT_FALSE(reports::SendQueuedFiles(nullptr, &error));
  EXPECT_TRUE(error.contains(QLatin1String("Login denied"))) << error.toStdString();
  EXPECT_EQ(QueueCount(), 1);
  EXPECT_EQ(db().Value("select count(*) from HISTORIA").toInt(), 0);
}

// The server cannot be reached; what the dial-up question and nmcli answer.
TEST_F(MailTest, AnUnreachableServerWithoutAWorkingDialupGivesFalse) {
  // Each case stops at a different step of the dial-up fallback; lastCall is the final nmcli
  // command expected, which shows how far the fallback got.
  const struct {
    const char* name;
    ScriptedNmcli::Script script;
    platform::ui::Answer answer;
    const char* lastCall;  // nullptr: nmcli is not called
  } cases[] = {
      {"answer No", ScriptedNmcli::Script::Profiles("Modem:gsm\n"), platform::ui::Answer::No, nullptr},
      {"no NetworkManager", ScriptedNmcli::Script::NotRunning(), platform::ui::Answer::Yes, "-t -f RUNNING general"},
      {"no entry", ScriptedNmcli::Script::Profiles("Dom:802-11-wireless\n"), platform::ui::Answer::Yes,
       "-t -f NAME,TYPE connection show"},
      {"line drops", ScriptedNmcli::Script::Profiles("Modem:gsm\n", "echo 'Error: activation failed'; exit 4"),
       platform::ui::Answer::Yes, "-w 90 connection up id Modem"},
  };
  SaveMailSettings(SettingsFor(QStringLiteral("127.0.0.1:%1").arg(SmtpServer::UnusedPort())));
  WriteExportFile("Zdarzenia_1.CSV", "x");
  // Each case gets a new nmcli script and responder, so calls and answers don't carry over.
  // Queuing the same file again keeps one row, so the count stays 1 after each failure.
  for (const auto& c : cases) {
    ScriptedNmcli nmcli(c.script);
    platform::ui::Responder responder;
    responder.QueueAnswer(c.answer);
    reports::QueueFileForSending("Zdarzenia_1.CSV");
    QString error;
    EXPECT_FALSE(reports::SendQueuedFiles(nullptr, &error)) << c.name;
    // The question joins IDS_5003 and IDS_5004 with a carriage return and is asked in every case,
    // including the one answered No.
    EXPECT_EQ(responder.Texts(), QStringList{MainText("IDS_5003") + u'\r' + MainText("IDS_5004")}) << c.name;
    const QStringList calls = nmcli.Calls();
    if (c.lastCall)
      EXPECT_EQ(calls.isEmpty() ? QString() : calls.last(), QString::fromLatin1(c.lastCall)) << c.name;
    else
      EXPECT_TRUE(calls.isEmpty()) << c.name;
    EXPECT_EQ(QueueCount(), 1) << c.name;
  }
}

TEST_F(MailTest, AfterTheDialupConnectionComesUpTheFilesAreSent) {
  // The up command creates nmcli.go beside the script and exits with 0 only once a nmcli.go.ready
  // file appears, so "connection up" does not return before that.
  ScriptedNmcli nmcli(ScriptedNmcli::Script::Profiles(
      "Modem:gsm\n", "touch \"$0.go\"; while [ ! -e \"$0.go.ready\" ]; do sleep 0.05; done; exit 0"));
  SmtpServer server;
  // nmcli's "connection up" is what lets the server take connections.
  ASSERT_TRUE(server.Start({SmtpServer::Mode::AuthLogin, nmcli.Path("bin/nmcli.go")}))
      << server.ErrorText().toStdString();
  SaveMailSettings(SettingsFor(server.Address()));
  WriteExportFile("Zdarzenia_1.CSV", "x");
  reports::QueueFileForSending("Zdarzenia_1.CSV");
  // Yes answers the dial-up question that the unreachable server raises before the connection
  // comes up.
  answers.QueueAnswer(platform::ui::Answer::Yes);
  QString error;
  EXPECT_TRUE(reports::SendQueuedFiles(nullptr, &error)) << error.toStdString();
  EXPECT_EQ(server.Messages().size(), 1u);
  EXPECT_EQ(QueueCount(), 0);
  // The connection stays up after the sending.
  EXPECT_FALSE(nmcli.Calls().contains(QStringLiteral("connection down id Modem")));
}

TEST_F(MailTest, TheReadoutQueuesItsFileAndSendsItWhenAutomaticSendingIsOn) {
  SmtpServer server;
  ASSERT_TRUE(server.Start({})) << server.ErrorText().toStdString();
  reports::MailSettings s = SettingsFor(server.Address());
  SaveMailSettings(s);
  const QString path = WriteExportFile("Zdarzenia_4.CSV", "4;2024-05-06;10:00;Brama;\r\n");
  // With autoSend off, the file is only queued and no mail goes out.
  EXPECT_TRUE(reports::QueueAndSendEventsFile(path, nullptr));
  EXPECT_TRUE(server.Messages().empty());
  EXPECT_TRUE(reports::IsQueued("Zdarzenia_4.CSV"));

  s.autoSend = true;
  SaveMailSettings(s);
  // Now that autoSend is on, the second call sends the one queued row as a single attachment,
  // though the file was queued twice, and empties the queue.
  EXPECT_TRUE(reports::QueueAndSendEventsFile(path, nullptr));
  const auto mails = server.Messages();
  ASSERT_EQ(mails.size(), 1u);
  ASSERT_EQ(mails[0].attachments.size(), 1u);
  EXPECT_EQ(mails[0].attachments[0].first, "Zdarzenia_4.CSV");
  EXPECT_EQ(mails[0].attachments[0].second, QByteArray("4;2024-05-06;10:00;Brama;\r\n"));
  EXPECT_EQ(QueueCount(), 0);
}

}  // namespace
