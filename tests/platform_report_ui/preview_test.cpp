// The preview window driven on the offscreen platform: it never blocks a
// test, pages and zoom move, exports write files, texts follow the language.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

#include "platform/lang/lang.h"
#include "platform/report/ui/report_windows.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_prepared.h"
#include "platform/report/ui/page_setup_dialog.h"
#include "platform/report/ui/report_preview.h"
#include "platform/ui/message_box.h"
#include "platform_report/report_fixture.h"

namespace platform::report {
namespace {

using platform::lang::Dispatcher;
using platform::lang::Language;

// 100 mm less 20 mm of margins leaves 80 mm, or 8 rows of 10 mm a page. The 20 events therefore
// fill pages of 8, 8 and 4 rows, which the navigation, find and page setup tests rely on.
const char* const kListing = R"(<report name="lista">
  <page width="210" height="100" left="10" top="10" right="10" bottom="10"/>
  <band kind="masterData" name="Rows" dataset="frEvents" height="10">
    <text name="RowName" left="0" top="0" width="150" height="8"><content>[frEvents.NAME]</content></text>
  </band>
</report>)";

// Polish is active when each test starts and again when it ends, so a test that switches language
// does not affect the next one. The engine gets 20 events and the template but is not prepared
// here; ShowPreview prepares it and returns its errors.
class ReportPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QLocale::setDefault(QLocale::c());
    Dispatcher::Instance().SetActiveLanguage(Language::Polish);
    report_test::FillEvents(events, 20);
    engine.BindDataSource("frEvents", &events);
    ASSERT_TRUE(engine.LoadFromXml(kListing));
  }
  void TearDown() override { Dispatcher::Instance().SetActiveLanguage(Language::Polish); }

  // Pictures of the windows for a look, into TORMIC_KEEP_REPORTS when set.
  static void Keep(QWidget* window, const QString& name) {
    const QString keep = qEnvironmentVariable("TORMIC_KEEP_REPORTS");
    // Nothing is saved unless the variable names a folder, and the folder must already exist.
    if (!keep.isEmpty()) window->grab().save(keep + "/" + name);
  }

  // Finds a child widget or action by type and object name. A missing one is recorded as a failure
  // with its name, and null is still returned.
  template <typename T>
  static T* Find(QWidget* root, const char* name) {
    T* child = root->findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }

  MemoryTable events;
  ReportEngine engine;
  QTemporaryDir dir;
};

TEST_F(ReportPreviewTest, ShownModallyAndDrivenWithoutBlocking) {
  // Each function queued on the responder receives the next dialog while it is shown and returns
  // the result to end it with. This lets a modal window be driven inside a test.
  platform::ui::Responder responder;
  bool seen = false;
  responder.QueueDialog([&](QDialog* dialog) {
    auto* preview = qobject_cast<ReportPreview*>(dialog);
    EXPECT_NE(preview, nullptr);
    if (!preview) return int(QDialog::Rejected);
    seen = true;
    EXPECT_TRUE(preview->isVisible());
    // 20 rows at 8 a page give 3 pages.
    EXPECT_EQ(preview->Report().PageCount(), 3);  // 8 rows a page
    EXPECT_EQ(preview->CurrentPage(), 1);
    // On the first page there is nothing before it, so the previous-page button is off.
    EXPECT_FALSE(Find<QToolButton>(preview, "btPrior")->isEnabled());
    Find<QToolButton>(preview, "btNext")->click();
    EXPECT_EQ(preview->CurrentPage(), 2);
    EXPECT_EQ(Find<QSpinBox>(preview, "edPage")->value(), 2);
    Find<QToolButton>(preview, "btLast")->click();
    EXPECT_EQ(preview->CurrentPage(), 3);
    EXPECT_FALSE(Find<QToolButton>(preview, "btNext")->isEnabled());
    // Setting the page number box moves the preview the same way the buttons do.
    Find<QSpinBox>(preview, "edPage")->setValue(1);
    EXPECT_EQ(preview->CurrentPage(), 1);
    // Zoom: 200 % makes the page view twice as large as 100 %.
    auto* zoom = Find<QComboBox>(preview, "cbZoom");
    auto* view = Find<QWidget>(preview, "pageView");
    const int width100 = view->width();
    // Index 4 of the zoom list is 200 %. activated is emitted by hand because setCurrentIndex does
    // not emit it; Qt sends it only on a user's choice.
    zoom->setCurrentIndex(4);
    emit zoom->activated(4);
    EXPECT_DOUBLE_EQ(preview->Zoom(), 2.0);
    // The 24 pixels taken off both widths are the part of the view that does not grow with zoom; 2
    // pixels allow for rounding.
    EXPECT_NEAR(view->width() - 24, 2 * (width100 - 24), 2);
    Find<QToolButton>(preview, "btClose")->click();
    // Closing ends the preview, and its result is passed back as this dialog's answer.
    return preview->result();
  });
  QString error;
  EXPECT_TRUE(ShowPreview(engine, nullptr, &error)) << error.toStdString();
  EXPECT_TRUE(seen);
  EXPECT_EQ(responder.DialogCount(), 1);
}

