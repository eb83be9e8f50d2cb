#include "core/settings.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <climits>

#include "platform/text/cp1250.h"

namespace core {

using platform::ini::IniFile;
using platform::registry::Registry;

namespace {

// Section names.
constexpr const char* kBazy = "BAZY";
constexpr const char* kParametry = "PARAMETRY";
constexpr const char* kOpcje = "OPCJE_SZ";
constexpr const char* kCzytnik = "CZYTNIK";
constexpr const char* kPaski = "PASKI";
constexpr const char* kPliki = "PLIKI";
constexpr const char* kTimeout = "TIMEOUT";

QString YesNoWord(bool on, const char* yes, const char* no) {
  return QString::fromLatin1(on ? yes : no);
}

// Texts of labels and paths: a line break or NUL cannot stand in a line of
// the file, so it is written as a blank rather than losing the whole value.
// A text that came from the file as it stands (a NUL or a lone CR inside
// its line) keeps that line byte for byte.
void WriteText(IniFile& ini, const char* section, const char* key, QString text) {
  if (!IniFile::StoresExactly(text) && ini.ValueExists(section, key) &&
      ini.ReadString(section, key, QString()) == text)
    return;
  for (QChar& c : text)
    if (c == u'\r' || c == u'\n' || c == QChar(0)) c = u' ';
  ini.WriteString(section, key, text);
}

QTime ReadTime(const IniFile& ini, const char* section, const char* key, const QTime& def) {
  const QTime t = TimeFromSettingsText(ini.ReadString(section, key, QString()));
  return t.isValid() ? t : def;
}

QString ReadColor(const IniFile& ini, const char* key) {
  const QString name = ini.ReadString(kParametry, key, QString());
  return IsColorName(name) ? name : QStringLiteral("clRed");
}

// Integer in [low, high], else the default.
int ReadIntegerIn(const IniFile& ini, const char* section, const char* key, int def, int low,
                  int high) {
  const int v = ini.ReadInteger(section, key, def);
  return v >= low && v <= high ? v : def;
}

// --- serial-port setup in the registry ---

constexpr std::array<int, 15> kStandardBaudRates = {110,   300,   600,    1200,   2400,
                                                    4800,  9600,  14400,  19200,  38400,
                                                    56000, 57600, 115200, 128000, 256000};

template <typename E>
struct Word {
  E value;
  const char* text;
};

constexpr Word<PortSettings::StopBits> kStopBitWords[] = {
    {PortSettings::StopBits::One, "1"},
    {PortSettings::StopBits::OneAndHalf, "1.5"},
    {PortSettings::StopBits::Two, "2"}};
constexpr Word<PortSettings::Parity> kParityWords[] = {
    {PortSettings::Parity::None, "None"}, {PortSettings::Parity::Odd, "Odd"},
    {PortSettings::Parity::Even, "Even"}, {PortSettings::Parity::Mark, "Mark"},
    {PortSettings::Parity::Space, "Space"}};
constexpr Word<PortSettings::FlowControl> kFlowWords[] = {
    {PortSettings::FlowControl::None, "None"},
    {PortSettings::FlowControl::Hardware, "Hardware"},
    {PortSettings::FlowControl::Software, "Software"}};

template <typename E, size_t N>
E FromWord(const Word<E> (&words)[N], const QString& text, E def) {
  for (const auto& w : words)
    if (text.trimmed().compare(QLatin1String(w.text), Qt::CaseInsensitive) == 0) return w.value;
  return def;
}

template <typename E, size_t N>
QString ToWord(const Word<E> (&words)[N], E value) {
  for (const auto& w : words)
    if (w.value == value) return QString::fromLatin1(w.text);
  return QString::fromLatin1(words[0].text);
}

// --- colours ---

struct NamedColor {
  const char* name;
  quint32 value;  // TColor: $00BBGGRR, or $FF0000nn for system colour nn
};

constexpr NamedColor kColorNames[] = {
    {"clBlack", 0x000000},     {"clMaroon", 0x000080},   {"clGreen", 0x008000},
    {"clOlive", 0x008080},     {"clNavy", 0x800000},     {"clPurple", 0x800080},
    {"clTeal", 0x808000},      {"clGray", 0x808080},     {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},       {"clLime", 0x00FF00},     {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},      {"clFuchsia", 0xFF00FF},  {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},     {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},     {"clMedGray", 0xA4A0A0},  {"clLtGray", 0xC0C0C0},
    {"clDkGray", 0x808080},    {"clNone", 0x1FFFFFFF},   {"clDefault", 0x20000000},
    {"clScrollBar", 0xFF000000}, {"clBackground", 0xFF000001},
    {"clActiveCaption", 0xFF000002}, {"clInactiveCaption", 0xFF000003},
    {"clMenu", 0xFF000004},    {"clWindow", 0xFF000005}, {"clWindowFrame", 0xFF000006},
    {"clMenuText", 0xFF000007}, {"clWindowText", 0xFF000008},
    {"clCaptionText", 0xFF000009}, {"clActiveBorder", 0xFF00000A},
    {"clInactiveBorder", 0xFF00000B}, {"clAppWorkSpace", 0xFF00000C},
    {"clHighlight", 0xFF00000D}, {"clHighlightText", 0xFF00000E},
    {"clBtnFace", 0xFF00000F}, {"clBtnShadow", 0xFF000010}, {"clGrayText", 0xFF000011},
    {"clBtnText", 0xFF000012}, {"clInactiveCaptionText", 0xFF000013},
    {"clBtnHighlight", 0xFF000014}, {"cl3DDkShadow", 0xFF000015},
    {"cl3DLight", 0xFF000016}, {"clInfoText", 0xFF000017}, {"clInfoBk", 0xFF000018},
    {"clHotLight", 0xFF00001A}, {"clGradientActiveCaption", 0xFF00001B},
    {"clGradientInactiveCaption", 0xFF00001C}, {"clMenuHighlight", 0xFF00001D},
    {"clMenuBar", 0xFF00001E},
};

// The classic Windows scheme, as RGB, by system colour number.
constexpr std::array<quint32, 31> kSystemColors = {
    0xC0C0C0, 0x008080, 0x000080, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x000080, 0xFFFFFF, 0xC0C0C0,
    0x808080, 0x808080, 0x000000, 0xC0C0C0, 0xFFFFFF, 0x000000, 0xC0C0C0, 0x000000,
    0xFFFFE1, 0xC0C0C0, 0x0000FF, 0x1084D0, 0xB5B5B5, 0x000080, 0xC0C0C0};

bool ColorValue(const QString& name, quint32* value) {
  for (const NamedColor& c : kColorNames) {
    if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) {
      *value = c.value;
      return true;
    }
  }
  int number;
  if (!platform::ini::ParseInteger(name, &number)) return false;
  *value = static_cast<quint32>(number);
  return true;
}

// --- the database password ---

constexpr const char* kPassHexKey = "PassHex";

QString ReadCipherText(const IniFile& ini, const QString& stock, bool* isStock) {
  const QByteArray hex = platform::text::ToCp1250(ini.ReadString(kBazy, kPassHexKey, QString()));
  const auto fromHex = QByteArray::fromHex(hex);
  if (!hex.isEmpty() && fromHex.toHex().toUpper() == hex.toUpper()) {
    *isStock = false;
    return platform::text::FromCp1250(fromHex);
  }
  const QString pass = ini.ReadString(kBazy, "Pass", stock);
  *isStock = pass == stock;
  return pass;
}

}  // namespace

