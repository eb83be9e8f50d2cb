/*
 * Edits a report template in a dialog. A canvas draws the bands stacked in design order with their
 * objects and lets mouse and keys select, move and resize them. A properties panel, rebuilt on
 * each selection, writes edits straight into template_, and a data tree inserts references into
 * the text being edited. The selection is selBand_/selObject_, indexes into BandsInDesignOrder,
 * which is recomputed at each use. Edits go through Touch, which marks the template modified,
 * repaints and emits Changed. Saving validates and writes XML before handing the template to the
 * engine, and closing asks first while changes are unsaved.
 */
#include "platform/report/ui/report_designer.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "platform/lang/lang.h"
#include "platform/report/report_builder.h"
#include "platform/report/report_data_source.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_expression.h"
#include "platform/report/report_functions.h"
#include "platform/report/report_pages.h"
#include "platform/report/ui/report_preview.h"
#include "platform/report/report_xml.h"
#include "platform/ui/message_box.h"

namespace platform::report {

namespace {

// Translation table for every designer text looked up by Text.
const QString kTable = QStringLiteral("report_designer");
constexpr int kPad = 20;       // px around the paper
constexpr int kCaption = 18;   // px of a band's caption strip
constexpr int kBandGap = 6;    // px between bands
constexpr int kHandle = 7;     // px of a resize handle
constexpr double kGrid = 0.5;  // mm
// Upper bound of 16 MiB on a picture file read by the load-picture button; a larger file is
// refused without being read.
constexpr qint64 kMaxPictureBytes = 16 * 1024 * 1024;

// Rounds to the nearest 0.5 mm grid step: 3.2 mm gives 3.2 / 0.5 = 6.4, rounded to 6, so 3.0 mm;
// 3.3 mm gives 6.6, rounded to 7, so 3.5 mm.
double Snap(double mm) { return std::round(mm / kGrid) * kGrid; }

// Gives eight upper-case hex digits after a lower-case 0x: 255 becomes 0x000000ff, is upper-cased
// to 0X000000FF, and the first two characters are put back to give 0x000000FF.
QString ColorText(ColorNumber c) {
  return QStringLiteral("0x%1").arg(c, 8, 16, QLatin1Char('0')).toUpper().replace(0, 2, QStringLiteral("0x"));
}

// Accepts 0x-prefixed hex, $-prefixed hex or plain decimal, after trimming. Empty or malformed
// text and values above 32 bits give nullopt. Only the low 24 bits are kept, so 0x12345678 becomes
// 0x345678 and $FF becomes 255.
std::optional<ColorNumber> ParseColor(const QString& text) {
  const QString t = text.trimmed();
  bool ok = false;
  qulonglong n = 0;
  if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) n = t.mid(2).toULongLong(&ok, 16);
  else if (t.startsWith(QLatin1Char('$'))) n = t.mid(1).toULongLong(&ok, 16);
  else n = t.toULongLong(&ok);
  if (!ok || n > 0xFFFFFFFFULL) return std::nullopt;
  return static_cast<ColorNumber>(n & 0xFFFFFF);
}

// What the designer draws for an object: the object as the report would
// show it, with its template text unevaluated.
DisplayItem DesignItem(const ReportObject& o) {
  // The picture bytes are decoded here on every call, and paintEvent makes that call for each
  // object at each repaint.
  DisplayItem item = ObjectItem(o, QImage::fromData(o.picture));
  if (item.kind == DisplayItem::Kind::Text) {
    LayoutTextItem(item);
    item.clip = true;
  }
  return item;
}

// Paper sizes in millimetres, short side first, offered by the page properties; a page matching
// none of them shows as custom.
const struct {
  const char* name;
  double width, height;
} kPapers[] = {{"A4", 210, 297}, {"A5", 148, 210}, {"A3", 297, 420}, {"Letter", 215.9, 279.4}, {"Legal", 215.9, 355.6}};

}  // namespace

// ===================================================================== canvas

DesignCanvas::DesignCanvas(ReportDesigner* designer) : QWidget(designer), designer_(designer) {
  // Strong focus lets arrow keys and Delete reach keyPressEvent, and mouse tracking lets moves
  // without a button still update the cursor over handles and edges.
  setObjectName(QStringLiteral("designCanvas"));
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  Relayout();
}

// Pixels per millimetre at the current zoom: 96 logical dpi at 100 % gives 96 / 25.4 ≈ 3.78, so an
// A4 width of 210 mm takes about 794 px.
double DesignCanvas::PixelsPerMm() const { return zoom_ * logicalDpiX() / 25.4; }

void DesignCanvas::SetZoom(double zoom) {
  // Zoom is kept between 25 % and 400 %, and Relayout resizes the canvas to the new scale.
  zoom_ = std::clamp(zoom, 0.25, 4.0);
  Relayout();
}

// X of the left margin: band bodies start here, not at the paper's edge.
double DesignCanvas::Left() const { return kPad + designer_->template_.page.left * PixelsPerMm(); }

// Walks the bands in design order from the top pad, giving each an 18 px caption strip, then its
// body, then a 6 px gap. At 3.78 px/mm with a 10 mm first band, the caption spans y 20–38 and the
// body 38–75.8, and the next caption starts at 81.8. The body spans the printable width between
// the margins. An index out of range gives an empty rect.
QRectF DesignCanvas::BandBodyRect(int band) const {
  const auto bands = BandsInDesignOrder(designer_->template_);
  const PageSetup& page = designer_->template_.page;
  const double ppm = PixelsPerMm();
  const double width = (page.width - page.left - page.right) * ppm;
  double y = kPad;
  for (int i = 0; i < static_cast<int>(bands.size()); ++i) {
    const double height = bands[i]->height * ppm;
    if (i == band) return QRectF(Left(), y + kCaption, width, height);
    y += kCaption + height + kBandGap;
  }
  return QRectF();
}

// Maps the object's millimetres, relative to its band's body, to canvas pixels. Normalizing keeps
// the rect positive for lines with a negative width or height; a line of width -10 mm yields a
// rect reaching 10 mm to the left of its start.
QRectF DesignCanvas::ObjectRect(int band, int object) const {
  const auto bands = BandsInDesignOrder(designer_->template_);
  if (band < 0 || band >= static_cast<int>(bands.size())) return QRectF();
  if (object < 0 || object >= static_cast<int>(bands[band]->objects.size())) return QRectF();
  const ReportObject& o = bands[band]->objects[object];
  const double ppm = PixelsPerMm();
  const QRectF body = BandBodyRect(band);
  return QRectF(QPointF(body.left() + o.left * ppm, body.top() + o.top * ppm),
                QPointF(body.left() + (o.left + o.width) * ppm, body.top() + (o.top + o.height) * ppm))
      .normalized();
}

// The height sums pads, captions, bodies and gaps but is at least a quarter of the page height, so
// an empty template still shows paper. The width is the full page width plus a pad on each side.
// The extra pixel covers truncation of the fractional height.
void DesignCanvas::Relayout() {
  const auto bands = BandsInDesignOrder(designer_->template_);
  const double ppm = PixelsPerMm();
  double height = 2 * kPad;
  for (const Band* band : bands) height += kCaption + band->height * ppm + kBandGap;
  height = std::max(height, designer_->template_.page.height * ppm * 0.25);
  setFixedSize(static_cast<int>(2 * kPad + designer_->template_.page.width * ppm), static_cast<int>(height) + 1);
  update();
}

