#pragma once
// The main window: the program's main menu, three tool windows with large
// buttons, the status bar, the logo and the device panel; its creation,
// first display and closing; and the shell commands that only open other
// windows. Component names are the form's own, as members and object names.
//
// Errors: every command handler catches what the logic throws
// (platform::db::DbError, platform::serial::SerialError) and shows it in a
// message box; nothing escapes into the event loop.

#include <QCursor>
#include <QDockWidget>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/session.h"
#include "core/ui/shell_icons.h"
#include "data/current_group.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QProgressBar;
class QSoundEffect;
class QStatusBar;
class QToolButton;

namespace core {
class HelpViewer;
}
namespace devices {
class BusyUi;
class DevicePanelUi;
}
namespace platform::serial {
class ComPort;
}
namespace data {
class GroupUi;
}
namespace platform::lang {
enum class Language;
}

// A tool window of the main window: large buttons on a dockable window that
// the user can close with its own button (Closed tells about that close;
// hiding it from the View menu does not).
class ToolWindow : public QDockWidget {
  Q_OBJECT
 public:
  using QDockWidget::QDockWidget;
 signals:
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
};

class TformMAIN : public QMainWindow {
  Q_OBJECT
 public:
  // Builds the window and runs its creation steps (settings, connection) on
  // the program's session, which it reads and fills (settings, login).
  explicit TformMAIN(core::Session& session, QWidget* parent = nullptr);
  ~TformMAIN() override;

  // --- State kept by the main window --------------------------------------
  core::Session& FSession;
  QString FAppDir;  // folder of the program file, with a trailing "/"
  bool FConfigEdited = false;
  QString FLastDeviceSerial;
  QString FLastDeviceVersion;
  QString FLastDeviceName;
  QString FLastDeviceNumber;
  // The serial-port component the byte protocol talks through, and whose
  // port name the framed protocol borrows.
  std::unique_ptr<platform::serial::ComPort> ComPort;

  // --- Main menu -----------------------------------------------------------
  // The device menus (recorder, collector, adapter, seal) are built from one
  // table in this order.
  static constexpr int kDeviceMenuCount = 4;
  static constexpr int kCollectorMenu = 1;

  QMenuBar* RxMainMenu1 = nullptr;

  QMenu* Program1 = nullptr;
  QAction* Ustawienia1 = nullptr;
  QAction* Ustawieniaportu1 = nullptr;
  QAction* mnWysylanieodczytow = nullptr;
  QAction* Uytkownicy1 = nullptr;
  QAction* Danebazy1 = nullptr;
  QAction* Kasujzdarzenia1 = nullptr;
  QMenu* Importzdarzen1 = nullptr;
  QAction* Importzpliku1 = nullptr;
  QAction* PortOtwarty1 = nullptr;
  QAction* Zalogujponownie1 = nullptr;
  QAction* Wyj1 = nullptr;

  // Recorder menu (groups of modes 0 and 1).
  QMenu* Funkcje1 = nullptr;
  QAction* Nowychzapisw1 = nullptr;
  QAction* Wszystkichrekordw1 = nullptr;
  QMenu* Odczytpunktw2 = nullptr;
  QAction* Opisw1 = nullptr;
  QAction* Edycjaopisw1 = nullptr;
  QAction* Edycjasystemowych1 = nullptr;
  QAction* Zapisopisw1 = nullptr;
  QAction* Eksportdopliku1 = nullptr;
  QAction* Importdomy1 = nullptr;
  QAction* Datyiczasu1 = nullptr;
  QAction* Ustawieniedatyiczasu1 = nullptr;
  QMenu* Ustawieniarejestratora1 = nullptr;
  QAction* mnOdczytUstawien = nullptr;
  QAction* Edytuj2 = nullptr;
  QAction* Zapisz2 = nullptr;
  QAction* Konfiguracjaczytnika1 = nullptr;
  QMenu* Parametryrejestratora1 = nullptr;
  QAction* Czytaj1 = nullptr;
  QAction* Edytuj1 = nullptr;
  QAction* Zapisz1 = nullptr;
  QAction* Programowanie1 = nullptr;