TEST_F(ReportPreviewTest, ExportsThroughTheFileDialogInEveryFormat) {
  const QStringList names = {"wynik.pdf", "wynik.html", "wynik.txt", "wynik.rtf", "wynik.xml", "wynik.jpg", "wynik.xlsx"};
  platform::ui::Responder responder;
  // The first answer goes to the preview. It triggers all seven export actions in order, and each
  // opens a file dialog that takes the next queued answer. names must therefore stay in the same
  // order as the actions.
  responder.QueueDialog([&](QDialog* dialog) {
    auto* menu = Find<QToolButton>(dialog, "btExport")->menu();
    EXPECT_EQ(menu->actions().size(), 7);
    for (const char* action : {"actExportPdf", "actExportHtml", "actExportText", "actExportRtf", "actExportXml",
                               "actExportImage", "actExportXlsx"})
      Find<QAction>(dialog, action)->trigger();
    return int(QDialog::Accepted);
  });
  for (const QString& name : names) {
    const QString path = dir.filePath(name);
    responder.QueueDialog([path](QDialog* dialog) {
      auto* files = qobject_cast<QFileDialog*>(dialog);
      EXPECT_NE(files, nullptr);
      if (!files) return int(QDialog::Rejected);
      files->selectFile(path);
      return int(QDialog::Accepted);
    });
  }
  ASSERT_TRUE(ShowPreview(engine, nullptr));
  // One preview and seven file dialogs.
  EXPECT_EQ(responder.DialogCount(), 8);
  // No message means that no export reported a failure.
  EXPECT_TRUE(responder.Messages().empty());
  for (const char* name : {"wynik.pdf", "wynik.html", "wynik.txt", "wynik.rtf", "wynik.xlsx"})
    EXPECT_GT(QFileInfo(dir.filePath(name)).size(), 0) << name;
  // The XML is the prepared-report file.
  const auto xml = LoadPreparedReport(dir.filePath("wynik.xml"));
  ASSERT_TRUE(xml);
  EXPECT_EQ(xml->PageCount(), 3);
  // The image export writes one JPEG per page, numbered from 1 after the chosen name.
  for (int page = 1; page <= 3; ++page) {
    const QImage image(dir.filePath(QString("wynik_%1.jpg").arg(page)));
    EXPECT_FALSE(image.isNull()) << page;
  }
}

