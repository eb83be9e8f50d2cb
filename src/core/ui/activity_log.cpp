/*
 * Shows the activity history in a modal dialog, filtered by user, operation and date range. The
 * rows are read by a dataset on the program's database and transaction, and a calculated column
 * turns each row's operation number into its translated name. Any change to a filter calls
 * RefreshRows, which builds the query with ActivityLogSql and reopens the dataset only when the
 * query text has changed. The filters are first filled when the dialog is first shown. The report
 * button previews the "historia" template on the same rows. Captions, column titles and combo
 * items are reapplied on each language change.
 */
#include "core/ui/activity_log.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "core/application.h"
#include "data/activity_log.h"
#include "data/dm.h"
#include "data/report_source.h"
#include "data/sql_helpers.h"
#include "core/ui/main_window.h"
#include "core/message_boxes.h"
#include "platform/ui/window_texts.h"
#include "platform/dataset/dataset.h"
#include "platform/dataset/dataset_model.h"
#include "platform/lang/lang.h"
#include "platform/report/report_engine.h"
#include "platform/report/ui/report_windows.h"
#include "reports/report_callbacks.h"
#include "reports/report_state.h"
#include "reports/template_names.h"
#include "platform/ui/grid.h"
#include "platform/ui/message_box.h"

namespace {

const char* kTable = "activity_log";

const platform::lang::Table& Texts() { return platform::lang::Table::Get(QString::fromLatin1(kTable)); }

// Viewer texts of the operations 1..8.
const char* const kOperationKeys[] = {"IDS_2", "IDS_7", "IDS_3", "IDS_4", "IDS_6", "IDS_5", "IDS_8", "IDS_9"};

// The template "historia" (seal-mode and language forms) from the program
// folder, with the variables DATAOD and DATADO and the data set
// "frHistoria" on the window's rows, previewed by the program's report
// engine. The data set is withdrawn again afterwards, since the rows go
// with the window. False when the report could not be loaded or shown.
bool PreviewHistoryReport(platform::dataset::Dataset& rows, const QDate& dateFrom, const QDate& dateTo,
                          QWidget* parent) {
  reports::ReportState& state = reports::ProgramReportState();
  // Both ends of the range are passed to the report as midnight of their day.
  state.reportDateFrom = QDateTime(dateFrom, QTime(0, 0));
  state.reportDateTo = QDateTime(dateTo, QTime(0, 0));
  data::DatasetReportSource source(&rows);
  platform::report::ReportEngine& engine = reports::ProgramReportEngine();
  const QString name = QStringLiteral("frHistoria");
  // The rows are bound under the name that the template uses for its data set.
  engine.BindDataSource(name, &source);
  // The && means the preview is only tried when the template has loaded.
  const bool shown = engine.LoadFromFile(core::ProgramFolder() + reports::HistoryTemplateName()) &&
                     platform::report::ShowPreview(engine, parent);
  // The binding is withdrawn whatever the result, since the source is a local that ends at return.
  engine.BindDataSource(name, nullptr);
  return shown;
}

}  // namespace

QString OperationName(int operation) {
  // Any number outside 1..kOperationCount, for example 0, is shown as "-".
  if (operation < 1 || operation > data::kOperationCount) return QStringLiteral("-");
  return Texts().Text(QString::fromLatin1(kOperationKeys[operation - 1]));
}

