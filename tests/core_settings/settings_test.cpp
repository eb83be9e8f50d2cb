/*
 * Exercises how program settings are loaded and saved. Most sections live in an ini file in the
 * program folder, the serial-port setup lives in the registry, and the installation settings
 * supply the password key. Each test builds a Fixture, which loads the shipped installation
 * settings into a program folder. It then either writes a settings file by hand and loads it, or
 * saves a ProgramSettings and reads the file or registry back. The checks pin the defaults, the
 * section and key order of a fresh file, the local/remote split of database names, the enciphered
 * password with its hex fallback, and how malformed, binary or out-of-range input falls back to
 * defaults one value at a time.
 */
#include "core/settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>

#include "platform/text/cp1250.h"
#include "support/program_folder.h"

using namespace core;
using platform::ini::IniFile;
using platform::registry::Registry;

namespace {

// Text passed to every load for a device serial or version with no stored value; the defaults test
// expects exactly this string, leading blank included, in both fields.
const QString kNoReading = " brak odczytu";

// Every byte of a literal, the NULs inside it included.
template <size_t N>
QByteArray Bytes(const char (&literal)[N]) {
  // N counts the terminating NUL the compiler adds, so N - 1 keeps every byte before it, embedded
  // NULs included. A plain const char* would stop at the first NUL; for "a\0b" N is 4 and the
  // result is the three bytes a, NUL, b.
  return QByteArray(literal, N - 1);
}

// A program folder with the shipped installation settings loaded.
struct Fixture {
  // The program directory that every load and save in this fixture goes through, via AppDir,
  // SettingsFile, WriteFile and ReadFile.
  test_support::ProgramFolder folder;
  // Filled by the constructor; Load and Save pass it on, and the password tests encipher with its
  // passwordKey.
  InstallSettings install;

  Fixture() {
    QString error;
    // A failed load is recorded but does not stop the test, so later checks still run against
    // whatever install holds.
    if (!LoadInstallSettings(folder.AppDir(), &install, &error)) ADD_FAILURE() << error.toStdString();
  }
  // Reads the settings file afresh on each call with a default Registry, so each Load sees what
  // the last Save or LoadFrom left behind.
  ProgramSettings Load() const {
    const IniFile ini(folder.SettingsFile());
    return LoadProgramSettings(ini, Registry(), install, folder.AppDir(), kNoReading);
  }
  ProgramSettings LoadFrom(const QByteArray& file) const {
    // Replaces the settings file with raw bytes, so tests can feed files no Save would produce,
    // such as embedded NULs or data that is not an ini file at all.
    folder.WriteFile("harvex2.ini", file);
    return Load();
  }
  void Save(const ProgramSettings& s) const {
    QString error;
    // ASSERT_TRUE inside a void helper returns only from this helper, so the calling test carries
    // on after a failed save; the call writes both the ini file and the port values.
    ASSERT_TRUE(SaveProgramSettingsFiles(folder.AppDir(), s, install, &error)) << error.toStdString();
  }
};

// Every value away from its default.
ProgramSettings Changed(const QString& appDir) {
  // Starts from the defaults and moves each field. The device name mixes non-ASCII letters, quotes
  // and an "=", so the round trip also covers text containing the ini separator.
  ProgramSettings s;
  s.port.port = "/dev/ttyUSB1";
  s.port.baudRate = 19200;
  s.port.dataBits = 7;
  s.port.stopBits = PortSettings::StopBits::Two;
  s.port.parity = PortSettings::Parity::Even;
  s.port.flowControl = PortSettings::FlowControl::Hardware;
  s.window.statusBar2 = "12";
  s.window.statusBar3 = "345";
  s.window.statusBar4 = "6";
  s.window.eventReportTemplate = "zd_skrot_EN.fr3";
  s.window.retryCount = 3;
  s.window.lastDeviceSerial = "10S0123456";
  s.window.lastDeviceVersion = "v2.15";
  s.window.lastDeviceName = QString::fromUtf8("Wartownia – brama \"Łąkowa\" = 1");
  s.window.lastDeviceNumber = "17";
  s.window.currentGroup = 42;
  s.window.showBigToolWindow = false;
  s.window.showReportsToolWindow = false;
  s.window.showDeviceToolWindow = false;
  s.options.languageItem = 3;
  s.options.exportFolder = appDir + "wyniki/";
  // The folder must exist, because a load replaces an absent export folder with the program's
  // EXPORT folder, which would break the round trip.
  QDir().mkpath(s.options.exportFolder);
  s.options.defaultRangeDays = 31;
  s.options.defaultDeviceNumber = 5;
  s.options.defaultTimeFrom = QTime(6, 30, 15);
  s.options.defaultTimeTo = QTime(23, 59, 59);
  s.options.colorImport = "clBlue";
  // A "$" hex colour here and a plain number in colorLoan, next to named colours, so each colour
  // form is written and read back.
  s.options.colorSystem = "$00FF8000";
  s.options.colorRound = "clGreen";
  s.options.colorInitiating = "clBtnFace";
  s.options.colorPersonal = "clFuchsia";
  s.options.colorLoan = "255";
  s.options.colorIncident = "clBlack";
  s.options.mazoviaConversion = false;
  s.options.deviceAddress = 2;
  s.options.clockDifference = 15;
  s.database.databaseName = "serwer.firma.pl:/srv/firebird/dornik.gdb";
  s.database.user = "OPERATOR";
  s.database.password = QString::fromUtf8("tajne-hasło!");
  s.database.charSet = "WIN1250";
  return s;
}

}  // namespace