TEST_F(ReportPreviewTest, FindMarksEachMatchOnItsPageAndSaysWhenThereIsNoMore) {
  platform::ui::Responder responder;
  responder.QueueDialog([&](QDialog* dialog) {
    auto* preview = qobject_cast<ReportPreview*>(dialog);
    auto* bar = Find<QWidget>(preview, "pnFind");
    EXPECT_FALSE(bar->isVisible());
    Find<QToolButton>(preview, "btFind")->click();
    EXPECT_TRUE(bar->isVisible());
    auto* text = Find<QLineEdit>(preview, "edFind");
    auto* view = Find<PreviewPageView>(preview, "pageView");
    // "żółć 1" matches row 1 and rows 10 to 19. Rows 1–8 are on page 1, 9–16 on page 2 and 17–20
    // on page 3.
    text->setText("żółć 1");
    Find<QToolButton>(preview, "btFindNext")->click();  // "... 1 Жук" on page 1
    EXPECT_EQ(preview->CurrentPage(), 1);
    EXPECT_FALSE(view->HighlightRect().isEmpty());
    // Pressing Enter in the text box searches on, as Find next does.
    for (int i = 0; i < 3; ++i) emit text->returnPressed();  // 10, 11, 12: 10 and 11 on page 2
    EXPECT_EQ(preview->CurrentPage(), 2);
    Keep(preview, "preview_find.png");
    EXPECT_TRUE(preview->Found());
    if (preview->Found()) {
      // item indexes the current page's items; the third press landed on row 12.
      EXPECT_EQ(preview->Report().pages[1].items[preview->Found()->item].text, "Punkt żółć 12 Жук");
    }
    // Rows 13 to 19 take seven clicks. The eighth finds nothing, shows the one message and clears
    // the highlight.
    for (int i = 0; i < 8; ++i) Find<QToolButton>(preview, "btFindNext")->click();  // 13 to 19, then none
    EXPECT_EQ(responder.Messages().size(), 1u);
    EXPECT_TRUE(view->HighlightRect().isEmpty());
    // After the message, searching starts over from page 1 and finds row 1 again.
    Find<QToolButton>(preview, "btFindNext")->click();  // from the first page again
    EXPECT_EQ(preview->CurrentPage(), 1);
    // Case: "ŻÓŁĆ" matches only without "match case".
    text->setText("PUNKT ŻÓŁĆ 20");
    // setText does not emit textEdited, so the edit signal is sent by hand.
    emit text->textEdited(text->text());
    Find<QCheckBox>(preview, "cbMatchCase")->setChecked(true);
    // With match case on, the capital letters match nothing, giving the second message.
    Find<QToolButton>(preview, "btFindNext")->click();
    EXPECT_EQ(responder.Messages().size(), 2u);
    Find<QCheckBox>(preview, "cbMatchCase")->setChecked(false);
    Find<QToolButton>(preview, "btFindNext")->click();
    // Row 20 is on page 3.
    EXPECT_EQ(preview->CurrentPage(), 3);
    return int(QDialog::Accepted);
  });
  ASSERT_TRUE(ShowPreview(engine, nullptr));
  ASSERT_EQ(responder.Messages().size(), 2u);
  EXPECT_EQ(responder.Messages()[0].text,
            "Nie znaleziono tekstu \"żółć 1\". Następne szukanie zacznie się od pierwszej strony.");
}

TEST_F(ReportPreviewTest, PageSetupPreparesTheReportAgainOnTheChosenPage) {
  platform::ui::Responder responder;
  responder.QueueDialog([&](QDialog* dialog) {
    auto* preview = qobject_cast<ReportPreview*>(dialog);
    EXPECT_EQ(preview->Report().PageCount(), 3);
    EXPECT_TRUE(Find<QToolButton>(preview, "btPageSetup")->isEnabled());
    // Margins that leave no room are refused and the dialog stays open; then A4 portrait.
    responder.QueueDialog([&](QDialog* d) {
      auto* setup = qobject_cast<PageSetupDialog*>(d);
      EXPECT_NE(setup, nullptr);
      if (!setup) return int(QDialog::Rejected);
      EXPECT_EQ(setup->cbPaper->currentIndex(), 6);  // 210 x 100: the user's own size
      EXPECT_TRUE(setup->rbLandscape->isChecked());
      // 50 + 50 mm of margins on a 100 mm high page leave no room. OK is refused with one message,
      // and the dialog stays open with no result yet.
      setup->edTop->setValue(50);
      setup->edBottom->setValue(50);
      setup->btOK->click();
      EXPECT_EQ(setup->result(), int(QDialog::Rejected));
      EXPECT_EQ(responder.Messages().size(), 1u);
      // A new paper size keeps the orientation, so A4 shows 297 wide until portrait swaps width
      // and height.
      setup->cbPaper->setCurrentIndex(1);  // A4, keeps landscape
      EXPECT_EQ(setup->edWidth->value(), 297);
      setup->rbPortrait->setChecked(true);
      EXPECT_EQ(setup->edWidth->value(), 210);
      EXPECT_EQ(setup->edHeight->value(), 297);
      setup->edTop->setValue(10);
      setup->edBottom->setValue(10);
      Keep(setup, "page_setup.png");
      setup->btOK->click();
      return setup->result();
    });
    // The click runs the nested dialog above; its OK prepares the report again on A4 portrait.
    Find<QToolButton>(preview, "btPageSetup")->click();
    // 277 mm of rows of 10 mm: the 20 rows on one page.
    EXPECT_EQ(preview->Report().PageCount(), 1);
    EXPECT_EQ(preview->Report().pages[0].width, 210);
    EXPECT_EQ(preview->Report().pages[0].height, 297);
    EXPECT_EQ(preview->CurrentPageSetup().height, 297);
    EXPECT_EQ(Find<QLabel>(preview, "lbPageCount")->text(), "z 1");
    // Cancelled: nothing changes.
    responder.QueueDialog([](QDialog*) { return int(QDialog::Rejected); });
    Find<QToolButton>(preview, "btPageSetup")->click();
    EXPECT_EQ(preview->Report().PageCount(), 1);
    return int(QDialog::Accepted);
  });
  ASSERT_TRUE(ShowPreview(engine, nullptr));
  // The preview and two page setups; the refused OK did not end the first one.
  EXPECT_EQ(responder.DialogCount(), 3);
  // The template keeps its own page.
  EXPECT_EQ(engine.Template().page.height, 100);
  // A preview of pages alone offers no page setup.
  auto prepared = engine.Prepare();
  ASSERT_TRUE(prepared);
  // A preview built from prepared pages, not through ShowPreview, has its page setup button
  // disabled.
  ReportPreview alone(*prepared);
  EXPECT_FALSE(Find<QToolButton>(&alone, "btPageSetup")->isEnabled());
}

