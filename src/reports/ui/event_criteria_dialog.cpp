/*
 * Builds the criteria form and keeps its lists in step with the choices: a device number selects
 * that device's group, and a group change refills the person list or the list of points.
 * ShowForReport records the report kind in FReportKind, which FillPointList reads on every refill,
 * and FormShow then resets the controls before the modal run. While FormShow sets values, filling_
 * is true, so the change handlers skip their queries and the lists are filled once at the end. On
 * OK, btOKClick either refuses an incomplete choice or stores Criteria() in the program's report
 * state and accepts.
 */
#include "reports/ui/event_criteria_dialog.h"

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
#include "data/current_group.h"
#include "data/dm.h"
#include "data/sql_helpers.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_texts.h"
#include "reports/report_state.h"

TformKTCZYTNIK* formKTCZYTNIK = nullptr;

namespace {

const char* kTable = "event_criteria_dialog";

// Looks up a text of this dialog's language table by key, e.g. "IDS_7" for a refusal.
QString Text(const char* key) { return platform::lang::Table::Get(kTable).Text(QString::fromLatin1(key)); }

template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// Returns the item data of the list's current item, which the fill methods set to a group id or a
// card code; nullopt when no item is selected, as after a query with no rows.
std::optional<int> CarriedCode(const QComboBox* list) {
  if (list->currentIndex() < 0) return std::nullopt;
  return list->currentData().toInt();
}

}  // namespace

TformKTCZYTNIK::TformKTCZYTNIK(QWidget* parent) : QDialog(parent) {
  setObjectName("formKTCZYTNIK");
  setProperty(platform::ui::kOwnTextTableProperty, true);
  auto* layout = new QVBoxLayout(this);

  gbIncydent = Named(new QGroupBox(this), "gbIncydent");
  auto* pointLayout = new QHBoxLayout(gbIncydent);
  rbIncydentWszystkie = Named(new QRadioButton(gbIncydent), "rbIncydentWszystkie");
  rbIncydentWybrany = Named(new QRadioButton(gbIncydent), "rbIncydentWybrany");
  edIncydent = Named(new QComboBox(gbIncydent), "edIncydent");
  edIncydent->setMinimumContentsLength(24);
  rbIncydentWszystkie->setChecked(true);
  pointLayout->addWidget(rbIncydentWszystkie);
  pointLayout->addWidget(rbIncydentWybrany);
  pointLayout->addWidget(edIncydent, 1);
  layout->addWidget(gbIncydent);

  page = Named(new QTabWidget(this), "page");
  tsWszyscy = Named(new QWidget(page), "tsWszyscy");
  tsWybrany = Named(new QWidget(page), "tsWybrany");
  page->addTab(tsWszyscy, QString());
  page->addTab(tsWybrany, QString());
  auto* all = new QGridLayout(tsWszyscy);
  rbWSZYSTKIE = Named(new QRadioButton(tsWszyscy), "rbWSZYSTKIE");
  rbWYBRANY = Named(new QRadioButton(tsWszyscy), "rbWYBRANY");
  edCZYTNIKNR = Named(new QSpinBox(tsWszyscy), "edCZYTNIKNR");
  rbGRUPA = Named(new QRadioButton(tsWszyscy), "rbGRUPA");
  edGRUPA = Named(new QComboBox(tsWszyscy), "edGRUPA");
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
  cmbWartownicy = Named(new QComboBox(tsWybrany), "cmbWartownicy");
  rbWartGrupa->setChecked(true);
  person->addWidget(rbWartWybrany, 0, 0);
  person->addWidget(edCZYTNIKNRWybrany, 0, 1);
  person->addWidget(rbWartGrupa, 1, 0);
  person->addWidget(edGrupaWybrany, 1, 1);
  person->addWidget(Named(new QLabel(tsWybrany), "lbOsoba"), 2, 0);
  person->addWidget(cmbWartownicy, 2, 1);
  // Both device numbers accept 1 through 64000.
  for (QSpinBox* number : {edCZYTNIKNR, edCZYTNIKNRWybrany}) number->setRange(1, 64000);
  layout->addWidget(page);

  auto* period = new QGridLayout;
  edDATAOD = Named(new QDateEdit(this), "edDATAOD");
  edDATADO = Named(new QDateEdit(this), "edDATADO");
  edCzasOD = Named(new QTimeEdit(this), "edCzasOD");
  edCzasDO = Named(new QTimeEdit(this), "edCzasDO");
  for (QDateEdit* d : {edDATAOD, edDATADO}) d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  for (QTimeEdit* t : {edCzasOD, edCzasDO}) t->setDisplayFormat(QStringLiteral("HH:mm"));
  period->addWidget(Named(new QLabel(this), "lbOd"), 0, 0);
  period->addWidget(edDATAOD, 0, 1);
  period->addWidget(edCzasOD, 0, 2);
  period->addWidget(Named(new QLabel(this), "lbDo"), 1, 0);
  period->addWidget(edDATADO, 1, 1);
  period->addWidget(edCzasDO, 1, 2);
  layout->addLayout(period);

  auto* buttons = new QHBoxLayout;
  btOK = Named(new QPushButton(this), "btOK");
  btANULUJ = Named(new QPushButton(this), "btANULUJ");
  btOK->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(btOK);
  buttons->addWidget(btANULUJ);
  layout->addLayout(buttons);

  connect(btOK, &QPushButton::clicked, this, &TformKTCZYTNIK::btOKClick);
  connect(btANULUJ, &QPushButton::clicked, this, &QDialog::reject);
  for (QRadioButton* r : {rbIncydentWszystkie, rbIncydentWybrany, rbWSZYSTKIE, rbWYBRANY, rbGRUPA, rbWartWybrany,
                          rbWartGrupa})
    connect(r, &QRadioButton::toggled, this, [this] { UpdateEnabled(); });
  // For each device number and its group list, a new number selects the group the device belongs
  // to and refills the points for the active tab's group; skipped while FormShow fills the
  // controls.
  auto deviceChanged = [this](QSpinBox* number, QComboBox* list) {
    connect(number, &QSpinBox::valueChanged, this, [this, list](int device) {
      if (filling_) return;
      SelectGroupOfDevice(list, device);
      FillPointList(FReportKind, ActiveGroupId());
    });
  };
  deviceChanged(edCZYTNIKNR, edGRUPA);
  deviceChanged(edCZYTNIKNRWybrany, edGrupaWybrany);
  // The first tab's group list refills only the points; the person list follows the second tab's
  // group.
  connect(edGRUPA, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling_) FillPointList(FReportKind, ActiveGroupId());
  });
  auto personGroupChanged = [this] {
    if (filling_) return;
    FillPersons();
    FillPointList(FReportKind, ActiveGroupId());
  };
  connect(edGrupaWybrany, &QComboBox::currentIndexChanged, this, personGroupChanged);
  // Switching to the second tab refills the persons and points for its group, since they may have
  // been filled for the first tab's group.
  connect(page, &QTabWidget::currentChanged, this, [this, personGroupChanged](int index) {
    if (index == 1) personGroupChanged();
  });
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged, this,
          &TformKTCZYTNIK::Retranslate);
  Retranslate();
  UpdateEnabled();
}

