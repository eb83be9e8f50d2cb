// Filling templates from in-memory tables: bands, groups, details, page
// breaks, aggregates and the callbacks of the program, checked on the
// prepared pages.
#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryDir>

#include "platform/report/report_engine.h"
#include "platform_report/report_fixture.h"

namespace platform::report {
namespace {

using report_test::AllTexts;
using report_test::FillEvents;
using report_test::Items;

// Page height and margin in the template's units, and the height of its Footer band; FooterText
// then sits at 297 - 10 - 8 + 2 = 281, and body bands must end by 279.
constexpr double kPageHeight = 297, kMargin = 10, kFooter = 8;

// Holds one band of each kind, two nested groups and two sibling details under one master band, so
// a single prepare exercises their order together.
const char* const kEveryBand = R"(<?xml version="1.0" encoding="UTF-8"?>
<report format="tormic-report" version="1" name="events">
  <page width="210" height="297" left="10" top="10" right="10" bottom="10"/>
  <band kind="reportTitle" name="Title" height="12">
    <text name="TitleText" left="0" top="0" width="190" height="10" size="14" style="bold" align="center">
      <content>Raport [TYTUL]</content>
    </text>
  </band>
  <band kind="pageHeader" name="PageHeader" height="6">
    <text name="HeaderText" left="0" top="0" width="190" height="5"><content>Nagłówek</content></text>
  </band>
  <band kind="columnHeader" name="Columns" height="6">
    <text name="ColName" left="10" top="0" width="80" height="5" frame="bottom"><content>Nazwa</content></text>
  </band>
  <band kind="masterData" name="Rows" dataset="frEvents" height="5">
    <text name="RowLine" left="0" top="0" width="10" height="5"><content>[Line]</content></text>
    <text name="RowName" left="10" top="0" width="80" height="5"><content>[frEvents.NAME]</content></text>
    <text name="RowCall" left="90" top="0" width="60" height="5"><content>[Licz(frEvents.CODE)] [ROWVAR]</content></text>
    <group name="ByDevice" condition="frEvents.DEVICE">
      <band kind="groupHeader" name="DeviceHeader" height="6">
        <text name="DeviceTitle" left="0" top="0" width="100" height="5"><content>Urządzenie [frEvents.DEVICE]</content></text>
      </band>
      <band kind="groupFooter" name="DeviceFooter" height="6">
        <text name="DeviceTotal" left="0" top="0" width="100" height="5"><content>[frEvents.DEVICE]: [COUNT(Rows)] / [SUM(frEvents.CODE)]</content></text>
      </band>
    </group>
    <group name="ByDay" condition="frEvents.DAY">
      <band kind="groupHeader" name="DayHeader" height="5">
        <text name="DayTitle" left="0" top="0" width="100" height="5"><content>[FormatDateTime('yyyy-mm-dd', frEvents.DAY)]</content></text>
      </band>
      <band kind="groupFooter" name="DayFooter" height="5">
        <text name="DayTotal" left="0" top="0" width="100" height="5"><content>dzień [COUNT(Rows)]</content></text>
      </band>
    </group>
    <band kind="detailData" name="Notes" dataset="frNotes" height="4">
      <text name="NoteText" left="20" top="0" width="100" height="4"><content>uwaga [frNotes.TEXT]</content></text>
    </band>
    <band kind="detailData" name="Tags" dataset="frTags" height="4">
      <text name="TagText" left="20" top="0" width="100" height="4"><content>tag [frTags.TAG]</content></text>
    </band>
  </band>
  <band kind="summary" name="Summary" height="10">
    <text name="SumText" left="0" top="0" width="190" height="5">
      <content>Razem [COUNT(Rows)] [SUM(frEvents.CODE, Rows)] [MIN(frEvents.CODE, Rows)] [MAX(frEvents.CODE, Rows)] [FormatFloat('0.00', AVG(frEvents.CODE, Rows))]</content>
    </text>
  </band>
  <band kind="pageFooter" name="Footer" height="8">
    <text name="FooterText" left="0" top="2" width="190" height="5" align="right"><content>Strona [Page] z [TotalPages]</content></text>
  </band>
</report>
)";

// Binds three in-memory tables and installs a variable handler and a function that count and
// record their calls, so tests can check what the engine evaluated and when.
class ReportFill : public ::testing::Test {
 protected:
  void SetUp() override {
    // The C locale keeps formatted numbers such as the summary's 22.00 independent of the
    // machine's locale.
    QLocale::setDefault(QLocale::c());
    // The tests below expect 60 rows with IDs 1..60, codes cycling 20..24, and devices changing
    // every 7 rows.
    FillEvents(events, 60);
    // Master IDs 1 and 5 get notes; ID 5 gets two, so one master row produces two detail rows.
    notes.SetFields({"MASTER", "TEXT"});
    notes.AppendRow({1, "pierwsza"});
    notes.AppendRow({5, "piąta A"});
    notes.AppendRow({5, "piąta B"});
    // A detail shows the rows of the current master row, as the program's
    // master-detail queries do.
    notes.SetRowFilter([this](int row) { return notes.Value(row, "MASTER") == events.FieldValue("ID"); });
    // Only master ID 2 has a tag, giving the second detail band exactly one row.
    tags.SetFields({"MASTER", "TAG"});
    tags.AppendRow({2, "T-2"});
    tags.SetRowFilter([this](int row) { return tags.Value(row, "MASTER") == events.FieldValue("ID"); });
    // The engine keeps pointers to these fixture members; they are declared before the engine, so
    // the engine is destroyed first.
    engine.BindDataSource("frEvents", &events);
    engine.BindDataSource("frNotes", &notes);
    engine.BindDataSource("frTags", &tags);
    // Names are counted upper-cased, so lookups in variableCalls must use upper case; names not
    // handled here return nullopt.
    engine.SetVariableHandler([this](const QString& name) -> std::optional<QVariant> {
      ++variableCalls[name.toUpper()];
      if (name.compare("TYTUL", Qt::CaseInsensitive) == 0) return QString("wszystkich zdarzeń");
      if (name.compare("ROWVAR", Qt::CaseInsensitive) == 0) {
        // CurrentRow is 0-based, so the first row yields "v0" and rowsSeen records the order rows
        // were evaluated in.
        rowsSeen.push_back(events.CurrentRow());
        return QString("v%1").arg(events.CurrentRow());
      }
      // Used as a highlight colour; VisibilityAndHighlights expects this value on the highlighted
      // item.
      if (name.compare("COLORIMP", Qt::CaseInsensitive) == 0) return 0x000000FF;
      return std::nullopt;
    });
    // The signature string follows the template language's function syntax; the lambda formats its
    // first argument, so Licz(20) yields "L20".
    engine.RegisterFunction({"Licz", "Test", "function Licz(i: Integer): string;", "",
                             [this](const QVariantList& args) {
                               ++functionCalls;
                               // QVariantList::value returns an invalid QVariant for a missing
                               // index, which converts to 0.
                               return QVariant(QString("L%1").arg(args.value(0).toInt()));
                             }});
  }

