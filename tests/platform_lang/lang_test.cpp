/*
 * Tests the interface text tables and the language switch. Table::Parse reads bracketed keys
 * followed by lines of a language code, '=' and text. Text looks a key up for one language and
 * returns the Polish text when that language has none. Table::Get gives a compiled-in table by
 * name, the same object on every call. Dispatcher is a single process-wide object that holds the
 * active language, emits LanguageChanged only on a real change, and drives Tr. Look-ups of keys a
 * compiled-in table lacks are listed once each until ClearMissingKeys empties the list. The
 * dispatcher test leaves Russian active for any test after it.
 */
#include "platform/lang/lang.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace platform::lang;

namespace {

// Mixes CRLF and LF line ends and holds a comment, an unknown code 'xx' and a line without '='. It
// also has texts with trailing blanks, a '\n' escape, a doubled backslash and a text that itself
// holds '=', so only the first '=' on a line splits code from text.
const QByteArray kTable =
    "# comment\r\n"
    "[mnPlik.Caption]\r\n"
    "pl=&Plik\r\n"
    "de=&Datei\r\n"
    "en=&File\r\n"
    "ru=&Файл\r\n"
    "it=&File\r\n"
    "\r\n"
    "[IDS_58]\n"
    "pl=Problem z otwarciem portu.\\nSprawdź ustawienia.\n"
    "en=COM error. Check settings.\n"
    "xx=unknown language\n"
    "garbage line\n"
    "[IDS_7]\n"
    "pl=Grupa rejestratorów: \n"
    "en=  \n"
    "[IDS_9]\n"
    "pl=C:\\\\dane\\x\n"
    "ru=a=b\n";

}  // namespace

TEST(LangTable, ParsesEveryLanguage) {
  const Table t = Table::Parse(kTable);
  EXPECT_EQ(t.Text("mnPlik.Caption", Language::Polish), "&Plik");
  EXPECT_EQ(t.Text("mnPlik.Caption", Language::German), "&Datei");
  EXPECT_EQ(t.Text("mnPlik.Caption", Language::English), "&File");
  EXPECT_EQ(t.Text("mnPlik.Caption", Language::Russian), QString::fromUtf8("&Файл"));
  EXPECT_EQ(t.Text("mnPlik.Caption", Language::Italian), "&File");
}

TEST(LangTable, TextsKeepBlanksAndEscapes) {
  const Table t = Table::Parse(kTable);
  EXPECT_EQ(t.Text("IDS_58", Language::Polish),
            QString::fromUtf8("Problem z otwarciem portu.\nSprawdź ustawienia."));
  EXPECT_EQ(t.Text("IDS_7", Language::Polish), QString::fromUtf8("Grupa rejestratorów: "));
  EXPECT_EQ(t.Text("IDS_7", Language::English), "  ");  // blanks are a text, not an empty one
  // The doubled backslash in the table becomes one, while '\x' is kept as written.
  EXPECT_EQ(t.Text("IDS_9", Language::Polish), "C:\\dane\\x");
  EXPECT_EQ(t.Text("IDS_9", Language::Russian), "a=b");
}

TEST(LangTable, EmptyTextFallsBackToPolish) {
  const Table t = Table::Parse(kTable);
  // German has no line under IDS_58, so the Polish text comes back, its escape already turned into
  // a newline.
  EXPECT_EQ(t.Text("IDS_58", Language::German), QString::fromUtf8(
      "Problem z otwarciem portu.\nSprawdź ustawienia."));
  EXPECT_EQ(t.Text("IDS_58", Language::English), "COM error. Check settings.");
}

TEST(LangTable, MissingKeyGivesEmptyText) {
  const Table t = Table::Parse(kTable);
  EXPECT_FALSE(t.Contains("IDS_1"));
  EXPECT_TRUE(t.Text("IDS_1", Language::English).isEmpty());
  // A default-constructed table has no keys, so every look-up is empty.
  EXPECT_TRUE(Table().Text("IDS_58", Language::Polish).isEmpty());
}

TEST(LangTable, KeysInFileOrderMalformedLinesSkipped) {
  const Table t = Table::Parse(kTable);
  EXPECT_EQ(t.Keys(), QStringList({"mnPlik.Caption", "IDS_58", "IDS_7", "IDS_9"}));
  EXPECT_FALSE(t.Contains("garbage line"));
  // A language line before any key adds nothing, and neither does the empty key '[]' or the 'pl=x'
  // line under it.
  EXPECT_TRUE(Table::Parse("pl=before any key\n[]\npl=x\n").Keys().isEmpty());
}

