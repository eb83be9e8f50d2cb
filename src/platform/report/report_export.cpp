/*
 * Turns a PreparedReport, a list of pages of positioned display items in millimetres, into HTML,
 * plain text, RTF, page images and an XLSX sheet. Each format walks the pages and items itself.
 * Text, RTF and sheet output rebuild rows and columns from positions, grouping items whose edges
 * or baselines are within a millimetre. Every file except the XLSX one is built whole in memory
 * and written through WriteWhole. The XLSX workbook is written by libxlsxwriter to a temporary
 * file that is renamed over the target.
 */
#include "platform/report/report_export.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <map>

#include <xlsxwriter.h>

namespace platform::report {

namespace {

void SetError(QString* error, const QString& text) {
  if (error) *error = text;
}

// QSaveFile writes to a side file and replaces the target only on commit; a short write is treated
// as failure, so the target is either the new bytes or unchanged.
bool WriteWhole(const QString& path, const QByteArray& bytes, QString* error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    SetError(error, QStringLiteral("%1: %2").arg(path, file.errorString()));
    return false;
  }
  return true;
}

// ------------------------------------------------------------------- HTML

QString Mm(double value) { return QString::number(value, 'f', 2) + QStringLiteral("mm"); }

QString Css(ColorNumber color) { return ToQColor(color).name(QColor::HexRgb); }

QString Borders(const Frame& frame) {
  if (!frame.Any()) return {};
  // All enabled sides share one width and colour, e.g. "0.50mm solid #000000;".
  const QString border = Mm(frame.width) + QStringLiteral(" solid ") + Css(frame.color) + u';';
  QString css;
  if (frame.left) css += QStringLiteral("border-left:") + border;
  if (frame.top) css += QStringLiteral("border-top:") + border;
  if (frame.right) css += QStringLiteral("border-right:") + border;
  if (frame.bottom) css += QStringLiteral("border-bottom:") + border;
  return css;
}

QString Box(const QRectF& r) {
  return QStringLiteral("left:%1;top:%2;width:%3;height:%4;").arg(Mm(r.left()), Mm(r.top()), Mm(r.width()), Mm(r.height()));
}

// A template's font name inside a quoted CSS value of a style attribute.
QString FontFamily(const QString& family) {
  QString name = family;
  // Drops quotes, angle brackets, semicolons, ampersands and backslashes so the name cannot close
  // the quoted font value or the style attribute it sits in.
  name.remove(QRegularExpression(QStringLiteral("[\"'<>;&\\\\]")));
  return name;
}

QString TextItemHtml(const DisplayItem& item) {
  QString style = Box(item.rect);
  style += QStringLiteral("font-family:'%1';font-size:%2pt;color:%3;")
               .arg(FontFamily(item.font.family), QString::number(item.font.size), Css(item.color));
  if (item.font.bold) style += QStringLiteral("font-weight:bold;");
  if (item.font.italic) style += QStringLiteral("font-style:italic;");
  if (item.font.underline || item.font.strikeout)
    style += QStringLiteral("text-decoration:%1%2;")
                 .arg(item.font.underline ? QStringLiteral("underline ") : QString(),
                      item.font.strikeout ? QStringLiteral("line-through") : QString());
  if (item.fill) style += QStringLiteral("background:") + Css(*item.fill) + u';';
  style += Borders(item.frame);
  // Padding and vertical alignment rely on the page stylesheet making .t a flex column, where
  // justify-content places the lines vertically.
  style += QStringLiteral("padding:%1 %2;").arg(Mm(kTextPaddingY), Mm(kTextPaddingX));
  style += QStringLiteral("text-align:%1;").arg(item.align == HAlign::Center  ? QStringLiteral("center")
                                                : item.align == HAlign::Right ? QStringLiteral("right")
                                                                              : QStringLiteral("left"));
  style += QStringLiteral("justify-content:%1;").arg(item.valign == VAlign::Center   ? QStringLiteral("center")
                                                     : item.valign == VAlign::Bottom ? QStringLiteral("flex-end")
                                                                                     : QStringLiteral("flex-start"));
  // The lines as the layout broke them, so that the page reads as printed.
  QStringList lines;
  // Each line is escaped and joined with <br>; the stylesheet's white-space:pre keeps the spaces
  // inside a line.
  for (const TextLine& line : item.lines) lines << line.text.toHtmlEscaped();
  return QStringLiteral("<div class=\"t\" style=\"%1\">%2</div>\n").arg(style, lines.join(QStringLiteral("<br>")));
}

QString LineItemHtml(const DisplayItem& item) {
  // A line with no stroke width is omitted entirely.
  if (item.frame.width <= 0) return {};
  const double left = std::min(item.p1.x(), item.p2.x()), top = std::min(item.p1.y(), item.p2.y());
  const double width = std::abs(item.p2.x() - item.p1.x()), height = std::abs(item.p2.y() - item.p1.y());
  // The box is at least 0.01 mm on each side so a horizontal or vertical line still has an area;
  // the endpoints are given relative to the box's top-left corner.
  return QStringLiteral(
             "<svg style=\"position:absolute;overflow:visible;%1\" viewBox=\"0 0 %2 %3\"><line x1=\"%4\" y1=\"%5\" "
             "x2=\"%6\" y2=\"%7\" stroke=\"%8\" stroke-width=\"%9\"/></svg>\n")
      .arg(Box(QRectF(left, top, std::max(width, 0.01), std::max(height, 0.01))), QString::number(std::max(width, 0.01)),
           QString::number(std::max(height, 0.01)), QString::number(item.p1.x() - left),
           QString::number(item.p1.y() - top), QString::number(item.p2.x() - left), QString::number(item.p2.y() - top),
           Css(item.frame.color), QString::number(item.frame.width));
}

QString RectangleItemHtml(const DisplayItem& item) {
  QString style = Box(item.rect);
  if (item.fill) style += QStringLiteral("background:") + Css(*item.fill) + u';';
  style += Borders(item.frame);
  return QStringLiteral("<div style=\"%1\"></div>\n").arg(style);
}

QString PictureItemHtml(const DisplayItem& item) {
  // A picture without an image still shows its fill and frame as a rectangle.
  if (item.image.isNull()) return RectangleItemHtml(item);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  // The image is embedded as a base64 PNG data URL, so the HTML needs no side files.
  item.image.save(&buffer, "PNG");
  return QStringLiteral("<img alt=\"\" style=\"position:absolute;box-sizing:border-box;object-fit:%1;%2%3\" "
                        "src=\"data:image/png;base64,%4\">\n")
      .arg(item.keepAspect ? QStringLiteral("contain") : QStringLiteral("fill"), Box(item.rect), Borders(item.frame),
           QString::fromLatin1(png.toBase64()));
}

// ------------------------------------------------------------------- text

struct PlacedText {
  double baseline;
  int column;
  QString text;
};

// Rows are grouped against the first baseline of a row, not the last one added to it.
constexpr double kSameLineMm = 1.0;  // baselines closer than this share a line

QString PageText(const PreparedPage& page) {
  std::vector<PlacedText> placed;
  for (const DisplayItem& item : page.items) {
    if (item.kind != DisplayItem::Kind::Text) continue;
    for (const TextLine& line : item.lines)
      if (!line.text.trimmed().isEmpty())
        placed.push_back({line.baseline, std::max(0, static_cast<int>(std::lround(line.x / kTextColumnMm))), line.text});
  }
  // The sort is stable, so lines on the same baseline keep their item order until the column sort
  // below.
  std::stable_sort(placed.begin(), placed.end(),
                   [](const PlacedText& a, const PlacedText& b) { return a.baseline < b.baseline; });
  // Lines in the order of their baselines; a gap of more than a row between
  // two of them keeps its blank lines.
  struct Row {
    double baseline;
    std::vector<const PlacedText*> texts;
  };
  std::vector<Row> rows;
  for (const PlacedText& p : placed) {
    if (rows.empty() || p.baseline - rows.back().baseline > kSameLineMm) rows.push_back({p.baseline, {}});
    rows.back().texts.push_back(&p);
  }
  QStringList lines;
  for (size_t r = 0; r < rows.size(); ++r) {
    if (r > 0) {
      // The gap between two rows, rounded to text rows, minus one: a gap of three rows gives two
      // blank lines and adjacent rows none.
      const long blanks = std::lround((rows[r].baseline - rows[r - 1].baseline) / kTextRowMm) - 1;
      for (long i = 0; i < blanks; ++i) lines << QString();
    }
    std::stable_sort(rows[r].texts.begin(), rows[r].texts.end(),
                     [](const PlacedText* a, const PlacedText* b) { return a->column < b->column; });
    QString line;
    for (const PlacedText* p : rows[r].texts) {
      // A text that would overlap the one before it starts after a blank.
      if (line.size() < p->column)
        line += QString(p->column - line.size(), u' ');
      else if (!line.isEmpty())
        line += u' ';
      line += p->text;
    }
    while (!line.isEmpty() && line.back().isSpace()) line.chop(1);
    lines << line;
  }
  return lines.join(u'\n');
}

// -------------------------------------------------------------------- RTF

constexpr double kTwipsPerMm = 1440 / 25.4;
// 1440 twips per inch over 25.4 mm: 10 mm becomes 567 twips.
int Twips(double mm) { return static_cast<int>(std::lround(mm * kTwipsPerMm)); }

// Plain ASCII out: RTF's specials escaped, the rest as \uN? (N a signed
// 16-bit unit, so a pair of surrogates is two of them).
QString RtfEscaped(const QString& text) {
  QString out;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'\\' || u == u'{' || u == u'}') out += u'\\' + QString(c);
    else if (u == u'\t') out += QStringLiteral("\\tab ");
    else if (u == u'\n') out += QStringLiteral("\\line ");
    else if (u < 0x20) continue;
    else if (u < 0x80) out += c;
    else out += QStringLiteral("\\u%1?").arg(static_cast<qint16>(u));
  }
  return out;
}