void TformKTCZYTNIK::Retranslate() {
  const platform::lang::Table& table = platform::lang::Table::Get(kTable);
  platform::ui::ApplyWindowTexts(this, table);
  // The tab captions come from the table under their own keys.
  page->setTabText(0, table.Text(QStringLiteral("tsWszyscy.Caption")));
  page->setTabText(1, table.Text(QStringLiteral("tsWybrany.Caption")));
}

int TformKTCZYTNIK::ShowForReport(reports::ReportKind kind) {
  // FReportKind must be set before FormShow, which fills the point list for it.
  FReportKind = kind;
  FormShow();
  return platform::ui::ExecDialog(this);
}

void TformKTCZYTNIK::FormShow() {
  const core::Session* session = core::ProgramSession();
  // Without a session, default-constructed options give the period, the times and the device
  // number.
  const core::OptionSettings options = session ? session->settings.options : core::OptionSettings();
  filling_ = true;
  const QDate today = QDate::currentDate();
  edDATADO->setDate(today);
  // The period ends today and starts defaultRangeDays earlier; with 7 it starts a week back.
  edDATAOD->setDate(today.addDays(-options.defaultRangeDays));
  edCzasOD->setTime(options.defaultTimeFrom);
  edCzasDO->setTime(options.defaultTimeTo);
  edCZYTNIKNR->setValue(options.defaultDeviceNumber);
  FillGroups(edGRUPA);
  FillGroups(edGrupaWybrany);
  page->setCurrentIndex(0);
  SelectGroupOfDevice(edGRUPA, edCZYTNIKNR->value());
  SelectGroupOfDevice(edGrupaWybrany, edCZYTNIKNRWybrany->value());
  // The handlers are live again before the person and point lists are filled once, here with the
  // program's current group rather than a list's selection.
  filling_ = false;
  FillPersons();
  FillPointList(FReportKind, data::GetCurrentGroup());
  UpdateEnabled();
}

