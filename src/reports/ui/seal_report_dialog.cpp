#include "reports/ui/seal_report_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "core/message_boxes.h"
#include "core/rights.h"
#include "core/session.h"
#include "core/ui/main_window.h"
#include "data/dm.h"
#include "data/kinds.h"
#include "data/sql_helpers.h"
#include "platform/db/db_error.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_texts.h"
#include "reports/report_state.h"
#include "reports/template_names.h"
#include "reports/ui/event_list_window.h"

namespace {

const char* kTable = "seal_report_dialog";

QString Text(const char* key) { return platform::lang::Table::Get(kTable).Text(QString::fromLatin1(key)); }

template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

std::optional<int> CarriedCode(const QComboBox* list) {
  if (list->currentIndex() < 0) return std::nullopt;
  return list->currentData().toInt();
}

// Fills a list with the rows of a query: the name column shown, the code
// column carried. A name that occurs twice is kept once, with its first code.
void FillList(QComboBox* list, const QString& sql, const QVariantList& values, const char* codeColumn,
              const char* nameColumn) {
  // Only a choice made afterwards counts as a change of the list.
  const QSignalBlocker quiet(list);
  list->clear();
  try {
    auto q = data::OpenQuery(sql, values);
    for (q->First(); !q->Eof(); q->Next()) {
      const QString name = q->FieldByName(QString::fromLatin1(nameColumn)).AsString();
      if (list->findText(name, Qt::MatchExactly) < 0)
        list->addItem(name, q->FieldByName(QString::fromLatin1(codeColumn)).AsInteger());
    }
  } catch (const platform::db::DbError& e) {
    core::ShowWarning(e.message(), list->window());
  }
  list->setCurrentIndex(-1);
}

}  // namespace

