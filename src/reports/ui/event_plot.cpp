/*
 * Draws one series of points on a field with a bottom and a left axis, and lets the user zoom and
 * pan it with the mouse. FitToData and FitAxis set the axis ranges from the points, PlotArea
 * places the field inside the widget after room for labels and titles, and ToPixel and ToValue
 * convert between axis values and pixels through that field. Draw serves both paintEvent and
 * Bitmap, which renders the same picture into an image. A left press with Shift starts a zoom
 * rectangle and with Ctrl a pan; drag_, dragStart_ and dragLast_ carry the drag from press to
 * release.
 */
#include "reports/ui/event_plot.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kGap = 6;  // between labels, titles and the field

}  // namespace

PlotAxis FitAxis(PlotAxis axis, const std::vector<double>& values) {
  // No values keep the axis as it is.
  if (values.empty()) return axis;
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  axis.min = *low;
  axis.max = *high;
  // Equal bounds would make ToPixel divide by zero; values that are all 5 give the range 4 to 6.
  if (axis.max == axis.min) {
    axis.min -= 1;
    axis.max += 1;
  }
  return axis;
}

QString AxisLabel(double value) {
  const double whole = std::round(value);
  // Rounding -0.3 gives -0, which would print as "-0"; it is replaced by plain zero.
  return QString::number(whole == 0 ? 0.0 : whole, 'f', 0);
}

EventPlot::EventPlot(QWidget* parent) : QWidget(parent) {
  setMouseTracking(false);
  setMinimumSize(240, 160);
}

void EventPlot::FitToData() {
  std::vector<double> xs, ys;
  xs.reserve(series.points.size());
  ys.reserve(series.points.size());
  for (const QPointF& p : series.points) {
    xs.push_back(p.x());
    ys.push_back(p.y());
  }
  bottomAxis = FitAxis(bottomAxis, xs);
  leftAxis = FitAxis(leftAxis, ys);
  update();
}

void EventPlot::ZoomTo(const QRectF& area) {
  const QRectF a = area.normalized();
  // A rectangle with no width or no height, such as a drag along one line, leaves the axes
  // unchanged.
  if (a.width() <= 0 || a.height() <= 0) return;
  bottomAxis.min = a.left();
  bottomAxis.max = a.right();
  leftAxis.min = a.top();
  leftAxis.max = a.bottom();
  update();
}

void EventPlot::PanBy(double dx, double dy) {
  bottomAxis.min += dx;
  bottomAxis.max += dx;
  leftAxis.min += dy;
  leftAxis.max += dy;
  update();
}

QRectF EventPlot::PlotArea() const {
  const QFontMetrics fm = fontMetrics();
  int labelWidth = 0;
  // Only the labels of the min and max are measured for the left margin.
  for (double v : {leftAxis.min, leftAxis.max}) labelWidth = std::max(labelWidth, fm.horizontalAdvance(AxisLabel(v)));
  // The left margin holds the rotated title's line, the widest label and three gaps; with a
  // 16-pixel line and a 20-pixel label, 6+16+6+20+6 = 54.
  const double left = kGap + fm.height() + kGap + labelWidth + kGap;
  // The bottom margin holds the row of tick labels and the row of the title.
  const double bottom = kGap + fm.height() + kGap + fm.height() + kGap;
  const double top = fm.height() / 2.0 + kGap, right = fm.horizontalAdvance(QStringLiteral("000")) / 2.0 + kGap;
  // The field never shrinks below 1 pixel, so ToValue's divisions stay defined on a tiny widget.
  return QRectF(left, top, std::max(1.0, width() - left - right), std::max(1.0, height() - top - bottom));
}

QPointF EventPlot::ToPixel(const QPointF& value) const {
  const QRectF area = PlotArea();
  const double fx = (value.x() - bottomAxis.min) / (bottomAxis.max - bottomAxis.min);
  const double fy = (value.y() - leftAxis.min) / (leftAxis.max - leftAxis.min);
  // Value y grows upwards and pixel y downwards, so y is measured from the field's bottom; on an
  // axis 0..24 across a field starting at 54 and 480 wide, x 12 lands at 294.
  return {area.left() + fx * area.width(), area.bottom() - fy * area.height()};
}

QPointF EventPlot::ToValue(const QPointF& pixel) const {
  const QRectF area = PlotArea();
  const double fx = (pixel.x() - area.left()) / area.width();
  const double fy = (area.bottom() - pixel.y()) / area.height();
  return {bottomAxis.min + fx * (bottomAxis.max - bottomAxis.min), leftAxis.min + fy * (leftAxis.max - leftAxis.min)};
}

QImage EventPlot::Bitmap() {
  QImage image(size(), QImage::Format_RGB32);
  // The image starts in the window colour, the widget's background, before Draw paints on it.
  image.fill(palette().color(QPalette::Window));
  QPainter painter(&image);
  painter.setFont(font());
  Draw(painter);
  return image;
}

void EventPlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Draw(painter);
}

