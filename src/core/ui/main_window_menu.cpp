// The main window's components: main menu, tool windows, status bar and the
// client area with the logo; the menu layouts of the group modes, the
// shortcuts of visible items and the texts of the active language.

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <vector>

#include "data/kinds.h"
#include "core/ui/main_window.h"
#include "core/ui/shell_icons.h"
#include "platform/ui/window_texts.h"
#include "platform/lang/lang.h"

namespace {

// The shortcut an item is designed with; it is put on the item only while
// the item can be seen (UpdateShortcuts).
constexpr const char* kDesignShortcut = "designShortcut";

QKeySequence Keys(QKeyCombination combination) { return QKeySequence(combination); }

// The four device menus share one layout; a column per menu, in the order
// recorder (modes 0 and 1), collector (3), adapter (2), seal (5). Each cell
// names the member (and object name) of its item or submenu; kNone: that
// menu lacks the row; kHere: a separator or submenu end the menu has.
struct DeviceMenuCell {
  const char* name;
  QAction* TformMAIN::*item;
  QMenu* TformMAIN::*menu;
};
#define A(member) DeviceMenuCell{#member, &TformMAIN::member, nullptr}
#define S(member) DeviceMenuCell{#member, nullptr, &TformMAIN::member}
constexpr DeviceMenuCell kNone{nullptr, nullptr, nullptr};
constexpr DeviceMenuCell kHere{"", nullptr, nullptr};

struct DeviceMenuRow {
  enum Kind { Item, Submenu, EndSubmenu, Separator } kind;
  std::array<DeviceMenuCell, TformMAIN::kDeviceMenuCount> cells;
  void (TformMAIN::*handler)();
  QKeyCombination keys;                                    // kNoKeys: none
  std::array<bool, TformMAIN::kDeviceMenuCount> keyless{};  // a menu whose item has no shortcut
};

using R = DeviceMenuRow;
constexpr QKeyCombination kNoKeys = Qt::Key_unknown;

// clang-format off
const DeviceMenuRow kDeviceMenuRows[] = {
    {R::Item, {A(Nowychzapisw1), A(Odczytnowychzapisw2), A(Odczytnowychzapisw1), A(a2)}, &TformMAIN::Nowychzapisw1Click, Qt::Key_F5},
    {R::Item, {A(Wszystkichrekordw1), A(Odczytwszystkichzapisw2), A(Odczytwszystkichzapisw1), A(a3)}, &TformMAIN::Odczyt1Click, kNoKeys},
    {R::Separator, {kHere, kHere, kHere, kHere}, nullptr, kNoKeys},
    {R::Submenu, {S(Odczytpunktw2), S(OpisyVXC1), S(OpisyVXA1), S(a8)}, nullptr, kNoKeys},
    {R::Item, {A(Opisw1), A(Odczytopisw2), A(Odczytopisw1), A(b1)}, &TformMAIN::Opisw1Click, Qt::Key_F11},
    {R::Item, {A(Edycjaopisw1), A(Edycjaopisw2), A(Edycjaopisw3), A(b2)}, &TformMAIN::Edycjaopisw1Click, Qt::Key_F9},
    {R::Item, {A(Edycjasystemowych1), A(Edycjasystemowych2), A(Edycjasystemowych3), A(b3)}, &TformMAIN::Edycjasystemowych1Click, kNoKeys},
    {R::Item, {A(Zapisopisw1), A(Zapisopisw2), A(Zapisopisw3), A(b4)}, &TformMAIN::Zapisopisw1Click, kNoKeys},
    {R::Separator, {kHere, kNone, kNone, kNone}, nullptr, kNoKeys},
    {R::Item, {A(Eksportdopliku1), kNone, kNone, kNone}, &TformMAIN::Eksportdopliku1Click, kNoKeys},
    {R::Item, {A(Importdomy1), kNone, kNone, kNone}, &TformMAIN::Importdomy1Click, kNoKeys},
    {R::EndSubmenu, {kHere, kHere, kHere, kHere}, nullptr, kNoKeys},
    {R::Item, {A(Datyiczasu1), A(Odczytzegara2), A(Odczytzegara1), A(a4)}, &TformMAIN::Datyiczasu1Click, Qt::Key_F4},
    {R::Item, {A(Ustawieniedatyiczasu1), A(Ustawieniezegara2), A(Ustawieniezegara1), A(a5)}, &TformMAIN::Ustawieniedatyiczasu1Click, Qt::Key_F10},
    {R::Separator, {kHere, kHere, kHere, kHere}, nullptr, kNoKeys},
    {R::Item, {kNone, kNone, A(Warunki1), kNone}, &TformMAIN::Warunki1Click, kNoKeys},
    {R::Submenu, {S(Ustawieniarejestratora1), S(UstawieniaVXC1), S(UstawieniaVXA1), S(UstawieniaPlomby1)}, nullptr, kNoKeys},
    {R::Item, {A(mnOdczytUstawien), A(Odczytustawie2), A(Odczytustawie1), A(b5)}, &TformMAIN::Czytaj1Click, kNoKeys},
    {R::Item, {A(Edytuj2), A(Edycjaustawie2), A(Edycjaustawie1), A(b6)}, &TformMAIN::Edytuj2Click, kNoKeys},
    {R::Item, {A(Zapisz2), A(Zapisustawie2), A(Zapisustawie1), A(b7)}, &TformMAIN::Zapisz2Click, kNoKeys},
    {R::EndSubmenu, {kHere, kHere, kHere, kHere}, nullptr, kNoKeys},
    {R::Item, {A(Konfiguracjaczytnika1), kNone, kNone, A(a10)}, &TformMAIN::Konfiguracjaczytnika1Click, kNoKeys},
    {R::Item, {kNone, A(KonfiguracjaVXC1), kNone, kNone}, &TformMAIN::KonfiguracjaVXC1Click, kNoKeys},
    {R::Item, {kNone, kNone, A(Konf1), kNone}, &TformMAIN::Konf1Click, kNoKeys},
    {R::Item, {kNone, kNone, A(Konfiguracjawej1), kNone}, &TformMAIN::Konfiguracjawej1Click, kNoKeys},
    {R::Item, {kNone, kNone, A(Konfigurajawyj1), kNone}, &TformMAIN::Konfigurajawyj1Click, kNoKeys},
    {R::Submenu, {S(Parametryrejestratora1), S(ParametryVXC1), S(ParametryVXA1), S(a11)}, nullptr, kNoKeys},
    {R::Item, {A(Czytaj1), A(s1), A(OdczytparametrowVXA1), A(b8)}, &TformMAIN::Czytaj1Click, Qt::Key_F12, {false, false, true, false}},
    {R::Item, {A(Edytuj1), A(Edycjaparametrw1), A(EdycjaparametrowVXA1), A(b9)}, &TformMAIN::Edytuj1Click, kNoKeys},
    {R::Item, {A(Zapisz1), A(Zapisparametrw1), A(ZapisparametrowVXA1), A(b10)}, &TformMAIN::Zapisz1Click, kNoKeys},
    {R::EndSubmenu, {kHere, kHere, kHere, kHere}, nullptr, kNoKeys},
    {R::Separator, {kHere, kHere, kHere, kNone}, nullptr, kNoKeys},
    {R::Item, {A(Programowanie1), A(Programowanie2), A(Programowanie3), kNone}, &TformMAIN::Programowanie1Click, kNoKeys},
};
// clang-format on
#undef A
#undef S

QMenu* TformMAIN::*const kDeviceMenus[TformMAIN::kDeviceMenuCount] = {&TformMAIN::Funkcje1, &TformMAIN::Kolektor1,
                                                                     &TformMAIN::Przystawka1, &TformMAIN::mPLOMBA};
const char* const kDeviceMenuNames[TformMAIN::kDeviceMenuCount] = {"Funkcje1", "Kolektor1", "Przystawka1", "mPLOMBA"};

}  // namespace

