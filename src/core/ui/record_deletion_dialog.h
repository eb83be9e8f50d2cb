#pragma once
// The record deletion dialog: old events and activity-log rows are deleted
// by a date, after the logged-in user has typed the password again.

#include <QDialog>
#include <optional>

#include "platform/db/db_error.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class TformKASUJBAZE : public QDialog {
  Q_OBJECT
 public:
  // userPassword: the logged-in user's password, which the typed one must match.
  TformKASUJBAZE(QWidget* owner, const QString& userPassword);

  QLabel* Label1;  // the question
  QLabel* Label2;  // the warning, first line (red)
  QLabel* Label3;  // the warning, second line (red)
  QLabel* Label4;  // "Podaj datę :"
  QLabel* Label5;  // "Podaj hasło :"
  QDateEdit* edDATAK;
  QLineEdit* edPASS;
  QCheckBox* chkZdarzenia;
  QCheckBox* chkHistoria;
  QPushButton* btOK;
  QPushButton* btANULUJ;

  // Text of a key of the dialog's table in the active language.
  static QString Text(const QString& key);

 public slots:
  void Retranslate();
  void btOKClick();

 protected:
  void showEvent(QShowEvent* event) override;

 public:
  // The database error that closed the dialog, for its caller to raise.
  const std::optional<platform::db::DbError>& error() const { return error_; }

 private:
  QString userPassword_;
  std::optional<platform::db::DbError> error_;
};

// Creates the dialog owned by owner, shows it modally and frees it; true when
// it closed with OK (something was deleted). Database errors pass up.
bool DeleteRecordsDialog(QWidget* owner, const QString& userPassword);
