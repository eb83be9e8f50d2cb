#pragma once
// User administration: the list of users with adding, editing and deleting,
// for administrators. Only a configurator ("K") may grant "K" or change a
// user who holds it.

#include <QDialog>
#include <QString>

class QPushButton;
class QTableView;

namespace platform::dataset {
class DatasetModel;
}

namespace core {

inline constexpr const char* kInsertUserSql =
    "INSERT INTO USERS (U_PASS, U_RIGHTS, U_NAZWISKO, U_AKTYWNY, U_LOGIN) VALUES (:P0, :P1, :P2, :P3, :P4)";
inline constexpr const char* kDeleteUserSql = "delete from users where USER_ID = :P0";

// What is stored as the rights a logged-in user (loggedRights) typed for a
// user: a configurator stores what was typed; anyone else who typed "K" gets
// "AS" stored instead and refused set; otherwise what was typed.
QString RightsToStore(const QString& loggedRights, const QString& typedRights, bool* refused);
// Whether the logged-in user may edit or delete a user with userRights: not
// when the user holds "K" and the logged-in user does not.
bool MayChangeUser(const QString& loggedRights, const QString& userRights);

}  // namespace core

class TformUSERS : public QDialog {
  Q_OBJECT
 public:
  explicit TformUSERS(QWidget* owner);

  platform::dataset::DatasetModel* dsUSERS;
  QTableView* gridUSERS;
  QPushButton* btDODAJ;
  QPushButton* btEDYTUJ;
  QPushButton* btKASUJ;
  QPushButton* RxSpeedButton1;

 public slots:
  void Retranslate();
  void btDODAJClick();
  void gridUSERSDblClick();
  void btKASUJClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AddUser();
  void EditUser();
  void DeleteUser();
  void ReopenUsers();
  // Runs a command; a database error is shown and the list is left as it is.
  template <typename F>
  void Guarded(F&& command);
};

// Creates the window owned by owner, shows it modally and frees it.
void ShowUsers(QWidget* owner);
