// The main window's creation, first display and closing: the device panel,
// the title, the settings written at close and read at the next start,
// damaged settings files, and ending the program at a start-up step.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QTimer>

#include "core/application.h"
#include "core/ui/device_panel.h"
#include "core/ui/main_window.h"
#include "platform/ini/ini_file.h"
#include "platform/lang/lang.h"
#include "core/settings.h"
#include "platform/registry/registry.h"
#include "devices/device_state.h"
#include "devices/device_port.h"
#include "support/main_window_fixture.h"

namespace {

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class MainWindowLifecycleTest : public ::testing::Test {
 protected:
  test_support::ProgramFolder folder;
  test_support::MainWindowFixture windows{folder};

  platform::ini::IniFile Settings() const { return platform::ini::IniFile(folder.SettingsFile()); }
};

TEST_F(MainWindowLifecycleTest, FirstDisplayDocksAndFillsTheDevicePanel) {
  folder.WriteFile("harvex2.ini", "[CZYTNIK]\r\nNRSER=A1B2\r\nWERSJA=2.10\r\nNAZWA=\r\nNUMER=7\r\n");
  TformMAIN* window = windows.CreateAndShow();
  ASSERT_NE(formCZYTNIKDANE, nullptr);
  EXPECT_EQ(formCZYTNIKDANE->parentWidget(), window->ClientArea);
  EXPECT_TRUE(formCZYTNIKDANE->isVisible());
  EXPECT_EQ(formCZYTNIKDANE->geometry(), QRect(window->ClientArea->width() - 280, 50, 270, 155));
  EXPECT_EQ(formCZYTNIKDANE->lbNRSER->text(), "A1B2");
  EXPECT_EQ(formCZYTNIKDANE->lbWERSJA->text(), "2.10");
  EXPECT_EQ(formCZYTNIKDANE->lbNUMER->text(), "7");
  EXPECT_EQ(formCZYTNIKDANE->lbNAZWA->text(), "#Brak nazwy#");
  EXPECT_TRUE(formCZYTNIKDANE->Temperatura->isVisible());
  EXPECT_TRUE(window->lVersionTest->text().isEmpty());
  // The panel stays at the right edge when the window is resized.
  window->resize(window->width() + 100, window->height());
  ASSERT_TRUE(test_support::ProcessEventsUntil(
      [&] { return formCZYTNIKDANE->x() == window->ClientArea->width() - 280; }));
}

TEST_F(MainWindowLifecycleTest, NoSettingsFileShowsTheNoReadingTexts) {
  windows.CreateAndShow();
  EXPECT_EQ(formCZYTNIKDANE->lbNRSER->text(), " brak odczytu");
  EXPECT_EQ(formCZYTNIKDANE->lbWERSJA->text(), " brak odczytu");
  EXPECT_EQ(formCZYTNIKDANE->lbNUMER->text(), "1");
}

TEST_F(MainWindowLifecycleTest, ASealAsLastDeviceHidesTemperatureAndReadingMode) {
  folder.WriteFile("harvex2.ini", "[CZYTNIK]\r\nNRSER=0010S0042\r\n");
  windows.CreateAndShow();
  EXPECT_FALSE(formCZYTNIKDANE->Temperatura->isVisible());
  EXPECT_FALSE(formCZYTNIKDANE->labTryb->isVisible());
  EXPECT_FALSE(formCZYTNIKDANE->Label5->isVisible());
  EXPECT_TRUE(formCZYTNIKDANE->Napiecie->isVisible());
}

TEST_F(MainWindowLifecycleTest, TitleNamesTheGroupAndTheDatabase) {
  TformMAIN* window = windows.CreateAndShow();
  EXPECT_EQ(window->windowTitle(), "VELMARA      Grupa rejestratorów:  ,   Baza danych:  ");
  platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::English);
  EXPECT_EQ(window->windowTitle(), "VELMARA      Checker group:  ,   Database:  ");
}

TEST_F(MainWindowLifecycleTest, LanguageOfTheSettingsIsSetAtFirstDisplay) {
  folder.WriteFile("harvex2.ini", "[PARAMETRY]\r\nLANG=2\r\n");
  TformMAIN* window = windows.Create();
  EXPECT_EQ(window->Funkcje1->title(), "R&ejestrator");  // not before the first display
  window->show();
  ASSERT_TRUE(test_support::ProcessEventsUntil(
      [] { return platform::lang::Dispatcher::Instance().ActiveLanguage() == platform::lang::Language::English; }));
  EXPECT_EQ(window->Funkcje1->title(), "Checker");
  EXPECT_EQ(window->toolwinBAZY->windowTitle(), "Reports");
}

