#pragma once
// The condition editor: one adapter condition's period (by days of the
// month or by weekdays), its kind of round with the return times, and its
// kind of time between rounds. Confirming refuses a period that does not
// run forward, repeated random rounds, a maximum below the minimum, a list
// of random rounds too long to store, and a condition that collides with
// another of the group; the record is filled only on OK.

#include <QDialog>
#include <array>

#include "devices/config_transfer.h"
#include "schedules/conditions.h"

class QComboBox;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimeEdit;

class TformEdytujWarunek : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kRandomRows = 16;

  // conditionId: the row being edited (0 for a new condition), left out of
  // the collision test; group: the group whose conditions it is tested
  // against, with that group's tolerance.
  TformEdytujWarunek(QWidget* owner, int conditionId, bool isNew, schedules::DayMode dayMode,
                     devices::TWarunek& record, int group);

  QTabWidget* pgJednDni;
  QWidget* tsMiesiac;
  QWidget* tsTydzien;
  QSpinBox* edMiesDzienOd;
  QTimeEdit* edMiesCzasOd;
  QSpinBox* edMiesDzienDo;
  QTimeEdit* edMiesCzasDo;
  QComboBox* edTydzDzienOd;
  QTimeEdit* edTydzCzasOd;
  QComboBox* edTydzDzienDo;
  QTimeEdit* edTydzCzasDo;

  QTabWidget* pageTypObch;
  QSpinBox* edWybrNr;
  QSpinBox* edWybrCzas;
  QComboBox* cmbWybrJedn;
  std::array<QSpinBox*, kRandomRows> edLosNr{};
  std::array<QSpinBox*, kRandomRows> edLosCzas{};
  std::array<QComboBox*, kRandomRows> edLosJedn{};

  QTabWidget* pgTypCzas;
  QSpinBox* edCzasCzas;
  QComboBox* edCzasJedn;
  QSpinBox* edCzasMin;
  QComboBox* edCzasLosMinJedn;
  QSpinBox* edCzasMax;
  QComboBox* edCzasLosMaxJedn;

  QPushButton* btOK;
  QPushButton* btnCancel;

  void LoadFromCondition(const devices::TWarunek& record);
  void StoreToCondition(devices::TWarunek& record) const;
  bool ValidateCondition();
  // The values the controls hold, texts escaped as stored.
  schedules::ConditionValues ShownValues() const;

 public slots:
  void Retranslate();
  void btOKClick();

 private:
  QString Text(const char* key) const;
  void ApplyRowRule();

  int FConditionId;
  int FGroup;
  devices::TWarunek& FRecord;
};

// Shows the editor modally; true when it closed with OK, the record then
// holding the condition.
bool EditCondition(QWidget* owner, devices::TWarunek& record, schedules::DayMode dayMode, int conditionId,
                   bool isNew, int group);