// With no harvex2.ini every value comes from the defaults. The database sits in the program
// folder, serial and version take kNoReading, and the EXPORT folder is created even though no
// settings file is written.
TEST(Settings, NoFileGivesTheDefaults) {
  Fixture f;
  const ProgramSettings s = f.Load();
  EXPECT_EQ(s.database.databaseName, f.folder.AppDir() + "dornik.gdb");
  EXPECT_EQ(s.database.user, "SYSDBA");
  EXPECT_EQ(s.database.password, "quillbend");
  EXPECT_EQ(s.database.charSet, "WIN1250");
  // The whole struct and selected fields are both checked, so a change to PortSettings' defaults
  // shows up here by name.
  EXPECT_EQ(s.port, PortSettings());
  EXPECT_EQ(s.port.port, "COM1");
  EXPECT_EQ(s.port.baudRate, 9600);
  EXPECT_EQ(s.port.readInterval, 10000);
  EXPECT_EQ(s.port.readTotalConstant, 1000);
  EXPECT_EQ(s.port.readTotalMultiplier, 1000);
  EXPECT_TRUE(s.window.showBigToolWindow && s.window.showReportsToolWindow &&
              s.window.showDeviceToolWindow);
  EXPECT_EQ(s.window.retryCount, 100);
  EXPECT_EQ(s.window.lastDeviceSerial, kNoReading);
  EXPECT_EQ(s.window.lastDeviceVersion, kNoReading);
  EXPECT_EQ(s.window.lastDeviceName, "");
  EXPECT_EQ(s.window.lastDeviceNumber, "1");
  // -1 is the group value when none is stored.
  EXPECT_EQ(s.window.currentGroup, -1);
  EXPECT_EQ(s.window.eventReportTemplate, "");
  OptionSettings expected;
  expected.exportFolder = f.folder.AppDir() + "EXPORT/";
  EXPECT_EQ(s.options, expected);
  EXPECT_TRUE(QFileInfo(f.folder.Path("EXPORT")).isDir());
  EXPECT_FALSE(f.folder.Exists("harvex2.ini"));  // reading creates no settings file
}

// Every value is changed, saved and loaded back under a 12-hour English locale. The times from
// Changed, with seconds and late hours, must come back equal, so they cannot depend on that
// locale's form.
TEST(Settings, EverySectionRoundTrips) {
  Fixture f;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));  // 12-hour times
  ProgramSettings s = Changed(f.folder.AppDir());
  f.Save(s);
  ProgramSettings back = f.Load();
  // TIMEOUT is read only; everything else comes back as written.
  EXPECT_EQ(back.port, s.port);
  EXPECT_EQ(back.window, s.window);
  EXPECT_EQ(back.options, s.options);
  EXPECT_EQ(back.database, s.database);

  // A second close over the file changes nothing.
  const QByteArray first = f.folder.ReadFile("harvex2.ini");
  f.Save(back);
  // Byte equality, so saving a loaded copy keeps the key order and encoding the first save chose.
  EXPECT_EQ(f.folder.ReadFile("harvex2.ini"), first);
}