void DesignCanvas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Mid));
  const ReportTemplate& t = designer_->template_;
  const double ppm = PixelsPerMm();
  // The paper runs from half a pad below the top to half a pad above the canvas bottom, so it
  // follows the band stack rather than the page height. The dashed lines mark the left and right
  // margins.
  const QRectF paper(kPad, kPad / 2.0, t.page.width * ppm, height() - kPad);
  p.fillRect(paper, QColor(250, 250, 250));
  p.setPen(QPen(QColor(200, 200, 200), 1, Qt::DashLine));
  p.drawLine(QPointF(Left(), paper.top()), QPointF(Left(), paper.bottom()));
  const double right = kPad + (t.page.width - t.page.right) * ppm;
  p.drawLine(QPointF(right, paper.top()), QPointF(right, paper.bottom()));

  const auto bands = BandsInDesignOrder(t);
  for (int i = 0; i < static_cast<int>(bands.size()); ++i) {
    const Band& band = *bands[i];
    const QRectF body = BandBodyRect(i);
    const QRectF caption(body.left(), body.top() - kCaption, body.width(), kCaption);
    // A caption is highlighted only when the band itself is selected, not one of its objects.
    const bool selected = designer_->selBand_ == i && designer_->selObject_ < 0;
    p.fillRect(caption, selected ? QColor(120, 150, 200) : QColor(200, 210, 225));
    p.setPen(Qt::black);
    // The caption reads the band kind, prefixed by the band's name when it has one. A data band's
    // own caption adds its dataset in parentheses, and a group band adds the group condition in
    // brackets.
    QString title = band.name.isEmpty() ? designer_->Text(("Band." + BandKindName(band.kind)).toLatin1().constData())
                                        : band.name + QStringLiteral(": ") +
                                              designer_->Text(("Band." + BandKindName(band.kind)).toLatin1().constData());
    if (const DataBand* data = OwningDataBand(designer_->template_, &band);
        data && &data->band == &band && !data->dataset.isEmpty())
      title += QStringLiteral(" (") + data->dataset + QLatin1Char(')');
    if (const Group* group = OwningGroup(designer_->template_, &band))
      title += QStringLiteral(" [") + group->condition + QLatin1Char(']');
    p.drawText(caption.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, title);
    p.fillRect(body, Qt::white);
    p.setPen(QPen(QColor(160, 160, 160), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(body.adjusted(0, 0, -1, -1));

    for (int j = 0; j < static_cast<int>(band.objects.size()); ++j) {
      const ReportObject& object = band.objects[j];
      p.save();
      // Objects are painted in template units: the painter is moved to the band body and scaled by
      // px per mm over kUnitsPerMm, so PaintItem draws the same item the report uses.
      p.translate(body.topLeft());
      p.scale(ppm / kUnitsPerMm, ppm / kUnitsPerMm);
      PaintItem(p, DesignItem(object));
      p.restore();
      const QRectF r = ObjectRect(i, j);
      // Non-line objects with no frame side would not show on the white body, so they get a dotted
      // outline.
      if (object.kind != ObjectKind::Line && !object.frame.Any()) {
        p.setPen(QPen(QColor(180, 180, 180), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
      }
      if (designer_->selBand_ == i && designer_->selObject_ == j) {
        p.setPen(QPen(QColor(30, 90, 220), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(-1, -1, 1, 1));
        p.setBrush(QColor(30, 90, 220));
        // There are three handles, at bottom-right, right-middle and bottom-middle; HitTest checks
        // the same three points.
        p.drawRect(QRectF(r.right() - kHandle / 2.0, r.bottom() - kHandle / 2.0, kHandle, kHandle));
        p.drawRect(QRectF(r.right() - kHandle / 2.0, r.center().y() - kHandle / 2.0, kHandle, kHandle));
        p.drawRect(QRectF(r.center().x() - kHandle / 2.0, r.bottom() - kHandle / 2.0, kHandle, kHandle));
      }
    }
  }
}

DesignCanvas::Hit DesignCanvas::HitTest(const QPointF& pos) const {
  Hit hit;
  const auto bands = BandsInDesignOrder(designer_->template_);
  for (int i = 0; i < static_cast<int>(bands.size()); ++i) {
    const QRectF body = BandBodyRect(i);
    const QRectF caption(body.left(), body.top() - kCaption, body.width(), kCaption);
    // Bands are checked in design order, so an earlier band wins over a later one. Within a band
    // the caption comes first; it selects the band with no drag.
    if (caption.contains(pos)) return {i, -1, Drag::None};
    // The selected object's handles come before everything else of the band.
    if (designer_->selBand_ == i && designer_->selObject_ >= 0) {
      const QRectF r = ObjectRect(i, designer_->selObject_);
      // A point counts as near a handle within 7 px on each axis, which is wider than the 3.5 px
      // half-size the handle is drawn with.
      auto near = [&](QPointF at) { return std::abs(pos.x() - at.x()) <= kHandle && std::abs(pos.y() - at.y()) <= kHandle; };
      if (near(r.bottomRight())) return {i, designer_->selObject_, Drag::ResizeCorner};
      if (near(QPointF(r.right(), r.center().y()))) return {i, designer_->selObject_, Drag::ResizeRight};
      if (near(QPointF(r.center().x(), r.bottom()))) return {i, designer_->selObject_, Drag::ResizeBottom};
    }
    // Objects are tested from last to first, matching paint order, so the one drawn on top is hit.
    // Each rect is grown by 3 px so thin lines can be grabbed.
    for (int j = static_cast<int>(bands[i]->objects.size()) - 1; j >= 0; --j)
      if (ObjectRect(i, j).adjusted(-3, -3, 3, 3).contains(pos)) return {i, j, Drag::Move};
    // Within 3 px of the body's bottom edge, the band height is dragged. This test comes after the
    // objects, so an object touching the edge is moved instead.
    if (std::abs(pos.y() - body.bottom()) <= 3 && pos.x() >= body.left() && pos.x() <= body.right())
      return {i, -1, Drag::BandHeight};
    if (body.contains(pos)) return {i, -1, Drag::None};
  }
  // A point outside every caption and body returns the default Hit.
  return hit;
}

void DesignCanvas::UpdateCursor(const QPointF& pos) {
  switch (HitTest(pos).drag) {
    case Drag::Move: setCursor(Qt::SizeAllCursor); break;
    case Drag::ResizeRight: setCursor(Qt::SizeHorCursor); break;
    case Drag::ResizeBottom: case Drag::BandHeight: setCursor(Qt::SizeVerCursor); break;
    case Drag::ResizeCorner: setCursor(Qt::SizeFDiagCursor); break;
    case Drag::None: unsetCursor(); break;
  }
}

void DesignCanvas::mousePressEvent(QMouseEvent* event) {
  // Focus is taken for any button so keys apply to the new selection; only the left button selects
  // and drags.
  setFocus();
  if (event->button() != Qt::LeftButton) return;
  const Hit hit = HitTest(event->position());
  // Select clamps the hit, so the CurrentObject and CurrentBand calls below already see the new
  // selection.
  designer_->Select(hit.band, hit.object);
  drag_ = hit.drag;
  dragged_ = false;
  // Start geometry is kept in millimetres, and each move applies the total offset from the press
  // point to it, so snapping never builds up across events.
  dragStart_ = event->position();
  if (ReportObject* o = designer_->CurrentObject()) {
    startLeft_ = o->left;
    startTop_ = o->top;
    startWidth_ = o->width;
    startHeight_ = o->height;
  } else if (Band* band = designer_->CurrentBand()) {
    startHeight_ = band->height;
  }
}

void DesignCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (drag_ == Drag::None) {
    UpdateCursor(event->position());
    return;
  }
  const QPointF delta = (event->position() - dragStart_) / PixelsPerMm();
  // Until the pointer has moved a quarter millimetre (half a grid step) on either axis, nothing
  // changes, so a plain click does not snap an off-grid object. At 3.78 px/mm that is about 1 px.
  if (!dragged_ && std::abs(delta.x()) < kGrid / 2 && std::abs(delta.y()) < kGrid / 2) return;
  dragged_ = true;
  if (drag_ == Drag::BandHeight) {
    // Band height snaps to the grid and stays at least 0. Relayout is needed because every band
    // below moves and the canvas height changes. Properties are rebuilt once, on release.
    if (Band* band = designer_->CurrentBand()) band->height = std::max(0.0, Snap(startHeight_ + delta.y()));
    Relayout();
    designer_->Touch();
    return;
  }
  ReportObject* o = designer_->CurrentObject();
  if (!o) return;
  const bool line = o->kind == ObjectKind::Line;
  // Lines may have a negative width and height, drawn towards the left or up. Only other objects
  // are held at one grid step, 0.5 mm, or more.
  const double minSize = line ? -1e4 : kGrid;
  switch (drag_) {
    case Drag::Move:
      // Moving keeps left and top at 0 or more, inside the band's top-left corner.
      o->left = std::max(0.0, Snap(startLeft_ + delta.x()));
      o->top = std::max(0.0, Snap(startTop_ + delta.y()));
      break;
    case Drag::ResizeRight:
      o->width = std::max(minSize, Snap(startWidth_ + delta.x()));
      break;
    case Drag::ResizeBottom:
      o->height = std::max(line ? minSize : kGrid, Snap(startHeight_ + delta.y()));
      break;
    case Drag::ResizeCorner:
      o->width = std::max(minSize, Snap(startWidth_ + delta.x()));
      o->height = std::max(line ? minSize : kGrid, Snap(startHeight_ + delta.y()));
      break;
    default:
      break;
  }
  // Properties are not rebuilt while dragging; mouseReleaseEvent rebuilds them once with the final
  // geometry.
  designer_->Touch();
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent*) {
  const bool changed = dragged_;
  drag_ = Drag::None;
  dragged_ = false;
  // Only a real drag marks the template modified and rebuilds the panel, so a plain click changes
  // nothing.
  if (changed) designer_->Touch(true);
}

void DesignCanvas::keyPressEvent(QKeyEvent* event) {
  // Delete removes the selected object, or the selected band when no object is selected.
  if (event->key() == Qt::Key_Delete) {
    designer_->DeleteSelected();
    return;
  }
  ReportObject* o = designer_->CurrentObject();
  if (!o) {
    QWidget::keyPressEvent(event);
    return;
  }
  // Arrows move the selected object by one grid step; with Shift they change width and height
  // instead. Here the width stays at least 0.5 mm for lines too, while a line's height may reach
  // 0.
  const bool resize = event->modifiers() & Qt::ShiftModifier;
  double dx = 0, dy = 0;
  switch (event->key()) {
    case Qt::Key_Left: dx = -kGrid; break;
    case Qt::Key_Right: dx = kGrid; break;
    case Qt::Key_Up: dy = -kGrid; break;
    case Qt::Key_Down: dy = kGrid; break;
    default: QWidget::keyPressEvent(event); return;
  }
  if (resize) {
    o->width = std::max(kGrid, Snap(o->width + dx));
    o->height = std::max(o->kind == ObjectKind::Line ? 0.0 : kGrid, Snap(o->height + dy));
  } else {
    o->left = std::max(0.0, Snap(o->left + dx));
    o->top = std::max(0.0, Snap(o->top + dy));
  }
  // Each key press rebuilds the properties so the spin boxes show the new geometry.
  designer_->Touch(true);
}

// =================================================================== designer

ReportDesigner::ReportDesigner(ReportEngine& engine, QWidget* parent)
    : QDialog(parent), engine_(engine), template_(engine.Template()), fileName_(engine.FileName()) {
  setObjectName(QStringLiteral("ReportDesigner"));
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  resize(1200, 820);

  auto* bar = new QWidget(this);
  BuildToolBar(bar);

  // The canvas reads template_ in its constructor, so it is created after the member initializers
  // have filled template_ from the engine.
  canvas_ = new DesignCanvas(this);
  canvasScroll_ = new QScrollArea(this);
  canvasScroll_->setObjectName(QStringLiteral("scrollCanvas"));
  canvasScroll_->setBackgroundRole(QPalette::Mid);
  canvasScroll_->setWidget(canvas_);

  propertiesScroll_ = new QScrollArea(this);
  propertiesScroll_->setObjectName(QStringLiteral("scrollProperties"));
  propertiesScroll_->setWidgetResizable(true);
  propertiesScroll_->setMinimumWidth(340);

  auto* dataPanel = new QWidget(this);
  auto* dataLayout = new QVBoxLayout(dataPanel);
  dataLayout->setContentsMargins(0, 0, 0, 0);
  lbData_ = new QLabel(dataPanel);
  tvData_ = new QTreeWidget(dataPanel);
  tvData_->setObjectName(QStringLiteral("tvData"));
  tvData_->setHeaderHidden(true);
  dataLayout->addWidget(lbData_);
  dataLayout->addWidget(tvData_);
  // Double-clicking a tree item inserts its stored reference into the open text editor.
  connect(tvData_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { InsertFromTree(item); });

  auto* side = new QSplitter(Qt::Vertical, this);
  side->addWidget(propertiesScroll_);
  side->addWidget(dataPanel);
  side->setStretchFactor(0, 3);
  side->setStretchFactor(1, 2);
  auto* split = new QSplitter(Qt::Horizontal, this);
  split->addWidget(canvasScroll_);
  split->addWidget(side);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(bar);
  layout->addWidget(split, 1);

  // Retranslate runs last because it labels every widget built above and builds the data tree and
  // the properties panel.
  connect(&lang::Dispatcher::Instance(), &lang::Dispatcher::LanguageChanged, this, &ReportDesigner::Retranslate);
  Retranslate();
}

ReportDesigner::~ReportDesigner() = default;

QString ReportDesigner::Text(const char* key) const { return lang::Tr(kTable, QLatin1String(key)); }

void ReportDesigner::BuildToolBar(QWidget* bar) {
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  auto button = [&](const char* name) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QLatin1String(name));
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(b);
    return b;
  };
  btSave_ = button("btSave");
  btSaveAs_ = button("btSaveAs");
  btPreview_ = button("btPreview");
  layout->addSpacing(12);
  btAddBand_ = button("btAddBand");
  btAddBand_->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(btAddBand_);
  menu->setObjectName(QStringLiteral("mnAddBand"));
  // Each action stores its band kind as data so Retranslate can relabel it from the kind alone.
  // Group footers are not listed, because the group-header action creates both header and footer.
  for (BandKind kind : {BandKind::ReportTitle, BandKind::PageHeader, BandKind::ColumnHeader, BandKind::MasterData,
                        BandKind::DetailData, BandKind::GroupHeader, BandKind::PageFooter, BandKind::Summary}) {
    QAction* action = menu->addAction(QString());
    action->setObjectName(QStringLiteral("actBand_") + BandKindName(kind));
    action->setData(static_cast<int>(kind));
    connect(action, &QAction::triggered, this, [this, kind] { AddBand(kind); });
  }
  btAddBand_->setMenu(menu);
  btText_ = button("btText");
  btLine_ = button("btLine");
  btRect_ = button("btRect");
  btPicture_ = button("btPicture");
  btDelete_ = button("btDelete");
  layout->addSpacing(12);
  btPage_ = button("btPage");
  cbZoom_ = new QComboBox(bar);
  cbZoom_->setObjectName(QStringLiteral("cbZoom"));
  // Each zoom entry carries its factor as data, and index 2 is 100 %. Only activated is connected,
  // and it fires on a user's choice, so setting the index here does not zoom.
  for (int percent : {50, 75, 100, 125, 150, 200}) cbZoom_->addItem(QStringLiteral("%1 %").arg(percent), percent / 100.0);
  cbZoom_->setCurrentIndex(2);
  layout->addWidget(cbZoom_);
  layout->addStretch(1);

  connect(btSave_, &QToolButton::clicked, this, &ReportDesigner::Save);
  connect(btSaveAs_, &QToolButton::clicked, this, &ReportDesigner::SaveAs);
  connect(btPreview_, &QToolButton::clicked, this, &ReportDesigner::PreviewReport);
  connect(btText_, &QToolButton::clicked, this, [this] { AddObject(ObjectKind::Text); });
  connect(btLine_, &QToolButton::clicked, this, [this] { AddObject(ObjectKind::Line); });
  connect(btRect_, &QToolButton::clicked, this, [this] { AddObject(ObjectKind::Rectangle); });
  connect(btPicture_, &QToolButton::clicked, this, [this] { AddObject(ObjectKind::Picture); });
  connect(btDelete_, &QToolButton::clicked, this, &ReportDesigner::DeleteSelected);
  // Selecting nothing shows the page's properties.
  connect(btPage_, &QToolButton::clicked, this, [this] { Select(-1); });
  connect(cbZoom_, &QComboBox::activated, this, [this](int index) { canvas_->SetZoom(cbZoom_->itemData(index).toDouble()); });
}

void ReportDesigner::Retranslate() {
  const QString name = fileName_.isEmpty() ? Text("Untitled") : QFileInfo(fileName_).fileName();
  setWindowTitle(Text("Caption") + QStringLiteral(" - ") + name + (modified_ ? QStringLiteral(" *") : QString()));
  btSave_->setText(Text("btSave"));
  btSaveAs_->setText(Text("btSaveAs"));
  btPreview_->setText(Text("btPreview"));
  btAddBand_->setText(Text("btAddBand"));
  btText_->setText(Text("btText"));
  btLine_->setText(Text("btLine"));
  btRect_->setText(Text("btRect"));
  btPicture_->setText(Text("btPicture"));
  btDelete_->setText(Text("btDelete"));
  btPage_->setText(Text("btPage"));
  cbZoom_->setToolTip(Text("cbZoom"));
  for (QAction* action : btAddBand_->menu()->actions()) {
    const auto kind = static_cast<BandKind>(action->data().toInt());
    // The group-header action gets the group text, since it adds a whole group.
    action->setText(Text(kind == BandKind::GroupHeader ? "Band.group" : ("Band." + BandKindName(kind)).toLatin1().constData()));
  }
  lbData_->setText(Text("Data"));
  // The data tree and the properties panel are rebuilt because their labels come from Text.
  FillDataTree();
  RebuildProperties();
  canvas_->update();
}

// ------------------------------------------------------------------ selection

void ReportDesigner::Select(int band, int object) {
  const auto bands = BandsInDesignOrder(template_);
  // An invalid band clears the whole selection, which shows the page. An object index outside the
  // band's list falls back to the band itself, and -1 means the band is selected.
  if (band < 0 || band >= static_cast<int>(bands.size())) band = -1, object = -1;
  if (band >= 0 && (object < -1 || object >= static_cast<int>(bands[band]->objects.size()))) object = -1;
  selBand_ = band;
  selObject_ = object;
  RebuildProperties();
  canvas_->update();
}

// Names are compared case-insensitively. Bands are searched in design order, each band's name
// before its objects, and the first match is selected. When nothing matches, it returns false and
// the selection stays.
bool ReportDesigner::SelectByName(const QString& name) {
  const auto bands = BandsInDesignOrder(template_);
  for (int i = 0; i < static_cast<int>(bands.size()); ++i) {
    if (bands[i]->name.compare(name, Qt::CaseInsensitive) == 0) {
      Select(i);
      return true;
    }
    for (int j = 0; j < static_cast<int>(bands[i]->objects.size()); ++j)
      if (bands[i]->objects[j].name.compare(name, Qt::CaseInsensitive) == 0) {
        Select(i, j);
        return true;
      }
  }
  return false;
}

// The design order is recomputed on each call, so the pointer holds only until the band structure
// changes.
Band* ReportDesigner::CurrentBand() {
  const auto bands = BandsInDesignOrder(template_);
  return selBand_ >= 0 && selBand_ < static_cast<int>(bands.size()) ? bands[selBand_] : nullptr;
}

// Points into the band's object vector; adding or erasing objects can move it.
ReportObject* ReportDesigner::CurrentObject() {
  Band* band = CurrentBand();
  if (!band || selObject_ < 0 || selObject_ >= static_cast<int>(band->objects.size())) return nullptr;
  return &band->objects[selObject_];
}

// The title gains its star only on the first change. Editors pass false so the panel, with the
// field being typed in, stays in place; structural changes pass true.
void ReportDesigner::Touch(bool rebuildProperties) {
  if (!modified_) {
    modified_ = true;
    const QString name = fileName_.isEmpty() ? Text("Untitled") : QFileInfo(fileName_).fileName();
    setWindowTitle(Text("Caption") + QStringLiteral(" - ") + name + QStringLiteral(" *"));
  }
  canvas_->update();
  if (rebuildProperties) RebuildProperties();
  emit Changed();
}

// ------------------------------------------------------------ bands, objects

void ReportDesigner::AddBand(BandKind kind) {
  Band band;
  band.kind = kind;
  // New data bands start 6 mm high, the others 10 mm.
  band.height = kind == BandKind::MasterData || kind == BandKind::DetailData ? 6 : 10;
  QString selectName;
  // Report title, page header, column header, page footer and summary exist at most once. Asking
  // for a second one only warns and leaves selectName empty.
  auto single = [&](std::optional<Band>& slot, const char* prefix) {
    if (slot) {
      Warn(Text("BandExists"));
      return;
    }
    band.name = UniqueName(template_, QLatin1String(prefix));
    selectName = band.name;
    slot = band;
  };
  switch (kind) {
    case BandKind::ReportTitle: single(template_.title, "ReportTitle"); break;
    case BandKind::PageHeader: single(template_.pageHeader, "PageHeader"); break;
    case BandKind::ColumnHeader: single(template_.columnHeader, "ColumnHeader"); break;
    case BandKind::PageFooter: single(template_.pageFooter, "PageFooter"); break;
    case BandKind::Summary: single(template_.summary, "Summary"); break;
    case BandKind::MasterData: {
      DataBand data;
      data.band = band;
      data.band.name = UniqueName(template_, QStringLiteral("MasterData"));
      const QStringList names = engine_.DataSourceNames();
      // A new master data band is bound to the engine's first data source, if there is one.
      if (!names.isEmpty()) data.dataset = names.first();
      selectName = data.band.name;
      template_.masters.push_back(std::move(data));
      break;
    }
    case BandKind::DetailData:
    case BandKind::GroupHeader:
    case BandKind::GroupFooter: {
      // Details and groups hang under the data band that owns the current selection; without one,
      // the user is warned.
      DataBand* owner = OwningDataBand(template_, CurrentBand());
      if (!owner) {
        Warn(Text("SelectDataBand"));
        return;
      }
      if (kind == BandKind::DetailData) {
        DataBand detail;
        detail.band = band;
        detail.band.name = UniqueName(template_, QStringLiteral("DetailData"));
        selectName = detail.band.name;
        owner->details.push_back(std::move(detail));
      } else {
        Group group;
        group.name = UniqueName(template_, QStringLiteral("Group"));
        // A group's condition defaults to 1, or to the owner's dataset and its first field; a
        // dataset Orders whose first field is Id gives Orders.Id.
        group.condition = QStringLiteral("1");
        if (ReportDataSource* source = engine_.DataSource(owner->dataset); source && !source->FieldNames().isEmpty())
          group.condition = owner->dataset + QLatin1Char('.') + source->FieldNames().first();
        Band header = band, footer = band;
        header.kind = BandKind::GroupHeader;
        header.height = 6;
        header.name = UniqueName(template_, QStringLiteral("GroupHeader"));
        footer.kind = BandKind::GroupFooter;
        footer.height = 6;
        group.header = header;
        selectName = header.name;
        // The second name is taken after the first is in the template.
        owner->groups.push_back(group);
        owner->groups.back().footer = footer;
        owner->groups.back().footer->name = UniqueName(template_, QStringLiteral("GroupFooter"));
      }
      break;
    }
  }
  // Nothing was added because a singleton already existed, so the template is neither relaid out
  // nor marked modified.
  if (selectName.isEmpty()) return;
  canvas_->Relayout();
  // The new band's index in design order is not known here, so it is found again by its unique
  // name.
  SelectByName(selectName);
  Touch(true);
}

void ReportDesigner::AddObject(ObjectKind kind) {
  Band* band = CurrentBand();
  if (!band) {
    Warn(Text("SelectBand"));
    return;
  }
  ReportObject o;
  o.kind = kind;
  // Indexed by ObjectKind, so this list follows that enum's order: text, line, rectangle, picture.
  static const char* const kPrefixes[] = {"Text", "Line", "Rect", "Picture"};
  o.name = UniqueName(template_, QLatin1String(kPrefixes[static_cast<int>(kind)]));
  // New objects start 1 mm from the left and 0.5 mm from the top of the band.
  o.left = 1;
  o.top = 0.5;
  switch (kind) {
    case ObjectKind::Text:
      o.width = 40;
      o.height = 5;
      // A new text shows its own name as its content.
      o.text = o.name;
      break;
    case ObjectKind::Line:
      o.width = 40;
      o.height = 0;
      break;
    case ObjectKind::Rectangle:
      o.width = 30;
      // Rectangles and pictures fill the band's height less 1 mm, but no less than 2 mm: a 10 mm
      // band gives 9 mm, and a 2 mm band gives 2 mm.
      o.height = std::max(2.0, band->height - 1);
      o.frame.left = o.frame.top = o.frame.right = o.frame.bottom = true;
      break;
    case ObjectKind::Picture:
      o.width = 20;
      o.height = std::max(2.0, band->height - 1);
      break;
  }
  // The object is appended last, so it paints on top and is hit first.
  band->objects.push_back(o);
  Select(selBand_, static_cast<int>(band->objects.size()) - 1);
  Touch(true);
}

void ReportDesigner::DeleteSelected() {
  Band* band = CurrentBand();
  if (!band) return;
  if (selObject_ >= 0) {
    // Deleting an object leaves its band selected.
    band->objects.erase(band->objects.begin() + selObject_);
    Select(selBand_);
    Touch(true);
    return;
  }
  ReportTemplate& t = template_;
  // The singleton bands are cleared by comparing their addresses with the selected band.
  for (std::optional<Band>* slot : {&t.title, &t.pageHeader, &t.columnHeader, &t.pageFooter, &t.summary}) {
    if (*slot && &**slot == band) slot->reset();
  }
  // A group band removes only its header or its footer; the group itself goes once both are gone.
  if (Group* group = OwningGroup(t, band)) {
    DataBand* owner = OwningDataBand(t, band);
    if (group->header && &*group->header == band) group->header.reset();
    else group->footer.reset();
    if (!group->header && !group->footer)
      owner->groups.erase(owner->groups.begin() + (group - owner->groups.data()));
  } else if (DataBand* data = OwningDataBand(t, band); data && &data->band == band) {
    // Deleting a data band's own band removes the whole data band, with its details and groups.
    // The masters are searched first, then every details list, depth first. The search stops right
    // after the erase, so no pointer collected before it is used again.
    auto removeFrom = [&](std::vector<DataBand>& list) {
      for (auto it = list.begin(); it != list.end(); ++it)
        if (&*it == data) {
          list.erase(it);
          return true;
        }
      return false;
    };
    if (!removeFrom(t.masters)) {
      std::vector<DataBand*> stack;
      for (DataBand& m : t.masters) stack.push_back(&m);
      while (!stack.empty()) {
        DataBand* d = stack.back();
        stack.pop_back();
        if (removeFrom(d->details)) break;
        for (DataBand& child : d->details) stack.push_back(&child);
      }
    }
  }
  // Band positions shift after a removal, so the selection is cleared rather than kept.
  canvas_->Relayout();
  Select(-1);
  Touch(true);
}

// ----------------------------------------------------------------- properties

namespace {

// Small builders of editors that write straight into the template.
class FormBuilder {
 public:
  // Every editor calls its setter first and then changed_, the callback given here, so each panel
  // decides whether an edit also relayouts the canvas. Connections use the editor as context, so
  // they end with it.
  FormBuilder(QFormLayout* form, std::function<void()> changed) : form_(form), changed_(std::move(changed)) {}

  QLineEdit* Line(const QString& label, const char* name, const QString& value,
                  std::function<void(const QString&)> set, bool expression = false) {
    auto* edit = new QLineEdit(value);
    edit->setObjectName(QLatin1String(name));
    // Expression fields are parsed on each change. A parse error colours the text and becomes the
    // tooltip, but the text is stored anyway. Blank text is not checked.
    auto check = [edit, expression] {
      if (!expression) return;
      QString error;
      if (!edit->text().trimmed().isEmpty()) {
        try {
          ParseExpression(edit->text());
        } catch (const ReportError& e) {
          error = e.Message();
        }
      }
      edit->setStyleSheet(error.isEmpty() ? QString() : QStringLiteral("QLineEdit { color: #b00000; }"));
      edit->setToolTip(error);
    };
    check();
    QObject::connect(edit, &QLineEdit::textChanged, edit, [=, changed = changed_](const QString& text) {
      set(text);
      check();
      changed();
    });
    form_->addRow(label, edit);
    return edit;
  }

  QDoubleSpinBox* Number(const QString& label, const char* name, double value, double min, double max,
                         std::function<void(double)> set) {
    auto* spin = new QDoubleSpinBox;
    spin->setObjectName(QLatin1String(name));
    spin->setDecimals(2);
    spin->setRange(min, max);
    // The arrows step by one grid step, 0.5 mm.
    spin->setSingleStep(kGrid);
    spin->setValue(value);
    QObject::connect(spin, &QDoubleSpinBox::valueChanged, spin, [set, changed = changed_](double v) {
      set(v);
      changed();
    });
    form_->addRow(label, spin);
    return spin;
  }

  QCheckBox* Check(const QString& label, const char* name, bool value, std::function<void(bool)> set) {
    auto* box = new QCheckBox(label);
    box->setObjectName(QLatin1String(name));
    box->setChecked(value);
    QObject::connect(box, &QCheckBox::toggled, box, [set, changed = changed_](bool v) {
      set(v);
      changed();
    });
    form_->addRow(QString(), box);
    return box;
  }

  QComboBox* Choice(const QString& label, const char* name, const QStringList& items, int index,
                    std::function<void(int)> set) {
    auto* combo = new QComboBox;
    combo->setObjectName(QLatin1String(name));
    combo->addItems(items);
    combo->setCurrentIndex(index);
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [set, changed = changed_](int i) {
      set(i);
      changed();
    });
    form_->addRow(label, combo);
    return combo;
  }

  // A colour number as text, with a picker; empty means none when allowed.
  QLineEdit* Color(QWidget* owner, const QString& label, const char* name, std::optional<ColorNumber> value,
                   bool allowNone, std::function<void(std::optional<ColorNumber>)> set) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* edit = new QLineEdit(value ? ColorText(*value) : QString());
    edit->setObjectName(QLatin1String(name));
    auto* pick = new QToolButton;
    pick->setObjectName(QLatin1String(name) + QStringLiteral("Pick"));
    pick->setText(QStringLiteral("..."));
    layout->addWidget(edit, 1);
    layout->addWidget(pick);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [=, changed = changed_](const QString& text) {
      // Blank text means no colour only where that is allowed. Text that ParseColor rejects
      // neither stores anything nor signals a change, so the template keeps its last valid colour.
      if (text.trimmed().isEmpty() && allowNone) {
        set(std::nullopt);
      } else if (auto c = ParseColor(text)) {
        set(c);
      } else {
        return;
      }
      changed();
    });
    QObject::connect(pick, &QToolButton::clicked, edit, [=] {
      // The picker starts from the typed colour, or 0 when the text does not parse. It writes its
      // choice back as text, which goes through the handler above.
      QColorDialog dialog(ToQColor(ParseColor(edit->text()).value_or(0)), owner);
      dialog.setOption(QColorDialog::DontUseNativeDialog, true);
      if (platform::ui::ExecDialog(&dialog) == QDialog::Accepted)
        edit->setText(ColorText(FromQColor(dialog.selectedColor())));
    });
    form_->addRow(label, row);
    return edit;
  }

  void Heading(const QString& text) {
    // The heading text is escaped because the label is shown as rich text.
    auto* label = new QLabel(QStringLiteral("<b>%1</b>").arg(text.toHtmlEscaped()));
    form_->addRow(label);
  }

  QFormLayout* Form() const { return form_; }

 private:
  QFormLayout* form_;
  std::function<void()> changed_;
};

}  // namespace

