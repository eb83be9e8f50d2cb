/*
 * Builds the modal form for one user: five length-limited line edits, one two-item choice and OK
 * and Cancel buttons. The owning window reads and fills the public widget fields directly.
 * Retranslate loads the label and item texts from this dialog's own text table, both at
 * construction and on every language change, and keeps whatever caption the owner has set.
 * ActiveChosen turns the choice's index into a flag.
 */
#include "core/ui/user_edit_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/login_dialog.h"
#include "platform/ui/window_texts.h"
#include "platform/lang/lang.h"

// Starts as null. The users window dereferences it without a check, so it must be assigned before
// that window adds or edits a user.
TformUSEREDIT* formUSEREDIT = nullptr;

namespace {

// Name of this dialog's text table, read again on every Retranslate.
const char* kTable = "user_edit_dialog";

// Column widths of USERS.
constexpr int kLoginLength = 20;
constexpr int kNameLength = 50;
constexpr int kPasswordLength = 50;  // the cipher keeps the length
constexpr int kRightsLength = 20;

// The object name is also the key ApplyWindowTexts uses for texts. maxLength stops the user typing
// more than the database column holds.
QLineEdit* MakeEdit(QWidget* parent, const char* name, int maxLength) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setMaxLength(maxLength);
  return edit;
}

}  // namespace

TformUSEREDIT::TformUSEREDIT(QWidget* parent) : QDialog(parent) {
  setObjectName("formUSEREDIT");
  setModal(true);
  // Its texts come from its own table, not from its owner's.
  setProperty(platform::ui::kOwnTextTableProperty, true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  edLOGIN = MakeEdit(this, "edLOGIN", kLoginLength);
  core::TypeInCapitals(edLOGIN);
  edIMIE = MakeEdit(this, "edIMIE", kNameLength);
  edHASLO = MakeEdit(this, "edHASLO", kPasswordLength);
  core::MaskWithAsterisks(edHASLO);
  core::AcceptOnlyCp1250(edHASLO);
  edHASLO2 = MakeEdit(this, "edHASLO2", kPasswordLength);
  core::MaskWithAsterisks(edHASLO2);
  core::AcceptOnlyCp1250(edHASLO2);
  edPRAWA = MakeEdit(this, "edPRAWA", kRightsLength);
  core::TypeInCapitals(edPRAWA);
  edAKTYWNY = new QComboBox(this);
  edAKTYWNY->setObjectName("edAKTYWNY");
  // Two empty items whose positions are kInactiveItem and kActiveItem. Their texts are set in
  // Retranslate.
  edAKTYWNY->addItem(QString());
  edAKTYWNY->addItem(QString());

  // Pointers to the member pointers, so the loop can assign Label1 to Label6 in place. The order
  // of labels matches the order of fields.
  QLabel** labels[] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6};
  QWidget* fields[] = {edLOGIN, edIMIE, edHASLO, edHASLO2, edPRAWA, edAKTYWNY};
  auto* form = new QFormLayout;
  for (int i = 0; i < 6; ++i) {
    *labels[i] = new QLabel(this);
    (*labels[i])->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    (*labels[i])->setBuddy(fields[i]);
    // The buddy makes each label's mnemonic move focus to its field.
    form->addRow(*labels[i], fields[i]);
  }

  btZATWIERDZ = new QPushButton(this);
  btZATWIERDZ->setObjectName("btZATWIERDZ");
  // As the default button, OK is triggered when Enter is pressed in a line edit. Cancel is kept
  // from becoming default.
  btZATWIERDZ->setDefault(true);
  btANULUJ = new QPushButton(this);
  btANULUJ->setObjectName("btANULUJ");
  btANULUJ->setAutoDefault(false);
  connect(btZATWIERDZ, &QPushButton::clicked, this, &QDialog::accept);
  connect(btANULUJ, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btZATWIERDZ);
  buttons->addWidget(btANULUJ);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addSpacing(6);
  layout->addLayout(buttons);

  // Called once before connecting, so the texts are present before the first language change.
  Retranslate();
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged, this,
          &TformUSEREDIT::Retranslate);
  setMinimumWidth(360);
}

bool TformUSEREDIT::ActiveChosen() const { return edAKTYWNY->currentIndex() == kActiveItem; }

void TformUSEREDIT::Retranslate() {
  const auto& table = platform::lang::Table::Get(QString::fromLatin1(kTable));
  // Saved before ApplyWindowTexts, which can replace the title, and put back only if the owner had
  // set one.
  const QString caption = windowTitle();
  platform::ui::ApplyWindowTexts(this, table);
  // The caption is the one of the present use (adding, or the user's login).
  if (!caption.isEmpty()) setWindowTitle(caption);
  edAKTYWNY->setItemText(kInactiveItem, table.Text(QStringLiteral("edAKTYWNY.Item0")));
  edAKTYWNY->setItemText(kActiveItem, table.Text(QStringLiteral("edAKTYWNY.Item1")));
}
