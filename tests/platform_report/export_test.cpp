// The preview's other outputs of prepared pages: HTML, plain text, images
// in four formats (TIFF read back by ImageMagick), the XLSX sheet (read back
// from its zip), text search and the page setup's paper rules.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/report/report_engine.h"
#include "platform/report/report_export.h"
#include "platform/report/report_paper.h"
#include "platform/report/report_search.h"
#include "platform_report/report_fixture.h"

namespace platform::report {
namespace {

// An A5 landscape page with 10 mm margins. It has a bold title holding markup characters and
// non-Latin letters, a page header with a filled and framed cell, and one data row per event with
// a right-aligned code and a line under it. A footer shows the page numbers. Forty rows need more
// than one page.
const char* const kListing = R"(<report name="lista">
  <page width="210" height="148" left="10" top="10" right="10" bottom="10"/>
  <band kind="reportTitle" name="Title" height="10">
    <text name="TitleText" left="0" top="0" width="190" height="8" size="14" style="bold">
      <content>Zażółć gęślą jaźń &lt;b&gt; &amp; Жук</content>
    </text>
  </band>
  <band kind="pageHeader" name="PH" height="6">
    <text name="Head" left="0" top="0" width="100" height="5" style="bold" fill="0x00E0E0E0" frame="all"><content>Nazwa punktu</content></text>
    <text name="HeadCode" left="110" top="0" width="20" height="5" style="bold"><content>Kod</content></text>
  </band>
  <band kind="masterData" name="Rows" dataset="frEvents" height="5">
    <text name="RowName" left="0" top="0" width="100" height="5"><content>[frEvents.NAME]</content></text>
    <text name="RowCode" left="110" top="0" width="20" height="5" align="right"><content>[frEvents.CODE]</content></text>
    <line name="RowLine" left="0" top="5" width="130" height="0"/>
  </band>
  <band kind="pageFooter" name="PF" height="6">
    <text name="Foot" left="0" top="0" width="190" height="5" align="center"><content>Strona [Page] z [TotalPages]</content></text>
  </band>
</report>)";

class ReportExport : public ::testing::Test {
 protected:
  // The C locale fixes number and date formats. PrepareOnEvents fills events with the rows that
  // the tests expect, numbered 1 to 40, and prepares kListing on them.
  void SetUp() override {
    QLocale::setDefault(QLocale::c());
    QString error;
    auto prepared = report_test::PrepareOnEvents(engine, events, 40, kListing, &error);
    ASSERT_TRUE(prepared) << error.toStdString();
    report = *prepared;
    ASSERT_GE(report.PageCount(), 2);
  }
  static QString Run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    // Waits up to 30 seconds. Only standard output is returned, so a tool that fails shows as an
    // empty or unexpected result.
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
  }
  static QString Read(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
  }

  MemoryTable events;
  ReportEngine engine;
  PreparedReport report;
  QTemporaryDir dir;
};

TEST_F(ReportExport, TextPlacesTheLinesWhereTheyStandPageByPage) {
  const QString text = ReportText(report);
  // Form feeds divide the pages, so there are as many parts as pages.
  const QStringList pages = text.split(u'\f');
  ASSERT_EQ(pages.size(), report.PageCount());
  const QStringList first = pages[0].split(u'\n');
  ASSERT_GE(first.size(), 4);
  EXPECT_EQ(first[0], "     Zażółć gęślą jaźń <b> & Жук");  // 10 mm from the edge: five columns
  // The title band's room below its text is one blank line; the rows follow each other.
  EXPECT_EQ(first[1], "");
  EXPECT_TRUE(first[2].startsWith("     Nazwa punktu")) << pages[0].toStdString();
  EXPECT_EQ(first[2].indexOf("Kod"), 60);  // 120.5 mm from the edge
  EXPECT_TRUE(first[3].startsWith("     Punkt żółć 1 Жук")) << first[3].toStdString();
  // Row 1's code, 20, is right-aligned in its box, so it ends the line.
  EXPECT_TRUE(first[3].endsWith(" 20")) << first[3].toStdString();
  EXPECT_TRUE(first[4].startsWith("     Punkt żółć 2 Жук")) << first[4].toStdString();
  EXPECT_TRUE(pages[0].contains(QString("Strona 1 z %1").arg(report.PageCount())));
  EXPECT_TRUE(pages.back().contains("Punkt żółć 40 Жук"));
  // The title band is printed on the first page only.
  EXPECT_FALSE(pages[1].contains("Zażółć"));
  // Every row once, in order.
  int at = 0;
  for (int i = 1; i <= 40; ++i) {
    const int next = text.indexOf(QString("Punkt żółć %1 Жук").arg(i), at);
    ASSERT_GE(next, at) << i;
    at = next;
  }
  const QString path = dir.filePath("lista.txt");
  QString error;
  ASSERT_TRUE(WriteText(report, path, &error)) << error.toStdString();
  EXPECT_EQ(Read(path), text);
  // A report with no pages gives an empty string.
  EXPECT_EQ(ReportText(PreparedReport{}), "");
}

