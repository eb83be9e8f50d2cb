#pragma once
// The help viewer: shows a help file of the program folder (HTML) in a
// window of the program, with its contents page, back and forward.

#include <QWidget>

class QTextBrowser;
class QToolButton;
class QLabel;

namespace core {

class HelpViewer : public QWidget {
  Q_OBJECT
 public:
  explicit HelpViewer(QWidget* owner);

  // Shows the file's contents page with a history of its own (nothing to go
  // back to); a file that cannot be read shows a note in the viewer instead.
  void ShowFile(const QString& path);
  QString File() const { return file_; }
  QTextBrowser* Browser() const { return browser_; }
  bool FileMissing() const { return missing_; }

 public slots:
  void Retranslate();
  // The contents page of the file shown (button "Spis treści").
  void ShowContents();

 private:
  QTextBrowser* browser_;
  QToolButton* contents_;
  QToolButton* back_;
  QToolButton* forward_;
  QToolButton* close_;
  QString file_;
  bool missing_ = false;
};

// Shows the application's help file (ApplicationHelpFile) in the one help
// viewer of `owner`, creating it on first use beside owner's window.
HelpViewer* ShowHelpContents(QWidget* owner);

}  // namespace core
