// The settings dialog: its controls loaded from and written back to the
// settings file, and the reconnection of its OK to another database file and
// to a Firebird server on loopback.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>

#include "core/application.h"
#include "core/ui/color_choice.h"
#include "core/ui/main_window.h"
#include "core/ui/settings_dialog.h"
#include "data/dm.h"
#include "core/cipher.h"
#include "platform/db/script.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/ini/ini_file.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"
#include "support/firebird_server.h"
#include "support/program_windows.h"

using platform::ui::Responder;
using testsupport::LoginWith;

namespace {

QString Text(const char* key) { return platform::lang::Table::Get("settings_dialog").Text(key); }

QString FailedReconnectText() { return Text("IDS_0") + "\n\n" + Text("IDS_1"); }

class SettingsDialogTest : public ::testing::Test {
 protected:
  platform::ini::IniFile Settings() { return platform::ini::IniFile(program.folder().SettingsFile()); }
  // The database page as a user fills it, then OK; returns what OK left.
  static void Fill(TformKONFIG* d, bool local, const QString& server, const QString& path, const QString& user,
                   const QString& password) {
    (local ? d->rbLOKALNA : d->rbZDALNA)->click();
    d->edSERWER->setText(server);
    d->edBAZA->setText(path);
    d->edUSER->setText(user);
    d->edPASS->setText(password);
  }

