#include "reports/ui/mail_window.h"

#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/message_boxes.h"
#include "core/rights.h"
#include "devices/busy.h"
#include "platform/db/db_error.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_texts.h"
#include "reports/mail_queue.h"
#include "reports/mail_sending.h"

namespace {

const char* kTable = "mail_window";

const platform::lang::Table& Texts() { return platform::lang::Table::Get(QString::fromLatin1(kTable)); }

template <typename T>
T* Named(QWidget* parent, const QString& name) {
  auto* widget = new T(parent);
  widget->setObjectName(name);
  return widget;
}

QLabel* LabelFor(QWidget* parent, const char* name, QWidget* buddy) {
  auto* label = Named<QLabel>(parent, QString::fromLatin1(name));
  label->setBuddy(buddy);
  return label;
}

// Memo lines as the memo holds them: none for an empty memo, no empty line
// after a final line break.
QStringList MemoLines(const QPlainTextEdit* memo) {
  QString text = memo->toPlainText();
  if (text.isEmpty()) return {};
  if (text.endsWith(u'\n')) text.chop(1);
  return text.split(u'\n');
}

}  // namespace

TformMail::TformMail(QWidget* parent) : QDialog(parent) {
  setObjectName("formMail");
  setModal(true);
  setProperty(platform::ui::kOwnTextTableProperty, true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  page = Named<QTabWidget>(this, "page");

  // General settings: automatic sending, the files, the recipients.
  TabSheet4 = Named<QWidget>(this, "TabSheet4");
  chkAutoSend = Named<QCheckBox>(TabSheet4, "chkAutoSend");
  GroupBox1 = Named<QGroupBox>(TabSheet4, "GroupBox1");
  listaPlikow = Named<QListWidget>(GroupBox1, "listaPlikow");
  btnSendNow = Named<QPushButton>(GroupBox1, "btnSendNow");
  btnSelect = Named<QPushButton>(GroupBox1, "btnSelect");
  btnDeselect = Named<QPushButton>(GroupBox1, "btnDeselect");
  for (QPushButton* b : {btnSendNow, btnSelect, btnDeselect}) b->setAutoDefault(false);
  auto* fileButtons = new QVBoxLayout;
  fileButtons->addWidget(btnSendNow);
  fileButtons->addWidget(btnSelect);
  fileButtons->addWidget(btnDeselect);
  fileButtons->addStretch();
  auto* files = new QHBoxLayout(GroupBox1);
  files->addWidget(listaPlikow, 1);
  files->addLayout(fileButtons);
  GroupBox2 = Named<QGroupBox>(TabSheet4, "GroupBox2");
  auto* recipients = new QGridLayout(GroupBox2);
  for (int i = 0; i < reports::kRecipientCount; ++i) {
    chkAdr[i] = Named<QCheckBox>(GroupBox2, QStringLiteral("chkAdr%1").arg(i + 1));
    edAdr[i] = Named<QLineEdit>(GroupBox2, QStringLiteral("edAdr%1").arg(i + 1));
    recipients->addWidget(chkAdr[i], i, 0);
    recipients->addWidget(edAdr[i], i, 1);
  }
  auto* general = new QVBoxLayout(TabSheet4);
  general->addWidget(chkAutoSend);
  general->addWidget(GroupBox1, 1);
  general->addWidget(GroupBox2);

  // Sender data.
  TabSheet2 = Named<QWidget>(this, "TabSheet2");
  edSenderAdr = Named<QLineEdit>(TabSheet2, "edSenderAdr");
  edSMTPSerw = Named<QLineEdit>(TabSheet2, "edSMTPSerw");
  edUserName = Named<QLineEdit>(TabSheet2, "edUserName");
  edPass = Named<QLineEdit>(TabSheet2, "edPass");
  edPass->setEchoMode(QLineEdit::Password);
  chkUwierzytelnienie = Named<QCheckBox>(TabSheet2, "chkUwierzytelnienie");
  lbAuthNote = Named<QLabel>(TabSheet2, "lbAuthNote");
  lbAuthNote->setWordWrap(true);
  auto* sender = new QFormLayout(TabSheet2);
  sender->addRow(LabelFor(TabSheet2, "Label1", edSenderAdr), edSenderAdr);
  sender->addRow(LabelFor(TabSheet2, "Label2", edSMTPSerw), edSMTPSerw);
  sender->addRow(LabelFor(TabSheet2, "Label3", edUserName), edUserName);
  sender->addRow(LabelFor(TabSheet2, "Label4", edPass), edPass);
  sender->addRow(chkUwierzytelnienie);
  sender->addRow(lbAuthNote);

  // Message.
  TabSheet3 = Named<QWidget>(this, "TabSheet3");
  edMesTitle = Named<QLineEdit>(TabSheet3, "edMesTitle");
  memMesBody = Named<QPlainTextEdit>(TabSheet3, "memMesBody");
  auto* messageLayout = new QVBoxLayout(TabSheet3);
  messageLayout->addWidget(LabelFor(TabSheet3, "Label5", edMesTitle));
  messageLayout->addWidget(edMesTitle);
  messageLayout->addWidget(LabelFor(TabSheet3, "Label6", memMesBody));
  messageLayout->addWidget(memMesBody, 1);

  page->addTab(TabSheet4, QString());
  page->addTab(TabSheet2, QString());
  page->addTab(TabSheet3, QString());

  btOK = Named<QPushButton>(this, "btOK");
  btOK->setDefault(true);
  btANULUJ = Named<QPushButton>(this, "btANULUJ");
  btANULUJ->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btOK);
  buttons->addWidget(btANULUJ);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(page, 1);
  layout->addLayout(buttons);

  connect(btOK, &QPushButton::clicked, this, &TformMail::btOKClick);
  connect(btANULUJ, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnSendNow, &QPushButton::clicked, this, &TformMail::btnSendNowClick);
  connect(btnSelect, &QPushButton::clicked, this, &TformMail::btnSelectClick);
  connect(btnDeselect, &QPushButton::clicked, this, &TformMail::btnDeselectClick);
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged, this,
          &TformMail::Retranslate);
  Retranslate();
  resize(520, 460);
}