  // Collector menu (mode 3).
  QMenu* Kolektor1 = nullptr;
  QAction* Odczytnowychzapisw2 = nullptr;
  QAction* Odczytwszystkichzapisw2 = nullptr;
  QMenu* OpisyVXC1 = nullptr;
  QAction* Odczytopisw2 = nullptr;
  QAction* Edycjaopisw2 = nullptr;
  QAction* Edycjasystemowych2 = nullptr;
  QAction* Zapisopisw2 = nullptr;
  QAction* Odczytzegara2 = nullptr;
  QAction* Ustawieniezegara2 = nullptr;
  QMenu* UstawieniaVXC1 = nullptr;
  QAction* Odczytustawie2 = nullptr;
  QAction* Edycjaustawie2 = nullptr;
  QAction* Zapisustawie2 = nullptr;
  QAction* KonfiguracjaVXC1 = nullptr;
  QMenu* ParametryVXC1 = nullptr;
  QAction* s1 = nullptr;
  QAction* Edycjaparametrw1 = nullptr;
  QAction* Zapisparametrw1 = nullptr;
  QAction* Programowanie2 = nullptr;

  // Collector memory bank menu (mode 3).
  QMenu* Rejestrator1 = nullptr;
  QAction* mnWybrGrupa = nullptr;
  QAction* Zapispunktw = nullptr;
  QAction* Odczytpunktw = nullptr;
  QAction* Zapisstringow = nullptr;
  QAction* Odczytstringw = nullptr;
  QAction* Zapisharmonogramw = nullptr;
  QAction* Odczytharmonogramw = nullptr;

  // Adapter menu (mode 2).
  QMenu* Przystawka1 = nullptr;
  QAction* Odczytnowychzapisw1 = nullptr;
  QAction* Odczytwszystkichzapisw1 = nullptr;
  QMenu* OpisyVXA1 = nullptr;
  QAction* Odczytopisw1 = nullptr;
  QAction* Edycjaopisw3 = nullptr;
  QAction* Edycjasystemowych3 = nullptr;
  QAction* Zapisopisw3 = nullptr;
  QAction* Odczytzegara1 = nullptr;
  QAction* Ustawieniezegara1 = nullptr;
  QAction* Warunki1 = nullptr;
  QMenu* UstawieniaVXA1 = nullptr;
  QAction* Odczytustawie1 = nullptr;
  QAction* Edycjaustawie1 = nullptr;
  QAction* Zapisustawie1 = nullptr;
  QAction* Konf1 = nullptr;
  QAction* Konfiguracjawej1 = nullptr;
  QAction* Konfigurajawyj1 = nullptr;
  QMenu* ParametryVXA1 = nullptr;  // never shown
  QAction* OdczytparametrowVXA1 = nullptr;
  QAction* EdycjaparametrowVXA1 = nullptr;
  QAction* ZapisparametrowVXA1 = nullptr;
  QAction* Programowanie3 = nullptr;

  // Seal menu (mode 5).
  QMenu* mPLOMBA = nullptr;
  QAction* a2 = nullptr;
  QAction* a3 = nullptr;
  QMenu* a8 = nullptr;
  QAction* b1 = nullptr;
  QAction* b2 = nullptr;
  QAction* b3 = nullptr;
  QAction* b4 = nullptr;
  QAction* a4 = nullptr;
  QAction* a5 = nullptr;
  QMenu* UstawieniaPlomby1 = nullptr;
  QAction* b5 = nullptr;
  QAction* b6 = nullptr;
  QAction* b7 = nullptr;
  QAction* a10 = nullptr;
  QMenu* a11 = nullptr;  // "Parametry Plomby": hidden whenever the seal menu shows
  QAction* b8 = nullptr;
  QAction* b9 = nullptr;
  QAction* b10 = nullptr;

  QMenu* Grupy2 = nullptr;
  QAction* Grupy1 = nullptr;
  QAction* Aktualnagrupa1 = nullptr;
  QAction* Danebazy2 = nullptr;

  QMenu* Harmonogramy2 = nullptr;
  QAction* Harmonogramyobchodowe1 = nullptr;
  QAction* Harmonogramygodzinowe2 = nullptr;
  QAction* Harmonogramywypoyczeniowe2 = nullptr;