// The items of a page in reading order: rows by their top edge, each row
// from the left.
std::vector<std::vector<const DisplayItem*>> ReadingRows(const PreparedPage& page) {
  std::vector<const DisplayItem*> texts;
  for (const DisplayItem& item : page.items)
    if (item.kind == DisplayItem::Kind::Text && !item.text.trimmed().isEmpty()) texts.push_back(&item);
  std::stable_sort(texts.begin(), texts.end(),
                   [](const DisplayItem* a, const DisplayItem* b) { return a->rect.top() < b->rect.top(); });
  std::vector<std::vector<const DisplayItem*>> rows;
  double rowTop = 0;
  for (const DisplayItem* item : texts) {
    // rowTop is the top of the row's first item, so an item joins a row when it lies within a
    // millimetre below that item.
    if (rows.empty() || item->rect.top() - rowTop > kSameLineMm) {
      rows.emplace_back();
      rowTop = item->rect.top();
    }
    rows.back().push_back(item);
  }
  for (auto& row : rows)
    std::stable_sort(row.begin(), row.end(),
                     [](const DisplayItem* a, const DisplayItem* b) { return a->rect.left() < b->rect.left(); });
  return rows;
}

// ------------------------------------------------------------------ images

const char* SuffixOf(ImageFormat format) {
  switch (format) {
    case ImageFormat::Png: return "png";
    case ImageFormat::Jpeg: return "jpg";
    case ImageFormat::Tiff: return "tif";
    case ImageFormat::Bmp: return "bmp";
  }
  return "png";
}