  testsupport::ProgramWindows program;
  Responder responder;
};

// --- the settings file --------------------------------------------------------------

TEST_F(SettingsDialogTest, EveryControlLoadsFromTheSettingsFile) {
  const QString exportDir = program.folder().Path("wybrane/");
  QDir().mkpath(exportDir);
  QByteArray file = program.folder().ReadFile("harvex2.ini");
  file += "[PARAMETRY]\r\nLANG=2\r\nDEFZAKRESDNI=30\r\nDEFNRCZYTNIK=5\r\nDEF_TIME_OD=08:30:00\r\nDEF_TIME_DO=16:45:10\r\n"
          "KOLORIMPORT=clBlue\r\nKOLORSYS=clGreen\r\nKOLOROBCH=clYellow\r\nKOLORINI=$00112233\r\n"
          "KOLORPERS=clBtnFace\r\nKOLORWYPOZ=clLime\r\nKOLORINCYDENT=clAqua\r\n"
          "[OPCJE_SZ]\r\nKATALOG_EX=" + exportDir.toUtf8() + "\r\n"
          "[CZYTNIK]\r\nCZYKONWERTOWAC=false\r\nNUMER_URZADZENIA=2\r\nROZNICAZEGARA=15\r\n";
  program.folder().WriteFile("harvex2.ini", file);

  TformKONFIG dialog(program.session(), formMAIN);
  EXPECT_EQ(dialog.gbLang->ItemIndex(), 2);
  EXPECT_EQ(dialog.DEkatalog->text(), exportDir);
  EXPECT_EQ(dialog.edZAKRES->value(), 30);
  EXPECT_EQ(dialog.edDEFCZYTNIK->value(), 5);
  EXPECT_EQ(dialog.edCZASOD->time(), QTime(8, 30));
  EXPECT_EQ(dialog.edCZASDO->time(), QTime(16, 45, 10));
  EXPECT_EQ(dialog.edKolorImport->ColorName(), "clBlue");
  EXPECT_EQ(dialog.edKOLORSYS->ColorName(), "clGreen");
  EXPECT_EQ(dialog.edKOLOROBCH->ColorName(), "clYellow");
  EXPECT_EQ(dialog.edKOLORINI->ColorName(), "$00112233");
  EXPECT_EQ(dialog.edKOLORPERS->ColorName(), "clBtnFace");
  EXPECT_EQ(dialog.edKolorWypozyczen->ColorName(), "clLime");
  EXPECT_EQ(dialog.edKolorIncydent->ColorName(), "clAqua");
  EXPECT_FALSE(dialog.cbMAZOWIA->isChecked());
  EXPECT_EQ(dialog.DeviceNumber(), 2);
  EXPECT_EQ(dialog.edNrUrzadz->currentText(), "2");
  EXPECT_EQ(dialog.ClockDifference(), 15);
  // The main window's holder follows the controls.
  EXPECT_EQ(formMAIN->FSession.settings.options, dialog.Options());
}

TEST_F(SettingsDialogTest, AMissingExportFolderBecomesTheProgramsExportFolder) {
  program.folder().WriteFile("harvex2.ini", "[OPCJE_SZ]\r\nKATALOG_EX=/nie/ma/takiego/\r\n");
  TformKONFIG dialog(program.session(), formMAIN);
  EXPECT_EQ(dialog.DEkatalog->text(), program.folder().Path("EXPORT/"));
  EXPECT_TRUE(QFileInfo(program.folder().Path("EXPORT")).isDir());
}

TEST_F(SettingsDialogTest, EveryControlIsWrittenBackAtClose) {
  TformKONFIG* d = formKONFIG;
  const QString exportDir = program.folder().Path("inny/");
  QDir().mkpath(exportDir);
  d->gbLang->SetItemIndex(4);
  d->DEkatalog->setText(exportDir);
  d->edZAKRES->setValue(21);
  d->edDEFCZYTNIK->setValue(77);
  d->edCZASOD->setTime(QTime(6, 5, 4));
  d->edCZASDO->setTime(QTime(23, 0));
  d->edKolorImport->SetColorName("clNavy");
  d->edKOLORSYS->SetColorName("clPurple");
  d->edKOLORPERS->SetColorName("clTeal");
  d->edKOLOROBCH->SetColorName("clMaroon");
  d->edKolorWypozyczen->SetColorName("clOlive");
  d->edKolorIncydent->SetColorName("clFuchsia");
  d->edKOLORINI->SetColorName("$00ABCDEF");
  d->cbMAZOWIA->setChecked(false);
  d->edRoznica->setValue(42);
  d->edNrUrzadz->setCurrentIndex(3);
  formMAIN->FormClose();

  const platform::ini::IniFile ini = Settings();
  const QList<std::pair<const char*, const char*>> parametry = {
      {"LANG", "4"},          {"DEFZAKRESDNI", "21"},   {"DEFNRCZYTNIK", "77"},   {"DEF_TIME_OD", "06:05:04"},
      {"DEF_TIME_DO", "23:00:00"}, {"KOLORIMPORT", "clNavy"}, {"KOLORSYS", "clPurple"}, {"KOLORPERS", "clTeal"},
      {"KOLOROBCH", "clMaroon"}, {"KOLORWYPOZ", "clOlive"}, {"KOLORINCYDENT", "clFuchsia"},
      {"KOLORINI", "$00ABCDEF"}};
  for (const auto& [key, value] : parametry) EXPECT_EQ(ini.ReadString("PARAMETRY", key, "?"), value) << key;
  EXPECT_EQ(ini.ReadString("OPCJE_SZ", "KATALOG_EX", "?"), exportDir);
  EXPECT_EQ(ini.ReadString("CZYTNIK", "CZYKONWERTOWAC", "?"), "FALSE");
  EXPECT_EQ(ini.ReadString("CZYTNIK", "ROZNICAZEGARA", "?"), "42");
  EXPECT_EQ(ini.ReadString("CZYTNIK", "NUMER_URZADZENIA", "?"), "3");

  // The next start's dialog reads them back.
  TformKONFIG next(program.session(), formMAIN);
  EXPECT_EQ(next.Options(), d->Options());
}

TEST_F(SettingsDialogTest, WriteSettingsWritesTheDialogsKeysOnly) {
  platform::ini::IniFile ini;
  formKONFIG->WriteSettings(ini);
  EXPECT_EQ(ini.SectionNames(), (QStringList{"PARAMETRY", "OPCJE_SZ", "CZYTNIK"}));
  EXPECT_EQ(ini.ReadString("PARAMETRY", "DEFZAKRESDNI", ""), "7");
  EXPECT_EQ(ini.ReadString("CZYTNIK", "CZYKONWERTOWAC", ""), "TRUE");
}

// --- the dialog ------------------------------------------------------------------------

TEST_F(SettingsDialogTest, ShowOnPageFillsTheDatabasePageFromTheConnection) {
  struct Case {
    const char* name;
    bool local;
    const char* server;
    const char* path;
  };
  const Case cases[] = {{"/var/lib/tormic/dornik.fdb", true, "", "/var/lib/tormic/dornik.fdb"},
                        {"C:\\dornik.gdb", true, "", "C:\\dornik.gdb"},
                        {"dornik.gdb", true, "", "dornik.gdb"},
                        {"serwer:/dane/dornik.gdb", false, "serwer", "/dane/dornik.gdb"},
                        {"127.0.0.1/3051:C:\\ib\\dornik.gdb", false, "127.0.0.1/3051", "C:\\ib\\dornik.gdb"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dm->dbDORNIK.Disconnect();
    dm->dbDORNIK.SetDatabaseName(c.name);
    dm->dbDORNIK.Params() = QStringList{"user_name=OPERATOR", "password=sekret", "lc_ctype=WIN1252"};
    formMAIN->FSession.connection.reconnected = true;
    responder.QueueDialog([&](QDialog* dialog) {
      auto* d = static_cast<TformKONFIG*>(dialog);
      EXPECT_EQ(d->PageControl1->currentIndex(), TformKONFIG::kDatabasePage);
      EXPECT_FALSE(formMAIN->FSession.connection.reconnected);
      EXPECT_EQ(d->rbLOKALNA->isChecked(), c.local);
      EXPECT_EQ(d->rbZDALNA->isChecked(), !c.local);
      EXPECT_EQ(d->edSERWER->isEnabled(), !c.local);
      EXPECT_EQ(d->edSERWER->text(), c.server);
      EXPECT_EQ(d->edBAZA->text(), c.path);
      EXPECT_EQ(d->edUSER->text(), "OPERATOR");
      EXPECT_EQ(d->edPASS->text(), "sekret");
      EXPECT_EQ(d->edPASS->echoMode(), QLineEdit::Password);
      EXPECT_EQ(d->edCHARSET->currentText(), "WIN1252");
      EXPECT_EQ(d->lblZMIANA->text(), "N");
      return int(QDialog::Rejected);
    });
    EXPECT_EQ(formKONFIG->ShowOnPage(TformKONFIG::kDatabasePage), QDialog::Rejected);
  }
}

TEST_F(SettingsDialogTest, OkWithoutEditsOrWithOnlyTheServerKindSwitchedDoesNotReconnect) {
  for (bool switchKind : {false, true}) {
    responder.QueueDialog([switchKind](QDialog* dialog) {
      auto* d = static_cast<TformKONFIG*>(dialog);
      if (switchKind) {
        d->rbZDALNA->click();
        EXPECT_TRUE(d->edSERWER->isEnabled());
        d->rbLOKALNA->click();
        EXPECT_FALSE(d->edSERWER->isEnabled());
        d->rbZDALNA->click();
      }
      EXPECT_EQ(d->lblZMIANA->text(), "N");
      d->btOK->click();
      return d->result();
    });
    EXPECT_EQ(formKONFIG->ShowOnPage(TformKONFIG::kProgramPage), QDialog::Accepted);
    EXPECT_FALSE(formMAIN->FSession.connection.reconnected);
    EXPECT_TRUE(dm->dbDORNIK.Connected());
    EXPECT_EQ(dm->dbDORNIK.DatabaseName(), program.db().path());
  }
  EXPECT_TRUE(responder.Messages().empty());
}

TEST_F(SettingsDialogTest, OkConnectsToAnotherDatabaseFileAndItStaysLocalThroughARestart) {
  testsupport::TestDatabase second;
  second.Exec("update konfig set c_nazwa = 'Druga baza'");
  const QString password = dm->dbDORNIK.ParamValue("password");
  responder.QueueDialog([&](QDialog* dialog) {
    auto* d = static_cast<TformKONFIG*>(dialog);
    d->edBAZA->setText("\"" + second.path() + "\"");  // quotes are dropped
    EXPECT_EQ(d->lblZMIANA->text(), "T");
    d->btOK->click();
    return d->result();
  });
  EXPECT_EQ(formKONFIG->ShowOnPage(TformKONFIG::kDatabasePage), QDialog::Accepted);
  EXPECT_TRUE(responder.Messages().empty());
  EXPECT_TRUE(formMAIN->FSession.connection.reconnected);
  EXPECT_FALSE(formMAIN->FSession.connection.reconnectFailed);
  EXPECT_TRUE(dm->dbDORNIK.Connected());
  EXPECT_EQ(dm->dbDORNIK.DatabaseName(), second.path());
  EXPECT_TRUE(dm->trDORNIK.IsActive());
  EXPECT_TRUE(dm->tbUSERS.Active());
  ASSERT_TRUE(dm->tbCONFIG.Active());
  EXPECT_EQ(dm->tbCONFIG.FieldByName("C_NAZWA").AsString(), "Druga baza");

  formMAIN->FormClose();
  const platform::ini::IniFile ini = Settings();
  EXPECT_EQ(ini.ReadString("BAZY", "Lokalna", ""), "Tak");
  EXPECT_EQ(ini.ReadString("BAZY", "Serwer", "?"), "");
  EXPECT_EQ(ini.ReadString("BAZY", "Baza", ""), second.path());
  EXPECT_FALSE(program.folder().ReadFile("harvex2.ini").contains("Pass=" + password.toUtf8()));  // enciphered

  // The next start reads the same local database back.
  core::Session nextSession;
  TformMAIN next(nextSession);
  EXPECT_EQ(next.FSession.settings.database.databaseName, second.path());
  EXPECT_EQ(next.FSession.settings.database.password, password);
}

TEST_F(SettingsDialogTest, AFailedReconnectionSaysSoKeepsTheDialogOpenAndCanBeRetried) {
  testsupport::TestDatabase second;
  responder.QueueDialog([&](QDialog* dialog) {
    auto* d = static_cast<TformKONFIG*>(dialog);
    d->edBAZA->setText(program.folder().Path("nie-ma.fdb"));
    d->btOK->click();
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(formMAIN->FSession.connection.reconnectFailed);
    EXPECT_FALSE(formMAIN->FSession.connection.reconnected);
    EXPECT_FALSE(dm->dbDORNIK.Connected());
    d->edBAZA->setText(second.path());
    d->btOK->click();
    return d->result();
  });
  EXPECT_EQ(formKONFIG->ShowOnPage(TformKONFIG::kDatabasePage), QDialog::Accepted);
  EXPECT_EQ(responder.Texts(), QStringList{FailedReconnectText()});
  EXPECT_FALSE(formMAIN->FSession.connection.reconnectFailed);
  EXPECT_TRUE(formMAIN->FSession.connection.reconnected);
  EXPECT_EQ(dm->dbDORNIK.DatabaseName(), second.path());
}

TEST_F(SettingsDialogTest, CancelAfterAFailedReconnectionLeavesTheFailureForTheCaller) {
  responder.QueueDialog([&](QDialog* dialog) {
    auto* d = static_cast<TformKONFIG*>(dialog);
    d->edBAZA->setText(program.folder().Path("nie-ma.fdb"));
    d->btOK->click();
    d->btANULUJ->click();
    return d->result();
  });
  EXPECT_EQ(formKONFIG->ShowOnPage(TformKONFIG::kDatabasePage), QDialog::Rejected);
  EXPECT_TRUE(formMAIN->FSession.connection.reconnectFailed);
}

TEST_F(SettingsDialogTest, AfterAFailedStartConnectionOkAlwaysConnects) {
  formMAIN->FSession.connection.failed = true;
  dm->dbDORNIK.Disconnect();
  responder.QueueDialog([](QDialog* dialog) {
    static_cast<TformKONFIG*>(dialog)->btOK->click();
    return dialog->result();
  });
  EXPECT_EQ(formKONFIG->ShowOnPage(TformKONFIG::kProgramPage), QDialog::Accepted);
  EXPECT_TRUE(formMAIN->FSession.connection.reconnected);
  EXPECT_TRUE(dm->dbDORNIK.Connected());
}

TEST_F(SettingsDialogTest, CancelKeepsThePagesEditsButNotTheConnectionOrTheConversion) {
  responder.QueueDialog([&](QDialog* dialog) {
    auto* d = static_cast<TformKONFIG*>(dialog);
    d->edZAKRES->setValue(99);
    d->cbMAZOWIA->setChecked(false);
    d->edBAZA->setText(program.folder().Path("inna.fdb"));
    d->btANULUJ->click();
    return d->result();
  });
  EXPECT_EQ(formKONFIG->ShowOnPage(TformKONFIG::kProgramPage), QDialog::Rejected);
  EXPECT_EQ(formMAIN->FSession.settings.options.defaultRangeDays, 99);
  EXPECT_TRUE(formMAIN->FSession.mazoviaConversion);
  EXPECT_EQ(dm->dbDORNIK.DatabaseName(), program.db().path());
  EXPECT_TRUE(dm->dbDORNIK.Connected());
}

TEST_F(SettingsDialogTest, OkSetsTheCharacterConversion) {
  responder.QueueDialog([](QDialog* dialog) {
    auto* d = static_cast<TformKONFIG*>(dialog);
    d->cbMAZOWIA->setChecked(false);
    d->btOK->click();
    return d->result();
  });
  formKONFIG->ShowOnPage(TformKONFIG::kProgramPage);
  EXPECT_FALSE(formMAIN->FSession.mazoviaConversion);
}

TEST_F(SettingsDialogTest, ChoosingADeviceNumberAbove0Warns) {
  for (int item = 0; item <= 3; ++item) emit formKONFIG->edNrUrzadz->activated(item);
  const QString warning = Text("IDS_80") + "\n" + Text("IDS_81");
  EXPECT_EQ(responder.Texts(), (QStringList{warning, warning, warning}));
  EXPECT_EQ(responder.Messages()[0].icon, platform::ui::Icon::Warning);
}

TEST_F(SettingsDialogTest, AClickOnALanguageSwitchesAtOnceAndCancelKeepsIt) {
  auto& dispatcher = platform::lang::Dispatcher::Instance();
  responder.QueueDialog([](QDialog* dialog) {
    auto* d = static_cast<TformKONFIG*>(dialog);
    d->gbLang->Item(2)->click();
    EXPECT_EQ(d->windowTitle(), "Configuration");
    EXPECT_EQ(d->btANULUJ->text(), "C&ancel");
    EXPECT_EQ(d->PageControl1->tabText(TformKONFIG::kDatabasePage), "Database");
    d->btANULUJ->click();
    return d->result();
  });
  formKONFIG->ShowOnPage(TformKONFIG::kLanguagePage);
  EXPECT_EQ(dispatcher.ActiveLanguage(), platform::lang::Language::English);
  EXPECT_EQ(formMAIN->FSession.settings.options.languageItem, 2);
  EXPECT_EQ(formMAIN->Ustawienia1->text(), "Programme sett&ings");
  dispatcher.SetActiveLanguage(platform::lang::Language::Polish);
}

TEST_F(SettingsDialogTest, TheDialogKeepsOneSizeForEveryLanguageCentredOnTheMainWindow) {
  formMAIN->setGeometry(40, 30, 720, 540);
  const QPoint mainCentre = formMAIN->frameGeometry().center();
  QList<QSize> sizes;
  responder.QueueDialog([&](QDialog* dialog) {
    auto* d = static_cast<TformKONFIG*>(dialog);
    for (int item : {1, 2, 3, 4, 0}) {
      d->gbLang->Item(item)->click();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      sizes << d->size();
      // Every text of the language fits.
      EXPECT_GE(d->width(), d->sizeHint().width()) << item;
      EXPECT_GE(d->height(), d->sizeHint().height()) << item;
      const QPoint offCentre = d->frameGeometry().center() - mainCentre;  // rounding of odd sizes aside
      EXPECT_LE(std::abs(offCentre.x()), 2) << item;
      EXPECT_LE(std::abs(offCentre.y()), 2) << item;
    }
    d->btANULUJ->click();
    return d->result();
  });
  formKONFIG->ShowOnPage(TformKONFIG::kLanguagePage);
  ASSERT_EQ(sizes.size(), 5);
  for (const QSize& size : sizes) EXPECT_EQ(size, sizes[0]);
  platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::Polish);
}

// --- the main window's commands -------------------------------------------------------

TEST_F(SettingsDialogTest, TheSettingsCommandLogsInAgainAfterAReconnection) {
  testsupport::TestDatabase second;
  const int id = program.AddUser("ADAM", "Adam", "AS", "a");  // in the first database only
  second.Exec("insert into users (u_login, u_nazwisko, u_rights, u_pass, u_aktywny) values ('EWA', 'Ewa', 'A', :P0, 1)",
              {core::EncryptText(QString("e"), program.key())});
  program.SetLoggedIn(id, "A");
  responder.QueueDialog([&](QDialog* dialog) {
    auto* d = static_cast<TformKONFIG*>(dialog);
    d->edBAZA->setText(second.path());
    d->btOK->click();
    return d->result();
  });
  responder.QueueDialog(LoginWith("EWA", "e"));
  formMAIN->Ustawienia1Click();
  EXPECT_EQ(responder.DialogCount(), 2);
  EXPECT_FALSE(core::ProgramEnding());
  EXPECT_EQ(formMAIN->FSession.user.name, "Ewa");
}

TEST_F(SettingsDialogTest, TheSettingsCommandWithoutAReconnectionAsksNoLogin) {
  program.SetLoggedIn(program.AddUser("ADAM", "Adam", "AS", "a"), "A");
  responder.QueueDialog([](QDialog* dialog) {
    static_cast<TformKONFIG*>(dialog)->btOK->click();
    return dialog->result();
  });
  formMAIN->Ustawienia1Click();
  EXPECT_EQ(responder.DialogCount(), 1);
  EXPECT_FALSE(core::ProgramEnding());
}

TEST_F(SettingsDialogTest, TheSettingsCommandAfterAFailedReconnectionEndsTheProgramWritingNothing) {
  program.SetLoggedIn(program.AddUser("ADAM", "Adam", "AS", "a"), "A");
  const QByteArray settingsBefore = program.folder().ReadFile("harvex2.ini");
  responder.QueueDialog([&](QDialog* dialog) {
    auto* d = static_cast<TformKONFIG*>(dialog);
    d->edBAZA->setText(program.folder().Path("nie-ma.fdb"));
    d->btOK->click();  // fails and says so
    d->btANULUJ->click();
    return d->result();
  });
  formMAIN->show();
  formMAIN->Ustawienia1Click();
  EXPECT_TRUE(core::ProgramEnding());
  EXPECT_EQ(responder.Texts(), QStringList{FailedReconnectText()});  // no login was asked
  EXPECT_FALSE(formMAIN->isVisible());
  formMAIN->close();  // the loop's end closes nothing more: no settings, no logout
  EXPECT_EQ(program.folder().ReadFile("harvex2.ini"), settingsBefore);
  EXPECT_EQ(program.db().Value("select count(*) from historia").toInt(), 0);
}

TEST_F(SettingsDialogTest, AFailedStartConnectionThenCancelEndsTheProgram) {
  formMAIN->show();
  formMAIN->FSession.connection.failed = true;
  responder.QueueDialog([](QDialog* dialog) {
    static_cast<TformKONFIG*>(dialog)->btANULUJ->click();
    return dialog->result();
  });
  formMAIN->FormShow();
  EXPECT_TRUE(core::ProgramEnding());
  EXPECT_EQ(responder.DialogCount(), 1);  // no login was asked
  EXPECT_FALSE(program.folder().ReadFile("harvex2.ini").contains("[PASKI]"));  // nothing written
}

TEST_F(SettingsDialogTest, AFailedStartConnectionRepairedInTheDialogGoesOnToTheLogin) {
  program.AddUser("ADAM", "Adam", "AS", "a");
  formMAIN->show();
  formMAIN->FSession.connection.failed = true;
  dm->dbDORNIK.Disconnect();
  responder.QueueDialog([](QDialog* dialog) {
    auto* d = static_cast<TformKONFIG*>(dialog);
    EXPECT_EQ(d->PageControl1->currentIndex(), TformKONFIG::kProgramPage);
    d->btOK->click();
    return d->result();
  });
  responder.QueueDialog(LoginWith("ADAM", "a"));
  formMAIN->FormShow();
  EXPECT_FALSE(core::ProgramEnding());
  EXPECT_FALSE(formMAIN->FSession.connection.failed);
  EXPECT_EQ(formMAIN->FSession.user.name, "Adam");
}

// --- a Firebird server on loopback ------------------------------------------------------

class RemoteSettingsTest : public SettingsDialogTest {
 protected:
  void SetUp() override {
    if (!testsupport::FirebirdServer::Available()) GTEST_SKIP() << "no Firebird server binary or not root";
    server = std::make_unique<testsupport::FirebirdServer>();
    platform::db::Connection c;
    c.Create({server->RemoteName("zdalna.fdb"), "SYSDBA", server->password()});
    platform::db::Transaction t(c);
    platform::db::RunScriptList(t, testsupport::SqlDir() + "/create.list");
    t.Commit();
    platform::db::Transaction u(c);
    platform::db::Statement s(u);
    s.Prepare(QString("update konfig set c_nazwa = 'Zdalna'"));
    s.Execute();
    u.Commit();
  }
  QString Host() const { return QString("127.0.0.1/%1").arg(server->port()); }
  QString Path() const { return server->folder() + "/zdalna.fdb"; }

