// Prepared reports saved and loaded again (drawn and exported the same,
// broken files refused) and the RTF export read back.
#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/report/report_engine.h"
#include "platform/report/report_export.h"
#include "platform/report/report_output.h"
#include "platform/report/report_prepared.h"
#include "platform_report/report_fixture.h"

namespace platform::report {
namespace {

// The title text mixes Polish and Cyrillic letters, escaped markup and the RTF special characters
// {, } and \. The 40 rows used by the fixture take 200 mm at 5 mm each, more than the 128 mm
// between the margins of this 148 mm page, so the report runs to at least two pages.
const char* const kListing = R"(<report name="lista">
  <page width="210" height="148" left="10" top="10" right="10" bottom="10"/>
  <band kind="reportTitle" name="Title" height="10">
    <text name="TitleText" left="0" top="0" width="190" height="8" size="14" style="bold italic" color="0x000000FF">
      <content>Zażółć gęślą jaźń &lt;b&gt; &amp; Жук {x}\y</content>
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

// Prepares the listing on 40 events, then adds a picture to page 0 and a rectangle to page 1. The
// save, load and export tests therefore also cover item kinds that the template itself never
// produces.
class PreparedFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The C locale is set first, so numbers and dates in the prepared texts and files come out the
    // same on any machine.
    QLocale::setDefault(QLocale::c());
    QString error;
    // PrepareOnEvents binds `events` by address. The prepared report is copied into `report` so
    // each test can change its pages.
    auto prepared = report_test::PrepareOnEvents(engine, events, 40, kListing, &error);
    ASSERT_TRUE(prepared) << error.toStdString();
    report = *prepared;
    // At least two pages must exist, because SetUp writes into pages[1] and the RTF test checks
    // the page header repeated there.
    ASSERT_GE(report.PageCount(), 2);
    // A picture and a rectangle, which the listing does not have.
    QImage image(40, 20, QImage::Format_ARGB32);
    // A transparent background with one opaque block means a round trip that lost either the alpha
    // channel or the pixels would change the rendered page.
    image.fill(Qt::transparent);
    QPainter(&image).fillRect(5, 5, 30, 10, QColor(200, 30, 60));
    DisplayItem picture;
    picture.kind = DisplayItem::Kind::Picture;
    picture.rect = QRectF(150, 20, 40, 20);
    picture.image = image;
    // Only two of the four frame sides are set, so a save that kept the frame as all or nothing
    // would draw differently.
    picture.frame.left = picture.frame.bottom = true;
    report.pages[0].items.push_back(picture);
    DisplayItem box;
    box.kind = DisplayItem::Kind::Rectangle;
    box.rect = QRectF(150, 50, 30, 10);
    box.fill = 0x0000FF00;
    box.frame.top = true;
    // The fractional frame width checks that non-integer widths survive saving.
    box.frame.width = 0.7;
    report.pages[1].items.push_back(box);
  }
  // Writes `r` as a PDF in the temporary folder and returns what pdftotext prints for it with its
  // layout kept. Two reports can then be compared by their placed text rather than by file bytes.
  QString PdfText(const PreparedReport& r, const QString& name) {
    const QString pdf = dir.filePath(name);
    EXPECT_TRUE(WritePdf(r, pdf));
    QProcess process;
    // The "-" argument sends the text to standard output, which is read once the process finishes
    // or the 30 s wait ends.
    process.start("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(process.waitForFinished(30000));
    return QString::fromUtf8(process.readAllStandardOutput());
  }

  // `events` is declared before `engine`, so the table is destroyed after the engine that was
  // given its address.
  MemoryTable events;
  ReportEngine engine;
  PreparedReport report;
  // QTemporaryDir removes its folder, and every file the tests wrote into it, when the fixture is
  // destroyed.
  QTemporaryDir dir;
};

// A saved and reloaded report must match the original on each page's texts and its 100 dpi image.
// It must also match on PDF text, plain report text and the XML written again.
TEST_F(PreparedFile, LoadedReportDrawsAndExportsAsTheOneSaved) {
  const QString path = dir.filePath("raport.tpr");
  QString error;
  ASSERT_TRUE(SavePreparedReport(report, path, &error)) << error.toStdString();
  const auto loaded = LoadPreparedReport(path, &error);
  ASSERT_TRUE(loaded) << error.toStdString();
  EXPECT_EQ(loaded->name, report.name);
  ASSERT_EQ(loaded->PageCount(), report.PageCount());
  for (int p = 0; p < report.PageCount(); ++p) {
    EXPECT_EQ(loaded->pages[p].Texts(), report.pages[p].Texts()) << p;
    // The pixel comparison also covers the added picture and rectangle, which have no text.
    EXPECT_EQ(RenderPage(loaded->pages[p], 100), RenderPage(report.pages[p], 100)) << p;
  }
  EXPECT_EQ(PdfText(*loaded, "loaded.pdf"), PdfText(report, "saved.pdf"));
  EXPECT_EQ(ReportText(*loaded), ReportText(report));
  // Saved again it is the same file.
  EXPECT_EQ(WritePreparedXml(*loaded), WritePreparedXml(report));
}

// Item texts with characters that XML cannot carry as they are must still come back exactly. A
// report name with a newline must instead make the save fail.
TEST_F(PreparedFile, TextsXmlCannotHoldAreKept) {
  PreparedReport odd;
  odd.pages.resize(1);
  DisplayItem item;
  // Mixes CR, which XML would turn into LF, and the control character 0x01 and the lone surrogate
  // 0xD800, which XML does not allow. It also has a tab and a valid surrogate pair for the emoji.
  item.text = QStringLiteral("a\rb\x01c\tż 😀 ") + QChar(0xD800);  // a lone surrogate too
  item.lines.push_back({item.text, 1.5, 3.25, nullptr});
  odd.pages[0].items.push_back(item);
  // The round trip runs in memory through the writer and parser, without a file.
  const PreparedReport back = ParsePreparedXml(WritePreparedXml(odd));
  ASSERT_EQ(back.pages.size(), 1u);
  ASSERT_EQ(back.pages[0].items.size(), 1u);
  EXPECT_EQ(back.pages[0].items[0].text, item.text);
  EXPECT_EQ(back.pages[0].items[0].lines[0].text, item.text);
  EXPECT_EQ(back.pages[0].items[0].lines[0].baseline, 3.25);

  // The name gets a newline, which the save is expected to refuse with a "cannot keep" message.
  odd.name = QStringLiteral("zły\nraport");
  QString error;
  EXPECT_FALSE(SavePreparedReport(odd, dir.filePath("odd.tpr"), &error));
  EXPECT_TRUE(error.contains("cannot keep")) << error.toStdString();
  // A refused save must leave no file behind, not even a partial one.
  EXPECT_FALSE(QFile::exists(dir.filePath("odd.tpr")));
}

// Each broken file must fail to load with an error containing its fragment. Syntax faults report a
// "Line", and value faults name the offending attribute or element.
TEST_F(PreparedFile, BrokenFilesAreRefusedWithTheirFault) {
  // The two truncated cases are cut from a complete save: one at half its size, one just before
  // its closing tag.
  const QByteArray good = WritePreparedXml(report);
  const struct {
    const char* what;
    QByteArray xml;
    const char* message;
  } cases[] = {
      {"truncated", good.left(good.size() / 2), "Line"},
      {"cut before its end", good.left(good.lastIndexOf("</preparedReport>")), "Line"},
      {"empty", "", "Line"},
      {"not XML", "hello", "Line"},
      {"a template", R"(<report name="x"><page/></report>)", "not a prepared report"},
      {"newer", R"(<preparedReport format="tormic-prepared" version="2"/>)", "newer version"},
      {"bad number", R"(<preparedReport format="tormic-prepared" version="1"><page width="abc"/></preparedReport>)",
       "width"},
      {"huge", R"(<preparedReport format="tormic-prepared" version="1"><page><text left="1e300"/></page></preparedReport>)",
       "left"},
      {"unknown element",
       R"(<preparedReport format="tormic-prepared" version="1"><page><circle/></page></preparedReport>)", "circle"},
      {"bad picture",
       R"(<preparedReport format="tormic-prepared" version="1"><page><picture><image>QUJD</image></picture></page></preparedReport>)",
       "PNG"},
      {"bad base64",
       R"(<preparedReport format="tormic-prepared" version="1"><page><text><content encoding="base64">!!</content></text></page></preparedReport>)",
       "base64"},
  };
  // All cases reuse one file path, one after another.
  for (const auto& c : cases) {
    const QString path = dir.filePath("broken.tpr");
    QFile file(path);
    // Truncate matters here, because a shorter case must not keep the tail of a longer earlier
    // one.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.xml);
    file.close();
    QString error;
    EXPECT_FALSE(LoadPreparedReport(path, &error)) << c.what;
    EXPECT_TRUE(error.contains(c.message)) << c.what << ": " << error.toStdString();
  }
  QString error;
  // A file that does not exist also fails to load, with some message.
  EXPECT_FALSE(LoadPreparedReport(dir.filePath("none.tpr"), &error));
  EXPECT_FALSE(error.isEmpty());
}

// The texts of an RTF file page by page: a small reader of what WriteRtf
// writes (groups, control words, \uN?, \par, \tab, \line, \page).
QList<QStringList> RtfPages(const QByteArray& rtf) {
  // Starts with one empty page, so text before the first \page belongs to page 0. Each \page
  // appends a new list.
  QList<QStringList> pages{{}};
  QString paragraph;
  // `skipDepth` holds the depth of the group where \fonttbl or \colortbl appeared, and text is
  // dropped while it is nonzero. For "{\rtf1{\fonttbl{\f0 x;}}", skipDepth becomes 2. The inner
  // "}" closes depth 3 and skipping goes on; the next "}" closes depth 2 and ends it.
  int depth = 0, skipDepth = 0;  // font and colour tables are skipped
  for (qsizetype i = 0; i < rtf.size(); ++i) {
    const char c = rtf[i];
    if (c == '{') {
      ++depth;
      continue;
    }
    if (c == '}') {
      // The check comes before the decrement, so only the brace that closes the table's own group
      // ends the skipping.
      if (depth == skipDepth) skipDepth = 0;
      --depth;
      continue;
    }
    // Raw line breaks in RTF are not text; only \par and \line produce breaks.
    if (c == '\n' || c == '\r') continue;
    if (c == '\\') {
      const char next = rtf[i + 1];
      // An escaped backslash or brace is one literal character, and the escape's second byte is
      // consumed as well.
      if (next == '\\' || next == '{' || next == '}') {
        if (!skipDepth) paragraph += QChar(next);
        ++i;
        continue;
      }
      // A control word is a run of letters, then an optional signed number, then at most one space
      // that belongs to the word.
      qsizetype j = i + 1;
      while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
      const QByteArray word = rtf.mid(i + 1, j - i - 1);
      qsizetype k = j;
      if (k < rtf.size() && rtf[k] == '-') ++k;
      while (k < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[k]))) ++k;
      // A word without a number gives an empty slice, which toInt turns into 0.
      const int number = rtf.mid(j, k - j).toInt();
      if (k < rtf.size() && rtf[k] == ' ') ++k;
      if (word == "u") {
        if (!skipDepth) paragraph += QChar(static_cast<char16_t>(number));
        ++k;  // the ? after it
      }
      // Set after the word is parsed, so the depth is that of the group holding \fonttbl or
      // \colortbl.
      if (word == "fonttbl" || word == "colortbl") skipDepth = depth;
      if (!skipDepth) {
        if (word == "tab") paragraph += u'\t';
        if (word == "line") paragraph += u'\n';
        if (word == "par") {
          // \par closes one paragraph, which becomes one entry of the current page. Text after the
          // last \par is never returned.
          pages.back() << paragraph;
          paragraph.clear();
        }
        if (word == "page") pages.append(QStringList());
      }
      // k - 1 is used because the loop's ++i then moves on to k.
      i = k - 1;
      continue;
    }
    if (!skipDepth) paragraph += QChar(c);
  }
  return pages;
}

