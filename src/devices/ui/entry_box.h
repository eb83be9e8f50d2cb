#pragma once
// The text box of one configuration entry in the parameters and settings
// editors: plain text without word wrap, limited in length, its text
// exchanged with line breaks as CR LF (as the entries store them).

#include <QPlainTextEdit>

class TEntryBox : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TEntryBox(QWidget* parent = nullptr);

  // 0: no limit.
  void SetMaxLength(int length) { maxLength_ = length; }
  int MaxLength() const { return maxLength_; }

  // The text with CR LF between its lines.
  QString Text() const;
  void SetText(const QString& text);
  // Cleared, then the one line.
  void SetLine(const QString& line) { SetText(line); }

 private:
  void CutToMaxLength();
  int maxLength_ = 0;
};