  std::unique_ptr<testsupport::FirebirdServer> server;
};

TEST_F(RemoteSettingsTest, OkConnectsToTheServerAndTheConnectionIsWrittenAsRemote) {
  responder.QueueDialog([&](QDialog* dialog) {
    auto* d = static_cast<TformKONFIG*>(dialog);
    Fill(d, false, Host(), Path(), "SYSDBA", server->password());
    d->btOK->click();
    return d->result();
  });
  EXPECT_EQ(formKONFIG->ShowOnPage(TformKONFIG::kDatabasePage), QDialog::Accepted);
  EXPECT_TRUE(responder.Messages().empty());
  EXPECT_TRUE(formMAIN->FSession.connection.reconnected);
  EXPECT_EQ(dm->dbDORNIK.DatabaseName(), Host() + ":" + Path());
  EXPECT_EQ(dm->tbCONFIG.FieldByName("C_NAZWA").AsString(), "Zdalna");

  formMAIN->FormClose();
  const platform::ini::IniFile ini = Settings();
  EXPECT_EQ(ini.ReadString("BAZY", "Lokalna", ""), "Nie");
  EXPECT_EQ(ini.ReadString("BAZY", "Serwer", ""), Host());
  EXPECT_EQ(ini.ReadString("BAZY", "Baza", ""), Path());
  EXPECT_FALSE(program.folder().ReadFile("harvex2.ini").contains(server->password().toUtf8()));
}

TEST_F(RemoteSettingsTest, AWrongPasswordOrServerSaysSoAndARetrySucceeds) {
  responder.QueueDialog([&](QDialog* dialog) {
    auto* d = static_cast<TformKONFIG*>(dialog);
    Fill(d, false, Host(), Path(), "SYSDBA", server->password() + "x");
    d->btOK->click();
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(formMAIN->FSession.connection.reconnectFailed);
    d->edPASS->setText(server->password());
    d->edSERWER->setText("127.0.0.1/1");  // nothing listens there
    d->btOK->click();
    EXPECT_TRUE(d->isVisible());
    d->edSERWER->setText(Host());
    d->btOK->click();
    return d->result();
  });
  EXPECT_EQ(formKONFIG->ShowOnPage(TformKONFIG::kDatabasePage), QDialog::Accepted);
  EXPECT_EQ(responder.Texts(), QStringList(2, FailedReconnectText()));
  EXPECT_FALSE(formMAIN->FSession.connection.reconnectFailed);
  EXPECT_TRUE(dm->dbDORNIK.Connected());
}

}  // namespace