// WriteRtf must write 7-bit RTF with the fonts and colours used. Read back page by page, each page
// must hold its texts row by row from the top.
TEST_F(PreparedFile, RtfHoldsEachPagesTextsInReadingOrder) {
  const QString path = dir.filePath("raport.rtf");
  QString error;
  ASSERT_TRUE(WriteRtf(report, path, &error)) << error.toStdString();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray rtf = file.readAll();
  ASSERT_TRUE(rtf.startsWith("{\\rtf1"));
  for (const char c : rtf) ASSERT_LT(static_cast<unsigned char>(c), 0x80);  // 7-bit, as RTF wants
  // \fs counts half-points, so the 14-point title gives \fs28. \b\i is its bold italic style, and
  // \cf1 selects colour entry 1.
  EXPECT_TRUE(rtf.contains("\\f0\\fs28\\cf1\\b\\i "));  // the title's font
  EXPECT_TRUE(rtf.contains("{\\f0\\fnil DejaVu Sans;}"));
  EXPECT_TRUE(rtf.contains("\\red255\\green0\\blue0;"));
  const QList<QStringList> pages = RtfPages(rtf);
  ASSERT_EQ(pages.size(), report.PageCount());
  EXPECT_EQ(pages[0].value(0), "Zażółć gęślą jaźń <b> & Жук {x}\\y");
  // Two texts on one row share a paragraph, left to right, joined by \tab.
  EXPECT_EQ(pages[0].value(1), "Nazwa punktu\tKod");
  for (int p = 0; p < report.PageCount(); ++p) {
    // Each page's last paragraph is its footer with the numbers filled in, for example "Strona 1 z
    // 2" on a two-page report.
    EXPECT_EQ(pages[p].last(), QString("Strona %1 z %2").arg(p + 1).arg(report.PageCount())) << p;
    // Every text of the page is there, each row in order from the top.
    const QString all = pages[p].join(u'\t');
    // Only containment is checked, since texts that share a row are joined with tabs into one
    // paragraph.
    for (const QString& text : report.pages[p].Texts()) EXPECT_TRUE(all.contains(text)) << text.toStdString();
  }
  EXPECT_EQ(pages[1].value(0), "Nazwa punktu\tKod");  // the page header again
}

}  // namespace
}  // namespace platform::report
