// The mail settings window and the main window's send button, driven as a
// user would: from the main window's menu item and button, with the
// program's windows created as the start creates them, a real SMTP server
// on loopback and a scripted nmcli for dial-up.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "core/install_settings.h"
#include "core/settings.h"
#include "core/ui/main_window.h"
#include "data/activity_log.h"
#include "platform/ini/ini_file.h"
#include "platform/lang/lang.h"
#include "reports/mail_queue.h"
#include "reports/mail_settings.h"
#include "reports/ui/connection_window.h"
#include "reports/ui/mail_window.h"
#include "support/main_window_fixture.h"
#include "support/scripted_nmcli.h"
#include "support/smtp_server.h"

namespace {

using testsupport::ScriptedNmcli;
using testsupport::SmtpServer;

QString MainText(const char* key) { return platform::lang::Tr(QStringLiteral("main_window"), QString::fromLatin1(key)); }
QString MailText(const char* key) { return platform::lang::Tr(QStringLiteral("mail_window"), QString::fromLatin1(key)); }

class MailWindowTest : public ::testing::Test {
 protected:
  // The installation names the server's certificate as its mail CA file;
  // the settings file sends to server, from recipients 1 and 3.
  void PrepareProgram(const SmtpServer& server, const QString& address) {
    platform::ini::IniFile install(folder.Path(QStringLiteral("install.ini")));
    install.WriteString("MAIL", "CaFile", server.CertificateFile());
    ASSERT_TRUE(install.Save());
    core::InstallSettings settings;
    QString error;
    ASSERT_TRUE(core::LoadInstallSettings(folder.AppDir(), &settings, &error)) << error.toStdString();
    reports::MailSettings s;
    s.senderAddress = QStringLiteral("biuro@example.com");
    s.smtpServer = address;
    s.userName = SmtpServer::User();
    s.password = SmtpServer::Password();
    s.subject = QStringLiteral("Zdarzenia – żółć");
    s.body = {QStringLiteral("Dzień dobry,"), QStringLiteral("pliki zdarzeń w załączeniu.")};
    s.addresses = {QStringLiteral("a@example.com"), QStringLiteral("b@example.com"), QStringLiteral("c@example.com"),
                   QString(), QString()};
    s.sendTo = {true, false, true, false, false};
    platform::ini::IniFile ini(folder.SettingsFile());
    reports::StoreMailSettings(ini, s, settings.passwordKey);
    ASSERT_TRUE(ini.Save());
    folder.WriteFile(QStringLiteral("EXPORT/Zdarzenia_1.CSV"), "1;2024-05-06;10:00;Brama;\r\n");
    folder.WriteFile(QStringLiteral("EXPORT/Zdarzenia_2.CSV"), "2;2024-05-06;11:00;Magazyn;\r\n");
  }

  TformMAIN* Start() {
    TformMAIN* window = windows.CreateAndShow();
    EXPECT_NE(formPolaczenie, nullptr);
    return window;
  }

  QString SettingsValue(const char* key) {
    return platform::ini::IniFile(folder.SettingsFile()).ReadString("MAIL", QString::fromLatin1(key), "?");
  }