void EventPlot::Draw(QPainter& painter) {
  const QRectF area = PlotArea();
  const QFontMetrics fm = painter.fontMetrics();
  painter.fillRect(area, Qt::white);

  // Grid lines and tick labels.
  painter.setPen(QPen(QColor(192, 192, 192), 0, Qt::DotLine));
  for (int i = 0; i < bottomAxis.ticks; ++i) {
    // Ticks split the range evenly: 0..24 with 5 ticks gives 0, 6, 12, 18 and 24; max(1, …) keeps
    // a single tick from dividing by zero.
    const double v = bottomAxis.min + (bottomAxis.max - bottomAxis.min) * i / std::max(1, bottomAxis.ticks - 1);
    const double x = ToPixel({v, leftAxis.min}).x();
    painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
  }
  for (int i = 0; i < leftAxis.ticks; ++i) {
    const double v = leftAxis.min + (leftAxis.max - leftAxis.min) * i / std::max(1, leftAxis.ticks - 1);
    const double y = ToPixel({bottomAxis.min, v}).y();
    painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
  }
  painter.setPen(palette().color(QPalette::WindowText));
  for (int i = 0; i < bottomAxis.ticks; ++i) {
    const double v = bottomAxis.min + (bottomAxis.max - bottomAxis.min) * i / std::max(1, bottomAxis.ticks - 1);
    const double x = ToPixel({v, leftAxis.min}).x();
    const QString label = AxisLabel(v);
    painter.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + kGap / 2.0));
    painter.drawText(QPointF(x - fm.horizontalAdvance(label) / 2.0, area.bottom() + kGap + fm.ascent()), label);
  }
  for (int i = 0; i < leftAxis.ticks; ++i) {
    const double v = leftAxis.min + (leftAxis.max - leftAxis.min) * i / std::max(1, leftAxis.ticks - 1);
    const double y = ToPixel({bottomAxis.min, v}).y();
    const QString label = AxisLabel(v);
    painter.drawLine(QPointF(area.left() - kGap / 2.0, y), QPointF(area.left(), y));
    painter.drawText(QPointF(area.left() - kGap - fm.horizontalAdvance(label), y + fm.ascent() / 2.0 - 1), label);
  }
  painter.drawText(QPointF(area.center().x() - fm.horizontalAdvance(bottomAxis.title) / 2.0,
                           area.bottom() + 2 * kGap + fm.height() + fm.ascent()),
                   bottomAxis.title);
  painter.save();
  // Moves the origin so the title, rotated by -90 degrees, reads bottom to top centred on the
  // field's height.
  painter.translate(kGap + fm.ascent(), area.center().y() + fm.horizontalAdvance(leftAxis.title) / 2.0);
  painter.rotate(-90);
  painter.drawText(QPointF(0, 0), leftAxis.title);
  painter.restore();
  painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
  painter.drawRect(area);

  // The series, clipped to the field (markers on its edge drawn whole).
  const double half = series.markerSize / 2.0;
  painter.save();
  painter.setClipRect(area.adjusted(-half - 1, -half - 1, half + 1, half + 1));
  if (series.lineVisible && series.points.size() > 1) {
    std::vector<QPointF> pixels;
    pixels.reserve(series.points.size());
    for (const QPointF& p : series.points) pixels.push_back(ToPixel(p));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(series.lineColor, series.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(pixels.data(), static_cast<int>(pixels.size()));
  }
  if (series.markersVisible && !series.points.empty()) {
    // The marker image is cached and redrawn only when the colour or size changes; the same image
    // is stamped at every point.
    if (marker_.isNull() || markerFor_ != series.markerColor || markerSizeFor_ != series.markerSize) {
      // Two pixels larger than the marker so the antialiased outline is not cut off.
      const int side = series.markerSize + 2;
      marker_ = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
      marker_.fill(Qt::transparent);
      QPainter stamp(&marker_);
      stamp.setRenderHint(QPainter::Antialiasing, true);
      stamp.setPen(QPen(Qt::black, 1));
      stamp.setBrush(series.markerColor);
      stamp.drawEllipse(QRectF(1, 1, series.markerSize - 1, series.markerSize - 1));
      markerFor_ = series.markerColor;
      markerSizeFor_ = series.markerSize;
    }
    const QRectF visible = area.adjusted(-half - 1, -half - 1, half + 1, half + 1);
    for (const QPointF& p : series.points) {
      const QPointF pixel = ToPixel(p);
      // Points outside the field plus half a marker are skipped.
      if (!visible.contains(pixel)) continue;
      painter.drawImage(QPointF(pixel.x() - half - 0.5, pixel.y() - half - 0.5), marker_);
    }
  }
  painter.restore();

  if (drag_ == Drag::Zoom) {
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(dragStart_, dragLast_).normalized());
  }
}

void EventPlot::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  // Shift wins over Ctrl when both are held; a plain press goes to QWidget.
  if (event->modifiers() & Qt::ShiftModifier)
    drag_ = Drag::Zoom;
  else if (event->modifiers() & Qt::ControlModifier)
    drag_ = Drag::Pan;
  else
    return QWidget::mousePressEvent(event);
  dragStart_ = dragLast_ = event->position();
}

void EventPlot::mouseMoveEvent(QMouseEvent* event) {
  if (drag_ == Drag::None) return QWidget::mouseMoveEvent(event);
  if (drag_ == Drag::Pan) {
    // The axes move by the value distance between the last and the current position, so the
    // content follows the pointer; dragging right lowers both x bounds.
    const QPointF from = ToValue(dragLast_), to = ToValue(event->position());
    PanBy(from.x() - to.x(), from.y() - to.y());
  }
  dragLast_ = event->position();
  update();
}

void EventPlot::mouseReleaseEvent(QMouseEvent* event) {
  if (drag_ == Drag::None || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  const Drag ended = drag_;
  drag_ = Drag::None;
  if (ended == Drag::Zoom) {
    const QPointF a = ToValue(dragStart_), b = ToValue(event->position());
    // A zoom rectangle under 2 pixels in either direction counts as a click and is dropped.
    if (std::abs(event->position().x() - dragStart_.x()) >= 2 && std::abs(event->position().y() - dragStart_.y()) >= 2)
      ZoomTo(QRectF(a, b));
  } else {
    // Applies the last stretch of the pan since the final move.
    const QPointF from = ToValue(dragLast_), to = ToValue(event->position());
    PanBy(from.x() - to.x(), from.y() - to.y());
  }
  update();
}
