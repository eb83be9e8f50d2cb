/*
 * Shows the rows of the data module's event query in a table, offers the full and the short report
 * through the program's report engine, and writes the rows to a CSV file. The table reads
 * dm->dsRAPORT through SystemEventColours, which colours system-event rows while btKOLORY is down,
 * and draws with MeasureOnceDelegate, which caches text sizes while the columns are sized.
 * ShowModal runs FormShow, which sets the column captions, loads the default template and sizes
 * the columns, and then the modal loop. Row moves, reports and the CSV save work on dm->tbRAPORT.
 */
#include "reports/ui/event_list_window.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>

#include "core/application.h"
#include "core/message_boxes.h"
#include "core/session.h"
#include "data/dm.h"
#include "data/events_csv.h"
#include "data/kinds.h"
#include "platform/lang/lang.h"
#include "platform/report/report_engine.h"
#include "platform/report/ui/report_windows.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_texts.h"
#include "reports/report_callbacks.h"
#include "reports/report_state.h"
#include "reports/template_names.h"

TformRAPORT* formRAPORT = nullptr;

namespace {

const char* kTable = "event_list_window";

QString Text(const char* key) { return platform::lang::Table::Get(kTable).Text(QString::fromLatin1(key)); }

// The grid's columns in order; each caption comes from the table as "col" plus the field name,
// except K_CZYTNIK's.
const char* const kColumns[] = {"K_KODKARTY",      "K_IMPORT_CALC", "WSKAZNIK_CALC", "K_DATAZDARZENIA",
                                "K_CZASZDARZENIA", "K_NAZWA",       "K_CZYTNIK",     "NAZWA_CZYTN_CALC"};

// Paints the cells of system-event rows in the system-event colour while
// the colours are on (the selection keeps the system's colours).
class SystemEventColours : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  bool on = false;
  QVariant data(const QModelIndex& index, int role) const override {
    if (on && (role == Qt::BackgroundRole || role == Qt::ForegroundRole)) {
      // The source is dm->dsRAPORT, set in the constructor, so the cast holds; the code column is
      // looked up by field name on every call, wherever the columns stand.
      auto* model = static_cast<platform::dataset::DatasetModel*>(sourceModel());
      const int codeColumn = model->ColumnOfField(QStringLiteral("K_KODKARTY"));
      const QModelIndex code = mapToSource(index).siblingAtColumn(codeColumn);
      // For example, card code 3 is a system event when kLastSystemEventCode is at least 3; the
      // cell then gets black text on the colour named in the session's options, or "clRed" without
      // a session.
      if (model->data(code, Qt::EditRole).toInt() <= data::kLastSystemEventCode) {
        if (role == Qt::ForegroundRole) return QColor(Qt::black);
        const core::Session* s = core::ProgramSession();
        return core::ColorFromName(s ? s->settings.options.colorSystem : QStringLiteral("clRed"));
      }
    }
    return QIdentityProxyModel::data(index, role);
  }
};

// Sizing the columns to their contents measures up to a thousand rows of
// each column, and an event list repeats few texts in most columns
// (indicators, devices, points, dates): while the columns are sized, each
// text of a column is measured once. The list's cells differ in nothing
// else that sets their size (one font, no icons or check boxes).
class MeasureOnceDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The cache lives for one sizing pass only and is cleared after it, so later paints and new rows
  // are measured afresh.
  void ResizeColumns(QTableView* view) {
    measuring_ = true;
    view->resizeColumnsToContents();
    measuring_ = false;
    sizes_.clear();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!measuring_) return QStyledItemDelegate::sizeHint(option, index);
    // The key is column and shown text: the same text in two columns is measured twice, repeated
    // within one column once.
    const std::pair<int, QString> key{index.column(), index.data(Qt::DisplayRole).toString()};
    auto found = sizes_.find(key);
    if (found == sizes_.end()) found = sizes_.emplace(key, QStyledItemDelegate::sizeHint(option, index)).first;
    return found->second;
  }

 private:
  bool measuring_ = false;
  mutable std::map<std::pair<int, QString>, QSize> sizes_;
};

}  // namespace