// Only values that a first load would fill differently from ProgramSettings' own defaults are set.
// The file is then checked for section order, key order within each section, and the literal forms
// of times, yes/no words and the database split.
TEST(Settings, FreshFileIsWrittenInTheClosingOrder) {
  Fixture f;
  ProgramSettings s;
  s.options.exportFolder = f.folder.AppDir() + "EXPORT/";
  s.database.databaseName = "C:\\dornik.gdb";
  s.database.password = "quillbend";
  s.window.lastDeviceSerial = kNoReading;
  s.window.lastDeviceVersion = kNoReading;
  f.Save(s);
  const QByteArray file = f.folder.ReadFile("harvex2.ini");
  const IniFile ini = IniFile::FromBytes(file);
  EXPECT_EQ(ini.SectionNames(),
            QStringList({"PARAMETRY", "PLIKI", "CZYTNIK", "PASKI", "OPCJE_SZ", "BAZY"}));
  EXPECT_EQ(ini.KeyNames("PARAMETRY"),
            QStringList({"STATUSBAR2", "STATUSBAR3", "STATUSBAR4", "LANG", "DEFZAKRESDNI",
                         "DEFNRCZYTNIK", "DEF_TIME_OD", "DEF_TIME_DO", "KOLORIMPORT", "KOLORSYS",
                         "KOLORPERS", "KOLOROBCH", "KOLORWYPOZ", "KOLORINCYDENT", "KOLORINI"}));
  EXPECT_EQ(ini.KeyNames("CZYTNIK"),
            QStringList({"ILOSC_PROB", "NRSER", "WERSJA", "NAZWA", "NUMER", "GRUPA",
                         "CZYKONWERTOWAC", "ROZNICAZEGARA", "NUMER_URZADZENIA"}));
  EXPECT_EQ(ini.KeyNames("PASKI"), QStringList({"WIDACDUZE", "WIDACBAZY", "WIDACCZYTNIK"}));
  EXPECT_EQ(ini.KeyNames("BAZY"), QStringList({"Lokalna", "Serwer", "Baza", "User", "Pass", "CharSet"}));
  // Times are written with two-digit fields and seconds; the defaults give 14:00:00 and 22:00:00.
  EXPECT_TRUE(file.contains("\r\nDEF_TIME_OD=14:00:00\r\nDEF_TIME_DO=22:00:00\r\n"));
  // Tool-window flags use the word TAK, while the conversion flag uses TRUE.
  EXPECT_TRUE(file.contains("\r\nWIDACDUZE=TAK\r\n"));
  EXPECT_TRUE(file.contains("\r\nCZYKONWERTOWAC=TRUE\r\n"));
  EXPECT_TRUE(file.contains("\r\nNRSER= brak odczytu\r\n"));  // reads back trimmed, as on Windows
  // A local database writes Lokalna=Tak, an empty Serwer and the full path in Baza, followed
  // directly by User.
  EXPECT_TRUE(file.contains("[BAZY]\r\nLokalna=Tak\r\nSerwer=\r\nBaza=C:\\dornik.gdb\r\nUser=SYSDBA\r\n"));
  EXPECT_FALSE(file.contains("quillbend"));  // the password is stored enciphered
  // The port setup goes to the registry, not to the ini file, as six named values in this order.
  EXPECT_EQ(Registry().ValueNames(kPortRegistryKey),
            QStringList({"Port", "BaudRate", "StopBits", "DataBits", "Parity", "FlowControl"}));
}

// Each case checks SplitDatabaseName alone, then saves and reloads the same name so the three BAZY
// keys and the joined name agree. A drive-letter colon keeps a name local, and a leading colon
// makes it remote with an empty server. A server with a port is split at its first colon, which
// leaves the drive letter in the path.
TEST(Settings, DatabaseNamesSplitLocalOrRemote) {
  struct Case { const char* name; bool local; const char* server; const char* path; };
  const Case cases[] = {
      {"C:\\dornik.gdb", true, "", "C:\\dornik.gdb"},
      {"/home/ochrona/dornik.gdb", true, "", "/home/ochrona/dornik.gdb"},
      {"dornik.gdb", true, "", "dornik.gdb"},
      {"serwer:/data/dornik.gdb", false, "serwer", "/data/dornik.gdb"},
      {"192.168.1.5/3051:c:\\ib\\dornik.gdb", false, "192.168.1.5/3051", "c:\\ib\\dornik.gdb"},
      {":/x.gdb", false, "", "/x.gdb"},
  };
  for (const Case& c : cases) {
    const DatabaseLocation l = SplitDatabaseName(c.name);
    EXPECT_EQ(l.local, c.local) << c.name;
    EXPECT_EQ(l.server, c.server) << c.name;
    EXPECT_EQ(l.path, c.path) << c.name;

    // A fresh Fixture per case, so no earlier save leaves BAZY keys behind.
    Fixture f;
    ProgramSettings s;
    s.database.databaseName = c.name;
    f.Save(s);
    const IniFile ini(f.folder.SettingsFile());
    EXPECT_EQ(ini.ReadString("BAZY", "Lokalna", ""), c.local ? "Tak" : "Nie") << c.name;
    EXPECT_EQ(ini.ReadString("BAZY", "Serwer", "?"), c.server) << c.name;
    EXPECT_EQ(ini.ReadString("BAZY", "Baza", "?"), c.path) << c.name;
    // Loading joins server and path back into exactly the original name.
    EXPECT_EQ(f.Load().database.databaseName, c.name);
  }
}

