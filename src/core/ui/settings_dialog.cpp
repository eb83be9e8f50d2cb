#include "core/ui/settings_dialog.h"

#include <QButtonGroup>
#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/application.h"
#include "core/ui/color_choice.h"
#include "data/dm.h"
#include "core/ui/login_dialog.h"
#include "core/ui/main_window.h"
#include "core/message_boxes.h"
#include "platform/ui/window_texts.h"
#include "platform/dataset/database.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "platform/ini/ini_file.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_placement.h"

TformKONFIG* formKONFIG = nullptr;

namespace {

const char* kTable = "settings_dialog";

const platform::lang::Table& Texts() { return platform::lang::Table::Get(QString::fromLatin1(kTable)); }

const char* const kCharSets[] = {"WIN1250", "WIN1251", "WIN1252", "WIN1253", "WIN1254", "ASCII",
                                 "CYRL",    "UNICODE_FFS", "DOS850", "DOS852", "DOS857", "DOS860",
                                 "DOS861",  "DOS863",  "DOS865",  "DOS866"};

template <typename T>
T* Named(QWidget* parent, const char* name) {
  auto* widget = new T(parent);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QLabel* LabelFor(QWidget* parent, const char* name, QWidget* buddy) {
  auto* label = Named<QLabel>(parent, name);
  if (buddy) label->setBuddy(buddy);
  return label;
}

QWidget* WithButton(QWidget* parent, QWidget* field, QToolButton* button) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(field, 1);
  layout->addWidget(button);
  button->setText(QStringLiteral("..."));
  return row;
}

QString WithTrailingSlash(QString folder) {
  if (!folder.isEmpty() && !folder.endsWith(u'/')) folder += u'/';
  return folder;
}

}  // namespace

// --- RadioGroup ----------------------------------------------------------

RadioGroup::RadioGroup(const QString& itemPrefix, int items, QWidget* parent) : QGroupBox(parent) {
  group_ = new QButtonGroup(this);
  auto* layout = new QVBoxLayout(this);
  for (int i = 0; i < items; ++i) {
    auto* button = new QRadioButton(this);
    button->setObjectName(itemPrefix + QString::number(i));
    group_->addButton(button, i);
    layout->addWidget(button);
  }
  layout->addStretch();
  connect(group_, &QButtonGroup::idClicked, this, &RadioGroup::ItemClicked);
}

int RadioGroup::ItemIndex() const { return group_->checkedId(); }

void RadioGroup::SetItemIndex(int index) {
  if (QAbstractButton* button = group_->button(index)) button->setChecked(true);
}

QRadioButton* RadioGroup::Item(int index) const { return static_cast<QRadioButton*>(group_->button(index)); }

// --- TformKONFIG -----------------------------------------------------------

TformKONFIG::TformKONFIG(core::Session& session, QWidget* parent) : QDialog(parent), session_(session) {
  setObjectName("formKONFIG");
  setModal(true);
  // Its texts come from its own table, not from its owner's.
  setProperty(platform::ui::kOwnTextTableProperty, true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  PageControl1 = Named<QTabWidget>(this, "PageControl1");
  PageControl1->addTab(BuildProgramPage(), QString());
  PageControl1->addTab(BuildDatabasePage(), QString());
  PageControl1->addTab(BuildReportsPage(), QString());
  PageControl1->addTab(BuildDevicePage(), QString());
  PageControl1->addTab(BuildLanguagePage(), QString());

  btOK = Named<QPushButton>(this, "btOK");
  btOK->setDefault(true);
  btANULUJ = Named<QPushButton>(this, "btANULUJ");
  btANULUJ->setAutoDefault(false);
  connect(btOK, &QPushButton::clicked, this, &TformKONFIG::btOKClick);
  connect(btANULUJ, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btOK);
  buttons->addWidget(btANULUJ);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1, 1);
  layout->addLayout(buttons);

  FitEveryLanguage();
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged, this,
          &TformKONFIG::Retranslate);

  // Creation: the settings dialog's keys from the settings file.
  const QString appDir = core::ProgramFolder();
  const platform::ini::IniFile ini(core::SettingsFilePath(appDir));
  LoadOptions(core::LoadOptionSettings(ini, appDir));
}