void ToolWindow::closeEvent(QCloseEvent* event) {
  QDockWidget::closeEvent(event);
  if (event->isAccepted()) emit Closed();
}

QMenu* TformMAIN::AddMenu(QMenuBar* bar, const char* name) {
  auto* menu = new QMenu(bar);
  menu->setObjectName(QString::fromLatin1(name));
  menu->menuAction()->setObjectName(menu->objectName());
  bar->addMenu(menu);
  return menu;
}

QMenu* TformMAIN::AddMenu(QMenu* parent, const char* name) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(QString::fromLatin1(name));
  menu->menuAction()->setObjectName(menu->objectName());
  parent->addMenu(menu);
  return menu;
}

QAction* TformMAIN::AddItem(QMenu* menu, const char* name, void (TformMAIN::*handler)(),
                            const QKeySequence& shortcut) {
  auto* action = new QAction(menu);
  action->setObjectName(QString::fromLatin1(name));
  if (!shortcut.isEmpty()) action->setProperty(kDesignShortcut, shortcut);
  connect(action, &QAction::triggered, this, handler);
  menu->addAction(action);
  return action;
}

void TformMAIN::BuildDeviceMenu(int column) {
  QMenu* menu = AddMenu(RxMainMenu1, kDeviceMenuNames[column]);
  this->*kDeviceMenus[column] = menu;
  std::vector<QMenu*> open{menu};
  for (const DeviceMenuRow& row : kDeviceMenuRows) {
    const DeviceMenuCell& cell = row.cells[column];
    if (!cell.name) continue;
    switch (row.kind) {
      case DeviceMenuRow::Separator:
        open.back()->addSeparator();
        break;
      case DeviceMenuRow::Submenu:
        open.push_back(this->*cell.menu = AddMenu(open.back(), cell.name));
        break;
      case DeviceMenuRow::EndSubmenu:
        open.pop_back();
        break;
      case DeviceMenuRow::Item: {
        const bool withKeys = row.keys != kNoKeys && !row.keyless[column];
        this->*cell.item = AddItem(open.back(), cell.name, row.handler, withKeys ? Keys(row.keys) : QKeySequence());
        break;
      }
    }
  }
}