void TformKTCZYTNIK::FillGroups(QComboBox* list) {
  list->clear();
  auto q = data::OpenQuery(QStringLiteral("SELECT GRUPA_ID, G_NAZWA FROM GRUPA ORDER BY G_NAZWA"));
  for (q->First(); !q->Eof(); q->Next())
    list->addItem(q->FieldByName(QStringLiteral("G_NAZWA")).AsString(),
                  q->FieldByName(QStringLiteral("GRUPA_ID")).AsInteger());
  // Selects the first group, or none when the table has no groups.
  list->setCurrentIndex(list->count() > 0 ? 0 : -1);
}

void TformKTCZYTNIK::SelectGroupOfDevice(QComboBox* list, int device) {
  // A device without a row in GRUPA_SZCZ yields the default "-1"; when no item carries that id,
  // findData gives -1 and the list keeps its selection.
  const QString group = data::SelectValue(QStringLiteral("SELECT GS_GRUPA FROM GRUPA_SZCZ WHERE GS_CZYTNIK = :P0"),
                                          {device}, nullptr, QStringLiteral("-1"));
  const int index = list->findData(group.toInt());
  if (index >= 0) list->setCurrentIndex(index);
}

int TformKTCZYTNIK::ActiveGroupId() const {
  // Page 0 is the all-devices tab and page 1 the person tab, each with its own group list; an
  // empty list yields group 0.
  const QComboBox* list = page->currentIndex() == 0 ? edGRUPA : edGrupaWybrany;
  return CarriedCode(list).value_or(0);
}

void TformKTCZYTNIK::FillPersons() {
  cmbWartownicy->clear();
  // Nothing is listed while edGRUPA has no selection, e.g. when GRUPA has no rows.
  if (edGRUPA->currentIndex() < 0) return;
  Tdm::Dataset& q = dm->tbRAPORTPERSONAL;
  q.Close();
  q.SetSql(QStringLiteral("SELECT * FROM INFO WHERE I_WERSJA=999 AND I_GRUPA= :P0 AND I_PERSONAL ='T'"));
  // The persons are the group's version-999 INFO rows marked as personnel; each item carries its
  // card code.
  data::SetQueryParams(q, {ActiveGroupId()});
  q.Open();
  for (q.First(); !q.Eof(); q.Next())
    cmbWartownicy->addItem(q.FieldByName(QStringLiteral("I_NAZWAKARTY")).AsString(),
                           q.FieldByName(QStringLiteral("I_KODKARTY")).AsInteger());
  cmbWartownicy->setCurrentIndex(cmbWartownicy->count() > 0 ? 0 : -1);
}

void TformKTCZYTNIK::FillPointList(reports::ReportKind kind, int group) {
  using reports::ReportKind;
  // Indexed by the kind's integer value, so the kind must convert to 0 through 4.
  static const char* const captions[] = {"IDS_45", "IDS_46", "IDS_47", "IDS_48", "IDS_49"};
  gbIncydent->setTitle(Text(captions[static_cast<int>(kind)]));
  edIncydent->clear();
  // The group's type selects the version-0 rows that the Points and SystemEvents lists draw on.
  const int type = data::GroupTypeOfMode(data::ReadGroupMode(group));
  const QString frame = QStringLiteral("SELECT * FROM INFO WHERE %1 ORDER BY I_KODKARTY");
  QString sql;
  QVariant p0 = group;
  bool withCode = true;
  switch (kind) {
    case ReportKind::Points:
      // Points: the version-0 rows with codes up to 20 under the group's type, formatted in as a
      // number, plus the group's own version-999 rows with codes above 20; :P0 binds the group.
      sql = frame.arg(QStringLiteral("((I_GRUPA= %1)  AND (I_WERSJA = 0) AND (I_KODKARTY <= 20)) OR (I_GRUPA= :P0 AND "
                                     "I_WERSJA=999 AND I_KODKARTY > 20)")
                          .arg(type));
      break;
    case ReportKind::Incidents:
      // Incidents and lending show names without the code prefix; DISTINCT keeps one item per name
      // and code pair.
      sql = QStringLiteral("SELECT DISTINCT I_NAZWAKARTY, I_KODKARTY FROM INFO WHERE I_WERSJA=999 AND I_GRUPA= :P0 AND "
                           "I_INCYDENT ='T'");
      withCode = false;
      break;
    case ReportKind::Lending:
      sql = QStringLiteral("SELECT * FROM INFO WHERE I_WERSJA=999 AND I_GRUPA= :P0 AND I_WYPOZYCZENIOWY ='T'");
      withCode = false;
      break;
    case ReportKind::SystemEvents:
      sql = frame.arg(QStringLiteral("(I_GRUPA= :P0)  AND (I_WERSJA = 0) AND (I_KODKARTY <= 20)"));
      // System events take their rows under the group type, so :P0 binds the type instead of the
      // group.
      p0 = type;
      break;
    case ReportKind::Checkpoints:
      // Checkpoints list the group's own rows with codes above 31.
      sql = frame.arg(QStringLiteral("I_GRUPA= :P0  AND I_WERSJA=999 AND I_KODKARTY > 31"));
      break;
  }
  auto q = data::OpenQuery(sql, {p0});
  for (q->First(); !q->Eof(); q->Next()) {
    const int code = q->FieldByName(QStringLiteral("I_KODKARTY")).AsInteger();
    const QString name = q->FieldByName(QStringLiteral("I_NAZWAKARTY")).AsString();
    // With the code shown, code 5 named "Alarm" appears as "5 Alarm"; the item data is the code
    // either way, and Criteria reads it back as pointCode.
    edIncydent->addItem(withCode ? QString::number(code) + u' ' + name : name, code);
  }
  edIncydent->setCurrentIndex(edIncydent->count() > 0 ? 0 : -1);
}