TfrmWybRap_TypPLOMBA::TfrmWybRap_TypPLOMBA(QWidget* parent) : QDialog(parent) {
  setObjectName("frmWybRap_TypPLOMBA");
  setProperty(platform::ui::kOwnTextTableProperty, true);
  auto* layout = new QVBoxLayout(this);

  auto* kinds = Named(new QGroupBox(this), "gbIncydent");
  auto* kindsLayout = new QHBoxLayout(kinds);
  rbIncydentWszystkie = Named(new QRadioButton(kinds), "rbIncydentWszystkie");
  rbIncydentWybrany = Named(new QRadioButton(kinds), "rbIncydentWybrany");
  edIncydent = Named(new QComboBox(kinds), "edIncydent");
  edIncydent->setMinimumContentsLength(24);
  rbIncydentWszystkie->setChecked(true);
  kindsLayout->addWidget(rbIncydentWszystkie);
  kindsLayout->addWidget(rbIncydentWybrany);
  kindsLayout->addWidget(edIncydent, 1);
  layout->addWidget(kinds);

  cbNZ = Named(new QCheckBox(this), "cbNZ");
  cbOP = Named(new QCheckBox(this), "cbOP");
  layout->addWidget(cbNZ);
  layout->addWidget(cbOP);

  page = Named(new QTabWidget(this), "page");
  page->setDocumentMode(true);  // flat buttons rather than a framed page
  tsWszyscy = Named(new QWidget(page), "tsWszyscy");
  TabSheet1 = Named(new QWidget(page), "TabSheet1");
  page->addTab(tsWszyscy, QString());
  page->addTab(TabSheet1, QString());
  auto* all = new QGridLayout(tsWszyscy);
  rbWSZYSTKIE = Named(new QRadioButton(tsWszyscy), "rbWSZYSTKIE");
  rbGRUPA = Named(new QRadioButton(tsWszyscy), "rbGRUPA");
  edGRUPA = Named(new QComboBox(tsWszyscy), "edGRUPA");
  RadioButton1 = Named(new QRadioButton(tsWszyscy), "RadioButton1");
  seCZYTNIKNR = Named(new QSpinBox(tsWszyscy), "seCZYTNIKNR");
  rbWSZYSTKIE->setChecked(true);
  all->addWidget(rbWSZYSTKIE, 0, 0);
  all->addWidget(rbGRUPA, 1, 0);
  all->addWidget(edGRUPA, 1, 1);
  all->addWidget(RadioButton1, 2, 0);
  all->addWidget(seCZYTNIKNR, 2, 1);
  auto* person = new QGridLayout(TabSheet1);
  RadioButton3 = Named(new QRadioButton(TabSheet1), "RadioButton3");
  ComboBox1 = Named(new QComboBox(TabSheet1), "ComboBox1");
  RadioButton4 = Named(new QRadioButton(TabSheet1), "RadioButton4");
  SpinEdit1 = Named(new QSpinBox(TabSheet1), "SpinEdit1");
  ComboBox2 = Named(new QComboBox(TabSheet1), "ComboBox2");
  RadioButton4->setChecked(true);
  person->addWidget(RadioButton3, 0, 0);
  person->addWidget(ComboBox1, 0, 1);
  person->addWidget(RadioButton4, 1, 0);
  person->addWidget(SpinEdit1, 1, 1);
  person->addWidget(Named(new QLabel(TabSheet1), "lbOsoba"), 2, 0);
  person->addWidget(ComboBox2, 2, 1);
  for (QSpinBox* number : {seCZYTNIKNR, SpinEdit1}) {
    number->setRange(1, 64000);
    number->setValue(1);
  }
  for (QComboBox* list : {edGRUPA, ComboBox1, ComboBox2}) list->setMinimumContentsLength(20);
  layout->addWidget(page);

  auto* period = Named(new QGroupBox(this), "gbOkres");
  auto* periodLayout = new QGridLayout(period);
  edDATAOD = Named(new QDateEdit(period), "edDATAOD");
  edDATADO = Named(new QDateEdit(period), "edDATADO");
  edCzasOD = Named(new QTimeEdit(period), "edCzasOD");
  edCzasDO = Named(new QTimeEdit(period), "edCzasDO");
  for (QDateEdit* d : {edDATAOD, edDATADO}) d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  for (QTimeEdit* t : {edCzasOD, edCzasDO}) t->setDisplayFormat(QStringLiteral("HH:mm"));
  periodLayout->addWidget(Named(new QLabel(period), "lbOd"), 0, 0);
  periodLayout->addWidget(edDATAOD, 0, 1);
  periodLayout->addWidget(edCzasOD, 0, 2);
  periodLayout->addWidget(Named(new QLabel(period), "lbDo"), 1, 0);
  periodLayout->addWidget(edDATADO, 1, 1);
  periodLayout->addWidget(edCzasDO, 1, 2);
  layout->addWidget(period);

  auto* buttons = new QHBoxLayout;
  bbWykonaj = Named(new QPushButton(this), "bbWykonaj");
  bbZamknij = Named(new QPushButton(this), "bbZamknij");
  bbWykonaj->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(bbWykonaj);
  buttons->addWidget(bbZamknij);
  layout->addLayout(buttons);

  connect(bbWykonaj, &QPushButton::clicked, this, &TfrmWybRap_TypPLOMBA::bbWykonajClick);
  connect(bbZamknij, &QPushButton::clicked, this, &QDialog::reject);
  connect(rbIncydentWybrany, &QRadioButton::toggled, this, [this](bool on) {
    if (on) FillEventKinds();
    else edIncydent->clear();
    UpdateEnabled();
  });
  connect(rbGRUPA, &QRadioButton::toggled, this, [this](bool on) {
    if (on) FillSealGroups(edGRUPA);
    UpdateEnabled();
  });
  connect(rbWSZYSTKIE, &QRadioButton::toggled, this, [this](bool on) {
    if (on) {
      edGRUPA->clear();
      edGRUPA->hidePopup();
    }
    UpdateEnabled();
  });
  connect(RadioButton1, &QRadioButton::toggled, this, [this] { UpdateEnabled(); });
  connect(RadioButton3, &QRadioButton::toggled, this, [this](bool on) {
    if (on) FillSealGroups(ComboBox1);
    UpdateEnabled();
  });
  connect(RadioButton4, &QRadioButton::toggled, this, [this] { UpdateEnabled(); });
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { FillPersons(true); });
  connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] { FillPersons(ComboBox2->currentIndex() >= 0); });
  connect(cbNZ, &QCheckBox::toggled, this, [this](bool on) {
    if (!on) return;
    cbOP->setChecked(false);
    page->setCurrentWidget(tsWszyscy);
  });
  connect(cbOP, &QCheckBox::toggled, this, [this](bool on) {
    if (on) cbNZ->setChecked(false);
  });
  connect(page, &QTabWidget::currentChanged, this, [this] {
    // Unauthorised events have no person to choose.
    if (cbNZ->isChecked() && page->currentWidget() != tsWszyscy) page->setCurrentWidget(tsWszyscy);
  });
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged, this,
          &TfrmWybRap_TypPLOMBA::Retranslate);
  Retranslate();
  UpdateEnabled();
}

