#pragma once
// The range editor (formZakresEdit, "Edytuj zakres"): one validity range of
// a patrol schedule, by days of the month or by weekdays, with its start and
// end tolerances. Created for one use by EditScheduleRange.

#include <QDialog>

#include "schedules/patrol_schedules.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimeEdit;

// The kinds a range may take: either, days of the month only, weekdays only.
enum class RangeKind { Free = -1, MonthDays = 0, Weekdays = 1 };

class TformZakresEdit : public QDialog {
  Q_OBJECT
 public:
  explicit TformZakresEdit(QWidget* owner = nullptr);

  int ShowRange(const schedules::ScheduleRange& range, RangeKind kind);
  // The range of the page in front (days, times, tolerances); id kept.
  schedules::ScheduleRange Result(const schedules::ScheduleRange& original) const;

  QTabWidget* PageControl1;
  QWidget* tsMiesiac;  // "Według dni miesiąca"
  QWidget* tsTydzien;  // "Wedlug dni tygodnia"
  QSpinBox* edMiesDzienOd;
  QSpinBox* edMiesDzienDo;
  QTimeEdit* edMiesCzasOd;
  QTimeEdit* edMiesCzasDo;
  QComboBox* edTydzDzienOd;
  QComboBox* edTydzDzienDo;
  QTimeEdit* edTydzCzasOd;
  QTimeEdit* edTydzCzasDo;
  QSpinBox* edTolerRozpoczecia;
  QSpinBox* edTolerZakonczenia;
  QPushButton* btnOK;
  QPushButton* btnCancel;

 public slots:
  void Retranslate();
};

// Edits the range in place; true on OK.
bool EditScheduleRange(QWidget* owner, schedules::ScheduleRange& range, RangeKind kind);
