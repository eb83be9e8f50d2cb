// The help viewer: a fresh history for every language's file, and its place
// beside the main window.

#include <gtest/gtest.h>

#include <QMenuBar>
#include <QScreen>
#include <QTextBrowser>
#include <QToolButton>

#include "core/ui/help_viewer.h"
#include "core/ui/main_window.h"
#include "platform/lang/lang.h"
#include "support/main_window_fixture.h"

namespace {

using platform::lang::Dispatcher;
using platform::lang::Language;

class HelpViewerTest : public ::testing::Test {
 protected:
  core::HelpViewer* OpenHelp() {
    window = windows.CreateAndShow();
    window->Pomoc1->trigger();
    return window->findChild<core::HelpViewer*>();
  }
  QToolButton* Button(core::HelpViewer* viewer, const char* name) {
    return viewer->findChild<QToolButton*>(QString::fromLatin1(name));
  }

  test_support::ProgramFolder folder;
  test_support::MainWindowFixture windows{folder};
  TformMAIN* window = nullptr;
};

TEST_F(HelpViewerTest, HelpInANewLanguageStartsAFreshHistoryOnThatLanguagesContents) {
  folder.CopyFromProgram("HARVEX.HLP");
  folder.CopyFromProgram("HARVEX_EN.HLP");
  core::HelpViewer* viewer = OpenHelp();
  ASSERT_NE(viewer, nullptr);
  QTextBrowser* browser = viewer->Browser();
  EXPECT_FALSE(Button(viewer, "btWstecz")->isEnabled());
  QUrl chapter = browser->source();
  chapter.setFragment("start");
  browser->setSource(chapter);
  ASSERT_TRUE(Button(viewer, "btWstecz")->isEnabled());

  Dispatcher::Instance().SetActiveLanguage(Language::English);
  EXPECT_FALSE(Button(viewer, "btWstecz")->isEnabled());
  EXPECT_FALSE(Button(viewer, "btDalej")->isEnabled());
  EXPECT_FALSE(browser->isBackwardAvailable());

  chapter = browser->source();
  chapter.setFragment("start");
  browser->setSource(chapter);
  Button(viewer, "btSpisTresci")->click();
  EXPECT_EQ(browser->source(), QUrl::fromLocalFile(folder.Path("HARVEX_EN.HLP")));
  EXPECT_TRUE(browser->toPlainText().startsWith("Tormic – user guide"));
  browser->backward();  // back goes to the English chapter, never to Polish
  EXPECT_EQ(browser->source().fileName(), "HARVEX_EN.HLP");
}

TEST_F(HelpViewerTest, TheViewerOpensBesideTheMainWindowNotOverItsMenus) {
  folder.CopyFromProgram("HARVEX.HLP");
  core::HelpViewer* viewer = OpenHelp();
  ASSERT_NE(viewer, nullptr);
  const QWidget* menus = window->menuWidget();
  const QRect menuArea(menus->mapToGlobal(QPoint(0, 0)), menus->size());
  EXPECT_FALSE(viewer->frameGeometry().intersects(menuArea))
      << "viewer at " << viewer->frameGeometry().x() << "," << viewer->frameGeometry().y();
  EXPECT_TRUE(window->screen()->availableGeometry().contains(viewer->frameGeometry()));
  EXPECT_GE(viewer->width(), 300);  // still a usable viewer
}

}  // namespace