void TfrmWybRap_TypPLOMBA::Retranslate() {
  const platform::lang::Table& table = platform::lang::Table::Get(kTable);
  platform::ui::ApplyWindowTexts(this, table);
  page->setTabText(0, table.Text(QStringLiteral("tsWszyscy.Caption")));
  page->setTabText(1, table.Text(QStringLiteral("TabSheet1.Caption")));
}

void TfrmWybRap_TypPLOMBA::FormShow() {
  const core::Session* session = core::ProgramSession();
  const core::OptionSettings options = session ? session->settings.options : core::OptionSettings();
  const QDate today = QDate::currentDate();
  edDATADO->setDate(today);
  edDATAOD->setDate(today.addDays(-options.defaultRangeDays));
  edCzasOD->setTime(options.defaultTimeFrom);
  edCzasDO->setTime(options.defaultTimeTo);
  edGRUPA->clear();
  if (dm && dm->tbGRUPYCZ.Active()) dm->tbGRUPYCZ.Reopen();
}

void TfrmWybRap_TypPLOMBA::FillEventKinds() {
  // The seal events' texts: the system-event rows of the seal group type.
  FillList(edIncydent,
           QStringLiteral("SELECT I_KODKARTY, I_NAZWAKARTY FROM INFO WHERE I_WERSJA = :P0 AND I_GRUPA = :P1 "
                          "ORDER BY I_KODKARTY"),
           {data::kSystemEventsVersion, data::kTypeSeal}, "I_KODKARTY", "I_NAZWAKARTY");
}

void TfrmWybRap_TypPLOMBA::FillSealGroups(QComboBox* list) {
  FillList(list,
           QStringLiteral("select distinct GRUPA_ID, G_NAZWA from grupa g join grupa_szcz z on z.gs_grupa=g.grupa_id "
                          "WHERE G_TRYB=:P0 ORDER BY GRUPA_ID"),
           {data::kModeSeal}, "GRUPA_ID", "G_NAZWA");
}

void TfrmWybRap_TypPLOMBA::FillPersons(bool selectFirst) {
  ComboBox2->clear();
  const bool bySeal = RadioButton4->isChecked();
  const std::optional<int> group = CarriedCode(ComboBox1);
  if (!bySeal && !group) return;
  try {
    Tdm::Dataset& q = dm->tbRAPORTPERSONAL;
    q.Close();
    q.SetSql(bySeal ? QStringLiteral("SELECT * FROM INFO WHERE I_WERSJA=999 AND I_GRUPA in (select GS_GRUPA from "
                                     "GRUPA_SZCZ WHERE GS_CZYTNIK= :P0) AND I_PERSONAL ='T'")
                    : QStringLiteral("SELECT * FROM INFO WHERE I_WERSJA=999 AND I_GRUPA= :P0 AND I_PERSONAL ='T'"));
    data::SetQueryParams(q, {bySeal ? SpinEdit1->value() : *group});
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
      ComboBox2->addItem(q.FieldByName(QStringLiteral("I_NAZWAKARTY")).AsString(),
                         q.FieldByName(QStringLiteral("I_KODKARTY")).AsInteger());
  } catch (const platform::db::DbError& e) {
    core::ShowWarning(e.message(), this);
  }
  ComboBox2->setCurrentIndex(selectFirst && ComboBox2->count() > 0 ? 0 : -1);
}

