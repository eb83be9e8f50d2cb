// The main window's components, the menu layouts of the group modes, the
// shortcuts, the View toggles, the rights-dependent items and the loan items.

#include <gtest/gtest.h>

#include <QDialog>

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <map>

#include "core/ui/device_panel.h"
#include "core/ui/main_window.h"
#include "platform/lang/lang.h"
#include "support/main_window_fixture.h"

namespace {

class MainWindowTest : public ::testing::Test {
 protected:
  test_support::ProgramFolder folder;
  test_support::MainWindowFixture windows{folder};
};

QAction* Item(TformMAIN* window, const char* name) {
  auto* action = window->findChild<QAction*>(QString::fromLatin1(name));
  EXPECT_NE(action, nullptr) << name;
  return action;
}

// A menu's layout as text: item names, "|" for a separator, a submenu's
// layout in brackets after its name.
QString Layout(const QMenu* menu) {
  QStringList parts;
  for (const QAction* action : menu->actions()) {
    if (action->isSeparator())
      parts << QStringLiteral("|");
    else if (action->menu())
      parts << action->menu()->objectName() + QLatin1Char('[') + Layout(action->menu()) + QLatin1Char(']');
    else
      parts << action->objectName();
  }
  return parts.join(QLatin1Char(' '));
}

TEST_F(MainWindowTest, TheDeviceMenusKeepTheirLayouts) {
  TformMAIN* window = windows.Create();
  const std::pair<const char*, const char*> cases[] = {
      {"Funkcje1",
       "Nowychzapisw1 Wszystkichrekordw1 | Odczytpunktw2[Opisw1 Edycjaopisw1 Edycjasystemowych1 Zapisopisw1 | "
       "Eksportdopliku1 Importdomy1] Datyiczasu1 Ustawieniedatyiczasu1 | Ustawieniarejestratora1[mnOdczytUstawien "
       "Edytuj2 Zapisz2] Konfiguracjaczytnika1 Parametryrejestratora1[Czytaj1 Edytuj1 Zapisz1] | Programowanie1"},
      {"Kolektor1",
       "Odczytnowychzapisw2 Odczytwszystkichzapisw2 | OpisyVXC1[Odczytopisw2 Edycjaopisw2 Edycjasystemowych2 "
       "Zapisopisw2] Odczytzegara2 Ustawieniezegara2 | UstawieniaVXC1[Odczytustawie2 Edycjaustawie2 Zapisustawie2] "
       "KonfiguracjaVXC1 ParametryVXC1[s1 Edycjaparametrw1 Zapisparametrw1] | Programowanie2"},
      {"Rejestrator1",
       "mnWybrGrupa | Zapispunktw Odczytpunktw Zapisstringow Odczytstringw Zapisharmonogramw Odczytharmonogramw"},
      {"Przystawka1",
       "Odczytnowychzapisw1 Odczytwszystkichzapisw1 | OpisyVXA1[Odczytopisw1 Edycjaopisw3 Edycjasystemowych3 "
       "Zapisopisw3] Odczytzegara1 Ustawieniezegara1 | Warunki1 UstawieniaVXA1[Odczytustawie1 Edycjaustawie1 "
       "Zapisustawie1] Konf1 Konfiguracjawej1 Konfigurajawyj1 ParametryVXA1[OdczytparametrowVXA1 "
       "EdycjaparametrowVXA1 ZapisparametrowVXA1] | Programowanie3"},
      {"mPLOMBA",
       "a2 a3 | a8[b1 b2 b3 b4] a4 a5 | UstawieniaPlomby1[b5 b6 b7] a10 a11[b8 b9 b10]"},
  };
  for (const auto& [name, layout] : cases) {
    auto* menu = window->findChild<QMenu*>(QString::fromLatin1(name));
    ASSERT_NE(menu, nullptr) << name;
    EXPECT_EQ(Layout(menu), QString::fromLatin1(layout)) << name;
  }
  // The menu bar holds the collector's memory bank right after the collector.
  QStringList bar;
  for (const QAction* action : window->RxMainMenu1->actions()) bar << action->objectName();
  EXPECT_EQ(bar.indexOf("Rejestrator1"), bar.indexOf("Kolektor1") + 1);
  EXPECT_EQ(bar.indexOf("Przystawka1"), bar.indexOf("Rejestrator1") + 1);
}

TEST_F(MainWindowTest, EveryMenuItemExistsUnderItsNameWithACaption) {
  TformMAIN* window = windows.Create();
  const char* const menus[] = {"Program1", "Importzdarzen1", "Funkcje1", "Odczytpunktw2", "Ustawieniarejestratora1",
                               "Parametryrejestratora1", "Kolektor1", "OpisyVXC1", "UstawieniaVXC1", "ParametryVXC1",
                               "Rejestrator1", "Przystawka1", "OpisyVXA1", "UstawieniaVXA1", "ParametryVXA1",
                               "mPLOMBA", "a8", "UstawieniaPlomby1", "a11", "Grupy2", "Harmonogramy2", "Bazy1",
                               "Raportyzdarzen1", "Raportyustawien1", "Widok1", "Help1"};
  for (const char* name : menus) {
    auto* menu = window->findChild<QMenu*>(QString::fromLatin1(name));
    ASSERT_NE(menu, nullptr) << name;
    EXPECT_FALSE(menu->title().isEmpty()) << name;
  }
  const char* const items[] = {
      "Ustawienia1", "Ustawieniaportu1", "mnWysylanieodczytow", "Uytkownicy1", "Danebazy1", "Kasujzdarzenia1",
      "Importzpliku1", "PortOtwarty1", "Zalogujponownie1", "Wyj1", "Nowychzapisw1", "Wszystkichrekordw1", "Opisw1",
      "Edycjaopisw1", "Edycjasystemowych1", "Zapisopisw1", "Eksportdopliku1", "Importdomy1", "Datyiczasu1",
      "Ustawieniedatyiczasu1", "mnOdczytUstawien", "Edytuj2", "Zapisz2", "Konfiguracjaczytnika1", "Czytaj1", "Edytuj1",
      "Zapisz1", "Programowanie1", "Odczytnowychzapisw2", "Odczytwszystkichzapisw2", "Odczytopisw2", "Edycjaopisw2",
      "Edycjasystemowych2", "Zapisopisw2", "Odczytzegara2", "Ustawieniezegara2", "Odczytustawie2", "Edycjaustawie2",
      "Zapisustawie2", "KonfiguracjaVXC1", "s1", "Edycjaparametrw1", "Zapisparametrw1", "Programowanie2",
      "mnWybrGrupa", "Zapispunktw", "Odczytpunktw", "Zapisstringow", "Odczytstringw", "Zapisharmonogramw",
      "Odczytharmonogramw", "Odczytnowychzapisw1", "Odczytwszystkichzapisw1", "Odczytopisw1", "Edycjaopisw3",
      "Edycjasystemowych3", "Zapisopisw3", "Odczytzegara1", "Ustawieniezegara1", "Warunki1", "Odczytustawie1",
      "Edycjaustawie1", "Zapisustawie1", "Konf1", "Konfiguracjawej1", "Konfigurajawyj1", "Programowanie3", "a2", "a3",
      "b1", "b2", "b3", "b4", "a4", "a5", "b5", "b6", "b7", "a10", "b8", "b9", "b10", "Grupy1", "Aktualnagrupa1",
      "Danebazy2", "Harmonogramyobchodowe1", "Harmonogramygodzinowe2", "Harmonogramywypoyczeniowe2",
      "Przegldaniewpisw1", "Przegldaniezdarzesystemowych1", "Przegldaniewgczytnikw1",
      "Przegldaniezdarzewielokrotnych1", "Prezentacjagraficzna1", "Przegldaniezmianstranikw1", "mnRaportIncydentow",
      "Raportzgodno1", "Raportwypoycze1", "Rapprzekwyp", "Raportbdwwobchodachwypoyczeniowych1", "Raportplomb",
      "Reposrtpunkt1", "Raportpunktw1", "mnRapKonf", "Raportharmonogramwobchodowych1",
      "Raportharmonogramwgodzinowych1", "Raportharmonogramwwypoyczeniowych1", "Edycjaraportw1", "mnHistCzynnosci",
      "Pokapaski1", "Pasekbazy1", "Pasekdue1", "Pomoc1", "Oprogramie1"};
  for (const char* name : items) {
    QAction* action = Item(window, name);
    if (action) {
      EXPECT_FALSE(action->text().isEmpty()) << name;
    }
  }
  EXPECT_EQ(window->menuBar()->objectName(), "RxMainMenu1");
  EXPECT_EQ(window->Ustawienia1->text(), "&Ustawienia programu");
  EXPECT_EQ(window->Harmonogramygodzinowe2->text(), "Harmonogramy godzinowe ");
  EXPECT_EQ(window->mnRaportIncydentow->text(), "Raport zarejestrowanych \"incydentów\"");
}

TEST_F(MainWindowTest, ToolWindowsStatusBarAndDevicePanelExistUnderTheirNames) {
  TformMAIN* window = windows.Create();
  const std::map<QString, std::vector<const char*>> toolWindows = {
      {"toolwinCZYTNIK", {"btCZPUNKTY", "btCZZDARZENIA"}},
      {"toolwinBAZY",
       {"btPUNKTY", "btWSZYSTKIE", "btSYSTEMOWE", "ToolbarButton974", "ToolbarButton975", "ToolbarButton976", "btnSend"}},
      {"toolwinDUZE", {"btCZNOWE_D", "btRAPORT_D", "ToolbarButton971", "ToolbarButton972", "ToolbarButton973"}}};
  for (const auto& [name, buttons] : toolWindows) {
    auto* tool = window->findChild<QDockWidget*>(name);
    ASSERT_NE(tool, nullptr) << name.toStdString();
    EXPECT_TRUE(tool->features() & QDockWidget::DockWidgetClosable);
    for (const char* button : buttons) {
      auto* b = tool->findChild<QToolButton*>(QString::fromLatin1(button));
      ASSERT_NE(b, nullptr) << button;
      EXPECT_FALSE(b->icon().isNull()) << button;
      EXPECT_FALSE(b->text().isEmpty() && b->toolTip().isEmpty()) << button;
    }
  }
  EXPECT_EQ(window->toolwinCZYTNIK->windowTitle(), "Rejestrator");
  EXPECT_EQ(window->toolwinBAZY->windowTitle(), "Raporty");
  EXPECT_EQ(window->toolwinDUZE->windowTitle(), "Obsługa programu");
  EXPECT_EQ(window->ToolbarButton972->toolTip(), "Wyjście");

  ASSERT_EQ(window->statusBar()->objectName(), "StatusBar");
  const char* const design[TformMAIN::kStatusPanelCount] = {"Port : Zamkniety", "", "Punkty:", "0", "Zdarzenia:", "0",
                                                           "Nowe:", "0", "Konfig:", "0", ""};
  for (int i = 0; i < TformMAIN::kStatusPanelCount; ++i) {
    auto* panel = window->statusBar()->findChild<QLabel*>(QStringLiteral("StatusBarPanel%1").arg(i));
    ASSERT_NE(panel, nullptr) << i;
    EXPECT_EQ(panel->text(), QString::fromUtf8(design[i])) << i;
  }
  EXPECT_EQ(window->PanelText(11), QString());  // no such panel

  ASSERT_NE(formCZYTNIKDANE, nullptr);
  for (const char* label : {"lbNRSER", "lbWERSJA", "lbNAZWA", "lbNUMER", "Napiecie", "Temperatura", "Label5", "labTryb"})
    EXPECT_NE(formCZYTNIKDANE->findChild<QLabel*>(QString::fromLatin1(label)), nullptr) << label;
  EXPECT_EQ(formCZYTNIKDANE->Napiecie->text(), "Akumulator:");
  EXPECT_EQ(formCZYTNIKDANE->Label5->text(), "Tryb pracy: ");
}

// Which device menus show and which items are enabled, per group mode.
struct ModeLayout {
  int mode;
  bool recorder, adapter, collector, bank, seal, sealParameters, schedules, patrolAndLoanSchedules, descriptions;
};

class MenuModeTest : public MainWindowTest, public ::testing::WithParamInterface<ModeLayout> {};

TEST_P(MenuModeTest, MenusFollowTheGroupMode) {
  const ModeLayout expected = GetParam();
  TformMAIN* window = windows.Create();
  window->ApplyGroupMode(expected.mode);
  EXPECT_EQ(window->Funkcje1->menuAction()->isVisible(), expected.recorder);
  EXPECT_EQ(window->Przystawka1->menuAction()->isVisible(), expected.adapter);
  EXPECT_EQ(window->Kolektor1->menuAction()->isVisible(), expected.collector);
  EXPECT_EQ(window->Rejestrator1->menuAction()->isVisible(), expected.bank);
  EXPECT_EQ(window->mPLOMBA->menuAction()->isVisible(), expected.seal);
  EXPECT_EQ(window->a11->menuAction()->isVisible(), expected.sealParameters);
  EXPECT_EQ(window->Harmonogramy2->menuAction()->isVisible(), expected.schedules);
  EXPECT_EQ(window->Harmonogramyobchodowe1->isEnabled(), expected.patrolAndLoanSchedules);
  EXPECT_EQ(window->Harmonogramywypoyczeniowe2->isEnabled(), expected.patrolAndLoanSchedules);
  EXPECT_EQ(window->Opisw1->isEnabled(), expected.descriptions);
  EXPECT_EQ(window->Zapisopisw1->isEnabled(), expected.descriptions);
  EXPECT_FALSE(window->ParametryVXA1->menuAction()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Modes, MenuModeTest,
                         ::testing::Values(ModeLayout{0, true, false, false, false, false, true, true, true, true},
                                           ModeLayout{1, true, false, false, false, false, true, true, true, false},
                                           ModeLayout{2, false, true, false, false, false, true, false, true, true},
                                           ModeLayout{3, false, false, true, true, false, true, false, true, true},
                                           ModeLayout{5, false, false, false, false, true, false, true, false, true},
                                           ModeLayout{4, false, false, false, false, false, true, false, true, true}));

// Items that carry a shortcut, by shortcut text.
std::multimap<QString, QString> Shortcuts(TformMAIN* window) {
  std::multimap<QString, QString> result;
  for (QAction* action : window->findChildren<QAction*>())
    if (!action->shortcut().isEmpty())
      result.emplace(action->shortcut().toString(QKeySequence::PortableText), action->objectName());
  return result;
}

struct ShortcutCase {
  int mode;
  const char* newEvents;   // the item that holds F5
  const char* parameters;  // the item that holds F12, "" for none
};

class ShortcutModeTest : public MainWindowTest, public ::testing::WithParamInterface<ShortcutCase> {};

TEST_P(ShortcutModeTest, EveryShortcutActsOnOneVisibleItem) {
  const ShortcutCase c = GetParam();
  TformMAIN* window = windows.Create();
  window->ApplyGroupMode(c.mode);
  const auto shortcuts = Shortcuts(window);
  for (const auto& [keys, name] : shortcuts) {
    EXPECT_EQ(shortcuts.count(keys), 1u) << keys.toStdString() << " on " << name.toStdString();
    EXPECT_TRUE(TformMAIN::ActionShown(window->findChild<QAction*>(name))) << name.toStdString();
  }
  const auto f5 = shortcuts.find("F5");
  ASSERT_NE(f5, shortcuts.end());
  EXPECT_EQ(f5->second, c.newEvents);
  const auto f12 = shortcuts.find("F12");
  if (*c.parameters) {
    ASSERT_NE(f12, shortcuts.end());
    EXPECT_EQ(f12->second, c.parameters);
  } else {
    EXPECT_EQ(f12, shortcuts.end());
  }
  for (const char* keys : {"F1", "F2", "F3", "Ctrl+B", "Ctrl+D", "Ctrl+Alt+P", "Ctrl+Alt+C", "Ctrl+Alt+E", "Alt+U",
                           "Alt+X", "Alt+Z"})
    EXPECT_EQ(shortcuts.count(keys), 1u) << keys;
  // Ctrl+C stays on the port command, not on the View item.
  const auto ctrlC = shortcuts.find("Ctrl+C");
  ASSERT_NE(ctrlC, shortcuts.end());
  EXPECT_EQ(ctrlC->second, "PortOtwarty1");
}

INSTANTIATE_TEST_SUITE_P(Modes, ShortcutModeTest,
                         ::testing::Values(ShortcutCase{0, "Nowychzapisw1", "Czytaj1"},
                                           ShortcutCase{1, "Nowychzapisw1", "Czytaj1"},
                                           ShortcutCase{2, "Odczytnowychzapisw1", ""},
                                           ShortcutCase{3, "Odczytnowychzapisw2", "s1"},
                                           ShortcutCase{5, "a2", ""}));

TEST_F(MainWindowTest, ShortcutsFollowItemsHiddenByRights) {
  TformMAIN* window = windows.Create();
  window->FSession.user.rights = "A";
  window->Funkcje1Click();
  EXPECT_TRUE(Shortcuts(window).count("F12") == 0);
  window->FSession.user.rights = "AK";
  window->Funkcje1Click();
  EXPECT_EQ(Shortcuts(window).find("F12")->second, "Czytaj1");
}

TEST_F(MainWindowTest, ShortcutKeyRunsItsCommand) {
  TformMAIN* window = windows.CreateAndShow();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  ASSERT_TRUE(window->toolwinBAZY->isVisible());
  QTest::keyClick(window, Qt::Key_B, Qt::ControlModifier);
  EXPECT_TRUE(window->toolwinBAZY->isHidden());
  EXPECT_FALSE(window->Pasekbazy1->isChecked());
}

TEST_F(MainWindowTest, ViewItemsToggleTheToolWindowsAndFollowTheirCloseButtons) {
  TformMAIN* window = windows.CreateAndShow();
  const std::vector<std::pair<QDockWidget*, QAction*>> pairs = {{window->toolwinCZYTNIK, window->Pokapaski1},
                                                                {window->toolwinBAZY, window->Pasekbazy1},
                                                                {window->toolwinDUZE, window->Pasekdue1}};
  for (auto [tool, item] : pairs) {
    SCOPED_TRACE(tool->objectName().toStdString());
    EXPECT_TRUE(tool->isVisible());
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    EXPECT_TRUE(tool->isHidden());
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    EXPECT_TRUE(tool->isVisible());
    EXPECT_TRUE(item->isChecked());
    // The tool window's own close button closes it.
    tool->close();
    EXPECT_TRUE(tool->isHidden());
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    EXPECT_TRUE(tool->isVisible());
    EXPECT_TRUE(item->isChecked());
  }
}

TEST_F(MainWindowTest, RecorderMenuShowsItemsByRights) {
  TformMAIN* window = windows.Create();
  struct Case {
    const char* rights;
    bool allEvents, parameters;
  };
  for (const Case c : {Case{"A", true, false}, Case{"K", false, true}, Case{"AK", true, true}, Case{"S", false, false}}) {
    SCOPED_TRACE(c.rights);
    window->FSession.user.rights = c.rights;
    emit window->Funkcje1->aboutToShow();
    EXPECT_EQ(window->Wszystkichrekordw1->isVisible(), c.allEvents);
    EXPECT_EQ(window->Parametryrejestratora1->menuAction()->isVisible(), c.parameters);
    emit window->Odczytpunktw2->aboutToShow();
    EXPECT_EQ(window->Edycjasystemowych1->isVisible(), c.allEvents);
  }
}

TEST_F(MainWindowTest, ReportMenuWarnsRestrictedUsersAndShowsTheDesignerToConfigurators) {
  TformMAIN* window = windows.Create();
  window->FSession.user.rights = "O";
  emit window->Bazy1->aboutToShow();
  ASSERT_EQ(windows.Answers().Messages().size(), 1u);
  EXPECT_EQ(windows.Answers().Messages()[0].text, "Brak uprawnień do wykonywania raportów.");
  EXPECT_EQ(windows.Answers().Messages()[0].caption, "Uwaga!");

  window->FSession.user.rights = "OS";  // not restricted only
  emit window->Bazy1->aboutToShow();
  EXPECT_EQ(windows.Answers().Messages().size(), 1u);
  EXPECT_FALSE(window->Edycjaraportw1->isVisible());
  EXPECT_EQ(window->mnRapKonf->text(), "Raport ustawień konfiguracyjnych rejestratora");
  window->FSession.user.rights = "K";
  emit window->Bazy1->aboutToShow();
  EXPECT_TRUE(window->Edycjaraportw1->isVisible());
}

TEST_F(MainWindowTest, SealGroupsHideTheLoanReportsAndCaptionTheLendingButton) {
  TformMAIN* window = windows.Create();
  platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::English);
  struct Case {
    int mode;
    bool atStart;
    const char* caption;
  };
  for (const Case c : {Case{5, true, "SEALS"}, Case{5, false, "PLOMB"}, Case{0, true, "Lendings "},
                       Case{2, false, "Lendings "}}) {
    SCOPED_TRACE(c.caption);
    window->AdaptLoanItems(c.mode, c.atStart);
    EXPECT_EQ(window->ToolbarButton975->text(), c.caption);
    for (QAction* item : {window->Raportwypoycze1, window->Rapprzekwyp, window->Raportbdwwobchodachwypoyczeniowych1})
      EXPECT_EQ(item->isVisible(), c.mode != 5);
  }
  // The seal caption survives a change of language.
  window->AdaptLoanItems(5, true);
  platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::Polish);
  EXPECT_EQ(window->ToolbarButton975->text(), "PLOMB");
}