void TformMail::Retranslate() {
  platform::ui::ApplyWindowTexts(this, Texts());
  for (int i = 0; i < page->count(); ++i) page->setTabText(i, page->widget(i)->windowTitle());
}

void TformMail::LoadControls() {
  const reports::MailSettings& s = reports::ProgramMailSettings();
  chkAutoSend->setChecked(s.autoSend);
  for (int i = 0; i < reports::kRecipientCount; ++i) {
    edAdr[i]->setText(s.addresses[i]);
    chkAdr[i]->setChecked(s.sendTo[i]);
  }
  edSenderAdr->setText(s.senderAddress);
  edSMTPSerw->setText(s.smtpServer);
  edUserName->setText(s.userName);
  edPass->setText(s.password);
  chkUwierzytelnienie->setChecked(s.authentication);
  edMesTitle->setText(s.subject);
  memMesBody->setPlainText(s.body.join(u'\n'));
}

void TformMail::LoadWithFileList() {
  LoadControls();
  listaPlikow->clear();
  const QStringList names = QDir(reports::ExportFolder()).entryList(QDir::Files, QDir::Name);
  for (const QString& name : names) {
    auto* item = new QListWidgetItem(name, listaPlikow);
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setCheckState(reports::IsQueued(name) ? Qt::Checked : Qt::Unchecked);
  }
}

void TformMail::StoreControls() {
  reports::MailSettings& s = reports::ProgramMailSettings();
  s.autoSend = chkAutoSend->isChecked();
  for (int i = 0; i < reports::kRecipientCount; ++i) {
    s.addresses[i] = edAdr[i]->text();
    s.sendTo[i] = chkAdr[i]->isChecked();
  }
  s.senderAddress = edSenderAdr->text();
  s.smtpServer = edSMTPSerw->text();
  s.userName = edUserName->text();
  s.password = edPass->text();
  s.authentication = chkUwierzytelnienie->isChecked();
  s.subject = edMesTitle->text();
  s.body = MemoLines(memMesBody);
}

QStringList TformMail::TickedFiles() const {
  QStringList names;
  for (int i = 0; i < listaPlikow->count(); ++i)
    if (listaPlikow->item(i)->checkState() == Qt::Checked) names << listaPlikow->item(i)->text();
  return names;
}

void TformMail::RebuildQueue() {
  reports::ClearQueue();
  for (const QString& name : TickedFiles()) reports::QueueFileForSending(name);
}

void TformMail::SetAllTicks(bool ticked) {
  for (int i = 0; i < listaPlikow->count(); ++i)
    listaPlikow->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void TformMail::btOKClick() {
  StoreControls();
  QString error;
  if (!reports::WriteMailSettings(&error)) {
    core::ShowWarning(error, this);
    return;
  }
  try {
    RebuildQueue();
  } catch (const platform::db::DbError& e) {
    core::ShowWarning(e.message(), this);
    return;
  }
  accept();
}

void TformMail::btnSendNowClick() {
  if (page->currentWidget() == TabSheet4) {
    StoreControls();
    QString error;
    if (!reports::WriteMailSettings(&error)) {
      core::ShowWarning(error, this);
      return;
    }
    LoadControls();
  }
  QString error;
  bool sent = false;
  {
    devices::BusyScope busy;  // as the main window's send button
    try {
      RebuildQueue();
      sent = reports::SendQueuedFiles(this, &error);
    } catch (const platform::db::DbError& e) {
      error = e.message();
    }
  }
  if (!sent) {
    core::ShowWarning(Texts().Text(QStringLiteral("IDS_33")) + u'\r' + error, this);
    return;
  }
  SetAllTicks(false);
  core::ShowInfo(Texts().Text(QStringLiteral("IDS_32")), this);
}

void TformMail::btnSelectClick() { SetAllTicks(true); }
void TformMail::btnDeselectClick() { SetAllTicks(false); }

void ShowMailSettings(QWidget* owner) {
  if (!RequireAdmin()) return;
  reports::ReadMailSettings();
  TformMail form(owner);
  try {
    form.LoadWithFileList();
  } catch (const platform::db::DbError& e) {
    core::ShowWarning(e.message(), owner);
    return;
  }
  platform::ui::ExecDialog(&form);
}