  // Uses EXPECT rather than ASSERT so it can return a value; on failure it returns an empty
  // report, which callers catch with their own page-count asserts.
  PreparedReport Prepare(const char* xml) {
    QString error;
    EXPECT_TRUE(engine.LoadFromXml(xml, &error)) << error.toStdString();
    auto prepared = engine.Prepare(&error);
    EXPECT_TRUE(prepared.has_value()) << error.toStdString();
    return prepared ? *prepared : PreparedReport();
  }

  MemoryTable events, notes, tags;
  ReportEngine engine;
  // std::map::operator[] starts unseen names at 0, so tests may read counts for names never
  // requested.
  std::map<QString, int> variableCalls;
  std::vector<int> rowsSeen;
  int functionCalls = 0;
};

TEST_F(ReportFill, EveryBandKindOnThePages) {
  const PreparedReport report = Prepare(kEveryBand);
  ASSERT_GE(report.PageCount(), 3);
  const int pages = report.PageCount();

  // Title once, on top of the first page; headers and footer on every page.
  const PreparedPage& first = report.pages[0];
  ASSERT_FALSE(first.items.empty());
  EXPECT_EQ(first.items[0].object, "TitleText");
  EXPECT_EQ(first.items[0].text, "Raport wszystkich zdarzeń");
  EXPECT_DOUBLE_EQ(first.items[0].rect.top(), kMargin);
  for (int p = 0; p < pages; ++p) {
    const PreparedPage& page = report.pages[p];
    EXPECT_EQ(Items(page, "TitleText").size(), p == 0 ? 1u : 0u) << "page " << p + 1;
    ASSERT_EQ(Items(page, "HeaderText").size(), 1u) << "page " << p + 1;
    ASSERT_EQ(Items(page, "ColName").size(), 1u) << "page " << p + 1;
    // On page 1 the 12-high title pushes the page header to 10 + 12 = 22 and the column header to
    // 28; later pages start it at the margin, 10, and 16.
    const double headerTop = p == 0 ? kMargin + 12 : kMargin;
    EXPECT_DOUBLE_EQ(Items(page, "HeaderText")[0]->rect.top(), headerTop);
    EXPECT_DOUBLE_EQ(Items(page, "ColName")[0]->rect.top(), headerTop + 6);
    ASSERT_EQ(Items(page, "FooterText").size(), 1u);
    EXPECT_EQ(Items(page, "FooterText")[0]->text, QString("Strona %1 z %2").arg(p + 1).arg(pages));
    EXPECT_DOUBLE_EQ(Items(page, "FooterText")[0]->rect.top(), kPageHeight - kMargin - kFooter + 2);
    // Nothing of the body reaches into the page footer.
    for (const DisplayItem& item : page.items) {
      if (item.band != "Footer") {
        // The small tolerance absorbs floating-point sums of band heights ending exactly at 279.
        EXPECT_LE(item.rect.bottom(), kPageHeight - kMargin - kFooter + 1e-6) << item.object.toStdString();
      }
    }
    // The body of a later page starts right under the repeated headers.
    if (p > 0) {
      // Starts above any possible top so the minimum over body items wins.
      double top = 1e9;
      for (const DisplayItem& item : page.items)
        if (item.band != "PageHeader" && item.band != "Columns" && item.band != "Footer") top = std::min(top, item.rect.top());
      // Page header 6 plus column header 6 below the 10 margin gives 22.
      EXPECT_DOUBLE_EQ(top, kMargin + 12);
    }
  }

  // Every row once, in order, across the page breaks.
  QStringList names;
  for (const auto& page : report.pages)
    for (const auto* item : Items(page, "RowName")) names << item->text;
  ASSERT_EQ(names.size(), 60);
  for (int i = 0; i < 60; ++i) EXPECT_EQ(names[i], QString("Punkt żółć %1 Жук").arg(i + 1));

  // Summary on the last page, after everything else of the body.
  const PreparedPage& last = report.pages.back();
  ASSERT_EQ(Items(last, "SumText").size(), 1u);
  // Codes 20..24 repeat: 12 times each, sum 1320, mean 22.
  EXPECT_EQ(Items(last, "SumText")[0]->text, "Razem 60 1320 20 24 22.00");
}

// Checks positions in the flattened text list, so order across pages and bands is what is tested.
TEST_F(ReportFill, GroupsAndDetailsInOrder) {
  const PreparedReport report = Prepare(kEveryBand);
  const QStringList texts = AllTexts(report);
  // indexOf gives -1 for a missing text, hence the ASSERT_GE checks before ordering comparisons.
  auto at = [&](const QString& text) { return texts.indexOf(text); };

  // Device 100 holds rows 1..7 (codes 20,21,22,23,24,20,21); its footer
  // follows its last row and shows the last row's device.
  ASSERT_GE(at("Urządzenie 100"), 0);
  EXPECT_LT(at("Urządzenie 100"), at("Punkt żółć 1 Жук"));
  // Seven rows, and 20 + 21 + 22 + 23 + 24 + 20 + 21 = 151.
  ASSERT_GE(at("100: 7 / 151"), 0);
  EXPECT_GT(at("100: 7 / 151"), at("Punkt żółć 7 Жук"));
  EXPECT_LT(at("100: 7 / 151"), at("Urządzenie 101"));
  EXPECT_LT(at("Urządzenie 101"), at("Punkt żółć 8 Жук"));
  // The inner group closes before the outer one and restarts with it: row 7
  // (day 2024-03-03) ends device 100, row 8 (same day) starts device 101.
  const int dayFooter = texts.indexOf("dzień 1", at("Punkt żółć 7 Жук"));
  EXPECT_LT(dayFooter, at("100: 7 / 151"));
  EXPECT_EQ(texts.indexOf("2024-03-03", at("Urządzenie 101")), at("Urządzenie 101") + 1);
  // Line restarts with each group.
  const PreparedPage& first = report.pages[0];
  // Item 3 is the fourth row on the page; its Line of 1 shows a group began there.
  EXPECT_EQ(Items(first, "RowLine")[0]->text, "1");
  EXPECT_EQ(Items(first, "RowLine")[1]->text, "2");
  EXPECT_EQ(Items(first, "RowLine")[3]->text, "1");

  // Two sibling details under their master rows, in order.
  EXPECT_EQ(at("uwaga pierwsza"), at("L20 v0") + 1);
  EXPECT_EQ(at("tag T-2"), at("L21 v1") + 1);
  EXPECT_EQ(at("uwaga piąta A"), at("L24 v4") + 1);
  EXPECT_EQ(at("uwaga piąta B"), at("L24 v4") + 2);
  // Exactly three notes overall shows the filter kept each note under its own master row only.
  EXPECT_EQ(texts.filter("uwaga").size(), 3);
  EXPECT_EQ(texts.filter("tag ").size(), 1);
}

// Exactly 60 calls means no row is evaluated twice, even when it moves to a new page, and rowsSeen
// 0..59 shows the master was on that row during evaluation.
TEST_F(ReportFill, CallbacksRunOncePerRowOnTheRealRow) {
  Prepare(kEveryBand);
  EXPECT_EQ(functionCalls, 60);
  EXPECT_EQ(variableCalls["ROWVAR"], 60);
  // The title prints once, so its variable is requested once.
  EXPECT_EQ(variableCalls["TYTUL"], 1);
  std::vector<int> expected(60);
  for (int i = 0; i < 60; ++i) expected[i] = i;
  EXPECT_EQ(rowsSeen, expected);
}

TEST_F(ReportFill, BeginDocumentRunsBeforeTheFirstRow) {
  int begun = 0;
  int rowsWhenBegun = -1;
  engine.SetBeginDocHandler([&] {
    ++begun;
    // rowsSeen still empty proves the handler fired before any row was evaluated.
    rowsWhenBegun = static_cast<int>(rowsSeen.size());
  });
  Prepare(kEveryBand);
  EXPECT_EQ(begun, 1);
  EXPECT_EQ(rowsWhenBegun, 0);
}

TEST_F(ReportFill, TotalPagesIsKnownOnTheFirstPage) {
  const PreparedReport report = Prepare(kEveryBand);
  const auto footer = Items(report.pages[0], "FooterText");
  ASSERT_EQ(footer.size(), 1u);
  EXPECT_EQ(footer[0]->text, QString("Strona 1 z %1").arg(report.PageCount()));
  // The text was laid out again once the number was known.
  ASSERT_EQ(footer[0]->lines.size(), 1u);
  EXPECT_EQ(footer[0]->lines[0].text, footer[0]->text);
}

// Placeholders are filled by RowsTemplate; a 100-high page with 10 margins leaves 80 for 10-high
// rows, and there is no footer.
const char* const kRowsOnly = R"(<report>
  <page width="210" height="100" left="10" top="10" right="10" bottom="10"/>
  <band kind="masterData" name="Rows" dataset="frEvents" height="10" %BANDATTR%>
    <text name="RowName" left="0" top="0" width="%WIDTH%" height="10" %TEXTATTR%>
      <content>%TEXT%</content>
      %HIGHLIGHT%
    </text>
    %GROUP%
  </band>
</report>)";

