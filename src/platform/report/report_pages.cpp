#include "platform/report/report_pages.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>
#include <unordered_map>

namespace platform::report {

void DisplayItem::Translate(double dx, double dy) {
  rect.translate(dx, dy);
  p1 += QPointF(dx, dy);
  p2 += QPointF(dx, dy);
  for (TextLine& line : lines) {
    line.x += dx;
    line.baseline += dy;
  }
}

QStringList PreparedPage::Texts() const {
  QStringList out;
  for (const DisplayItem& item : items)
    if (item.kind == DisplayItem::Kind::Text) out << item.text;
  return out;
}

const DisplayItem* PreparedPage::FindObject(const QString& object, int occurrence) const {
  for (const DisplayItem& item : items)
    if (item.object.compare(object, Qt::CaseInsensitive) == 0 && occurrence-- == 0) return &item;
  return nullptr;
}

namespace {

// What a text measures in a font: its advance and its glyphs.
struct Measured {
  double width = 0;                          // layout units
  std::shared_ptr<const ShapedLine> shaped;  // null: drawn from its text
};

struct FontEntry {
  QFont font;
  QFontMetricsF metrics;
  // Texts repeat a lot in a report (dates, names, headings): each is shaped
  // once, and the shapes are drawn as they are. Bounded: when full, it
  // starts again.
  QHash<QString, Measured> measured;
};

constexpr qsizetype kMaxMeasured = 1 << 15;

FontEntry& FindFont(std::unordered_map<QString, FontEntry>& cache, const FontSpec& spec) {
  const QString key = QStringLiteral("%1|%2|%3%4%5%6")
                          .arg(spec.family)
                          .arg(spec.size)
                          .arg(spec.bold)
                          .arg(spec.italic)
                          .arg(spec.underline)
                          .arg(spec.strikeout);
  if (const auto found = cache.find(key); found != cache.end()) return found->second;
  QFont font(spec.family);
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(spec.size * kLayoutDpi / 72.0))));
  font.setBold(spec.bold);
  font.setItalic(spec.italic);
  font.setUnderline(spec.underline);
  font.setStrikeOut(spec.strikeout);
  // Without hinting glyph advances scale linearly, so what was measured here
  // matches what any device draws.
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferAntialias));
  return cache.try_emplace(key, FontEntry{font, QFontMetricsF(font), {}}).first->second;
}

// Fonts are looked up for every text of every row; the lookup of a QFont and
// its metrics is by far the costliest part of measuring. The entries live in
// the cache itself (its nodes stay put, so references to them stay valid)
// and go with it at the end of the process.
FontEntry& CachedFont(const FontSpec& spec) {
  static std::unordered_map<QString, FontEntry> cache;
  // Neighbouring texts mostly share a font: the last one is kept at hand,
  // sparing the key's formatting.
  static FontSpec lastSpec;
  static FontEntry* last = nullptr;
  if (last && spec == lastSpec) return *last;
  lastSpec = spec;
  last = &FindFont(cache, spec);
  return *last;
}

// One line as QPainter::drawText would shape it (left to right, no
// wrapping), so the glyphs drawn are the ones a text drawn at that point
// gets. A text the layout would not keep on one line is measured and drawn
// as text.
Measured Shape(const FontEntry& f, const QString& text) {
  if (text.isEmpty()) {
    static const auto nothing = std::make_shared<const ShapedLine>();
    return {0, nothing};
  }
  // Glyphs drawn on a scaled painter get their underline and strike-out in
  // the wrong place, and the metrics cut a text at the 0x9C mark: such
  // texts are drawn as text.
  if (!f.font.underline() && !f.font.strikeOut() && !text.contains(QChar(0x9C))) {
    QTextLayout layout(text, f.font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (layout.lineCount() == 1 && line.textLength() == text.size()) {
      auto shaped = std::make_shared<ShapedLine>();
      shaped->runs = layout.glyphRuns();
      const QPointF origin(line.x(), line.y() + line.ascent());
      for (QGlyphRun& run : shaped->runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions) p -= origin;
        run.setPositions(positions);
      }
      return {line.horizontalAdvance(), std::move(shaped)};
    }
  }
  return {f.metrics.horizontalAdvance(text), nullptr};
}