TEST_F(ReportPreviewTest, SavedReportIsLoadedAgainAndABrokenFileIsRefused) {
  const QString saved = dir.filePath("raport.tpr"), broken = dir.filePath("broken.tpr");
  {
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The content starts like a prepared report but stops inside an unclosed page element, so
    // loading it must fail.
    file.write("<preparedReport format=\"tormic-prepared\" version=\"1\"><page width=\"210\">");
  }
  // Another report to load over the listing: the first page of the saved one.
  events.Clear();
  report_test::FillEvents(events, 5);
  auto shortReport = engine.Prepare();
  ASSERT_TRUE(shortReport);
  ASSERT_EQ(shortReport->PageCount(), 1);
  ASSERT_TRUE(SavePreparedReport(*shortReport, dir.filePath("short.tpr")));
  events.Clear();
  report_test::FillEvents(events, 20);

  platform::ui::Responder responder;
  // The checked object name tells the save dialog (dlgExport) from the load dialog (dlgLoad)
  // before path is selected.
  auto choose = [&responder](const QString& path, const char* dialogName) {
    responder.QueueDialog([path, dialogName](QDialog* dialog) {
      EXPECT_EQ(dialog->objectName(), dialogName);
      qobject_cast<QFileDialog*>(dialog)->selectFile(path);
      return int(QDialog::Accepted);
    });
  };
  PreparedReport shown;
  responder.QueueDialog([&](QDialog* dialog) {
    auto* preview = qobject_cast<ReportPreview*>(dialog);
    // A copy of the shown pages, to compare drawings after the saved file is loaded back.
    shown = preview->Report();
    Find<QToolButton>(preview, "btSave")->click();
    EXPECT_TRUE(QFileInfo::exists(saved));
    // The broken file: a message, and the pages stay.
    preview->ShowPage(2);
    Find<QToolButton>(preview, "btLoad")->click();
    EXPECT_EQ(preview->Report().PageCount(), 3);
    EXPECT_EQ(preview->CurrentPage(), 2);
    EXPECT_TRUE(Find<QToolButton>(preview, "btPageSetup")->isEnabled());
    // A report of one page takes the listing's place.
    Find<QToolButton>(preview, "btLoad")->click();
    EXPECT_EQ(preview->Report().PageCount(), 1);
    EXPECT_EQ(preview->CurrentPage(), 1);
    EXPECT_EQ(Find<QLabel>(preview, "lbPageCount")->text(), "z 1");
    // Loaded pages have page setup turned off, like a preview of pages alone.
    EXPECT_FALSE(Find<QToolButton>(preview, "btPageSetup")->isEnabled());
    // And the saved listing back again, drawn as it was.
    Find<QToolButton>(preview, "btLoad")->click();
    EXPECT_EQ(preview->Report().PageCount(), 3);
    // Equal images at 60 dpi show that saving and loading keep what each page draws.
    for (int p = 0; p < 3; ++p)
      EXPECT_EQ(RenderPage(preview->Report().pages[p], 60), RenderPage(shown.pages[p], 60)) << p;
    return int(QDialog::Accepted);
  });
  // Answers are used in order: the save, then loads of the broken, short and saved files.
  choose(saved, "dlgExport");
  choose(broken, "dlgLoad");
  choose(dir.filePath("short.tpr"), "dlgLoad");
  choose(saved, "dlgLoad");
  ASSERT_TRUE(ShowPreview(engine, nullptr));
  // The preview and four file dialogs; only the broken file gives a message, and it names the
  // file.
  EXPECT_EQ(responder.DialogCount(), 5);
  ASSERT_EQ(responder.Messages().size(), 1u);
  EXPECT_TRUE(responder.Messages()[0].text.startsWith("Nie udało się otworzyć pliku.\n")) << responder.Messages()[0].text.toStdString();
  EXPECT_TRUE(responder.Messages()[0].text.contains("broken.tpr"));
}