void ReportDesigner::RebuildProperties() {
  if (properties_) properties_->deleteLater();
  properties_ = new QWidget;
  properties_->setObjectName(QStringLiteral("properties"));
  auto* form = new QFormLayout(properties_);
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  // textEditor_ is cleared so InsertFromTree cannot write into the old panel; only
  // BuildTextProperties sets it again.
  textEditor_ = nullptr;
  // The panel follows the selection: an object's properties, else the band's, else the page's.
  if (ReportObject* object = CurrentObject()) BuildObjectProperties(form, *object);
  else if (Band* band = CurrentBand()) BuildBandProperties(form, *band);
  else BuildPageProperties(form);
  propertiesScroll_->setWidget(properties_);
}

void ReportDesigner::BuildPageProperties(QFormLayout* form) {
  // Page edits change the canvas width and margins, so each one relayouts before Touch.
  FormBuilder f(form, [this] {
    canvas_->Relayout();
    Touch();
  });
  PageSetup& page = template_.page;
  f.Heading(Text("Page"));
  f.Line(Text("Prop.ReportName"), "edReportName", template_.name, [this](const QString& v) { template_.name = v; });
  QStringList papers;
  int paperIndex = static_cast<int>(std::size(kPapers));
  // Paper is matched by short and long side within 0.05 mm, so orientation does not matter: 297 ×
  // 210 matches A4. No match selects the custom entry after the list.
  const double shortSide = std::min(page.width, page.height), longSide = std::max(page.width, page.height);
  for (size_t i = 0; i < std::size(kPapers); ++i) {
    papers << QLatin1String(kPapers[i].name);
    if (std::abs(kPapers[i].width - shortSide) < 0.05 && std::abs(kPapers[i].height - longSide) < 0.05)
      paperIndex = static_cast<int>(i);
  }
  papers << Text("Paper.Custom");
  f.Choice(Text("Prop.Paper"), "cbPaper", papers, paperIndex, [&page, this](int i) {
    // Choosing custom changes nothing. A listed paper keeps the current orientation, so a
    // landscape page gets the paper's long side as its width.
    if (i < 0 || i >= static_cast<int>(std::size(kPapers))) return;
    const bool landscape = page.width > page.height;
    page.width = landscape ? kPapers[i].height : kPapers[i].width;
    page.height = landscape ? kPapers[i].width : kPapers[i].height;
    // The rebuild is queued, so the width and height boxes show the new size after this signal has
    // finished, not while the combo that sent it is being replaced.
    QMetaObject::invokeMethod(this, [this] { RebuildProperties(); }, Qt::QueuedConnection);
  });
  f.Choice(Text("Prop.Orientation"), "cbOrientation",
           {Text("Orientation.Portrait"), Text("Orientation.Landscape")}, page.width > page.height ? 1 : 0,
           [&page, this](int i) {
             // Width and height are swapped only when the chosen orientation differs from the
             // current one.
             if ((i == 1) != (page.width > page.height)) std::swap(page.width, page.height);
             QMetaObject::invokeMethod(this, [this] { RebuildProperties(); }, Qt::QueuedConnection);
           });
  // Page sides range from 50 to 2000 mm, margins from 0 to 200 mm.
  f.Number(Text("Prop.Width"), "edPageWidth", page.width, 50, 2000, [&page](double v) { page.width = v; });
  f.Number(Text("Prop.Height"), "edPageHeight", page.height, 50, 2000, [&page](double v) { page.height = v; });
  f.Number(Text("Prop.MarginLeft"), "edMarginLeft", page.left, 0, 200, [&page](double v) { page.left = v; });
  f.Number(Text("Prop.MarginTop"), "edMarginTop", page.top, 0, 200, [&page](double v) { page.top = v; });
  f.Number(Text("Prop.MarginRight"), "edMarginRight", page.right, 0, 200, [&page](double v) { page.right = v; });
  f.Number(Text("Prop.MarginBottom"), "edMarginBottom", page.bottom, 0, 200, [&page](double v) { page.bottom = v; });
}

