#include "core/ui/record_deletion_dialog.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/message_boxes.h"
#include "core/ui/login_dialog.h"
#include "data/record_deletion.h"
#include "platform/dataset/display_formats.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_texts.h"

namespace {

const char* kTable = "record_deletion_dialog";

// Rows younger than this many days are kept by the date offered.
constexpr int kDefaultAgeDays = 180;

// The program's short date format with four-digit years.
QString FourDigitYearFormat() {
  const auto& formats = platform::dataset::ProgramDisplayFormats();
  QString format = formats.shortDateFormat;
  format.replace(u'/', formats.dateSeparator);
  if (!format.contains(QLatin1String("yyyy"))) format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
  return format;
}

}  // namespace

QString TformKASUJBAZE::Text(const QString& key) { return platform::lang::Table::Get(kTable).Text(key); }

TformKASUJBAZE::TformKASUJBAZE(QWidget* owner, const QString& userPassword)
    : QDialog(owner), userPassword_(userPassword) {
  setObjectName("formKASUJBAZE");
  setModal(true);
  setProperty(platform::ui::kOwnTextTableProperty, true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  const auto label = [this](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  Label1 = label("Label1");
  Label2 = label("Label2");
  Label3 = label("Label3");
  Label4 = label("Label4");
  Label5 = label("Label5");
  for (QLabel* warning : {Label2, Label3}) warning->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  edDATAK = new QDateEdit(this);
  edDATAK->setObjectName("edDATAK");
  edDATAK->setCalendarPopup(true);
  edPASS = new QLineEdit(this);
  edPASS->setObjectName("edPASS");
  core::MaskWithAsterisks(edPASS);
  Label4->setBuddy(edDATAK);
  Label5->setBuddy(edPASS);
  chkZdarzenia = new QCheckBox(this);
  chkZdarzenia->setObjectName("chkZdarzenia");
  chkZdarzenia->setChecked(true);
  chkHistoria = new QCheckBox(this);
  chkHistoria->setObjectName("chkHistoria");
  chkHistoria->setChecked(true);
  btOK = new QPushButton(this);
  btOK->setObjectName("btOK");
  btANULUJ = new QPushButton(this);
  btANULUJ->setObjectName("btANULUJ");
  connect(btOK, &QPushButton::clicked, this, &TformKASUJBAZE::btOKClick);
  connect(btANULUJ, &QPushButton::clicked, this, &QDialog::reject);

  auto* fields = new QGridLayout;
  fields->addWidget(Label4, 0, 0);
  fields->addWidget(edDATAK, 0, 1);
  fields->addWidget(Label5, 1, 0);
  fields->addWidget(edPASS, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btOK);
  buttons->addWidget(btANULUJ);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(Label2);
  layout->addWidget(Label3);
  layout->addLayout(fields);
  layout->addWidget(chkZdarzenia);
  layout->addWidget(chkHistoria);
  layout->addLayout(buttons);

  Retranslate();
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged, this,
          &TformKASUJBAZE::Retranslate);
}

void TformKASUJBAZE::Retranslate() {
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(kTable));
  edDATAK->setDisplayFormat(FourDigitYearFormat());
}

void TformKASUJBAZE::showEvent(QShowEvent* event) {
  edDATAK->setDisplayFormat(FourDigitYearFormat());
  edDATAK->setDate(QDate::currentDate().addDays(-kDefaultAgeDays));
  edPASS->clear();
  QDialog::showEvent(event);
}

void TformKASUJBAZE::btOKClick() {
  if (edPASS->text().trimmed() != userPassword_) {
    core::ShowWarning(Text("IDS_0"), this);
    return;
  }
  if (!chkZdarzenia->isChecked() && !chkHistoria->isChecked()) {
    core::ShowWarning(Text("IDS_1"), this);
    return;
  }
  if (!core::AskYesNo(Text("IDS_2"), this)) {
    reject();
    return;
  }
  // The date goes to the server as a parameter, never as the field's text.
  try {
    data::DeleteRecordsBefore(edDATAK->date(), chkZdarzenia->isChecked(), chkHistoria->isChecked());
  } catch (const platform::db::DbError& e) {
    // Not thrown through the dialog's event handling: its caller raises it.
    error_ = e;
    reject();
    return;
  }
  accept();
}

bool DeleteRecordsDialog(QWidget* owner, const QString& userPassword) {
  TformKASUJBAZE dialog(owner, userPassword);
  const bool deleted = platform::ui::ExecDialog(&dialog) == QDialog::Accepted;
  if (dialog.error()) throw *dialog.error();
  return deleted;
}