QByteArray EncodeImage(const QImage& image, ImageFormat format, double dpi, QString* error) {
  // TIFF goes through the uncompressed writer below and never fails; the other formats use Qt's
  // image writers, whose error text is passed on.
  if (format == ImageFormat::Tiff) return EncodeTiff(image, dpi);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format == ImageFormat::Jpeg ? "JPEG" : format == ImageFormat::Bmp ? "BMP" : "PNG");
  if (format == ImageFormat::Jpeg) writer.setQuality(90);
  if (!writer.write(image)) {
    SetError(error, writer.errorString());
    return {};
  }
  return bytes;
}

// ------------------------------------------------------------------- sheet

// Sorted positions, those closer than the tolerance to the one before merged.
std::vector<double> Clustered(std::vector<double> values, double tolerance) {
  std::sort(values.begin(), values.end());
  std::vector<double> out;
  for (double v : values)
    if (out.empty() || v - out.back() > tolerance) out.push_back(v);
  return out;
}

int IndexIn(const std::vector<double>& positions, double value, double tolerance) {
  // Finds the last position not above value plus tolerance: in {10, 30}, 29.5 gives index 1; a
  // value left of the first position, 5, gives 0 through the clamp.
  const auto it = std::upper_bound(positions.begin(), positions.end(), value + tolerance);
  return std::max(0, static_cast<int>(it - positions.begin()) - 1);
}

