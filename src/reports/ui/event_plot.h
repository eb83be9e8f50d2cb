#pragma once
// The event chart's plot: one series of points on a white field with grid
// lines, a bottom and a left axis with fixed tick counts and whole-number
// labels, markers and a connecting line that can each be hidden. The mouse
// zooms (Shift and the left button: the area dragged becomes the view) and
// pans (Ctrl and the left button: the view follows the mouse).
//
// Drawn with QPainter: the series may hold every event of a long period,
// and a marker per point is one stamp of a cached picture.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <vector>

struct PlotAxis {
  QString title;
  double min = 0, max = 1;
  int ticks = 2;  // tick marks from min to max, both included
  bool operator==(const PlotAxis&) const = default;
};

struct PlotSeries {
  std::vector<QPointF> points;
  bool lineVisible = true;
  QColor lineColor = Qt::black;
  int lineWidth = 2;
  bool markersVisible = true;
  QColor markerColor = QColor(128, 0, 0);  // maroon
  int markerSize = 9;
};

// The axis fitted to values: their lowest and highest (one either side when
// they are equal); the axis unchanged when there are none.
PlotAxis FitAxis(PlotAxis axis, const std::vector<double>& values);
// The tick label: the value rounded to a whole number.
QString AxisLabel(double value);

class EventPlot : public QWidget {
  Q_OBJECT
 public:
  explicit EventPlot(QWidget* parent = nullptr);

  PlotAxis bottomAxis, leftAxis;
  PlotSeries series;

  // Both axes fitted to the series once; they keep that range.
  void FitToData();
  // The view becomes the data area given (a rectangle of no width or height is ignored).
  void ZoomTo(const QRectF& area);
  // Moves the view by the data distance given.
  void PanBy(double dx, double dy);

  // The plotting field in widget pixels, and the mapping both ways.
  QRectF PlotArea() const;
  QPointF ToPixel(const QPointF& value) const;
  QPointF ToValue(const QPointF& pixel) const;

  // The plot drawn into a bitmap of the widget's size.
  QImage Bitmap();

  QSize sizeHint() const override { return {640, 420}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  enum class Drag { None, Zoom, Pan };
  void Draw(QPainter& painter);

  Drag drag_ = Drag::None;
  QPointF dragStart_, dragLast_;
  QImage marker_;
  QColor markerFor_;
  int markerSizeFor_ = 0;
};