TEST_F(MainWindowTest, WeekdayNames) {
  TformMAIN* window = windows.Create();
  const char* const names[] = {"Niedziela", "Poniedziałek", "Wtorek", "Środa", "Czwartek", "Piątek", "Sobota",
                               "Niedziela"};
  for (int day = 0; day <= 7; ++day) {
    QString text;
    window->WeekdayName(day, text);
    EXPECT_EQ(text, QString::fromUtf8(names[day])) << day;
  }
  QString unchanged = "x";
  window->WeekdayName(8, unchanged);
  EXPECT_EQ(unchanged, "x");
  platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::English);
  window->WeekdayName(6, unchanged);
  EXPECT_EQ(unchanged, "Saturday");
}


TEST_F(MainWindowTest, TheGroupsCommandShowsTheGroupsWindow) {
  TformMAIN* window = windows.Create();
  window->FSession.user.rights = "S";
  QString shown;
  windows.Answers().QueueDialog([&shown](QDialog* d) {
    shown = d->objectName();
    return int(QDialog::Accepted);
  });
  window->Grupy1->trigger();
  EXPECT_EQ(shown, "formGRUPYCZ");
  window->FSession.user.rights = "O";
  window->Grupy1->trigger();
  EXPECT_EQ(windows.Answers().DialogCount(), 1);
}

}  // namespace
