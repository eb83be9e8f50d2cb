#pragma once
// The mail settings window: the MAIL settings on three pages, the files of
// the export folder to tick for the queue, and sending the ticked files at
// once. Modal, created for one use.
//
// Errors: database errors of the queue and a settings file that cannot be
// written are shown in the warning box; nothing escapes the handlers.

#include <QDialog>
#include <array>

#include "reports/mail_settings.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TformMail : public QDialog {
  Q_OBJECT
 public:
  explicit TformMail(QWidget* parent = nullptr);

  QTabWidget* page;
  QWidget* TabSheet4;  // general settings
  QWidget* TabSheet2;  // sender data
  QWidget* TabSheet3;  // message
  QCheckBox* chkAutoSend;
  QGroupBox* GroupBox1;
  QListWidget* listaPlikow;
  QPushButton* btnSendNow;
  QPushButton* btnSelect;
  QPushButton* btnDeselect;
  QGroupBox* GroupBox2;
  std::array<QLineEdit*, reports::kRecipientCount> edAdr;    // edAdr1..edAdr5
  std::array<QCheckBox*, reports::kRecipientCount> chkAdr;   // chkAdr1..chkAdr5
  QLineEdit* edSenderAdr;
  QLineEdit* edSMTPSerw;
  QLineEdit* edUserName;
  QLineEdit* edPass;
  QCheckBox* chkUwierzytelnienie;
  QLabel* lbAuthNote;  // the login goes in the clear when the server offers no STARTTLS
  QLineEdit* edMesTitle;
  QPlainTextEdit* memMesBody;
  QPushButton* btOK;
  QPushButton* btANULUJ;

  // Every control takes its setting, and the file list is refilled from
  // the export folder (ticked: queued).
  void LoadWithFileList();
  // The controls from the settings, the file list left as it is.
  void LoadControls();
  // The settings from the controls.
  void StoreControls();
  // The ticked files of the list, in list order.
  QStringList TickedFiles() const;

 public slots:
  void btOKClick();
  void btnSendNowClick();
  void btnSelectClick();
  void btnDeselectClick();
  void Retranslate();

 private:
  void RebuildQueue();
  void SetAllTicks(bool ticked);
};

// The menu command "Wysyłanie odczytów": requires the administrator right,
// reads the settings and runs the window.
void ShowMailSettings(QWidget* owner);