TEST_F(ReportExport, HtmlHoldsEveryPageAtItsSizeWithTheTextsEscaped) {
  const QString html = ReportHtml(report);
  EXPECT_TRUE(html.startsWith("<!DOCTYPE html>"));
  EXPECT_TRUE(html.contains("<meta charset=\"utf-8\">"));
  EXPECT_TRUE(html.contains("<title>lista</title>"));
  // Each page is one div sized in millimetres from its page setup.
  EXPECT_EQ(html.count("<div class=\"page\" style=\"width:210.00mm;height:148.00mm\">"), report.PageCount());
  EXPECT_TRUE(html.contains("Zażółć gęślą jaźń &lt;b&gt; &amp; Жук"));
  // The title's '<b>' is escaped, so no bold tag appears as markup.
  EXPECT_FALSE(html.contains("<b>"));
  EXPECT_TRUE(html.contains("Punkt żółć 40 Жук"));
  EXPECT_TRUE(html.contains("font-weight:bold"));
  EXPECT_TRUE(html.contains("background:#e0e0e0"));
  EXPECT_TRUE(html.contains("text-align:right"));
  EXPECT_TRUE(html.contains("<line "));
  // A font name cannot end the style attribute it stands in.
  PreparedReport odd = report;
  odd.pages[0].items[0].font.family = "Sans\" onclick=\"x";
  // The quotes are removed from the family name, which is then wrapped in single quotes inside the
  // style.
  EXPECT_TRUE(ReportHtml(odd).contains("font-family:'Sans onclick=x'"));
  const QString path = dir.filePath("lista.html");
  QString error;
  ASSERT_TRUE(WriteHtml(report, path, &error)) << error.toStdString();
  EXPECT_EQ(Read(path), html);
  // Writing into a folder that does not exist fails, with the file name in the error.
  EXPECT_FALSE(WriteHtml(report, dir.filePath("no/such/dir/x.html"), &error));
  EXPECT_TRUE(error.contains("x.html"));
}

TEST_F(ReportExport, ImagesOnePerPageInEachFormat) {
  struct Case {
    const char* file;
    ImageFormat format;
    const char* identified;
  } cases[] = {{"lista.png", ImageFormat::Png, "PNG"},
               {"lista.jpg", ImageFormat::Jpeg, "JPEG"},
               {"lista.tif", ImageFormat::Tiff, "TIFF"},
               {"lista.bmp", ImageFormat::Bmp, "BMP"}};
  for (const Case& c : cases) {
    const QString path = dir.filePath(c.file);
    // The format follows the suffix without regard to case, with PNG when there is no suffix.
    EXPECT_EQ(ImageFormatOfPath(path), c.format) << c.file;
    QString error;
    const QStringList files = WriteImages(report, path, c.format, 100, &error);
    ASSERT_EQ(files.size(), report.PageCount()) << c.file << error.toStdString();
    const QString suffix = QFileInfo(path).suffix();
    // Page files take the given name plus an underscore and the page number from 1, before the
    // suffix.
    EXPECT_TRUE(files[0].endsWith("lista_1." + suffix)) << files[0].toStdString();
    // ImageMagick names the format and the size: A5 landscape at 100 dpi.
    const QString identified = Run("/usr/bin/identify", {"-format", "%m %w %h", files[1]});
    // At 100 dpi, 210 mm gives 210 / 25.4 × 100 ≈ 826.8 pixels, rounded to 827, and 148 mm gives
    // 148 / 25.4 × 100 ≈ 582.7, rounded to 583.
    EXPECT_TRUE(identified.startsWith(c.identified) && identified.endsWith(" 827 583"))  // "BMP3" for BMP
        << c.file << " " << identified.toStdString();
    // The TIFF file is checked through identify only.
    if (c.format != ImageFormat::Tiff) {
      EXPECT_FALSE(QImage(files[1]).isNull()) << c.file;
    }
  }
  EXPECT_EQ(ImageFormatOfPath("a.JPEG"), ImageFormat::Jpeg);
  EXPECT_EQ(ImageFormatOfPath("a.tiff"), ImageFormat::Tiff);
  EXPECT_EQ(ImageFormatOfPath("a"), ImageFormat::Png);
  QString error;
  // A missing folder gives an empty list of files and an error.
  EXPECT_TRUE(WriteImages(report, dir.filePath("no/such/dir/x.bmp"), ImageFormat::Bmp, 50, &error).isEmpty());
  EXPECT_FALSE(error.isEmpty());
}