TformRAPORT::TformRAPORT(QWidget* parent) : QDialog(parent) {
  setObjectName("formRAPORT");
  setProperty(platform::ui::kOwnTextTableProperty, true);
  resize(900, 560);
  auto* layout = new QVBoxLayout(this);
  dbgRAPORT = new QTableView(this);
  dbgRAPORT->setObjectName("dbgRAPORT");
  dbgRAPORT->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbgRAPORT->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Each row is the font's line height plus 6 pixels high.
  dbgRAPORT->verticalHeader()->setDefaultSectionSize(dbgRAPORT->fontMetrics().height() + 6);
  colours_ = new SystemEventColours(this);
  colours_->setSourceModel(&dm->dsRAPORT);
  dbgRAPORT->setModel(colours_);
  cells_ = new MeasureOnceDelegate(dbgRAPORT);
  dbgRAPORT->setItemDelegate(cells_);
  dm->dsRAPORT.BindSelection(dbgRAPORT->selectionModel());
  layout->addWidget(dbgRAPORT, 1);

  auto* buttons = new QHBoxLayout;
  auto button = [this, buttons](const char* name) {
    auto* b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(name));
    // With autoDefault off, a focused button does not become the dialog's default and Enter does
    // not press it.
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  auto tool = [this, buttons](const char* name, Qt::ArrowType arrow) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setArrowType(arrow);
    buttons->addWidget(b);
    return b;
  };
  btPIERWSZY = tool("btPIERWSZY", Qt::UpArrow);
  btOSTATNI = tool("btOSTATNI", Qt::DownArrow);
  btKOLORY = button("btKOLORY");
  btKOLORY->setCheckable(true);
  buttons->addStretch();
  SpeedButton1 = button("SpeedButton1");
  btRAPORT = button("btRAPORT");
  btRAPORT2 = button("btRAPORT2");
  btZAMKNIJ = button("btZAMKNIJ");
  layout->addLayout(buttons);

  connect(btZAMKNIJ, &QPushButton::clicked, this, &QDialog::accept);
  // The arrow buttons move the current row of tbRAPORT to its first and last record.
  connect(btPIERWSZY, &QToolButton::clicked, this, [] { dm->tbRAPORT.First(); });
  connect(btOSTATNI, &QToolButton::clicked, this, [] { dm->tbRAPORT.Last(); });
  // Flipping on sends no change signal from the proxy, so the viewport is repainted by hand.
  connect(btKOLORY, &QPushButton::toggled, this, [this](bool down) {
    static_cast<SystemEventColours*>(colours_)->on = down;
    dbgRAPORT->viewport()->update();
  });
  connect(btRAPORT, &QPushButton::clicked, this, &TformRAPORT::btRAPORTClick);
  connect(btRAPORT2, &QPushButton::clicked, this, &TformRAPORT::btRAPORT2Click);
  connect(SpeedButton1, &QPushButton::clicked, this, [this] { SaveEvents(); });
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged, this,
          &TformRAPORT::Retranslate);
  Retranslate();
  // The table's caption is for later language switches; created, it reads "Raport".
  setWindowTitle(QStringLiteral("Raport"));
}

void TformRAPORT::Retranslate() {
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(kTable));
  ApplyColumns();
}

void TformRAPORT::ApplyColumns() {
  QList<platform::dataset::DatasetModel::Column> columns;
  for (const char* field : kColumns) {
    const QString name = QString::fromLatin1(field);
    // K_CZYTNIK is captioned by "colSeal" in seal mode and "colDevice" otherwise; any other field
    // F uses the key "col" + F, e.g. "colK_NAZWA".
    const char* key = name == u"K_CZYTNIK" ? (reports::SealMode() ? "colSeal" : "colDevice") : nullptr;
    columns.append({name, key ? Text(key) : platform::lang::Table::Get(kTable).Text(QStringLiteral("col") + name)});
  }
  dm->dsRAPORT.SetColumns(columns);
}

int TformRAPORT::ShowModal() {
  FormShow();
  return platform::ui::ExecDialog(this);
}

void TformRAPORT::FormShow() {
  // The captions are set again on each show, so a change of seal mode since the last show applies.
  ApplyColumns();
  const core::Session* s = core::ProgramSession();
  FDefaultTemplate = s ? s->settings.window.eventReportTemplate.trimmed() : QString();
  // A blank or missing setting falls back to the full events template; the name is taken relative
  // to the program folder.
  if (FDefaultTemplate.isEmpty()) FDefaultTemplate = reports::EventsFullTemplateName();
  reports::ProgramReportEngine().LoadFromFile(core::ProgramFolder() + FDefaultTemplate);  // errors ignored
  Tdm::Dataset& q = dm->tbRAPORT;
  if (q.Active()) {
    // Goes to the last row and back, leaving the first row current before the columns are sized.
    q.Last();
    q.First();
  }
  // Sizing runs once the rows are in place; the delegate measures each distinct text of a column
  // once.
  static_cast<MeasureOnceDelegate*>(cells_)->ResizeColumns(dbgRAPORT);
}