TEST_F(MainWindowLifecycleTest, ClosingWritesTheSettingsAndTheNextStartReadsThemBack) {
  TformMAIN* window = windows.CreateAndShow();
  window->Pasekbazy1->trigger();  // hide the reports tool window
  formCZYTNIKDANE->lbNAZWA->setText("Brama wschodnia");
  formCZYTNIKDANE->lbNUMER->setText("12");
  window->SetPanelText(3, "42");
  window->Wyj1->trigger();
  ASSERT_TRUE(folder.Exists("harvex2.ini"));

  const platform::ini::IniFile ini = Settings();
  // Window settings first, then the settings dialog's, then the database.
  EXPECT_EQ(ini.SectionNames(), QStringList({"PARAMETRY", "PLIKI", "CZYTNIK", "PASKI", "OPCJE_SZ", "BAZY"}));
  EXPECT_EQ(ini.ReadString("PASKI", "WIDACBAZY", ""), "NIE");
  EXPECT_EQ(ini.ReadString("PASKI", "WIDACDUZE", ""), "TAK");
  EXPECT_EQ(ini.ReadString("PASKI", "WIDACCZYTNIK", ""), "TAK");
  EXPECT_EQ(ini.ReadString("CZYTNIK", "NAZWA", ""), "Brama wschodnia");
  EXPECT_EQ(ini.ReadString("CZYTNIK", "NUMER", ""), "12");
  EXPECT_EQ(ini.ReadString("CZYTNIK", "ILOSC_PROB", ""), "100");
  EXPECT_EQ(ini.ReadString("PARAMETRY", "STATUSBAR2", ""), "42");
  EXPECT_EQ(ini.ReadString("PARAMETRY", "LANG", ""), "0");
  EXPECT_EQ(ini.ReadString("BAZY", "User", ""), "SYSDBA");
  EXPECT_FALSE(ini.ReadString("BAZY", "Pass", "").isEmpty());
  EXPECT_NE(ini.ReadString("BAZY", "Pass", ""), "quillbend");  // enciphered
  EXPECT_EQ(platform::ini::IniFile(folder.RegistryFile()).ReadString("Software\\Dornik\\ComPort", "Port", ""),
            windows.HeldPortName());

  windows.Destroy();
  TformMAIN* next = windows.CreateAndShow();
  EXPECT_TRUE(next->toolwinBAZY->isHidden());
  EXPECT_FALSE(next->Pasekbazy1->isChecked());
  EXPECT_TRUE(next->toolwinDUZE->isVisible());
  EXPECT_EQ(next->FLastDeviceName, "Brama wschodnia");
  EXPECT_EQ(formCZYTNIKDANE->lbNUMER->text(), "12");
}

TEST_F(MainWindowLifecycleTest, TheBigExitButtonClosesLikeTheMenu) {
  TformMAIN* window = windows.CreateAndShow();
  window->ToolbarButton972->click();
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(folder.Exists("harvex2.ini"));
}

// All bytes of a literal, NULs included.
template <size_t N>
QByteArray Bytes(const char (&literal)[N]) {
  return QByteArray(literal, N - 1);
}

struct BadSettings {
  const char* name;
  QByteArray bytes;
  bool reportsToolWindow;
};

class BadSettingsTest : public MainWindowLifecycleTest, public ::testing::WithParamInterface<BadSettings> {};

