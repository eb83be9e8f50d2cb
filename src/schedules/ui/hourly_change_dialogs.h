#pragma once
// The small dialogs of the hourly and loan schedule windows besides the
// entry dialog: an hourly schedule's name and number, and the three bulk
// changes of marked entries (a reading time or minutes to add, a day, a
// person). Each is created for one use, has its own translation table and
// writes nothing itself.

#include <QDialog>
#include <QString>
#include <QTime>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimeEdit;

class TformHarmGodzEdycja : public QDialog {
  Q_OBJECT
 public:
  explicit TformHarmGodzEdycja(QWidget* owner = nullptr);
  QLabel* lblNazwa;
  QLineEdit* edNazwa;
  QLabel* lblNumer;
  QSpinBox* edNumer;
  QPushButton* btOK;
  QPushButton* btANULUJ;
 public slots:
  void Retranslate();
  void btOKClick();
};

class TformZmienCzasOdczytu : public QDialog {
  Q_OBJECT
 public:
  explicit TformZmienCzasOdczytu(QWidget* owner = nullptr);
  QRadioButton* rbValue;
  QTimeEdit* edCzas;
  QRadioButton* rbOffset;
  QSpinBox* edVal;
  QLabel* lblMinut;
  QPushButton* btOK;
  QPushButton* btANULUJ;
 public slots:
  void Retranslate();
  // Only the control of the selected radio button is enabled.
  void edCzasChange();
};

class TformZmienDzienOdczytu : public QDialog {
  Q_OBJECT
 public:
  explicit TformZmienDzienOdczytu(QWidget* owner = nullptr);
  QLabel* lblDzienTygodnia;
  QComboBox* edDzienTygodnia;
  QLabel* lblDzienMiesiaca;
  QComboBox* edDzienMiesiaca;
  QPushButton* btOK;
  QPushButton* btANULUJ;
  int GetDayCode() const;
 public slots:
  void Retranslate();
};

class TformZmienOsobe : public QDialog {
  Q_OBJECT
 public:
  explicit TformZmienOsobe(QWidget* owner = nullptr);
  QLabel* lblOsoba;
  QComboBox* cmbWartownicy;  // item data: personal card code
  QPushButton* btOK;
  QPushButton* btANULUJ;
  // "DOWOLNA" (code 0, the same text in every language), then the group's persons.
  void FillPersons();
 public slots:
  void Retranslate();
};

namespace schedules::ui {

// On OK: the name as typed (not trimmed) and the number.
bool EditHourlyScheduleHeader(QWidget* owner, QString& name, int& number);
// On OK: with a new time, that time and minutes 0; with an offset, the
// minutes (1 or more) and newTime left as it was.
bool AskReadingTimeChange(QWidget* owner, QTime& newTime, int& minutes);
bool AskReadingDayChange(QWidget* owner, int& dayCode);
bool AskPersonChange(QWidget* owner, int& person);

}  // namespace schedules::ui
