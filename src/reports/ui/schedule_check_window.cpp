#include "reports/ui/schedule_check_window.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <vector>

#include "core/application.h"
#include "core/message_boxes.h"
#include "core/rights.h"
#include "core/ui/main_window.h"
#include "data/dm.h"
#include "devices/busy.h"
#include "platform/db/db_error.h"
#include "platform/lang/lang.h"
#include "platform/report/report_engine.h"
#include "platform/report/ui/report_windows.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_texts.h"
#include "reports/report_callbacks.h"
#include "reports/report_state.h"
#include "reports/template_names.h"
#include "reports/ui/schedule_check_dialog.h"

namespace {

const char* kTable = "schedule_check_window";

QString Text(const char* key) { return platform::lang::Table::Get(kTable).Text(QString::fromLatin1(key)); }

const char* const kColumns[] = {"PUNKT",           "NAZWA_PUNKTU", "DATA_ZDARZENIA", "CZAS_ZDARZENIA",
                                "NR_HARMONOGR",    "NAZWA_HARMONOGR", "CZYTNIK_CALC", "CZYTNIK_NAZWA",
                                "WIELOKROTNY_CALC", "STATUS_CALC"};

// Paints each row in the colour of its mark; the marks are worked out once
// per opened check, not per paint.
class RowMarks : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  std::vector<reports::CheckRowMark> marks;

  QVariant data(const QModelIndex& index, int role) const override {
    if ((role == Qt::BackgroundRole || role == Qt::ForegroundRole) && index.isValid() &&
        static_cast<size_t>(index.row()) < marks.size()) {
      const QColor colour = reports::CheckRowColour(marks[static_cast<size_t>(index.row())]);
      if (colour.isValid()) return role == Qt::BackgroundRole ? QVariant(colour) : QVariant(QColor(Qt::black));
    }
    return QIdentityProxyModel::data(index, role);
  }
  void Refill() {
    beginResetModel();
    marks.clear();
    Tdm::Dataset& q = dm->procHarmon;
    if (q.Active())
      for (int row = 0; row < q.RecordCount(); ++row) marks.push_back(reports::ScheduleCheckRowMark(q, row));
    endResetModel();
  }
};

QLabel* Swatch(QWidget* parent, const char* name, reports::CheckRowMark mark) {
  auto* swatch = new QLabel(parent);
  swatch->setObjectName(QString::fromLatin1(name));
  swatch->setFixedSize(24, 14);
  swatch->setFrameShape(QFrame::Box);
  swatch->setAutoFillBackground(true);
  QPalette palette = swatch->palette();
  palette.setColor(QPalette::Window, reports::CheckRowColour(mark));
  swatch->setPalette(palette);
  return swatch;
}

}  // namespace

namespace reports {

QColor CheckRowColour(CheckRowMark mark) {
  switch (mark) {
    case CheckRowMark::MissingPoint:
      return QColor(255, 176, 176);
    case CheckRowMark::WrongTimeOrPoint:
      return QColor(255, 240, 150);
    case CheckRowMark::Ok:
      break;
  }
  return {};
}

void RunScheduleCheckReport(bool loanMode) {
  if (!CheckNotRestricted()) return;
  try {
    ClearScheduleCounters(dm->procHarmon);
    ScheduleCheckDialogResult chosen;
    QWidget* owner = formMAIN;
    if (!ShowScheduleCheckDialog(owner, loanMode, chosen)) return;
    ReportState& state = ProgramReportState();
    state.reportPersonText = chosen.personText;
    state.reportForText = chosen.targetText;
    TfrmRaportHarmon window(owner);
    window.ShowResult(chosen.check.scope, chosen.check.sql, chosen.check.from, chosen.check.to);
  } catch (const platform::db::DbError& e) {
    core::ShowWarning(e.message());
  } catch (const CriteriaError&) {
    // The dialog refuses such a choice before it closes.
  }
}

}  // namespace reports

