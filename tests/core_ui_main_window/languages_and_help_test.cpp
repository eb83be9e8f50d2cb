// Switching the interface language while the program runs, the Polish
// fallback, the completeness of the translation tables, help, the about box
// and the logo sound.

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSoundEffect>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include "core/ui/about_box.h"
#include "core/application.h"
#include "core/ui/device_panel.h"
#include "core/ui/help_viewer.h"
#include "core/ui/main_window.h"
#include "platform/lang/lang.h"
#include "support/main_window_fixture.h"

namespace {

using platform::lang::Dispatcher;
using platform::lang::Language;

class LanguagesAndHelpTest : public ::testing::Test {
 protected:
  test_support::ProgramFolder folder;
  test_support::MainWindowFixture windows{folder};
};

struct Captions {
  Language language;
  const char* program;
  const char* help;
  const char* reportsWindow;
  const char* descriptionsButton;
  const char* pointsPanel;
  const char* battery;
  const char* helpViewer;
};

class LanguageSwitchTest : public LanguagesAndHelpTest, public ::testing::WithParamInterface<Captions> {};

TEST_P(LanguageSwitchTest, EveryOpenWindowRetranslates) {
  const Captions c = GetParam();
  folder.CopyFromProgram("HARVEX.HLP");
  TformMAIN* window = windows.CreateAndShow();
  window->Pomoc1->trigger();
  auto* viewer = window->findChild<core::HelpViewer*>();
  ASSERT_NE(viewer, nullptr);

  Dispatcher::Instance().SetActiveLanguage(c.language);
  EXPECT_EQ(window->Program1->title(), QString::fromUtf8(c.program));
  EXPECT_EQ(window->Help1->title(), QString::fromUtf8(c.help));
  EXPECT_EQ(window->toolwinBAZY->windowTitle(), QString::fromUtf8(c.reportsWindow));
  EXPECT_EQ(window->btCZPUNKTY->text(), QString::fromUtf8(c.descriptionsButton));
  EXPECT_EQ(window->PanelText(2), QString::fromUtf8(c.pointsPanel));
  EXPECT_EQ(formCZYTNIKDANE->Napiecie->text(), QString::fromUtf8(c.battery));
  EXPECT_EQ(viewer->windowTitle(), QString::fromUtf8(c.helpViewer));

  Dispatcher::Instance().SetActiveLanguage(Language::Polish);
  EXPECT_EQ(window->Program1->title(), "&Program");
  EXPECT_EQ(window->btCZPUNKTY->text(), "Odczyt opisów");
  EXPECT_EQ(formCZYTNIKDANE->Napiecie->text(), "Akumulator:");
}

INSTANTIATE_TEST_SUITE_P(
    Languages, LanguageSwitchTest,
    ::testing::Values(
        Captions{Language::English, "Program", "Help", "Reports", "Readout of descrip.", "Points:", "Battery:",
                 "Help - Tormic"},
        Captions{Language::German, "&Programm", "Hilfe", "Berichte", "Beschreibungen", "Punkte:", "Akku:",
                 "Hilfe - Tormic"},
        Captions{Language::Russian, "&Программа", "Помощь", "Отчёты", "Чтение описаний", "Точки:", "Аккумулятор:",
                 "Помощь - Tormic"},
        Captions{Language::Italian, "&Programma", "Aiuto", "Rapporti", "Lettura descrizioni", "Punti:", "Batteria:",
                 "Aiuto - Tormic"}));

TEST_F(LanguagesAndHelpTest, AKeyWithoutTextInTheActiveLanguageShowsThePolishOne) {
  TformMAIN* window = windows.Create();
  Dispatcher::Instance().SetActiveLanguage(Language::English);
  EXPECT_EQ(window->Text("IDS_562"), "(poniżej 2.01)");
  EXPECT_EQ(window->Text("IDS_53"), "Admin only");
  EXPECT_EQ(window->Text("IDS_999999"), "");
  platform::lang::ClearMissingKeys();  // asked for on purpose
}

// The texts of one language in a table file, by key, as the file has them
// (before any fallback).
std::map<QString, std::map<QString, QString>> ReadTable(const QString& name) {
  QFile file(QStringLiteral(":/lang/%1.lang").arg(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
  std::map<QString, std::map<QString, QString>> rows;
  QString key;
  for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
    if (line.startsWith('[')) key = line.mid(1, line.indexOf(']') - 1);
    const int eq = line.indexOf('=');
    if (!key.isEmpty() && eq == 2) rows[key][line.left(2)] = line.mid(3);
  }
  return rows;
}

TEST_F(LanguagesAndHelpTest, EveryTextHasItsFiveLanguages) {
  // The key whose other languages are empty on purpose: they show Polish.
  const QString polishOnly = "IDS_562";
  for (const char* table : {"main_window", "device_panel", "about_box", "help_viewer"}) {
    const auto rows = ReadTable(QString::fromLatin1(table));
    EXPECT_FALSE(rows.empty()) << table;
    for (const auto& [key, texts] : rows) {
      for (const char* code : {"pl", "de", "en", "ru", "it"}) {
        const auto text = texts.find(QString::fromLatin1(code));
        ASSERT_NE(text, texts.end()) << table << " " << key.toStdString() << " " << code;
        if (key != polishOnly || QLatin1String(code) == QLatin1String("pl")) {
          EXPECT_FALSE(text->second.isEmpty()) << table << " " << key.toStdString() << " " << code;
        }
      }
      // Russian texts are in Cyrillic wherever they are words.
      const QString ru = texts.at("ru");
      if (ru.contains(QRegularExpression("[A-Za-z]{4,}")) && !ru.contains(QRegularExpression("[А-Яа-я]"))) {
        EXPECT_TRUE(ru == texts.at("pl") || ru == texts.at("en")) << table << " " << key.toStdString();
      }
    }
  }
}

struct HelpCase {
  Language language;
  const char* file;
  const char* title;
};

class HelpFileTest : public LanguagesAndHelpTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(HelpFileTest, HelpShowsTheGuideOfTheActiveLanguage) {
  const HelpCase c = GetParam();
  folder.CopyFromProgram(QString::fromLatin1(c.file));
  TformMAIN* window = windows.CreateAndShow();
  Dispatcher::Instance().SetActiveLanguage(c.language);
  window->Pomoc1->trigger();
  auto* viewer = window->findChild<core::HelpViewer*>();
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_EQ(viewer->File(), folder.Path(QString::fromLatin1(c.file)));
  EXPECT_EQ(core::ApplicationHelpFile(), folder.Path(QString::fromLatin1(c.file)));
  EXPECT_FALSE(viewer->FileMissing());
  EXPECT_TRUE(viewer->Browser()->toPlainText().startsWith(QString::fromUtf8(c.title)))
      << viewer->Browser()->toPlainText().left(80).toStdString();
  EXPECT_TRUE(windows.Answers().Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, HelpFileTest,
                         ::testing::Values(HelpCase{Language::Polish, "HARVEX.HLP", "Tormic – podręcznik użytkownika"},
                                           HelpCase{Language::German, "HARVEX_GE.HLP", "Tormic – Benutzerhandbuch"},
                                           HelpCase{Language::English, "HARVEX_EN.HLP", "Tormic – user guide"},
                                           HelpCase{Language::Russian, "HARVEX_RU.HLP",
                                                    "Tormic – руководство пользователя"},
                                           HelpCase{Language::Italian, "HARVEX_IT.HLP", "Tormic – guida per l'utente"}));

TEST_F(LanguagesAndHelpTest, OpenHelpFollowsALanguageChange) {
  folder.CopyFromProgram("HARVEX.HLP");
  folder.CopyFromProgram("HARVEX_EN.HLP");
  TformMAIN* window = windows.CreateAndShow();
  window->Pomoc1->trigger();
  auto* viewer = window->findChild<core::HelpViewer*>();
  ASSERT_NE(viewer, nullptr);
  Dispatcher::Instance().SetActiveLanguage(Language::English);
  EXPECT_EQ(viewer->File(), folder.Path("HARVEX_EN.HLP"));
  EXPECT_TRUE(viewer->Browser()->toPlainText().startsWith("Tormic – user guide"));
}

TEST_F(LanguagesAndHelpTest, AMissingHelpFileIsNotedInTheViewer) {
  TformMAIN* window = windows.CreateAndShow();
  window->Pomoc1->trigger();
  auto* viewer = window->findChild<core::HelpViewer*>();
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->FileMissing());
  EXPECT_TRUE(viewer->Browser()->toPlainText().contains("Nie znaleziono pliku pomocy"));
  EXPECT_TRUE(viewer->Browser()->toPlainText().contains(folder.Path("HARVEX.HLP")));
  EXPECT_TRUE(windows.Answers().Messages().empty());
}

TEST_F(LanguagesAndHelpTest, AboutBoxShowsTheProgramAndItsContactInTheActiveLanguage) {
  TformMAIN* window = windows.Create();
  Dispatcher::Instance().SetActiveLanguage(Language::English);
  bool seen = false;
  windows.Answers().QueueDialog([&](QDialog* dialog) {
    auto* box = qobject_cast<TformHELP*>(dialog);
    EXPECT_NE(box, nullptr);
    if (!box) return int(QDialog::Rejected);
    seen = true;
    EXPECT_EQ(box->windowTitle(), "About the programme");
    EXPECT_EQ(box->parentWidget(), window);
    EXPECT_EQ(box->lbNazwa->text(), "Tormic");
    EXPECT_FALSE(box->lbOpis->text().isEmpty());
    EXPECT_FALSE(box->lbKontakt1->text().isEmpty());
    EXPECT_FALSE(box->lbKontakt2->text().isEmpty());
    EXPECT_EQ(box->ContactLink(), "https://www.example.com");
    EXPECT_EQ(box->btZamknij->text(), "Close");
    box->btZamknij->click();
    EXPECT_EQ(box->result(), int(QDialog::Accepted));
    return box->result();
  });
  window->Oprogramie1->trigger();
  EXPECT_TRUE(seen);
  EXPECT_EQ(windows.Answers().DialogCount(), 1);
  EXPECT_EQ(window->findChild<TformHELP*>(), nullptr);  // freed after use
}

TEST_F(LanguagesAndHelpTest, LogoClickPlaysTheSoundFileWhenThereIsOne) {
  TformMAIN* window = windows.CreateAndShow();
  window->imLOGOClick();  // no sound file: nothing happens
  EXPECT_EQ(window->findChild<QSoundEffect*>(), nullptr);
  EXPECT_TRUE(windows.Answers().Messages().empty());

  folder.CopyFromProgram("Velmara2.wav");
  QTest::mouseClick(window->imLOGO, Qt::LeftButton);
  auto* sound = window->findChild<QSoundEffect*>();
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->source(), QUrl::fromLocalFile(folder.Path("Velmara2.wav")));
  EXPECT_TRUE(windows.Answers().Messages().empty());
}

}  // namespace