TEST_P(BadSettingsTest, StartsOnDefaultsWithoutAMessage) {
  folder.WriteFile("harvex2.ini", GetParam().bytes);
  TformMAIN* window = windows.CreateAndShow();
  EXPECT_FALSE(core::ProgramEnding());
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->isEnabled());
  EXPECT_TRUE(windows.Answers().Messages().empty());
  EXPECT_EQ(platform::lang::Dispatcher::Instance().ActiveLanguage(), platform::lang::Language::Polish);
  EXPECT_EQ(window->FSession.retryCount, 100);
  EXPECT_TRUE(window->toolwinDUZE->isVisible());
  EXPECT_EQ(window->toolwinBAZY->isVisible(), GetParam().reportsToolWindow);
  EXPECT_EQ(window->Pasekbazy1->isChecked(), GetParam().reportsToolWindow);
  // And it still closes normally, writing a readable file.
  window->close();
  EXPECT_EQ(Settings().ReadString("CZYTNIK", "ILOSC_PROB", ""), "100");
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadSettingsTest,
    ::testing::Values(
        BadSettings{"garbage", Bytes("\x81\x98\xff\x00\x01garbage\r\n=\r\n[\r\n]]]\r\n"), true},
        BadSettings{"wrong_types",
                    "[PARAMETRY]\r\nLANG=xyz\r\nDEFZAKRESDNI=abc\r\nDEF_TIME_OD=25:99\r\nKOLORSYS=clNoSuch\r\n"
                    "[CZYTNIK]\r\nILOSC_PROB=sto\r\nGRUPA=12x\r\nNUMER_URZADZENIA=q\r\nROZNICAZEGARA=-\r\n"
                    "[TIMEOUT]\r\nREADINTERVAL=never\r\n",
                    true},
        BadSettings{"lower_case_flag", "[PASKI]\r\nWIDACBAZY=tak\r\n", false},
        BadSettings{"out_of_range_language", "[PARAMETRY]\r\nLANG=9\r\n", true},
        BadSettings{"stray_cp1250_bytes", "[CZYTNIK]\r\nNAZWA=\x8a\x9c\xb9\xbf\x81\x83\r\nNRSER=\x98\r\n", true},
        BadSettings{"sections_only", "[BAZY]\r\n[CZYTNIK]\r\n[PASKI]\r\n[PARAMETRY]\r\n", true},
        BadSettings{"bare_line_feeds_and_duplicates", "[PASKI]\nWIDACBAZY=TAK\n[PASKI]\nWIDACBAZY=NIE\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowLifecycleTest, EndingTheProgramLeavesNoUsableWindowAndWritesNothing) {
  TformMAIN* window = windows.CreateAndShow();
  const QByteArray registry = FileBytes(folder.RegistryFile());
  QTimer::singleShot(0, [] { core::EndProgram(); });
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_TRUE(core::ProgramEnding());
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(window->isEnabled());
  EXPECT_FALSE(formCZYTNIKDANE->isVisible());
  EXPECT_FALSE(folder.Exists("harvex2.ini"));
  EXPECT_EQ(FileBytes(folder.RegistryFile()), registry);
}

TEST_F(MainWindowLifecycleTest, EndingTheProgramFromAModalDialogLeavesEveryLoop) {
  TformMAIN* window = windows.CreateAndShow();
  bool dialogReturned = false;
  QTimer::singleShot(0, [&] {
    QDialog dialog(window);  // stands for a modal start-up step such as the login
    QTimer::singleShot(0, [] { core::EndProgram(); });
    dialog.exec();
    dialogReturned = true;
  });
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_TRUE(dialogReturned);
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(folder.Exists("harvex2.ini"));
}

}  // namespace

// The first display opens the device port; one that cannot be opened is
// reported in the window's two texts and the start goes on with it closed.
TEST_F(MainWindowLifecycleTest, FirstDisplayOpensTheDevicePort) {
  TformMAIN* window = windows.CreateAndShow();
  EXPECT_TRUE(devices::Device().portOpen);
  EXPECT_EQ(window->PanelText(0), windows.HeldPortName() + window->Text(QStringLiteral("IDS_63")));
  EXPECT_TRUE(windows.Answers().Messages().empty());
  devices::CloseDeviceSession();
}

TEST_F(MainWindowLifecycleTest, APortThatDoesNotOpenIsReportedAndTheStartGoesOn) {
  platform::registry::Registry registry;
  registry.WriteString(QString::fromLatin1(core::kPortRegistryKey), QStringLiteral("Port"),
                       folder.Path(QStringLiteral("no-such-port")));
  ASSERT_TRUE(registry.Save());
  TformMAIN* window = windows.CreateAndShow();
  EXPECT_FALSE(devices::Device().portOpen);
  ASSERT_EQ(windows.Answers().Messages().size(), 1u);
  EXPECT_EQ(windows.Answers().Messages()[0].text,
            window->Text(QStringLiteral("IDS_58")) + QStringLiteral("\n\n") + window->Text(QStringLiteral("IDS_59")));
  EXPECT_TRUE(window->isEnabled());
  EXPECT_NE(window->FSession.user.id, 0);  // the start went on past the login
}