// Arguments are pasted into the XML as they are, so callers must escape XML themselves, as the
// &lt;&gt; in the visible attributes do.
std::string RowsTemplate(const QString& text, const QString& width = "100", const QString& bandAttr = "",
                         const QString& textAttr = "", const QString& highlight = "", const QString& group = "") {
  QString xml = kRowsOnly;
  // QString::replace works in place and returns the string, so the chain edits xml itself; empty
  // defaults just blank the slots.
  xml.replace("%TEXT%", text).replace("%WIDTH%", width).replace("%BANDATTR%", bandAttr)
      .replace("%TEXTATTR%", textAttr).replace("%HIGHLIGHT%", highlight).replace("%GROUP%", group);
  // Callers pass .c_str() of this temporary, valid until the end of their full expression.
  return xml.toStdString();
}

TEST_F(ReportFill, PageOfARowIsThePageItLandsOn) {
  // 8 rows of 10 mm fit on a page of 80 mm: row 9 moves to page 2.
  const PreparedReport report = Prepare(RowsTemplate("[frEvents.ID] on [Page]/[TotalPages]").c_str());
  // 60 rows at 8 per page gives 7.5, so 8 pages; row 9 is the first on page 2, at the top margin
  // 10.
  ASSERT_EQ(report.PageCount(), 8);
  EXPECT_EQ(Items(report.pages[0], "RowName").size(), 8u);
  EXPECT_EQ(Items(report.pages[1], "RowName")[0]->text, "9 on 2/8");
  EXPECT_DOUBLE_EQ(Items(report.pages[1], "RowName")[0]->rect.top(), 10);
}

