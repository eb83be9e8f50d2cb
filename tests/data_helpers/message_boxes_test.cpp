// The three shared message boxes: captions from the main window's table,
// the answers, the busy notice kept out of a warning's way, and Qt's own
// button texts in the interface language.
#include "core/message_boxes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "core/interface_language.h"
#include "platform/lang/lang.h"
#include "platform/ui/message_box.h"

using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Icon;

namespace {

// Records the notice's hide and show events in order.
class VisibilityLog : public QObject {
 public:
  QStringList events;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Hide) events << "hide";
    if (e->type() == QEvent::Show) events << "show";
    return false;
  }
};

TEST(MessageBoxes, CaptionsIconsAndAnswers) {
  platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::Polish);
  platform::ui::Responder answers;
  answers.QueueAnswer(Answer::Yes);
  answers.QueueAnswer(Answer::No);
  EXPECT_TRUE(core::AskYesNo("Usunąć?"));
  EXPECT_FALSE(core::AskYesNo("Usunąć?"));
  core::ShowWarning("w");
  core::ShowInfo("i");
  const auto& m = answers.Messages();
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[0].caption, QString::fromUtf8("Potwierdź."));
  EXPECT_EQ(m[0].icon, Icon::Question);
  EXPECT_EQ(m[0].buttons, Buttons::YesNo);
  EXPECT_EQ(m[2].caption, "Uwaga!");
  EXPECT_EQ(m[2].icon, Icon::Warning);
  EXPECT_EQ(m[2].buttons, Buttons::Ok);
  EXPECT_EQ(m[3].caption, "Uwaga!");
  EXPECT_EQ(m[3].icon, Icon::Information);
  platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::English);
  core::ShowInfo("i");
  EXPECT_EQ(answers.Messages().back().caption, "Warning !");
  platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::Polish);
}

TEST(MessageBoxes, WarningHidesTheBusyNoticeWhileItIsOpen) {
  platform::ui::Responder answers;
  QWidget notice;
  VisibilityLog log;
  notice.installEventFilter(&log);
  notice.show();
  core::SetBusyNoticeWindow(&notice);
  log.events.clear();
  core::ShowWarning("Błąd transmisji");
  EXPECT_EQ(log.events, (QStringList{"hide", "show"}));
  EXPECT_TRUE(notice.isVisible());
  // Information boxes leave it alone; a hidden notice stays hidden.
  core::ShowInfo("x");
  notice.hide();
  log.events.clear();
  core::ShowWarning("y");
  EXPECT_TRUE(log.events.isEmpty());
  EXPECT_FALSE(notice.isVisible());
  core::SetBusyNoticeWindow(nullptr);
}

TEST(MessageBoxes, ANoticeDestroyedMeanwhileIsForgotten) {
  platform::ui::Responder answers;
  auto* notice = new QWidget;
  core::SetBusyNoticeWindow(notice);
  delete notice;
  EXPECT_EQ(core::BusyNoticeWindow(), nullptr);
  core::ShowWarning("z");
  EXPECT_EQ(answers.Messages().size(), 1u);
}

struct YesNoCase {
  platform::lang::Language language;
  const char* yes;
  const char* no;
};

class QtButtonTextsTest : public ::testing::TestWithParam<YesNoCase> {
 protected:
  void TearDown() override { platform::lang::Dispatcher::Instance().SetActiveLanguage(platform::lang::Language::Polish); }
};

// The real question box, answered No by its own button once it is open.
TEST_P(QtButtonTextsTest, TheYesNoButtonsOfARealBoxAreInTheInterfaceLanguage) {
  const YesNoCase c = GetParam();
  core::FollowInterfaceLanguage();
  platform::lang::Dispatcher::Instance().SetActiveLanguage(c.language);
  QString yes, no;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    yes = box->button(QMessageBox::Yes)->text().remove(u'&');
    no = box->button(QMessageBox::No)->text().remove(u'&');
    box->button(QMessageBox::No)->click();
  });
  EXPECT_FALSE(core::AskYesNo("?"));
  EXPECT_EQ(yes, QString::fromUtf8(c.yes));
  EXPECT_EQ(no, QString::fromUtf8(c.no));
}

INSTANTIATE_TEST_SUITE_P(Languages, QtButtonTextsTest,
                         ::testing::Values(YesNoCase{platform::lang::Language::Polish, "Tak", "Nie"},
                                           YesNoCase{platform::lang::Language::Russian, "Да", "Нет"},
                                           YesNoCase{platform::lang::Language::English, "Yes", "No"}));

}  // namespace
