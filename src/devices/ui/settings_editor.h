#pragma once
// The settings editor: configuration entries 61 to 80 of the current group,
// labelled by the group's device kind, with the name block split into the
// name and its extra text, the advanced settings editor, the default file
// and ".dnk" import and export. It changes only the database copy and
// stores every entry whenever it closes; there is no cancel.

#include <QDialog>
#include <array>

class QFileDialog;
class QLabel;
class QPushButton;
class TEntryBox;

class TformKONFIG2 : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kFirstBox = 60;  // Memo60 holds entry 61
  static constexpr int kBoxes = 20;

  explicit TformKONFIG2(QWidget* owner = nullptr);

  // Memo60 .. Memo79 (entry k + 1 in Memok: Memo[k - 60]); Memo80 hidden,
  // the extra text of the name block.
  std::array<TEntryBox*, kBoxes> Memo{};
  TEntryBox* Memo80;
  std::array<QLabel*, kBoxes> Label{};  // Label60 .. Label79
  QPushButton* btnZaawansow;
  QPushButton* btIMPORTUJ;
  QPushButton* btDOMYSLNE;
  QPushButton* btEKSPORTUJ;
  QPushButton* RxSpeedButton1;  // "Zamknij"
  QFileDialog* odIMPORT;
  QFileDialog* sdEXPORT;

  // The box of entry 61..80.
  TEntryBox* BoxOfEntry(int entry) const { return Memo[entry - 1 - kFirstBox]; }

  // Adapts the window to the mode and shows it modally.
  int ShowForMode(int groupMode);
  int GroupMode() const { return mode_; }
  const QString& ExtraText() const { return extraText_; }

  void ImportFile(const QString& path);
  void ExportFile(const QString& path);
  void LoadDefaults(const QString& path);
  // The default file of the group: "domyslne_PLOMBA" in seal groups, else
  // "domyslneK2", by language, in the program folder.
  QString DefaultFilePath() const;

 public slots:
  void Retranslate();
  void FormShow();
  void btnZaawansowClick();
  void btDOMYSLNEClick();
  void btIMPORTUJClick();
  void btEKSPORTUJClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void AdaptToMode();
  void StoreEntries();
  int mode_ = 0;
  QString extraText_;
};

void ShowSettingsEditor(QWidget* owner, int groupMode);
