#pragma once
// The advanced settings editor: the 96-byte block of entry 79 as tabs of
// boxes, lists and number fields (the mapping lives in
// devices/advanced_settings.h), and the code of variable-code points. It
// touches neither the database nor the device.

#include <QDialog>

#include "devices/advanced_settings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

class TformUstawieniaZaawansow : public QDialog {
  Q_OBJECT
 public:
  // Page indices; hidden pages keep theirs.
  enum Page {
    kBuzer, kWibrator, kNrUrzadzenia, kTP, kTO, kTOR, kCZASY, kOszczBaterii, kObslPunkty, kBuzerPlomb, kBlokPlomb
  };

  explicit TformUstawieniaZaawansow(int groupMode, QWidget* owner = nullptr);

  QTabWidget* PageControl1;
  QComboBox* edNr;
  QCheckBox *cb1, *cb2, *cb3;
  QCheckBox *cb2_1, *cb2_2, *cb2_3;
  QSpinBox* SpinEdit3;  // idle time, minutes
  QCheckBox* CheckBox6;
  QSpinBox* SpinEdit4;  // battery saving interval, seconds
  QLabel *lbOdczytCo, *lbSekund;
  QComboBox *ComboBox1, *ComboBox2;
  QLineEdit *MaskEdit1, *MaskEdit2;
  QLabel *lbKod, *lbPowtorz, *lbUwaga1, *lbUwaga2, *lbUwaga3;
  QCheckBox *CheckBox7, *CheckBox8, *CheckBox9, *CheckBox10;
  QComboBox* cbTP;
  QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4;
  QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5;
  QSpinBox* SpinEdit2;  // alarm time
  QSpinBox* SpinEdit1;  // authorisation time
  QCheckBox *CheckBox11, *CheckBox12;
  QSpinBox *SpinEdit5, *SpinEdit6;  // limit hours, minutes
  QPushButton* btOK;
  QPushButton* btANULUJ;

  // Sets the controls from the text and shows the window modally.
  int LoadAndShow(const QString& settingsText);
  void Load(const QString& settingsText);
  QString BuildSettingsText() const;
  devices::AdvancedSettings Values() const;
  void SetValues(const devices::AdvancedSettings& values);
  bool PointsTabShown() const;

 public slots:
  void Retranslate();
  void btOKClick();
  void CheckBox11Click();
  void CheckBox12Click();
  void CheckBox6Click();
  void SpinEdit3Exit();
  void SpinEdit1Exit();
  void PointsChanged();

 private:
  void ShowError(const QString& text);
  int mode_;
  bool changedSinceTab_ = false;
};

// On OK: the block text and the code (the first code box when the points
// tab is shown, else empty), true. On Cancel both unchanged, false.
bool EditAdvancedSettings(QWidget* owner, int groupMode, QString& settingsText, QString& codeText);
