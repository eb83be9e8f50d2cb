#pragma once
// The event list window (formRAPORT): the rows of the data module's event
// query after an event or seal report, the full and short report through
// the report engine, colours, first and last row, and the CSV save in the
// events file's fixed forms. Created once at start and reused.
//
// Errors: the report buttons and the save show their own messages; nothing
// escapes into the event loop.

#include <QDialog>

class QFileDialog;
class QIdentityProxyModel;
class QStyledItemDelegate;
class QPushButton;
class QTableView;
class QToolButton;

class TformRAPORT : public QDialog {
  Q_OBJECT
 public:
  explicit TformRAPORT(QWidget* parent = nullptr);

  // Shows the window modally on the rows of tbRAPORT.
  int ShowModal();

  QTableView* dbgRAPORT;
  QPushButton* btZAMKNIJ;
  QPushButton* btKOLORY;
  QPushButton* btRAPORT;
  QPushButton* btRAPORT2;
  QToolButton* btPIERWSZY;
  QToolButton* btOSTATNI;
  QPushButton* SpeedButton1;
  QString FDefaultTemplate;

  // The CSV save; a path given skips the save dialog (the replace question
  // is still asked). False when nothing was written.
  bool SaveEvents(const QString& chosenPath = QString());
  // The full and short report: loads the template and shows the preview.
  void btRAPORTClick();
  void btRAPORT2Click();

 public slots:
  void Retranslate();

 private:
  void FormShow();
  void ApplyColumns();
  bool RunReport(const QString& templateName, bool full);

  QIdentityProxyModel* colours_;
  QStyledItemDelegate* cells_;
};

extern TformRAPORT* formRAPORT;