constexpr double kSheetTolerance = 1.0;  // mm

// A plain decimal number as a report shows it ("12", "-3,5", "0.25"); a
// leading zero ("007") or anything else stays text.
bool AsNumber(const QString& text, double* value) {
  // At most 15 integer and 15 fractional digits with one dot or comma, so "12", "-3,5" and "0.25"
  // match and "007", "1e5" and "+4" stay text.
  static const QRegularExpression number(QStringLiteral("^-?(0|[1-9][0-9]{0,14})([.,][0-9]{1,15})?$"));
  if (!number.match(text).hasMatch()) return false;
  bool ok = false;
  *value = QString(text).replace(u',', u'.').toDouble(&ok);
  return ok;
}

QString SheetName(const QString& reportName) {
  QString name = reportName;
  // Characters not allowed in a worksheet name become underscores, and the name is cut to 31
  // characters; a name left empty becomes "Raport".
  name.replace(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")), QStringLiteral("_"));
  name = name.trimmed().left(31);
  return name.isEmpty() ? QStringLiteral("Raport") : name;
}

}  // namespace

// ----------------------------------------------------------------- HTML

QString ReportHtml(const PreparedReport& report) {
  QString html = QStringLiteral(
                     "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n<style>\n"
                     "body{background:#808080;margin:0;padding:4mm}\n"
                     ".page{position:relative;overflow:hidden;background:#ffffff;margin:0 auto 4mm auto;"
                     "page-break-after:always}\n"
                     ".page div{position:absolute;box-sizing:border-box;overflow:hidden}\n"
                     ".page div.t{display:flex;flex-direction:column;white-space:pre;line-height:1.15}\n"
                     "@media print{body{background:none;padding:0}.page{margin:0}}\n"
                     "</style>\n</head>\n<body>\n")
                     .arg(report.name.toHtmlEscaped());
  for (const PreparedPage& page : report.pages) {
    // Each page is a relatively positioned box of its real size, so the absolutely placed items
    // inside use page millimetres.
    html += QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n").arg(Mm(page.width), Mm(page.height));
    for (const DisplayItem& item : page.items) {
      switch (item.kind) {
        case DisplayItem::Kind::Text: html += TextItemHtml(item); break;
        case DisplayItem::Kind::Line: html += LineItemHtml(item); break;
        case DisplayItem::Kind::Rectangle: html += RectangleItemHtml(item); break;
        case DisplayItem::Kind::Picture: html += PictureItemHtml(item); break;
      }
    }
    html += QStringLiteral("</div>\n");
  }
  html += QStringLiteral("</body>\n</html>\n");
  return html;
}

bool WriteHtml(const PreparedReport& report, const QString& path, QString* error) {
  return WriteWhole(path, ReportHtml(report).toUtf8(), error);
}

// ----------------------------------------------------------------- text