void TformMAIN::BuildCollectorBankMenu() {
  Rejestrator1 = AddMenu(RxMainMenu1, "Rejestrator1");
  connect(Rejestrator1, &QMenu::aboutToShow, this, &TformMAIN::Rejestrator1Click);
  mnWybrGrupa = AddItem(Rejestrator1, "mnWybrGrupa", &TformMAIN::mnWybrGrupaClick);
  Rejestrator1->addSeparator();
  Zapispunktw = AddItem(Rejestrator1, "Zapispunktw", &TformMAIN::ZapispunktwClick);
  Odczytpunktw = AddItem(Rejestrator1, "Odczytpunktw", &TformMAIN::OdczytpunktwClick);
  Zapisstringow = AddItem(Rejestrator1, "Zapisstringow", &TformMAIN::ZapisstringowClick);
  Odczytstringw = AddItem(Rejestrator1, "Odczytstringw", &TformMAIN::OdczytstringwClick);
  Zapisharmonogramw = AddItem(Rejestrator1, "Zapisharmonogramw", &TformMAIN::ZapisharmonogramwClick);
  Odczytharmonogramw = AddItem(Rejestrator1, "Odczytharmonogramw", &TformMAIN::OdczytharmonogramwClick);
}

void TformMAIN::BuildMenus() {
  RxMainMenu1 = new QMenuBar(this);
  RxMainMenu1->setObjectName("RxMainMenu1");
  setMenuBar(RxMainMenu1);

  Program1 = AddMenu(RxMainMenu1, "Program1");
  Ustawienia1 = AddItem(Program1, "Ustawienia1", &TformMAIN::Ustawienia1Click, Keys(Qt::CTRL | Qt::ALT | Qt::Key_P));
  Ustawieniaportu1 =
      AddItem(Program1, "Ustawieniaportu1", &TformMAIN::Ustawieniaportu1Click, Keys(Qt::CTRL | Qt::ALT | Qt::Key_C));
  mnWysylanieodczytow = AddItem(Program1, "mnWysylanieodczytow", &TformMAIN::mnWysylanieodczytowClick,
                                Keys(Qt::CTRL | Qt::ALT | Qt::Key_E));
  Program1->addSeparator();
  Uytkownicy1 = AddItem(Program1, "Uytkownicy1", &TformMAIN::Uytkownicy1Click, Keys(Qt::ALT | Qt::Key_U));
  Danebazy1 = AddItem(Program1, "Danebazy1", &TformMAIN::Danebazy1Click);
  Kasujzdarzenia1 = AddItem(Program1, "Kasujzdarzenia1", &TformMAIN::Kasujzdarzenia1Click);
  Importzdarzen1 = AddMenu(Program1, "Importzdarzen1");
  Importzpliku1 = AddItem(Importzdarzen1, "Importzpliku1", &TformMAIN::Importzpliku1Click);
  Program1->addSeparator();
  // Ctrl+C is given to this item and to the View item "Odczyty "; it stays
  // here, on the command.
  PortOtwarty1 = AddItem(Program1, "PortOtwarty1", &TformMAIN::PortOtwarty1Click, Keys(Qt::CTRL | Qt::Key_C));
  Program1->addSeparator();
  Zalogujponownie1 = AddItem(Program1, "Zalogujponownie1", &TformMAIN::Zalogujponownie1Click, Keys(Qt::ALT | Qt::Key_X));
  Wyj1 = AddItem(Program1, "Wyj1", &TformMAIN::Wyj1Click, Keys(Qt::ALT | Qt::Key_Z));

  // The device menus, built from their one table; the collector's memory
  // bank menu stands beside the collector menu.
  for (int column = 0; column < kDeviceMenuCount; ++column) {
    BuildDeviceMenu(column);
    if (column == kCollectorMenu) BuildCollectorBankMenu();
  }
  connect(Funkcje1, &QMenu::aboutToShow, this, &TformMAIN::Funkcje1Click);
  connect(Odczytpunktw2, &QMenu::aboutToShow, this, &TformMAIN::Odczytpunktw2Click);
  connect(a8, &QMenu::aboutToShow, this, &TformMAIN::Odczytpunktw2Click);
  ParametryVXA1->menuAction()->setVisible(false);

  Grupy2 = AddMenu(RxMainMenu1, "Grupy2");
  Grupy1 = AddItem(Grupy2, "Grupy1", &TformMAIN::Grupy1Click, Keys(Qt::Key_F3));
  Aktualnagrupa1 = AddItem(Grupy2, "Aktualnagrupa1", &TformMAIN::Aktualnagrupa1Click, Keys(Qt::Key_F2));
  Grupy2->addSeparator();
  Danebazy2 = AddItem(Grupy2, "Danebazy2", &TformMAIN::Danebazy2Click);

  Harmonogramy2 = AddMenu(RxMainMenu1, "Harmonogramy2");
  Harmonogramyobchodowe1 = AddItem(Harmonogramy2, "Harmonogramyobchodowe1", &TformMAIN::Harmonogramyobchodowe1Click);
  Harmonogramygodzinowe2 = AddItem(Harmonogramy2, "Harmonogramygodzinowe2", &TformMAIN::Harmonogramygodzinowe2Click);
  Harmonogramywypoyczeniowe2 =
      AddItem(Harmonogramy2, "Harmonogramywypoyczeniowe2", &TformMAIN::Harmonogramywypoyczeniowe2Click);

  Bazy1 = AddMenu(RxMainMenu1, "Bazy1");
  connect(Bazy1, &QMenu::aboutToShow, this, &TformMAIN::Bazy1Click);
  Raportyzdarzen1 = AddMenu(Bazy1, "Raportyzdarzen1");
  Przegldaniewpisw1 = AddItem(Raportyzdarzen1, "Przegldaniewpisw1", &TformMAIN::Przegldaniewpisw1Click);
  Przegldaniezdarzesystemowych1 =
      AddItem(Raportyzdarzen1, "Przegldaniezdarzesystemowych1", &TformMAIN::Przegldaniezdarzesystemowych1Click);
  Przegldaniewgczytnikw1 = AddItem(Raportyzdarzen1, "Przegldaniewgczytnikw1", &TformMAIN::Przegldaniewgczytnikw1Click);
  Przegldaniezdarzewielokrotnych1 =
      AddItem(Raportyzdarzen1, "Przegldaniezdarzewielokrotnych1", &TformMAIN::Przegldaniezdarzewielokrotnych1Click);
  Raportyzdarzen1->addSeparator();
  Prezentacjagraficzna1 = AddItem(Raportyzdarzen1, "Prezentacjagraficzna1", &TformMAIN::Prezentacjagraficzna1Click);
  Raportyzdarzen1->addSeparator();
  Przegldaniezmianstranikw1 =
      AddItem(Raportyzdarzen1, "Przegldaniezmianstranikw1", &TformMAIN::Przegldaniezmianstranikw1Click);
  mnRaportIncydentow = AddItem(Raportyzdarzen1, "mnRaportIncydentow", &TformMAIN::mnRaportIncydentowClick);
  Raportzgodno1 = AddItem(Raportyzdarzen1, "Raportzgodno1", &TformMAIN::Raportzgodno1Click);
  Raportwypoycze1 = AddItem(Raportyzdarzen1, "Raportwypoycze1", &TformMAIN::Raportwypoycze1Click);
  Rapprzekwyp = AddItem(Raportyzdarzen1, "Rapprzekwyp", &TformMAIN::RapprzekwypClick);
  Raportbdwwobchodachwypoyczeniowych1 = AddItem(Raportyzdarzen1, "Raportbdwwobchodachwypoyczeniowych1",
                                                &TformMAIN::Raportbdwwobchodachwypoyczeniowych1Click);
  Raportyzdarzen1->addSeparator();
  Raportplomb = AddItem(Raportyzdarzen1, "Raportplomb", &TformMAIN::RaportplombClick);
  Raportyustawien1 = AddMenu(Bazy1, "Raportyustawien1");
  Reposrtpunkt1 = AddItem(Raportyustawien1, "Reposrtpunkt1", &TformMAIN::Reposrtpunkt1Click);
  Raportpunktw1 = AddItem(Raportyustawien1, "Raportpunktw1", &TformMAIN::Raportpunktw1Click);
  mnRapKonf = AddItem(Raportyustawien1, "mnRapKonf", &TformMAIN::mnRapKonfClick);
  Raportyustawien1->addSeparator();
  Raportharmonogramwobchodowych1 =
      AddItem(Raportyustawien1, "Raportharmonogramwobchodowych1", &TformMAIN::Raportharmonogramwobchodowych1Click);
  Raportharmonogramwgodzinowych1 =
      AddItem(Raportyustawien1, "Raportharmonogramwgodzinowych1", &TformMAIN::Raportharmonogramwgodzinowych1Click);
  Raportharmonogramwwypoyczeniowych1 = AddItem(Raportyustawien1, "Raportharmonogramwwypoyczeniowych1",
                                               &TformMAIN::Raportharmonogramwwypoyczeniowych1Click);
  Bazy1->addSeparator();
  Edycjaraportw1 = AddItem(Bazy1, "Edycjaraportw1", &TformMAIN::Edytujraport1Click);
  mnHistCzynnosci = AddItem(Bazy1, "mnHistCzynnosci", &TformMAIN::mnHistCzynnosciClick);

  Widok1 = AddMenu(RxMainMenu1, "Widok1");
  Pokapaski1 = AddItem(Widok1, "Pokapaski1", &TformMAIN::Pokapaski1Click);
  Pasekbazy1 = AddItem(Widok1, "Pasekbazy1", &TformMAIN::Pasekbazy1Click, Keys(Qt::CTRL | Qt::Key_B));
  Pasekdue1 = AddItem(Widok1, "Pasekdue1", &TformMAIN::Pasekdue1Click, Keys(Qt::CTRL | Qt::Key_D));
  for (QAction* item : {Pokapaski1, Pasekbazy1, Pasekdue1}) {
    item->setCheckable(true);
    item->setChecked(true);
  }

  Help1 = AddMenu(RxMainMenu1, "Help1");
  Pomoc1 = AddItem(Help1, "Pomoc1", &TformMAIN::Pomoc1Click, Keys(Qt::Key_F1));
  Help1->addSeparator();
  Oprogramie1 = AddItem(Help1, "Oprogramie1", &TformMAIN::Oprogramie1Click);
}

