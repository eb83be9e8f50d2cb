#pragma once
// The one place that shows message boxes and runs modal dialogs, so that
// tests can answer them: a test installs a Responder, which records every box
// and gives queued answers instead of showing anything.
//
// Errors: none; a box or dialog asked for with no responder installed is
// shown for real.

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

class QWidget;
class QDialog;

namespace platform::ui {

enum class Icon { None, Information, Warning, Question, Error };
enum class Buttons { Ok, YesNo, OkCancel };
enum class Answer { Ok, Cancel, Yes, No };

struct MessageRecord {
  QString caption;
  QString text;
  Icon icon;
  Buttons buttons;
};

// Shows a modal message box (or asks the installed responder).
Answer ShowMessage(QWidget* parent, const QString& caption, const QString& text, Icon icon,
                   Buttons buttons);

// Runs dialog->exec() (or lets the responder act on the dialog instead of
// blocking). Returns the dialog's result code (QDialog::Accepted/Rejected).
// With a responder the dialog is shown (window-modal as exec() makes it, but
// with no event loop of its own), the next queued action runs on it at once,
// and the action's return value is the result; a dialog the action left open
// is then closed with done(result). Posted events are not delivered meanwhile.
int ExecDialog(QDialog* dialog);

// Scripted answers for tests. While one exists it receives every box and
// every ExecDialog call; it is removed when destroyed.
class Responder {
 public:
  Responder();
  ~Responder();
  Responder(const Responder&) = delete;
  Responder& operator=(const Responder&) = delete;

  // Queued answers for message boxes, used in order; when none is queued a
  // box gets its default (Ok for Ok boxes, No for yes/no, Cancel for ok/cancel).
  void QueueAnswer(Answer answer);
  // Queued actions for modal dialogs: each gets the dialog and returns its
  // result code; with none queued a dialog is rejected.
  void QueueDialog(std::function<int(QDialog*)> action);

  const std::vector<MessageRecord>& Messages() const { return messages_; }
  QStringList Texts() const;
  int DialogCount() const { return dialogs_; }

  static Responder* Active();

 private:
  friend Answer ShowMessage(QWidget*, const QString&, const QString&, Icon, Buttons);
  friend int ExecDialog(QDialog*);
  std::deque<Answer> answers_;
  std::deque<std::function<int(QDialog*)>> dialog_actions_;
  std::vector<MessageRecord> messages_;
  int dialogs_ = 0;
  Responder* previous_;  // a responder made while another exists hides it until destroyed
};

}  // namespace platform::ui