TformHistCzynnosci::TformHistCzynnosci(QWidget* owner) : QDialog(owner) {
  setObjectName("formHistCzynnosci");
  setModal(true);
  // Its texts come from its own table, not from its owner's.
  setProperty(platform::ui::kOwnTextTableProperty, true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  tbHistCzynnosci = new platform::dataset::Dataset(QStringLiteral("tbHistCzynnosci"), this);
  tbHistCzynnosci->SetDatabase(&dm->dbDORNIK);
  tbHistCzynnosci->SetTransaction(&dm->trDORNIK);
  // A text field of length 35, filled for each row by the callback below.
  tbHistCzynnosci->AddCalculatedField(QStringLiteral("HS_OPERACJA_CALC"), platform::dataset::FieldType::Text, 35);
  tbHistCzynnosci->SetCalcFields([](platform::dataset::Dataset& d) {
    d.FieldByName(QStringLiteral("HS_OPERACJA_CALC"))
        .SetValue(OperationName(d.FieldByName(QStringLiteral("HS_OPERACJAID")).AsInteger()));
  });
  dsHistCzynnosci = new platform::dataset::DatasetModel(tbHistCzynnosci, QStringLiteral("dsHistCzynnosci"), this);

  grid = new QTableView(this);
  grid->setObjectName("grid");
  grid->setModel(dsHistCzynnosci);
  platform::ui::SetUpGrid(grid);
  dsHistCzynnosci->BindSelection(grid->selectionModel());

  auto label = [this](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  Label1 = label("Label1");
  Label2 = label("Label2");
  Label3 = label("Label3");
  Label4 = label("Label4");

  cmbUsers = new QComboBox(this);
  cmbUsers->setObjectName("cmbUsers");
  cmbUsers->setMinimumContentsLength(20);
  cmbOperacja = new QComboBox(this);
  cmbOperacja->setObjectName("cmbOperacja");
  // There are kOperationCount + 1 items: item 0 applies no operation filter, and item i stands for
  // operation i. Their texts are set in Retranslate.
  for (int i = 0; i <= data::kOperationCount; ++i) cmbOperacja->addItem(QString());
  edDATAOD = new QDateEdit(this);
  edDATAOD->setObjectName("edDATAOD");
  edDATAOD->setCalendarPopup(true);
  edDATADO = new QDateEdit(this);
  edDATADO->setObjectName("edDATADO");
  edDATADO->setCalendarPopup(true);
  Label1->setBuddy(cmbUsers);
  Label2->setBuddy(cmbOperacja);
  Label3->setBuddy(edDATAOD);
  Label4->setBuddy(edDATADO);

  btRAPORT2 = new QPushButton(this);
  btRAPORT2->setObjectName("btRAPORT2");
  btRAPORT2->setAutoDefault(false);
  RxSpeedButton1 = new QPushButton(this);
  RxSpeedButton1->setObjectName("RxSpeedButton1");
  RxSpeedButton1->setAutoDefault(false);
  connect(btRAPORT2, &QPushButton::clicked, this, &TformHistCzynnosci::btRAPORT2Click);
  connect(RxSpeedButton1, &QPushButton::clicked, this, &QDialog::accept);

  auto* filters = new QGridLayout;
  filters->addWidget(Label1, 0, 0);
  filters->addWidget(cmbUsers, 0, 1);
  filters->addWidget(Label3, 0, 2);
  filters->addWidget(edDATAOD, 0, 3);
  filters->addWidget(Label2, 1, 0);
  filters->addWidget(cmbOperacja, 1, 1);
  filters->addWidget(Label4, 1, 2);
  filters->addWidget(edDATADO, 1, 3);
  filters->setColumnStretch(1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btRAPORT2);
  buttons->addStretch();
  buttons->addWidget(RxSpeedButton1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(filters);
  layout->addWidget(grid, 1);
  layout->addLayout(buttons);

  connect(cmbUsers, &QComboBox::currentIndexChanged, this, &TformHistCzynnosci::RefreshRows);
  connect(cmbOperacja, &QComboBox::currentIndexChanged, this, &TformHistCzynnosci::RefreshRows);
  connect(edDATAOD, &QDateEdit::dateChanged, this, &TformHistCzynnosci::RefreshRows);
  connect(edDATADO, &QDateEdit::dateChanged, this, &TformHistCzynnosci::RefreshRows);

  Retranslate();
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged, this,
          &TformHistCzynnosci::Retranslate);
  resize(640, 480);
}

// Only closes the dataset; the dataset is a child of the dialog and is freed along with it.
TformHistCzynnosci::~TformHistCzynnosci() { tbHistCzynnosci->Close(); }

void TformHistCzynnosci::Retranslate() {
  const auto& table = Texts();
  platform::ui::ApplyWindowTexts(this, table);
  dsHistCzynnosci->SetColumns({{QStringLiteral("U_NAZWISKO"), table.Text(QStringLiteral("grid.U_NAZWISKO"))},
                               {QStringLiteral("HS_OPERACJA_CALC"), table.Text(QStringLiteral("grid.HS_OPERACJA"))},
                               {QStringLiteral("HS_DATA"), table.Text(QStringLiteral("grid.HS_DATA"))}});
  // Item 0 exists only once FillUsers has run, which happens on the first show.
  if (cmbUsers->count() > 0) cmbUsers->setItemText(0, table.Text(QStringLiteral("IDS_10")));
  for (int i = 0; i < cmbOperacja->count(); ++i)
    cmbOperacja->setItemText(i, table.Text(QStringLiteral("cmbOperacja.Item%1").arg(i)));
  // The operation texts of the rows follow the language too.
  if (tbHistCzynnosci->Active()) tbHistCzynnosci->Refresh();
}

void TformHistCzynnosci::FillUsers() {
  cmbUsers->clear();
  // Entry 0 carries -1, the same value that ChosenUserId returns for it.
  cmbUsers->addItem(Texts().Text(QStringLiteral("IDS_10")), -1);
  platform::dataset::Dataset& users = dm->tbUSERS;
  // The shared users dataset is opened only if it is closed, and it is left open afterwards.
  if (!users.Active()) users.Open();
  for (users.First(); !users.Eof(); users.Next())
    cmbUsers->addItem(users.FieldByName(QStringLiteral("U_NAZWISKO")).AsString(),
                      users.FieldByName(QStringLiteral("USER_ID")).AsInteger());
}

void TformHistCzynnosci::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Filling happens only on the first show, so later shows keep the user's filters.
  if (shown_) return;
  shown_ = true;
  // While filling_ is set, the RefreshRows calls triggered by the setters below return at once.
  // The query therefore runs only once, after all four filters hold their values.
  filling_ = true;
  FillUsers();
  cmbUsers->setCurrentIndex(0);
  cmbOperacja->setCurrentIndex(0);
  const QDate today = QDate::currentDate();
  // The default range is the last 14 days up to today, for example from the 6th to the 20th.
  edDATAOD->setDate(today.addDays(-14));
  edDATADO->setDate(today);
  filling_ = false;
  RefreshRows();
}

int TformHistCzynnosci::ChosenUserId() const {
  // Both index 0 and an empty combo (index -1) mean no user filter, given as -1.
  return cmbUsers->currentIndex() > 0 ? cmbUsers->currentData().toInt() : -1;
}

void TformHistCzynnosci::RefreshRows() {
  if (filling_) return;
  const QString sql = data::ActivityLogSql(edDATAOD->date(), edDATADO->date(), ChosenUserId(),
                                           std::max(0, cmbOperacja->currentIndex()));
  // A filter change that yields the same query text leaves the open rows untouched.
  if (tbHistCzynnosci->Active() && tbHistCzynnosci->Sql() == sql) return;
  tbHistCzynnosci->Close();
  tbHistCzynnosci->SetSql(sql);
  tbHistCzynnosci->Open();
  // Columns are fitted again after each reopen, since the new rows can change their widths.
  platform::ui::FitGridColumns(grid);
}

void TformHistCzynnosci::btRAPORT2Click() {
  bool shown = false;
  try {
    shown = PreviewHistoryReport(*tbHistCzynnosci, edDATAOD->date(), edDATADO->date(), this);
  } catch (const std::exception&) {
    // Whatever keeps the report from showing, the window says so in its
    // one warning.
    shown = false;
  }
  // IDS_20 is shown both for a false result and for a caught exception.
  if (!shown) core::ShowWarning(Texts().Text(QStringLiteral("IDS_20")), this);
}

void ShowActivityLog(QWidget* owner) {
  // The dialog lives on the stack, so it is freed when the modal run returns.
  TformHistCzynnosci window(owner);
  platform::ui::ExecDialog(&window);
}
