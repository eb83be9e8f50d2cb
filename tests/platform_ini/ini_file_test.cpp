/*
 * Tests the INI reader and writer on Windows-style content. It covers lookups that ignore case,
 * byte-for-byte write-back of unchanged files with CRLF line ends, edits that leave other lines
 * alone, refused values, integer and bool parsing, and saving. IniFile loads from bytes or a path
 * and is edited in memory; only Save writes the file, replacing it whole or leaving the old one.
 * The atomic writer is also tested on its own for permissions, symbolic links and a missing
 * folder.
 */
#include "platform/ini/ini_file.h"
#include "platform/ini/atomic_write.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "platform/text/cp1250.h"

using platform::ini::IniFile;
using platform::ini::ParseInteger;
using platform::text::FromCp1250;

namespace {

// A file as a Windows program leaves it: cp1250, CRLF, comments, blanks
// around "=", values with Polish letters, inner "=", "\x" and quotes.
const QByteArray kWindowsFile =
    "; ustawienia programu\r\n"
    "[BAZY]\r\n"
    "Lokalna=Tak\r\n"
    "Baza = C:\\dane\\dornik.gdb\r\n"
    "  User\t=\tSYSDBA  \r\n"
    "\r\n"
    "[Parametry]\r\n"
    "STATUSBAR2=Grupa: \xA3\xF3\x64\xBF \xB3\xB9\x6B\x61\r\n"   // Łódź łąka
    "Wzor=a=b==c\r\n"
    "Haslo=\\x01\\x1F ab\r\n"
    "Cytat=\"w cudzys\xB3owie\"\r\n"
    "Pojedynczy='x'\r\n"
    "Pusty=\r\n"
    "bez znaku rownosci\r\n"
    "[CZYTNIK]\r\n"
    "NUMER=1\r\n";

// Returns an empty array when the file cannot be opened, so a missing file compares as empty.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(IniFile, WindowsFileReadsAsWritten) {
  const IniFile ini = IniFile::FromBytes(kWindowsFile);
  struct Case { const char* section; const char* key; QString value; };
  // Lookups ignore the case of section and key. The value is the text after the first =, with
  // blanks trimmed; quotes and backslash sequences stay as written, as Wzor, Haslo and Cytat show.
  const Case cases[] = {
      {"BAZY", "Lokalna", "Tak"},
      {"BAZY", "Baza", "C:\\dane\\dornik.gdb"},
      {"BAZY", "User", "SYSDBA"},
      {"PARAMETRY", "STATUSBAR2", QString::fromUtf8("Grupa: Łódż łąka")},
      {"Parametry", "Wzor", "a=b==c"},
      {"Parametry", "Haslo", "\\x01\\x1F ab"},
      {"Parametry", "Cytat", QString::fromUtf8("\"w cudzysłowie\"")},
      {"Parametry", "Pojedynczy", "'x'"},
      {"Parametry", "Pusty", ""},
      {"czytnik", "numer", "1"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ini.ReadString(c.section, c.key, "?default"), c.value) << c.section << "/" << c.key;
  // A line without = is not a key, and a missing section or key gives the default.
  EXPECT_EQ(ini.ReadString("Parametry", "bez znaku rownosci", "d"), "d");
  EXPECT_EQ(ini.ReadString("BRAK", "Lokalna", "d"), "d");
  EXPECT_EQ(ini.ReadString("BAZY", "Brak", "d"), "d");
}

TEST(IniFile, UnchangedFileIsWrittenBackByteForByte) {
  // Parsing keeps each original line, so an untouched file writes back unchanged, comments and
  // blank-padded keys included.
  EXPECT_EQ(IniFile::FromBytes(kWindowsFile).ToBytes(), kWindowsFile);
}

TEST(IniFile, LfOnlyFileGetsCrlf) {
  const IniFile ini = IniFile::FromBytes("[A]\nk=v\n");
  EXPECT_EQ(ini.ReadString("A", "k", ""), "v");
  // Output uses CRLF even when the input used LF alone.
  EXPECT_EQ(ini.ToBytes(), QByteArray("[A]\r\nk=v\r\n"));
}

TEST(IniFile, ChangedKeyKeepsItsPlaceAndEverythingElse) {
  IniFile ini = IniFile::FromBytes(kWindowsFile);
  // Only the changed line is rebuilt, as key=value without blanks and with the key's original
  // spelling Baza. All other lines keep their bytes.
  ASSERT_TRUE(ini.WriteString("bazy", "BAZA", "/srv/dornik.gdb"));
  QByteArray expected = kWindowsFile;
  expected.replace("Baza = C:\\dane\\dornik.gdb", "Baza=/srv/dornik.gdb");
  EXPECT_EQ(ini.ToBytes(), expected);
}

TEST(IniFile, NewKeyGoesAfterTheLastKeyOfItsSection) {
  IniFile ini = IniFile::FromBytes(kWindowsFile);
  // The new key goes right after User, before the blank line that ends the section, and KeyNames
  // lists it last.
  ASSERT_TRUE(ini.WriteString("BAZY", "CharSet", "WIN1250"));
  QByteArray expected = kWindowsFile;
  expected.replace("SYSDBA  \r\n\r\n", "SYSDBA  \r\nCharSet=WIN1250\r\n\r\n");
  EXPECT_EQ(ini.ToBytes(), expected);
  EXPECT_EQ(ini.KeyNames("BAZY"), QStringList({"Lokalna", "Baza", "User", "CharSet"}));
}

TEST(IniFile, NewSectionsGoAtTheEndInOrder) {
  IniFile ini;
  // Sections are appended in first-write order and separated by a blank line, with none after the
  // last. STATUSBAR3 joins its existing section rather than starting a new one.
  ini.WriteString("PARAMETRY", "STATUSBAR2", "a");
  ini.WriteString("PLIKI", "RAPORT1", "r.fr3");
  ini.WriteString("PARAMETRY", "STATUSBAR3", "b");
  ini.WriteInteger("CZYTNIK", "ILOSC_PROB", 100);
  EXPECT_EQ(ini.ToBytes(), QByteArray("[PARAMETRY]\r\nSTATUSBAR2=a\r\nSTATUSBAR3=b\r\n\r\n"
                                      "[PLIKI]\r\nRAPORT1=r.fr3\r\n\r\n"
                                      "[CZYTNIK]\r\nILOSC_PROB=100\r\n"));
  EXPECT_EQ(ini.SectionNames(), QStringList({"PARAMETRY", "PLIKI", "CZYTNIK"}));
}

TEST(IniFile, WrittenValuesReadBackIdentically) {
  QTemporaryDir dir;
  const QString path = dir.filePath("harvex2.ini");
  QByteArray everyByte;  // all bytes a line can hold, except those at the edges
  // Bytes 1 to 255 except CR and LF make 253 bytes. They are framed by x so that no blank sits at
  // the edge of the value, where reading would trim it.
  for (int b = 1; b < 256; ++b)
    if (b != '\r' && b != '\n') everyByte.append(char(b));
  const QStringList values = {
      QString::fromUtf8("Zażółć gęślą jaźń"), "a = b", "=start", "\\x0D\\x0A", "\"q\"", "",
      "x" + FromCp1250(everyByte) + "x"};
  {
    IniFile ini(path);
    for (int i = 0; i < values.size(); ++i)
      ASSERT_TRUE(ini.WriteString("S", QString("K%1").arg(i), values[i])) << i;
    ASSERT_TRUE(ini.Save());
  }
  const IniFile again(path);
  EXPECT_TRUE(again.ErrorText().isEmpty());
  for (int i = 0; i < values.size(); ++i)
    EXPECT_EQ(again.ReadString("S", QString("K%1").arg(i), "?"), values[i]) << i;
  // What was loaded serializes back to exactly the bytes on disk.
  EXPECT_EQ(again.ToBytes(), ReadAll(path));
}

TEST(IniFile, ValuesThatCannotBeStoredAreRefused) {
  IniFile ini = IniFile::FromBytes("[S]\r\nk=old\r\n");
  // Each refused write returns false and leaves the content unchanged. Refused are line breaks or
  // NUL in a value, a key containing =, a key starting with ; or a blank, and an empty section
  // name.
  EXPECT_FALSE(ini.WriteString("S", "k", "two\r\nlines"));
  EXPECT_FALSE(ini.WriteString("S", "k", QString("nul") + QChar(0)));
  EXPECT_FALSE(ini.WriteString("S", "a=b", "v"));
  EXPECT_FALSE(ini.WriteString("S", ";k", "v"));
  EXPECT_FALSE(ini.WriteString("S", " k", "v"));
  EXPECT_FALSE(ini.WriteString("", "k", "v"));
  EXPECT_EQ(ini.ToBytes(), QByteArray("[S]\r\nk=old\r\n"));

  // StoresExactly is false whenever reading back would differ: blanks or tabs at the edges get
  // trimmed, and a line break cannot be stored.
  EXPECT_TRUE(IniFile::StoresExactly("a b"));
  EXPECT_FALSE(IniFile::StoresExactly(" a"));
  EXPECT_FALSE(IniFile::StoresExactly("a\t"));
  EXPECT_FALSE(IniFile::StoresExactly("a\nb"));
  // Blank-edged values are stored, and read back trimmed as Windows does.
  EXPECT_TRUE(ini.WriteString("S", "k", "  padded "));
  EXPECT_EQ(ini.ReadString("S", "k", ""), "padded");
  EXPECT_EQ(IniFile::FromBytes(ini.ToBytes()).ReadString("S", "k", ""), "padded");
}

TEST(IniFile, DeleteKeyAndSection) {
  IniFile ini = IniFile::FromBytes(kWindowsFile);
  // Names match regardless of case here too. Erasing a section removes its header and every line
  // up to the next header, including the line without =. The comment above BAZY stays.
  ini.DeleteKey("bazy", "baza");
  EXPECT_FALSE(ini.ValueExists("BAZY", "Baza"));
  EXPECT_TRUE(ini.ValueExists("BAZY", "User"));
  ini.EraseSection("parametry");
  EXPECT_FALSE(ini.SectionExists("Parametry"));
  EXPECT_EQ(ini.SectionNames(), QStringList({"BAZY", "CZYTNIK"}));
  EXPECT_EQ(ini.ToBytes(), QByteArray("; ustawienia programu\r\n[BAZY]\r\nLokalna=Tak\r\n"
                                      "  User\t=\tSYSDBA  \r\n\r\n[CZYTNIK]\r\nNUMER=1\r\n"));
  // Deleting a key from a missing section, or erasing a missing section, is a no-op, not an error.
  ini.DeleteKey("BRAK", "x");  // nothing to do
  ini.EraseSection("BRAK");
}

TEST(IniFile, FirstOfTwoEqualNamesCounts) {
  // Case is ignored, so k and K are one key and [A] and [a] are one section, and the first
  // occurrence wins. Reads find 1, z in the second [a] is not seen, and a write updates only the
  // first k line.
  IniFile ini = IniFile::FromBytes("[A]\r\nk=1\r\nK=2\r\n[a]\r\nk=3\r\nz=4\r\n");
  EXPECT_EQ(ini.ReadString("A", "k", ""), "1");
  EXPECT_EQ(ini.ReadString("A", "z", "none"), "none");
  EXPECT_EQ(ini.SectionNames(), QStringList({"A"}));
  EXPECT_EQ(ini.KeyNames("A"), QStringList({"k"}));
  ini.WriteString("a", "K", "9");
  EXPECT_EQ(ini.ToBytes(), QByteArray("[A]\r\nk=9\r\nK=2\r\n[a]\r\nk=3\r\nz=4\r\n"));
}

TEST(IniFile, SectionNameBetweenBrackets) {
  // The name lies between the opening [ and the last ] of the line, trimmed, so [A]B] names A]B. A
  // line with no closing ] is not a section header.
  const IniFile ini = IniFile::FromBytes("  [ BAZY ] \r\nk=1\r\n[A]B]\r\nk=2\r\n[bez konca\r\nk=3\r\n");
  EXPECT_EQ(ini.ReadString("BAZY", "k", ""), "1");
  EXPECT_EQ(ini.ReadString("A]B", "k", ""), "2");
  EXPECT_EQ(ini.SectionNames(), QStringList({"BAZY", "A]B"}));
}

TEST(IniFile, Integers) {
  struct Case { const char* text; bool ok; int value; };
  // Leading blanks are allowed but trailing ones are not, and only ASCII digits count. $ and 0x
  // mark hex, which is taken as 32 bits, so $FFFFFFFF wraps to -1. Decimal 2147483648 is past the
  // int range and fails.
  const Case cases[] = {
      {"0", true, 0},        {"100", true, 100},       {"-1", true, -1},
      {"+7", true, 7},       {"  42", true, 42},       {"$1F", true, 31},
      {"0x10", true, 16},    {"$FFFFFFFF", true, -1},  {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0}, {"", false, 0},     {"12a", false, 0},
      {"1 ", false, 0},      {"$", false, 0},         {"1.5", false, 0},
      {"abc", false, 0},     {"\xD9\xA3", false, 0},  // Arabic-Indic digit
  };
  for (const Case& c : cases) {
    int v = 12345;
    EXPECT_EQ(ParseInteger(QString::fromUtf8(c.text), &v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  IniFile ini = IniFile::FromBytes("[S]\r\nn = 15 \r\nbad=1x\r\n");
  EXPECT_EQ(ini.ReadInteger("S", "n", 0), 15);  // blanks around the value are not part of it
  // An unparsable value gives the default, just as a missing key does.
  EXPECT_EQ(ini.ReadInteger("S", "bad", 7), 7);
  EXPECT_EQ(ini.ReadInteger("S", "missing", -3), -3);
  ini.WriteInteger("S", "n", -20);
  EXPECT_EQ(ini.ReadString("S", "n", ""), "-20");
}

TEST(IniFile, BoolsAsDelphiWritesThem) {
  IniFile ini = IniFile::FromBytes("[S]\r\nt=1\r\nf=0\r\nother=5\r\nword=TAK\r\n");
  // Any integer other than 0 reads as true, and a non-number gives the default, as the two reads
  // of word show.
  EXPECT_TRUE(ini.ReadBool("S", "t", false));
  EXPECT_FALSE(ini.ReadBool("S", "f", true));
  EXPECT_TRUE(ini.ReadBool("S", "other", false));
  EXPECT_TRUE(ini.ReadBool("S", "word", true));  // not a number: the default
  EXPECT_FALSE(ini.ReadBool("S", "word", false));
  // Writes store 1 or 0.
  ini.WriteBool("S", "t", false);
  ini.WriteBool("S", "new", true);
  EXPECT_EQ(ini.ReadString("S", "t", ""), "0");
  EXPECT_EQ(ini.ReadString("S", "new", ""), "1");
}

TEST(IniFile, MissingFileIsEmpty) {
  QTemporaryDir dir;
  const IniFile ini(dir.filePath("none.ini"));
  // A missing file is not an error: ErrorText stays empty and every read gives its default.
  EXPECT_TRUE(ini.ErrorText().isEmpty());
  EXPECT_TRUE(ini.SectionNames().isEmpty());
  EXPECT_EQ(ini.ReadString("BAZY", "Lokalna", "Tak"), "Tak");
}

TEST(IniFile, SaveReplacesTheWholeFileAndLeavesNoTemporaryFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.ini");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(10000, 'x') + "\r\n[S]\r\nk=1\r\n");
  }
  IniFile ini(path);
  ini.EraseSection("S");
  ini.WriteString("T", "k", "2");
  ASSERT_TRUE(ini.Save());
  // Erasing S leaves the blank separator line before the appended T section. The directory listing
  // then shows no temporary file beside a.ini.
  EXPECT_EQ(ReadAll(path), QByteArray(10000, 'x') + "\r\n\r\n[T]\r\nk=2\r\n");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"a.ini"}));
}

