#include "reports/ui/schedule_check_dialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "core/message_boxes.h"
#include "core/session.h"
#include "data/dm.h"
#include "data/sql_helpers.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_texts.h"
#include "reports/report_state.h"

namespace {

const char* kTable = "schedule_check_dialog";

QString Text(const char* key) { return platform::lang::Table::Get(kTable).Text(QString::fromLatin1(key)); }

template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

int CarriedCode(const QComboBox* list, int none) {
  return list->currentIndex() < 0 ? none : list->currentData().toInt();
}

// A box of three choices: every schedule, the numbered one, none.
QGroupBox* ScheduleBox(QWidget* parent, const char* name, QRadioButton*& all, QRadioButton*& one, QSpinBox*& number,
                       QRadioButton*& none, const char* allName, const char* oneName, const char* numberName,
                       const char* noneName) {
  auto* box = Named(new QGroupBox(parent), name);
  auto* layout = new QGridLayout(box);
  all = Named(new QRadioButton(box), allName);
  one = Named(new QRadioButton(box), oneName);
  number = Named(new QSpinBox(box), numberName);
  none = Named(new QRadioButton(box), noneName);
  number->setRange(1, 255);
  all->setChecked(true);
  layout->addWidget(all, 0, 0);
  layout->addWidget(one, 1, 0);
  layout->addWidget(number, 1, 1);
  layout->addWidget(none, 2, 0);
  return box;
}

reports::ScheduleChoice ChoiceOf(const QRadioButton* all, const QRadioButton* none) {
  if (all->isChecked()) return reports::ScheduleChoice::All;
  return none->isChecked() ? reports::ScheduleChoice::None : reports::ScheduleChoice::One;
}

}  // namespace