// Lokalna=Nie with no Baza gives a default remote name on localhost. The Tak word is accepted in
// any case, and with it a Serwer value is ignored.
TEST(Settings, RemoteDefaultsAndLocalFlagWords) {
  Fixture f;
  EXPECT_EQ(f.LoadFrom("[BAZY]\r\nLokalna=Nie\r\n").database.databaseName,
            "localhost:/var/lib/firebird/3.0/data/dornik.gdb");
  EXPECT_EQ(f.LoadFrom("[BAZY]\r\nLokalna=tak\r\nBaza=/d.gdb\r\nSerwer=s\r\n").database.databaseName,
            "/d.gdb");
  EXPECT_EQ(f.LoadFrom("[BAZY]\r\nLokalna=TAK\r\nBaza=/d.gdb\r\n").database.databaseName, "/d.gdb");
}

// The saved Pass equals EncryptText of the password under the install key, and loading reverses
// it.
TEST(Settings, PasswordIsStoredEncipheredAndStockPasswordInClearStillWorks) {
  Fixture f;
  ProgramSettings s;
  s.database.password = "masterkey";
  f.Save(s);
  const QString stored = IniFile(f.folder.SettingsFile()).ReadString("BAZY", "Pass", "");
  EXPECT_EQ(stored, EncryptText(QString("masterkey"), f.install.passwordKey));
  EXPECT_EQ(f.Load().database.password, "masterkey");

  // The stock password written in clear still loads as itself.
  EXPECT_EQ(f.LoadFrom("[BAZY]\r\nPass=quillbend\r\n").database.password, "quillbend");
  // A cipher text typed by hand in clear is deciphered like any other.
  EXPECT_NE(f.LoadFrom("[BAZY]\r\nPass=masterkey\r\n").database.password, "masterkey");
}

// Tries numbered candidates until it has seen one cipher with a line break, one with a blank at an
// edge and one with a NUL. The 20000 cap bounds the search, and the assert after the loop fails if
// any kind was never found.
TEST(Settings, PasswordsWhoseCipherCannotStandInALineGoToPassHex) {
  Fixture f;
  // Find passwords whose cipher text would break or be trimmed in a line.
  QStringList awkward;
  bool lineBreak = false, blankEdge = false, nul = false;
  for (int i = 0; i < 20000 && !(lineBreak && blankEdge && nul); ++i) {
    const QString password = QString("haslo%1").arg(i);
    const QByteArray c =
        platform::text::ToCp1250(EncryptText(password, f.install.passwordKey));
    const bool hasBreak = c.contains('\n') || c.contains('\r');
    // A blank counts at either end, a tab only at the end.
    const bool hasEdge = c.startsWith(' ') || c.endsWith(' ') || c.endsWith('\t');
    const bool hasNul = c.contains('\0');
    // A password is kept only when it shows a kind not yet seen, so awkward ends with one to three
    // passwords.
    if ((hasBreak && !lineBreak) || (hasEdge && !blankEdge) || (hasNul && !nul)) awkward << password;
    lineBreak |= hasBreak;
    blankEdge |= hasEdge;
    nul |= hasNul;
  }
  ASSERT_TRUE(lineBreak && blankEdge && nul);
  for (const QString& password : awkward) {
    ProgramSettings s;
    s.database.password = password;
    f.Save(s);
    const IniFile ini(f.folder.SettingsFile());
    // Pass is written empty rather than left out, the cipher goes to PassHex, and loading must
    // still return the original password.
    EXPECT_EQ(ini.ReadString("BAZY", "Pass", "?"), "") << password.toStdString();
    EXPECT_FALSE(ini.ReadString("BAZY", "PassHex", "").isEmpty());
    EXPECT_EQ(f.Load().database.password, password);
  }
  // A later ordinary password removes PassHex again.
  ProgramSettings s;
  s.database.password = "masterkey";
  f.Save(s);
  // ValueExists rather than an empty read, so the key itself must be gone.
  EXPECT_FALSE(IniFile(f.folder.SettingsFile()).ValueExists("BAZY", "PassHex"));
  EXPECT_EQ(f.Load().database.password, "masterkey");
}

