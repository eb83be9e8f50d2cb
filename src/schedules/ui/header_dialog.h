#pragma once
// The schedule header dialog (formHarmoNaglowek, "Harmonogram obchodowy"):
// number, name, interval, tolerance and random choice of a patrol schedule
// on its first page, its validity ranges on the second. Created at start
// and reused; the caller fills the fields before ShowForSchedule and reads
// them after OK.
//
// Ranges of an existing schedule are stored as they are edited (Cancel
// keeps them). A new schedule has no key until its header is stored, so its
// ranges stay here until then: the caller stores PendingRanges() under the
// new key after OK, and a cancelled creation drops them.

#include <QDialog>
#include <vector>

#include "schedules/patrol_schedules.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

class TformHarmoNaglowek : public QDialog {
  Q_OBJECT
 public:
  explicit TformHarmoNaglowek(QWidget* owner = nullptr);
  ~TformHarmoNaglowek() override;

  // scheduleId -1 for a new schedule; openedNumber 0 for a new one.
  int ShowForSchedule(int scheduleId, int openedNumber, bool blanked);
  const std::vector<schedules::ScheduleRange>& PendingRanges() const { return ranges_; }

  QTabWidget* PageControl1;
  QWidget* tsDane;     // "Dane podstawowe"
  QWidget* tsZakresy;  // "Zakresy obowiązywania"
  QLineEdit* edNr;
  QLineEdit* edNazwa;
  QLineEdit* edCzas;
  QLineEdit* edTolerancja;
  QLabel* lblLosowany;
  QComboBox* cmbLosowany;  // "Tak", "Nie"
  QTableView* gridHarmonPkt;
  QPushButton* btnAdd;
  QPushButton* btnEdit;
  QPushButton* btnDel;
  QPushButton* btnOK;
  QPushButton* btnCancel;

  // The random choice: item 0 "Tak", 1 "Nie".
  bool RandomChosen() const;
  void SetRandomChosen(bool random);

 public slots:
  void btOKClick();
  void btnAddClick();
  void btnEditClick();
  void btnDelClick();
  void Retranslate();

 private:
  void FormShow();
  void ShowRanges();
  int SelectedRange() const;
  void Refuse(const char* key, QLineEdit* field, const QString& suffix = QString());

  int scheduleId_ = -1;
  int openedNumber_ = 0;
  bool blanked_ = false;
  std::vector<schedules::ScheduleRange> ranges_;
  QStandardItemModel* rangeModel_;
};

extern TformHarmoNaglowek* formHarmoNaglowek;