TfrmWybierzHarmon::TfrmWybierzHarmon(QWidget* parent, bool loanMode) : QDialog(parent), loanMode_(loanMode) {
  setObjectName("frmWybierzHarmon");
  setProperty(platform::ui::kOwnTextTableProperty, true);
  auto* layout = new QVBoxLayout(this);

  auto* period = Named(new QGroupBox(this), "gbOkres");
  auto* periodLayout = new QGridLayout(period);
  edDATAOD = Named(new QDateEdit(period), "edDATAOD");
  edDATADO = Named(new QDateEdit(period), "edDATADO");
  edCzasOD = Named(new QTimeEdit(period), "edCzasOD");
  edCzasDO = Named(new QTimeEdit(period), "edCzasDO");
  for (QDateEdit* d : {edDATAOD, edDATADO}) {
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
  }
  for (QTimeEdit* t : {edCzasOD, edCzasDO}) t->setDisplayFormat(QStringLiteral("HH:mm"));
  periodLayout->addWidget(Named(new QLabel(period), "lbOd"), 0, 0);
  periodLayout->addWidget(edDATAOD, 0, 1);
  periodLayout->addWidget(edCzasOD, 0, 2);
  periodLayout->addWidget(Named(new QLabel(period), "lbDo"), 1, 0);
  periodLayout->addWidget(edDATADO, 1, 1);
  periodLayout->addWidget(edCzasDO, 1, 2);
  layout->addWidget(period);

  auto* schedules = new QHBoxLayout;
  gbHarmonogram = ScheduleBox(this, "gbHarmonogram", rbHarmonWszystkie, rbHarmonWybrany, edHarmon, rbHarmonZaden,
                              "rbHarmonWszystkie", "rbHarmonWybrany", "edHarmon", "rbHarmonZaden");
  gbGodzinowy = ScheduleBox(this, "gbGodzinowy", rbGodzWszystkie, rbGodzWybrany, edHarmonGodz, rbGodzZaden,
                            "rbGodzWszystkie", "rbGodzWybrany", "edHarmonGodz", "rbGodzZaden");
  schedules->addWidget(gbHarmonogram);
  schedules->addWidget(gbGodzinowy);
  layout->addLayout(schedules);

  gbWypozyczenie = Named(new QGroupBox(this), "gbWypozyczenie");
  auto* loanLayout = new QHBoxLayout(gbWypozyczenie);
  cmbWypozyczenia = Named(new QComboBox(gbWypozyczenie), "cmbWypozyczenia");
  cmbWypozyczenia->setMinimumContentsLength(24);
  loanLayout->addWidget(Named(new QLabel(gbWypozyczenie), "lbPunkt"));
  loanLayout->addWidget(cmbWypozyczenia, 1);
  layout->addWidget(gbWypozyczenie);
  gbHarmonogram->setVisible(!loanMode_);
  gbGodzinowy->setVisible(!loanMode_);
  gbWypozyczenie->setVisible(loanMode_);

  page = Named(new QTabWidget(this), "page");
  tsWszyscy = Named(new QWidget(page), "tsWszyscy");
  tsWybrany = Named(new QWidget(page), "tsWybrany");
  page->addTab(tsWszyscy, QString());
  page->addTab(tsWybrany, QString());
  auto* devicesBox = Named(new QGroupBox(tsWszyscy), "gbCzytnik");
  (new QVBoxLayout(tsWszyscy))->addWidget(devicesBox);
  auto* all = new QGridLayout(devicesBox);
  rbWSZYSTKIE = Named(new QRadioButton(devicesBox), "rbWSZYSTKIE");
  rbWYBRANY = Named(new QRadioButton(devicesBox), "rbWYBRANY");
  edCZYTNIKNR = Named(new QSpinBox(devicesBox), "edCZYTNIKNR");
  rbGRUPA = Named(new QRadioButton(devicesBox), "rbGRUPA");
  edGRUPA = Named(new QComboBox(devicesBox), "edGRUPA");
  edCZYTNIKNR->setRange(1, 65000);
  rbWSZYSTKIE->setChecked(true);
  all->addWidget(rbWSZYSTKIE, 0, 0);
  all->addWidget(rbWYBRANY, 1, 0);
  all->addWidget(edCZYTNIKNR, 1, 1);
  all->addWidget(rbGRUPA, 2, 0);
  all->addWidget(edGRUPA, 2, 1);
  auto* person = new QGridLayout(tsWybrany);
  rbWartWybrany = Named(new QRadioButton(tsWybrany), "rbWartWybrany");
  edCZYTNIKNRWybrany = Named(new QSpinBox(tsWybrany), "edCZYTNIKNRWybrany");
  rbWartGrupa = Named(new QRadioButton(tsWybrany), "rbWartGrupa");
  edGrupaWybrany = Named(new QComboBox(tsWybrany), "edGrupaWybrany");
  edCZYTNIKNRWybrany->setRange(1, 60000);
  rbWartGrupa->setChecked(true);
  person->addWidget(rbWartWybrany, 0, 0);
  person->addWidget(edCZYTNIKNRWybrany, 0, 1);
  person->addWidget(rbWartGrupa, 1, 0);
  person->addWidget(edGrupaWybrany, 1, 1);
  auto* personBox = Named(new QGroupBox(tsWybrany), "gbOsoba");
  auto* personLayout = new QHBoxLayout(personBox);
  cmbWartownicy = Named(new QComboBox(personBox), "cmbWartownicy");
  cmbWartownicy->setMinimumContentsLength(24);
  personLayout->addWidget(Named(new QLabel(personBox), "lbOsoba"));
  personLayout->addWidget(cmbWartownicy, 1);
  person->addWidget(personBox, 2, 0, 1, 2);
  layout->addWidget(page);

  auto* buttons = new QHBoxLayout;
  btnOK = Named(new QPushButton(this), "btnOK");
  btnCancel = Named(new QPushButton(this), "btnCancel");
  btnOK->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);

  connect(btnOK, &QPushButton::clicked, this, &TfrmWybierzHarmon::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  for (QRadioButton* r : {rbHarmonWszystkie, rbHarmonWybrany, rbHarmonZaden, rbGodzWszystkie, rbGodzWybrany,
                          rbGodzZaden, rbWSZYSTKIE, rbWYBRANY, rbGRUPA, rbWartWybrany, rbWartGrupa})
    connect(r, &QRadioButton::toggled, this, [this] { UpdateEnabled(); });
  // The start never after the end.
  connect(edDATAOD, &QDateEdit::dateChanged, this, [this](QDate d) {
    if (d > edDATADO->date()) edDATADO->setDate(d);
  });
  connect(edDATADO, &QDateEdit::dateChanged, this, [this](QDate d) {
    if (d < edDATAOD->date()) edDATAOD->setDate(d);
  });
  auto deviceChanged = [this](QSpinBox* number, QComboBox* list) {
    connect(number, &QSpinBox::valueChanged, this, [this, list](int device) {
      if (!filling_) SelectGroupOfDevice(list, device);
    });
  };
  deviceChanged(edCZYTNIKNR, edGRUPA);
  deviceChanged(edCZYTNIKNRWybrany, edGrupaWybrany);
  connect(edGRUPA, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling_) FillLoanPoints();
  });
  connect(edGrupaWybrany, &QComboBox::currentIndexChanged, this, [this] {
    if (filling_) return;
    FillPersons();
    FillLoanPoints();
  });
  connect(page, &QTabWidget::currentChanged, this, [this] {
    if (!filling_) FillLoanPoints();
  });
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged, this,
          &TfrmWybierzHarmon::Retranslate);
  Retranslate();
  UpdateEnabled();
}

