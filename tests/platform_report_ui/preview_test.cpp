// The preview window driven on the offscreen platform: it never blocks a
// test, pages and zoom move, exports write files, texts follow the language.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

#include "platform/lang/lang.h"
#include "platform/report/ui/report_windows.h"
#include "platform/report/report_engine.h"
#include "platform/report/ui/report_preview.h"
#include "platform/ui/message_box.h"
#include "platform_report/report_fixture.h"

namespace platform::report {
namespace {

using platform::lang::Dispatcher;
using platform::lang::Language;

const char* const kListing = R"(<report name="lista">
  <page width="210" height="100" left="10" top="10" right="10" bottom="10"/>
  <band kind="masterData" name="Rows" dataset="frEvents" height="10">
    <text name="RowName" left="0" top="0" width="150" height="8"><content>[frEvents.NAME]</content></text>
  </band>
</report>)";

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
  platform::ui::Responder responder;
  bool seen = false;
  responder.QueueDialog([&](QDialog* dialog) {
    auto* preview = qobject_cast<ReportPreview*>(dialog);
    EXPECT_NE(preview, nullptr);
    if (!preview) return int(QDialog::Rejected);
    seen = true;
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->Report().PageCount(), 3);  // 8 rows a page
    EXPECT_EQ(preview->CurrentPage(), 1);
    EXPECT_FALSE(Find<QToolButton>(preview, "btPrior")->isEnabled());
    Find<QToolButton>(preview, "btNext")->click();
    EXPECT_EQ(preview->CurrentPage(), 2);
    EXPECT_EQ(Find<QSpinBox>(preview, "edPage")->value(), 2);
    Find<QToolButton>(preview, "btLast")->click();
    EXPECT_EQ(preview->CurrentPage(), 3);
    EXPECT_FALSE(Find<QToolButton>(preview, "btNext")->isEnabled());
    Find<QSpinBox>(preview, "edPage")->setValue(1);
    EXPECT_EQ(preview->CurrentPage(), 1);
    // Zoom: 200 % makes the page view twice as large as 100 %.
    auto* zoom = Find<QComboBox>(preview, "cbZoom");
    auto* view = Find<QWidget>(preview, "pageView");
    const int width100 = view->width();
    zoom->setCurrentIndex(4);
    emit zoom->activated(4);
    EXPECT_DOUBLE_EQ(preview->Zoom(), 2.0);
    EXPECT_NEAR(view->width() - 24, 2 * (width100 - 24), 2);
    Find<QToolButton>(preview, "btClose")->click();
    return preview->result();
  });
  QString error;
  EXPECT_TRUE(ShowPreview(engine, nullptr, &error)) << error.toStdString();
  EXPECT_TRUE(seen);
  EXPECT_EQ(responder.DialogCount(), 1);
}

TEST_F(ReportPreviewTest, ExportsThroughTheFileDialog) {
  const QString pdf = dir.filePath("wynik.pdf");
  const QString png = dir.filePath("wynik.png");
  platform::ui::Responder responder;
  responder.QueueDialog([&](QDialog* dialog) {
    Find<QToolButton>(dialog, "btExportPdf")->click();
    Find<QToolButton>(dialog, "btExportPng")->click();
    return int(QDialog::Accepted);
  });
  for (const QString& path : {pdf, png}) {
    responder.QueueDialog([path](QDialog* dialog) {
      auto* files = qobject_cast<QFileDialog*>(dialog);
      EXPECT_NE(files, nullptr);
      if (!files) return int(QDialog::Rejected);
      files->selectFile(path);
      return int(QDialog::Accepted);
    });
  }
  ASSERT_TRUE(ShowPreview(engine, nullptr));
  EXPECT_EQ(responder.DialogCount(), 3);
  EXPECT_TRUE(QFileInfo(pdf).size() > 0);
  for (int page = 1; page <= 3; ++page) EXPECT_TRUE(QFileInfo::exists(dir.filePath(QString("wynik_%1.png").arg(page))));
  EXPECT_TRUE(responder.Messages().empty());
}

TEST_F(ReportPreviewTest, FailedExportIsReported) {
  platform::ui::Responder responder;
  responder.QueueDialog([&](QDialog* dialog) {
    Find<QToolButton>(dialog, "btExportPdf")->click();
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
  ASSERT_TRUE(engine.LoadFromXml(xml.replace("frEvents.NAME", "frEvents.NOPE").toUtf8()));
  platform::ui::Responder responder;
  QString error;
  EXPECT_FALSE(ShowPreview(engine, nullptr, &error));
  EXPECT_TRUE(error.contains("no field 'NOPE'")) << error.toStdString();
  EXPECT_EQ(responder.DialogCount(), 0);
}

}  // namespace
}  // namespace platform::report