QString ReportText(const PreparedReport& report) {
  QStringList pages;
  for (const PreparedPage& page : report.pages) pages << PageText(page);
  // Pages are separated by a newline and a form feed; an empty report gives an empty string and no
  // trailing newline.
  return pages.isEmpty() ? QString() : pages.join(QStringLiteral("\n\f")) + u'\n';
}

bool WriteText(const PreparedReport& report, const QString& path, QString* error) {
  return WriteWhole(path, ReportText(report).toUtf8(), error);
}

// ------------------------------------------------------------------ RTF

QString ReportRtf(const PreparedReport& report) {
  QStringList fonts;
  std::vector<ColorNumber> colors;
  auto fontIndex = [&fonts](const QString& family) {
    if (!fonts.contains(family)) fonts << family;
    return fonts.indexOf(family);
  };
  auto colorIndex = [&colors](ColorNumber color) {
    auto it = std::find(colors.begin(), colors.end(), color);
    if (it == colors.end()) it = colors.insert(colors.end(), color);
    // Colours are numbered from 1 because entry 0 of the colour table is left empty for the
    // reader's default.
    return static_cast<int>(it - colors.begin()) + 1;  // 0 is the reader's default colour
  };
  QString body;
  for (int p = 0; p < report.PageCount(); ++p) {
    if (p > 0) body += QStringLiteral("\\page\n");
    double lastBottom = 0;
    for (const auto& row : ReadingRows(report.pages[p])) {
      const double top = row.front()->rect.top();
      // The row starts at its first item's left edge, and space before equals the gap from the
      // lowest bottom edge seen so far to this row's top, never negative.
      body += QStringLiteral("\\pard\\plain\\li%1\\sb%2").arg(Twips(row.front()->rect.left())).arg(Twips(std::max(0.0, top - lastBottom)));
      // Each further item of the row gets a tab stop at its own left edge, and the \tab before it
      // jumps there.
      for (size_t i = 1; i < row.size(); ++i) body += QStringLiteral("\\tx%1").arg(Twips(row[i]->rect.left()));
      body += u' ';
      for (size_t i = 0; i < row.size(); ++i) {
        const DisplayItem& item = *row[i];
        if (i > 0) body += QStringLiteral("\\tab ");
        QStringList lines;
        for (const TextLine& line : item.lines) lines << line.text;
        // The laid-out lines are used when present, otherwise the raw text of the item.
        const QString text = item.lines.empty() ? item.text : lines.join(u'\n');
        body += QStringLiteral("{\\f%1\\fs%2\\cf%3%4%5%6%7 %8}")
                    .arg(fontIndex(item.font.family))
                    .arg(std::lround(item.font.size * 2))
                    .arg(colorIndex(item.color))
                    .arg(item.font.bold ? QStringLiteral("\\b") : QString(),
                         item.font.italic ? QStringLiteral("\\i") : QString(),
                         item.font.underline ? QStringLiteral("\\ul") : QString(),
                         item.font.strikeout ? QStringLiteral("\\strike") : QString(), RtfEscaped(text));
        lastBottom = std::max(lastBottom, item.rect.bottom());
      }
      body += QStringLiteral("\\par\n");
    }
  }
  // The tables are written after the body because the body fills the font and colour lists as it
  // goes.
  QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl");
  for (int i = 0; i < fonts.size(); ++i) rtf += QStringLiteral("{\\f%1\\fnil %2;}").arg(i).arg(RtfEscaped(fonts[i]));
  rtf += QStringLiteral("}\n{\\colortbl;");
  for (ColorNumber c : colors) {
    const QColor color = ToQColor(c);
    rtf += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(color.red()).arg(color.green()).arg(color.blue());
  }
  rtf += QStringLiteral("}\n");
  // Paper size and orientation come from the first page only; a report with no pages gets a
  // default PreparedPage.
  const PreparedPage first = report.pages.empty() ? PreparedPage() : report.pages.front();
  rtf += QStringLiteral("\\paperw%1\\paperh%2\\margl0\\margr0\\margt0\\margb0%3\n")
             .arg(Twips(first.width))
             .arg(Twips(first.height))
             .arg(first.width > first.height ? QStringLiteral("\\landscape") : QString());
  return rtf + body + QStringLiteral("}\n");
}

