// Output of prepared pages: PDF (read back with pdftotext), PNG, and the
// printer with its dialog and page range.
#include <gtest/gtest.h>

#include <QImage>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/report/ui/report_windows.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_output.h"
#include "platform/ui/message_box.h"
#include "platform_report/report_fixture.h"

namespace platform::report {
namespace {

// The template is an A5-landscape page of 210 x 148 mm with 10 mm margins. It has a bold title, a
// grey framed column header, a centred footer with the page number and total, and one 5 mm row per
// record of frEvents. The title mixes Polish and Cyrillic letters so the PDF test can check that
// both come through.
const char* const kListing = R"(<report name="lista">
  <page width="210" height="148" left="10" top="10" right="10" bottom="10"/>
  <band kind="reportTitle" name="Title" height="10">
    <text name="TitleText" left="0" top="0" width="190" height="8" size="14" style="bold">
      <content>Zażółć gęślą jaźń — Съешь же ещё этих мягких булок</content>
    </text>
  </band>
  <band kind="pageHeader" name="PH" height="6">
    <text name="Head" left="0" top="0" width="100" height="5" style="bold" fill="0x00E0E0E0" frame="all"><content>Nazwa punktu</content></text>
  </band>
  <band kind="masterData" name="Rows" dataset="frEvents" height="5">
    <text name="RowName" left="0" top="0" width="100" height="5" frame="left right bottom"><content>[frEvents.NAME]</content></text>
  </band>
  <band kind="pageFooter" name="PF" height="6">
    <text name="Foot" left="0" top="0" width="190" height="5" align="center"><content>Strona [Page] z [TotalPages]</content></text>
  </band>
</report>)";

// Each test gets a fresh engine with 40 events and the report prepared from kListing, plus a
// temporary directory for the files it writes.
class ReportOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    // The C locale makes numbers in the page texts come out the same on every machine.
    QLocale::setDefault(QLocale::c());
    QString error;
    // The first page has 128 mm inside the margins. Less the 10 mm title, 6 mm header and 6 mm
    // footer, that leaves 106 mm, or 21 rows of 5 mm. The 40 rows therefore need a second page,
    // which the page checks below depend on.
    auto prepared = report_test::PrepareOnEvents(engine, events, 40, kListing, &error);
    ASSERT_TRUE(prepared) << error.toStdString();
    report = *prepared;
    ASSERT_GE(report.PageCount(), 2);
  }

  // Runs pdftotext and returns what it printed; with first > 0 only pages first to last are
  // converted. -layout keeps the words of a row on one line. If the tool cannot run, the text is
  // empty and the contains checks fail.
  static QString PdfText(const QString& path, int first = 0, int last = 0) {
    QStringList args;
    if (first > 0) args << "-f" << QString::number(first) << "-l" << QString::number(last);
    args << "-layout" << path << "-";
    QProcess process;
    process.start("pdftotext", args);
    EXPECT_TRUE(process.waitForFinished(30000));
    return QString::fromUtf8(process.readAllStandardOutput());
  }

  // Takes the count from pdfinfo's "Pages:" line and returns -1 when no such line is printed, as
  // for a missing file.
  static int PdfPages(const QString& path) {
    QProcess process;
    process.start("pdfinfo", {path});
    process.waitForFinished(30000);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    for (const QString& line : out.split('\n'))
      if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
    return -1;
  }

  MemoryTable events;
  ReportEngine engine;
  PreparedReport report;
  QTemporaryDir dir;
};

TEST_F(ReportOutput, PdfHoldsTheTextsWithPolishAndCyrillicLetters) {
  const QString path = dir.filePath("lista.pdf");
  QString error;
  ASSERT_TRUE(WritePdf(report, path, &error)) << error.toStdString();
  EXPECT_EQ(PdfPages(path), report.PageCount());
  const QString text = PdfText(path);
  EXPECT_TRUE(text.contains("Zażółć gęślą jaźń — Съешь же ещё этих мягких булок")) << text.toStdString();
  EXPECT_TRUE(text.contains("Punkt żółć 1 Жук"));
  EXPECT_TRUE(text.contains("Punkt żółć 40 Жук"));
  // Page 1 must already show the final page count, which is only known once every page is laid
  // out.
  EXPECT_TRUE(text.contains(QString("Strona 1 z %1").arg(report.PageCount())));
  // Each page of the PDF shows the rows the display list put on it.
  const QString second = PdfText(path, 2, 2);
  // pages is 0-based, so pages[1] is the page that PdfText(path, 2, 2) extracted.
  for (const DisplayItem* item : report_test::Items(report.pages[1], "RowName"))
    EXPECT_TRUE(second.contains(item->text)) << item->text.toStdString();
  // The report title band appears only on the first page.
  EXPECT_FALSE(second.contains("Zażółć"));
}