QString SettingsFilePath(const QString& appDir) { return appDir + QLatin1String(kSettingsFile); }

DatabaseLocation SplitDatabaseName(const QString& databaseName) {
  const qsizetype colon = databaseName.indexOf(u':');
  if (colon < 0 || colon == 1) return {true, QString(), databaseName};
  return {false, databaseName.left(colon), databaseName.mid(colon + 1)};
}

QString DefaultLocalDatabase(const QString& appDir) { return appDir + QStringLiteral("dornik.gdb"); }

QString DefaultExportFolder(const QString& appDir) { return appDir + QStringLiteral("EXPORT/"); }

// --- readers ---

PortSettings LoadPortSettings(const Registry& registry, const IniFile& ini) {
  PortSettings s;
  const QString key = QString::fromLatin1(kPortRegistryKey);
  const QString port = registry.ReadString(key, "Port").trimmed();
  if (!port.isEmpty()) {
    s.port = port;
    const QString baud = registry.ReadString(key, "BaudRate").trimmed();
    int rate = 0;
    if (baud.compare(QLatin1String("Custom"), Qt::CaseInsensitive) == 0)
      rate = registry.ReadInteger(key, "CustomBaudRate", 0);
    else if (!platform::ini::ParseInteger(baud, &rate))
      rate = 0;
    if (rate > 0) s.baudRate = rate;
    const int bits = registry.ReadInteger(key, "DataBits", 8);
    if (bits >= 5 && bits <= 8) s.dataBits = bits;
    s.stopBits = FromWord(kStopBitWords, registry.ReadString(key, "StopBits"), s.stopBits);
    s.parity = FromWord(kParityWords, registry.ReadString(key, "Parity"), s.parity);
    s.flowControl = FromWord(kFlowWords, registry.ReadString(key, "FlowControl"), s.flowControl);
  }
  s.readInterval = ini.ReadInteger(kTimeout, "READINTERVAL", 10000);
  s.readTotalConstant = ini.ReadInteger(kTimeout, "TOTALCONST", 1000);
  s.readTotalMultiplier = ini.ReadInteger(kTimeout, "TOTALMULTI", 1000);
  s.loaderPollInterval = ini.ReadInteger(kTimeout, "LOADERPOLL", 1000);
  if (s.loaderPollInterval < 0) s.loaderPollInterval = 1000;
  return s;
}