TEST_F(ReportFill, VisibilityAndHighlights) {
  // The band hides rows with code 22; the text hides itself past ID 10, so later rows leave no
  // text.
  const PreparedReport report = Prepare(RowsTemplate(
      "[frEvents.CODE]", "100", R"(visible="frEvents.CODE &lt;&gt; 22")", R"(visible="frEvents.ID &lt;= 10")",
      R"(<highlight condition="frEvents.CODE = 24" color="COLORIMP" fill="0x00C0C0C0" bold="true"/>)").c_str());
  const QStringList texts = AllTexts(report);
  // Rows 1..10 minus the two with code 22.
  EXPECT_EQ(texts, QStringList({"20", "21", "23", "24", "20", "21", "23", "24"}));
  const auto items = Items(report.pages[0], "RowName");
  ASSERT_GE(items.size(), 4u);
  // Item 3 is row 5, code 24, so the highlight applies: colour from COLORIMP, fill and bold.
  EXPECT_EQ(items[3]->color, 0x000000FFu);
  EXPECT_EQ(items[3]->fill, std::optional<ColorNumber>(0x00C0C0C0));
  EXPECT_TRUE(items[3]->font.bold);
  // Item 0 has code 20; unhighlighted items keep colour 0, no fill and a normal font.
  EXPECT_EQ(items[0]->color, 0u);
  EXPECT_FALSE(items[0]->fill.has_value());
  EXPECT_FALSE(items[0]->font.bold);
  // Hidden rows leave no gap.
  EXPECT_DOUBLE_EQ(items[2]->rect.top(), items[1]->rect.bottom());
}