TEST_F(ReportExport, TiffKeepsEveryPixelAndTheResolution) {
  QImage image(3, 2, QImage::Format_RGB32);
  const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::white, Qt::black, QColor(12, 34, 56)};
  // Colour i goes to column i % 3 and row i / 3, so the six colours fill the 3 by 2 image row by
  // row.
  for (int i = 0; i < 6; ++i) image.setPixelColor(i % 3, i / 3, colours[i]);
  const QString path = dir.filePath("small.tif");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // EncodeTiff returns the whole file's bytes; the 150 is the resolution that identify reads back
  // in pixels per inch.
  file.write(EncodeTiff(image, 150));
  file.close();
  EXPECT_EQ(Run("/usr/bin/identify", {"-format", "%m %w %h %x %U", path}), "TIFF 3 2 150 PixelsPerInch");
  const QString pixels = Run("/usr/bin/convert", {path, "-depth", "8", "txt:-"});
  EXPECT_TRUE(pixels.contains("0,0: (255,0,0)")) << pixels.toStdString();
  EXPECT_TRUE(pixels.contains("1,0: (0,255,0)"));
  EXPECT_TRUE(pixels.contains("2,0: (0,0,255)"));
  EXPECT_TRUE(pixels.contains("1,1: (0,0,0)"));
  EXPECT_TRUE(pixels.contains("2,1: (12,34,56)"));
}

TEST_F(ReportExport, SheetHasRowsByTopAndColumnsByLeftWithNumbers) {
  const SheetLayout sheet = LayOutSheet(report);
  ASSERT_EQ(sheet.columnWidthsMm.size(), 2u);  // 10 mm (the centred footer's box too) and 120 mm
  ASSERT_GE(sheet.cells.size(), 4u);
  // Cells are ordered by row, then column; rows follow the tops of the texts and columns their
  // left edges, and the last field is true for the bold header and title texts.
  EXPECT_EQ(sheet.cells[0], (SheetCell{0, 0, "Zażółć gęślą jaźń <b> & Жук", true}));
  EXPECT_EQ(sheet.cells[1], (SheetCell{1, 0, "Nazwa punktu", true}));
  EXPECT_EQ(sheet.cells[2], (SheetCell{1, 1, "Kod", true}));
  EXPECT_EQ(sheet.cells[3], (SheetCell{2, 0, "Punkt żółć 1 Жук", false}));
  EXPECT_EQ(sheet.cells[4], (SheetCell{2, 1, "20", false}));

  const QString path = dir.filePath("lista.xlsx");
  QString error;
  ASSERT_TRUE(WriteXlsx(report, path, &error)) << error.toStdString();
  const QString strings = Run("/usr/bin/unzip", {"-p", path, "xl/sharedStrings.xml"});
  EXPECT_TRUE(strings.contains("Zażółć gęślą jaźń &lt;b&gt; &amp; Жук")) << strings.left(300).toStdString();
  EXPECT_TRUE(strings.contains("Punkt żółć 40 Жук"));
  const QString rows = Run("/usr/bin/unzip", {"-p", path, "xl/worksheets/sheet1.xml"});
  // Row 3, column B is the first data row's code, after the title and header rows.
  EXPECT_TRUE(rows.contains("<c r=\"B3\"")) << rows.left(600).toStdString();
  EXPECT_TRUE(rows.contains("<v>20</v>"));  // the code as a number
  EXPECT_TRUE(Run("/usr/bin/unzip", {"-p", path, "xl/workbook.xml"}).contains("name=\"lista\""));
  // A folder that does not exist: false, the message, no file left.
  EXPECT_FALSE(WriteXlsx(report, dir.filePath("no/such/dir/x.xlsx"), &error));
  EXPECT_FALSE(error.isEmpty());
  // The file is replaced whole.
  ASSERT_TRUE(WriteXlsx(report, path, &error)) << error.toStdString();
  // Only the final file is left, with no temporary or hidden copy beside it.
  EXPECT_EQ(QDir(dir.path()).entryList({"*.xlsx*", ".*xlsx*"}, QDir::Files | QDir::Hidden), QStringList{"lista.xlsx"});
}