bool WriteRtf(const PreparedReport& report, const QString& path, QString* error) {
  // Latin-1 loses nothing here: RtfEscaped turns every non-ASCII character into an escape and the
  // control words are ASCII.
  return WriteWhole(path, ReportRtf(report).toLatin1(), error);
}

// --------------------------------------------------------------- images

ImageFormat ImageFormatOfPath(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == u"jpg" || suffix == u"jpeg") return ImageFormat::Jpeg;
  if (suffix == u"tif" || suffix == u"tiff") return ImageFormat::Tiff;
  if (suffix == u"bmp") return ImageFormat::Bmp;
  // No suffix or an unknown one gives PNG.
  return ImageFormat::Png;
}

QStringList WriteImages(const PreparedReport& report, const QString& path, ImageFormat format, double dpi,
                        QString* error) {
  QStringList written;
  const QFileInfo info(path);
  const QString base = info.path() + QLatin1Char('/') + info.completeBaseName();
  const QString suffix = info.suffix().isEmpty() ? QString::fromLatin1(SuffixOf(format)) : info.suffix();
  for (int i = 0; i < report.PageCount(); ++i) {
    // A single page goes to the path as given; several become base_1.suffix, base_2.suffix and so
    // on, with the format's suffix when the path has none.
    const QString name = report.PageCount() == 1 ? path : QStringLiteral("%1_%2.%3").arg(base).arg(i + 1).arg(suffix);
    QString problem;
    const QByteArray bytes = EncodeImage(RenderPage(report.pages[i], dpi), format, dpi, &problem);
    if (bytes.isEmpty()) {
      SetError(error, QStringLiteral("%1: %2").arg(name, problem));
      // Writing stops at the first failure, and the names already written are returned with the
      // message in *error.
      return written;
    }
    if (!WriteWhole(name, bytes, error)) return written;
    written << name;
  }
  return written;
}

