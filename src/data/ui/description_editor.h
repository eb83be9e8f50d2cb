#pragma once
// The point-description editor (formOPISEDIT, created at start and reused):
// the working descriptions of the current group (dsINFO) or the
// system-event texts of its type (dsInfoSys), as its caller sets; renaming,
// roles, deletion marks, the restores from the default file (F3) and from
// the stored version (F4), and the description files. Every change is
// written at once; there is no save step.

#include <QDialog>

#include "data/descriptions.h"

class QAction;
class QMenu;
class QPushButton;
class QTableView;
class PointRowColours;
namespace platform::dataset {
class DatasetModel;
class Dataset;
}  // namespace platform::dataset

class TformOPISEDIT : public QDialog {
  Q_OBJECT
 public:
  explicit TformOPISEDIT(QWidget* owner = nullptr);
  ~TformOPISEDIT() override;

  // The grid's data source (dm.dsINFO or dm.dsInfoSys).
  void SetSource(platform::dataset::DatasetModel* source);
  // Shows the editor modally: full shows the role items and the file
  // buttons (and, unless the group reads any points, "Kasuj" and "Przywróć
  // punkt"); goToLast moves to the last row first.
  int ShowEditor(bool full, bool goToLast);

  QTableView* RxDBGrid1;
  QMenu* pmPRAWYMYSZY;
  QAction* Edytujrekord1;
  QAction* N1;
  QAction* Odzyskajskasowany1;
  QAction* Zaznaczdoskasowania1;
  QAction* N2;
  QAction* Personalny1;
  QAction* Obchodowy1;
  QAction* Inicjujacy1;
  QAction* Incydent1;
  QAction* Wypozyczeniowy1;
  QPushButton* btDOMYSLNE;
  QPushButton* btIMPORTUJ;
  QPushButton* btEKSPORTUJ;
  QPushButton* RxSpeedButton1;

 public slots:
  void Retranslate();
  void Edytujrekord1Click();
  void Zaznaczdoskasowania1Click();
  void Odzyskajskasowany1Click();
  void Personalny1Click();
  void Obchodowy1Click();
  void Inicjujacy1Click();
  void Incydent1Click();
  void Wypozyczeniowy1Click();
  void pmPRAWYMYSZYPopup();
  // "&Domyślne": the default restore, then the working descriptions again.
  void btDOMYSLNEClick();
  void btEKSPORTUJClick();
  void btIMPORTUJClick();
  void RestoreDefaultDescriptions();
  void RestorePreviousDescriptions();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  platform::dataset::Dataset* GridDataset() const;
  void RoleItemClick(data::PointRole role);
  bool RoleItemsVisible() const;
  // Reopens the grid's dataset, keeping the current row where it can.
  void RefreshGrid();

  platform::dataset::DatasetModel* source_ = nullptr;
  PointRowColours* colours_ = nullptr;
};

extern TformOPISEDIT* formOPISEDIT;

// The editor as the menu opens it: with points, on the working descriptions
// (a new group's blank set made first), full; else on the system-event
// texts of the current group's type, not full.
void ShowDescriptionEditor(TformOPISEDIT* editor, bool points);