QDockWidget* TformMAIN::AddToolWindow(const char* name, Qt::DockWidgetArea area, Qt::Orientation orientation,
                                      void (TformMAIN::*onClose)()) {
  auto* window = new ToolWindow(this);
  window->setObjectName(QString::fromLatin1(name));
  window->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                      QDockWidget::DockWidgetFloatable);
  auto* buttons = new QWidget(window);
  auto* layout = new QBoxLayout(orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom,
                                buttons);
  layout->setContentsMargins(4, 2, 4, 4);
  layout->setSpacing(2);
  window->setWidget(buttons);
  connect(window, &ToolWindow::Closed, this, onClose);
  addDockWidget(area, window, orientation);
  return window;
}

QToolButton* TformMAIN::AddToolButton(QDockWidget* window, const char* name, core::ShellIcon icon,
                                      void (TformMAIN::*handler)(), bool picture) {
  auto* button = new QToolButton(window->widget());
  button->setObjectName(QString::fromLatin1(name));
  button->setIcon(core::MakeShellIcon(icon));
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  // Never narrower than its caption: a squeezed tool window would elide it.
  button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  if (picture) {
    button->setIconSize(QSize(48, 48));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setMinimumSize(64, 62);
  } else {
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setMinimumWidth(74);
  }
  connect(button, &QToolButton::clicked, this, handler);
  static_cast<QBoxLayout*>(window->widget()->layout())->addWidget(button);
  return button;
}

