#pragma once
// The installation data: the dialog that edits the name, location and
// company of the database (the one row of KONFIG), and the read-only view.

#include <QDialog>

#include "data/record_deletion.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// "Dane bazy": the three texts and the database file (without its server).
class TformDANEBAZY : public QDialog {
  Q_OBJECT
 public:
  explicit TformDANEBAZY(QWidget* owner);

  QLabel* Label1;  // "Nazwa bazy :"
  QLabel* Label2;  // "Lokalizacja :"
  QLabel* Label3;  // "Firma :"
  QLabel* Label4;  // "Plik :"
  QLineEdit* edNAZWA;
  QLineEdit* edLOKAL;
  QLineEdit* edFIRMA;
  QLabel* lbPLIK;
  QPushButton* btOK;
  QPushButton* btANULUJ;

  // Fills the fields from tbCONFIG (reopened) and the connection's
  // database name; done before the dialog is shown, so that a database error
  // reaches the command instead of the window's display. Throws DbError.
  void LoadData();
  // The texts as they stand in the edits.
  data::InstallationData Texts() const;

 public slots:
  void Retranslate();
};

// "Dane bazy danych": the same texts, read only, and the whole database name.
class TformDANEBAZY_RO : public QDialog {
  Q_OBJECT
 public:
  explicit TformDANEBAZY_RO(QWidget* owner);

  QWidget* Panel1;  // disabled: the fields cannot be changed
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLineEdit* edNAZWA;
  QLineEdit* edLOKAL;
  QLineEdit* edFIRMA;
  QLabel* lbPLIK;
  QPushButton* btOK;

  // As TformDANEBAZY::LoadData, with the whole database name.
  void LoadData();

 public slots:
  void Retranslate();
};

// Creates the dialog, shows it modally and frees it: true with the three
// texts on OK ("Zapisz"). Database errors pass up.
bool AskInstallationData(QWidget* owner, QString& name, QString& location, QString& company);
// Creates the read-only view, shows it modally and frees it.
void ShowInstallationData(QWidget* owner);