QWidget* TformKONFIG::BuildProgramPage() {
  auto* page = Named<QWidget>(this, "TabSheet1");
  edNrUrzadz = Named<QComboBox>(page, "edNrUrzadz");
  edNrUrzadz->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
  cbMAZOWIA = Named<QCheckBox>(page, "cbMAZOWIA");
  DEkatalog = Named<QLineEdit>(page, "DEkatalog");
  btKATALOG = Named<QToolButton>(page, "btKATALOG");
  Label1 = LabelFor(page, "Label1", edNrUrzadz);
  Label2 = LabelFor(page, "Label2", DEkatalog);

  auto* form = new QFormLayout(page);
  form->addRow(Label1, edNrUrzadz);
  form->addRow(QString(), cbMAZOWIA);
  form->addRow(Label2, WithButton(page, DEkatalog, btKATALOG));

  connect(edNrUrzadz, &QComboBox::activated, this, &TformKONFIG::DeviceNumberChosen);
  connect(edNrUrzadz, &QComboBox::currentIndexChanged, this, &TformKONFIG::MirrorOptions);
  connect(cbMAZOWIA, &QCheckBox::toggled, this, &TformKONFIG::MirrorOptions);
  connect(DEkatalog, &QLineEdit::textChanged, this, &TformKONFIG::MirrorOptions);
  connect(btKATALOG, &QToolButton::clicked, this, &TformKONFIG::ChooseExportFolder);
  return page;
}

QWidget* TformKONFIG::BuildDatabasePage() {
  auto* page = Named<QWidget>(this, "TabSheet2");
  rbLOKALNA = Named<QRadioButton>(page, "rbLOKALNA");
  rbZDALNA = Named<QRadioButton>(page, "rbZDALNA");
  edSERWER = Named<QLineEdit>(page, "edSERWER");
  edBAZA = Named<QLineEdit>(page, "edBAZA");
  btBAZA = Named<QToolButton>(page, "btBAZA");
  edUSER = Named<QLineEdit>(page, "edUSER");
  edPASS = Named<QLineEdit>(page, "edPASS");
  core::MaskWithAsterisks(edPASS);
  edCHARSET = Named<QComboBox>(page, "edCHARSET");
  edCHARSET->setEditable(true);
  for (const char* name : kCharSets) edCHARSET->addItem(QString::fromLatin1(name));
  edCHARSET->hide();
  lblZMIANA = Named<QLabel>(page, "lblZMIANA");
  lblZMIANA->setText(QStringLiteral("N"));
  lblZMIANA->hide();
  Label3 = LabelFor(page, "Label3", edSERWER);
  Label4 = LabelFor(page, "Label4", edBAZA);
  Label5 = LabelFor(page, "Label5", edUSER);
  Label6 = LabelFor(page, "Label6", edPASS);

  auto* kinds = new QHBoxLayout;
  kinds->addWidget(rbLOKALNA);
  kinds->addWidget(rbZDALNA);
  kinds->addStretch();
  auto* form = new QFormLayout(page);
  form->addRow(kinds);
  form->addRow(Label3, edSERWER);
  form->addRow(Label4, WithButton(page, edBAZA, btBAZA));
  form->addRow(Label5, edUSER);
  form->addRow(Label6, edPASS);

  for (QLineEdit* edit : {edSERWER, edBAZA, edUSER, edPASS})
    connect(edit, &QLineEdit::textChanged, this, &TformKONFIG::MarkConnectionEdited);
  connect(edCHARSET, &QComboBox::currentTextChanged, this, &TformKONFIG::MarkConnectionEdited);
  connect(rbLOKALNA, &QRadioButton::toggled, this, &TformKONFIG::ServerKindChanged);
  connect(btBAZA, &QToolButton::clicked, this, &TformKONFIG::ChooseDatabaseFile);
  rbLOKALNA->setChecked(true);
  return page;
}

