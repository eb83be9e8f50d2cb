/*
 * Shows the user accounts from a shared dataset in a grid and lets the user add, edit and delete
 * them through the shared formUSEREDIT dialog. Each action runs inside Guarded, which turns
 * database and standard exceptions into an error box instead of letting them leave the slot. Every
 * change ends with ReopenUsers, so the grid shows the stored rows. Two free functions apply the
 * rights rules. MayChangeUser decides whether the logged-in user may change a given account.
 * RightsToStore lowers typed rights that the logged-in user may not grant.
 */
#include "core/ui/users_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <exception>

#include "core/application.h"
#include "core/cipher.h"
#include "data/dm.h"
#include "data/sql_helpers.h"
#include "core/login.h"
#include "core/ui/main_window.h"
#include "core/message_boxes.h"
#include "core/rights.h"
#include "core/ui/user_edit_dialog.h"
#include "platform/ui/window_texts.h"
#include "platform/dataset/dataset.h"
#include "platform/dataset/dataset_model.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "platform/lang/lang.h"
#include "platform/ui/grid.h"
#include "platform/ui/message_box.h"

namespace core {

// A user who holds configurator rights stores exactly what was typed. Anyone else who types rights
// that HoldsConfigurator accepts gets "AS" stored instead, and *refused is set so the caller can
// warn. refused must not be null.
QString RightsToStore(const QString& loggedRights, const QString& typedRights, bool* refused) {
  *refused = false;
  if (HoldsConfigurator(loggedRights)) return typedRights;
  if (HoldsConfigurator(typedRights)) {
    *refused = true;
    return QStringLiteral("AS");
  }
  return typedRights;
}

// Configurators may change any account. Others may change only accounts whose rights
// HoldsConfigurator rejects.
bool MayChangeUser(const QString& loggedRights, const QString& userRights) {
  return HoldsConfigurator(loggedRights) || !HoldsConfigurator(userRights);
}

}  // namespace core

namespace {

const char* kTable = "users_window";

QString Text(const char* key) {
  return platform::lang::Table::Get(QString::fromLatin1(kTable)).Text(QString::fromLatin1(key));
}

void Plain(QWidget* owner, const QString& text) { core::ShowPlainMessage(owner, text); }

// All reads go through the one shared table dataset, so the grid and the actions see the same
// current row.
platform::dataset::Dataset& Users() { return dm->tbUSERS; }

QString SelectedRights() { return Users().FieldByName(QStringLiteral("U_RIGHTS")).AsString(); }

QPushButton* MakeButton(QWidget* parent, const char* name) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  return button;
}

}  // namespace