QByteArray EncodeTiff(const QImage& source, double dpi) {
  const QImage image = source.convertToFormat(QImage::Format_RGB888);
  const quint32 width = image.width(), height = image.height();
  // One uncompressed strip of 3 bytes per pixel in RGB888 order.
  const quint32 stripBytes = width * height * 3;
  // Header, then the pixels, then the directory and the values it points to.
  constexpr quint32 kHeader = 8;
  const quint32 pixels = kHeader;
  quint32 ifd = pixels + stripBytes;
  ifd += ifd % 2;  // the directory starts on a word boundary
  constexpr quint16 kEntries = 12;
  // The directory holds a count, twelve 12-byte entries and a next-directory offset; its
  // out-of-line values follow. For a 2 by 1 image: strip 6 bytes, ifd 14, extra 164, bits at 164,
  // X resolution at 170, Y at 178, file size 186.
  const quint32 extra = ifd + 2 + kEntries * 12 + 4;  // bits per sample, then the two resolutions
  // The three bits-per-sample shorts take 6 bytes; the rationals start on an even offset and each
  // takes 8.
  const quint32 bitsAt = extra, xResAt = extra + 6 + (extra + 6) % 2, yResAt = xResAt + 8;

  QByteArray out(static_cast<int>(yResAt + 8), '\0');
  auto put16 = [&out](quint32 at, quint16 v) { qToLittleEndian(v, out.data() + at); };
  auto put32 = [&out](quint32 at, quint32 v) { qToLittleEndian(v, out.data() + at); };
  out[0] = 'I';
  out[1] = 'I';
  put16(2, 42);
  put32(4, ifd);
  for (quint32 y = 0; y < height; ++y)
    std::memcpy(out.data() + pixels + y * width * 3, image.constScanLine(static_cast<int>(y)), width * 3);

  enum : quint16 { kShort = 3, kLong = 4, kRational = 5 };
  quint32 at = ifd;
  put16(at, kEntries);
  at += 2;
  auto entry = [&](quint16 tag, quint16 type, quint32 count, quint32 value) {
    put16(at, tag);
    put16(at + 2, type);
    put32(at + 4, count);
    // A single short is stored in the entry's value field itself; other values are a long or an
    // offset to the data.
    if (type == kShort && count == 1)
      put16(at + 8, static_cast<quint16>(value));
    else
      put32(at + 8, value);
    at += 12;
  };
  entry(256, kLong, 1, width);        // ImageWidth
  entry(257, kLong, 1, height);       // ImageLength
  entry(258, kShort, 3, bitsAt);      // BitsPerSample 8, 8, 8
  entry(259, kShort, 1, 1);           // Compression: none
  entry(262, kShort, 1, 2);           // PhotometricInterpretation: RGB
  entry(273, kLong, 1, pixels);       // StripOffsets
  entry(277, kShort, 1, 3);           // SamplesPerPixel
  entry(278, kLong, 1, height);       // RowsPerStrip
  entry(279, kLong, 1, stripBytes);   // StripByteCounts
  entry(282, kRational, 1, xResAt);   // XResolution
  entry(283, kRational, 1, yResAt);   // YResolution
  entry(296, kShort, 1, 2);           // ResolutionUnit: inch
  put32(at, 0);                       // no further directory
  for (int i = 0; i < 3; ++i) put16(bitsAt + 2 * i, 8);
  // Resolution is the rational dpi*100/100, so 150 dpi is written as 15000/100 and fractional dpi
  // keeps two decimals.
  const quint32 resolution = static_cast<quint32>(std::lround(dpi * 100));
  put32(xResAt, resolution);
  put32(xResAt + 4, 100);
  put32(yResAt, resolution);
  put32(yResAt + 4, 100);
  return out;
}

// ---------------------------------------------------------------- sheet

SheetLayout LayOutSheet(const PreparedReport& report) {
  SheetLayout sheet;
  std::vector<double> lefts;
  for (const PreparedPage& page : report.pages)
    for (const DisplayItem& item : page.items)
      if (item.kind == DisplayItem::Kind::Text && !item.text.trimmed().isEmpty()) lefts.push_back(item.rect.left());
  // Columns are shared by all pages so that the same field on every page lands in one column.
  const std::vector<double> columns = Clustered(lefts, kSheetTolerance);
  sheet.columnWidthsMm.assign(columns.size(), 0);
  // A column is as wide as the gap to the next one; the last column has no next and takes its
  // width from the items in it below.
  for (size_t c = 0; c + 1 < columns.size(); ++c) sheet.columnWidthsMm[c] = columns[c + 1] - columns[c];

  int firstRow = 0;
  std::map<std::pair<int, int>, size_t> cellAt;
  for (const PreparedPage& page : report.pages) {
    std::vector<double> tops;
    for (const DisplayItem& item : page.items)
      if (item.kind == DisplayItem::Kind::Text && !item.text.trimmed().isEmpty()) tops.push_back(item.rect.top());
    const std::vector<double> rows = Clustered(tops, kSheetTolerance);
    for (const DisplayItem& item : page.items) {
      if (item.kind != DisplayItem::Kind::Text || item.text.trimmed().isEmpty()) continue;
      // Rows are clustered per page and offset by the rows of earlier pages, so pages follow one
      // another down the sheet.
      const int row = firstRow + IndexIn(rows, item.rect.top(), kSheetTolerance);
      const int column = IndexIn(columns, item.rect.left(), kSheetTolerance);
      if (column + 1 == static_cast<int>(columns.size()))
        sheet.columnWidthsMm[column] = std::max(sheet.columnWidthsMm[column], item.rect.width());
      const auto [it, added] = cellAt.try_emplace({row, column}, sheet.cells.size());
      // A second item in the same cell is appended after a space; the cell keeps the boldness of
      // the first.
      if (added)
        sheet.cells.push_back({row, column, item.text.trimmed(), item.font.bold});
      else
        sheet.cells[it->second].text += u' ' + item.text.trimmed();
    }
    firstRow += static_cast<int>(rows.size());
  }
  // Cells end up in row, then column order.
  std::sort(sheet.cells.begin(), sheet.cells.end(), [](const SheetCell& a, const SheetCell& b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
  });
  return sheet;
}

