#include "core/ui/login_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

#include "platform/ui/window_texts.h"
#include "platform/lang/lang.h"
#include "platform/text/cp1250.h"
#include "platform/ui/message_box.h"

namespace core {

void TypeInCapitals(QLineEdit* edit) {
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    const QString upper = text.toUpper();
    if (upper == text) return;
    const int cursor = edit->cursorPosition();
    edit->setText(upper);
    edit->setCursorPosition(cursor);
  });
}

void MaskWithAsterisks(QLineEdit* edit) {
  edit->setEchoMode(QLineEdit::Password);
  edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
}

namespace {

class Cp1250Validator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    return platform::text::IsCp1250Encodable(input) ? Acceptable : Invalid;
  }
};

}  // namespace

void AcceptOnlyCp1250(QLineEdit* edit) { edit->setValidator(new Cp1250Validator(edit)); }

}  // namespace core

namespace {
const char* kTable = "login_dialog";

QPushButton* MakeButton(QWidget* parent, const char* name) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  // Enter belongs to the edits (login: next field; password: log in).
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}
}  // namespace

TformLOGIN::TformLOGIN(QWidget* owner) : QDialog(owner) {
  setObjectName("formLOGIN");
  setModal(true);
  // Its texts come from its own table, not from its owner's.
  setProperty(platform::ui::kOwnTextTableProperty, true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label2 = new QLabel(this);
  Label2->setObjectName("Label2");
  edUSER = new QLineEdit(this);
  edUSER->setObjectName("edUSER");
  edUSER->setMaxLength(20);
  core::TypeInCapitals(edUSER);
  edPASS = new QLineEdit(this);
  edPASS->setObjectName("edPASS");
  edPASS->setMaxLength(50);
  core::MaskWithAsterisks(edPASS);
  Label1->setBuddy(edUSER);
  Label2->setBuddy(edPASS);

  btLOGUJ = MakeButton(this, "btLOGUJ");
  btANULUJ = MakeButton(this, "btANULUJ");
  connect(btLOGUJ, &QPushButton::clicked, this, &QDialog::accept);
  connect(btANULUJ, &QPushButton::clicked, this, &QDialog::reject);
  connect(edUSER, &QLineEdit::returnPressed, edPASS, [this] { edPASS->setFocus(Qt::OtherFocusReason); });
  connect(edPASS, &QLineEdit::returnPressed, this, &QDialog::accept);

  auto* fields = new QFormLayout;
  fields->addRow(Label1, edUSER);
  fields->addRow(Label2, edPASS);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btLOGUJ);
  buttons->addWidget(btANULUJ);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 16, 18, 12);
  layout->addLayout(fields);
  layout->addSpacing(6);
  layout->addLayout(buttons);

  Retranslate();
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged, this,
          &TformLOGIN::Retranslate);
  setMinimumWidth(320);
}

void TformLOGIN::Retranslate() { platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(kTable)); }

void TformLOGIN::showEvent(QShowEvent* event) {
  edUSER->clear();
  edPASS->clear();
  QDialog::showEvent(event);
  edUSER->setFocus(Qt::OtherFocusReason);
}

bool AskLogin(QWidget* owner, QString& login, QString& password) {
  TformLOGIN dialog(owner);
  if (platform::ui::ExecDialog(&dialog) != QDialog::Accepted) return false;
  login = dialog.edUSER->text();
  password = dialog.edPASS->text();
  return true;
}
