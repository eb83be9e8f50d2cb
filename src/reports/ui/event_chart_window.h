#pragma once
// The event chart (formWYKRESY): the events of the criteria dialog as points,
// time of day across and point code upwards, with the line and markers
// switches, fitting, and the plot copied to the clipboard. Created for one
// use by the main window's command, shown modally and freed.
//
// Errors: RunEventChart shows a database error or a refused choice in a
// message box and shows no chart.

#include <QDialog>
#include <vector>

#include "reports/event_chart.h"

class EventPlot;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;

class TformWYKRESY : public QDialog {
  Q_OBJECT
 public:
  explicit TformWYKRESY(QWidget* parent = nullptr);

  // Adds the pairs to the series and to the table of plotted pairs.
  void SetPoints(const std::vector<reports::ChartPoint>& points);

  EventPlot* sp_XYPlot1;
  QCheckBox* cbWYKRES;
  QCheckBox* cbMARKERY;
  QPushButton* RxSpeedButton3;
  QPushButton* RxSpeedButton2;
  QPushButton* RxSpeedButton1;
  QLabel* Label1;
  QTableView* StringGrid1;  // hidden: row 0 the hours, row 1 the codes

 public slots:
  void Retranslate();
  void cbWYKRESClick();
  void cbMARKERYClick();
  void RxSpeedButton2Click();
  void RxSpeedButton3Click();

 private:
  class PairsModel;
  PairsModel* pairs_;
};

namespace reports {

// The main window's command: rights, criteria, the events, the chart.
void RunEventChart();

void InstallEventChartCommand();
void RemoveEventChartCommand();

}  // namespace reports