// Three routes lead to editing: the edit button, a double-click and Enter in the grid. All three
// call gridUSERSDblClick.
TformUSERS::TformUSERS(QWidget* owner) : QDialog(owner) {
  setObjectName("formUSERS");
  setModal(true);
  // Its texts come from its own table, not from its owner's.
  setProperty(platform::ui::kOwnTextTableProperty, true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  dsUSERS = new platform::dataset::DatasetModel(&Users(), QStringLiteral("dsUSERS"), this);
  gridUSERS = new QTableView(this);
  gridUSERS->setObjectName("gridUSERS");
  gridUSERS->setModel(dsUSERS);
  platform::ui::SetUpGrid(gridUSERS);
  // The filter catches Enter in the grid (see eventFilter).
  gridUSERS->installEventFilter(this);
  dsUSERS->BindSelection(gridUSERS->selectionModel());
  connect(gridUSERS, &QTableView::doubleClicked, this, &TformUSERS::gridUSERSDblClick);

  btDODAJ = MakeButton(this, "btDODAJ");
  btEDYTUJ = MakeButton(this, "btEDYTUJ");
  btKASUJ = MakeButton(this, "btKASUJ");
  RxSpeedButton1 = MakeButton(this, "RxSpeedButton1");
  connect(btDODAJ, &QPushButton::clicked, this, &TformUSERS::btDODAJClick);
  connect(btEDYTUJ, &QPushButton::clicked, this, &TformUSERS::gridUSERSDblClick);
  connect(btKASUJ, &QPushButton::clicked, this, &TformUSERS::btKASUJClick);
  // The close button ends the dialog with accept. Changes are already stored by then.
  connect(RxSpeedButton1, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btDODAJ);
  buttons->addWidget(btEDYTUJ);
  buttons->addWidget(btKASUJ);
  buttons->addStretch();
  buttons->addWidget(RxSpeedButton1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(gridUSERS, 1);
  layout->addLayout(buttons);

  Retranslate();
  connect(&platform::lang::Dispatcher::Instance(), &platform::lang::Dispatcher::LanguageChanged, this,
          &TformUSERS::Retranslate);
  resize(620, 400);
}

void TformUSERS::Retranslate() {
  platform::ui::ApplyWindowTexts(this, platform::lang::Table::Get(QString::fromLatin1(kTable)));
  // Each pair maps a dataset field to a column header. The fourth column shows the computed
  // U_AKTYWNY_CALC field.
  dsUSERS->SetColumns({{QStringLiteral("U_LOGIN"), Text("gridUSERS.U_LOGIN")},
                       {QStringLiteral("U_NAZWISKO"), Text("gridUSERS.U_NAZWISKO")},
                       {QStringLiteral("U_RIGHTS"), Text("gridUSERS.U_RIGHTS")},
                       {QStringLiteral("U_AKTYWNY_CALC"), Text("gridUSERS.U_AKTYWNY")}});
}

void TformUSERS::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The rows are reloaded each time the window appears, inside Guarded so a failed open shows an
  // error box.
  Guarded([this] { ReopenUsers(); });
}

bool TformUSERS::eventFilter(QObject* watched, QEvent* event) {
  if (watched == gridUSERS && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      gridUSERSDblClick();
      // Returning true consumes the key, so Return or Enter in the grid only opens the editor.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Only DbError and std::exception are caught. DbError is listed first so its message() text is
// shown; what() of other exceptions is decoded as local 8-bit text. Exceptions of other types
// propagate to the caller.
template <typename F>
void TformUSERS::Guarded(F&& command) {
  try {
    command();
  } catch (const platform::db::DbError& e) {
    platform::ui::ShowMessage(this, core::ApplicationTitle(), e.message(), platform::ui::Icon::Error,
                              platform::ui::Buttons::Ok);
  } catch (const std::exception& e) {
    platform::ui::ShowMessage(this, core::ApplicationTitle(), QString::fromLocal8Bit(e.what()),
                              platform::ui::Icon::Error, platform::ui::Buttons::Ok);
  }
}

// Closing and opening again refetches every row. Column widths are refitted to the new contents.
void TformUSERS::ReopenUsers() {
  Users().Close();
  Users().Open();
  platform::ui::FitGridColumns(gridUSERS);
}

void TformUSERS::btDODAJClick() {
  Guarded([this] { AddUser(); });
}

void TformUSERS::gridUSERSDblClick() {
  Guarded([this] { EditUser(); });
}

void TformUSERS::btKASUJClick() {
  Guarded([this] { DeleteUser(); });
}

// The dialog is shared and reused, so each field is reset: login empty and editable, rights "S",
// active chosen. On cancel nothing is stored. An empty or whitespace-only password, or a
// mismatched confirmation, shows a message and stores nothing. A refused rights value shows a
// message, but the insert still goes ahead with the rights RightsToStore returned.
void TformUSERS::AddUser() {
  TformUSEREDIT& dialog = *formUSEREDIT;
  dialog.edLOGIN->clear();
  dialog.edLOGIN->setEnabled(true);
  dialog.edIMIE->clear();
  dialog.edHASLO->clear();
  dialog.edHASLO2->clear();
  dialog.edPRAWA->setText(QStringLiteral("S"));
  dialog.edAKTYWNY->setCurrentIndex(TformUSEREDIT::kActiveItem);
  dialog.setWindowTitle(Text("IDS_12"));
  if (platform::ui::ExecDialog(&dialog) != QDialog::Accepted) return;

  const QString password = dialog.edHASLO->text();
  if (password.trimmed().isEmpty()) return Plain(this, Text("IDS_13"));
  if (password != dialog.edHASLO2->text()) return Plain(this, Text("IDS_14"));
  bool refused = false;
  const QString rights = core::RightsToStore(core::LoggedInRights(), dialog.edPRAWA->text(), &refused);
  if (refused) Plain(this, Text("IDS_5"));

  // The values are positional and must keep this order for the placeholders of kInsertUserSql.
  // Only the encrypted password is stored.
  data::ExecSql(QString::fromLatin1(core::kInsertUserSql),
                     {core::EncryptText(password, core::UserPasswordKey()), rights, dialog.edIMIE->text(),
                      dialog.ActiveChosen() ? 1 : 0, dialog.edLOGIN->text()});
  ReopenUsers();
}

// Does nothing on a closed or empty dataset. The login field is disabled, so it cannot change. The
// password fields are cleared, so an accepted edit must retype the password: an empty one aborts
// without storing.
void TformUSERS::EditUser() {
  platform::dataset::Dataset& users = Users();
  if (!users.Active() || users.IsEmpty()) return;
  if (!core::MayChangeUser(core::LoggedInRights(), SelectedRights())) return Plain(this, Text("IDS_0"));

  TformUSEREDIT& dialog = *formUSEREDIT;
  const QString login = users.FieldByName(QStringLiteral("U_LOGIN")).AsString();
  dialog.edLOGIN->setText(login);
  dialog.edLOGIN->setEnabled(false);
  dialog.edIMIE->setText(users.FieldByName(QStringLiteral("U_NAZWISKO")).AsString());
  dialog.edPRAWA->setText(SelectedRights());
  dialog.edAKTYWNY->setCurrentIndex(users.FieldByName(QStringLiteral("U_AKTYWNY")).AsInteger() == 1
                                        ? TformUSEREDIT::kActiveItem
                                        : TformUSEREDIT::kInactiveItem);
  dialog.setWindowTitle(Text("IDS_1") + login);
  // The id is kept on the dialog and read back after it closes, for the update's uid parameter.
  dialog.UserId = users.FieldByName(QStringLiteral("USER_ID")).AsInteger();
  dialog.edHASLO->clear();
  dialog.edHASLO2->clear();
  if (platform::ui::ExecDialog(&dialog) != QDialog::Accepted) return;

  const QString password = dialog.edHASLO->text();
  if (password.trimmed().isEmpty()) return Plain(this, Text("IDS_3"));
  if (password != dialog.edHASLO2->text()) return Plain(this, Text("IDS_4"));

  platform::db::Transaction& shared = dm->trDORNIK;
  // Open work on the shared transaction is committed first, keeping the transaction open.
  if (shared.IsActive()) shared.CommitRetaining();
  bool refused = false;
  const QString rights = core::RightsToStore(core::LoggedInRights(), dialog.edPRAWA->text(), &refused);
  if (refused) Plain(this, Text("IDS_5"));
  platform::dataset::Dataset& update = dm->quUPD_USER;
  update.SetParam(QStringLiteral("pass"), core::EncryptText(password, core::UserPasswordKey()));
  update.SetParam(QStringLiteral("rights"), rights);
  update.SetParam(QStringLiteral("nazwisko"), dialog.edIMIE->text());
  update.SetParam(QStringLiteral("akt"), dialog.ActiveChosen() ? 1 : 0);
  update.SetParam(QStringLiteral("uid"), dialog.UserId);
  update.ExecSql();
  // The update is committed through the dataset's own transaction. The retaining commit keeps that
  // transaction open for later use.
  update.Transaction()->CommitRetaining();
  ReopenUsers();
}

// Same guard and permission check as editing, plus a yes/no question. The row's USER_ID picks the
// account to delete, then a message confirms and the rows reload.
void TformUSERS::DeleteUser() {
  platform::dataset::Dataset& users = Users();
  if (!users.Active() || users.IsEmpty()) return;
  if (!core::MayChangeUser(core::LoggedInRights(), SelectedRights())) return Plain(this, Text("IDS_0"));
  if (!core::AskYesNo(Text("IDS_19"), this)) return;
  data::ExecSql(QString::fromLatin1(core::kDeleteUserSql),
                     {users.FieldByName(QStringLiteral("USER_ID")).AsInteger()});
  Plain(this, Text("IDS_22"));
  ReopenUsers();
}

// The window lives on the stack and is destroyed when the modal run returns.
void ShowUsers(QWidget* owner) {
  TformUSERS window(owner);
  platform::ui::ExecDialog(&window);
}
