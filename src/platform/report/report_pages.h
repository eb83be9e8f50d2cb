#pragma once
// Prepared pages: what a filled report looks like, as a display list in
// millimetres. Text is measured and broken into lines once, on one fixed
// device of 1200 dots per inch, and drawn line by line, so that the preview,
// the printer, PDF and PNG all show the same lines and the same page breaks.

#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "platform/report/report_template.h"

class QFont;
class QPainter;

namespace platform::report {

// A line's glyphs as they were shaped when it was measured, in layout
// units with the origin at the left end of the baseline: drawing them shapes
// nothing again. Lines that repeat share one.
struct ShapedLine {
  QList<QGlyphRun> runs;
};

struct TextLine {
  QString text;
  double x = 0;         // left end of the line, mm on the page
  double baseline = 0;  // mm on the page
  // Null for lines that are drawn as text (underlined or struck out).
  std::shared_ptr<const ShapedLine> shaped;
};

struct DeferredText;  // a text still waiting for Page / TotalPages

struct DisplayItem {
  enum class Kind { Text, Line, Rectangle, Picture };
  Kind kind = Kind::Text;
  QString band, object;  // names from the template
  QRectF rect;           // mm on the page
  // Text
  QString text;
  FontSpec font;
  ColorNumber color = 0;
  HAlign align = HAlign::Left;
  VAlign valign = VAlign::Top;
  bool wordWrap = true;
  std::vector<TextLine> lines;
  bool clip = false;  // the text is larger than its rectangle
  // Text and rectangle
  std::optional<ColorNumber> fill;
  Frame frame;
  // Line (from p1 to p2; frame.width and frame.color)
  QPointF p1, p2;
  // Picture
  QImage image;
  bool keepAspect = true;

  std::shared_ptr<DeferredText> deferred;

  void Translate(double dx, double dy);
};

struct PreparedPage {
  double width = 210, height = 297;  // mm
  std::vector<DisplayItem> items;
  // Texts of the page in the order they were placed (for tests and search).
  QStringList Texts() const;
  const DisplayItem* FindObject(const QString& object, int occurrence = 0) const;
};

struct PreparedReport {
  QString name;
  std::vector<PreparedPage> pages;
  int PageCount() const { return static_cast<int>(pages.size()); }
};

// The display item of a template object as it stands: place, frame, kind
// and style, the text unevaluated, the picture the one given. Filling
// evaluates the text; the designer shows it as written.
DisplayItem ObjectItem(const ReportObject& object, const QImage& picture);

// Layout units: the fixed measuring device of 1200 dots per inch.
constexpr double kLayoutDpi = 1200.0;
constexpr double kUnitsPerMm = kLayoutDpi / 25.4;
// Space between a text's rectangle and its lines.
constexpr double kTextPaddingX = 0.5, kTextPaddingY = 0.25;

// The font of a FontSpec on the measuring device (pixel size in layout units).
QFont LayoutFont(const FontSpec& spec);
// Breaks the item's text into lines placed in its rectangle; sets clip.
// Growing, the rectangle first takes the height the lines need (paddings
// included) when that is more than it has.
void LayoutTextItem(DisplayItem& item, bool grow = false);
// Shapes lines placed elsewhere (read from a file) where they stand.
void ShapeLines(DisplayItem& item);

// Draws a page with its top left corner at the painter's origin, at the
// given number of device pixels per millimetre.
void PaintPage(QPainter& painter, const PreparedPage& page, double pixelsPerMm);
// Draws one item (the painter already scaled to layout units).
void PaintItem(QPainter& painter, const DisplayItem& item);
// A page as an image at the given resolution, white background.
QImage RenderPage(const PreparedPage& page, double dpi);

}  // namespace platform::report