// Only the upper-case word TAK shows a tool window; tak and 1 both hide it.
TEST(Settings, ToolWindowsShowOnlyForExactTak) {
  Fixture f;
  const WindowSettings w =
      f.LoadFrom("[PASKI]\r\nWIDACDUZE=TAK\r\nWIDACBAZY=tak\r\nWIDACCZYTNIK=1\r\n").window;
  EXPECT_TRUE(w.showBigToolWindow);
  EXPECT_FALSE(w.showReportsToolWindow);
  EXPECT_FALSE(w.showDeviceToolWindow);
}

// TRUE is matched ignoring case and surrounding blanks; any other word, TAK and 1 included, and an
// empty value read as false.
TEST(Settings, ConversionFlagInAnyCase) {
  Fixture f;
  for (const char* word : {"TRUE", "true", "True", " tRuE "})
    EXPECT_TRUE(f.LoadFrom(QByteArray("[CZYTNIK]\r\nCZYKONWERTOWAC=") + word + "\r\n")
                    .options.mazoviaConversion) << word;
  for (const char* word : {"FALSE", "TAK", "1", ""})
    EXPECT_FALSE(f.LoadFrom(QByteArray("[CZYTNIK]\r\nCZYKONWERTOWAC=") + word + "\r\n")
                     .options.mazoviaConversion) << word;
}

// An existing folder is kept as written and no EXPORT folder is created. A Windows path, a folder
// that does not exist and an empty value are each replaced by the program's EXPORT folder, which
// the load creates.
TEST(Settings, MissingExportFolderIsReplacedByTheProgramsExportFolder) {
  Fixture f;
  const QString kept = f.folder.AppDir() + "moje/";
  QDir().mkpath(kept);
  EXPECT_EQ(f.LoadFrom(("[OPCJE_SZ]\r\nKATALOG_EX=" + kept + "\r\n").toUtf8()).options.exportFolder,
            kept);
  EXPECT_FALSE(f.folder.Exists("EXPORT"));
  for (const char* value : {"C:\\Program Files\\Dornik\\EXPORT\\", "/no/such/folder/", ""}) {
    const OptionSettings o =
        f.LoadFrom(QByteArray("[OPCJE_SZ]\r\nKATALOG_EX=") + value + "\r\n").options;
    EXPECT_EQ(o.exportFolder, f.folder.AppDir() + "EXPORT/") << value;
    EXPECT_TRUE(QFileInfo(f.folder.Path("EXPORT")).isDir());
  }
}

// Each file gets a fresh Fixture. Whatever the bytes, a value that cannot be read or is out of
// range falls back to its own default rather than failing the whole load.
TEST(Settings, BadFilesLoadDefaults) {
  const QByteArray bad[] = {
      // wrong types everywhere
      "[PARAMETRY]\r\nLANG=angielski\r\nDEFZAKRESDNI=tydzien\r\nDEFNRCZYTNIK=1.5\r\n"
      "DEF_TIME_OD=25:61:00\r\nDEF_TIME_DO=wieczorem\r\nKOLORIMPORT=czerwony\r\nKOLORSYS=$GG\r\n"
      "KOLOROBCH=\r\n[CZYTNIK]\r\nILOSC_PROB=sto\r\nNUMER_URZADZENIA=7\r\nROZNICAZEGARA=5 min\r\n"
      "GRUPA=pierwsza\r\n[TIMEOUT]\r\nREADINTERVAL=x\r\nTOTALCONST=\r\nTOTALMULTI=1e3\r\nLOADERPOLL=1s\r\n",
      // stray cp1250 bytes and control characters
      "[PARAMETRY]\r\nLANG=\x9C\xB9\r\nDEF_TIME_OD=\xA3\x81\x83\r\nKOLORSYS=cl\x88\x90\x98\r\n"
      "[CZYTNIK]\r\nILOSC_PROB=\x01\x02\r\nGRUPA=\xFF\xFE\r\n[PASKI]\r\nWIDACDUZE=\xC0\r\n",
      // sections without brackets closed, keys without values, a binary tail
      Bytes("[PARAMETRY\r\nLANG\r\n=5\r\n[CZYTNIK]]\r\n\0\0\0\xFF\xFE\x80\r\n"),
      // not an ini file at all
      Bytes("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10"),
      // out of range numbers
      "[PARAMETRY]\r\nLANG=5\r\n[CZYTNIK]\r\nNUMER_URZADZENIA=-1\r\n",
      "[CZYTNIK]\r\nILOSC_PROB=0\r\n", "[CZYTNIK]\r\nILOSC_PROB=-2147483648\r\n",
      "[TIMEOUT]\r\nLOADERPOLL=-1\r\n",
      "",
  };
  for (const QByteArray& file : bad) {
    Fixture f;
    const ProgramSettings s = f.LoadFrom(file);
    OptionSettings defaults;
    defaults.exportFolder = f.folder.AppDir() + "EXPORT/";
    // Compares every option at once, so any single value leaking through from a bad file fails
    // here.
    EXPECT_EQ(s.options, defaults) << file.toStdString();
    EXPECT_EQ(s.port, PortSettings()) << file.toStdString();
    EXPECT_EQ(s.window.retryCount, 100);
    EXPECT_EQ(s.window.currentGroup, -1);
    EXPECT_EQ(s.database.databaseName, f.folder.AppDir() + "dornik.gdb");
  }
  // Blanks around "=" are not part of the value, so such numbers still read.
  Fixture f;
  // ILOSC_PROB=0 and LOADERPOLL=-1 fall back above, while ILOSC_PROB=5 and LOADERPOLL=0 read here.
  // Zero is therefore a valid poll interval but not a valid retry count.
  const ProgramSettings s = f.LoadFrom("[CZYTNIK]\r\nILOSC_PROB= 5\r\nGRUPA=12\r\n[TIMEOUT]\r\nLOADERPOLL= 0\r\n");
  EXPECT_EQ(s.window.retryCount, 5);
  EXPECT_EQ(s.port.loaderPollInterval, 0);
  EXPECT_EQ(s.window.currentGroup, 12);
}

