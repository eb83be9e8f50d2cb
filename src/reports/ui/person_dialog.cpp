#include "reports/ui/person_dialog.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/message_boxes.h"
#include "core/session.h"
#include "data/current_group.h"
#include "data/dm.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_texts.h"
#include "reports/report_state.h"

namespace {

const char* kTable = "person_dialog";
const char* kDateForm = "yyyy-MM-dd";

QString Text(const char* key) { return platform::lang::Table::Get(kTable).Text(QString::fromLatin1(key)); }

template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

}  // namespace

TformKTSTRAZNIK::TformKTSTRAZNIK(QWidget* parent) : QDialog(parent) {
  setObjectName("formKTSTRAZNIK");
  setProperty(platform::ui::kOwnTextTableProperty, true);
  auto* layout = new QVBoxLayout(this);

  auto* period = Named(new QGroupBox(this), "gbOkres");
  auto* periodLayout = new QGridLayout(period);
  edDATAOD = Named(new QDateEdit(period), "edDATAOD");
  edDATADO = Named(new QDateEdit(period), "edDATADO");
  for (QDateEdit* d : {edDATAOD, edDATADO}) {
    d->setDisplayFormat(QString::fromLatin1(kDateForm));
    d->setCalendarPopup(true);
  }
  periodLayout->addWidget(Named(new QLabel(period), "lbOd"), 0, 0);
  periodLayout->addWidget(edDATAOD, 0, 1);
  periodLayout->addWidget(Named(new QLabel(period), "lbDo"), 1, 0);
  periodLayout->addWidget(edDATADO, 1, 1);
  layout->addWidget(period);

  auto* person = Named(new QGroupBox(this), "gbCZYTNIK");
  auto* personLayout = new QGridLayout(person);
  rbWSZYSTKIE = Named(new QRadioButton(person), "rbWSZYSTKIE");
  rbGRUPA = Named(new QRadioButton(person), "rbGRUPA");
  edSTRAZNIK = Named(new QComboBox(person), "edSTRAZNIK");
  edSTRAZNIK->setMinimumContentsLength(24);
  rbWSZYSTKIE->setChecked(true);
  edSTRAZNIK->setEnabled(false);
  personLayout->addWidget(rbWSZYSTKIE, 0, 0);
  personLayout->addWidget(rbGRUPA, 1, 0);
  personLayout->addWidget(edSTRAZNIK, 1, 1);
  layout->addWidget(person);

  auto* buttons = new QHBoxLayout;
  btOK = Named(new QPushButton(this), "btOK");
  btANULUJ = Named(new QPushButton(this), "btANULUJ");
  btOK->setAutoDefault(false);
  btANULUJ->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(btOK);
  buttons->addWidget(btANULUJ);
  layout->addLayout(buttons);

  connect(btOK, &QPushButton::clicked, this, &TformKTSTRAZNIK::btOKClick);
  connect(btANULUJ, &QPushButton::clicked, this, &QDialog::reject);
  connect(rbWSZYSTKIE, &QRadioButton::clicked, this, [this] { edSTRAZNIK->setEnabled(false); });
  connect(rbGRUPA, &QRadioButton::clicked, this, [this] { edSTRAZNIK->setEnabled(true); });
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged, this,
          &TformKTSTRAZNIK::Retranslate);
  Retranslate();
}

void TformKTSTRAZNIK::Retranslate() {
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(kTable));
  edDATAOD->calendarWidget()->setWindowTitle(Text("calendarFrom"));
  edDATADO->calendarWidget()->setWindowTitle(Text("calendarTo"));
}

int TformKTSTRAZNIK::Execute(int listMode) {
  const core::Session* session = core::ProgramSession();
  const int range = session ? session->settings.options.defaultRangeDays : core::OptionSettings().defaultRangeDays;
  const QDate today = QDate::currentDate();
  edDATADO->setDate(today);
  edDATAOD->setDate(today.addDays(-range));
  edSTRAZNIK->clear();
  if (listMode == 1) {
    Tdm::Dataset& cards = dm->tbRAPORTPERSONAL;
    const int name = cards.FieldIndex(QStringLiteral("I_NAZWAKARTY"));
    const int code = cards.FieldIndex(QStringLiteral("I_KODKARTY"));
    if (cards.Active() && name >= 0 && code >= 0)
      for (int row = std::max(cards.CurrentRow(), 0); row < cards.RecordCount(); ++row)
        edSTRAZNIK->addItem(cards.Value(row, name).toString(), cards.Value(row, code).toInt());
  }
  edSTRAZNIK->setCurrentIndex(edSTRAZNIK->count() > 0 ? 0 : -1);
  return platform::ui::ExecDialog(this);
}

void TformKTSTRAZNIK::btOKClick() {
  // A chosen person needs a card to choose.
  if (rbGRUPA->isChecked() && edSTRAZNIK->currentIndex() < 0) {
    core::ShowWarning(Text("noCard"), this);
    return;
  }
  reports::ReportState& state = reports::ProgramReportState();
  state.personDateFrom = edDATAOD->text();
  state.personDateTo = edDATADO->text();
  state.personDialogText = edSTRAZNIK->currentText();
  state.personForAll = rbWSZYSTKIE->isChecked();
  accept();
}

reports::ShiftSelect TformKTSTRAZNIK::BuildShiftSql() const {
  std::optional<int> card;
  if (rbGRUPA->isChecked() && edSTRAZNIK->currentIndex() >= 0) card = edSTRAZNIK->currentData().toInt();
  return reports::BuildShiftSql(data::ProgramCurrentGroup().EnsureCurrentGroup(), card, edDATAOD->date(),
                                edDATADO->date());
}

void TformKTSTRAZNIK::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return QDialog::keyPressEvent(event);
  QWidget* from = focusWidget();
  if (qobject_cast<QPushButton*>(from)) return static_cast<QPushButton*>(from)->click();
  if (from == edDATADO || (from && edDATADO->isAncestorOf(from))) return btOKClick();
  focusNextChild();
}

QString PersonReportDateFrom() { return reports::ProgramReportState().personDateFrom; }
QString PersonReportDateTo() { return reports::ProgramReportState().personDateTo; }
bool PersonReportAllPersons() { return reports::ProgramReportState().personForAll; }
QString PersonReportPerson() { return reports::ProgramReportState().personDialogText; }
