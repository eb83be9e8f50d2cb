#pragma once
// The adapter conditions window: the conditions of one group with add,
// edit and delete (the condition editor), the group's tolerance, writing
// them to an adapter and reading them back, and export and import as an
// XML data packet. Made for one showing; every change commits at once.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

class TformWarunki : public QDialog {
  Q_OBJECT
 public:
  // Opens the list of conditions (dm.tbWarunki) on the group.
  TformWarunki(QWidget* owner, int group);
  ~TformWarunki() override;

  int Group() const { return FGroup; }

  QTableView* dbgRAPORT;
  QLabel* lblTolerancjaOpis;
  QLabel* labTolerancja;
  QLabel* lblTolerancjaMin;
  QPushButton* btnZmienTolerancje;
  QPushButton* btnAddHarmon;
  QPushButton* btnEdHarmon;
  QPushButton* btnDelHarmon;
  QPushButton* btnZapiszDoCzytnika;
  QPushButton* btnExport;
  QPushButton* btnImport;
  QPushButton* btnReadHarmon;
  QProgressBar* progress;

 public slots:
  void Retranslate();
  void btnAddHarmonClick();
  void btnEdHarmonClick();
  void btnDelHarmonClick();
  void btnZmienTolerancjeClick();
  void btnZapiszDoCzytnikaClick();
  void btnReadHarmonClick();
  void btnExportClick();
  void btnImportClick();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  QString Text(const char* key) const;
  // Asks the file (the save or the open dialog, filter "Pliki xml"); "" on cancel.
  QString AskXmlFile(bool save);
  void ReopenList(int currentId = 0);
  int SelectedId() const;
  void ShowTolerance();
  // Runs a device transfer with the window's buttons off and closing refused.
  template <typename F>
  void Transfer(F&& work);

  int FGroup;
  bool FBusy = false;
};

// The main window's command: the conditions of the group, modally.
void ShowConditionsWindow(QWidget* owner, int group);