void TfrmWybierzHarmon::Retranslate() {
  const platform::lang::Table& table = platform::lang::Table::Get(kTable);
  platform::ui::ApplyWindowTexts(this, table);
  page->setTabText(0, table.Text(QStringLiteral("tsWszyscy.Caption")));
  page->setTabText(1, table.Text(QStringLiteral("tsWybrany.Caption")));
}

void TfrmWybierzHarmon::FormShow() {
  dm->OpenGroupDeviceLists();
  const core::Session* session = core::ProgramSession();
  const core::OptionSettings options = session ? session->settings.options : core::OptionSettings();
  filling_ = true;
  const QDate today = QDate::currentDate();
  edDATADO->setDate(today);
  edDATAOD->setDate(today.addDays(-options.defaultRangeDays));
  edCzasOD->setTime(options.defaultTimeFrom);
  edCzasDO->setTime(options.defaultTimeTo);
  FillGroups(edGRUPA);
  FillGroups(edGrupaWybrany);
  SelectGroupOfDevice(edGRUPA, edCZYTNIKNR->value());
  SelectGroupOfDevice(edGrupaWybrany, edCZYTNIKNRWybrany->value());
  filling_ = false;
  UpdateEnabled();
  FillPersons();
  FillLoanPoints();
}

void TfrmWybierzHarmon::FillGroups(QComboBox* list) {
  list->clear();
  auto q = data::OpenQuery(QStringLiteral("SELECT GRUPA_ID, G_NAZWA FROM GRUPA ORDER BY G_NAZWA"));
  for (q->First(); !q->Eof(); q->Next())
    list->addItem(q->FieldByName(QStringLiteral("G_NAZWA")).AsString(),
                  q->FieldByName(QStringLiteral("GRUPA_ID")).AsInteger());
  list->setCurrentIndex(list->count() > 0 ? 0 : -1);
}

void TfrmWybierzHarmon::SelectGroupOfDevice(QComboBox* list, int device) {
  const QString group = data::SelectValue(
      QStringLiteral("SELECT FIRST 1 GS_GRUPA FROM GRUPA_SZCZ WHERE GS_CZYTNIK = :P0 ORDER BY GRUPSZCZ_ID"), {device},
      nullptr, QStringLiteral("-1"));
  const int index = list->findData(group.toInt());
  if (index >= 0) list->setCurrentIndex(index);
}

QComboBox* TfrmWybierzHarmon::ActiveGroupList() const { return page->currentIndex() == 0 ? edGRUPA : edGrupaWybrany; }

void TfrmWybierzHarmon::FillPersons() {
  cmbWartownicy->clear();
  if (edGrupaWybrany->currentIndex() < 0) return;
  auto q = data::OpenQuery(
      QStringLiteral("SELECT I_NAZWAKARTY, I_KODKARTY FROM INFO WHERE I_WERSJA=999 AND I_GRUPA= :P0 AND "
                     "I_PERSONAL ='T' ORDER BY I_KODKARTY"),
      {edGrupaWybrany->currentData().toInt()});
  for (q->First(); !q->Eof(); q->Next())
    cmbWartownicy->addItem(q->FieldByName(QStringLiteral("I_NAZWAKARTY")).AsString(),
                           q->FieldByName(QStringLiteral("I_KODKARTY")).AsInteger());
  cmbWartownicy->setCurrentIndex(cmbWartownicy->count() > 0 ? 0 : -1);
}

void TfrmWybierzHarmon::FillLoanPoints() {
  if (!loanMode_) return;
  cmbWypozyczenia->clear();
  cmbWypozyczenia->addItem(Text("IDS_19"), -1);
  const QComboBox* groups = ActiveGroupList();
  if (groups->currentIndex() >= 0) {
    auto q = data::OpenQuery(QStringLiteral("SELECT I_NAZWAKARTY, I_KODKARTY FROM INFO WHERE (I_WERSJA=1) AND "
                                            "(I_GRUPA= :P0) AND (I_WYPOZYCZENIOWY ='T') ORDER BY I_KODKARTY"),
                             {groups->currentData().toInt()});
    for (q->First(); !q->Eof(); q->Next())
      cmbWypozyczenia->addItem(q->FieldByName(QStringLiteral("I_NAZWAKARTY")).AsString(),
                               q->FieldByName(QStringLiteral("I_KODKARTY")).AsInteger());
  }
  cmbWypozyczenia->setCurrentIndex(0);
}

void TfrmWybierzHarmon::UpdateEnabled() {
  edHarmon->setEnabled(rbHarmonWybrany->isChecked());
  edHarmonGodz->setEnabled(rbGodzWybrany->isChecked());
  edCZYTNIKNR->setEnabled(rbWYBRANY->isChecked());
  edGRUPA->setEnabled(rbGRUPA->isChecked());
  edCZYTNIKNRWybrany->setEnabled(rbWartWybrany->isChecked());
  edGrupaWybrany->setEnabled(rbWartGrupa->isChecked());
}