void TformMAIN::BuildToolWindows() {
  using core::ShellIcon;

  // One row of tool windows under the menu: the big picture buttons, the
  // recorder's buttons and the reports.
  toolwinDUZE = AddToolWindow("toolwinDUZE", Qt::TopDockWidgetArea, Qt::Horizontal, &TformMAIN::toolwinDUZEClose);
  btCZNOWE_D = AddToolButton(toolwinDUZE, "btCZNOWE_D", ShellIcon::ReadEvents, &TformMAIN::btCZNOWE_DClick, true);
  btRAPORT_D = AddToolButton(toolwinDUZE, "btRAPORT_D", ShellIcon::ReportReadings, &TformMAIN::btRAPORT_DClick, true);
  ToolbarButton971 =
      AddToolButton(toolwinDUZE, "ToolbarButton971", ShellIcon::IdentifyDevice, &TformMAIN::ToolbarButton971Click, true);
  ToolbarButton973 =
      AddToolButton(toolwinDUZE, "ToolbarButton973", ShellIcon::ScheduleErrors, &TformMAIN::Raportzgodno1Click, true);
  static_cast<QBoxLayout*>(toolwinDUZE->widget()->layout())->addSpacing(8);
  ToolbarButton972 = AddToolButton(toolwinDUZE, "ToolbarButton972", ShellIcon::Exit, &TformMAIN::ToolbarButton972Click, true);

  toolwinCZYTNIK = AddToolWindow("toolwinCZYTNIK", Qt::TopDockWidgetArea, Qt::Horizontal, &TformMAIN::toolwinCZYTNIKClose);
  btCZPUNKTY = AddToolButton(toolwinCZYTNIK, "btCZPUNKTY", ShellIcon::ReadDescriptions, &TformMAIN::btCZPUNKTYClick, false);
  btCZZDARZENIA =
      AddToolButton(toolwinCZYTNIK, "btCZZDARZENIA", ShellIcon::ReadEvents, &TformMAIN::btCZZDARZENIAClick, false);

  toolwinBAZY = AddToolWindow("toolwinBAZY", Qt::TopDockWidgetArea, Qt::Horizontal, &TformMAIN::toolwinBAZYClose);
  btPUNKTY = AddToolButton(toolwinBAZY, "btPUNKTY", ShellIcon::ReportReadings, &TformMAIN::btPUNKTYClick, false);
  btWSZYSTKIE = AddToolButton(toolwinBAZY, "btWSZYSTKIE", ShellIcon::ReportAll, &TformMAIN::btWSZYSTKIEClick, false);
  btSYSTEMOWE = AddToolButton(toolwinBAZY, "btSYSTEMOWE", ShellIcon::ReportShifts, &TformMAIN::btSYSTEMOWEClick, false);
  ToolbarButton974 =
      AddToolButton(toolwinBAZY, "ToolbarButton974", ShellIcon::ReportErrors, &TformMAIN::Raportzgodno1Click, false);
  ToolbarButton975 =
      AddToolButton(toolwinBAZY, "ToolbarButton975", ShellIcon::ReportLendings, &TformMAIN::Raportwypoycze1Click, false);
  ToolbarButton976 = AddToolButton(toolwinBAZY, "ToolbarButton976", ShellIcon::ReportIncidents,
                                   &TformMAIN::mnRaportIncydentowClick, false);
  static_cast<QBoxLayout*>(toolwinBAZY->widget()->layout())->addSpacing(10);
  btnSend = AddToolButton(toolwinBAZY, "btnSend", ShellIcon::SendMail, &TformMAIN::btnSendClick, false);

  splitDockWidget(toolwinDUZE, toolwinCZYTNIK, Qt::Horizontal);
  splitDockWidget(toolwinCZYTNIK, toolwinBAZY, Qt::Horizontal);
  for (QDockWidget* window : {toolwinDUZE, toolwinCZYTNIK, toolwinBAZY}) {
    static_cast<QBoxLayout*>(window->widget()->layout())->addStretch(1);
  }
}