QWidget* TformKONFIG::BuildReportsPage() {
  auto* page = Named<QWidget>(this, "TabSheet3");
  edZAKRES = Named<QSpinBox>(page, "edZAKRES");
  edZAKRES->setRange(1, 365);
  edDEFCZYTNIK = Named<QSpinBox>(page, "edDEFCZYTNIK");
  edDEFCZYTNIK->setRange(1, 100);
  gbGODZINY = Named<QGroupBox>(page, "gbGODZINY");
  edCZASOD = Named<QTimeEdit>(gbGODZINY, "edCZASOD");
  edCZASDO = Named<QTimeEdit>(gbGODZINY, "edCZASDO");
  for (QTimeEdit* edit : {edCZASOD, edCZASDO}) edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  Label9 = LabelFor(gbGODZINY, "Label9", edCZASOD);
  Label10 = LabelFor(gbGODZINY, "Label10", edCZASDO);
  auto* hours = new QHBoxLayout(gbGODZINY);
  hours->addWidget(Label9);
  hours->addWidget(edCZASOD);
  hours->addSpacing(12);
  hours->addWidget(Label10);
  hours->addWidget(edCZASDO);
  hours->addStretch();

  edKOLORSYS = Named<ColorChoice>(page, "edKOLORSYS");
  edKolorImport = Named<ColorChoice>(page, "edKolorImport");
  edKOLORPERS = Named<ColorChoice>(page, "edKOLORPERS");
  edKOLOROBCH = Named<ColorChoice>(page, "edKOLOROBCH");
  edKOLORINI = Named<ColorChoice>(page, "edKOLORINI");
  edKolorWypozyczen = Named<ColorChoice>(page, "edKolorWypozyczen");
  edKolorIncydent = Named<ColorChoice>(page, "edKolorIncydent");
  Label7 = LabelFor(page, "Label7", edZAKRES);
  Label8 = LabelFor(page, "Label8", edDEFCZYTNIK);
  Label11 = LabelFor(page, "Label11", edKOLORSYS);
  Label12 = LabelFor(page, "Label12", edKolorImport);
  Label13 = LabelFor(page, "Label13", edKOLORPERS);
  Label14 = LabelFor(page, "Label14", edKOLOROBCH);
  Label15 = LabelFor(page, "Label15", edKOLORINI);
  Label16 = LabelFor(page, "Label16", edKolorWypozyczen);
  Label17 = LabelFor(page, "Label17", edKolorIncydent);

  auto* grid = new QGridLayout(page);
  grid->addWidget(Label7, 0, 0);
  grid->addWidget(edZAKRES, 0, 1);
  grid->addWidget(Label8, 1, 0);
  grid->addWidget(edDEFCZYTNIK, 1, 1);
  grid->addWidget(gbGODZINY, 2, 0, 1, 4);
  const std::pair<QLabel*, ColorChoice*> colors[] = {
      {Label11, edKOLORSYS},  {Label12, edKolorImport},     {Label13, edKOLORPERS}, {Label14, edKOLOROBCH},
      {Label15, edKOLORINI}, {Label16, edKolorWypozyczen}, {Label17, edKolorIncydent}};
  int row = 3;
  int column = 0;
  for (const auto& [label, choice] : colors) {
    grid->addWidget(label, row, column);
    grid->addWidget(choice, row, column + 1);
    connect(choice, &ColorChoice::ColorNameChanged, this, &TformKONFIG::MirrorOptions);
    column = column == 0 ? 2 : 0;
    if (column == 0) ++row;
  }
  grid->setRowStretch(row + 1, 1);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);

  for (QSpinBox* spin : {edZAKRES, edDEFCZYTNIK})
    connect(spin, &QSpinBox::valueChanged, this, &TformKONFIG::MirrorOptions);
  for (QTimeEdit* edit : {edCZASOD, edCZASDO}) connect(edit, &QTimeEdit::timeChanged, this, &TformKONFIG::MirrorOptions);
  return page;
}

QWidget* TformKONFIG::BuildDevicePage() {
  auto* page = Named<QWidget>(this, "TabSheet4");
  edRoznica = Named<QSpinBox>(page, "edRoznica");
  edRoznica->setRange(0, 100);
  Label18 = LabelFor(page, "Label18", edRoznica);
  Label19 = LabelFor(page, "Label19", nullptr);
  auto* row = new QHBoxLayout;
  row->addWidget(Label18);
  row->addWidget(edRoznica);
  row->addWidget(Label19);
  row->addStretch();
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(row);
  layout->addStretch();
  connect(edRoznica, &QSpinBox::valueChanged, this, &TformKONFIG::MirrorOptions);
  return page;
}

QWidget* TformKONFIG::BuildLanguagePage() {
  auto* page = Named<QWidget>(this, "TabSheet5");
  gbLang = new RadioGroup(QStringLiteral("gbLangItem"), platform::lang::kLanguageCount, page);
  gbLang->setObjectName("gbLang");
  gbLang->SetItemIndex(0);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(gbLang);
  layout->addStretch();
  connect(gbLang, &RadioGroup::ItemClicked, this, &TformKONFIG::LanguageClicked);
  return page;
}

void TformKONFIG::Retranslate() { ApplyTexts(platform::lang::Dispatcher::Instance().ActiveLanguage()); }

