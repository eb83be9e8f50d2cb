#pragma once
// The patrol schedule window (formHarmonogramy, "Harmonogramy obchodowe"):
// the schedules of the current group with their elements, the group's
// points, the group tolerance, and the export and import of the schedule
// file, and the transfer of the schedules to and from a recorder (after the
// group's point descriptions, schedules/schedule_transfer.h). Created at
// start and shown modally from the main menu; every time it
// opens it re-reads the current group, clears stale working copies (unless
// another workstation is staging schedules) and ensures the sixteen slots.
//
// The rules and SQL are in schedules/patrol_schedules.h and
// schedules/schedule_file.h; this window only asks and shows.
//
// Errors: database errors of a command are shown in a warning with the
// server's text; nothing escapes into the event loop.

#include <QDialog>
#include <memory>

namespace platform::dataset {
class Dataset;
class DatasetModel;
}  // namespace platform::dataset

class PointRowColours;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolButton;

class TformHarmonogramy : public QDialog {
  Q_OBJECT
 public:
  explicit TformHarmonogramy(QWidget* owner = nullptr);
  ~TformHarmonogramy() override;

  // Shows the window modally on the current group.
  int ShowModal();

  QTableView* gridHarmon;
  QMenu* popHarmon;
  QPushButton* btnAddHarmon;
  QPushButton* btnEdHarmon;
  QPushButton* btnDelHarmon;
  QLabel* lblTolerancjaOpis;  // "Domyślna tolerancja rejestratora:"
  QLabel* labTolerancja;
  QLabel* lblTolerancjaMin;   // "[min]"
  QPushButton* btnZmienTolerancje;
  QTableView* gridPunkty;
  QMenu* popPunkty;
  QPushButton* btnAddPoint;
  QTableView* gridHarmonPkt;
  QMenu* popHarmEl;
  QToolButton* RxSpeedButton5;  // "Dodaj"
  QToolButton* RxSpeedButton6;  // "Edytuj"
  QToolButton* RxSpeedButton4;  // "Usuń"
  QToolButton* RxSpeedButton8;  // "W górę"
  QToolButton* RxSpeedButton7;  // "W dół"
  QPushButton* btnZapiszDoCzytnika;  // "Zapisz do &rejestratora"
  QPushButton* btnReadHarmon;        // "Odczytaj z rejestratora"
  QProgressBar* postep_z;            // slots 0..16 of a transfer
  QPushButton* btnExport;
  QPushButton* btnImport;
  QRadioButton* rbExportAll;
  QRadioButton* rbSelected;

  // The working point descriptions of the current group (codes above 31).
  platform::dataset::Dataset& tbInfoHarmon() { return *tbInfoHarmon_; }

  // Opening the window: points, schedules, stale copies, slots, tolerance.
  void FormShow();
  // Entry 62 of the current group into labTolerancja (and the mirror).
  QString ReadGroupTolerance();
  void ReopenScheduleQueries();

  // Export to a chosen file; import from one. A path given skips the file
  // dialog. ImportSchedules is true (and completed set) when the file was
  // read to its end and the schedules replaced.
  void btnExportClick(const QString& chosenPath = QString());
  bool ImportSchedules(bool& completed, const QString& chosenPath = QString());

 public slots:
  void btDodajClick();
  void btEdytujClick();
  void btKasujClick();
  void btDodajElemClick();
  void btnAddPointClick();
  void btEdytujElemClick();
  void btKasujElemClick();
  void btnUpClick();
  void btnDownClick();
  void btnImportClick();
  void btnZmienTolerancjeClick();
  // The descriptions, random flags, tolerance and schedules of the current
  // group to the device; from the device the same way back.
  void btnZapiszDoCzytnikaClick();
  void btOdczytajZCzytnikaClick();
  void Retranslate();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QString Text(const char* key) const;
  void Warn(const char* key);
  // Runs a command; a database error is shown with the server's text.
  template <typename F>
  void Guarded(F&& command);
  int SelectedScheduleId();
  int SelectedScheduleNumber();
  bool SelectedScheduleBlanked();
  // The element of the schedule selected, -1 when there is none.
  int SelectedElementId();
  int SelectedElementKind();
  // A refusal of the point as an element of the selected schedule, shown.
  bool RefusedAsElement(int pointCode);
  // Dialog, then the new element; pointCode -1 asks for it.
  void AddElement(int pointCode);
  void SelectSchedule(int number);
  void SelectElement(int elementId);
  QString AskFileName(bool save);
  // The connection detected anew; false after IDS_61 unless it is framed.
  bool RequireFramedDevice();
  void ShowSlotProgress(int slot);

  std::unique_ptr<platform::dataset::Dataset> tbInfoHarmon_;
  std::unique_ptr<platform::dataset::DatasetModel> dsInfoHarmon_;
  PointRowColours* pointColours_;
};

extern TformHarmonogramy* formHarmonogramy;