void TformMAIN::BuildStatusBar() {
  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName("StatusBar");
  StatusBar->setSizeGripEnabled(true);
  setStatusBar(StatusBar);
  // Panels: 0 port, 1 spacer, then caption and value of points, events, new
  // events and configuration, and 10 the logged-in user.
  const int widths[kStatusPanelCount] = {150, 0, 0, 48, 0, 48, 0, 48, 0, 48, 170};
  for (int i = 0; i < kStatusPanelCount; ++i) {
    auto* panel = new QLabel(StatusBar);
    panel->setObjectName(QStringLiteral("StatusBarPanel%1").arg(i));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setContentsMargins(4, 0, 4, 0);
    if (widths[i] > 0) panel->setMinimumWidth(widths[i]);
    panels_[i] = panel;
    StatusBar->addPermanentWidget(panel, i == 1 ? 1 : 0);
    if (i == 1) {
      pbPOSTEP = new QProgressBar(StatusBar);
      pbPOSTEP->setObjectName("pbPOSTEP");
      pbPOSTEP->setRange(0, 100);
      pbPOSTEP->setValue(0);
      pbPOSTEP->setTextVisible(false);
      pbPOSTEP->setFixedWidth(160);
      pbPOSTEP->setMaximumHeight(14);
      StatusBar->addPermanentWidget(pbPOSTEP);
    }
  }
  for (int value : {3, 5, 7, 9}) panels_[value]->setText(QStringLiteral("0"));
}