Measured Measure(FontEntry& f, const QString& text) {
  if (const auto found = f.measured.constFind(text); found != f.measured.cend()) return *found;
  if (f.measured.size() >= kMaxMeasured) f.measured.clear();
  return *f.measured.insert(text, Shape(f, text));
}

struct BrokenLine {
  QString text;
  Measured measured;
};

std::vector<BrokenLine> BreakLines(const QString& text, FontEntry& f, double innerWidth, bool wrap) {
  std::vector<BrokenLine> out;
  QStringList paragraphs;
  if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
    QString normalized = text;
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    paragraphs = normalized.split(QLatin1Char('\n'));
  } else {
    paragraphs.append(text);  // most texts are one paragraph
  }
  for (const QString& paragraph : paragraphs) {
    const Measured whole = Measure(f, paragraph);
    if (!wrap || whole.width <= innerWidth || paragraph.isEmpty()) {
      out.push_back({paragraph, whole});
      continue;
    }
    QTextLayout layout(paragraph, f.font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(std::max(1.0, innerWidth));
      QString piece = paragraph.mid(line.textStart(), line.textLength());
      while (!piece.isEmpty() && piece.back().isSpace()) piece.chop(1);
      out.push_back({piece, Measure(f, piece)});
    }
    layout.endLayout();
  }
  return out;
}

}  // namespace

QFont LayoutFont(const FontSpec& spec) { return CachedFont(spec).font; }

void LayoutTextItem(DisplayItem& item, bool grow) {
  FontEntry& f = CachedFont(item.font);
  const double k = kUnitsPerMm;
  const double inner = (item.rect.width() - 2 * kTextPaddingX) * k;
  const auto broken = BreakLines(item.text, f, inner, item.wordWrap);
  const double lineHeight = f.metrics.lineSpacing();
  const double textHeight = broken.size() * lineHeight;
  if (grow) item.rect.setHeight(std::max(item.rect.height(), textHeight / k + 2 * kTextPaddingY));
  const double top = item.rect.top() * k, bottom = item.rect.bottom() * k;
  double y0 = top + kTextPaddingY * k;
  if (item.valign == VAlign::Center) y0 = top + (bottom - top - textHeight) / 2;
  else if (item.valign == VAlign::Bottom) y0 = bottom - kTextPaddingY * k - textHeight;
  item.lines.clear();
  item.clip = textHeight + 2 * kTextPaddingY * k > (bottom - top) + 0.5;
  const double left = item.rect.left() * k, right = item.rect.right() * k;
  for (size_t i = 0; i < broken.size(); ++i) {
    const BrokenLine& line = broken[i];
    const double width = line.measured.width;
    if (width > inner + 0.5) item.clip = true;
    double x = left + kTextPaddingX * k;
    if (item.align == HAlign::Center) x = left + (right - left - width) / 2;
    else if (item.align == HAlign::Right) x = right - kTextPaddingX * k - width;
    item.lines.push_back({line.text, x / k, (y0 + i * lineHeight + f.metrics.ascent()) / k, line.measured.shaped});
  }
}

void ShapeLines(DisplayItem& item) {
  FontEntry& f = CachedFont(item.font);
  for (TextLine& line : item.lines)
    if (!line.shaped) line.shaped = Measure(f, line.text).shaped;
}

namespace {

QPen FramePen(const Frame& frame) {
  QPen pen(ToQColor(frame.color));
  pen.setWidthF(std::max(0.0, frame.width) * kUnitsPerMm);
  pen.setCapStyle(Qt::SquareCap);
  return pen;
}

QRectF Units(const QRectF& mm) {
  return QRectF(mm.left() * kUnitsPerMm, mm.top() * kUnitsPerMm, mm.width() * kUnitsPerMm,
                mm.height() * kUnitsPerMm);
}

void PaintFrame(QPainter& painter, const QRectF& r, const Frame& frame) {
  if (!frame.Any() || frame.width <= 0) return;
  QPen pen = FramePen(frame);
  if (frame.left && frame.top && frame.right && frame.bottom && r.width() > 0 && r.height() > 0) {
    // One closed rectangle: mitred corners cover what square caps do, and a
    // PDF takes it in a fraction of the bytes four lines take.
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r);
    return;
  }
  painter.setPen(pen);
  if (frame.left) painter.drawLine(r.topLeft(), r.bottomLeft());
  if (frame.top) painter.drawLine(r.topLeft(), r.topRight());
  if (frame.right) painter.drawLine(r.topRight(), r.bottomRight());
  if (frame.bottom) painter.drawLine(r.bottomLeft(), r.bottomRight());
}

}  // namespace

