#pragma once
// The mail logic on a database and a program folder of the test's own: the
// session installed with the folder's installation settings, the export
// folder "EXPORT/" and a logged-in user; message boxes go to a responder.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/application.h"
#include "core/install_settings.h"
#include "core/session.h"
#include "core/settings.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/message_box.h"
#include "reports/mail_settings.h"
#include "support/data_module_fixture.h"
#include "support/program_folder.h"
#include "support/smtp_server.h"

namespace testsupport {

class MailTest : public DataModuleTest {
 protected:
  static constexpr int kUserId = 7;

  void SetUp() override {
    DataModuleTest::SetUp();
    core::SetProgramFolder(folder.AppDir());
    QString error;
    ASSERT_TRUE(core::LoadInstallSettings(folder.AppDir(), &session.install, &error)) << error.toStdString();
    session.settings.options.exportFolder = folder.Path(QStringLiteral("EXPORT/"));
    QDir().mkpath(session.settings.options.exportFolder);
    session.user.id = kUserId;
  }

  void TearDown() override {
    core::SetProgramFolder(QString());
    DataModuleTest::TearDown();
  }

  // Settings that send to server as its user, from "biuro@example.com" to
  // recipients 1 and 3 of five.
  static reports::MailSettings SettingsFor(const QString& serverAddress) {
    reports::MailSettings s;
    s.senderAddress = QStringLiteral("biuro@example.com");
    s.smtpServer = serverAddress;
    s.userName = SmtpServer::User();
    s.password = SmtpServer::Password();
    s.subject = QStringLiteral("Zdarzenia – żółć");
    s.body = {QStringLiteral("Dzień dobry,"), QStringLiteral("w załączeniu pliki zdarzeń.")};
    for (int i = 0; i < reports::kRecipientCount; ++i)
      s.addresses[i] = QStringLiteral("adresat%1@example.com").arg(i + 1);
    s.sendTo = {true, false, true, false, false};
    return s;
  }

  void SaveMailSettings(const reports::MailSettings& s) {
    platform::ini::IniFile ini(folder.SettingsFile());
    reports::StoreMailSettings(ini, s, session.install.passwordKey);
    QString error;
    ASSERT_TRUE(ini.Save(&error)) << error.toStdString();
  }

  QString WriteExportFile(const QString& name, const QByteArray& bytes) {
    const QString path = session.settings.options.exportFolder + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  int QueueCount() { return db().Value("select count(*) from PLIKI_DO_WYSLANIA").toInt(); }

  test_support::ProgramFolder folder;
  core::Session session;
  core::SessionScope installed{session};
  platform::ui::Responder answers;
};

}  // namespace testsupport