// A file in the form written on Windows: times without seconds or with a one-digit hour, a "$" hex
// number, a negative multiplier and cp1250 text all read back. NUMER_URZADZENIA=1 is accepted,
// while 7 and -1 fall back in the bad-files test.
TEST(Settings, WindowsMadeFileReadsAsWritten) {
  Fixture f;
  const ProgramSettings s = f.LoadFrom(
      "[BAZY]\r\nLokalna=Tak\r\nSerwer=\r\nBaza=C:\\dornik.gdb\r\nUser=SYSDBA\r\nPass=quillbend\r\n"
      "CharSet=WIN1250\r\n[PARAMETRY]\r\nLANG=2\r\nDEFZAKRESDNI=14\r\nDEFNRCZYTNIK=3\r\n"
      "DEF_TIME_OD=6:00:00\r\nDEF_TIME_DO=18:30\r\nKOLORIMPORT=clRed\r\nKOLORSYS=clMaroon\r\n"
      "KOLORPERS=$00C0DCC0\r\nSTATUSBAR2=100\r\n[CZYTNIK]\r\nNRSER=VX01-1234\r\n"
      "NAZWA=Rejestrator \xA3\xF3\x64\x9F\r\nNUMER=7\r\nGRUPA=3\r\nCZYKONWERTOWAC=FALSE\r\n"
      "NUMER_URZADZENIA=1\r\nROZNICAZEGARA=10\r\n[TIMEOUT]\r\nREADINTERVAL=500\r\n"
      "TOTALCONST=$64\r\nTOTALMULTI=-1\r\n");
  EXPECT_EQ(s.database.databaseName, "C:\\dornik.gdb");
  EXPECT_EQ(s.database.password, "quillbend");
  EXPECT_EQ(s.options.languageItem, 2);
  EXPECT_EQ(s.options.defaultRangeDays, 14);
  EXPECT_EQ(s.options.defaultDeviceNumber, 3);
  EXPECT_EQ(s.options.defaultTimeFrom, QTime(6, 0));
  EXPECT_EQ(s.options.defaultTimeTo, QTime(18, 30));
  EXPECT_EQ(s.options.colorSystem, "clMaroon");
  EXPECT_EQ(s.options.colorPersonal, "$00C0DCC0");
  EXPECT_FALSE(s.options.mazoviaConversion);
  EXPECT_EQ(s.options.deviceAddress, 1);
  EXPECT_EQ(s.options.clockDifference, 10);
  EXPECT_EQ(s.window.statusBar2, "100");
  EXPECT_EQ(s.window.lastDeviceSerial, "VX01-1234");
  // WERSJA is absent, so the version falls back to kNoReading.
  EXPECT_EQ(s.window.lastDeviceVersion, kNoReading);
  EXPECT_EQ(s.window.lastDeviceName, QString::fromUtf8("Rejestrator Łódź"));
  EXPECT_EQ(s.window.lastDeviceNumber, "7");
  EXPECT_EQ(s.window.currentGroup, 3);
  EXPECT_EQ(s.port.readInterval, 500);
  // TOTALCONST=$64 is read as hexadecimal, 0x64 being 100.
  EXPECT_EQ(s.port.readTotalConstant, 100);
  EXPECT_EQ(s.port.readTotalMultiplier, -1);
}