void ReportDesigner::BuildBandProperties(QFormLayout* form, Band& band) {
  FormBuilder f(form, [this] { Touch(); });
  // Only the height editor relayouts the canvas, since it moves every band below; the other band
  // edits just Touch.
  FormBuilder relayout(form, [this] {
    canvas_->Relayout();
    Touch();
  });
  f.Heading(Text(("Band." + BandKindName(band.kind)).toLatin1().constData()));
  // These setters hold references into template_. AddBand, AddObject and DeleteSelected end in
  // Select, which replaces this panel after they change the structure.
  f.Line(Text("Prop.Name"), "edName", band.name, [&band](const QString& v) { band.name = v; });
  relayout.Number(Text("Prop.Height"), "edHeight", band.height, 0, 2000, [&band](double v) { band.height = v; });
  f.Check(Text("Prop.Stretch"), "cbStretch", band.stretch, [&band](bool v) { band.stretch = v; });
  f.Check(Text("Prop.NewPage"), "cbNewPage", band.startNewPage, [&band](bool v) { band.startNewPage = v; });
  f.Line(Text("Prop.Visible"), "edVisible", band.visible, [&band](const QString& v) { band.visible = v; }, true);
  DataBand* data = OwningDataBand(template_, &band);
  // Only a data band's own band gets a dataset. The combo is editable, so a name missing from the
  // engine's sources can be typed, and it is stored trimmed.
  if (data && &data->band == &band) {
    auto* combo = new QComboBox;
    combo->setObjectName(QStringLiteral("cbDataset"));
    combo->setEditable(true);
    combo->addItems(engine_.DataSourceNames());
    combo->setCurrentText(data->dataset);
    connect(combo, &QComboBox::currentTextChanged, combo, [this, data](const QString& text) {
      data->dataset = text.trimmed();
      Touch();
    });
    form->addRow(Text("Prop.Dataset"), combo);
  }
  // Group headers and footers both edit their group's condition.
  if (Group* group = OwningGroup(template_, &band))
    f.Line(Text("Prop.Condition"), "edCondition", group->condition,
           [group](const QString& v) { group->condition = v; }, true);
}