bool WriteXlsx(const PreparedReport& report, const QString& path, QString* error) {
  const SheetLayout sheet = LayOutSheet(report);
  // The library writes the file itself: it goes to a temporary file beside
  // the target, which replaces the target only when complete.
  const QFileInfo target(path);
  // The temporary file sits in the target's directory so the rename below stays on one file
  // system; its leading dot hides it on Unix.
  QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
  if (!temporary.open()) {
    SetError(error, QStringLiteral("%1: %2").arg(path, temporary.errorString()));
    return false;
  }
  // It is closed so that the library can create the file under that name itself; QTemporaryFile
  // still removes it on destruction unless told otherwise.
  temporary.close();
  const QByteArray temporaryName = QFile::encodeName(temporary.fileName());
  lxw_workbook* workbook = workbook_new(temporaryName.constData());
  if (!workbook) {
    // The temporary file is still removed when the QTemporaryFile goes out of scope.
    SetError(error, QStringLiteral("%1: cannot create the workbook").arg(path));
    return false;
  }
  const QByteArray sheetName = SheetName(report.name).toUtf8();
  lxw_worksheet* worksheet = workbook_add_worksheet(workbook, sheetName.constData());
  lxw_format* bold = workbook_add_format(workbook);
  format_set_bold(bold);
  lxw_format* wrapped = workbook_add_format(workbook);
  format_set_text_wrap(wrapped);
  lxw_format* boldWrapped = workbook_add_format(workbook);
  format_set_bold(boldWrapped);
  format_set_text_wrap(boldWrapped);
  lxw_error status = LXW_NO_ERROR;
  for (size_t c = 0; c < sheet.columnWidthsMm.size() && status == LXW_NO_ERROR; ++c)
    // A column's width is counted in characters of about 1.9 mm.
    status = worksheet_set_column(worksheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                  std::max(2.0, sheet.columnWidthsMm[c] / 1.9), nullptr);
  for (const SheetCell& cell : sheet.cells) {
    if (status != LXW_NO_ERROR) break;
    const bool multiline = cell.text.contains(u'\n');
    lxw_format* format = cell.bold ? (multiline ? boldWrapped : bold) : (multiline ? wrapped : nullptr);
    double number = 0;
    // Plain decimals become numeric cells; everything else, including numbers with leading zeros,
    // is written as a string.
    if (AsNumber(cell.text, &number))
      status = worksheet_write_number(worksheet, static_cast<lxw_row_t>(cell.row),
                                      static_cast<lxw_col_t>(cell.column), number, format);
    else
      status = worksheet_write_string(worksheet, static_cast<lxw_row_t>(cell.row),
                                      static_cast<lxw_col_t>(cell.column), cell.text.toUtf8().constData(), format);
  }
  // The workbook is closed even after a write failure so that it is freed; the first error found
  // is the one reported.
  const lxw_error closed = workbook_close(workbook);  // frees the workbook
  if (status == LXW_NO_ERROR) status = closed;
  if (status != LXW_NO_ERROR) {
    QFile::remove(temporary.fileName());
    SetError(error, QStringLiteral("%1: %2").arg(path, QString::fromUtf8(lxw_strerror(status))));
    return false;
  }
  // rename() replaces the target in one step.
  if (std::rename(temporaryName.constData(), QFile::encodeName(path).constData()) != 0) {
    SetError(error, QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    return false;
  }
  // The file now lives under the target name, so the QTemporaryFile must not try to remove it.
  temporary.setAutoRemove(false);
  return true;
}

}  // namespace platform::report