WindowSettings LoadWindowSettings(const IniFile& ini, const QString& noReadingText) {
  WindowSettings s;
  s.showBigToolWindow = ini.ReadString(kPaski, "WIDACDUZE", "TAK") == QLatin1String("TAK");
  s.showReportsToolWindow = ini.ReadString(kPaski, "WIDACBAZY", "TAK") == QLatin1String("TAK");
  s.showDeviceToolWindow = ini.ReadString(kPaski, "WIDACCZYTNIK", "TAK") == QLatin1String("TAK");
  s.statusBar2 = ini.ReadString(kParametry, "STATUSBAR2", QString());
  s.statusBar3 = ini.ReadString(kParametry, "STATUSBAR3", QString());
  s.statusBar4 = ini.ReadString(kParametry, "STATUSBAR4", QString());
  s.eventReportTemplate = ini.ReadString(kPliki, "RAPORT1", QString());
  s.retryCount = ReadIntegerIn(ini, kCzytnik, "ILOSC_PROB", 100, 1, INT_MAX);  // one attempt at least
  s.lastDeviceSerial = ini.ReadString(kCzytnik, "NRSER", noReadingText);
  s.lastDeviceVersion = ini.ReadString(kCzytnik, "WERSJA", noReadingText);
  s.lastDeviceName = ini.ReadString(kCzytnik, "NAZWA", QString());
  s.lastDeviceNumber = ini.ReadString(kCzytnik, "NUMER", QStringLiteral("1"));
  s.currentGroup = ini.ReadInteger(kCzytnik, "GRUPA", -1);
  return s;
}

DatabaseSettings LoadDatabaseSettings(const IniFile& ini, const InstallSettings& install,
                                      const QString& appDir) {
  DatabaseSettings s;
  const bool local =
      ini.ReadString(kBazy, "Lokalna", QStringLiteral("Tak")).toUpper() == QLatin1String("TAK");
  if (local) {
    s.databaseName = ini.ReadString(kBazy, "Baza", DefaultLocalDatabase(appDir));
  } else {
    s.databaseName = ini.ReadString(kBazy, "Serwer", QLatin1String(kDefaultServer)) + u':' +
                     ini.ReadString(kBazy, "Baza", QLatin1String(kDefaultRemoteDatabase));
  }
  bool isStock = false;
  const QString pass = ReadCipherText(ini, install.stockDatabasePassword, &isStock);
  s.password = isStock ? pass : DecryptText(pass, install.passwordKey);
  s.user = ini.ReadString(kBazy, "User", QStringLiteral("SYSDBA"));
  s.charSet = ini.ReadString(kBazy, "CharSet", QStringLiteral("WIN1250"));
  return s;
}

OptionSettings LoadOptionSettings(const IniFile& ini, const QString& appDir) {
  OptionSettings s;
  s.exportFolder = ini.ReadString(kOpcje, "KATALOG_EX", DefaultExportFolder(appDir));
  if (s.exportFolder.isEmpty() || !QFileInfo(s.exportFolder).isDir()) {
    s.exportFolder = DefaultExportFolder(appDir);
    QDir().mkpath(s.exportFolder);
  }
  s.defaultRangeDays = ini.ReadInteger(kParametry, "DEFZAKRESDNI", 7);
  s.defaultDeviceNumber = ini.ReadInteger(kParametry, "DEFNRCZYTNIK", 1);
  s.defaultTimeFrom = ReadTime(ini, kParametry, "DEF_TIME_OD", QTime(14, 0));
  s.defaultTimeTo = ReadTime(ini, kParametry, "DEF_TIME_DO", QTime(22, 0));
  s.colorImport = ReadColor(ini, "KOLORIMPORT");
  s.colorSystem = ReadColor(ini, "KOLORSYS");
  s.colorRound = ReadColor(ini, "KOLOROBCH");
  s.colorInitiating = ReadColor(ini, "KOLORINI");
  s.colorPersonal = ReadColor(ini, "KOLORPERS");
  s.colorLoan = ReadColor(ini, "KOLORWYPOZ");
  s.colorIncident = ReadColor(ini, "KOLORINCYDENT");
  s.mazoviaConversion = ini.ReadString(kCzytnik, "CZYKONWERTOWAC", QStringLiteral("TRUE"))
                            .toUpper() == QLatin1String("TRUE");
  s.deviceAddress = ReadIntegerIn(ini, kCzytnik, "NUMER_URZADZENIA", 0, 0, 3);
  s.clockDifference = ini.ReadInteger(kCzytnik, "ROZNICAZEGARA", 0);
  s.languageItem = ReadIntegerIn(ini, kParametry, "LANG", 0, 0, 4);
  return s;
}