void TformKONFIG::ApplyTexts(platform::lang::Language language) {
  platform::ui::ApplyWindowTexts(this, Texts(), language);
  for (int i = 0; i < PageControl1->count(); ++i) PageControl1->setTabText(i, PageControl1->widget(i)->windowTitle());
  for (ColorChoice* choice : findChildren<ColorChoice*>()) choice->Retranslate(language);
}

void TformKONFIG::FitEveryLanguage() {
  // The language is switched on the dialog's own page while it is open: one
  // size, that of its longest language, keeps it from jumping.
  ensurePolished();
  QSize largest;
  for (int number = 1; number <= platform::lang::kLanguageCount; ++number) {
    ApplyTexts(platform::lang::LanguageFromNumber(number));
    // Controls not shown yet keep the sizes their layouts remember: measure
    // every one afresh.
    for (QWidget* control : findChildren<QWidget*>()) control->updateGeometry();
    for (QLayout* inner : findChildren<QLayout*>()) inner->invalidate();
    layout()->activate();
    largest = largest.expandedTo(sizeHint());
  }
  Retranslate();
  // Set anew, so that the layout keeps it as the dialog's own minimum
  // (a minimum equal to the one the layout set would not count as given).
  setMinimumSize(QSize());
  setMinimumSize(largest);
  resize(largest);
}

// --- the settings ---------------------------------------------------------------

core::OptionSettings TformKONFIG::Options() const {
  core::OptionSettings s;
  s.languageItem = std::max(0, gbLang->ItemIndex());
  s.exportFolder = DEkatalog->text();
  s.defaultRangeDays = edZAKRES->value();
  s.defaultDeviceNumber = edDEFCZYTNIK->value();
  s.defaultTimeFrom = edCZASOD->time();
  s.defaultTimeTo = edCZASDO->time();
  s.colorImport = edKolorImport->ColorName();
  s.colorSystem = edKOLORSYS->ColorName();
  s.colorRound = edKOLOROBCH->ColorName();
  s.colorInitiating = edKOLORINI->ColorName();
  s.colorPersonal = edKOLORPERS->ColorName();
  s.colorLoan = edKolorWypozyczen->ColorName();
  s.colorIncident = edKolorIncydent->ColorName();
  s.mazoviaConversion = cbMAZOWIA->isChecked();
  s.deviceAddress = DeviceNumber();
  s.clockDifference = ClockDifference();
  return s;
}

void TformKONFIG::LoadOptions(const core::OptionSettings& s) {
  loading_ = true;
  DEkatalog->setText(s.exportFolder);
  edZAKRES->setValue(s.defaultRangeDays);
  edDEFCZYTNIK->setValue(s.defaultDeviceNumber);
  edCZASOD->setTime(s.defaultTimeFrom);
  edCZASDO->setTime(s.defaultTimeTo);
  edKOLORSYS->SetColorName(s.colorSystem);
  edKolorImport->SetColorName(s.colorImport);
  edKOLORPERS->SetColorName(s.colorPersonal);
  edKOLOROBCH->SetColorName(s.colorRound);
  edKOLORINI->SetColorName(s.colorInitiating);
  edKolorWypozyczen->SetColorName(s.colorLoan);
  edKolorIncydent->SetColorName(s.colorIncident);
  cbMAZOWIA->setChecked(s.mazoviaConversion);
  edNrUrzadz->setCurrentIndex(std::clamp(s.deviceAddress, 0, 3));
  edRoznica->setValue(s.clockDifference);
  gbLang->SetItemIndex(std::clamp(s.languageItem, 0, platform::lang::kLanguageCount - 1));
  loading_ = false;
  MirrorOptions();
}

void TformKONFIG::MirrorOptions() {
  if (loading_) return;
  session_.settings.options = Options();
}

void TformKONFIG::WriteSettings(platform::ini::IniFile& ini) const { core::SaveOptionSettings(ini, Options()); }

int TformKONFIG::DeviceNumber() const { return std::max(0, edNrUrzadz->currentIndex()); }

int TformKONFIG::ClockDifference() const { return edRoznica->value(); }

// --- showing and editing ------------------------------------------------------

int TformKONFIG::ShowOnPage(int page) {
  PageControl1->setCurrentIndex(page);
  session_.connection.reconnected = false;
  FillDatabasePage();
  if (parentWidget()) platform::ui::CentreOn(this, parentWidget()->window());
  return platform::ui::ExecDialog(this);
}