  test_support::ProgramFolder folder;
  test_support::MainWindowFixture windows{folder};
};

QListWidgetItem* FileItem(TformMail* form, const QString& name) {
  const auto items = form->listaPlikow->findItems(name, Qt::MatchExactly);
  return items.isEmpty() ? nullptr : items.first();
}

TEST_F(MailWindowTest, TheMenuItemOpensTheWindowThatSendsTheTickedFilesOverStartTls) {
  SmtpServer server;
  ASSERT_TRUE(server.Start({SmtpServer::Mode::StartTls, {}})) << server.ErrorText().toStdString();
  PrepareProgram(server, server.Address());
  TformMAIN* window = Start();

  bool ran = false;
  windows.Answers().QueueDialog([&](QDialog* dialog) {
    auto* form = qobject_cast<TformMail*>(dialog);
    if (!form) {
      ADD_FAILURE() << "not the mail window";
      return int(QDialog::Rejected);
    }
    ran = true;
    EXPECT_EQ(form->edSMTPSerw->text(), server.Address());
    EXPECT_EQ(form->edPass->text(), SmtpServer::Password());
    EXPECT_EQ(form->edPass->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(form->chkAdr[0]->isChecked());
    EXPECT_FALSE(form->chkAdr[1]->isChecked());
    EXPECT_EQ(form->listaPlikow->count(), 2);
    form->btnSelect->click();
    EXPECT_EQ(form->TickedFiles().size(), 2);
    form->btnDeselect->click();
    FileItem(form, "Zdarzenia_2.CSV")->setCheckState(Qt::Checked);
    form->page->setCurrentWidget(form->TabSheet4);
    form->btnSendNow->click();
    EXPECT_TRUE(form->TickedFiles().isEmpty());
    form->btANULUJ->click();
    return form->result();
  });
  window->mnWysylanieodczytow->trigger();
  ASSERT_TRUE(ran);

  EXPECT_TRUE(windows.Answers().Texts().contains(MailText("IDS_32"))) << windows.Answers().Texts().join(" | ").toStdString();
  const auto mails = server.Messages();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_TRUE(mails[0].tls);
  EXPECT_TRUE(mails[0].authOverTls);
  EXPECT_EQ(mails[0].recipients, (QStringList{"a@example.com", "c@example.com"}));
  EXPECT_EQ(mails[0].subject, QStringLiteral("Zdarzenia – żółć"));
  ASSERT_EQ(mails[0].attachments.size(), 1u);
  EXPECT_EQ(mails[0].attachments[0].first, "Zdarzenia_2.CSV");
  EXPECT_EQ(mails[0].attachments[0].second, QByteArray("2;2024-05-06;11:00;Magazyn;\r\n"));
  EXPECT_FALSE(reports::IsQueued("Zdarzenia_2.CSV"));
}

TEST_F(MailWindowTest, OkStoresTheSettingsAndTheTicksWhileTheSenderPageSendsWithTheSavedOnes) {
  SmtpServer server;
  ASSERT_TRUE(server.Start({SmtpServer::Mode::StartTls, {}})) << server.ErrorText().toStdString();
  PrepareProgram(server, server.Address());
  TformMAIN* window = Start();

  windows.Answers().QueueDialog([&](QDialog* dialog) {
    auto* form = qobject_cast<TformMail*>(dialog);
    FileItem(form, "Zdarzenia_1.CSV")->setCheckState(Qt::Checked);
    // An edit of the sender page not yet saved: the sending ignores it.
    form->page->setCurrentWidget(form->TabSheet2);
    form->edSMTPSerw->setText(QStringLiteral("127.0.0.1:%1").arg(SmtpServer::UnusedPort()));
    form->btnSendNow->click();
    form->edSMTPSerw->setText(server.Address());
    FileItem(form, "Zdarzenia_2.CSV")->setCheckState(Qt::Checked);
    form->edMesTitle->setText(QStringLiteral("Nowy tytuł"));
    form->chkAutoSend->setChecked(true);
    form->btOK->click();
    return form->result();
  });
  window->mnWysylanieodczytow->trigger();

  EXPECT_EQ(server.Messages().size(), 1u);
  EXPECT_FALSE(windows.Answers().Texts().contains(MainText("IDS_5003") + u'\r' + MainText("IDS_5004")));
  EXPECT_EQ(SettingsValue("MESTITLE"), QStringLiteral("Nowy tytuł"));
  EXPECT_EQ(SettingsValue("AUTOSEND"), "1");
  EXPECT_EQ(SettingsValue("SMTPSERW"), server.Address());
  EXPECT_EQ(reports::QueuedFileNames(), QStringList{"Zdarzenia_2.CSV"});
}

TEST_F(MailWindowTest, TheSendButtonSaysWhetherTheQueuedFilesWereSent) {
  const struct {
    const char* name;
    const char* password;
    bool sent;
  } cases[] = {{"sent", "Tajne-1", true}, {"login refused", "zle-haslo", false}};
  for (const auto& c : cases) {
    test_support::ProgramFolder own;
    test_support::MainWindowFixture program(own);
    SmtpServer server;
    ASSERT_TRUE(server.Start({SmtpServer::Mode::StartTls, {}})) << server.ErrorText().toStdString();
    platform::ini::IniFile install(own.Path(QStringLiteral("install.ini")));
    install.WriteString("MAIL", "CaFile", server.CertificateFile());
    ASSERT_TRUE(install.Save());
    core::InstallSettings settings;
    ASSERT_TRUE(core::LoadInstallSettings(own.AppDir(), &settings, nullptr));
    reports::MailSettings s;
    s.senderAddress = QStringLiteral("biuro@example.com");
    s.smtpServer = server.Address();
    s.userName = SmtpServer::User();
    s.password = QString::fromLatin1(c.password);
    s.addresses[0] = QStringLiteral("a@example.com");
    s.sendTo[0] = true;
    platform::ini::IniFile ini(own.SettingsFile());
    reports::StoreMailSettings(ini, s, settings.passwordKey);
    ASSERT_TRUE(ini.Save());
    own.WriteFile(QStringLiteral("EXPORT/Zdarzenia_1.CSV"), "1;\r\n");
    TformMAIN* window = program.CreateAndShow();
    reports::QueueFileForSending("Zdarzenia_1.CSV");

    window->btnSend->click();
    const QStringList texts = program.Answers().Texts();
    ASSERT_FALSE(texts.isEmpty()) << c.name;
    if (c.sent) {
      EXPECT_EQ(texts.last(), MainText("IDS_525")) << c.name;
      EXPECT_EQ(server.Messages().size(), 1u) << c.name;
    } else {
      EXPECT_TRUE(texts.last().startsWith(MainText("IDS_526") + u'\r')) << c.name;
      EXPECT_TRUE(texts.last().contains(QLatin1String("Login denied"))) << c.name << texts.last().toStdString();
      EXPECT_FALSE(texts.last().contains(s.password)) << c.name;
      EXPECT_TRUE(reports::IsQueued("Zdarzenia_1.CSV")) << c.name;
    }
  }
}

TEST_F(MailWindowTest, TheWindowIsForAdministratorsOnly) {
  TformMAIN* window = Start();
  window->FSession.user.rights = QStringLiteral("KS");
  const int dialogs = windows.Answers().DialogCount();
  window->mnWysylanieodczytow->trigger();
  EXPECT_EQ(windows.Answers().DialogCount(), dialogs);
  ASSERT_FALSE(windows.Answers().Texts().isEmpty());
  EXPECT_EQ(windows.Answers().Texts().last(), MainText("IDS_53"));
}

TEST_F(MailWindowTest, CancelInTheConnectionWindowHangsUpAndTheSendingFails) {
  ScriptedNmcli nmcli(ScriptedNmcli::Script::Profiles("Modem:gsm\n", "exec sleep 60"));
  SmtpServer server;  // not the one the settings name: that one cannot be reached
  ASSERT_TRUE(server.Start({SmtpServer::Mode::StartTls, {}})) << server.ErrorText().toStdString();
  PrepareProgram(server, QStringLiteral("127.0.0.1:%1").arg(SmtpServer::UnusedPort()));
  TformMAIN* window = Start();
  reports::QueueFileForSending("Zdarzenia_1.CSV");
  windows.Answers().QueueAnswer(platform::ui::Answer::Yes);

  // The user presses Cancel once the connection window shows.
  bool cancelled = false;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    if (formPolaczenie->isVisible() && !cancelled) {
      cancelled = true;
      EXPECT_TRUE(formPolaczenie->Button1->isEnabled());
      // No other command can start meanwhile.
      EXPECT_TRUE(window->Busy());
      EXPECT_FALSE(window->mnWysylanieodczytow->isEnabled());
      formPolaczenie->Button1->click();
    }
  });
  watcher.start(20);
  window->btnSend->click();
  watcher.stop();

  EXPECT_TRUE(cancelled);
  EXPECT_FALSE(formPolaczenie->isVisible());
  EXPECT_FALSE(window->Busy());
  EXPECT_TRUE(window->mnWysylanieodczytow->isEnabled());
  EXPECT_TRUE(nmcli.Calls().contains(QStringLiteral("connection down id Modem")));
  const QStringList texts = windows.Answers().Texts();
  ASSERT_FALSE(texts.isEmpty());
  EXPECT_EQ(texts.last(), MainText("IDS_526") + u'\r');
  EXPECT_TRUE(reports::IsQueued("Zdarzenia_1.CSV"));
}

}  // namespace