void TformMAIN::BuildClientArea() {
  ClientArea = new QWidget(this);
  ClientArea->setObjectName("ClientArea");
  ClientArea->setAutoFillBackground(true);
  QPalette palette = ClientArea->palette();
  palette.setColor(QPalette::Window, Qt::white);
  ClientArea->setPalette(palette);

  imLOGO = new QLabel(ClientArea);
  imLOGO->setObjectName("imLOGO");
  imLOGO->setPixmap(core::MakeLogoPixmap(QSize(440, 124), devicePixelRatioF()));
  imLOGO->setCursor(Qt::PointingHandCursor);
  imLOGO->installEventFilter(this);

  lVersionTest = new QLabel(ClientArea);
  lVersionTest->setObjectName("lVersionTest");
  lVersionTest->setText(QStringLiteral("Wersja testowa"));

  auto* layout = new QGridLayout(ClientArea);
  layout->setContentsMargins(12, 12, 12, 8);
  layout->addWidget(imLOGO, 0, 0, Qt::AlignCenter);
  layout->addWidget(lVersionTest, 1, 0, Qt::AlignLeft | Qt::AlignBottom);
  layout->setRowStretch(0, 1);
  setCentralWidget(ClientArea);
  // Watched once its children exist: the filter looks at the logo.
  ClientArea->installEventFilter(this);
}