void TformKTCZYTNIK::UpdateEnabled() {
  edCZYTNIKNR->setEnabled(rbWYBRANY->isChecked());
  edGRUPA->setEnabled(rbGRUPA->isChecked());
  edCZYTNIKNRWybrany->setEnabled(rbWartWybrany->isChecked());
  // The person's group list stays enabled whenever the choice is not by device number.
  edGrupaWybrany->setEnabled(!rbWartWybrany->isChecked());
  edIncydent->setEnabled(rbIncydentWybrany->isChecked());
}

reports::EventCriteria TformKTCZYTNIK::Criteria() const {
  reports::EventCriteria c;
  c.kind = FReportKind;
  // Every control is read whichever tab is shown; forAll tells the report which tab's choices
  // apply.
  c.forAll = page->currentIndex() == 0;
  // One device when rbWYBRANY is checked, a group when rbGRUPA is, otherwise all devices.
  c.devices = rbWYBRANY->isChecked() ? reports::DeviceChoice::One
              : rbGRUPA->isChecked() ? reports::DeviceChoice::Group
                                     : reports::DeviceChoice::All;
  c.deviceNumber = edCZYTNIKNR->value();
  c.groupId = CarriedCode(edGRUPA);
  c.groupName = edGRUPA->currentText();
  c.personByDevice = rbWartWybrany->isChecked();
  c.personDeviceNumber = edCZYTNIKNRWybrany->value();
  c.personGroupId = CarriedCode(edGrupaWybrany);
  c.personGroupName = edGrupaWybrany->currentText();
  c.personCode = CarriedCode(cmbWartownicy);
  c.personName = cmbWartownicy->currentText();
  c.pointChosen = rbIncydentWybrany->isChecked();
  c.pointCode = CarriedCode(edIncydent);
  c.dateFrom = edDATAOD->date();
  c.dateTo = edDATADO->date();
  c.timeFrom = edCzasOD->time();
  c.timeTo = edCzasDO->time();
  return c;
}

void TformKTCZYTNIK::btOKClick() {
  using reports::ReportKind;
  const bool noPoint = rbIncydentWybrany->isChecked() && edIncydent->currentIndex() < 0;
  const char* refusal = nullptr;
  // The person tab without a person is refused first; only then a chosen point with an empty point
  // list, whose message depends on the report kind.
  if (page->currentIndex() == 1 && cmbWartownicy->currentIndex() < 0)
    refusal = "IDS_7";
  else if (noPoint)
    refusal = FReportKind == ReportKind::Incidents ? "IDS_8" : FReportKind == ReportKind::Lending ? "IDS_9" : "IDS_10";
  if (refusal) {
    core::ShowWarning(Text(refusal), this);
    return;
  }
  // The choice is stored before accept, so it is in place when the modal run returns Accepted.
  reports::ProgramReportState().criteria = Criteria();
  accept();
}

void TformKTCZYTNIK::keyPressEvent(QKeyEvent* event) {
  // Keys other than Return and Enter keep the dialog's handling.
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return QDialog::keyPressEvent(event);
  QWidget* from = focusWidget();
  // On a button the dialog's own handling runs, so Enter presses the focused or the default
  // button.
  if (qobject_cast<QPushButton*>(from)) return QDialog::keyPressEvent(event);
  // Enter moves on instead of confirming; on a device radio to what it enables.
  if (from == rbWSZYSTKIE) return edDATAOD->setFocus();
  if (from == rbWYBRANY) return edCZYTNIKNR->setFocus();
  if (from == rbGRUPA) return edGRUPA->setFocus();
  if (from == rbWartWybrany) return edCZYTNIKNRWybrany->setFocus();
  if (from == rbWartGrupa) return edGrupaWybrany->setFocus();
  // Enter on the point radios does nothing.
  if (from == rbIncydentWszystkie || from == rbIncydentWybrany) return;
  // Anywhere else Enter moves the focus to the next control.
  focusNextChild();
}
