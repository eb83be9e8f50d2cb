#pragma once
// The activity log: one HISTORIA row per significant operation, with the
// logged-in user and the time, and the window that shows the rows filtered
// by period, user and operation.

#include <QDate>
#include <QDialog>
#include <QString>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;

namespace platform::dataset {
class Dataset;
class DatasetModel;
}  // namespace platform::dataset

namespace core {

// Operation codes of HS_OPERACJAID.
inline constexpr int kOperationLogin = 1;
inline constexpr int kOperationLogout = 2;
inline constexpr int kOperationReadout = 3;
inline constexpr int kOperationMail = 4;
inline constexpr int kOperationWriteDescriptions = 5;
inline constexpr int kOperationDeleteRecords = 6;
inline constexpr int kOperationSetClock = 7;
inline constexpr int kOperationImport = 8;
inline constexpr int kOperationCount = 8;

// The insert of LogActivity; its third value is the time as the fixed text
// "yyyy-mm-dd hh:nn:ss" (data::SqlDateTimeText), whatever the user's locale.
inline constexpr const char* kLogActivitySql =
    "INSERT INTO HISTORIA (HS_USERID, HS_OPERACJAID, HS_DATA) VALUES (:P0, :P1 ,:P2)";

// The viewer's query: HISTORIA rows with their users (left join, so rows of
// deleted users stay) whose day lies in [from, to], both days whole; of one
// user when userId >= 0, of one operation when operation > 0; by time.
QString ActivityLogSql(const QDate& from, const QDate& to, int userId, int operation);

}  // namespace core

// Inserts a HISTORIA row for the logged-in user (TformMAIN::FUserId) at the
// current time. Never fails: every error is swallowed and no row is written.
void LogActivity(int operation);

// The viewer's text of an operation code; "-" for codes it does not know.
QString OperationName(int operation);

// The activity history window.
class TformHistCzynnosci : public QDialog {
  Q_OBJECT
 public:
  explicit TformHistCzynnosci(QWidget* owner);
  ~TformHistCzynnosci() override;

  platform::dataset::Dataset* tbHistCzynnosci;
  platform::dataset::DatasetModel* dsHistCzynnosci;
  QTableView* grid;
  QLabel* Label1;  // "Użytkownik:"
  QLabel* Label2;  // "Operacja:"
  QLabel* Label3;  // "Od:"
  QLabel* Label4;  // "Do:"
  QComboBox* cmbUsers;
  QComboBox* cmbOperacja;
  QDateEdit* edDATAOD;
  QDateEdit* edDATADO;
  QPushButton* btRAPORT2;
  QPushButton* RxSpeedButton1;

  // The user id of the chosen cmbUsers item; -1 for "[wszyscy]".
  int ChosenUserId() const;

 public slots:
  void Retranslate();
  // Rebuilds the query from the filters; the same text again does nothing.
  void RefreshRows();
  void btRAPORT2Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FillUsers();
  bool shown_ = false;
  bool filling_ = false;
};

// Creates the window owned by owner, shows it modally and frees it.
void ShowActivityLog(QWidget* owner);
