#pragma once
// The report template as the program and the designer hold it: a page and a
// tree of bands with their objects. Geometry is in millimetres, font sizes in
// points, colours in the program's colour numbers 0x00BBGGRR. Expressions are
// kept as the text the template holds; report_expression compiles them.
// The file format (XML) is in report_xml and docs/report-templates.md.

#include <QByteArray>
#include <QColor>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::report {

// 0x00BBGGRR, the high byte ignored.
using ColorNumber = std::uint32_t;
QColor ToQColor(ColorNumber bgr);
ColorNumber FromQColor(const QColor& color);

struct PageSetup {
  double width = 210, height = 297;  // paper size; width > height is landscape
  double left = 10, top = 10, right = 10, bottom = 10;
  bool operator==(const PageSetup&) const = default;
};

struct FontSpec {
  QString family = QStringLiteral("DejaVu Sans");
  double size = 10;  // points
  bool bold = false, italic = false, underline = false, strikeout = false;
  bool operator==(const FontSpec&) const = default;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct Frame {
  bool left = false, top = false, right = false, bottom = false;
  double width = 0.2;  // mm
  ColorNumber color = 0;
  bool Any() const { return left || top || right || bottom; }
  bool operator==(const Frame&) const = default;
};

// How the values of a text's [expressions] are shown.
enum class FormatKind { None, Number, DateTime, Boolean };
struct DisplayFormat {
  FormatKind kind = FormatKind::None;
  QString pattern;  // FormatFloat / FormatDateTime pattern, or "false text;true text"
  bool operator==(const DisplayFormat&) const = default;
};

// Applied when its condition holds; each part is optional. Colours are
// expressions (a number 0x00BBGGRR, or a variable such as COLORIMP).
struct Highlight {
  QString condition;
  QString color;      // text colour expression, empty: unchanged
  QString fill;       // fill colour expression, empty: unchanged
  std::optional<bool> bold, italic;
  bool operator==(const Highlight&) const = default;
};

enum class ObjectKind { Text, Line, Rectangle, Picture };

struct ReportObject {
  ObjectKind kind = ObjectKind::Text;
  QString name;
  double left = 0, top = 0, width = 30, height = 5;  // a line runs from (left, top) by (width, height)
  QString visible;  // expression; empty: always shown
  // Text
  QString text;  // literal text with embedded [expressions]
  FontSpec font;
  ColorNumber color = 0;
  std::optional<ColorNumber> fill;  // none: transparent
  HAlign align = HAlign::Left;
  VAlign valign = VAlign::Top;
  bool wordWrap = true;
  bool autoHeight = false;  // grows to fit its text
  // Takes the height of its band instance, so that the cells of a row that
  // stretched keep their frames in line.
  bool stretchToBand = false;
  Frame frame;              // text and rectangle; a line uses frame.width and frame.color
  DisplayFormat format;
  std::vector<Highlight> highlights;
  // Picture: the image file's bytes (PNG, JPEG or BMP) kept in the template.
  QByteArray picture;
  bool keepAspect = true;
  bool operator==(const ReportObject&) const = default;
};

enum class BandKind {
  ReportTitle, PageHeader, ColumnHeader, MasterData, DetailData,
  GroupHeader, GroupFooter, PageFooter, Summary
};

struct Band {
  BandKind kind = BandKind::MasterData;
  QString name;
  double height = 10;
  bool stretch = false;     // grows to hold objects that grew
  QString visible;          // expression; empty: always shown
  bool startNewPage = false;
  std::vector<ReportObject> objects;
  bool operator==(const Band&) const = default;
};

// One level of grouping of a data band: rows whose condition has the same
// value in a row are one group; header before, footer after.
struct Group {
  QString name;
  QString condition;
  std::optional<Band> header, footer;
  bool operator==(const Group&) const = default;
};

// A master (top level) or detail data band: printed once per row of its
// dataset, with its groups (outermost first) and detail bands printed under
// each row, in order.
struct DataBand {
  Band band;
  QString dataset;
  std::vector<Group> groups;
  std::vector<DataBand> details;
  bool operator==(const DataBand&) const = default;
};

struct ReportTemplate {
  QString name;
  PageSetup page;
  std::optional<Band> title, pageHeader, columnHeader, pageFooter, summary;
  std::vector<DataBand> masters;
  bool operator==(const ReportTemplate&) const = default;

  bool IsEmpty() const;
};

QString BandKindName(BandKind kind);  // as in the file: "reportTitle", ...
std::optional<BandKind> BandKindFromName(const QString& name);

// Every band of the template in the order the designer shows them:
// title, page header, column header, for each data band its group headers,
// the band, its details and its group footers, then summary and page footer.
std::vector<Band*> BandsInDesignOrder(ReportTemplate& report);
std::vector<const Band*> BandsInDesignOrder(const ReportTemplate& report);

// The data band a band belongs to (itself, or the band of a group), or null.
DataBand* OwningDataBand(ReportTemplate& report, const Band* band);
Group* OwningGroup(ReportTemplate& report, const Band* band);

// A name not yet used by any band or object, "<prefix><n>".
QString UniqueName(const ReportTemplate& report, const QString& prefix);

}  // namespace platform::report