void ReportDesigner::BuildObjectProperties(QFormLayout* form, ReportObject& o) {
  FormBuilder f(form, [this] { Touch(); });
  static const char* const kKinds[] = {"Kind.Text", "Kind.Line", "Kind.Rect", "Kind.Picture"};
  // kKinds is indexed by ObjectKind in enum order.
  f.Heading(Text(kKinds[static_cast<int>(o.kind)]));
  f.Line(Text("Prop.Name"), "edName", o.name, [&o](const QString& v) { o.name = v; });
  const bool line = o.kind == ObjectKind::Line;
  // Positions may go down to -1000 mm. Lines may also have a negative width and height, while
  // other objects stop at 0.
  f.Number(Text("Prop.Left"), "edLeft", o.left, -1000, 2000, [&o](double v) { o.left = v; });
  f.Number(Text("Prop.Top"), "edTop", o.top, -1000, 2000, [&o](double v) { o.top = v; });
  f.Number(Text("Prop.Width"), "edWidth", o.width, line ? -2000 : 0, 2000, [&o](double v) { o.width = v; });
  f.Number(Text("Prop.Height"), "edHeight", o.height, line ? -2000 : 0, 2000, [&o](double v) { o.height = v; });
  f.Line(Text("Prop.Visible"), "edVisible", o.visible, [&o](const QString& v) { o.visible = v; }, true);
  // Stretch to band is not offered for lines.
  if (!line)
    f.Check(Text("Prop.StretchToBand"), "cbStretchToBand", o.stretchToBand, [&o](bool v) { o.stretchToBand = v; });
  if (o.kind == ObjectKind::Text) BuildTextProperties(form, o);
  if (o.kind == ObjectKind::Rectangle)
    f.Color(this, Text("Prop.Fill"), "edFill", o.fill, true, [&o](std::optional<ColorNumber> c) { o.fill = c; });
  if (o.kind == ObjectKind::Picture) {
    f.Check(Text("Prop.KeepAspect"), "cbKeepAspect", o.keepAspect, [&o](bool v) { o.keepAspect = v; });
    auto* load = new QPushButton(Text("Prop.LoadPicture"));
    load->setObjectName(QStringLiteral("btLoadPicture"));
    connect(load, &QPushButton::clicked, this, [this, &o] {
      QFileDialog dialog(this, Text("OpenPicture"));
      dialog.setOption(QFileDialog::DontUseNativeDialog, true);
      dialog.setFileMode(QFileDialog::ExistingFile);
      dialog.setNameFilter(Text("FilterPictures"));
      if (platform::ui::ExecDialog(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
      QFile file(dialog.selectedFiles().first());
      QByteArray bytes;
      // The size check comes before reading, so a file over 16 MiB is never loaded. An unreadable,
      // empty or undecodable file only warns and keeps the old picture.
      if (file.size() <= kMaxPictureBytes && file.open(QIODevice::ReadOnly)) bytes = file.readAll();
      if (bytes.isEmpty() || QImage::fromData(bytes).isNull()) {
        Warn(Text("NoPicture"));
        return;
      }
      o.picture = bytes;
      Touch();
    });
    form->addRow(QString(), load);
  }
  // Frame: sides for texts, rectangles and pictures; width and colour for all.
  if (!line) {
    f.Heading(Text("Prop.Frame"));
    f.Check(Text("Frame.Left"), "cbFrameLeft", o.frame.left, [&o](bool v) { o.frame.left = v; });
    f.Check(Text("Frame.Top"), "cbFrameTop", o.frame.top, [&o](bool v) { o.frame.top = v; });
    f.Check(Text("Frame.Right"), "cbFrameRight", o.frame.right, [&o](bool v) { o.frame.right = v; });
    f.Check(Text("Frame.Bottom"), "cbFrameBottom", o.frame.bottom, [&o](bool v) { o.frame.bottom = v; });
  }
  // For a line, the frame width and colour are the line's own. The colour editor allows no "none",
  // so a colour is always stored.
  f.Number(Text(line ? "Prop.LineWidth" : "Prop.FrameWidth"), "edFrameWidth", o.frame.width, 0, 20,
           [&o](double v) { o.frame.width = v; });
  f.Color(this, Text(line ? "Prop.Color" : "Prop.FrameColor"), "edFrameColor", o.frame.color, false,
          [&o](std::optional<ColorNumber> c) { o.frame.color = c.value_or(0); });
}

void ReportDesigner::BuildTextProperties(QFormLayout* form, ReportObject& o) {
  FormBuilder f(form, [this] { Touch(); });
  auto* text = new QPlainTextEdit(o.text);
  text->setObjectName(QStringLiteral("edText"));
  text->setMinimumHeight(80);
  // The text is stored even when it does not parse as a template; the error shows as red text and
  // as the tooltip.
  connect(text, &QPlainTextEdit::textChanged, text, [this, text, &o] {
    o.text = text->toPlainText();
    QString error;
    try {
      ParseTextTemplate(o.text);
    } catch (const ReportError& e) {
      error = e.Message();
    }
    text->setToolTip(error);
    text->setStyleSheet(error.isEmpty() ? QString() : QStringLiteral("QPlainTextEdit { color: #b00000; }"));
    Touch();
  });
  form->addRow(Text("Prop.Text"), text);
  // Remembered so that data-tree double-clicks insert at this editor's cursor.
  textEditor_ = text;

  auto* font = new QFontComboBox;
  font->setObjectName(QStringLiteral("cbFont"));
  font->setCurrentFont(QFont(o.font.family));
  font->setEditText(o.font.family);
  connect(font, &QFontComboBox::currentFontChanged, font, [this, &o](const QFont& chosen) {
    o.font.family = chosen.family();
    Touch();
  });
  form->addRow(Text("Prop.Font"), font);
  f.Number(Text("Prop.Size"), "edFontSize", o.font.size, 1, 200, [&o](double v) { o.font.size = v; });
  f.Check(Text("Prop.Bold"), "cbBold", o.font.bold, [&o](bool v) { o.font.bold = v; });
  f.Check(Text("Prop.Italic"), "cbItalic", o.font.italic, [&o](bool v) { o.font.italic = v; });
  f.Check(Text("Prop.Underline"), "cbUnderline", o.font.underline, [&o](bool v) { o.font.underline = v; });
  f.Color(this, Text("Prop.Color"), "edColor", o.color, false, [&o](std::optional<ColorNumber> c) { o.color = c.value_or(0); });
  f.Color(this, Text("Prop.Fill"), "edFill", o.fill, true, [&o](std::optional<ColorNumber> c) { o.fill = c; });
  f.Choice(Text("Prop.Align"), "cbAlign", {Text("Align.Left"), Text("Align.Center"), Text("Align.Right")},
           static_cast<int>(o.align), [&o](int i) { o.align = static_cast<HAlign>(std::clamp(i, 0, 2)); });
  f.Choice(Text("Prop.VAlign"), "cbVAlign", {Text("VAlign.Top"), Text("VAlign.Center"), Text("VAlign.Bottom")},
           static_cast<int>(o.valign), [&o](int i) { o.valign = static_cast<VAlign>(std::clamp(i, 0, 2)); });
  f.Check(Text("Prop.WordWrap"), "cbWordWrap", o.wordWrap, [&o](bool v) { o.wordWrap = v; });
  f.Check(Text("Prop.AutoHeight"), "cbAutoHeight", o.autoHeight, [&o](bool v) { o.autoHeight = v; });
  f.Choice(Text("Prop.FormatKind"), "cbFormatKind",
           {Text("Format.None"), Text("Format.Number"), Text("Format.DateTime"), Text("Format.Boolean")},
           static_cast<int>(o.format.kind), [&o](int i) { o.format.kind = static_cast<FormatKind>(std::clamp(i, 0, 3)); });
  f.Line(Text("Prop.Format"), "edFormat", o.format.pattern, [&o](const QString& v) { o.format.pattern = v; });
  BuildHighlights(form, o);
}

void ReportDesigner::BuildHighlights(QFormLayout* form, ReportObject& o) {
  auto* table = new QTableWidget(0, 5);
  table->setObjectName(QStringLiteral("tbHighlights"));
  table->setHorizontalHeaderLabels(
      {Text("Hl.Condition"), Text("Hl.Color"), Text("Hl.Fill"), Text("Hl.Bold"), Text("Hl.Italic")});
  table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  table->setMinimumHeight(90);
  auto tristate = [](std::optional<bool> v) {
    auto* item = new QTableWidgetItem;
    // Partly checked: the highlight leaves the style as it is.
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserTristate);
    item->setCheckState(!v ? Qt::PartiallyChecked : (*v ? Qt::Checked : Qt::Unchecked));
    return item;
  };
  // Refills every row from the list with the table's signals blocked, so rebuilding the cells does
  // not run read and Touch for each cell.
  auto fill = [table, tristate](const std::vector<Highlight>& list) {
    const QSignalBlocker block(table);
    table->setRowCount(static_cast<int>(list.size()));
    for (int row = 0; row < static_cast<int>(list.size()); ++row) {
      table->setItem(row, 0, new QTableWidgetItem(list[row].condition));
      table->setItem(row, 1, new QTableWidgetItem(list[row].color));
      table->setItem(row, 2, new QTableWidgetItem(list[row].fill));
      table->setItem(row, 3, tristate(list[row].bold));
      table->setItem(row, 4, tristate(list[row].italic));
    }
  };
  fill(o.highlights);
  // Any cell edit rebuilds the whole highlight list from the table. Missing cells read as empty
  // text or, for the flags, as leaving the style unchanged.
  auto read = [table, &o, this] {
    std::vector<Highlight> list;
    for (int row = 0; row < table->rowCount(); ++row) {
      Highlight h;
      auto text = [&](int column) { return table->item(row, column) ? table->item(row, column)->text() : QString(); };
      auto flag = [&](int column) -> std::optional<bool> {
        const QTableWidgetItem* item = table->item(row, column);
        if (!item || item->checkState() == Qt::PartiallyChecked) return std::nullopt;
        return item->checkState() == Qt::Checked;
      };
      h.condition = text(0);
      h.color = text(1);
      h.fill = text(2);
      h.bold = flag(3);
      h.italic = flag(4);
      list.push_back(h);
    }
    o.highlights = list;
    Touch();
  };
  connect(table, &QTableWidget::itemChanged, table, read);
  auto* buttons = new QWidget;
  auto* layout = new QHBoxLayout(buttons);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* add = new QPushButton(Text("Hl.Add"));
  add->setObjectName(QStringLiteral("btAddHighlight"));
  auto* remove = new QPushButton(Text("Hl.Remove"));
  remove->setObjectName(QStringLiteral("btRemoveHighlight"));
  layout->addWidget(add);
  layout->addWidget(remove);
  layout->addStretch(1);
  connect(add, &QPushButton::clicked, table, [&o, fill, this] {
    Highlight h;
    // A new highlight starts with the condition True and the colour text 0x000000FF.
    h.condition = QStringLiteral("True");
    h.color = QStringLiteral("0x000000FF");
    o.highlights.push_back(h);
    fill(o.highlights);
    Touch();
  });
  connect(remove, &QPushButton::clicked, table, [&o, table, fill, this] {
    // Removes the current row; with no current row, nothing happens.
    const int row = table->currentRow();
    if (row < 0 || row >= static_cast<int>(o.highlights.size())) return;
    o.highlights.erase(o.highlights.begin() + row);
    fill(o.highlights);
    Touch();
  });
  form->addRow(new QLabel(QStringLiteral("<b>%1</b>").arg(Text("Prop.Highlights").toHtmlEscaped())));
  form->addRow(table);
  form->addRow(buttons);
}

// ------------------------------------------------------------------ data tree

void ReportDesigner::FillDataTree() {
  tvData_->clear();
  // Each item keeps in UserRole the text a double-click inserts; dataset and heading nodes keep
  // none.
  auto node = [](QTreeWidgetItem* parent, const QString& text, const QString& insert, const QString& tip = QString()) {
    auto* item = new QTreeWidgetItem(parent, {text});
    item->setData(0, Qt::UserRole, insert);
    if (!tip.isEmpty()) item->setToolTip(0, tip);
    return item;
  };
  auto* datasets = new QTreeWidgetItem(tvData_, {Text("Tree.Datasets")});
  for (const QString& name : engine_.DataSourceNames()) {
    auto* ds = node(datasets, name, QString());
    if (ReportDataSource* source = engine_.DataSource(name))
      for (const QString& field : source->FieldNames())
        node(ds, field, QStringLiteral("[%1.%2]").arg(name, field));
  }
  auto* variables = new QTreeWidgetItem(tvData_, {Text("Tree.Variables")});
  for (const ReportVariable& v : engine_.Variables())
    node(variables, v.name, QStringLiteral("[%1]").arg(v.name), v.category);
  auto* system = new QTreeWidgetItem(tvData_, {Text("Tree.System")});
  for (const char* name : {"Page", "TotalPages", "Line", "Date", "Time"})
    node(system, QLatin1String(name), QStringLiteral("[%1]").arg(QLatin1String(name)));
  auto* functions = new QTreeWidgetItem(tvData_, {Text("Tree.Functions")});
  QHash<QString, QTreeWidgetItem*> categories;
  auto addFunction = [&](const QString& name, const QString& category, const QString& declaration,
                         const QString& description) {
    // Each function category gets one node, created on first use through the reference into the
    // hash. Built-in functions come first, then the engine's, and the two share category nodes.
    // The tooltip is the declaration, followed by the description when there is one.
    QTreeWidgetItem*& parent = categories[category];
    if (!parent) parent = new QTreeWidgetItem(functions, {category});
    node(parent, name, QStringLiteral("[%1()]").arg(name),
         description.isEmpty() ? declaration : declaration + QLatin1Char('\n') + description);
  };
  for (const FunctionInfo& f : BuiltinFunctionInfos()) addFunction(f.name, f.category, f.declaration, f.description);
  for (const ReportFunction& f : engine_.Functions()) addFunction(f.name, f.category, f.declaration, f.description);
  datasets->setExpanded(true);
}

void ReportDesigner::InsertFromTree(QTreeWidgetItem* item) {
  const QString insert = item ? item->data(0, Qt::UserRole).toString() : QString();
  // Does nothing for items with no insert text, or when no text object's editor is open.
  if (insert.isEmpty() || !textEditor_) return;
  textEditor_->insertPlainText(insert);
  textEditor_->setFocus();
}

// ---------------------------------------------------------- saving, preview

void ReportDesigner::Warn(const QString& text) {
  platform::ui::ShowMessage(this, Text("ErrorCaption"), text, platform::ui::Icon::Warning, platform::ui::Buttons::Ok);
}

bool ReportDesigner::WriteTo(const QString& path) {
  QByteArray xml;
  try {
    // Validation and serialization both run before any file is touched; a ReportError only warns.
    CheckTemplate(template_);
    xml = WriteTemplateXml(template_);
  } catch (const ReportError& e) {
    Warn(Text("InvalidTemplate") + QLatin1Char('\n') + e.Message());
    return false;
  }
  // QSaveFile replaces the target only on commit, so a failed or short write leaves the old file
  // in place.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size() || !file.commit()) {
    Warn(Text("SaveFailed") + QLatin1Char('\n') + path + QLatin1Char('\n') + file.errorString());
    return false;
  }
  // Only a completed write updates the file name, clears the modified mark and hands the template
  // to the engine. Retranslate then refreshes the title without its star.
  fileName_ = path;
  modified_ = false;
  CommitToEngine();
  Retranslate();
  return true;
}