void TfrmWybRap_TypPLOMBA::UpdateEnabled() {
  edIncydent->setEnabled(rbIncydentWybrany->isChecked());
  edGRUPA->setEnabled(rbGRUPA->isChecked());
  seCZYTNIKNR->setEnabled(RadioButton1->isChecked());
  ComboBox1->setEnabled(RadioButton3->isChecked());
  SpinEdit1->setEnabled(RadioButton4->isChecked());
}

reports::SealReportChoice TfrmWybRap_TypPLOMBA::Choice() const {
  reports::SealReportChoice c;
  c.allEvents = rbIncydentWszystkie->isChecked();
  c.eventCode = CarriedCode(edIncydent);
  c.unauthorisedOnly = cbNZ->isChecked();
  c.showAuthNames = cbOP->isChecked();
  c.personPage = page->currentWidget() == TabSheet1;
  c.seals = rbGRUPA->isChecked()        ? reports::SealChoice::Group
            : RadioButton1->isChecked() ? reports::SealChoice::One
                                        : reports::SealChoice::All;
  c.groupId = CarriedCode(edGRUPA);
  c.sealNumber = seCZYTNIKNR->value();
  c.personBySeal = RadioButton4->isChecked();
  c.personSealNumber = SpinEdit1->value();
  c.personCode = CarriedCode(ComboBox2);
  c.dateFrom = edDATAOD->date();
  c.dateTo = edDATADO->date();
  c.timeFrom = edCzasOD->time();
  c.timeTo = edCzasDO->time();
  return c;
}

void TfrmWybRap_TypPLOMBA::bbWykonajClick() {
  const reports::SealReportChoice c = Choice();
  if (!c.allEvents && !c.eventCode) return core::ShowWarning(Text("IDS_1"), this);
  if (!c.personPage && c.seals == reports::SealChoice::Group && !c.groupId)
    return core::ShowWarning(Text("IDS_2"), this);
  // The event query computes its rows' texts as it reads them: the seal
  // texts and the names of the authorising identifiers are asked for before
  // it opens.
  reports::SetSealListOpen(true, c.showAuthNames);
  dm->hooks.sealReportActive = reports::SealShowAuthNames;
  dm->hooks.sealListActive = reports::SealListOpen;
  try {
    reports::OpenSealReport(dm->tbRAPORT, c);
  } catch (const platform::db::DbError& e) {
    reports::SetSealListOpen(false, false);
    return core::ShowWarning(e.message(), this);
  }
  accept();
}

void TfrmWybRap_TypPLOMBA::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return QDialog::keyPressEvent(event);
  if (qobject_cast<QPushButton*>(focusWidget())) return QDialog::keyPressEvent(event);
  // Enter moves on to the next control instead of confirming.
  focusNextChild();
}

namespace reports {

int RunSealReportDialog(QWidget* owner, SealReportResult& result) {
  TfrmWybRap_TypPLOMBA dialog(owner);
  dialog.FormShow();
  const int answer = platform::ui::ExecDialog(&dialog);
  if (answer == QDialog::Accepted) {
    result.dateFrom = dialog.edDATAOD->date();
    result.timeFrom = dialog.edCzasOD->time();
    result.dateTo = dialog.edDATADO->date();
    result.timeTo = dialog.edCzasDO->time();
    result.showAuthNames = dialog.cbOP->isChecked();
    result.allEvents = dialog.rbIncydentWszystkie->isChecked();
  }
  return answer;
}

void RunSealReport() {
  if (!CheckNotRestricted()) return;
  SealReportResult result;
  if (RunSealReportDialog(formMAIN, result) == QDialog::Accepted) {
    ReportState& state = ProgramReportState();
    state.sealDateFrom = result.dateFrom;
    state.sealTimeFrom = result.timeFrom;
    state.sealDateTo = result.dateTo;
    state.sealTimeTo = result.timeTo;
    state.title = platform::lang::Tr(QString::fromLatin1(core::kMainWindowTable),
                                     QString::fromLatin1(result.allEvents ? "IDS_89" : "IDS_93"));
    SetSealMode(true);
    formRAPORT->ShowModal();
  }
  SetSealListOpen(false, false);
}

}  // namespace reports
