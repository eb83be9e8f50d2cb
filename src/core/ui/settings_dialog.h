#pragma once
// The settings dialog: five pages (program, database, reports, device,
// language). Created once at start, it loads the settings dialog's keys of
// the settings file into its controls; from then on its controls are those
// settings, mirrored into the main window's settings holder
// (the session's settings.options) whenever one changes, and written back at
// shut-down. Shown modally, it also edits the database connection: OK
// reconnects when the connection data were edited or the start-up
// connection failed.

#include <QDialog>
#include <QGroupBox>

#include "core/session.h"
#include "core/settings.h"

class ColorChoice;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTimeEdit;
class QToolButton;

namespace platform::ini {
class IniFile;
}
namespace platform::lang {
enum class Language;
}

// A group of radio buttons with an item index, as the language choice is.
class RadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  RadioGroup(const QString& itemPrefix, int items, QWidget* parent);
  int ItemIndex() const;
  void SetItemIndex(int index);
  QRadioButton* Item(int index) const;

 signals:
  // A click of the user on an item.
  void ItemClicked(int index);

 private:
  QButtonGroup* group_;
};

class TformKONFIG : public QDialog {
  Q_OBJECT
 public:
  // Runs the creation: loads the settings dialog's keys from the settings
  // file of the program folder.
  TformKONFIG(core::Session& session, QWidget* parent = nullptr);

  // Page indexes.
  static constexpr int kProgramPage = 0;
  static constexpr int kDatabasePage = 1;
  static constexpr int kReportsPage = 2;
  static constexpr int kDevicePage = 3;
  static constexpr int kLanguagePage = 4;

  QTabWidget* PageControl1;
  // Page "Program".
  QLabel* Label1;
  QComboBox* edNrUrzadz;
  QCheckBox* cbMAZOWIA;
  QLabel* Label2;
  QLineEdit* DEkatalog;
  QToolButton* btKATALOG;  // folder chooser of DEkatalog
  // Page "Baza danych".
  QRadioButton* rbLOKALNA;
  QRadioButton* rbZDALNA;
  QLabel* Label3;
  QLineEdit* edSERWER;
  QLabel* Label4;
  QLineEdit* edBAZA;
  QToolButton* btBAZA;  // file chooser of edBAZA
  QLabel* Label5;
  QLineEdit* edUSER;
  QLabel* Label6;
  QLineEdit* edPASS;
  QComboBox* edCHARSET;  // hidden
  QLabel* lblZMIANA;     // hidden: "T" edited, "N" not
  // Page "Raporty".
  QLabel* Label7;
  QSpinBox* edZAKRES;
  QLabel* Label8;
  QSpinBox* edDEFCZYTNIK;
  QGroupBox* gbGODZINY;  // "Zakres godzin"
  QLabel* Label9;
  QTimeEdit* edCZASOD;
  QLabel* Label10;
  QTimeEdit* edCZASDO;
  QLabel* Label11;
  ColorChoice* edKOLORSYS;
  QLabel* Label12;
  ColorChoice* edKolorImport;
  QLabel* Label13;
  ColorChoice* edKOLORPERS;
  QLabel* Label14;
  ColorChoice* edKOLOROBCH;
  QLabel* Label15;
  ColorChoice* edKOLORINI;
  QLabel* Label16;
  ColorChoice* edKolorWypozyczen;
  QLabel* Label17;
  ColorChoice* edKolorIncydent;
  // Page "Rejestrator".
  QLabel* Label18;
  QSpinBox* edRoznica;
  QLabel* Label19;
  // Page "Język".
  RadioGroup* gbLang;

  QPushButton* btOK;
  QPushButton* btANULUJ;

  // Fills the database page from the live connection, shows the dialog
  // modally on the page and returns its result (QDialog::Accepted on OK).
  int ShowOnPage(int page);
  // Writes the settings dialog's keys from the controls.
  void WriteSettings(platform::ini::IniFile& ini) const;
  // The settings as the controls hold them, and the reverse.
  core::OptionSettings Options() const;
  void LoadOptions(const core::OptionSettings& options);

  // Item index of edNrUrzadz (0 to 3): the device number of the frames.
  int DeviceNumber() const;
  // Minutes of clock difference above which a read-out warns; 0: never.
  int ClockDifference() const;

 public slots:
  void Retranslate();
  void btOKClick();
  void ChooseExportFolder();
  void ChooseDatabaseFile();

 private:
  QWidget* BuildProgramPage();
  QWidget* BuildDatabasePage();
  QWidget* BuildReportsPage();
  QWidget* BuildDevicePage();
  QWidget* BuildLanguagePage();
  // The texts of a language on every control.
  void ApplyTexts(platform::lang::Language language);
  // Sized for the longest language's texts (at creation).
  void FitEveryLanguage();
  void FillDatabasePage();
  void MarkConnectionEdited();
  void ServerKindChanged();
  void DeviceNumberChosen(int index);
  void LanguageClicked(int index);
  // Points the connection at the database page's data and connects. False
  // when connecting (or opening what the program needs of it) fails.
  bool Reconnect();
  void MirrorOptions();

  core::Session& session_;
  bool loading_ = false;
};

extern TformKONFIG* formKONFIG;