bool TformRAPORT::RunReport(const QString& templateName, bool full) {
  reports::ProgramReportState().ResetSealCounters();
  // The seal counting counts the row current at a variable request: the
  // report starts on the first row, so that the row chosen in the grid is
  // not counted before the pass over the rows counts it again.
  if (dm->tbRAPORT.Active()) dm->tbRAPORT.First();
  platform::report::ReportEngine& engine = reports::ProgramReportEngine();
  QString error;
  // A template that fails to load shows IDS_5 with the engine's error and returns false without a
  // preview.
  if (!engine.LoadFromFile(core::ProgramFolder() + templateName, &error)) {
    core::ShowWarning(Text("IDS_5") + u'\n' + error, this);
    return false;
  }
  if (!platform::report::ShowPreview(engine, this, &error)) {
    // The short report's preparation errors are the engine's own message.
    core::ShowWarning(full ? Text("IDS_5") + u'\n' + error : error, this);
    return false;
  }
  return true;
}

void TformRAPORT::btRAPORTClick() { RunReport(reports::EventsFullTemplateName(), true); }
void TformRAPORT::btRAPORT2Click() { RunReport(reports::EventsShortTemplateName(), false); }

bool TformRAPORT::SaveEvents(const QString& chosenPath) {
  Tdm::Dataset& q = dm->tbRAPORT;
  // An inactive or empty query writes nothing and reports IDS_26.
  if (!q.Active() || q.IsEmpty()) {
    core::ShowInfo(Text("IDS_26"), this);
    return false;
  }
  QString path = chosenPath;
  if (path.isEmpty()) {
    const core::Session* s = core::ProgramSession();
    QFileDialog dialog(this, Text("saveDlg.Caption"), s ? s->settings.options.exportFolder : QString(),
                       QStringLiteral("Pliki CSV (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    // The replace question below is asked for a chosen path and for a given one alike, so the
    // dialog's own question is turned off.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Cancel, or an accept with no file selected, writes nothing.
    if (platform::ui::ExecDialog(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    path = dialog.selectedFiles().first();
  }
  // An existing file is replaced only on Yes.
  if (QFileInfo::exists(path) &&
      platform::ui::ShowMessage(this, Text("IDS_28"), Text("IDS_27"), platform::ui::Icon::Question,
                                platform::ui::Buttons::YesNo) != platform::ui::Answer::Yes)
    return false;
  // Rows are read in place: moving the current row would run the query's
  // after-scroll work for every row.
  const int indicator = q.FieldIndex(QStringLiteral("K_WSKAZNIK")), code = q.FieldIndex(QStringLiteral("K_KODKARTY")),
            date = q.FieldIndex(QStringLiteral("K_DATAZDARZENIA")), time = q.FieldIndex(QStringLiteral("K_CZASZDARZENIA")),
            name = q.FieldIndex(QStringLiteral("K_NAZWA")), device = q.FieldIndex(QStringLiteral("K_CZYTNIK"));
  std::vector<data::EventsCsvLine> lines;
  // One line per record in record order: indicator, code, date, time, name and device.
  lines.reserve(q.RecordCount());
  for (int row = 0; row < q.RecordCount(); ++row)
    lines.push_back({q.Value(row, indicator).toInt(), q.Value(row, code).toInt(), q.Value(row, date).toDate(),
                     q.Value(row, time).toTime(), q.Value(row, name).toString(), q.Value(row, device).toInt()});
  QString error;
  // The wait cursor is restored before any message, whether the write succeeded or failed.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool written = data::WriteEventsCsv(path, lines, &error);
  QApplication::restoreOverrideCursor();
  if (!written) {
    // The failure message joins IDS_42, IDS_43 and the writer's error on three lines.
    core::ShowWarning(Text("IDS_42") + u'\n' + Text("IDS_43") + u'\n' + error, this);
    return false;
  }
  // Success names the written path.
  core::ShowInfo(Text("IDS_35") + u'\n' + path, this);
  return true;
}
