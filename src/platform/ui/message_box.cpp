#include "platform/ui/message_box.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>

namespace platform::ui {
namespace {

Responder* g_active = nullptr;

QMessageBox::Icon ToQtIcon(Icon icon) {
  switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::None: break;
  }
  return QMessageBox::NoIcon;
}

// What closing a box without choosing (Escape, the close button) means.
Answer DefaultAnswer(Buttons buttons) {
  switch (buttons) {
    case Buttons::YesNo: return Answer::No;
    case Buttons::OkCancel: return Answer::Cancel;
    case Buttons::Ok: break;
  }
  return Answer::Ok;
}

// Qt sizes a box to its text; a short text leaves the window manager's title
// bar too narrow for the caption beside the window's icon and buttons. A
// spacer as wide as the caption needs keeps it whole (Qt sizes the box to its
// layout's minimum width when it is shown). A caption too long for that
// (an application title) gets no more than two thirds of the screen.
void KeepCaptionWhole(QMessageBox& box) {
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  const QFontMetrics metrics(font);
  const int slot = std::max(box.style()->pixelMetric(QStyle::PM_TitleBarHeight), metrics.height() + 8);
  constexpr int kTitleBarSlots = 5;  // the window's icon, its three buttons and the margins
  int width = metrics.horizontalAdvance(box.windowTitle()) + kTitleBarSlots * slot;
  if (const QScreen* screen = box.screen()) width = std::min(width, screen->availableGeometry().width() * 2 / 3);
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

Answer ShowQtBox(QWidget* parent, const QString& caption, const QString& text, Icon icon,
                 Buttons buttons) {
  // A box asked for without an owner stands over the window in use.
  if (!parent) parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
  QMessageBox box(ToQtIcon(icon), caption, text, QMessageBox::NoButton, parent);
  switch (buttons) {
    case Buttons::Ok:
      box.setDefaultButton(box.addButton(QMessageBox::Ok));
      box.setEscapeButton(QMessageBox::Ok);
      break;
    case Buttons::YesNo:
      box.setDefaultButton(box.addButton(QMessageBox::Yes));
      box.setEscapeButton(box.addButton(QMessageBox::No));
      break;
    case Buttons::OkCancel:
      box.setDefaultButton(box.addButton(QMessageBox::Ok));
      box.setEscapeButton(box.addButton(QMessageBox::Cancel));
      break;
  }
  KeepCaptionWhole(box);
  box.exec();
  switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    default: return DefaultAnswer(buttons);
  }
}

}  // namespace

Answer ShowMessage(QWidget* parent, const QString& caption, const QString& text, Icon icon,
                   Buttons buttons) {
  Responder* responder = Responder::Active();
  if (!responder) return ShowQtBox(parent, caption, text, icon, buttons);
  responder->messages_.push_back({caption, text, icon, buttons});
  if (responder->answers_.empty()) return DefaultAnswer(buttons);
  const Answer answer = responder->answers_.front();
  responder->answers_.pop_front();
  return answer;
}

int ExecDialog(QDialog* dialog) {
  Responder* responder = Responder::Active();
  if (!responder) return dialog->exec();

  ++responder->dialogs_;
  std::function<int(QDialog*)> action;
  if (!responder->dialog_actions_.empty()) {
    action = std::move(responder->dialog_actions_.front());
    responder->dialog_actions_.pop_front();
  }
  // Shown as exec() shows it, so that its show handlers run, but without an
  // event loop of its own: the action answers it at once.
  const Qt::WindowModality modality = dialog->windowModality();
  if (modality == Qt::NonModal) dialog->setWindowModality(Qt::ApplicationModal);
  dialog->show();
  const int result = action ? action(dialog) : int(QDialog::Rejected);
  if (dialog->isVisible()) dialog->done(result);
  dialog->setWindowModality(modality);
  return result;
}

Responder::Responder() : previous_(g_active) { g_active = this; }

Responder::~Responder() { g_active = previous_; }

void Responder::QueueAnswer(Answer answer) { answers_.push_back(answer); }

void Responder::QueueDialog(std::function<int(QDialog*)> action) {
  dialog_actions_.push_back(std::move(action));
}

QStringList Responder::Texts() const {
  QStringList texts;
  for (const MessageRecord& m : messages_) texts.append(m.text);
  return texts;
}

Responder* Responder::Active() { return g_active; }

}  // namespace platform::ui
