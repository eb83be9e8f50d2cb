/*
 * Draws the tool button pictures and the logo with QPainter instead of loading image files. Each
 * ShellIcon value is wrapped in a PaintedIconEngine. Whenever Qt asks that engine for a pixmap, it
 * centers a square as large as the smaller requested side, scales the 64 x 64 canvas onto it and
 * lets Draw choose the shapes for that value. The shape helpers share no state: each sets its own
 * pen and brush on the painter it is given, so a later helper paints over an earlier one in call
 * order. MakeLogoPixmap reuses the shield shape and adds text and an underline, at a chosen size
 * and pixel ratio.
 */
#include "core/ui/shell_icons.h"

#include <QApplication>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStyle>
#include <QStyleOption>

namespace core {

namespace {

// Every picture is drawn on a 64 x 64 canvas and scaled to the size asked for.
constexpr qreal kCanvas = 64.0;

// Shared stroke colour for the outlined shapes, reached only through Outline().
const QColor kOutline(70, 80, 96);

// Round caps and joins keep thin strokes from showing sharp corners once the canvas is scaled
// down; width is in canvas units, so the default 1.6 becomes 0.8 px at a 32 px icon.
QPen Outline(qreal width = 1.6) { return QPen(kOutline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// The gradient runs along the rectangle's left edge, so the colour changes only from top to bottom
// and stays the same across the width.
QLinearGradient Vertical(const QRectF& r, const QColor& top, const QColor& bottom) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  return g;
}

// Draws a sheet with a folded top-right corner and a number of text lines. The corner's size is 30
// % of the width, and the lines start below it.
void Page(QPainter& p, const QRectF& r, int lines) {
  // Example: for a page 34 wide the fold is 10.2, so the sheet's top edge stops at right - 10.2
  // and the right edge starts 10.2 below the top.
  const qreal fold = r.width() * 0.3;
  QPainterPath sheet;
  sheet.moveTo(r.topLeft());
  sheet.lineTo(r.right() - fold, r.top());
  sheet.lineTo(r.right(), r.top() + fold);
  sheet.lineTo(r.bottomRight());
  sheet.lineTo(r.bottomLeft());
  sheet.closeSubpath();
  // The diagonal gradient shades the sheet from its top-left to its bottom-right corner.
  QLinearGradient g(r.topLeft(), r.bottomRight());
  g.setColorAt(0, Qt::white);
  g.setColorAt(1, QColor(222, 229, 238));
  p.setPen(Outline());
  p.setBrush(g);
  p.drawPath(sheet);
  // The fold triangle is drawn after the sheet, with the sheet's outline pen still set, so it
  // covers the cut corner.
  QPainterPath corner;
  corner.moveTo(r.right() - fold, r.top());
  corner.lineTo(r.right() - fold, r.top() + fold);
  corner.lineTo(r.right(), r.top() + fold);
  corner.closeSubpath();
  p.setBrush(QColor(196, 205, 218));
  p.drawPath(corner);
  p.setPen(QPen(QColor(120, 136, 158), 2.4, Qt::SolidLine, Qt::RoundCap));
  // qMax guards against dividing by zero when lines is 0. In that case the loop draws nothing,
  // which gives the bare back pages of ReportAll. Example: the 34 x 44 page of ReadDescriptions
  // with 4 lines has step (44 - 10.2 - 6) / 4 = 6.95, so the lines fall at y = 20.2, 27.15, 34.1
  // and 41.05.
  const qreal step = (r.height() - fold - 6) / qMax(lines, 1);
  for (int i = 0; i < lines; ++i) {
    const qreal y = r.top() + fold + 4 + i * step;
    // The last line stops at the horizontal centre, like a short final line of a paragraph.
    const qreal right = (i == lines - 1) ? r.center().x() : r.right() - 5;
    p.drawLine(QPointF(r.left() + 5, y), QPointF(right, y));
  }
}

// The head ellipse sticks out 12 % of the width above r, so callers leave space above the
// rectangle they pass.
void Recorder(QPainter& p, const QRectF& r) {
  // Body of a patrol recorder: a baton with a reading head and a display.
  p.setPen(Outline(1.4));
  p.setBrush(Vertical(r, QColor(86, 100, 120), QColor(36, 44, 58)));
  p.drawRoundedRect(r, r.width() * 0.32, r.width() * 0.32);
  // The head is drawn after the body, so it covers the body's rounded top.
  const QRectF head(r.left() + r.width() * 0.2, r.top() - r.width() * 0.12, r.width() * 0.6, r.width() * 0.42);
  // The focus of the radial gradient is moved up and to the left, which puts the highlight on that
  // side of the head.
  QRadialGradient metal(head.center() - QPointF(head.width() * 0.15, head.height() * 0.2), head.width() * 0.7);
  metal.setColorAt(0, QColor(250, 250, 252));
  metal.setColorAt(1, QColor(150, 158, 170));
  p.setBrush(metal);
  p.drawEllipse(head);
  // The screen takes the band from 20 % to 46 % of the body height, above the two round keys at 62
  // % and 80 %.
  const QRectF screen(r.left() + r.width() * 0.18, r.top() + r.height() * 0.2, r.width() * 0.64, r.height() * 0.26);
  p.setPen(QPen(QColor(20, 30, 24), 1.0));
  p.setBrush(Vertical(screen, QColor(186, 226, 160), QColor(128, 182, 104)));
  p.drawRoundedRect(screen, 2, 2);
  p.setPen(QPen(QColor(40, 70, 40), 1.6, Qt::SolidLine, Qt::RoundCap));
  // Two lines of text on the screen. The second line is 4 units shorter at its right end.
  for (int i = 0; i < 2; ++i) {
    const qreal y = screen.top() + screen.height() * (0.35 + 0.32 * i);
    p.drawLine(QPointF(screen.left() + 3, y), QPointF(screen.right() - 3 - 4 * i, y));
  }
  // The keys have no outline, so the pen is switched off before they are filled.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(230, 120, 40));
  // The key radius follows the body width. The lower key uses 70 % of that radius.
  const qreal key = r.width() * 0.16;
  p.drawEllipse(QPointF(r.center().x(), r.top() + r.height() * 0.62), key, key);
  p.setBrush(QColor(150, 160, 175));
  p.drawEllipse(QPointF(r.center().x(), r.top() + r.height() * 0.8), key * 0.7, key * 0.7);
}

// tip is the bottom point and size the total height. The head is size/2 tall and wide on each
// side, and the shaft is 45 % of that half-width on each side.
void ArrowDown(QPainter& p, const QPointF& tip, qreal size, const QColor& color) {
  // Example: size 34 gives a head from tip.y - 17 down to the tip, 34 wide, on a shaft 15.3 wide
  // that reaches up to tip.y - 34.
  const qreal w = size * 0.5;
  QPainterPath arrow;
  arrow.moveTo(tip);
  arrow.lineTo(tip + QPointF(-w, -w));
  arrow.lineTo(tip + QPointF(-w * 0.45, -w));
  arrow.lineTo(tip + QPointF(-w * 0.45, -size));
  arrow.lineTo(tip + QPointF(w * 0.45, -size));
  arrow.lineTo(tip + QPointF(w * 0.45, -w));
  arrow.lineTo(tip + QPointF(w, -w));
  arrow.closeSubpath();
  // The arrow is stroked twice. First a white 2-unit edge with the gradient fill, then a thin dark
  // line on top, which leaves a white rim around a dark outline.
  p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Vertical(arrow.boundingRect(), color.lighter(135), color.darker(115)));
  p.drawPath(arrow);
  // The brush is cleared, so the second pass only strokes and keeps the fill of the first.
  p.setPen(QPen(color.darker(160), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(arrow);
}

// Reuses the down arrow. Rotating by -90 degrees around the tip in y-down coordinates maps the
// shaft, which lies above the tip, to the left of it, so the arrow points right. save and restore
// keep the rotation from reaching later drawing.
void ArrowRight(QPainter& p, const QPointF& tip, qreal size, const QColor& color) {
  p.save();
  p.translate(tip);
  p.rotate(-90);
  ArrowDown(p, QPointF(0, 0), size, color);
  p.restore();
}

// cross selects between an X and a tick mark inside a gradient disc with a white rim.
void Badge(QPainter& p, const QPointF& c, qreal radius, const QColor& color, bool cross) {
  // The offset centre and the 1.3 x radius put the highlight in the upper left and let the
  // gradient's dark end fall just outside the rim.
  QRadialGradient g(c - QPointF(radius * 0.3, radius * 0.3), radius * 1.3);
  g.setColorAt(0, color.lighter(140));
  g.setColorAt(1, color.darker(120));
  p.setPen(QPen(Qt::white, 2.0));
  p.setBrush(g);
  p.drawEllipse(c, radius, radius);
  // The mark's stroke width scales with the radius: 0.32 x 12 = 3.84 canvas units for the radius
  // used in Draw.
  p.setPen(QPen(Qt::white, radius * 0.32, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  const qreal a = radius * 0.45;
  // The tick path is open, and the brush is cleared before it is drawn, so only its stroke shows.
  // The X is two separate lines.
  if (cross) {
    p.drawLine(c + QPointF(-a, -a), c + QPointF(a, a));
    p.drawLine(c + QPointF(a, -a), c + QPointF(-a, a));
  } else {
    QPainterPath tick;
    tick.moveTo(c + QPointF(-a, 0));
    tick.lineTo(c + QPointF(-a * 0.2, a * 0.75));
    tick.lineTo(c + QPointF(a, -a * 0.7));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
  }
}

// The handle is drawn before the lens, so the lens covers the handle's inner end. The lens colours
// are partly transparent, so whatever lies under the lens still shows through.
void Magnifier(QPainter& p, const QPointF& c, qreal radius) {
  // The handle width and offset follow the radius; with radius 13 the handle starts 9.36 units
  // right of and below the centre and is 5.46 thick.
  p.setPen(QPen(QColor(60, 46, 30), radius * 0.42, Qt::SolidLine, Qt::RoundCap));
  const QPointF handle = c + QPointF(radius * 0.72, radius * 0.72);
  p.drawLine(handle, handle + QPointF(radius * 0.85, radius * 0.85));
  // The gradient stops carry alpha 200 and 170.
  QRadialGradient glass(c - QPointF(radius * 0.3, radius * 0.3), radius * 1.2);
  glass.setColorAt(0, QColor(235, 246, 255, 200));
  glass.setColorAt(1, QColor(150, 196, 235, 170));
  p.setPen(QPen(QColor(50, 60, 75), radius * 0.22));
  p.setBrush(glass);
  p.drawEllipse(c, radius, radius);
}

// Envelope front with a V-shaped flap and two lower seams. It uses the default outline pen
// throughout.
void Envelope(QPainter& p, const QRectF& r) {
  p.setPen(Outline());
  p.setBrush(Vertical(r, QColor(255, 252, 238), QColor(236, 226, 196)));
  p.drawRoundedRect(r, 2.5, 2.5);
  // The flap is an open path that dips 10 % of the height below the centre. It is inset by 1 unit
  // so it sits inside the rounded border.
  QPainterPath flap;
  flap.moveTo(r.topLeft() + QPointF(1, 1));
  flap.lineTo(r.center().x(), r.center().y() + r.height() * 0.1);
  flap.lineTo(r.topRight() + QPointF(-1, 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(flap);
  // The seams run from the bottom corners to 38 % of the width in from each side, at the centre
  // height.
  p.drawLine(r.bottomLeft() + QPointF(2, -2), QPointF(r.left() + r.width() * 0.38, r.center().y()));
  p.drawLine(r.bottomRight() + QPointF(-2, -2), QPointF(r.right() - r.width() * 0.38, r.center().y()));
}

// Draws in absolute canvas coordinates. The key is rotated around the canvas centre, and the tag
// is drawn afterwards without rotation.
void Key(QPainter& p) {
  p.save();
  // After this translation and rotation, the key is built along its own x axis with the ring at
  // -16 and the bit around +12 to +24, and it ends up at a 40-degree slant on screen.
  p.translate(32, 32);
  p.rotate(-40);
  QLinearGradient gold(QPointF(0, -8), QPointF(0, 8));
  gold.setColorAt(0, QColor(255, 226, 120));
  gold.setColorAt(1, QColor(196, 142, 30));
  p.setPen(QPen(QColor(120, 84, 10), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(gold);
  QPainterPath key;
  // The ring, shaft and two teeth overlap.
  key.addEllipse(QPointF(-16, 0), 11, 11);
  key.addRect(QRectF(-6, -3.5, 30, 7));
  key.addRect(QRectF(12, 3, 4, 7));
  key.addRect(QRectF(19, 3, 4, 9));
  // simplified() merges the overlapping parts into one outline, so the pen draws no lines where
  // they meet.
  key = key.simplified();
  QPainterPath hole;
  hole.addEllipse(QPointF(-19, 0), 4, 4);
  // The hole is cut out with a path subtraction instead of being painted in a colour, so the
  // background shows through it.
  p.drawPath(key.subtracted(hole));
  // Restoring here undoes the rotation before the tag is drawn, so the tag stays upright.
  p.restore();
  // The tag the key hangs on.
  p.setPen(Outline(1.2));
  p.setBrush(QColor(66, 133, 214));
  QPainterPath tag;
  tag.addRoundedRect(QRectF(36, 38, 22, 16), 3, 3);
  p.drawPath(tag);
  p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(41, 46), QPointF(53, 46));
}

// Draws the shackle first and the body second, so the body covers the lower ends of the shackle.
void Padlock(QPainter& p) {
  p.setPen(QPen(QColor(120, 128, 140), 6.0, Qt::SolidLine, Qt::FlatCap));
  p.setBrush(Qt::NoBrush);
  // Arc angles are in sixteenths of a degree: 0 to 180 * 16 is the upper half of the ellipse,
  // which forms the bow.
  p.drawArc(QRectF(19, 8, 26, 30), 0, 180 * 16);
  // Straight legs continue the arc's ends at x = 19 and x = 45 down into the body.
  p.drawLine(QPointF(19, 23), QPointF(19, 30));
  p.drawLine(QPointF(45, 23), QPointF(45, 30));
  const QRectF body(12, 28, 40, 30);
  p.setPen(Outline(1.4));
  p.setBrush(Vertical(body, QColor(236, 92, 70), QColor(168, 34, 24)));
  p.drawRoundedRect(body, 5, 5);
  p.setBrush(QColor(60, 20, 16));
  p.setPen(Qt::NoPen);
  // The keyhole is a circle with a slot below it. The pen is off, so they merge into one dark
  // shape.
  p.drawEllipse(QPointF(32, 40), 4, 4);
  p.drawRect(QRectF(30.5, 40, 3, 9));
}

// r is the bounding box of the triangle: the apex is at the top centre and the base spans the
// bottom edge.
void Warning(QPainter& p, const QRectF& r) {
  QPainterPath triangle;
  triangle.moveTo(r.center().x(), r.top());
  triangle.lineTo(r.bottomRight());
  triangle.lineTo(r.bottomLeft());
  triangle.closeSubpath();
  p.setPen(QPen(QColor(150, 90, 0), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Vertical(r, QColor(255, 222, 90), QColor(244, 160, 20)));
  p.drawPath(triangle);
  // The mark's width scales with r: 0.11 x 56 = 6.16 units for the rectangle Draw passes.
  p.setPen(QPen(QColor(40, 30, 10), r.width() * 0.11, Qt::SolidLine, Qt::RoundCap));
  const qreal x = r.center().x();
  p.drawLine(QPointF(x, r.top() + r.height() * 0.35), QPointF(x, r.top() + r.height() * 0.66));
  // With the round-cap pen, drawPoint paints a dot as wide as the pen, which forms the point of
  // the exclamation mark.
  p.drawPoint(QPointF(x, r.top() + r.height() * 0.84));
}

// head is the top centre of the figure and scale multiplies every offset. The body is a hump 20 x
// scale wide whose flat bottom lies 24 x scale below head.
void Person(QPainter& p, const QPointF& head, qreal scale, const QColor& color) {
  p.setPen(QPen(color.darker(150), 1.2));
  // The gradient rectangle spans the body's height, so the shading runs from the shoulders to the
  // base.
  p.setBrush(Vertical(QRectF(head.x() - 9 * scale, head.y(), 18 * scale, 24 * scale), color.lighter(130), color));
  QPainterPath body;
  // One cubic curve through two control points at 10 x scale gives the rounded shoulders.
  // closeSubpath adds the flat base.
  body.moveTo(head + QPointF(-10 * scale, 24 * scale));
  body.cubicTo(head + QPointF(-10 * scale, 10 * scale), head + QPointF(10 * scale, 10 * scale),
               head + QPointF(10 * scale, 24 * scale));
  body.closeSubpath();
  p.drawPath(body);
  // The head uses the body's outline pen and is drawn last, so it sits over the shoulders.
  p.setBrush(QColor(250, 214, 180));
  p.drawEllipse(head + QPointF(0, 2 * scale), 5.5 * scale, 5.5 * scale);
}

// Two arcs of 120 degrees each, one across the top and one across the bottom of r, with an
// arrowhead at the left end of the upper arc and at the right end of the lower arc. Together they
// suggest a rotation.
void TurnArrows(QPainter& p, const QRectF& r, const QColor& color) {
  p.setPen(QPen(color, 3.2, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  // The angles are in sixteenths of a degree and count counter-clockwise from three o'clock: 30 to
  // 150 degrees is the upper arc and 210 to 330 degrees the lower one.
  p.drawArc(r, 30 * 16, 120 * 16);
  p.drawArc(r, 210 * 16, 120 * 16);
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  // The heads are placed 7 % in from the sides and a quarter of the height above or below the
  // centre, near the arcs' outer ends. Their triangle offsets are fixed canvas units.
  const QPointF left(r.left() + r.width() * 0.07, r.center().y() - r.height() * 0.25);
  QPolygonF head1{left + QPointF(-4, -1), left + QPointF(5, -2), left + QPointF(0, 6)};
  p.drawPolygon(head1);
  const QPointF right(r.right() - r.width() * 0.07, r.center().y() + r.height() * 0.25);
  QPolygonF head2{right + QPointF(4, 1), right + QPointF(-5, 2), right + QPointF(0, -6)};
  p.drawPolygon(head2);
}

// Draws a page with a coloured band at the top, a 3 x 4 grid of day cells and two binding rings
// that rise 3 units above r.
void Calendar(QPainter& p, const QRectF& r) {
  p.setPen(Outline());
  p.setBrush(Vertical(r, Qt::white, QColor(226, 232, 240)));
  p.drawRoundedRect(r, 3, 3);
  // The band takes the top 24 % of the height. Its rounded corners repeat those of the page.
  const QRectF band(r.left(), r.top(), r.width(), r.height() * 0.24);
  p.setBrush(Vertical(band, QColor(226, 80, 64), QColor(178, 40, 30)));
  p.drawRoundedRect(band, 3, 3);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(110, 124, 142));
  // Sizes the cells by width. Example: width 46 gives cell 7.67, and the four columns start at
  // 0.8, 2.0, 3.2 and 4.4 cells, which places the last column's right edge at 5.1 cells, inside
  // the page.
  const qreal cell = r.width() / 6.0;
  // Rows are stepped 1.1 cells apart below the band. The 3 rows end at 3.4 cells, 26 units for
  // width 46, which stays inside a page of height 46.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col)
      p.drawRect(QRectF(r.left() + cell * (0.8 + col * 1.2), band.bottom() + cell * (0.6 + row * 1.1), cell * 0.7,
                        cell * 0.6));
  p.setPen(QPen(QColor(80, 86, 96), 2.6, Qt::SolidLine, Qt::RoundCap));
  // The rings are placed at 28 % in from each side and cross the page's top edge.
  p.drawLine(QPointF(r.left() + r.width() * 0.28, r.top() - 3), QPointF(r.left() + r.width() * 0.28, r.top() + 5));
  p.drawLine(QPointF(r.right() - r.width() * 0.28, r.top() - 3), QPointF(r.right() - r.width() * 0.28, r.top() + 5));
}

// Draws in fixed canvas coordinates: a light frame on the left, an open door leaf drawn over it,
// and an exit arrow whose tip is near the right edge.
void Door(QPainter& p) {
  const QRectF frame(8, 6, 30, 52);
  p.setPen(Outline());
  p.setBrush(QColor(236, 238, 242));
  p.drawRect(frame);
  // The leaf's right edge sits 20 units in. It slants 6 down at the top and 4 below the frame at
  // the bottom, so the leaf looks swung open toward the viewer.
  QPainterPath leaf;
  leaf.moveTo(frame.topLeft());
  leaf.lineTo(frame.left() + 20, frame.top() + 6);
  leaf.lineTo(frame.left() + 20, frame.bottom() + 4);
  leaf.lineTo(frame.bottomLeft());
  leaf.closeSubpath();
  QLinearGradient wood(frame.topLeft(), frame.topLeft() + QPointF(20, 0));
  wood.setColorAt(0, QColor(176, 112, 60));
  wood.setColorAt(1, QColor(122, 72, 34));
  p.setBrush(wood);
  p.drawPath(leaf);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(250, 210, 110));
  p.drawEllipse(QPointF(frame.left() + 16, frame.center().y() + 2), 2.2, 2.2);
  // The arrow tip at x = 60 with size 26 places the arrow body between x = 34 and 60, just right
  // of the frame, which ends at x = 38.
  ArrowRight(p, QPointF(60, 32), 26, QColor(40, 160, 70));
}

// Draws the emblem used by the Application icon and the logo. All sizes scale with r, so it works
// at canvas size and at logo pixel size.
void Shield(QPainter& p, const QRectF& r) {
  QPainterPath shield;
  // The outline is four cubic curves: from the top centre to the right shoulder, down to the
  // bottom point, up to the left shoulder and back to the top.
  shield.moveTo(r.center().x(), r.top());
  shield.cubicTo(QPointF(r.center().x() + r.width() * 0.25, r.top() + r.height() * 0.08), QPointF(r.right(), r.top() + r.height() * 0.08),
                 QPointF(r.right(), r.top() + r.height() * 0.12));
  shield.cubicTo(QPointF(r.right(), r.top() + r.height() * 0.62), QPointF(r.center().x() + r.width() * 0.2, r.bottom() - r.height() * 0.08),
                 QPointF(r.center().x(), r.bottom()));
  shield.cubicTo(QPointF(r.center().x() - r.width() * 0.2, r.bottom() - r.height() * 0.08), QPointF(r.left(), r.top() + r.height() * 0.62),
                 QPointF(r.left(), r.top() + r.height() * 0.12));
  shield.cubicTo(QPointF(r.left(), r.top() + r.height() * 0.08), QPointF(r.center().x() - r.width() * 0.25, r.top() + r.height() * 0.08),
                 QPointF(r.center().x(), r.top()));
  QLinearGradient blue(r.topLeft(), r.bottomRight());
  blue.setColorAt(0, QColor(46, 118, 200));
  blue.setColorAt(1, QColor(16, 52, 112));
  p.setPen(QPen(QColor(12, 34, 76), r.width() * 0.035, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(blue);
  p.drawPath(shield);
  // A patrol round: a dashed path through checkpoints.
  const QPointF points[] = {
      {r.left() + r.width() * 0.28, r.top() + r.height() * 0.30}, {r.left() + r.width() * 0.70, r.top() + r.height() * 0.28},
      {r.left() + r.width() * 0.62, r.top() + r.height() * 0.55}, {r.left() + r.width() * 0.34, r.top() + r.height() * 0.60},
      {r.left() + r.width() * 0.50, r.top() + r.height() * 0.82}};
  // The route joins the five checkpoints in array order as one open polyline.
  QPainterPath route;
  route.moveTo(points[0]);
  // The count 5 matches the size of points and is repeated in the marker loop below.
  for (int i = 1; i < 5; ++i) route.lineTo(points[i]);
  p.setBrush(Qt::NoBrush);
  QPen dash(QColor(255, 255, 255, 210), r.width() * 0.045, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin);
  // Dash lengths count in pen widths, so the pattern keeps its look at any r: 1.5 on and 1.5 off.
  dash.setDashPattern({1.5, 1.5});
  p.setPen(dash);
  p.drawPath(route);
  p.setPen(QPen(QColor(12, 34, 76), r.width() * 0.02));
  // The checkpoints are drawn after the route, so each dot covers the line ends that meet it.
  for (int i = 0; i < 5; ++i) {
    // The last point gets its own fill colour and marks the end of the round.
    p.setBrush(i == 4 ? QColor(255, 176, 40) : QColor(120, 220, 120));
    p.drawEllipse(points[i], r.width() * 0.075, r.width() * 0.075);
  }
}

// Draws one icon on the 64 x 64 canvas. Within each case, later calls paint over earlier ones.
void Draw(QPainter& p, ShellIcon icon) {
  // The switch has no default. A value not listed here leaves the pixmap transparent.
  switch (icon) {
    case ShellIcon::ReadDescriptions:
      Page(p, QRectF(24, 6, 34, 44), 4);
      Recorder(p, QRectF(6, 18, 22, 42));
      break;
    case ShellIcon::ReadEvents:
      Recorder(p, QRectF(8, 10, 24, 50));
      ArrowDown(p, QPointF(48, 58), 34, QColor(46, 170, 70));
      break;
    case ShellIcon::ReportReadings:
      Page(p, QRectF(10, 4, 40, 54), 5);
      Badge(p, QPointF(46, 48), 12, QColor(40, 160, 70), false);
      break;
    case ShellIcon::ReportAll:
      // The pages are drawn from back to front, each 6 units lower and further left. Only the
      // front page gets text lines.
      Page(p, QRectF(20, 2, 36, 46), 0);
      Page(p, QRectF(14, 8, 36, 48), 0);
      Page(p, QRectF(8, 14, 36, 48), 5);
      break;
    case ShellIcon::ReportShifts:
      TurnArrows(p, QRectF(8, 4, 48, 28), QColor(40, 150, 80));
      Person(p, QPointF(20, 28), 1.0, QColor(52, 102, 180));
      Person(p, QPointF(44, 28), 1.0, QColor(96, 110, 130));
      break;
    case ShellIcon::ReportErrors:
      Page(p, QRectF(10, 4, 40, 54), 5);
      Badge(p, QPointF(46, 48), 12, QColor(214, 46, 36), true);
      break;
    case ShellIcon::ReportLendings:
      Key(p);
      break;
    case ShellIcon::ReportSeals:
      Padlock(p);
      break;
    case ShellIcon::ReportIncidents:
      Warning(p, QRectF(4, 6, 56, 52));
      break;
    case ShellIcon::SendMail:
      Envelope(p, QRectF(4, 14, 46, 34));
      ArrowRight(p, QPointF(62, 46), 20, QColor(40, 130, 220));
      break;
    case ShellIcon::IdentifyDevice:
      Recorder(p, QRectF(8, 8, 24, 50));
      Magnifier(p, QPointF(38, 30), 13);
      break;
    case ShellIcon::Exit:
      Door(p);
      break;
    case ShellIcon::ScheduleErrors:
      Calendar(p, QRectF(6, 10, 46, 46));
      Badge(p, QPointF(48, 48), 12, QColor(214, 46, 36), true);
      break;
    case ShellIcon::Application:
      Shield(p, QRectF(6, 2, 52, 60));
      break;
  }
}

// Keeps only the icon value. Every pixmap is drawn again from it, so no size is cached.
class PaintedIconEngine : public QIconEngine {
 public:
  explicit PaintedIconEngine(ShellIcon icon) : icon_(icon) {}

  // Paints by asking pixmap() for an image the size of rect and blitting it, so both paths give
  // the same picture. The state argument is ignored.
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    painter->drawPixmap(rect, pixmap(rect.size(), mode, QIcon::Off));
  }

  // The state argument is ignored. Modes other than Disabled and Selected return the drawing
  // unchanged.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    {
      QPainter p(&pm);
      p.setRenderHint(QPainter::Antialiasing);
      // The picture stays square and is centred in a non-square request.
      const qreal side = qMin(size.width(), size.height());
      // Example: 32 x 24 gives side 24, an offset of (4, 0) and a scale of 24 / 64 = 0.375.
      p.translate((size.width() - side) / 2.0, (size.height() - side) / 2.0);
      // After this scale the helpers can use fixed canvas numbers whatever the pixmap size.
      p.scale(side / kCanvas, side / kCanvas);
      Draw(p, icon_);
    }
    // The painter is closed by the end of its block before the pixmap is handed on. The current
    // style then produces the greyed or highlighted variant from the application palette.
    if (mode == QIcon::Disabled || mode == QIcon::Selected) {
      QStyleOption option;
      option.palette = QApplication::palette();
      return QApplication::style()->generatedIconPixmap(mode, pm, &option);
    }
    return pm;
  }

  // QIcon copies the engine through clone(). The copy only needs the icon value.
  QIconEngine* clone() const override { return new PaintedIconEngine(icon_); }

 private:
  ShellIcon icon_;
};

}  // namespace

// QIcon takes ownership of the engine.
QIcon MakeShellIcon(ShellIcon icon) { return QIcon(new PaintedIconEngine(icon)); }

// size is in logical pixels. The pixmap gets size x devicePixelRatio device pixels, and drawing
// stays in logical units.
QPixmap MakeLogoPixmap(const QSize& size, qreal devicePixelRatio) {
  // Example: size 200 x 40 at ratio 2 creates a 400 x 80 pixmap. setDevicePixelRatio then makes
  // the painter treat it as 200 x 40.
  QPixmap pm(size * devicePixelRatio);
  pm.setDevicePixelRatio(devicePixelRatio);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // Every measure below is a fraction of the height, so the layout keeps its proportions at any
  // height.
  const qreal h = size.height();
  // The shield is 0.86 h wide. The text starts at 0.98 h, which leaves a gap between them.
  Shield(p, QRectF(0, 0, h * 0.86, h));
  QFont font = QApplication::font();
  font.setBold(true);
  // Example: h = 40 gives qRound(16.8) = 17 px letters.
  font.setPixelSize(qRound(h * 0.42));
  font.setLetterSpacing(QFont::PercentageSpacing, 108);
  p.setFont(font);
  // The text box is the upper 72 % of the height, and the text is aligned to its bottom. This
  // keeps the text above the underline at 0.8 h.
  const QRectF text(h * 0.98, 0, size.width() - h * 0.98, h * 0.72);
  QLinearGradient ink(text.topLeft(), text.bottomLeft());
  ink.setColorAt(0, QColor(40, 96, 170));
  ink.setColorAt(1, QColor(14, 44, 96));
  p.setPen(QPen(QBrush(ink), 1));
  p.drawText(text, Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("TORMIC"));
  p.setPen(QPen(QColor(230, 140, 30), h * 0.035, Qt::SolidLine, Qt::RoundCap));
  // The underline starts at h and ends 0.1 h short of the right edge. For h = 40 it lies at y = 32
  // and is 1.4 px thick.
  p.drawLine(QPointF(h * 1.0, h * 0.8), QPointF(size.width() - h * 0.1, h * 0.8));
  return pm;
}

}  // namespace core