// Accepts 24-hour times with or without seconds and 12-hour times with AM/PM, where 12:00 AM is
// midnight. An hour of 24, dots as separators, an empty string or a word each give an invalid
// QTime.
TEST(Settings, Times) {
  struct Case { const char* text; QTime time; };
  const Case cases[] = {
      {"14:00:00", QTime(14, 0)},     {"9:05", QTime(9, 5)},     {"09:05:07", QTime(9, 5, 7)},
      {"2:30:00 PM", QTime(14, 30)},  {"12:00 AM", QTime(0, 0)}, {"24:00:00", QTime()},
      {"14.00.00", QTime()},          {"", QTime()},             {"noon", QTime()},
  };
  for (const Case& c : cases) EXPECT_EQ(TimeFromSettingsText(c.text), c.time) << c.text;
  // Under this 12-hour locale the writer still yields HH:mm:ss with leading zeros.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(TimeToSettingsText(QTime(14, 5, 9)), "14:05:09");
  EXPECT_EQ(TimeToSettingsText(QTime(0, 0)), "00:00:00");
}

// Names match ignoring case. In a "$" hex value the low byte is red: $00FF8000 gives red 0, green
// 0x80, blue 0xFF, and $FF800 gives green 0xF8, blue 0x0F. Decimal 255 is pure red. A value wider
// than 32 bits and an unknown word are invalid, and clNone is valid but gives an invalid QColor.
TEST(Settings, ColourNames) {
  struct Case { const char* name; bool valid; QColor color; };
  const Case cases[] = {
      {"clRed", true, QColor(255, 0, 0)},       {"CLRED", true, QColor(255, 0, 0)},
      {"clNavy", true, QColor(0, 0, 128)},      {"clMoneyGreen", true, QColor(192, 220, 192)},
      {"$00FF8000", true, QColor(0, 128, 255)}, {"255", true, QColor(255, 0, 0)},
      {"clBtnFace", true, QColor(192, 192, 192)}, {"clNone", true, QColor()},
      {"czerwony", false, QColor()},            {"$FF800", true, QColor(0, 0xF8, 0x0F)},
      {"", false, QColor()},                    {"$1FFFFFFFF", false, QColor()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsColorName(c.name), c.valid) << c.name;
    EXPECT_EQ(ColorFromName(c.name), c.color) << c.name;
  }
  // ColorName prefers a name when one matches, so 192,192,192 comes out as clSilver although
  // clBtnFace reads as the same colour. Other colours are written in the $00BBGGRR form, which
  // ColorFromName reverses.
  EXPECT_EQ(ColorName(QColor(255, 0, 0)), "clRed");
  EXPECT_EQ(ColorName(QColor(192, 192, 192)), "clSilver");
  EXPECT_EQ(ColorName(QColor(0, 128, 255)), "$00FF8000");
  EXPECT_EQ(ColorFromName(ColorName(QColor(1, 2, 3))), QColor(1, 2, 3));
}