  QMenu* Bazy1 = nullptr;
  QMenu* Raportyzdarzen1 = nullptr;
  QAction* Przegldaniewpisw1 = nullptr;
  QAction* Przegldaniezdarzesystemowych1 = nullptr;
  QAction* Przegldaniewgczytnikw1 = nullptr;
  QAction* Przegldaniezdarzewielokrotnych1 = nullptr;
  QAction* Prezentacjagraficzna1 = nullptr;
  QAction* Przegldaniezmianstranikw1 = nullptr;
  QAction* mnRaportIncydentow = nullptr;
  QAction* Raportzgodno1 = nullptr;
  QAction* Raportwypoycze1 = nullptr;
  QAction* Rapprzekwyp = nullptr;
  QAction* Raportbdwwobchodachwypoyczeniowych1 = nullptr;
  QAction* Raportplomb = nullptr;
  QMenu* Raportyustawien1 = nullptr;
  QAction* Reposrtpunkt1 = nullptr;
  QAction* Raportpunktw1 = nullptr;
  QAction* mnRapKonf = nullptr;
  QAction* Raportharmonogramwobchodowych1 = nullptr;
  QAction* Raportharmonogramwgodzinowych1 = nullptr;
  QAction* Raportharmonogramwwypoyczeniowych1 = nullptr;
  QAction* Edycjaraportw1 = nullptr;
  QAction* mnHistCzynnosci = nullptr;

  QMenu* Widok1 = nullptr;
  QAction* Pokapaski1 = nullptr;
  QAction* Pasekbazy1 = nullptr;
  QAction* Pasekdue1 = nullptr;

  QMenu* Help1 = nullptr;
  QAction* Pomoc1 = nullptr;
  QAction* Oprogramie1 = nullptr;

  // --- Tool windows ----------------------------------------------------------
  QDockWidget* toolwinCZYTNIK = nullptr;
  QToolButton* btCZPUNKTY = nullptr;
  QToolButton* btCZZDARZENIA = nullptr;

  QDockWidget* toolwinBAZY = nullptr;
  QToolButton* btPUNKTY = nullptr;
  QToolButton* btWSZYSTKIE = nullptr;
  QToolButton* btSYSTEMOWE = nullptr;
  QToolButton* ToolbarButton974 = nullptr;
  QToolButton* ToolbarButton975 = nullptr;
  QToolButton* ToolbarButton976 = nullptr;
  QToolButton* btnSend = nullptr;

  QDockWidget* toolwinDUZE = nullptr;
  QToolButton* btCZNOWE_D = nullptr;
  QToolButton* btRAPORT_D = nullptr;
  QToolButton* ToolbarButton971 = nullptr;
  QToolButton* ToolbarButton972 = nullptr;
  QToolButton* ToolbarButton973 = nullptr;

  // --- Status bar, logo ----------------------------------------------------
  static constexpr int kStatusPanelCount = 11;
  static constexpr int kUserPanel = 10;  // " " + the logged-in user's name
  QStatusBar* StatusBar = nullptr;
  QProgressBar* pbPOSTEP = nullptr;
  QWidget* ClientArea = nullptr;  // the window's area below the menus and tool windows
  QLabel* imLOGO = nullptr;
  QLabel* lVersionTest = nullptr;

  QString PanelText(int index) const;
  void SetPanelText(int index, const QString& text);
  QLabel* Panel(int index) const;

  // --- Routines other windows call ----------------------------------------
  // Rebuilds the caption and the application title; the text is not used.
  void UpdateTitle(const QString& text = QString());
  // Docks the device panel into the window and fills it from the last device.
  void FillDevicePanel();
  // Text of a key of the main window's table in the active language.
  QString Text(const QString& key) const;
  // Weekday name of a day number 0..7 (0 and 7 Sunday); above 7 the text is
  // left as it is.
  void WeekdayName(int day, QString& text) const;
  // Menu layout of a group mode (shown device menus, enabled items).
  void ApplyGroupMode(int mode);
  void ApplyMenuStates(const std::vector<data::MenuItemState>& states);
  // Loan reports in a seal group: hidden, and the reports tool window's
  // lending button reads the seal caption; at start that caption comes from
  // the table, after a group choice it is the fixed "PLOMB".
  void AdaptLoanItems(int mode, bool atStart);
  // Puts each designed shortcut on its item while the item can be seen, and
  // takes it off otherwise, so repeated device-menu keys act once.
  void UpdateShortcuts();
  // Whether an item is visible together with every menu above it.
  static bool ActionShown(const QAction* action);

  // --- Busy state and progress (the device layer calls these) ------------
  // Off (enabled false) shows the transfer notice, puts the hourglass on the
  // window and disables the main menus, the tool windows and every action
  // (shortcuts included); on restores each action's own state.
  void SetUiEnabled(bool enabled, bool transfer);
  bool Busy() const { return busy_; }
  void ResetProgress();
  void ShowProgress(int percent, int statusPanel, int count, bool repaintStatusBar);
  // Caption of PortOtwarty1 and text of status panel 0: the port name and
  // ": Open" or ": closed", kept across language changes.
  void ShowPortState(const QString& portName, bool open);
  // Enables or disables a menu item; while busy the state is kept for the
  // end of the busy state.
  void SetItemEnabled(QAction* item, bool enabled);