TEST_F(ReportExport, FindGoesFromTextToTextAcrossPages) {
  const auto first = FindText(report, "punkt żółć 1");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->page, 0);
  EXPECT_EQ(report.pages[0].items[first->item].text, "Punkt żółć 1 Жук");
  // The search resumes after the first hit and ignores case, so the next match is row 10.
  const auto second = FindText(report, "punkt żółć 1", first);  // 10 to 19
  ASSERT_TRUE(second);
  EXPECT_EQ(report.pages[second->page].items[second->item].text, "Punkt żółć 10 Жук");
  // Matching case, the capital P of 'Punkt' never matches, so nothing is found after the first
  // hit.
  EXPECT_FALSE(FindText(report, "punkt żółć 1", first, Qt::CaseSensitive));
  const auto last = FindText(report, "żółć 40");
  ASSERT_TRUE(last);
  EXPECT_EQ(last->page, report.PageCount() - 1);
  // Nothing follows the last match, and neither unknown text nor an empty string is found.
  EXPECT_FALSE(FindText(report, "żółć 40", last));
  EXPECT_FALSE(FindText(report, "nic takiego"));
  EXPECT_FALSE(FindText(report, ""));
}

TEST(ReportPaper, SizesOrientationAndLimits) {
  PageSetup page;  // A4 portrait, 10 mm margins
  // PaperSizes lists A3 at index 0 and A4 at index 1.
  EXPECT_EQ(PaperIndexOf(page), 1);
  // WithPaper keeps the margins; true asks for landscape, so the longer side becomes the width.
  const PageSetup a3 = WithPaper(page, PaperSizes()[0], true);
  EXPECT_EQ(a3.width, 420);
  EXPECT_EQ(a3.height, 297);
  EXPECT_EQ(a3.left, 10);
  EXPECT_TRUE(IsLandscape(a3));
  EXPECT_EQ(PaperIndexOf(a3), 0);
  EXPECT_EQ(WithOrientation(a3, false).width, 297);
  EXPECT_EQ(WithOrientation(a3, true), a3);
  PageSetup own = page;
  own.width = 100;
  // A size that matches no listed paper has index -1.
  EXPECT_EQ(PaperIndexOf(own), -1);
  const struct {
    double width, height, left, right;
    bool fits;
  } cases[] = {{210, 297, 10, 10, true},   {50, 50, 15, 15, true},  {49, 297, 0, 0, false},
               {2001, 297, 0, 0, false},   {210, 297, 100, 91, false}, {210, 297, 100, 90, true},
               {210, 297, -1, 10, false}};
  for (const auto& c : cases) {
    PageSetup p;
    p.width = c.width;
    p.height = c.height;
    p.left = c.left;
    p.right = c.right;
    EXPECT_EQ(PageSetupFits(p), c.fits) << c.width << "x" << c.height << " " << c.left << "/" << c.right;
  }
}

}  // namespace
}  // namespace platform::report
