#pragma once
// The program settings: the settings file "harvex2.ini" in the program folder
// and the serial-port setup in the registry store, with every key's default,
// reader and writer. Nothing here shows a window: the main window and the
// settings dialog hold a ProgramSettings and call these functions.
//
// Start (main window creation, then the settings dialog's creation):
//   platform::ini::IniFile ini(SettingsFilePath(appDir));
//   platform::registry::Registry registry;
//   ProgramSettings s;
//   s.port = LoadPortSettings(registry, ini);
//   s.window = LoadWindowSettings(ini, noReadingText);      // IDS_295
//   s.database = LoadDatabaseSettings(ini, install, appDir);
//   s.options = LoadOptionSettings(ini, appDir);
// (or LoadProgramSettings for all four). Close: SaveProgramSettingsFiles,
// which writes in the closing order (window, options, database, registry).
//
// Rules shared by every reader:
// - A missing file, section or key gives the key's default.
// - A value that cannot be read as its type (a number, a time, a colour
//   name), or a number the program cannot use (ILOSC_PROB below 1, LANG
//   outside 0..4, NUMER_URZADZENIA outside 0..3, LOADERPOLL below 0), gives
//   the key's default too, so that a damaged file never stops the start.
// - Times are written as "hh:mm:ss" whatever the user's locale, and read in
//   that form ("h:mm", and the 12-hour forms with AM/PM, are accepted).
// - Flags are words, compared as each key's reader says: CZYKONWERTOWAC is
//   on when its upper-case form is "TRUE", the PASKI keys only when exactly
//   "TAK", Lokalna when its upper-case form is "TAK".
//
// Errors: a value that cannot be read takes its key's default; saving
// returns false with the system's text. Nothing throws.

#include <QColor>
#include <QString>
#include <QTime>

#include "core/cipher.h"
#include "core/install_settings.h"
#include "platform/ini/ini_file.h"
#include "platform/registry/registry.h"
#include "platform/serial/port_name.h"

namespace core {

inline constexpr const char* kSettingsFile = "harvex2.ini";
// Registry key of the byte protocol's port setup (the port component adds
// its name "ComPort" to "Software\Dornik").
inline constexpr const char* kPortRegistryKey = "Software\\Dornik\\ComPort";

QString SettingsFilePath(const QString& appDir);

// Serial-port setup of the byte protocol: registry values of
// kPortRegistryKey plus the TIMEOUT section's read time-outs. The port name
// is kept as stored ("COM1", or a device path); the serial layer turns it
// into a device file.
struct PortSettings {
  enum class Parity { None, Odd, Even, Mark, Space };
  enum class StopBits { One, OneAndHalf, Two };
  enum class FlowControl { None, Hardware, Software };

  QString port = QString::fromLatin1(platform::serial::kDefaultPortName);  // "Port"
  int baudRate = 9600;                    // "BaudRate" (or "Custom" + "CustomBaudRate")
  int dataBits = 8;                       // "DataBits", 5 to 8
  StopBits stopBits = StopBits::One;      // "StopBits"
  Parity parity = Parity::None;           // "Parity"
  FlowControl flowControl = FlowControl::None;  // "FlowControl"

  // TIMEOUT, in milliseconds; read at start, never written. -1 stands for
  // the all-ones value of the Windows time-outs (0xFFFFFFFF).
  int readInterval = 10000;         // READINTERVAL
  int readTotalConstant = 1000;     // TOTALCONST
  int readTotalMultiplier = 1000;   // TOTALMULTI
  int loaderPollInterval = 1000;    // LOADERPOLL, the pause between the firmware loader's status polls

  bool operator==(const PortSettings&) const = default;
};

// The main window's keys.
struct WindowSettings {
  QString statusBar2, statusBar3, statusBar4;  // PARAMETRY STATUSBAR2..4 (panels 3, 5, 7)
  QString eventReportTemplate;                 // PLIKI RAPORT1, empty: the language's default
  int retryCount = 100;                        // CZYTNIK ILOSC_PROB
  QString lastDeviceSerial;                    // CZYTNIK NRSER (default: the no-reading text)
  QString lastDeviceVersion;                   // CZYTNIK WERSJA (default: the no-reading text)
  QString lastDeviceName;                      // CZYTNIK NAZWA
  QString lastDeviceNumber = QStringLiteral("1");  // CZYTNIK NUMER
  int currentGroup = -1;                       // CZYTNIK GRUPA
  bool showBigToolWindow = true;               // PASKI WIDACDUZE
  bool showReportsToolWindow = true;           // PASKI WIDACBAZY
  bool showDeviceToolWindow = true;            // PASKI WIDACCZYTNIK

  bool operator==(const WindowSettings&) const = default;
};

// The settings dialog's keys.
struct OptionSettings {
  int languageItem = 0;           // PARAMETRY LANG: 0..4, language 1..5 = item + 1
  QString exportFolder;           // OPCJE_SZ KATALOG_EX (default program folder + "EXPORT/")
  int defaultRangeDays = 7;       // PARAMETRY DEFZAKRESDNI
  int defaultDeviceNumber = 1;    // PARAMETRY DEFNRCZYTNIK
  QTime defaultTimeFrom{14, 0};   // PARAMETRY DEF_TIME_OD
  QTime defaultTimeTo{22, 0};     // PARAMETRY DEF_TIME_DO
  // Colour names (see ColorFromName), all "clRed" by default.
  QString colorImport = QStringLiteral("clRed");      // KOLORIMPORT
  QString colorSystem = QStringLiteral("clRed");      // KOLORSYS
  QString colorRound = QStringLiteral("clRed");       // KOLOROBCH
  QString colorInitiating = QStringLiteral("clRed");  // KOLORINI
  QString colorPersonal = QStringLiteral("clRed");    // KOLORPERS
  QString colorLoan = QStringLiteral("clRed");        // KOLORWYPOZ
  QString colorIncident = QStringLiteral("clRed");    // KOLORINCYDENT
  bool mazoviaConversion = true;  // CZYTNIK CZYKONWERTOWAC
  int deviceAddress = 0;          // CZYTNIK NUMER_URZADZENIA, 0..3
  int clockDifference = 0;        // CZYTNIK ROZNICAZEGARA, minutes, 0 = no warning

