#pragma once
// The hourly schedules window: the current group's hourly schedules, the
// entries of the highlighted one, the group's points to add, bulk copy and
// change of the marked entries, sorting, and export and import as XML data
// packets. Created for one showing; every change commits at once.

#include <QDialog>
#include <QString>
#include <vector>

#include "platform/dataset/dataset.h"
#include "platform/dataset/dataset_model.h"
#include "schedules/hourly_schedules.h"

class PointRowColours;
class QAction;
class QGroupBox;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolButton;

class TformHarmonGodzin : public QDialog {
  Q_OBJECT
 public:
  explicit TformHarmonGodzin(QWidget* owner = nullptr);
  ~TformHarmonGodzin() override;

  // Opens the schedules of the current group and shows the window modally.
  void ShowForCurrentGroup();

  QGroupBox* pnlHarmon;
  QTableView* gridHarmon;
  QPushButton* btnAddHarmon;
  QPushButton* btnEdHarmon;
  QPushButton* btnDelHarmon;
  QGroupBox* pnlPunktyHarmonogramu;
  QTableView* gridHarmonPkt;
  QPushButton* btnDodajPunkt;
  QPushButton* btnEdytujPunkt;
  QPushButton* btnUsunPunkt;
  QToolButton* JvSpeedButton1;  // "Kopiuj zaznaczone": opens menuKopiuj
  QToolButton* JvSpeedButton2;  // "Modyfikuj zaznaczone": opens menuZmien
  QMenu* menuKopiuj;
  QAction* Zmieniajcnumerpunktuna1;
  QAction* Zmieniajcporodczytunao1;
  QAction* zmieniajcdzienodczytuna1;
  QMenu* menuZmien;
  QAction* mnZmienNumer;
  QAction* mnZmienPore;
  QAction* mnZmienDzien;
  QAction* mnZmienAktywny;
  QAction* mnZmienTolerancje;
  QAction* mnZmienOsobe;
  QGroupBox* pnlPunkty;
  QTableView* gridPunkty;
  QPushButton* btnAddPoint;
  QPushButton* btnExport;
  QPushButton* btnImport;
  QRadioButton* rbExportAll;
  QRadioButton* rbSelected;

  // The points that can be added.
  platform::dataset::Dataset tbInfoHarmon{QStringLiteral("tbInfoHarmon")};

  // The field the entries are sorted by.
  const QString& SortField() const { return FSortField; }
  void SortEntries(const QString& field);
  // Adds an entry for a point (0: none chosen) to the highlighted schedule.
  void AddEntry(int point);
  void MoveGroupSchedules(int fromGroup, int toGroup);
  // The entry rows marked in the grid, in row order.
  std::vector<int> MarkedEntryRows() const;

 public slots:
  void Retranslate();
  void btnAddHarmonClick();
  void btnEdHarmonClick();
  void btnDelHarmonClick();
  void btnDodajPunktClick();
  void btnAddPointClick();
  void btnEdytujPunktClick();
  void btnUsunPunktClick();
  void gridHarmonPktTitleClick(int column);
  void Zmieniajcnumerpunktuna1Click(QAction* item);
  void mnZmienNumerClick(QAction* item);
  void btnExportClick();
  void btnImportClick();

 private:
  QString Text(const char* key) const;
  // Asks the file (the save or the open dialog, filter "Pliki xml"); "" on cancel.
  QString AskXmlFile(bool save);
  // Asks what a bulk copy or change replaces for a menu item; false on cancel.
  bool AskEntryChange(QAction* item, schedules::EntryChange& change, bool forCopy);
  std::vector<schedules::HourlyEntry> MarkedEntries() const;
  void ReopenEntries();
  void ShowSortMarker();
  bool CheckedPointInOtherSchedule(int point);

  QString FSortField;
  platform::dataset::DatasetModel schedulesModel_;
  platform::dataset::DatasetModel entriesModel_;
  platform::dataset::DatasetModel pointsModel_;
  PointRowColours* pointColours_;
};

namespace schedules::ui {
// The main window's command: the hourly schedules of the current group.
void ShowHourlySchedules(QWidget* owner);
}  // namespace schedules::ui
