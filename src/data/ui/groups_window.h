#pragma once
// The groups window (formGRUPYCZ): the groups with their modes on the left,
// the devices of the selected group on the right; adding, editing and
// deleting groups (a new group's system-event texts seeded from the default
// description file of its type) and adding and removing devices. Every
// change requires the administrator or configurator right.

#include <QDialog>
#include <QString>

class QMenu;
class QAction;
class QPushButton;
class QTableView;

// The default description file of a new group of the mode (by its group
// type and the active language), a name in the program folder.
QString DefaultFileNameOfMode(int mode);

// Writes the system-event rows of the group's type from the default file;
// a missing file shows the description editor's message and seeds nothing,
// a failure while writing is rolled back without a message. Then dm.tbINFO
// is reopened on the group's working copy and dm.tbINFOSYS, when open,
// reopened.
void SeedGroupDescriptions(QWidget* owner, int group, int mode);

class TformGRUPYCZ : public QDialog {
  Q_OBJECT
 public:
  explicit TformGRUPYCZ(QWidget* owner = nullptr);
  ~TformGRUPYCZ() override;

  QTableView* dbgGRUPYCZ;
  QPushButton* btnAddHarmon;
  QPushButton* btnEdHarmon;
  QPushButton* btnDelHarmon;
  QMenu* pmGRUPY;
  QAction* Dodaj2;
  QAction* Popraw1;
  QAction* Kasuj2;
  QTableView* RxDBGrid1;
  QPushButton* RxSpeedButton1;
  QPushButton* RxSpeedButton2;
  QMenu* pmCZYTNIKI;
  QAction* Dodaj1;
  QAction* Kasuj1;
  QPushButton* btOK;

 public slots:
  void Retranslate();
  void AddGroupClick();
  void EditGroupClick();
  void DeleteGroupClick();
  void AddDeviceClick();
  void RemoveDeviceClick();
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The selected group's id, 0 when the grid has no row.
  int SelectedGroup() const;
  void ReopenGroups();
  void ReopenDevices();
};

extern TformGRUPYCZ* formGRUPYCZ;