bool ReportDesigner::Save() {
  // Without a file name yet, saving asks for one.
  if (fileName_.isEmpty()) return SaveAs();
  return WriteTo(fileName_);
}

bool ReportDesigner::SaveAs() {
  QFileDialog dialog(this, Text("SaveAsCaption"));
  dialog.setObjectName(QStringLiteral("dlgSaveAs"));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(Text("FilterTemplates"));
  // A name typed without an extension gets .fr3.
  dialog.setDefaultSuffix(QStringLiteral("fr3"));
  if (!fileName_.isEmpty()) dialog.selectFile(fileName_);
  // Cancelling returns false, which keeps a closing dialog open through ConfirmClose.
  if (platform::ui::ExecDialog(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  return WriteTo(dialog.selectedFiles().first());
}

void ReportDesigner::PreviewReport() {
  QString error;
  // The preview is prepared from the template as edited, saved or not; Prepare fills error when it
  // fails.
  auto prepared = engine_.Prepare(template_, &error);
  if (!prepared) {
    Warn(Text("PreviewFailed") + QLatin1Char('\n') + error);
    return;
  }
  ReportPreview preview(std::move(*prepared), this);
  platform::ui::ExecDialog(&preview);
}

void ReportDesigner::CommitToEngine() { engine_.SetTemplate(template_, fileName_); }

bool ReportDesigner::ConfirmClose() {
  if (!modified_) return true;
  const auto answer = platform::ui::ShowMessage(this, Text("ConfirmCaption"), Text("AskSave"),
                                                platform::ui::Icon::Question, platform::ui::Buttons::YesNo);
  // Yes saves and closes only if the save succeeds, so a cancelled Save As keeps the dialog open.
  // No closes and drops the changes.
  return answer != platform::ui::Answer::Yes || Save();
}

// QDialog's accept and reject both end in done, so closing through either asks about unsaved
// changes first.
void ReportDesigner::done(int result) {
  if (!ConfirmClose()) return;
  QDialog::done(result);
}

}  // namespace platform::report
