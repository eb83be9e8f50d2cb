#pragma once
// The login dialog: login (typed in capitals) and password (masked). Enter
// in the login moves to the password; Enter in the password logs in.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TformLOGIN : public QDialog {
  Q_OBJECT
 public:
  explicit TformLOGIN(QWidget* owner);

  QLabel* Label1;  // "Użytkownik:"
  QLabel* Label2;  // "Hasło:"
  QLineEdit* edUSER;
  QLineEdit* edPASS;
  QPushButton* btLOGUJ;
  QPushButton* btANULUJ;

 public slots:
  void Retranslate();

 protected:
  void showEvent(QShowEvent* event) override;
};

// Shows a login dialog owned by owner modally and frees it. True with both
// texts on OK ("Loguj"), false on Cancel.
bool AskLogin(QWidget* owner, QString& login, QString& password);

namespace core {
// Makes an edit keep its text in capitals as the user types.
void TypeInCapitals(QLineEdit* edit);
// Masks an edit's text with "*".
void MaskWithAsterisks(QLineEdit* edit);
// Lets an edit take only characters that the database's code page (cp1250)
// holds. A password is enciphered byte by byte in that code page, where any
// other character would become "?", so that different passwords would be
// stored alike.
void AcceptOnlyCp1250(QLineEdit* edit);
}  // namespace core