TEST(LangTable, KeysArePerTable) {
  Table main, other;
  main.Set("IDS_1", Language::Polish, "pierwszy");
  other.Set("IDS_1", Language::Polish, "inny");
  EXPECT_EQ(main.Text("IDS_1", Language::Polish), "pierwszy");
  EXPECT_EQ(other.Text("IDS_1", Language::Polish), "inny");
  EXPECT_FALSE(main.Contains("IDS_2"));
}

TEST(LangTable, CompiledInTableIsFoundByName) {
  const Table& t = Table::Get("sample");
  EXPECT_EQ(&t, &Table::Get("sample"));  // loaded once
  EXPECT_EQ(t.Text("IDS_53", Language::Italian), "Nessun diritto di amministratore");
  EXPECT_EQ(t.Text("IDS_295", Language::English), " brak odczytu");
  EXPECT_TRUE(Table::Get("no_such_table").Keys().isEmpty());
}

TEST(LangDispatcher, SignalsChangesOnlyAndDrivesTr) {
  Dispatcher& d = Dispatcher::Instance();
  // The dispatcher is shared by the whole process, so this needs every earlier test to have left
  // Polish active.
  ASSERT_EQ(d.ActiveLanguage(), Language::Polish);
  QSignalSpy spy(&d, &Dispatcher::LanguageChanged);
  EXPECT_EQ(Tr("sample", "IDS_53"), "Brak praw administracyjnych");
  // Setting the language that is already active emits no signal.
  d.SetActiveLanguage(Language::Polish);
  EXPECT_EQ(spy.count(), 0);
  d.SetActiveLanguage(Language::Russian);
  ASSERT_EQ(spy.count(), 1);
  // The signal carries the new language as its first argument.
  EXPECT_EQ(spy.at(0).at(0).value<Language>(), Language::Russian);
  EXPECT_EQ(d.ActiveLanguage(), Language::Russian);
  EXPECT_EQ(Tr("sample", "IDS_53"), QString::fromUtf8("Нет прав администратора"));
  EXPECT_EQ(Table::Get("sample").Text("IDS_295"), " brak odczytu");
  EXPECT_EQ(Tr("sample", "IDS_0"), "");
  ClearMissingKeys();  // asked for on purpose
  // A second switch to Russian is no change, so the count stays at one.
  d.SetActiveLanguage(Language::Russian);
  EXPECT_EQ(spy.count(), 1);
}

TEST(LangMissingKeys, KeysACompiledInTableLacksAreRecordedOnce) {
  ClearMissingKeys();
  const Table& t = Table::Get("sample");
  EXPECT_TRUE(t.Text("IDS_53", Language::German).size() > 0);
  EXPECT_FALSE(t.Contains("IDS_0"));  // asking whether it is there is no look-up
  EXPECT_TRUE(MissingKeys().isEmpty());
  EXPECT_TRUE(Table::Parse(kTable).Text("IDS_0", Language::Polish).isEmpty());  // not compiled in
  EXPECT_TRUE(MissingKeys().isEmpty());

  EXPECT_EQ(Tr("sample", "IDS_0"), "");
  EXPECT_TRUE(t.Text("IDS_0", Language::English).isEmpty());
  // A name with no compiled-in table still records the key, under that name.
  EXPECT_TRUE(Table::Get("no_such_table").Text("IDS_1").isEmpty());
  // Entries keep the order of the look-ups, and the repeated miss of IDS_0 on the line before
  // added no second entry.
  EXPECT_EQ(MissingKeys(), (QList<MissingKey>{{"sample", "IDS_0"}, {"no_such_table", "IDS_1"}}));
  ClearMissingKeys();
  EXPECT_TRUE(MissingKeys().isEmpty());
}

TEST(LangDispatcher, LanguageNumbers) {
  EXPECT_EQ(LanguageFromNumber(1), Language::Polish);
  EXPECT_EQ(LanguageFromNumber(3), Language::English);
  EXPECT_EQ(LanguageFromNumber(5), Language::Italian);
  // Numbers outside 1 to 5 fall back to Polish.
  EXPECT_EQ(LanguageFromNumber(0), Language::Polish);
  EXPECT_EQ(LanguageFromNumber(6), Language::Polish);
  EXPECT_EQ(LanguageFromNumber(-1), Language::Polish);
  // Italian is number 5 for LanguageFromNumber but index 4 here.
  EXPECT_EQ(LanguageIndex(Language::Italian), 4);
}
