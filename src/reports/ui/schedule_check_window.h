#pragma once
// The schedule check's result window (TfrmRaportHarmon): the rows of the
// data module's procHarmon with their marks, and the full and short report
// through the report engine, with the loan template for a loan check and
// the patrol template otherwise. Created for one check and freed after it.
//
// RunScheduleCheckReport is the main window's command: it empties the
// scratch counters, asks the criteria and shows the result.
//
// Errors: a check that fails to open is shown in the warning box and the
// window is not shown; a template that cannot be loaded or prepared gives
// this window's IDS_14.

#include <QColor>
#include <QDateTime>
#include <QDialog>
#include <QString>

#include "reports/schedule_check.h"

class QGroupBox;
class QIdentityProxyModel;
class QPushButton;
class QTableView;

class TfrmRaportHarmon : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmRaportHarmon(QWidget* parent = nullptr);
  ~TfrmRaportHarmon() override;

  // Opens the check inside the report form of the busy state and, when it
  // opened, shows the window modally; QDialog::Rejected when it failed.
  int ShowResult(int scope, const QString& sql, const QDateTime& from, const QDateTime& to);

  // The full ("N") and short ("T") report.
  void btRAPORT2Click();
  void JvSpeedButton1Click();
  // The template the reports of this check use.
  QString TemplateName() const;

  QGroupBox* gbHarmon;
  QTableView* gridHarmon;
  QPushButton* btRAPORT2;
  QPushButton* JvSpeedButton1;
  QPushButton* btZAMKNIJ;

 public slots:
  void Retranslate();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  bool OpenResult();
  void RunReport(const char* flag);
  void ApplyColumns();

  int scope_ = 0;
  QString sql_;
  QDateTime from_, to_;
  QIdentityProxyModel* marks_;
};

namespace reports {

// The background of a marked row in the grid (and of its legend swatch);
// invalid for a row in order.
QColor CheckRowColour(CheckRowMark mark);

// Menu items "Raport niezgodności z harmonogramami" (loan mode false) and
// "Raport z kontroli niewypożyczonych" (true).
void RunScheduleCheckReport(bool loanMode);

}  // namespace reports
