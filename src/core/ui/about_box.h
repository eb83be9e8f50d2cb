#pragma once
// The about box: what the program is, its name and version, and the maker's
// contact data; a click on a contact label opens the contact link.

#include <QDialog>

class QLabel;
class QPushButton;

class TformHELP : public QDialog {
  Q_OBJECT
 public:
  explicit TformHELP(QWidget* owner);

  QLabel* imLogo;
  QLabel* lbNazwa;
  QLabel* lbWersja;
  QLabel* lbOpis;
  QLabel* lbKontakt1;
  QLabel* lbKontakt2;
  QPushButton* btZamknij;

  // The contact link of the translation table (IDS_1).
  QString ContactLink() const;

 public slots:
  void Retranslate();
  void OpenContactLink();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Creates the about box owned by `owner`, shows it modally and frees it.
void ShowAboutBox(QWidget* owner);