  bool operator==(const OptionSettings&) const = default;
};

// BAZY: the database connection, as the connection takes it.
struct DatabaseSettings {
  QString databaseName;  // a path (local) or "server:path" (remote)
  QString user = QStringLiteral("SYSDBA");
  QString password;      // in clear
  QString charSet = QStringLiteral("WIN1250");

  bool operator==(const DatabaseSettings&) const = default;
};

struct ProgramSettings {
  PortSettings port;
  WindowSettings window;
  OptionSettings options;
  DatabaseSettings database;

  bool operator==(const ProgramSettings&) const = default;
};

// A database name split as BAZY stores it. Local when it has no ":" or its
// first ":" is the second character (a drive letter): server empty, path the
// whole name. Otherwise server is the text before the first ":" and path the
// text after it.
struct DatabaseLocation {
  bool local = true;
  QString server;
  QString path;
};
DatabaseLocation SplitDatabaseName(const QString& databaseName);

// Defaults that have a Linux form: the local database "dornik.gdb" in the
// program folder; a remote one in the Firebird server's data folder on the
// placeholder server "localhost".
inline constexpr const char* kDefaultServer = "localhost";
inline constexpr const char* kDefaultRemoteDatabase = "/var/lib/firebird/3.0/data/dornik.gdb";
QString DefaultLocalDatabase(const QString& appDir);
QString DefaultExportFolder(const QString& appDir);

// Registry values and TIMEOUT. With no "Port" stored (missing or blank) the
// fixed setup: COM1, 9600 baud, 8 data bits, no parity, 1 stop bit, no flow
// control.
PortSettings LoadPortSettings(const platform::registry::Registry& registry,
                              const platform::ini::IniFile& ini);
// PASKI, PARAMETRY STATUSBAR2..4, PLIKI RAPORT1 and CZYTNIK ILOSC_PROB, NRSER,
// WERSJA, NAZWA, NUMER, GRUPA. noReadingText is the main window's IDS_295
// (" brak odczytu"), the default of NRSER and WERSJA.
WindowSettings LoadWindowSettings(const platform::ini::IniFile& ini,
                                  const QString& noReadingText);
// BAZY. Pass is deciphered with the installation's key unless it equals the
// stock password, which is then used as it stands.
DatabaseSettings LoadDatabaseSettings(const platform::ini::IniFile& ini,
                                      const InstallSettings& install, const QString& appDir);
// The settings dialog's keys. When the export folder does not exist, the
// folder "EXPORT" in the program folder is created and becomes the export
// folder.
OptionSettings LoadOptionSettings(const platform::ini::IniFile& ini, const QString& appDir);
ProgramSettings LoadProgramSettings(const platform::ini::IniFile& ini,
                                    const platform::registry::Registry& registry,
                                    const InstallSettings& install, const QString& appDir,
                                    const QString& noReadingText);

// Writers, each key in the order the program has always written them. A line
// break in a text (a device name, a path) is written as a blank, since a line
// of the file cannot hold it, unless the text is the one the file holds (a
// NUL or lone CR read from the line): that line is kept byte for byte.
// Characters without a cp1250 byte become '?'.
void SaveWindowSettings(platform::ini::IniFile& ini, const WindowSettings& s);
void SaveOptionSettings(platform::ini::IniFile& ini, const OptionSettings& s);
// Pass is written enciphered with the installation's key. A password whose enciphered bytes would not
// survive a line of the file (a line break or NUL, a blank at either end) or
// would read as the stock password is stored as hexadecimal in "PassHex"
// instead, with Pass left empty; LoadDatabaseSettings prefers PassHex.
void SaveDatabaseSettings(platform::ini::IniFile& ini, const DatabaseSettings& s,
                          const InstallSettings& install);
// Port setup only (TIMEOUT is never written).
void SavePortSettings(platform::registry::Registry& registry, const PortSettings& s);
// Window, options and database settings into ini, then the port into registry.
void SaveProgramSettings(platform::ini::IniFile& ini, platform::registry::Registry& registry,
                         const ProgramSettings& s, const InstallSettings& install);
// The closing: opens "harvex2.ini" of appDir and the user's registry store
// afresh, writes everything and saves both atomically. False with error when
// either cannot be written (the other is still written).
bool SaveProgramSettingsFiles(const QString& appDir, const ProgramSettings& s,
                              const InstallSettings& install, QString* error = nullptr);

// Times as the settings file holds them.
QString TimeToSettingsText(const QTime& time);
// Invalid QTime when text is not a time.
QTime TimeFromSettingsText(const QString& text);

// Colour names of the window library: a name such as "clRed", "clBlack",
// "clBtnFace" (any letter case), or a number in TColor form ($00BBGGRR, in
// hexadecimal after "$" or in decimal).
bool IsColorName(const QString& name);
// The colour; invalid for a text that is no colour name and for clNone and
// clDefault. System colours ("clBtnFace" ...) give the classic Windows ones.
QColor ColorFromName(const QString& name);
// The standard name when there is one ("clRed"), else "$00BBGGRR".
QString ColorName(const QColor& color);

}  // namespace core