  // Closing (the window's close event): writes the settings and logs out.
  void FormClose();

  // The login: at most three attempts; true when a user logged in, whose
  // id, login, name, rights and password the window then keeps.
  bool Login();

 public slots:
  // First display: runs once from the event loop after the window is shown.
  void FormShow();
  void Retranslate();
  void siLang1ChangeLanguage(platform::lang::Language language);

  // Program menu.
  void Ustawienia1Click();
  void Ustawieniaportu1Click();
  void mnWysylanieodczytowClick();
  void Uytkownicy1Click();
  void Danebazy1Click();
  void Kasujzdarzenia1Click();
  void Importzpliku1Click();
  void PortOtwarty1Click();
  void Zalogujponownie1Click();
  void Wyj1Click();

  // Device menus.
  void Funkcje1Click();
  void Odczytpunktw2Click();
  void Nowychzapisw1Click();
  void Odczyt1Click();
  void Opisw1Click();
  void Edycjaopisw1Click();
  void Edycjasystemowych1Click();
  void Zapisopisw1Click();
  void Eksportdopliku1Click();
  void Importdomy1Click();
  void Datyiczasu1Click();
  void Ustawieniedatyiczasu1Click();
  void Czytaj1Click();
  void Edytuj2Click();
  void Zapisz2Click();
  void Konfiguracjaczytnika1Click();
  void Edytuj1Click();
  void Zapisz1Click();
  void Programowanie1Click();
  void KonfiguracjaVXC1Click();
  void Konf1Click();
  void Konfiguracjawej1Click();
  void Konfigurajawyj1Click();
  void Warunki1Click();
  void Rejestrator1Click();
  void mnWybrGrupaClick();
  void ZapispunktwClick();
  void OdczytpunktwClick();
  void ZapisstringowClick();
  void OdczytstringwClick();
  void ZapisharmonogramwClick();
  void OdczytharmonogramwClick();

  // Groups and schedules.
  void Grupy1Click();
  void Aktualnagrupa1Click();
  void Danebazy2Click();
  void Harmonogramyobchodowe1Click();
  void Harmonogramygodzinowe2Click();
  void Harmonogramywypoyczeniowe2Click();

  // Reports.
  void Bazy1Click();
  void Przegldaniewpisw1Click();
  void Przegldaniezdarzesystemowych1Click();
  void Przegldaniewgczytnikw1Click();
  void Przegldaniezdarzewielokrotnych1Click();
  void Prezentacjagraficzna1Click();
  void Przegldaniezmianstranikw1Click();
  void mnRaportIncydentowClick();
  void Raportzgodno1Click();
  void Raportwypoycze1Click();
  void RapprzekwypClick();
  void Raportbdwwobchodachwypoyczeniowych1Click();
  void RaportplombClick();
  void Reposrtpunkt1Click();
  void Raportpunktw1Click();
  void mnRapKonfClick();
  void Raportharmonogramwobchodowych1Click();
  void Raportharmonogramwgodzinowych1Click();
  void Raportharmonogramwwypoyczeniowych1Click();
  void Edytujraport1Click();
  void mnHistCzynnosciClick();

  // View and help.
  void Pokapaski1Click();
  void Pasekbazy1Click();
  void Pasekdue1Click();
  void toolwinCZYTNIKClose();
  void toolwinBAZYClose();
  void toolwinDUZEClose();
  void Pomoc1Click();
  void Oprogramie1Click();
  void imLOGOClick();

  // Tool buttons.
  void btCZPUNKTYClick();
  void btCZZDARZENIAClick();
  void btPUNKTYClick();
  void btWSZYSTKIEClick();
  void btSYSTEMOWEClick();
  void btnSendClick();
  void btCZNOWE_DClick();
  void btRAPORT_DClick();
  void ToolbarButton971Click();
  void ToolbarButton972Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  QMenu* createPopupMenu() override;

 private:
  enum class LoanCaption { Lendings, SealsFromTable, SealsFixed };

