// Qt's own texts and the locale of shown dates for an interface language.
#include "platform/lang/qt_language.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>

using namespace platform::lang;

namespace {

struct QtLanguageCase {
  Language language;
  const char* yes;       // Qt's text of the Yes button, mnemonic included
  const char* cLocaleDate;  // 16 December 2026 shown under a C user locale
};

class QtLanguageTest : public ::testing::TestWithParam<QtLanguageCase> {
 protected:
  // QLocale::setDefault affects the whole process, so each case resets it to C for the tests that
  // follow.
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_P(QtLanguageTest, QtTextsAndTheDisplayLocaleOfTheLanguage) {
  const QtLanguageCase c = GetParam();
  // Because C is passed as the user's locale, the display locale is chosen for the language, which
  // the date check below depends on.
  ASSERT_TRUE(ApplyQtLanguage(c.language, QLocale::c())) << "Qt's translations (qt6-translations-l10n) missing";
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QString::fromUtf8(c.yes));
  EXPECT_EQ(QLocale().toString(QDate(2026, 12, 16), QLocale::ShortFormat), QString::fromUtf8(c.cLocaleDate));
}

// Each case pairs Qt's Yes text with the short date format of that language's own locale.
INSTANTIATE_TEST_SUITE_P(Languages, QtLanguageTest,
                         ::testing::Values(QtLanguageCase{Language::Polish, "&Tak", "16.12.2026"},
                                           QtLanguageCase{Language::German, "&Ja", "16.12.26"},
                                           QtLanguageCase{Language::English, "&Yes", "16/12/2026"},
                                           QtLanguageCase{Language::Russian, "&Да", "16.12.2026"},
                                           QtLanguageCase{Language::Italian, "&Sì", "16/12/26"}));

TEST(QtLanguage, AnotherLanguageReplacesTheTextsOfTheOneBefore) {
  ASSERT_TRUE(ApplyQtLanguage(Language::Russian, QLocale::c()));
  ASSERT_TRUE(ApplyQtLanguage(Language::Polish, QLocale::c()));
  // Only the later language's translations are in effect, so nothing of the Russian set remains.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&No"), "&Nie");
  // Applying a language changes the default locale, so it is reset here as TearDown does for the
  // suite.
  QLocale::setDefault(QLocale::c());
}

TEST(QtLanguage, TheUsersOwnLocaleIsKeptUnlessItIsC) {
  const QLocale german(QLocale::German, QLocale::Germany);
  // A user locale other than C is kept whatever the interface language.
  EXPECT_EQ(DisplayLocale(Language::Polish, german), german);
  EXPECT_EQ(DisplayLocale(Language::Russian, QLocale::c()), QLocale(QLocale::Russian, QLocale::Russia));
  // A POSIX locale is treated like C; English takes the United Kingdom locale, which writes dates
  // day first.
  EXPECT_EQ(DisplayLocale(Language::English, QLocale("POSIX")), QLocale(QLocale::English, QLocale::UnitedKingdom));
}

}  // namespace
