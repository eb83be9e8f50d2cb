#include "reports/ui/event_chart_window.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/message_boxes.h"
#include "core/rights.h"
#include "core/ui/command_registry.h"
#include "core/ui/main_window.h"
#include "data/dm.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_texts.h"
#include "reports/report_state.h"
#include "reports/ui/event_criteria_dialog.h"
#include "reports/ui/event_plot.h"
#include "reports/ui/event_reports.h"

namespace {

const char* kTable = "event_chart_window";

QString MainText(const char* key) {
  return platform::lang::Tr(QString::fromLatin1(core::kMainWindowTable), QString::fromLatin1(key));
}

}  // namespace

// The plotted pairs as a table of two rows: titles in column 0, then one
// column per event. Texts are made when asked, so a long series costs no
// cell objects.
class TformWYKRESY::PairsModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  std::vector<reports::ChartPoint> points;

  void Append(const std::vector<reports::ChartPoint>& more) {
    if (more.empty()) return;
    const int first = columnCount();
    beginInsertColumns({}, first, first + static_cast<int>(more.size()) - 1);
    points.insert(points.end(), more.begin(), more.end());
    endInsertColumns();
  }
  void Retranslate() { emit dataChanged(index(0, 0), index(1, 0)); }

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : 1 + static_cast<int>(points.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    if (index.column() == 0) return MainText(index.row() == 0 ? "IDS_207" : "IDS_208");
    const reports::ChartPoint& p = points[index.column() - 1];
    return QString::number(index.row() == 0 ? p.hours : p.code);
  }
};

TformWYKRESY::TformWYKRESY(QWidget* parent) : QDialog(parent) {
  setObjectName("formWYKRESY");
  setProperty(platform::ui::kOwnTextTableProperty, true);
  resize(820, 560);
  auto* layout = new QVBoxLayout(this);
  sp_XYPlot1 = new EventPlot(this);
  sp_XYPlot1->setObjectName("sp_XYPlot1");
  // Axis titles are the plot's own and stay as they are in every language.
  sp_XYPlot1->bottomAxis = {QStringLiteral("Hours"), 0, 24, 13};
  sp_XYPlot1->leftAxis = {QStringLiteral("Points"), 0, 45, 10};
  sp_XYPlot1->series.lineVisible = false;
  sp_XYPlot1->series.markersVisible = true;
  layout->addWidget(sp_XYPlot1, 1);

  pairs_ = new PairsModel(this);
  StringGrid1 = new QTableView(this);
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->setModel(pairs_);
  StringGrid1->hide();

  auto* controls = new QHBoxLayout;
  auto* switches = new QVBoxLayout;
  cbWYKRES = new QCheckBox(this);
  cbWYKRES->setObjectName("cbWYKRES");
  cbMARKERY = new QCheckBox(this);
  cbMARKERY->setObjectName("cbMARKERY");
  switches->addWidget(cbWYKRES);
  switches->addWidget(cbMARKERY);
  controls->addLayout(switches);
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  controls->addSpacing(12);
  controls->addWidget(Label1, 1);
  auto button = [this, controls](const char* name) {
    auto* b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    controls->addWidget(b);
    return b;
  };
  RxSpeedButton3 = button("RxSpeedButton3");
  RxSpeedButton2 = button("RxSpeedButton2");
  RxSpeedButton1 = button("RxSpeedButton1");
  layout->addLayout(controls);

  connect(cbWYKRES, &QCheckBox::clicked, this, &TformWYKRESY::cbWYKRESClick);
  connect(cbMARKERY, &QCheckBox::clicked, this, &TformWYKRESY::cbMARKERYClick);
  connect(RxSpeedButton3, &QPushButton::clicked, this, &TformWYKRESY::RxSpeedButton3Click);
  connect(RxSpeedButton2, &QPushButton::clicked, this, &TformWYKRESY::RxSpeedButton2Click);
  connect(RxSpeedButton1, &QPushButton::clicked, this, &QDialog::reject);
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged, this,
          &TformWYKRESY::Retranslate);
  Retranslate();
}

void TformWYKRESY::Retranslate() {
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(QString::fromLatin1(kTable)));
  pairs_->Retranslate();
}

void TformWYKRESY::SetPoints(const std::vector<reports::ChartPoint>& points) {
  sp_XYPlot1->series.points.reserve(sp_XYPlot1->series.points.size() + points.size());
  for (const reports::ChartPoint& p : points) sp_XYPlot1->series.points.emplace_back(p.hours, p.code);
  pairs_->Append(points);
  sp_XYPlot1->update();
}

void TformWYKRESY::cbWYKRESClick() {
  sp_XYPlot1->series.lineVisible = cbWYKRES->isChecked();
  sp_XYPlot1->update();
}

void TformWYKRESY::cbMARKERYClick() {
  sp_XYPlot1->series.markersVisible = cbMARKERY->isChecked();
  sp_XYPlot1->update();
}

void TformWYKRESY::RxSpeedButton3Click() { sp_XYPlot1->FitToData(); }

void TformWYKRESY::RxSpeedButton2Click() {
  QApplication::clipboard()->setImage(sp_XYPlot1->Bitmap());
  accept();
}

namespace reports {

void RunEventChart() {
  if (!CheckNotRestricted()) return;
  if (!formKTCZYTNIK || formKTCZYTNIK->ShowForReport(ReportKind::Points) != QDialog::Accepted) return;
  if (!OpenShowingErrors([] { OpenEventChart(dm->tbRAPORT, ProgramReportState().criteria); })) return;
  TformWYKRESY chart(formMAIN);
  chart.SetPoints(ChartPointsOf(dm->tbRAPORT));
  platform::ui::ExecDialog(&chart);
}

void InstallEventChartCommand() { core::RegisterCommand(core::MainCommand::EventChart, RunEventChart); }

void RemoveEventChartCommand() { core::RegisterCommand(core::MainCommand::EventChart, {}); }

}  // namespace reports
