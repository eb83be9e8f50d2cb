/*
 * Tests the message box and dialog wrappers in two modes. While a Responder exists, ShowMessage
 * and ExecDialog show nothing: each box is recorded and answered from a queue or with its default,
 * and each dialog is handed to a queued action. Without a Responder, real modal boxes and dialogs
 * run, and a zero-delay timer set before the call reaches into the window once its event loop
 * starts. Responders nest, and the most recently created one that still exists receives the calls.
 */
#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>

using namespace platform::ui;

namespace {

// Answers the real modal box that is about to open by clicking the button
// with the given standard role, so the test never waits on it.
void ClickWhenShown(QMessageBox::StandardButton which, QString* seenText = nullptr,
                    QString* seenCaption = nullptr) {
  // The timer fires only once an event loop runs, which happens inside the box's own modal loop,
  // so the active modal widget is the box under test; the ASSERT ends only the lambda.
  QTimer::singleShot(0, [=] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    if (seenText) *seenText = box->text();
    if (seenCaption) *seenCaption = box->windowTitle();
    box->button(which)->click();
  });
}

// A dialog with one field, standing for the program's dialogs.
class NameDialog : public QDialog {
 public:
  // Queued actions find this field by its object name through findChild.
  NameDialog() {
    edit = new QLineEdit(this);
    edit->setObjectName("edName");
  }
  QLineEdit* edit;
};

}  // namespace

// Answers are used first in, first out: the first box gets Yes and the second gets No.
TEST(Responder, RecordsBoxesAndGivesQueuedAnswersInOrder) {
  Responder responder;
  responder.QueueAnswer(Answer::Yes);
  responder.QueueAnswer(Answer::No);
  EXPECT_EQ(ShowMessage(nullptr, "Potwierdź.", "Usunąć?", Icon::Question, Buttons::YesNo),
            Answer::Yes);
  EXPECT_EQ(ShowMessage(nullptr, "Potwierdź.", "Na pewno?", Icon::Question, Buttons::YesNo),
            Answer::No);
  ASSERT_EQ(responder.Messages().size(), 2u);
  EXPECT_EQ(responder.Messages()[0].caption, "Potwierdź.");
  EXPECT_EQ(responder.Messages()[1].icon, Icon::Question);
  EXPECT_EQ(responder.Messages()[1].buttons, Buttons::YesNo);
  EXPECT_EQ(responder.Texts(), QStringList({"Usunąć?", "Na pewno?"}));
  // No top-level widget exists, so the boxes were stopped before any window was built.
  EXPECT_EQ(QApplication::topLevelWidgets().size(), 0);  // nothing was shown
}

// With an empty queue the answer depends on the button set: Ok for Ok alone, No for YesNo, and
// Cancel for OkCancel.
TEST(Responder, UnansweredBoxesGetTheirDefault) {
  Responder responder;
  EXPECT_EQ(ShowMessage(nullptr, "", "a", Icon::Information, Buttons::Ok), Answer::Ok);
  EXPECT_EQ(ShowMessage(nullptr, "", "b", Icon::Question, Buttons::YesNo), Answer::No);
  EXPECT_EQ(ShowMessage(nullptr, "", "c", Icon::Warning, Buttons::OkCancel), Answer::Cancel);
  EXPECT_EQ(responder.Texts().size(), 3);
}

// Destroying the inner responder makes the outer one active again, and a message reaches only the
// active responder, so the outer one records nothing.
TEST(Responder, ActiveOnlyWhileItExists) {
  EXPECT_EQ(Responder::Active(), nullptr);
  {
    Responder outer;
    EXPECT_EQ(Responder::Active(), &outer);
    {
      Responder inner;
      EXPECT_EQ(Responder::Active(), &inner);
      ShowMessage(nullptr, "", "to inner", Icon::None, Buttons::Ok);
      EXPECT_EQ(inner.Texts(), QStringList({"to inner"}));
    }
    EXPECT_EQ(Responder::Active(), &outer);
    EXPECT_TRUE(outer.Texts().isEmpty());
  }
  EXPECT_EQ(Responder::Active(), nullptr);
}

// The action runs while the dialog is visible, as under a real exec(), and its return value
// becomes ExecDialog's result; the call does not block, so the test goes on at once.
TEST(Responder, DialogActionFillsAndAcceptsWithoutBlocking) {
  Responder responder;
  NameDialog dialog;
  QSignalSpy accepted(&dialog, &QDialog::accepted);
  bool wasVisible = false;
  responder.QueueDialog([&](QDialog* d) {
    wasVisible = d->isVisible();
    d->findChild<QLineEdit*>("edName")->setText("Kowalski");
    d->accept();
    return int(QDialog::Accepted);
  });
  EXPECT_EQ(ExecDialog(&dialog), QDialog::Accepted);
  EXPECT_TRUE(wasVisible);
  // After the action the dialog is hidden, and accepted was emitted exactly once.
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.edit->text(), "Kowalski");
  EXPECT_EQ(accepted.count(), 1);
  EXPECT_EQ(responder.DialogCount(), 1);
}