void TformKONFIG::FillDatabasePage() {
  const platform::dataset::Database& db = dm->dbDORNIK;
  const core::DatabaseLocation location = core::SplitDatabaseName(db.DatabaseName());
  (location.local ? rbLOKALNA : rbZDALNA)->setChecked(true);
  edSERWER->setEnabled(!location.local);
  edSERWER->setText(location.server);
  edBAZA->setText(location.path);
  edUSER->setText(db.ParamValue(QStringLiteral("user_name")));
  edPASS->setText(db.ParamValue(QStringLiteral("password")));
  edCHARSET->setCurrentText(db.ParamValue(QStringLiteral("lc_ctype")));
  lblZMIANA->setText(QStringLiteral("N"));
}

void TformKONFIG::MarkConnectionEdited() { lblZMIANA->setText(QStringLiteral("T")); }

void TformKONFIG::ServerKindChanged() { edSERWER->setEnabled(rbZDALNA->isChecked()); }

void TformKONFIG::DeviceNumberChosen(int index) {
  if (index <= 0) return;
  core::ShowWarning(Texts().Text(QStringLiteral("IDS_80")) + QLatin1Char('\n') + Texts().Text(QStringLiteral("IDS_81")),
                    this);
}

void TformKONFIG::LanguageClicked(int index) {
  const auto language = platform::lang::LanguageFromNumber(index + 1);
  auto& dispatcher = platform::lang::Dispatcher::Instance();
  if (dispatcher.ActiveLanguage() != language) dispatcher.SetActiveLanguage(language);
  MirrorOptions();
}

void TformKONFIG::ChooseExportFolder() {
  QFileDialog dialog(this);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  dialog.setDirectory(DEkatalog->text());
  if (platform::ui::ExecDialog(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  DEkatalog->setText(WithTrailingSlash(dialog.selectedFiles().first()));
}

void TformKONFIG::ChooseDatabaseFile() {
  QFileDialog dialog(this);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({Texts().Text(QStringLiteral("FilterDatabases")) + QStringLiteral(" (*.gdb)"),
                         Texts().Text(QStringLiteral("FilterAllFiles")) + QStringLiteral(" (*)")});
  dialog.setDefaultSuffix(QStringLiteral("gdb"));
  if (!edBAZA->text().isEmpty()) dialog.selectFile(edBAZA->text());
  if (platform::ui::ExecDialog(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  edBAZA->setText(dialog.selectedFiles().first());
}

// --- OK: the reconnection ---------------------------------------------------------

void TformKONFIG::btOKClick() {
  session_.connection.reconnected = false;
  session_.mazoviaConversion = cbMAZOWIA->isChecked();
  const bool connectFailed = session_.connection.failed;
  if (lblZMIANA->text() == QLatin1String("T") || connectFailed) {
    const bool connected = Reconnect();
    session_.connection.reconnectFailed = !connected;
    session_.connection.reconnected = connected;
    if (!connected) {
      core::ShowPlainMessage(
          this, Texts().Text(QStringLiteral("IDS_0")) + QStringLiteral("\n\n") + Texts().Text(QStringLiteral("IDS_1")));
      return;
    }
  }
  accept();
}

bool TformKONFIG::Reconnect() {
  platform::dataset::Database& db = dm->dbDORNIK;
  db.Disconnect();
  const QString path = edBAZA->text().remove(QLatin1Char('"'));
  const QString name = rbLOKALNA->isChecked() ? path : edSERWER->text() + QLatin1Char(':') + path;
  db.SetDatabaseName(name);
  db.Params().clear();
  db.Params() << QStringLiteral("user_name=") + edUSER->text() << QStringLiteral("password=") + edPASS->text()
              << QStringLiteral("lc_ctype=") + edCHARSET->currentText();
  // The connection's data are the ones written to the settings file at close.
  session_.settings.database = {name, edUSER->text(), edPASS->text(), edCHARSET->currentText()};
  try {
    db.Connect();
    dm->trDORNIK.EnsureActive();
    for (platform::dataset::Dataset* query : {&dm->tbUSERS, &dm->tbCONFIG}) {
      query->Close();
      query->Open();
    }
    if (formMAIN) formMAIN->UpdateTitle();
    return true;
  } catch (const platform::db::DbError&) {
    // The caller says that the connection failed; the server's text is not
    // shown, as the dialog's message stands for every cause.
    return false;
  }
}
