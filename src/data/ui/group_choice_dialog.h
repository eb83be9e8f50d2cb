#pragma once
// The device-group choice (formWYBIERZGRUPE): shown when the connected
// device belongs to no group, it lists the groups of the device's kind and
// lets the user name the device.
//
// The caller sets FModelId (the device's model id, the first four
// characters of its serial number) and FDeviceName (the device panel's
// name), runs Execute and reads SelectedGroupId() and DeviceName(). While
// the dialog is shown the shared dm.tbGRUPYCZ holds only the admissible
// groups; Execute puts its ordinary text back however the dialog closes
// (OK, Esc, the window's close button), also when the list could not be
// filled. Database errors pass up to the caller.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TformWYBIERZGRUPE : public QDialog {
  Q_OBJECT
 public:
  explicit TformWYBIERZGRUPE(QWidget* owner = nullptr);

  QString FModelId;
  QString FDeviceName;

  // Enables or disables the name field and shows the dialog modally; the
  // dialog's result code.
  int Execute(bool nameEditable);

  // The id carried by the selected group; -1 when none is selected (a kind
  // without groups of an admissible mode).
  int SelectedGroupId() const;
  // The name typed, trimmed.
  QString DeviceName() const;

  // The G_TRYB values admissible for a model file kind ("2"; "0, 1"; "3";
  // "5"), the recorder's for any other kind.
  static QString AdmissibleModes(int deviceKind);

  QLabel* Label1;
  QLineEdit* edNCZYTNIKA;
  QListWidget* edGRUPA;
  QPushButton* btOK;

 public slots:
  void Retranslate();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Fills the name and, with the shared query set to the admissible groups,
  // the list.
  void Fill();
  void RestoreGroupsQuery();
};

// The program's one instance (created at start).
extern TformWYBIERZGRUPE* formWYBIERZGRUPE;

// The program's device-group choice (formWYBIERZGRUPE) with the name field
// disabled, for the device dialogs table: the selected group id (-1: none
// listed) and the name.
int ChooseDeviceGroup(QWidget* owner, const QString& modelId, const QString& presetName, QString& deviceName);