void PaintItem(QPainter& painter, const DisplayItem& item) {
  const QRectF r = Units(item.rect);
  switch (item.kind) {
    case DisplayItem::Kind::Text: {
      if (item.fill) painter.fillRect(r, ToQColor(*item.fill));
      if (!item.lines.empty()) {
        // Every item sets the pen and font it draws with, so only a clip
        // needs the painter's state saved (which costs a PDF much).
        if (item.clip) {
          painter.save();
          painter.setClipRect(r, Qt::IntersectClip);
        }
        painter.setPen(ToQColor(item.color));
        bool fontSet = false;
        for (const TextLine& line : item.lines) {
          const QPointF origin(line.x * kUnitsPerMm, line.baseline * kUnitsPerMm);
          if (line.shaped) {
            for (const QGlyphRun& run : line.shaped->runs) painter.drawGlyphRun(origin, run);
            continue;
          }
          if (!fontSet) painter.setFont(CachedFont(item.font).font);
          fontSet = true;
          painter.drawText(origin, line.text);
        }
        if (item.clip) painter.restore();
      }
      PaintFrame(painter, r, item.frame);
      break;
    }
    case DisplayItem::Kind::Rectangle:
      if (item.fill) painter.fillRect(r, ToQColor(*item.fill));
      PaintFrame(painter, r, item.frame);
      break;
    case DisplayItem::Kind::Line:
      if (item.frame.width > 0) {
        painter.setPen(FramePen(item.frame));
        painter.drawLine(item.p1 * kUnitsPerMm, item.p2 * kUnitsPerMm);
      }
      break;
    case DisplayItem::Kind::Picture: {
      if (item.image.isNull()) break;
      QRectF target = r;
      if (item.keepAspect) {
        QSizeF size = QSizeF(item.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
        target = QRectF(r.left() + (r.width() - size.width()) / 2, r.top() + (r.height() - size.height()) / 2,
                        size.width(), size.height());
      }
      painter.drawImage(target, item.image);
      PaintFrame(painter, r, item.frame);
      break;
    }
  }
}

void PaintPage(QPainter& painter, const PreparedPage& page, double pixelsPerMm) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  const double scale = pixelsPerMm / kUnitsPerMm;
  painter.scale(scale, scale);
  for (const DisplayItem& item : page.items) PaintItem(painter, item);
  painter.restore();
}

QImage RenderPage(const PreparedPage& page, double dpi) {
  const double pixelsPerMm = dpi / 25.4;
  QImage image(std::max(1, static_cast<int>(std::ceil(page.width * pixelsPerMm))),
               std::max(1, static_cast<int>(std::ceil(page.height * pixelsPerMm))), QImage::Format_RGB32);
  image.setDotsPerMeterX(static_cast<int>(std::lround(pixelsPerMm * 1000)));
  image.setDotsPerMeterY(static_cast<int>(std::lround(pixelsPerMm * 1000)));
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintPage(painter, page, pixelsPerMm);
  painter.end();
  return image;
}

DisplayItem ObjectItem(const ReportObject& o, const QImage& picture) {
  DisplayItem item;
  item.object = o.name;
  item.rect = QRectF(o.left, o.top, o.width, o.height);
  item.frame = o.frame;
  switch (o.kind) {
    case ObjectKind::Text:
      item.kind = DisplayItem::Kind::Text;
      item.text = o.text;
      item.font = o.font;
      item.color = o.color;
      item.fill = o.fill;
      item.align = o.align;
      item.valign = o.valign;
      item.wordWrap = o.wordWrap;
      break;
    case ObjectKind::Line:
      item.kind = DisplayItem::Kind::Line;
      item.p1 = QPointF(o.left, o.top);
      item.p2 = QPointF(o.left + o.width, o.top + o.height);
      break;
    case ObjectKind::Rectangle:
      item.kind = DisplayItem::Kind::Rectangle;
      item.fill = o.fill;
      break;
    case ObjectKind::Picture:
      item.kind = DisplayItem::Kind::Picture;
      item.image = picture;
      item.keepAspect = o.keepAspect;
      break;
  }
  return item;
}

}  // namespace platform::report
