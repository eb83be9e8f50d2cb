// Template files: what a well-formed one holds after a round trip, and the
// errors of malformed ones.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "platform/report/report_builder.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_expression.h"
#include "platform/report/report_xml.h"

namespace platform::report {
namespace {

// Builds the bytes of a 4×3 red PNG in memory for the template's picture object.
QByteArray SmallPng() {
  QImage image(4, 3, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// A template that uses every part of the model.
ReportTemplate FullTemplate() {
  ReportTemplate t;
  t.name = "harmon";
  // The page size is 297 by 210, and the fractional margin of 12.5 checks that non-integer values
  // survive.
  t.page = {297, 210, 12.5, 10, 10, 15};
  Band title{BandKind::ReportTitle, "Title", 20, false, "", true, {}};
  ReportObject text;
  text.name = "Memo1";
  text.left = 1.5;
  text.top = 0.3;
  text.width = 100.25;
  text.height = 7;
  // The text holds XML special characters, quotes, a bracketed expression, a newline, an em dash
  // and Cyrillic, so escaping and line ends are all exercised.
  text.text = "Raport <&> \"[TYTUL]\"\nwiersz 2 — Жук";
  text.font = {"DejaVu Serif", 12.5, true, true, true, false};
  text.color = 0x00FF0000;
  text.fill = 0x00E0E0E0;
  text.align = HAlign::Right;
  text.valign = VAlign::Bottom;
  text.wordWrap = false;
  text.autoHeight = true;
  text.stretchToBand = true;
  // The frame has three of its four sides, a fractional width and its own colour.
  text.frame = {true, false, true, true, 0.4, 0x00808080};
  text.format = {FormatKind::Number, "#,##0.00"};
  text.visible = "Page = 1";
  Highlight h;
  // Highlight colours are held as strings, unlike the object's numeric colours, so both a name and
  // a hex text must round-trip.
  h.condition = "frZdarzen.K_IMPORT = 1";
  h.color = "COLORIMP";
  h.fill = "0x00FFFF00";
  h.bold = false;
  // The second highlight has an empty colour and fill, and its last member is set, unlike the
  // first one's bold = false.
  text.highlights = {h, Highlight{"True", "", "", std::nullopt, true}};
  title.objects.push_back(text);
  ReportObject line;
  line.kind = ObjectKind::Line;
  line.name = "Line1";
  line.width = 190;
  // A line may have a negative height and must keep it, whereas a band with height -1 is refused
  // in the malformed cases.
  line.height = -2;
  line.frame.width = 0.5;
  line.frame.color = 0x000000FF;
  title.objects.push_back(line);
  ReportObject rect;
  rect.kind = ObjectKind::Rectangle;
  rect.name = "Rect1";
  rect.fill = 0x00F0F0F0;
  rect.frame = {true, true, true, true, 0.2, 0};
  title.objects.push_back(rect);
  ReportObject picture;
  picture.kind = ObjectKind::Picture;
  picture.name = "Logo";
  picture.picture = SmallPng();
  picture.keepAspect = false;
  title.objects.push_back(picture);
  t.title = title;
  t.pageHeader = Band{BandKind::PageHeader, "PH", 8, false, "", false, {}};
  t.columnHeader = Band{BandKind::ColumnHeader, "CH", 6, false, "", false, {}};
  t.pageFooter = Band{BandKind::PageFooter, "PF", 8, false, "Page > 1", false, {}};
  t.summary = Band{BandKind::Summary, "Sum", 10, true, "", true, {}};
  DataBand master;
  master.band = Band{BandKind::MasterData, "MasterData1", 5, true, "frHarmonN.HN_NUMER > 0", false, {}};
  master.dataset = "frHarmonN";
  // The first group has both header and footer, and the second has only a footer, so both optional
  // bands are covered.
  Group group{"Group1", "frHarmonN.HN_GRUPA", Band{BandKind::GroupHeader, "GH1", 6, false, "", true, {}},
              Band{BandKind::GroupFooter, "GF1", 6, false, "", false, {}}};
  master.groups.push_back(group);
  master.groups.push_back(Group{"Group2", "frHarmonN.HN_NUMER", std::nullopt,
                                Band{BandKind::GroupFooter, "GF2", 4, false, "", false, {}}});
  DataBand detailE{Band{BandKind::DetailData, "DetailE", 4, false, "", false, {}}, "frHarmonE", {}, {}};
  DataBand detailZ{Band{BandKind::DetailData, "DetailZ", 4, false, "", false, {}}, "frHarmZakresy", {}, {}};
  // Details are nested two deep: Deeper sits inside DetailZ, which sits inside MasterData1.
  detailZ.details.push_back(DataBand{Band{BandKind::DetailData, "Deeper", 3, false, "", false, {}}, "frRap", {}, {}});
  master.details = {detailE, detailZ};
  t.masters.push_back(master);
  t.masters.push_back(DataBand{Band{BandKind::MasterData, "MasterData2", 5, false, "", false, {}}, "frZakres", {}, {}});
  return t;
}

// The parsed template must equal the original, and writing it again must give the same bytes. The
// result must also pass CheckTemplate.
TEST(TemplateXml, RoundTripKeepsEverything) {
  const ReportTemplate original = FullTemplate();
  const QByteArray xml = WriteTemplateXml(original);
  const ReportTemplate read = ParseTemplateXml(xml);
  EXPECT_TRUE(read == original) << xml.toStdString();
  EXPECT_EQ(WriteTemplateXml(read), xml);
  EXPECT_NO_THROW(CheckTemplate(read));
}

// Colours are accepted as decimal, "$" hex or "0x" hex, and "none" means no fill. For example, 255
// gives 0x000000FF, and "0xFF0000FF" also gives 0x000000FF because the high byte is dropped.
// ToQColor reads the low byte as red and the third byte as blue.
TEST(TemplateXml, ColoursAsNumbersInAnyForm) {
  const ReportTemplate t = ParseTemplateXml(R"(<report><band kind="summary" height="5">
      <text name="A" color="255" fill="$00FF00"/><text name="B" color="0x00FF0000" fill="none"/>
      <text name="C" color="0xFF0000FF"/></band></report>)");
  const auto& objects = t.summary->objects;
  EXPECT_EQ(objects[0].color, 0x000000FFu);
  EXPECT_EQ(objects[0].fill, std::optional<ColorNumber>(0x0000FF00));
  EXPECT_EQ(objects[1].color, 0x00FF0000u);
  EXPECT_FALSE(objects[1].fill.has_value());
  EXPECT_EQ(objects[2].color, 0x000000FFu);  // the high byte carries nothing
  EXPECT_EQ(ToQColor(0x000000FF), QColor(255, 0, 0));
  EXPECT_EQ(ToQColor(0x00FF0000), QColor(0, 0, 255));
}

struct Malformed {
  const char* name;
  const char* xml;
  const char* message;
};

// Lets GoogleTest show each parameter by its case name in test names and failure messages.
void PrintTo(const Malformed& m, std::ostream* os) { *os << m.name; }

class MalformedTemplate : public ::testing::TestWithParam<Malformed> {};

// Each malformed file must fail to load with an error that starts with its path and contains the
// expected fragment. The template loaded before it must remain held.
TEST_P(MalformedTemplate, GivesAnErrorAndKeepsTheHeldReport) {
  ReportEngine engine;
  ASSERT_TRUE(engine.LoadFromXml(WriteTemplateXml(FullTemplate())));
  QTemporaryDir dir;
  const QString path = dir.filePath("zd_pelny.fr3");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(GetParam().xml);
  file.close();
  QString error;
  EXPECT_FALSE(engine.LoadFromFile(path, &error));
  EXPECT_TRUE(error.startsWith(path)) << error.toStdString();
  EXPECT_TRUE(error.contains(GetParam().message)) << error.toStdString();
  // Compared against a fresh FullTemplate(), so any partial change from the failed load would
  // show.
  EXPECT_TRUE(engine.Template() == FullTemplate());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MalformedTemplate,
    ::testing::Values(
        Malformed{"Empty", "", "Line 1"},
        Malformed{"NotXml", "PK\x03\x04 binary", "Line 1"},
        Malformed{"FastReportFile", "<?xml version=\"1.0\"?><TfrxReport Version=\"3.19\"/>", "not a report template"},
        Malformed{"Truncated", "<report><band kind=\"summary\" height=\"5\">", "Line 1"},
        Malformed{"UnknownBand", "<report><band kind=\"overlay\"/></report>", "Unknown band kind 'overlay'"},
        Malformed{"DetailOnTop", "<report><band kind=\"detailData\"/></report>", "belongs inside a data band"},
        Malformed{"TwoTitles", "<report><band kind=\"reportTitle\"/><band kind=\"reportTitle\"/></report>", "two reportTitle"},
        Malformed{"BadNumber", "<report><band kind=\"summary\" height=\"ten\"/></report>", "Attribute height"},
        Malformed{"NegativeHeight", "<report><band kind=\"summary\" height=\"-1\"/></report>", "Attribute height"},
        Malformed{"BadBool", "<report><band kind=\"summary\" stretch=\"maybe\"/></report>", "neither true nor false"},
        Malformed{"BadColour", "<report><band kind=\"summary\"><text color=\"red\"/></band></report>", "not a colour number"},
        Malformed{"UnknownObject", "<report><band kind=\"summary\"><script>Exec('rm')</script></band></report>", "Unknown element <script>"},
        Malformed{"NoRoomOnPage", "<report><page width=\"100\" left=\"50\" right=\"50\"/></report>", "margins leave no room"},
        Malformed{"GroupWithoutCondition", "<report><band kind=\"masterData\" dataset=\"a\"><group/></band></report>", "needs a condition"},
        Malformed{"BadExpression", "<report><band kind=\"summary\" name=\"S\"><text name=\"T\"><content>[1 +]</content></text></band></report>", "Band 'S', object 'T', text"},
        Malformed{"OpenBracket", "<report><band kind=\"summary\" name=\"S\"><text name=\"T\"><content>Od [TYTUL</content></text></band></report>", "'[' without ']'"},
        Malformed{"BadVisibility", "<report><band kind=\"summary\" name=\"S\" visible=\"1 =\"/></report>", "Band 'S', visibility"},
        Malformed{"UnknownAggregateBand", "<report><band kind=\"summary\" name=\"S\"><text name=\"T\"><content>[SUM(1, Nowhere)]</content></text></band></report>", "no data band 'Nowhere'"},
        Malformed{"AggregateWithoutData", "<report><band kind=\"summary\" name=\"S\"><text name=\"T\"><content>[COUNT()]</content></text></band></report>", "needs a data band"},
        Malformed{"PictureNotBase64", "<report><band kind=\"summary\"><picture><data>@@@</data></picture></band></report>", "not base64"},
        Malformed{"PictureNotImage", "<report><band kind=\"summary\"><picture><data>aGVsbG8=</data></picture></band></report>", "no image"},
        Malformed{"NewerVersion", "<report version=\"7\"/>", "newer version"},
        Malformed{"EntityBomb", "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]><report name=\"&e;&e;&e;&e;&e;&e;\"/>", "Line"}));

// One master with 40 nested details must make ParseTemplateXml throw ReportError.
TEST(TemplateXml, DeepDetailsAreRefused) {
  QByteArray xml = "<report><band kind=\"masterData\" dataset=\"a\">";
  for (int i = 0; i < 40; ++i) xml += "<band kind=\"detailData\" dataset=\"a\">";
  for (int i = 0; i < 40; ++i) xml += "</band>";
  xml += "</band></report>";
  EXPECT_THROW(ParseTemplateXml(xml), ReportError);
}

// The chain is "1" followed by 40,000 "+1", 80,001 characters in all. Loading must fail with
// "Expression too long" both in a text's content and in a band's visibility.
TEST(TemplateXml, LongExpressionChainsAreRefusedNotACrash) {
  const QByteArray chain = "1" + QByteArray("+1").repeated(40000);
  ReportEngine engine;
  QString error;
  EXPECT_FALSE(engine.LoadFromXml("<report><band kind=\"summary\" name=\"S\"><text name=\"T\"><content>[" + chain +
                                  "]</content></text></band></report>", &error));
  EXPECT_TRUE(error.contains("Expression too long")) << error.toStdString();
  EXPECT_FALSE(engine.LoadFromXml("<report><band kind=\"summary\" name=\"S\" visible=\"" + chain + "\"/></report>"));
}

// What a file holds must load again: line ends stay as they were, and a
// text that XML cannot carry fails the save instead of writing a broken file.
TEST(TemplateFile, TextsComeBackExactlyOrTheSaveFails) {
  QTemporaryDir dir;
  const QString path = dir.filePath("zd_pelny.fr3");
  ReportTemplate report = FullTemplate();
  ReportObject& memo = report.title->objects[0];
  // Carries CR, LF, CRLF and a trailing CR, which XML reading would otherwise normalise, in both
  // the text and the visibility expression.
  memo.text = "CR\rLF\nCRLF\r\n[TYTUL]\r";
  memo.visible = "'a\rb' <> ''";
  ReportEngine engine;
  engine.SetTemplate(report);
  QString error;
  ASSERT_TRUE(engine.SaveToFile(path, &error)) << error.toStdString();
  ReportEngine other;
  ASSERT_TRUE(other.LoadFromFile(path, &error)) << error.toStdString();
  EXPECT_EQ(other.Template().title->objects[0].text, memo.text);
  EXPECT_EQ(other.Template().title->objects[0].visible, memo.visible);

  // A lone high surrogate, BEL and ESC cannot be written to XML. Each save must fail naming
  // 'Memo1' and leave the earlier saved file loadable.
  for (const QString& text : {QString("half ") + QChar(0xD83D) + " a pair", QString("bell \x07"), QString("\x1B[0m")}) {
    SCOPED_TRACE(text.toStdString());
    memo.text = text;
    engine.SetTemplate(report);
    EXPECT_FALSE(engine.SaveToFile(path, &error));
    EXPECT_TRUE(error.contains("'Memo1'")) << error.toStdString();
    // Loading the same path again proves the failed save did not overwrite it.
    ASSERT_TRUE(other.LoadFromFile(path, &error)) << error.toStdString();  // the file saved before is intact
    EXPECT_TRUE(other.Template().title->objects[0].text.startsWith("CR\r"));
  }
}

TEST(TemplateFile, SavedAndLoadedBackWhole) {
  QTemporaryDir dir;
  const QString path = dir.filePath("harmon_PLOMBA_en.fr3");
  ReportEngine engine;
  engine.SetTemplate(FullTemplate());
  QString error;
  ASSERT_TRUE(engine.SaveToFile(path, &error)) << error.toStdString();
  ReportEngine other;
  ASSERT_TRUE(other.LoadFromFile(path, &error)) << error.toStdString();
  EXPECT_TRUE(other.Template() == FullTemplate());
  // The engine remembers the path it loaded from.
  EXPECT_EQ(other.FileName(), path);
  // A folder that cannot be written keeps its file as it was.
  EXPECT_FALSE(engine.SaveToFile(dir.filePath("missing/dir/x.fr3"), &error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace platform::report
