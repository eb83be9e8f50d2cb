#pragma once
// The loan-point schedules window: the current group's loan points, the
// listed reading times of the highlighted point's schedule, the group's
// loan tolerance, copies of marked times, and export and import as XML data
// packets. Everything it changes stays pending in the shared transaction
// until OK (commit); Cancel, the close box or any other way out rolls it
// back. Only an import commits at once.

#include <QDialog>
#include <QString>
#include <vector>

#include "platform/dataset/dataset.h"
#include "platform/dataset/dataset_model.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;
class QTabWidget;
class QToolButton;
class QWidget;

class TformHarmonWypozyczeniowe : public QDialog {
  Q_OBJECT
 public:
  explicit TformHarmonWypozyczeniowe(QWidget* owner = nullptr);
  ~TformHarmonWypozyczeniowe() override;

  QLabel* Label5;
  QSpinBox* edTolerancja;
  QLabel* lblTolMin;
  QLabel* lblPunkty;
  QTableView* gridPunkty;
  QLabel* lblPory;
  QTabWidget* page;
  QWidget* TabSheet1;
  QLabel* lblCoIle;
  QSpinBox* edCoIle;
  QLabel* lblCoIleMin;
  QWidget* TabSheet2;
  QTableView* gridHarmon;
  QPushButton* btnDodajAll;
  QPushButton* btnDodaj;
  QPushButton* btnEdytujPunkt;
  QPushButton* btnUsunPunkt;
  QToolButton* JvSpeedButton1;
  QMenu* menuKopiuj;
  QAction* Zmieniajcnumerpunktuna1;
  QAction* Zmieniajcporodczytunao1;
  QAction* zmieniajcdzienodczytuna1;
  QPushButton* btOK;
  QPushButton* btANULUJ;
  QPushButton* btnExport;
  QPushButton* btnImport;
  QRadioButton* rbExportAll;
  QRadioButton* rbSelected;

  platform::dataset::Dataset tbPunktyWypozyczeniowe{QStringLiteral("tbPunktyWypozyczeniowe")};
  platform::dataset::Dataset tbHarmonWypoz{QStringLiteral("tbHarmonWypoz")};

  // Opening: nothing pending, the group's points and schedules, its tolerance.
  void FormShow();
  // The highlighted point's schedule, created when it has none.
  int EnsureSchedule(int point);
  // Writes type and interval of the shown schedule.
  void StoreScheduleType();
  void SortEntries(const QString& field);
  const QString& SortField() const { return FSortField; }
  std::vector<int> MarkedRows() const;

  // Every way the window closes but OK rolls the pending changes back.
  void done(int result) override;

 public slots:
  void Retranslate();
  void btnDodajClick();
  void btnDodajAllClick();
  void btnEdytujPunktClick();
  void btnUsunPunktClick();
  void gridHarmonTitleClick(int column);
  void Zmieniajcporodczytunao1Click(QAction* item);
  void btOKClick();
  void btANULUJClick();
  void btnExportClick();
  void btnImportClick();

 private:
  QString Text(const char* key) const;
  QString AskXmlFile(bool save);
  void tbPunktyWypozyczenioweAfterScroll();
  int CurrentPoint();
  void ReopenSchedule();

  QString FSortField;
  int shownSchedule_ = 0;  // the schedule whose type the next move stores
  bool confirmed_ = false;
  bool walking_ = false;  // the points are walked by "add for all"
  platform::dataset::DatasetModel pointsModel_;
  platform::dataset::DatasetModel timesModel_;
};

namespace schedules::ui {
// The main window's command: the loan schedules of the current group.
void ShowLoanSchedules(QWidget* owner);
}  // namespace schedules::ui