// The export failure is shown as a message inside the preview, while ShowPreview itself still
// returns true.
TEST_F(ReportPreviewTest, FailedExportIsReported) {
  platform::ui::Responder responder;
  responder.QueueDialog([&](QDialog* dialog) {
    Find<QAction>(dialog, "actExportPdf")->trigger();
    return int(QDialog::Accepted);
  });
  responder.QueueDialog([&](QDialog* dialog) {
    qobject_cast<QFileDialog*>(dialog)->selectFile(dir.filePath("no/such/folder/x.pdf"));
    return int(QDialog::Accepted);
  });
  ASSERT_TRUE(ShowPreview(engine, nullptr));
  ASSERT_EQ(responder.Messages().size(), 1u);
  EXPECT_TRUE(responder.Messages()[0].text.startsWith("Nie udało się zapisać pliku."));
}

// The open window's texts change when the active language changes, without building it again.
TEST_F(ReportPreviewTest, TextsFollowTheProgramsLanguage) {
  auto prepared = engine.Prepare();
  ASSERT_TRUE(prepared);
  ReportPreview preview(*prepared);
  EXPECT_EQ(Find<QToolButton>(&preview, "btPrint")->text(), "Drukuj");
  EXPECT_EQ(Find<QLabel>(&preview, "lbPageCount")->text(), "z 3");
  EXPECT_TRUE(preview.windowTitle().startsWith("Podgląd wydruku"));
  const struct {
    Language language;
    const char* print;
    const char* pages;
  } expected[] = {{Language::German, "Drucken", "von 3"},
                  {Language::English, "Print", "of 3"},
                  {Language::Russian, "Печать", "из 3"},
                  {Language::Italian, "Stampa", "di 3"}};
  for (const auto& e : expected) {
    Dispatcher::Instance().SetActiveLanguage(e.language);
    EXPECT_EQ(Find<QToolButton>(&preview, "btPrint")->text(), e.print);
    EXPECT_EQ(Find<QLabel>(&preview, "lbPageCount")->text(), e.pages);
  }
}

TEST_F(ReportPreviewTest, PreparingErrorIsReturnedAndNothingShown) {
  QString xml = kListing;
  // Loading still succeeds: the unknown field only shows up when the report is prepared.
  ASSERT_TRUE(engine.LoadFromXml(xml.replace("frEvents.NAME", "frEvents.NOPE").toUtf8()));
  platform::ui::Responder responder;
  QString error;
  // ShowPreview returns false with the preparing error and opens no window.
  EXPECT_FALSE(ShowPreview(engine, nullptr, &error));
  EXPECT_TRUE(error.contains("no field 'NOPE'")) << error.toStdString();
  EXPECT_EQ(responder.DialogCount(), 0);
}

}  // namespace
}  // namespace platform::report