ProgramSettings LoadProgramSettings(const IniFile& ini, const Registry& registry,
                                    const InstallSettings& install, const QString& appDir,
                                    const QString& noReadingText) {
  ProgramSettings s;
  s.port = LoadPortSettings(registry, ini);
  s.window = LoadWindowSettings(ini, noReadingText);
  s.database = LoadDatabaseSettings(ini, install, appDir);
  s.options = LoadOptionSettings(ini, appDir);
  return s;
}

// --- writers ---

void SaveWindowSettings(IniFile& ini, const WindowSettings& s) {
  WriteText(ini, kParametry, "STATUSBAR2", s.statusBar2);
  WriteText(ini, kParametry, "STATUSBAR3", s.statusBar3);
  WriteText(ini, kParametry, "STATUSBAR4", s.statusBar4);
  WriteText(ini, kPliki, "RAPORT1", s.eventReportTemplate);
  ini.WriteInteger(kCzytnik, "ILOSC_PROB", s.retryCount);
  WriteText(ini, kCzytnik, "NRSER", s.lastDeviceSerial);
  WriteText(ini, kCzytnik, "WERSJA", s.lastDeviceVersion);
  WriteText(ini, kCzytnik, "NAZWA", s.lastDeviceName);
  WriteText(ini, kCzytnik, "NUMER", s.lastDeviceNumber);
  ini.WriteInteger(kCzytnik, "GRUPA", s.currentGroup);
  ini.WriteString(kPaski, "WIDACDUZE", YesNoWord(s.showBigToolWindow, "TAK", "NIE"));
  ini.WriteString(kPaski, "WIDACBAZY", YesNoWord(s.showReportsToolWindow, "TAK", "NIE"));
  ini.WriteString(kPaski, "WIDACCZYTNIK", YesNoWord(s.showDeviceToolWindow, "TAK", "NIE"));
}

void SaveOptionSettings(IniFile& ini, const OptionSettings& s) {
  ini.WriteInteger(kParametry, "LANG", s.languageItem);
  WriteText(ini, kOpcje, "KATALOG_EX", s.exportFolder);
  ini.WriteInteger(kParametry, "DEFZAKRESDNI", s.defaultRangeDays);
  ini.WriteInteger(kParametry, "DEFNRCZYTNIK", s.defaultDeviceNumber);
  ini.WriteString(kParametry, "DEF_TIME_OD", TimeToSettingsText(s.defaultTimeFrom));
  ini.WriteString(kParametry, "DEF_TIME_DO", TimeToSettingsText(s.defaultTimeTo));
  WriteText(ini, kParametry, "KOLORIMPORT", s.colorImport);
  WriteText(ini, kParametry, "KOLORSYS", s.colorSystem);
  WriteText(ini, kParametry, "KOLORPERS", s.colorPersonal);
  WriteText(ini, kParametry, "KOLOROBCH", s.colorRound);
  WriteText(ini, kParametry, "KOLORWYPOZ", s.colorLoan);
  WriteText(ini, kParametry, "KOLORINCYDENT", s.colorIncident);
  WriteText(ini, kParametry, "KOLORINI", s.colorInitiating);
  ini.WriteString(kCzytnik, "CZYKONWERTOWAC", YesNoWord(s.mazoviaConversion, "TRUE", "FALSE"));
  ini.WriteInteger(kCzytnik, "ROZNICAZEGARA", s.clockDifference);
  ini.WriteInteger(kCzytnik, "NUMER_URZADZENIA", s.deviceAddress);
}