TEST_F(ReportFill, AutoHeightStretchesTheBand) {
  // Fifteen words with a trailing blank cannot fit one 30-wide line.
  events.SetValue(0, "NAME", QString("słowo ").repeated(15));
  const PreparedReport report =
      Prepare(RowsTemplate("[frEvents.NAME]", "30", R"(stretch="true")", R"(autoHeight="true")").c_str());
  const auto items = Items(report.pages[0], "RowName");
  ASSERT_GE(items.size(), 2u);
  EXPECT_GT(items[0]->rect.height(), 10);
  EXPECT_GT(items[0]->lines.size(), 3u);
  EXPECT_DOUBLE_EQ(items[1]->rect.top(), items[0]->rect.bottom());
  // The trailing blank of the value must not produce an empty last line.
  for (const TextLine& line : items[0]->lines) EXPECT_FALSE(line.text.isEmpty());
  // Broken at blanks: the lines put together give the words back.
  QStringList words;
  for (const TextLine& line : items[0]->lines) words << line.text.split(' ', Qt::SkipEmptyParts);
  // Fifteen words back shows none was split or dropped.
  EXPECT_EQ(words.size(), 15);
}

TEST_F(ReportFill, GroupOnANewPage) {
  const PreparedReport report = Prepare(RowsTemplate(
      "[frEvents.ID]", "100", "", "", "",
      R"(<group name="G" condition="frEvents.DEVICE">
           <band kind="groupHeader" name="GH" height="5" newPage="true">
             <text name="GroupTitle" left="0" top="0" width="50" height="5"><content>[frEvents.DEVICE]</content></text>
           </band></group>)").c_str());
  // Devices of 7 rows each, every one from the top of a page (7 rows and a
  // header do not fit on one page of 80 mm, so each device takes two).
  int headers = 0;
  for (const auto& page : report.pages) {
    const auto titles = Items(page, "GroupTitle");
    if (titles.empty()) continue;
    ++headers;
    // Every device header starts at the top margin of its page.
    EXPECT_DOUBLE_EQ(titles[0]->rect.top(), 10);
  }
  EXPECT_EQ(headers, 9);  // 60 rows: devices 100..108
}

TEST_F(ReportFill, EmptyDataSetPrintsTheRest) {
  // With no master rows, groups and details never print, but the title, summary and footer must.
  events.Clear();
  const PreparedReport report = Prepare(kEveryBand);
  ASSERT_EQ(report.PageCount(), 1);
  const QStringList texts = report.pages[0].Texts();
  EXPECT_TRUE(texts.contains("Raport wszystkich zdarzeń"));
  // Count 0, sum 0, MIN and MAX empty, and AVG formatted as 0.00; the two empty values leave three
  // blanks between "0" and "0.00".
  EXPECT_TRUE(texts.contains("Razem 0 0   0.00"));
  EXPECT_TRUE(texts.contains("Strona 1 z 1"));
  EXPECT_TRUE(texts.filter("Urządzenie").isEmpty());
}

TEST_F(ReportFill, MissingTemplateGivesAnEmptyReport) {
  // The temporary directory is fresh, so the path does not exist and is removed with the
  // directory.
  QTemporaryDir dir;
  const QString path = dir.filePath("zd_pelny.fr3");
  QString error;
  // Loads a real template first, so the test shows the missing file replaces it.
  ASSERT_TRUE(engine.LoadFromXml(kEveryBand));
  // A missing file loads successfully as an empty template, keeping the path as the file name.
  EXPECT_TRUE(engine.LoadFromFile(path, &error)) << error.toStdString();
  EXPECT_TRUE(engine.Template().IsEmpty());
  EXPECT_EQ(engine.FileName(), path);
  const auto prepared = engine.Prepare(&error);
  ASSERT_TRUE(prepared.has_value());
  ASSERT_EQ(prepared->PageCount(), 1);
  // An empty template still prepares to one page, with nothing on it.
  EXPECT_TRUE(prepared->pages[0].items.empty());
}

TEST_F(ReportFill, EngineStartsWithAnEmptyReport) {
  ReportEngine fresh;
  EXPECT_TRUE(fresh.Template().IsEmpty());
  EXPECT_TRUE(fresh.FileName().isEmpty());
}

// The expression placed into RowName, and a substring the error must contain.
struct RuntimeFault {
  const char* text;
  const char* message;
};

// Reuses the ReportFill fixture, so the bound tables and callbacks are in place for each case.
class ReportRuntimeFault : public ReportFill, public ::testing::WithParamInterface<RuntimeFault> {};

TEST_P(ReportRuntimeFault, NamesTheObjectAndKeepsRunning) {
  // Loading succeeds for every case; each fault is only found when the expression is evaluated
  // during Prepare.
  ASSERT_TRUE(engine.LoadFromXml(RowsTemplate(GetParam().text).c_str()));
  QString error;
  EXPECT_FALSE(engine.Prepare(&error).has_value());
  // The error must name the failing object in quotes.
  EXPECT_TRUE(error.contains("'RowName'")) << error.toStdString();
  EXPECT_TRUE(error.contains(GetParam().message)) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ReportRuntimeFault,
    ::testing::Values(RuntimeFault{"[frMissing.X]", "the data set 'frMissing' is not available"},
                      RuntimeFault{"[frEvents.NOPE]", "has no field 'NOPE'"},
                      RuntimeFault{"[Nieznana(1)]", "unknown function Nieznana"},
                      RuntimeFault{"[Licz(1, 2)]", "Licz takes 1 arguments"},
                      RuntimeFault{"[1 div 0]", "Division by zero"},
                      RuntimeFault{"[StrToInt('x')]", "StrToInt"},
                      RuntimeFault{"[(-9223372036854775807 - 1) div -1]", "Whole number out of range at position 28"},
                      RuntimeFault{"[Trunc(frEvents.ID * 1e19)]", "Trunc: '1e+19' is out of range"}));

TEST_F(ReportFill, ABranchThePageNumberLeavesIsNotEvaluated) {
  // 8 rows on a page: only the 52 rows past page 1 ask for ROWVAR, and a
  // failing branch that is never chosen fails nothing.
  const PreparedReport report =
      Prepare(RowsTemplate("[IIF(Page = 1, frEvents.ID, ROWVAR)] [IIF(Page > 0, frEvents.ID, 1 div 0)]").c_str());
  ASSERT_EQ(report.PageCount(), 8);
  EXPECT_EQ(variableCalls["ROWVAR"], 52);
  // Row 8 is the last on page 1; IIF takes its ID, and Page > 0 always picks ID, so 1 div 0 is
  // never evaluated.
  EXPECT_EQ(Items(report.pages[0], "RowName")[7]->text, "8 8");
  // On page 2 the first field comes from ROWVAR, so only the second field, the ID, is compared.
  EXPECT_EQ(Items(report.pages[1], "RowName")[0]->text.section(' ', 1), "9");
}

TEST_F(ReportFill, CallbackExceptionBecomesAnError) {
  // Registered again under the same name; the test expects this throwing version to run.
  engine.RegisterFunction({"Licz", "Test", "function Licz(i: Integer): string;", "",
                           [](const QVariantList&) -> QVariant { throw std::runtime_error("Query error: lost connection"); }});
  ASSERT_TRUE(engine.LoadFromXml(RowsTemplate("[Licz(1)]").c_str()));
  QString error;
  EXPECT_FALSE(engine.Prepare(&error).has_value());
  // The exception's message is carried into the error text from Prepare.
  EXPECT_TRUE(error.contains("Query error: lost connection")) << error.toStdString();
}

}  // namespace
}  // namespace platform::report