reports::ScheduleCheckChoice TfrmWybierzHarmon::Choice() const {
  using reports::DeviceChoice;
  reports::ScheduleCheckChoice c;
  c.loanMode = loanMode_;
  c.patrol = ChoiceOf(rbHarmonWszystkie, rbHarmonZaden);
  c.patrolNumber = edHarmon->value();
  c.hourly = ChoiceOf(rbGodzWszystkie, rbGodzZaden);
  c.hourlyNumber = edHarmonGodz->value();
  c.loanPoint = CarriedCode(cmbWypozyczenia, -1);
  c.forPerson = page->currentIndex() == 1;
  if (c.forPerson) {
    c.devices = rbWartWybrany->isChecked() ? DeviceChoice::One : DeviceChoice::Group;
    c.deviceNumber = edCZYTNIKNRWybrany->value();
    c.personCode = CarriedCode(cmbWartownicy, -1);
  } else {
    c.devices = rbWYBRANY->isChecked() ? DeviceChoice::One : rbGRUPA->isChecked() ? DeviceChoice::Group
                                                                                 : DeviceChoice::All;
    c.deviceNumber = edCZYTNIKNR->value();
  }
  c.groupId = CarriedCode(ActiveGroupList(), 0);
  c.from = QDateTime(edDATAOD->date(), edCzasOD->time());
  c.to = QDateTime(edDATADO->date(), edCzasDO->time());
  return c;
}

QString TfrmWybierzHarmon::TargetText() const {
  const reports::ScheduleCheckChoice c = Choice();
  switch (c.devices) {
    case reports::DeviceChoice::One:
      return Text("IDS_26").replace(QLatin1String("%d"), QString::number(c.deviceNumber));
    case reports::DeviceChoice::Group:
      return Text("IDS_27").replace(QLatin1String("%s"), ActiveGroupList()->currentText());
    case reports::DeviceChoice::All:
      break;
  }
  return Text("IDS_25");
}

QString TfrmWybierzHarmon::PersonText() const {
  return page->currentIndex() == 1 ? Text("IDS_24") + cmbWartownicy->currentText() : QString();
}

void TfrmWybierzHarmon::btnOKClick() {
  if (!loanMode_ && rbHarmonZaden->isChecked() && rbGodzZaden->isChecked()) {
    core::ShowWarning(Text("IDS_12"), this);
    return;
  }
  if (page->currentIndex() == 0 && rbGRUPA->isChecked() &&
      (edGRUPA->currentIndex() < 0 || edGRUPA->findText(edGRUPA->currentText()) < 0)) {
    platform::ui::ShowMessage(this, windowTitle(), Text("IDS_5"), platform::ui::Icon::Information,
                              platform::ui::Buttons::Ok);
    return;
  }
  if (page->currentIndex() == 1 && cmbWartownicy->currentIndex() < 0) {
    core::ShowWarning(Text("IDS_13"), this);
    return;
  }
  Tdm::Dataset& period = dm->tbZakres;
  period.Close();
  period.Open();
  period.Append();
  period.FieldByName(QStringLiteral("zakresOD")).SetValue(edDATAOD->date());
  period.FieldByName(QStringLiteral("zakresDO")).SetValue(edDATADO->date());
  period.FieldByName(QStringLiteral("czasOd")).SetValue(edCzasOD->time());
  period.FieldByName(QStringLiteral("czasDo")).SetValue(edCzasDO->time());
  period.Post();
  accept();
}

void TfrmWybierzHarmon::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return btnOKClick();
  QDialog::keyPressEvent(event);
}

bool ShowScheduleCheckDialog(QWidget* owner, bool loanMode, ScheduleCheckDialogResult& result) {
  TfrmWybierzHarmon dialog(owner, loanMode);
  dialog.FormShow();
  if (platform::ui::ExecDialog(&dialog) != QDialog::Accepted) return false;
  const reports::ScheduleCheckChoice choice = dialog.Choice();
  ScheduleCheckDialogResult r;
  r.check = reports::ScheduleCheckSql(choice);
  r.personText = dialog.PersonText();
  r.targetText = dialog.TargetText();
  reports::ReportState& state = reports::ProgramReportState();
  state.checkPersonCode = choice.forPerson ? choice.personCode : -1;
  state.checkPersonName = choice.forPerson ? dialog.cmbWartownicy->currentText() : QString();
  if (!loanMode) {
    state.reportRounds = choice.patrol != reports::ScheduleChoice::None;
    state.reportHourly = choice.hourly != reports::ScheduleChoice::None;
  }
  result = r;
  return true;
}