// A port name of only blanks makes LoadPortSettings ignore every other stored value; a real name
// is trimmed and each remaining value is parsed on its own.
TEST(Settings, PortSetupInTheRegistry) {
  Fixture f;
  Registry reg;
  // Values without a port name are not a stored setup.
  reg.WriteString(kPortRegistryKey, "Port", "   ");
  reg.WriteString(kPortRegistryKey, "BaudRate", "115200");
  EXPECT_EQ(LoadPortSettings(reg, IniFile()), PortSettings());

  reg.WriteString(kPortRegistryKey, "Port", " COM3 ");
  reg.WriteString(kPortRegistryKey, "StopBits", "1.5");
  reg.WriteString(kPortRegistryKey, "DataBits", "7");
  reg.WriteString(kPortRegistryKey, "Parity", "odd");
  reg.WriteString(kPortRegistryKey, "FlowControl", "Software");
  PortSettings p = LoadPortSettings(reg, IniFile());
  EXPECT_EQ(p.port, "COM3");
  EXPECT_EQ(p.baudRate, 115200);
  EXPECT_EQ(p.stopBits, PortSettings::StopBits::OneAndHalf);
  EXPECT_EQ(p.dataBits, 7);
  EXPECT_EQ(p.parity, PortSettings::Parity::Odd);
  EXPECT_EQ(p.flowControl, PortSettings::FlowControl::Software);

  // Unreadable values keep their defaults, each on its own.
  reg.WriteString(kPortRegistryKey, "BaudRate", "szybko");
  reg.WriteString(kPortRegistryKey, "DataBits", "9");
  reg.WriteString(kPortRegistryKey, "Parity", "\xB3");
  p = LoadPortSettings(reg, IniFile());
  // 9600, 8 data bits and no parity are the defaults the unreadable values fall back to, while the
  // stop bits read earlier stay.
  EXPECT_EQ(p.baudRate, 9600);
  EXPECT_EQ(p.dataBits, 8);
  EXPECT_EQ(p.parity, PortSettings::Parity::None);
  EXPECT_EQ(p.stopBits, PortSettings::StopBits::OneAndHalf);

  // A custom rate is stored as the component stores it.
  p.baudRate = 250000;
  SavePortSettings(reg, p);
  // A rate outside the standard list becomes the word Custom plus CustomBaudRate, and saving a
  // standard rate deletes CustomBaudRate again.
  EXPECT_EQ(reg.ReadString(kPortRegistryKey, "BaudRate"), "Custom");
  EXPECT_EQ(reg.ReadInteger(kPortRegistryKey, "CustomBaudRate", 0), 250000);
  EXPECT_EQ(LoadPortSettings(reg, IniFile()).baudRate, 250000);
  p.baudRate = 57600;
  SavePortSettings(reg, p);
  EXPECT_EQ(reg.ReadString(kPortRegistryKey, "BaudRate"), "57600");
  EXPECT_FALSE(reg.ValueExists(kPortRegistryKey, "CustomBaudRate"));
}

// A NUL or a lone CR inside a line is part of its value; the value comes
// back byte for byte at the next save instead of turning into a blank.
TEST(Settings, NulsAndLoneCarriageReturnsSurviveTheRoundTrip) {
  Fixture f;
  const ProgramSettings s = f.LoadFrom(Bytes(
      "[BAZY]\r\nLokalna=Tak\r\nBaza=/srv/dornik\0kopia.gdb\r\n[CZYTNIK]\r\nNAZWA=Brama\rpolnocna\r\n"
      "NRSER=\0\r\n[PLIKI]\r\nRAPORT1=zd\r\r_pelny.fr3\r\n"));
  // The NUL inside the path survives decoding as QChar(0).
  EXPECT_EQ(s.database.databaseName, QString("/srv/dornik") + QChar(0) + "kopia.gdb");
  EXPECT_EQ(s.window.lastDeviceName, "Brama\rpolnocna");
  f.Save(s);
  const QByteArray saved = f.folder.ReadFile("harvex2.ini");
  // Each line is matched with its leading \n and trailing \r\n, so a stray \r inside a value
  // cannot be mistaken for a line end.
  for (const QByteArray& line : {Bytes("\nBaza=/srv/dornik\0kopia.gdb\r\n"), Bytes("\nNAZWA=Brama\rpolnocna\r\n"),
                                 Bytes("\nNRSER=\0\r\n"), Bytes("\nRAPORT1=zd\r\r_pelny.fr3\r\n")})
    EXPECT_TRUE(saved.contains(line)) << line.toStdString() << " not in " << saved.toStdString();
  const ProgramSettings back = f.Load();
  EXPECT_EQ(back.database, s.database);
  EXPECT_EQ(back.window.lastDeviceName, s.window.lastDeviceName);
  // A value made of a single NUL is kept, not read as empty.
  EXPECT_EQ(back.window.lastDeviceSerial, QString(QChar(0)));
  EXPECT_EQ(back.window.eventReportTemplate, "zd\r\r_pelny.fr3");
}

// A CRLF in the device name comes back as two blanks and the NUL in statusBar2 as one, and the
// keys after them in the section still read.
TEST(Settings, LineBreaksInTextsAreWrittenAsBlanks) {
  Fixture f;
  ProgramSettings s;
  s.options.exportFolder = f.folder.AppDir() + "EXPORT/";
  s.window.lastDeviceName = "Brama\r\npoludniowa";
  s.window.statusBar2 = QString("a") + QChar(0) + "b";
  f.Save(s);
  const ProgramSettings back = f.Load();
  EXPECT_EQ(back.window.lastDeviceName, "Brama  poludniowa");
  EXPECT_EQ(back.window.statusBar2, "a b");
  EXPECT_EQ(back.window.lastDeviceNumber, "1");  // the rest of the section is intact
}
