// The confirmation dialog of the firmware programming in both forms and
// every language, and the programming window's tables.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "devices/ui/confirmations_dialog.h"
#include "devices/ui/programming_window.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"

namespace {

using platform::lang::Dispatcher;
using platform::lang::Language;

const QStringList kLong{"1.50", "1.20", "Urządzenie gotowe do przeprogramowania.", "Załadowany jest Mainware w wersji: ",
                        "1.25"};
const QStringList kShort{"1.50", "1.20", "Jeżeli chcesz zmienić wersję programu to wskaż właściwy plik."};

// Grabs the dialog to a PNG when TORMIC_KEEP_REPORTS names a folder.
void Keep(QWidget* w, const QString& name) {
  const QString folder = qEnvironmentVariable("TORMIC_KEEP_REPORTS");
  if (!folder.isEmpty()) w->grab().save(folder + "/" + name + ".png");
}

TEST(ConfirmationsDialog, FiveValuesOfferProgramAndErase) {
  TformConfirmations dialog;
  dialog.Fill(TformConfirmations::kProgrammingStart, kLong);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "VELMARA");
  EXPECT_FALSE(dialog.PageControl1->tabBar()->isVisible());
  EXPECT_EQ(dialog.lPSBootwareVersion->text(), "Wersja Bootware w urządzeniu: ");
  EXPECT_EQ(dialog.lPSMainwareVersion->text(), "Wersja  Mainware  w urządzeniu: ");
  EXPECT_EQ(dialog.lPSBootwareVersionValue->text(), "1.50");
  EXPECT_EQ(dialog.lPSMainwareVersionValue->text(), "1.20");
  EXPECT_EQ(dialog.lPSQuestion->text(), kLong[2]);
  EXPECT_EQ(dialog.lPSLoadedVersion->text(), kLong[3]);
  EXPECT_EQ(dialog.lPSLoadedVersionValue->text(), "1.25");
  for (QWidget* w : std::initializer_list<QWidget*>{dialog.bbPSOpen, dialog.bbPSProgramm, dialog.bbPSErase,
                                                    dialog.bbPSCancel, dialog.lPSLoadedVersion})
    EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
  EXPECT_EQ(dialog.bbPSOpen->text(), "Otwórz");
  EXPECT_EQ(dialog.bbPSProgramm->text(), "Przeprogramuj");
  EXPECT_EQ(dialog.bbPSErase->text(), "Usuń");
  EXPECT_EQ(dialog.bbPSCancel->text(), "Anuluj");
}

TEST(ConfirmationsDialog, ThreeValuesOfferOnlyAChangeAndTheDialogIsShorter) {
  TformConfirmations full;
  full.Fill(TformConfirmations::kProgrammingStart, kLong);
  full.show();
  TformConfirmations dialog;
  dialog.Fill(TformConfirmations::kProgrammingStart, kShort);
  dialog.show();
  EXPECT_FALSE(dialog.bbPSProgramm->isVisible());
  EXPECT_FALSE(dialog.bbPSErase->isVisible());
  EXPECT_FALSE(dialog.lPSLoadedVersion->isVisible());
  EXPECT_FALSE(dialog.lPSLoadedVersionValue->isVisible());
  EXPECT_EQ(dialog.lPSLoadedVersionValue->text(), QString());
  EXPECT_EQ(dialog.bbPSOpen->text(), "Zmień");
  EXPECT_LT(dialog.height(), full.height());
}

TEST(ConfirmationsDialog, EachButtonGivesItsAnswer) {
  struct Case {
    const char* button;
    int answer;
  };
  for (const Case& c : {Case{"bbPSOpen", 4}, Case{"bbPSProgramm", 5}, Case{"bbPSErase", 6}, Case{"bbPSCancel", 0}}) {
    platform::ui::Responder answers;
    answers.QueueDialog([&](QDialog* d) {
      d->findChild<QPushButton*>(QLatin1String(c.button))->click();
      return d->result();
    });
    EXPECT_EQ(ShowConfirmations(TformConfirmations::kProgrammingStart, kLong), c.answer) << c.button;
  }
  // Closed without a button.
  platform::ui::Responder answers;
  answers.QueueDialog([](QDialog* d) {
    d->reject();
    return d->result();
  });
  EXPECT_EQ(ShowConfirmations(TformConfirmations::kProgrammingStart, kShort), 0);
}

TEST(ConfirmationsDialog, EveryLanguageHasItsTextsAndTheButtonsFit) {
  const char* const names[] = {"pl", "de", "en", "ru", "it"};
  for (int n = 1; n <= 5; ++n) {
    Dispatcher::Instance().SetActiveLanguage(platform::lang::LanguageFromNumber(n));
    for (const QStringList* values : {&kLong, &kShort}) {
      TformConfirmations dialog;
      dialog.Fill(TformConfirmations::kProgrammingStart, *values);
      dialog.show();
      for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
        if (!b->isVisible()) continue;
        EXPECT_FALSE(b->text().isEmpty()) << n << b->objectName().toStdString();
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << n << b->objectName().toStdString();
      }
      EXPECT_FALSE(dialog.lPSBootwareVersion->text().isEmpty()) << n;
      Keep(&dialog, QStringLiteral("confirmations_%1_%2").arg(names[n - 1]).arg(values->size()));
    }
  }
  Dispatcher::Instance().SetActiveLanguage(Language::Polish);
}

TEST(ProgrammingWindow, TablesHoldEveryTextInEveryLanguage) {
  // Read as written: a lookup would fall back to Polish.
  for (const char* name : {"programming_window", "confirmations_dialog"}) {
    QFile file(QStringLiteral(":/lang/%1.lang").arg(QLatin1String(name)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    QString key;
    QStringList languages;
    int keys = 0;
    const auto check = [&] {
      if (key.isEmpty()) return;
      ++keys;
      EXPECT_EQ(languages, (QStringList{"pl", "de", "en", "ru", "it"})) << name << " " << key.toStdString();
    };
    for (const QString& line : lines) {
      if (line.startsWith(u'[')) {
        check();
        key = line;
        languages.clear();
      } else if (line.size() > 3 && line[2] == u'=') {
        languages << line.left(2);
      }
    }
    check();
    EXPECT_GT(keys, 5) << name;
  }
  TformProgramming window;
  EXPECT_EQ(window.windowTitle(), "Programowanie");
  EXPECT_EQ(window.OpenDialog1->defaultSuffix(), "bin");
  EXPECT_EQ(window.OpenDialog1->nameFilters(), QStringList{"Pliki programu (*.bin)"});
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
