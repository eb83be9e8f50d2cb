// Texts are shaped once, when they are measured, and drawn from those
// shapes: a page drawn so looks exactly like the same page drawn from its
// texts, and the lines stand where the font's own measure puts them.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QLocale>

#include "platform/report/report_engine.h"
#include "platform/report/report_output.h"
#include "platform_report/report_fixture.h"

namespace platform::report {
namespace {

// Brings together bold italic text with letter pairs whose glyphs shaping may space or join,
// underline and strikeout, and a narrow text that wraps. Data rows add right, centred, smaller and
// unwrapped clipped texts, so shaping is exercised across styles, sizes and alignments.
const char* const kMixed = R"(<report name="mixed">
  <page width="210" height="148" left="10" top="10" right="10" bottom="10"/>
  <band kind="reportTitle" name="Title" height="30">
    <text name="Bold" left="0" top="0" width="190" height="8" size="14" style="bold italic" color="0x000000FF">
      <content>Zażółć gęślą jaźń &lt;b&gt; &amp; Жук AVATAR fi ffl</content>
    </text>
    <text name="Underlined" left="0" top="9" width="90" height="6" style="underline"><content>Podkreślony tekst</content></text>
    <text name="StruckOut" left="100" top="9" width="90" height="6" style="strikeout"><content>Przekreślony</content></text>
    <text name="Wrapped" left="0" top="16" width="40" height="5" autoHeight="true" frame="left top"><content>Tekst dość długi, by zawinąć go w kilka wierszy</content></text>
  </band>
  <band kind="masterData" name="Rows" dataset="frEvents" height="5">
    <text name="RowName" left="0" top="0" width="60" height="5" frame="all" frameColor="0x00A0A0A0"><content>[frEvents.NAME]</content></text>
    <text name="RowCode" left="60" top="0" width="20" height="5" align="right" frame="all"><content>[frEvents.CODE] </content></text>
    <text name="RowDay" left="80" top="0" width="30" height="5" align="center" size="8"><content>[frEvents.DAY]</content></text>
    <text name="RowClipped" left="110" top="0" width="12" height="5" wordWrap="false"><content>[frEvents.NAME]</content></text>
  </band>
</report>)";

// Prepares kMixed on 30 events in the C locale.
class ShapedText : public ::testing::Test {
 protected:
  void SetUp() override {
    QLocale::setDefault(QLocale::c());
    QString error;
    auto prepared = report_test::PrepareOnEvents(engine, events, 30, kMixed, &error);
    ASSERT_TRUE(prepared) << error.toStdString();
    report = *prepared;
  }

  MemoryTable events;
  ReportEngine engine;
  PreparedReport report;
};

// A copy has every line's shape dropped, so its lines are drawn from their text. Each page must
// then give identical pixels at 96 and 300 dpi.
TEST_F(ShapedText, PagesDrawAsFromTheirTexts) {
  PreparedReport asText = report;
  int shaped = 0;
  for (PreparedPage& page : asText.pages)
    for (DisplayItem& item : page.items)
      for (TextLine& line : item.lines) {
        // Shapes are counted before they are dropped. More than 100 shows the comparison is not
        // between two unshaped copies.
        if (line.shaped) ++shaped;
        line.shaped.reset();
      }
  EXPECT_GT(shaped, 100);
  for (int p = 0; p < report.PageCount(); ++p)
    for (double dpi : {96.0, 300.0})
      EXPECT_EQ(RenderPage(report.pages[p], dpi), RenderPage(asText.pages[p], dpi)) << "page " << p << ", " << dpi;
}

TEST_F(ShapedText, UnderlinedAndStruckOutTextsAreDrawnAsText) {
  // Glyphs on a scaled painter would get their lines in the wrong place.
  for (const char* object : {"Underlined", "StruckOut"}) {
    const DisplayItem* item = report.pages[0].FindObject(object);
    ASSERT_TRUE(item) << object;
    ASSERT_EQ(item->lines.size(), 1u);
    // Underlined and struck-out lines keep no shape and are drawn from their text. A plain bold
    // line does keep its shape.
    EXPECT_FALSE(item->lines[0].shaped) << object;
  }
  EXPECT_TRUE(report.pages[0].FindObject("Bold")->lines[0].shaped);
}

TEST_F(ShapedText, LinesStandWhereTheFontMeasuresThem) {
  const double k = kUnitsPerMm;
  for (const DisplayItem& item : report.pages[0].items) {
    if (item.kind != DisplayItem::Kind::Text || item.lines.empty()) continue;
    const QFontMetricsF metrics(LayoutFont(item.font));
    for (const TextLine& line : item.lines) {
      // The font's advance is in layout units, and dividing by kUnitsPerMm turns it into
      // millimetres.
      const double width = metrics.horizontalAdvance(line.text) / k;
      double expected = item.rect.left() + kTextPaddingX;
      if (item.align == HAlign::Right) expected = item.rect.right() - kTextPaddingX - width;
      if (item.align == HAlign::Center) expected = item.rect.left() + (item.rect.width() - width) / 2;
      EXPECT_NEAR(line.x, expected, 1e-6) << item.object.toStdString() << ": " << line.text.toStdString();
    }
  }
  // A text wider than its rectangle is still clipped to it.
  EXPECT_TRUE(report.pages[0].FindObject("RowClipped")->clip);
  // The 40 mm wide "Wrapped" text is long enough to break into more than two lines.
  EXPECT_GT(report.pages[0].FindObject("Wrapped")->lines.size(), 2u);
}

}  // namespace
}  // namespace platform::report