void SaveDatabaseSettings(IniFile& ini, const DatabaseSettings& s, const InstallSettings& install) {
  const DatabaseLocation where = SplitDatabaseName(s.databaseName);
  ini.WriteString(kBazy, "Lokalna", YesNoWord(where.local, "Tak", "Nie"));
  WriteText(ini, kBazy, "Serwer", where.server);
  WriteText(ini, kBazy, "Baza", where.path);
  WriteText(ini, kBazy, "User", s.user);
  const QString cipher = EncryptText(s.password, install.passwordKey);
  // The stock password is the one value of Pass that is not deciphered, so a
  // cipher text equal to it goes to PassHex as well.
  if (IniFile::StoresExactly(cipher) && cipher != install.stockDatabasePassword) {
    ini.WriteString(kBazy, "Pass", cipher);
    ini.DeleteKey(kBazy, kPassHexKey);
  } else {
    ini.WriteString(kBazy, "Pass", QString());
    ini.WriteString(kBazy, kPassHexKey,
                    QString::fromLatin1(platform::text::ToCp1250(cipher).toHex().toUpper()));
  }
  WriteText(ini, kBazy, "CharSet", s.charSet);
}

void SavePortSettings(Registry& registry, const PortSettings& s) {
  const QString key = QString::fromLatin1(kPortRegistryKey);
  registry.WriteString(key, "Port", s.port);
  const bool standard = std::find(kStandardBaudRates.begin(), kStandardBaudRates.end(),
                                  s.baudRate) != kStandardBaudRates.end();
  if (standard) {
    registry.WriteString(key, "BaudRate", QString::number(s.baudRate));
    registry.DeleteValue(key, "CustomBaudRate");
  } else {
    registry.WriteString(key, "BaudRate", QStringLiteral("Custom"));
    registry.WriteInteger(key, "CustomBaudRate", s.baudRate);
  }
  registry.WriteString(key, "StopBits", ToWord(kStopBitWords, s.stopBits));
  registry.WriteString(key, "DataBits", QString::number(s.dataBits));
  registry.WriteString(key, "Parity", ToWord(kParityWords, s.parity));
  registry.WriteString(key, "FlowControl", ToWord(kFlowWords, s.flowControl));
}

void SaveProgramSettings(IniFile& ini, Registry& registry, const ProgramSettings& s,
                         const InstallSettings& install) {
  SaveWindowSettings(ini, s.window);
  SaveOptionSettings(ini, s.options);
  SaveDatabaseSettings(ini, s.database, install);
  SavePortSettings(registry, s.port);
}

bool SaveProgramSettingsFiles(const QString& appDir, const ProgramSettings& s,
                              const InstallSettings& install, QString* error) {
  IniFile ini(SettingsFilePath(appDir));
  Registry registry;
  SaveProgramSettings(ini, registry, s, install);
  QString iniError, registryError;
  const bool iniSaved = ini.Save(&iniError);
  const bool registrySaved = registry.Save(&registryError);
  if (error) {
    QStringList reasons;
    if (!iniSaved) reasons << iniError;
    if (!registrySaved) reasons << registryError;
    *error = reasons.join(u'\n');
  }
  return iniSaved && registrySaved;
}

// --- times and colours ---

QString TimeToSettingsText(const QTime& time) {
  return (time.isValid() ? time : QTime(0, 0)).toString(QStringLiteral("HH:mm:ss"));
}

QTime TimeFromSettingsText(const QString& text) {
  const QString t = text.trimmed();
  for (const char* format : {"H:mm:ss", "H:mm", "h:mm:ss AP", "h:mm AP"}) {
    const QTime time = QTime::fromString(t, QLatin1String(format));
    if (time.isValid()) return time;
  }
  return QTime();
}

bool IsColorName(const QString& name) {
  quint32 value;
  return ColorValue(name, &value);
}

QColor ColorFromName(const QString& name) {
  quint32 value;
  if (!ColorValue(name, &value)) return QColor();
  quint32 rgb;
  if ((value & 0xFF000000u) == 0) {
    rgb = ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF);
  } else if ((value & 0xFF000000u) == 0xFF000000u && (value & 0xFFFFFF) < kSystemColors.size()) {
    rgb = kSystemColors[value & 0xFFFFFF];
  } else {
    return QColor();  // clNone, clDefault and other special values
  }
  return QColor::fromRgb(rgb);
}

QString ColorName(const QColor& color) {
  const quint32 bgr = quint32(color.blue()) << 16 | quint32(color.green()) << 8 | color.red();
  for (const NamedColor& c : kColorNames)
    if (c.value == bgr) return QString::fromLatin1(c.name);
  return QStringLiteral("$%1").arg(bgr, 8, 16, QLatin1Char('0')).toUpper();
}

}  // namespace core
