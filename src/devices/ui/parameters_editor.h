#pragma once
// The parameters editor: configuration entries 1 to 50 of the current group,
// one box each, with the default file, ".dnk" import and export. It changes
// only the database copy, and stores every entry whenever it closes; there
// is no cancel.

#include <QDialog>
#include <array>

class QFileDialog;
class QLabel;
class QPushButton;
class QScrollArea;
class TEntryBox;

class TformKONFIG1 : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kBoxes = 50;

  explicit TformKONFIG1(QWidget* owner = nullptr);

  QScrollArea* ScrollBox1;
  std::array<TEntryBox*, kBoxes> Memo{};   // Memo1 .. Memo50: Memo[n - 1]
  std::array<QLabel*, kBoxes> Label{};     // Label1 .. Label50
  QPushButton* btIMPORTUJ;
  QPushButton* btDOMYSLNE;
  QPushButton* btEKSPORTUJ;
  QPushButton* RxSpeedButton1;  // "Zamknij"
  QFileDialog* odIMPORT;
  QFileDialog* sdEXPORT;

  // The file steps after their dialogs (tests call them with a path).
  void ImportFile(const QString& path);
  void ExportFile(const QString& path);
  // The default file, after the question.
  void LoadDefaults(const QString& path);

 public slots:
  void Retranslate();
  void FormShow();
  void btDOMYSLNEClick();
  void btIMPORTUJClick();
  void btEKSPORTUJClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SetLabels();
  void StoreEntries();
};

// Creates the editor, shows it modally and frees it.
void ShowParametersEditor(QWidget* owner);