  void BuildMenus();
  void BuildToolWindows();
  void BuildStatusBar();
  void BuildClientArea();
  void BuildDeviceMenu(int column);
  void BuildCollectorBankMenu();
  QMenu* AddMenu(QMenuBar* bar, const char* name);
  QMenu* AddMenu(QMenu* parent, const char* name);
  QAction* AddItem(QMenu* menu, const char* name, void (TformMAIN::*handler)(),
                   const QKeySequence& shortcut = QKeySequence());
  QDockWidget* AddToolWindow(const char* name, Qt::DockWidgetArea area, Qt::Orientation orientation,
                             void (TformMAIN::*onClose)());
  QToolButton* AddToolButton(QDockWidget* window, const char* name, core::ShellIcon icon, void (TformMAIN::*handler)(),
                             bool picture);
  void ToggleToolWindow(QDockWidget* window, QAction* item);
  void ApplyLoanCaption();
  void FitToolWindows();
  bool HasRight(QChar letter) const;
  QString ProgramFile(const QString& name) const;

  // What the first display reads from the settings file.
  struct ShowSettings {
    int group = -1;
    QString deviceSerial;
  };

  // Creation steps (constructor).
  void FormCreate();
  // Settings file and registry: read at creation, at the first display, and
  // written at close.
  void LoadSettingsAtCreate();
  void LoadSettingsDialogSettings(const platform::ini::IniFile& ini);
  ShowSettings ReadSettingsAtShow();
  int SettingsLanguageChoice() const;  // the settings dialog's language item 0..4
  void SaveSettingsAtClose();
  // Menu items that only some rights see (the recorder menu's "all events"
  // and parameters, the system events, the report designer).
  void ApplyRightsToMenus();

  // Start-up and shut-down steps, in their order. Each names what it does;
  // the port, schedule-version, description and report-engine steps have no
  // body while the program has none of those parts to run.
  void ResetPortState();                    // port layer: no port open, connection type -1
  bool ConnectDatabase();                   // data module: connect dbDORNIK, open tbCONFIG
  void RegisterReportFunctions();           // report engine: register the program's functions
  bool RunSettingsDialogAfterFailedConnection();  // settings dialog on its first page; true on OK
  void CloseDevicePort();                   // port layer: close the device port, errors ignored
  void RestoreCurrentGroup(int storedGroup);  // current group: stored one when it exists, else the first
  int CurrentGroup() const;                 // current group: id of the current group
  int CurrentGroupMode() const;             // current group: mode of the current group
  QString InstallationName();               // data module: C_NAZWA of the installation data
  QString CurrentGroupName();               // data module: G_NAZWA of the current group
  void HandPortToByteProtocol();            // byte protocol: takes the window's serial port
  bool CheckDatabaseVersion();              // schema version: check and offer the upgrade
  bool RunUpgradeScript(QString& error);    // schema version: upgrade 1 to 2 (main_window_version.cpp)
  void OpenDevicePort();                    // port layer: open the device port (throws on failure)
  bool PrepareWorkingDescriptions();        // descriptions: working copy of the current group
  void DeleteTempDescriptions();            // descriptions: clear staging group -999
  void LoadReportEngineTexts(platform::lang::Language language);  // report engine texts
  void ShowSettingsDialog();                // settings dialog on its first page, modal

  void InstallBusyUi();
  void UninstallBusyUi();
  std::vector<QWidget*> BusyCursorWidgets() const;
  std::vector<QWidget*> BusyDisabledWidgets() const;

  struct SavedCursor {
    QPointer<QWidget> widget;
    bool own = false;  // the widget had a cursor of its own
    QCursor cursor;
  };
  void ApplyPortState();
  struct PortState {
    QString name;
    bool open = false;
  };
  std::optional<PortState> portState_;
  bool busy_ = false;
  std::vector<std::pair<QPointer<QAction>, bool>> itemEnabled_;
  std::vector<std::pair<QPointer<QWidget>, bool>> widgetEnabled_;
  std::vector<SavedCursor> savedCursors_;
  std::unique_ptr<devices::BusyUi> busyUi_;

  LoanCaption loanCaption_ = LoanCaption::Lendings;
  bool shownOnce_ = false;
  bool titleShown_ = false;
  int devicePanelHeight_ = 0;
  std::unique_ptr<data::GroupUi> groupUi_;  // this window's side of the current group
  std::unique_ptr<devices::DevicePanelUi> devicePanelUi_;  // the panel the configuration read fills
  bool installLoaded_ = false;
  QString installError_;
  QSoundEffect* logoSound_ = nullptr;
  QLabel* panels_[kStatusPanelCount] = {};
};

// Sets the device panel's place in the main window: left edge at the
// window's width minus 280, top 50, the given height, width 270.
void PlaceDevicePanel(int height);

extern TformMAIN* formMAIN;
