#pragma once
// The adapter's inputs and outputs editors: the raw blocks of entries 66
// and 67..74 as rows of lists and number fields (the byte mapping lives in
// devices/adapter_io.h). They touch neither the database nor the device;
// the caller stores what they return.

#include <QDialog>
#include <array>
#include <vector>

#include "data/string_array.h"
#include "devices/adapter_io.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;

// Inputs of entry 66: per input a type, a time and its unit.
class TformKonfigWejVXA : public QDialog {
  Q_OBJECT
 public:
  explicit TformKonfigWejVXA(QWidget* owner = nullptr);

  std::array<QComboBox*, devices::kAdapterInputCount> edTyp{};
  std::array<QSpinBox*, devices::kAdapterInputCount> edCzas{};
  std::array<QComboBox*, devices::kAdapterInputCount> edJedn{};
  QPushButton* btOK;
  QPushButton* btANULUJ;

  // Sets the rows from the stored (escaped) text of entry 66.
  void LoadInputs(const QString& text);
  // The rows' 16 bytes as a stored text.
  QString BuildInputsText() const;
  devices::AdapterInputs Inputs() const;
  void SetInputs(const devices::AdapterInputs& inputs);

 public slots:
  // Time and unit of every input editable unless it has no reaction.
  void ApplyTypeRule();
};

// Outputs of entries 67..74, one tab per output whose 95 event rows are
// created when the tab is first shown.
class TformKonfigWyjVXA : public QDialog {
  Q_OBJECT
 public:
  // One event row of a tab.
  struct EventRow {
    QLabel* label;
    QComboBox* reaction;
    QSpinBox* time;
    QComboBox* unit;
  };

  // array: entries 67..74 as stored, item k for output k.
  explicit TformKonfigWyjVXA(const TStringArray& array, QWidget* owner = nullptr);

  QTabWidget* page;
  std::array<QLabel*, devices::kAdapterOutputCount> lbWczytywanie{};
  std::array<QScrollArea*, devices::kAdapterOutputCount> sb{};
  std::array<QComboBox*, devices::kAdapterOutputCount> edTyp{};
  QPushButton* btOK;
  QPushButton* btANULUJ;

  // Tab k (1..8): whether its rows exist and were loaded.
  bool PageFilled(int k) const { return filled_[k - 1]; }
  // Row n (1..95) of a filled tab k.
  const EventRow& Row(int k, int n) const { return rows_[k - 1][n - 1]; }
  // Creates and loads tab k unless it was filled.
  void FillPage(int k);
  devices::AdapterOutput Output(int k) const;
  // Items 1..8; on OK the filled tabs' items hold their new texts.
  const TStringArray& Array() const { return array_; }

 public slots:
  void btOKClick();

 private:
  void BuildOutputPage(int k);
  void LoadOutputPage(int k);
  void StoreOutputPage(int k);
  void ShowTime(const EventRow& row);

  TStringArray array_;
  std::array<bool, devices::kAdapterOutputCount> filled_{};
  std::array<std::vector<EventRow>, devices::kAdapterOutputCount> rows_;
};

// Entry 66 as stored; on OK it becomes the edited text and the result is true.
bool AdapterInputsEditor(QWidget* owner, QString& text);
// Entries 67..74 as stored (item k for output k); on OK the filled tabs'
// items hold their new texts and the result is true, on Cancel the array
// stays as it was.
bool AdapterOutputsEditor(QWidget* owner, TStringArray& array);