// The action returns Rejected without closing the dialog, so ExecDialog closes it with that
// result, which emits rejected once.
TEST(Responder, DialogLeftOpenIsClosedWithTheActionsResult) {
  Responder responder;
  NameDialog dialog;
  QSignalSpy rejected(&dialog, &QDialog::rejected);
  responder.QueueDialog([](QDialog*) { return int(QDialog::Rejected); });
  EXPECT_EQ(ExecDialog(&dialog), QDialog::Rejected);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(rejected.count(), 1);
  EXPECT_EQ(dialog.windowModality(), Qt::NonModal);  // restored as exec() restores it
}

// One action is used per dialog; the second dialog finds none, is rejected with result() set to
// match, and still adds to the count.
TEST(Responder, DialogWithoutQueuedActionIsRejected) {
  Responder responder;
  NameDialog first, second;
  responder.QueueDialog([](QDialog* d) {
    d->accept();
    return int(QDialog::Accepted);
  });
  EXPECT_EQ(ExecDialog(&first), QDialog::Accepted);
  EXPECT_EQ(ExecDialog(&second), QDialog::Rejected);
  EXPECT_EQ(second.result(), QDialog::Rejected);
  EXPECT_EQ(responder.DialogCount(), 2);
}

// A box shown from inside a dialog action is answered from the same queue, so the queued Yes makes
// the action accept.
TEST(Responder, BoxesShownByADialogGoToTheResponderToo) {
  Responder responder;
  responder.QueueAnswer(Answer::Yes);
  NameDialog dialog;
  responder.QueueDialog([](QDialog* d) {
    const bool yes = ShowMessage(d, "Potwierdź.", "Zapisać?", Icon::Question, Buttons::YesNo) ==
                     Answer::Yes;
    return int(yes ? QDialog::Accepted : QDialog::Rejected);
  });
  EXPECT_EQ(ExecDialog(&dialog), QDialog::Accepted);
  EXPECT_EQ(responder.Texts(), QStringList({"Zapisać?"}));
}

// Without a responder the real box runs; a click is scheduled before each call, and each standard
// button must map to the Answer of the same name.
TEST(MessageBox, RealBoxMapsButtonsAndTexts) {
  QString text, caption;
  ClickWhenShown(QMessageBox::Yes, &text, &caption);
  EXPECT_EQ(ShowMessage(nullptr, "Potwierdź.", "Usunąć grupę?", Icon::Question, Buttons::YesNo),
            Answer::Yes);
  EXPECT_EQ(text, "Usunąć grupę?");
  EXPECT_EQ(caption, "Potwierdź.");
  ClickWhenShown(QMessageBox::No);
  EXPECT_EQ(ShowMessage(nullptr, "", "?", Icon::Question, Buttons::YesNo), Answer::No);
  ClickWhenShown(QMessageBox::Cancel);
  EXPECT_EQ(ShowMessage(nullptr, "", "?", Icon::Warning, Buttons::OkCancel), Answer::Cancel);
  ClickWhenShown(QMessageBox::Ok);
  EXPECT_EQ(ShowMessage(nullptr, "Uwaga!", "!", Icon::Error, Buttons::Ok), Answer::Ok);
}

// The width a window manager's title bar needs for a caption: its text in a
// bold title font, beside the window's icon and its three buttons.
int CaptionRoom(const QString& caption) {
  // The four slots of 24 are the icon and the three buttons added to the bold caption's text
  // width.
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  return QFontMetrics(font).horizontalAdvance(caption) + 4 * 24;
}

// The box must be at least as wide as its caption needs, for Latin, Polish and Cyrillic captions
// alike.
TEST(MessageBox, ABoxWithAShortTextIsWideEnoughForItsCaption) {
  for (const char* caption : {"Uwaga!", "Warning !", "Potwierdź.", "Подтвердите."}) {
    int width = 0;
    // width is captured by reference and read after ShowMessage returns; by then the timer has
    // fired inside the box's loop.
    QTimer::singleShot(0, [&width] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      width = box->width();
      box->button(QMessageBox::Ok)->click();
    });
    ShowMessage(nullptr, QString::fromUtf8(caption), "!", Icon::Warning, Buttons::Ok);
    EXPECT_GE(width, CaptionRoom(QString::fromUtf8(caption))) << caption;
  }
}

// A caption repeated six times checks the upper bound: however much room the caption needs, the
// box stays within the primary screen's available width.
TEST(MessageBox, ALongCaptionKeepsTheBoxOnTheScreen) {
  const QString title = QString("VELMARA      Grupa rejestratorów: ").repeated(6);
  int width = 0;
  QTimer::singleShot(0, [&width] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    width = box->width();
    box->button(QMessageBox::Ok)->click();
  });
  ShowMessage(nullptr, title, "!", Icon::None, Buttons::Ok);
  EXPECT_GT(width, 0);
  EXPECT_LE(width, QApplication::primaryScreen()->availableGeometry().width());
}

// With no responder ExecDialog runs the dialog's own loop; the timer tied to the dialog accepts it
// from inside that loop.
TEST(MessageBox, RealDialogRunsItsOwnLoop) {
  NameDialog dialog;
  QTimer::singleShot(0, &dialog, [&] { dialog.accept(); });
  EXPECT_EQ(ExecDialog(&dialog), QDialog::Accepted);
}