TEST(IniFile, FailedSaveLeavesTheOldFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.ini");
  {
    IniFile ini(path);
    ini.WriteString("S", "k", "old");
    ASSERT_TRUE(ini.Save());
  }
  // A file-size limit makes the write fail part-way, even for root.
  signal(SIGXFSZ, SIG_IGN);
  // Ignoring SIGXFSZ just above makes a write past the limit fail with an error instead of ending
  // the process.
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // The old file is 12 bytes, within 1000, but the new one holds a 5000-character value and cannot
  // be written in full.
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  IniFile ini(path);
  ini.WriteString("S", "k", QString(5000, 'n'));
  QString error;
  const bool saved = ini.Save(&error);
  // The limit is restored right after Save, so that later writes in this process are not cut
  // short.
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_FALSE(saved);
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(ReadAll(path), QByteArray("[S]\r\nk=old\r\n"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"a.ini"}));
}

TEST(AtomicWrite, KeepsPermissionsAndSymbolicLinks) {
  QTemporaryDir dir;
  const QString real = dir.filePath("real.ini");
  const QString link = dir.filePath("link.ini");
  ASSERT_TRUE(platform::ini::WriteFileAtomically(real, "one"));
  ASSERT_TRUE(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner));
  ASSERT_TRUE(QFile::link(real, link));
  // Writing through the link updates the target and keeps the link a link. The 0600 mode set on
  // the target survives the replacement.
  ASSERT_TRUE(platform::ini::WriteFileAtomically(link, "two"));
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(ReadAll(real), QByteArray("two"));
  struct stat st {};
  ASSERT_EQ(stat(QFile::encodeName(real).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(AtomicWrite, MissingFolderIsReported) {
  QTemporaryDir dir;
  QString error;
  // The error text names the file that could not be written.
  EXPECT_FALSE(platform::ini::WriteFileAtomically(dir.filePath("no/such/file.ini"), "x", &error));
  EXPECT_TRUE(error.contains("file.ini")) << error.toStdString();
}