TEST_F(ReportOutput, PdfPageIsTheSizeOfTheTemplatePage) {
  const QString path = dir.filePath("a5.pdf");
  ASSERT_TRUE(WritePdf(report, path));
  QProcess process;
  process.start("pdfinfo", {path});
  process.waitForFinished(30000);
  const QString out = QString::fromUtf8(process.readAllStandardOutput());
  // A5 landscape: 210 x 148 mm = 595 x 420 points.
  EXPECT_TRUE(out.contains("595.276 x 419.528") || out.contains("595 x 420")) << out.toStdString();
}

TEST_F(ReportOutput, PngOnePerPage) {
  QString error;
  // The name is a pattern: each page goes to its own file with "_<page>" before the extension, and
  // the written paths come back one per page.
  const QStringList files = WritePng(report, dir.filePath("lista.png"), 100, &error);
  ASSERT_EQ(files.size(), report.PageCount()) << error.toStdString();
  EXPECT_TRUE(files[0].endsWith("lista_1.png"));
  const QImage image(files[0]);
  ASSERT_FALSE(image.isNull());
  // At 100 dpi, 210 mm is 210 / 25.4 * 100 ≈ 826.8 pixels and 148 mm is ≈ 582.7 pixels; one pixel
  // of tolerance covers rounding.
  EXPECT_NEAR(image.width(), 210 / 25.4 * 100, 1);
  EXPECT_NEAR(image.height(), 148 / 25.4 * 100, 1);
  // Something was drawn: the grey fill of the column header.
  bool grey = false;
  // The scan stops at the first pixel of exactly the header's fill colour.
  for (int y = 0; y < image.height() && !grey; ++y)
    for (int x = 0; x < image.width() && !grey; ++x) grey = image.pixelColor(x, y) == QColor(0xE0, 0xE0, 0xE0);
  EXPECT_TRUE(grey);
}

TEST_F(ReportOutput, RenderingDoesNotChangeTheLines) {
  // The lines were broken once; drawing at any resolution uses them as they are.
  const auto before = report.pages[0].items;
  // Two very different resolutions: if drawing broke the texts again for the output, the line
  // counts would differ from the copy.
  RenderPage(report.pages[0], 72);
  RenderPage(report.pages[0], 300);
  ASSERT_EQ(report.pages[0].items.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(report.pages[0].items[i].lines.size(), before[i].lines.size());
}

TEST_F(ReportOutput, PrintsTheChosenPagesThroughTheDialog) {
  const QString path = dir.filePath("printed.pdf");
  platform::ui::Responder responder;
  // The queued function answers the print dialog. It points the printer at a PDF file, selects
  // page 2 only and accepts.
  responder.QueueDialog([&](QDialog* dialog) {
    auto* print = qobject_cast<QPrintDialog*>(dialog);
    EXPECT_NE(print, nullptr);
    if (!print) return int(QDialog::Rejected);
    // The dialog's highest page must equal the page count so that any page can be chosen.
    EXPECT_EQ(print->maxPage(), report.PageCount());
    QPrinter* printer = print->printer();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPrintRange(QPrinter::PageRange);
    printer->setFromTo(2, 2);
    return int(QDialog::Accepted);
  });
  QString error;
  EXPECT_TRUE(PrintWithDialog(report, nullptr, &error)) << error.toStdString();
  EXPECT_EQ(responder.DialogCount(), 1);
  EXPECT_EQ(PdfPages(path), 1);
  const QString text = PdfText(path);
  // The footer shows that the single printed page is the report's page 2, not a renumbered page 1.
  EXPECT_TRUE(text.contains(QString("Strona 2 z %1").arg(report.PageCount()))) << text.toStdString();
}

TEST_F(ReportOutput, CancelledPrintPrintsNothing) {
  platform::ui::Responder responder;  // rejects the dialog
  QString error;
  // A rejected dialog returns false but leaves error empty: cancelling is not reported as a
  // failure.
  EXPECT_FALSE(PrintWithDialog(report, nullptr, &error));
  EXPECT_TRUE(error.isEmpty());
}

// Exporting through the engine after the fixture has filled it gives the same pages: the last row
// in the PDF and one PNG per page.
TEST_F(ReportOutput, EngineExportsAfterFilling) {
  QString error;
  const QString pdf = dir.filePath("engine.pdf");
  ASSERT_TRUE(engine.ExportPdf(pdf, &error)) << error.toStdString();
  EXPECT_TRUE(PdfText(pdf).contains("Punkt żółć 40 Жук"));
  EXPECT_EQ(engine.ExportPng(dir.filePath("engine.png"), &error).size(), report.PageCount());
  // A folder that does not exist makes the export fail and fills error.
  EXPECT_FALSE(engine.ExportPdf(dir.filePath("no/such/dir/x.pdf"), &error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace platform::report
