#pragma once
// The group choices: the current-group choice (formKTGRUPA, created at start
// and reused, also by report criteria) and the memory-bank group choice
// (ChooseSourceGroup, a window per call). Each lists groups with their ids.

#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QListWidget;
class QPushButton;

class TformKTGRUPA : public QDialog {
  Q_OBJECT
 public:
  explicit TformKTGRUPA(QWidget* owner = nullptr);
  ~TformKTGRUPA() override;

  // The group id and name of the selected entry; -1 and "" when none is.
  int SelectedGroup() const;
  QString SelectedGroupText() const;

  QLabel* lblHeader;  // "Ustaw aktualną grupę:"
  QLabel* lblHarmon;  // hidden unless a report caller shows it
  QListWidget* edGRUPA;
  QPushButton* btOK;
  QPushButton* btANULUJ;

 public slots:
  void Retranslate();
  void done(int result) override;

 protected:
  // Reopens dm.tbGRUPYCZ and lists every group; the current group's entry
  // (else the first) is selected.
  void showEvent(QShowEvent* event) override;
};

class TformZKTGRUPY : public QDialog {
  Q_OBJECT
 public:
  explicit TformZKTGRUPY(QWidget* owner = nullptr);

  // The id carried by the selected entry; -1 when none is.
  int SelectedGroup() const;

  QLabel* Label1;
  QListWidget* edGRUPA;
  QPushButton* btOK;

 public slots:
  void Retranslate();
  void done(int result) override;
};

// Shows the memory-bank group choice: "[niewybrana]" twice (ids -1 and -2,
// both meaning no group, like every id at or below 0), then the groups of
// mode 0. The id of the entry chosen when it closed; -1 when none can be read.
int ChooseSourceGroup(QWidget* owner);

// The current-group choice (formKTGRUPA) for a report: while it is open its
// heading is hidden and its report label shown, and it is back in its
// normal form however it closes. The id and name of the group chosen with
// OK; nullopt when it closed otherwise or nothing was selected.
struct ReportGroup {
  int id = 0;
  QString name;
};
std::optional<ReportGroup> ChooseReportGroup();

extern TformKTGRUPA* formKTGRUPA;
