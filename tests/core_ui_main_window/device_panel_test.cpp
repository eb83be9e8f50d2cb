// The device panel's placeholders ("brak odczytu", "#Brak nazwy#"): in the
// active language at first display, after a switch and after a restart,
// whatever language the settings file holds them in.

#include <gtest/gtest.h>

#include <QLabel>

#include "core/ui/device_panel.h"
#include "core/ui/main_window.h"
#include "devices/device_configuration.h"
#include "devices/device_state.h"
#include <QGroupBox>
#include "platform/ini/ini_file.h"
#include "platform/lang/lang.h"
#include "platform/text/cp1250.h"
#include "support/main_window_fixture.h"

namespace {

using platform::lang::Dispatcher;
using platform::lang::Language;

class DevicePanelTest : public ::testing::Test {
 protected:
  // The panel's serial number, version and name as shown.
  QStringList Shown() const {
    return {formCZYTNIKDANE->lbNRSER->text(), formCZYTNIKDANE->lbWERSJA->text(), formCZYTNIKDANE->lbNAZWA->text()};
  }
  QString Stored(const char* key) const {
    return platform::ini::IniFile(folder.SettingsFile()).ReadString("CZYTNIK", QString::fromLatin1(key), "?");
  }
  // Closes the program normally (which writes the settings file), sets the
  // language the next run starts in, and starts it again.
  void Restart(const char* languageItem) {
    formMAIN->close();
    windows.Destroy();
    platform::ini::IniFile ini(folder.SettingsFile());
    ini.WriteString("PARAMETRY", "LANG", QString::fromLatin1(languageItem));
    ASSERT_TRUE(ini.Save());
    windows.CreateAndShow();
  }

  test_support::ProgramFolder folder;
  test_support::MainWindowFixture windows{folder};
  const QStringList polish{" brak odczytu", " brak odczytu", "#Brak nazwy#"};
  const QStringList english{" no readout", " no readout", "#Name missing#"};
};

TEST_F(DevicePanelTest, PlaceholdersFollowALanguageSwitchAndADeviceReadStaysAsItIs) {
  windows.CreateAndShow();
  EXPECT_EQ(Shown(), polish);
  Dispatcher::Instance().SetActiveLanguage(Language::English);
  EXPECT_EQ(Shown(), english);

  formCZYTNIKDANE->lbNRSER->setText("10S012345");
  formCZYTNIKDANE->lbNAZWA->setText("Brama");
  Dispatcher::Instance().SetActiveLanguage(Language::Russian);
  EXPECT_EQ(Shown(), (QStringList{"10S012345", QString::fromUtf8(" нет считывания"), "Brama"}));
}

TEST_F(DevicePanelTest, TheFilesPlaceholdersOfAnotherLanguageShowInTheActiveOneAtStartAndAfterARestart) {
  // As a Polish run left the file, with English chosen since.
  folder.WriteFile("harvex2.ini", platform::text::ToCp1250(QString::fromUtf8(
                                      "[PARAMETRY]\r\nLANG=2\r\n[CZYTNIK]\r\nNRSER= brak odczytu\r\n"
                                      "WERSJA= brak odczytu\r\nNAZWA=#Brak nazwy#\r\nNUMER=1\r\n")));
  windows.CreateAndShow();
  EXPECT_EQ(Shown(), english);

  Restart("2");  // the file now keeps the labels as shown: English
  EXPECT_EQ(Stored("NRSER"), "no readout");  // the reader drops the blank before a value
  EXPECT_EQ(Stored("NAZWA"), "#Name missing#");
  EXPECT_EQ(Shown(), english);

  Restart("3");  // Russian from now on
  EXPECT_EQ(Shown(), (QStringList{QString::fromUtf8(" нет считывания"), QString::fromUtf8(" нет считывания"),
                                  QString::fromUtf8("#Нет названия#")}));
}

}  // namespace

namespace {

TEST_F(DevicePanelTest, TheConfigurationReadsTextsShowAsPlainTextWithTheirColours) {
  windows.CreateAndShow();
  ASSERT_NE(devices::InstalledDevicePanelUi(), nullptr);
  devices::DevicePanelTexts t;
  t.serial = "10R0000123";
  t.version = "2.10";
  t.name = "<b>Brama</b>";
  t.number = "5";
  t.battery = "Akumulator: 0-10%  3.4 [V]";
  t.batteryRed = true;
  t.temperature = "Temperatura: 20 [*C]";
  t.readingMode = "odczytuje zaprogramowane punkty.";
  t.read = true;
  t.caption = "Rejestrator";
  devices::InstalledDevicePanelUi()->ShowDevicePanel(t);
  TformCZYTNIKDANE* p = formCZYTNIKDANE;
  EXPECT_EQ(p->lbNAZWA->text(), "<b>Brama</b>");
  EXPECT_EQ(p->lbNAZWA->textFormat(), Qt::PlainText);
  EXPECT_EQ(p->lbNUMER->text(), "5");
  EXPECT_EQ(p->Napiecie->palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_EQ(p->gbCZYTNIK->palette().color(QPalette::Window), QColor(0, 255, 0));
  EXPECT_EQ(p->gbCZYTNIK->title(), "Rejestrator");
  EXPECT_EQ(p->height(), 155);
  EXPECT_FALSE(p->Temperatura->isHidden());

  t.read = false;
  t.batteryRed = false;
  t.caption = "Plomba";
  t.temperatureAndModeVisible = false;
  devices::InstalledDevicePanelUi()->ShowDevicePanel(t);
  EXPECT_EQ(p->gbCZYTNIK->palette().color(QPalette::Window), QColor(Qt::yellow));
  EXPECT_NE(p->Napiecie->palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_EQ(p->gbCZYTNIK->title(), "Plomba");
  EXPECT_TRUE(p->Temperatura->isHidden());
  EXPECT_TRUE(p->labTryb->isHidden());
  EXPECT_TRUE(p->Label5->isHidden());
}

}  // namespace