TfrmRaportHarmon::TfrmRaportHarmon(QWidget* parent) : QDialog(parent) {
  setObjectName("frmRaportHarmon");
  setProperty(platform::ui::kOwnTextTableProperty, true);
  resize(1000, 600);
  auto* layout = new QVBoxLayout(this);
  gbHarmon = new QGroupBox(this);
  gbHarmon->setObjectName("gbHarmon");
  auto* gridLayout = new QVBoxLayout(gbHarmon);
  gridHarmon = new QTableView(gbHarmon);
  gridHarmon->setObjectName("gridHarmon");
  gridHarmon->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridHarmon->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridHarmon->verticalHeader()->setDefaultSectionSize(gridHarmon->fontMetrics().height() + 6);
  marks_ = new RowMarks(this);
  marks_->setSourceModel(&dm->srcProcHarmon);
  gridHarmon->setModel(marks_);
  gridLayout->addWidget(gridHarmon);
  layout->addWidget(gbHarmon, 1);

  auto* legend = new QHBoxLayout;
  legend->addWidget(Swatch(this, "shpPominiety", reports::CheckRowMark::MissingPoint));
  auto* missing = new QLabel(this);
  missing->setObjectName("lbPominiety");
  legend->addWidget(missing);
  legend->addSpacing(24);
  legend->addWidget(Swatch(this, "shpSpoznienie", reports::CheckRowMark::WrongTimeOrPoint));
  auto* late = new QLabel(this);
  late->setObjectName("lbSpoznienie");
  legend->addWidget(late);
  legend->addStretch();
  layout->addLayout(legend);

  auto* buttons = new QHBoxLayout;
  auto button = [this, buttons](const char* name) {
    auto* b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  buttons->addStretch();
  btRAPORT2 = button("btRAPORT2");
  JvSpeedButton1 = button("JvSpeedButton1");
  btZAMKNIJ = button("btZAMKNIJ");
  layout->addLayout(buttons);

  connect(btRAPORT2, &QPushButton::clicked, this, &TfrmRaportHarmon::btRAPORT2Click);
  connect(JvSpeedButton1, &QPushButton::clicked, this, &TfrmRaportHarmon::JvSpeedButton1Click);
  connect(btZAMKNIJ, &QPushButton::clicked, this, &QDialog::accept);
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged, this,
          &TfrmRaportHarmon::Retranslate);
  Retranslate();
}

TfrmRaportHarmon::~TfrmRaportHarmon() {
  // The grid lets go of the rows before the query closes.
  gridHarmon->setModel(nullptr);
  if (dm) dm->procHarmon.Close();
}

void TfrmRaportHarmon::Retranslate() {
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(kTable));
  ApplyColumns();
}

void TfrmRaportHarmon::ApplyColumns() {
  const platform::lang::Table& table = platform::lang::Table::Get(kTable);
  QList<platform::dataset::DatasetModel::Column> columns;
  for (const char* field : kColumns) {
    const QString name = QString::fromLatin1(field);
    columns.append({name, table.Text(QStringLiteral("col") + name)});
  }
  dm->srcProcHarmon.SetColumns(columns);
}

bool TfrmRaportHarmon::OpenResult() {
  Tdm::Dataset& q = dm->procHarmon;
  reports::ReportState& state = reports::ProgramReportState();
  try {
    devices::BusyScope busy(false);
    // The device lists are procHarmon's master: opened first, so that the
    // check is not run a second time when they open.
    dm->OpenGroupDeviceLists();
    reports::OpenScheduleCheck(q, {scope_, sql_, from_, to_});
    if (!q.IsEmpty()) q.Last();
    state.correctHourlyRounds = reports::HourlyCorrectCount(q);
  } catch (const platform::db::DbError& e) {
    q.Close();
    static_cast<RowMarks*>(marks_)->Refill();
    core::ShowWarning(e.message(), this);
    return false;
  }
  state.reportDateFrom = from_;
  state.reportDateTo = to_;
  static_cast<RowMarks*>(marks_)->Refill();
  ApplyColumns();
  gridHarmon->resizeColumnsToContents();
  return true;
}

int TfrmRaportHarmon::ShowResult(int scope, const QString& sql, const QDateTime& from, const QDateTime& to) {
  scope_ = scope;
  sql_ = sql;
  from_ = from;
  to_ = to;
  if (!OpenResult()) return QDialog::Rejected;
  // Until a report runs, the designer opens on this check's template.
  reports::ProgramReportEngine().LoadFromFile(core::ProgramFolder() + TemplateName());
  return platform::ui::ExecDialog(this);
}

QString TfrmRaportHarmon::TemplateName() const {
  return scope_ == reports::kScopeLoan ? reports::LoanCheckTemplateName() : reports::ScheduleCheckTemplateName();
}

void TfrmRaportHarmon::RunReport(const char* flag) {
  reports::ReportState& state = reports::ProgramReportState();
  state.shortReportFlag = QString::fromLatin1(flag);
  // Counted once here, before the engine fills the pages.
  reports::CountScheduleCheckRows(dm->procHarmon, state);
  platform::report::ReportEngine& engine = reports::ProgramReportEngine();
  QString error;
  const QString path = core::ProgramFolder() + TemplateName();
  // A missing file would load as an empty report.
  if (!QFileInfo::exists(path) || !engine.LoadFromFile(path, &error) ||
      !platform::report::ShowPreview(engine, this, &error))
    core::ShowPlainMessage(this, Text("IDS_14"));
}

void TfrmRaportHarmon::btRAPORT2Click() { RunReport("N"); }
void TfrmRaportHarmon::JvSpeedButton1Click() { RunReport("T"); }

void TfrmRaportHarmon::mouseDoubleClickEvent(QMouseEvent* event) {
  QDialog::mouseDoubleClickEvent(event);
  if (!core::HoldsConfigurator(core::LoggedInRights())) return;
  platform::report::ShowDesigner(reports::ProgramReportEngine(), this);
}