QMenu* TformMAIN::createPopupMenu() {
  // The tool windows are switched only through the View menu, so that its
  // check marks always match.
  return nullptr;
}

QLabel* TformMAIN::Panel(int index) const {
  return index >= 0 && index < kStatusPanelCount ? panels_[index] : nullptr;
}

QString TformMAIN::PanelText(int index) const {
  const QLabel* panel = Panel(index);
  return panel ? panel->text() : QString();
}

void TformMAIN::SetPanelText(int index, const QString& text) {
  if (QLabel* panel = Panel(index)) panel->setText(text);
}

void TformMAIN::ApplyGroupMode(int mode) { ApplyMenuStates(data::MenuStatesOfMode(mode)); }

void TformMAIN::ApplyMenuStates(const std::vector<data::MenuItemState>& states) {
  for (const data::MenuItemState& state : states) {
    // Menus carry their name on their menu action as well.
    auto* item = findChild<QAction*>(QString::fromLatin1(state.item));
    if (!item) continue;
    if (state.property == data::MenuProperty::Enabled) SetItemEnabled(item, state.value);
    else item->setVisible(state.value);
  }
  UpdateShortcuts();
}

void TformMAIN::AdaptLoanItems(int mode, bool atStart) {
  const bool seals = mode == data::kModeSeal;
  for (QAction* item : {Raportwypoycze1, Rapprzekwyp, Raportbdwwobchodachwypoyczeniowych1}) item->setVisible(!seals);
  loanCaption_ = !seals ? LoanCaption::Lendings : atStart ? LoanCaption::SealsFromTable : LoanCaption::SealsFixed;
  ApplyLoanCaption();
  UpdateShortcuts();
}

void TformMAIN::ApplyLoanCaption() {
  switch (loanCaption_) {
    case LoanCaption::Lendings:
      ToolbarButton975->setText(Text("IDS_940"));
      break;
    case LoanCaption::SealsFromTable:
      ToolbarButton975->setText(Text("IDS_941"));
      break;
    case LoanCaption::SealsFixed:
      ToolbarButton975->setText(QStringLiteral("PLOMB"));
      break;
  }
  ToolbarButton975->setIcon(core::MakeShellIcon(loanCaption_ == LoanCaption::Lendings ? core::ShellIcon::ReportLendings
                                                                                      : core::ShellIcon::ReportSeals));
}

void TformMAIN::FitToolWindows() {
  // Captions of another language have other widths: give each docked tool
  // window the width of its buttons again.
  QList<QDockWidget*> windows;
  QList<int> widths;
  for (QDockWidget* window : {toolwinDUZE, toolwinCZYTNIK, toolwinBAZY}) {
    if (window->isFloating()) continue;
    window->widget()->adjustSize();
    windows << window;
    widths << window->sizeHint().width();
  }
  resizeDocks(windows, widths, Qt::Horizontal);
}

bool TformMAIN::ActionShown(const QAction* action) {
  if (!action->isVisible()) return false;
  // Walk up through the menus that hold the item to the menu bar.
  for (auto* menu = qobject_cast<const QMenu*>(action->parent()); menu;
       menu = qobject_cast<const QMenu*>(menu->parent())) {
    if (!menu->menuAction()->isVisible()) return false;
  }
  return true;
}

void TformMAIN::UpdateShortcuts() {
  for (QAction* action : findChildren<QAction*>()) {
    const QVariant design = action->property(kDesignShortcut);
    if (!design.isValid()) continue;
    action->setShortcut(ActionShown(action) ? design.value<QKeySequence>() : QKeySequence());
  }
}

void TformMAIN::Retranslate() {
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get("main_window"));
  ApplyPortState();
  ApplyLoanCaption();
  FitToolWindows();
  if (titleShown_) UpdateTitle();
}
