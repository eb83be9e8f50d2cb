#pragma once
// The report designer: edits a copy of the template the engine holds,
// draws bands and objects to scale, moves and resizes them with the mouse,
// adds and deletes bands and objects, edits their properties with the data
// sets, variables and functions on offer, previews with live data, saves.
// Its texts come from the translation table "report_designer".

#include <QDialog>
#include <QPointer>

#include "platform/report/report_template.h"

class QAction;
class QComboBox;
class QFormLayout;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace platform::report {

class ReportEngine;
class DesignCanvas;

class ReportDesigner : public QDialog {
  Q_OBJECT
 public:
  ReportDesigner(ReportEngine& engine, QWidget* parent = nullptr);
  ~ReportDesigner() override;

  const ReportTemplate& Template() const { return template_; }
  QString FileName() const { return fileName_; }
  bool IsModified() const { return modified_; }
  // Hands the edited template to the engine (done when the designer closes).
  void CommitToEngine();

  // Selection: a band by its place in the designer's order (-1: the page)
  // and an object of that band (-1: the band itself).
  int SelectedBand() const { return selBand_; }
  int SelectedObject() const { return selObject_; }
  void Select(int band, int object = -1);
  bool SelectByName(const QString& name);  // a band or an object
  Band* CurrentBand();
  ReportObject* CurrentObject();

  DesignCanvas* Canvas() const { return canvas_; }
  QWidget* Properties() const { return properties_; }

 public slots:
  bool Save();
  bool SaveAs();
  void PreviewReport();
  void AddBand(BandKind kind);
  void AddObject(ObjectKind kind);
  void DeleteSelected();
  void Retranslate();

 signals:
  void Changed();

 protected:
  void done(int result) override;

 private:
  friend class DesignCanvas;
  QString Text(const char* key) const;
  void BuildToolBar(QWidget* bar);
  void Touch(bool rebuildProperties = false);
  void RebuildProperties();
  void BuildPageProperties(QFormLayout* form);
  void BuildBandProperties(QFormLayout* form, Band& band);
  void BuildObjectProperties(QFormLayout* form, ReportObject& object);
  void BuildTextProperties(QFormLayout* form, ReportObject& object);
  void BuildHighlights(QFormLayout* form, ReportObject& object);
  void FillDataTree();
  void InsertFromTree(QTreeWidgetItem* item);
  bool WriteTo(const QString& path);
  bool ConfirmClose();
  void Warn(const QString& text);

  ReportEngine& engine_;
  ReportTemplate template_;
  QString fileName_;
  bool modified_ = false;
  int selBand_ = -1, selObject_ = -1;

  QToolButton *btSave_, *btSaveAs_, *btPreview_, *btAddBand_, *btText_, *btLine_, *btRect_, *btPicture_,
      *btDelete_, *btPage_;
  QComboBox* cbZoom_;
  QScrollArea* canvasScroll_;
  DesignCanvas* canvas_;
  QScrollArea* propertiesScroll_;
  QWidget* properties_ = nullptr;
  QLabel* lbData_;
  QTreeWidget* tvData_;
  QPointer<QPlainTextEdit> textEditor_;  // the selected text's editor, for inserting from the tree
};

// Draws the template to scale and lets the mouse select, move and resize.
class DesignCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit DesignCanvas(ReportDesigner* designer);

  double Zoom() const { return zoom_; }
  void SetZoom(double zoom);
  double PixelsPerMm() const;
  // Where a band's body and an object lie on the canvas (px).
  QRectF BandBodyRect(int band) const;
  QRectF ObjectRect(int band, int object) const;
  void Relayout();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  enum class Drag { None, Move, ResizeRight, ResizeBottom, ResizeCorner, BandHeight };
  struct Hit {
    int band = -1, object = -1;
    Drag drag = Drag::None;
  };
  Hit HitTest(const QPointF& pos) const;
  double Left() const;  // x of the printable area
  void UpdateCursor(const QPointF& pos);

  ReportDesigner* designer_;
  double zoom_ = 1.0;
  Drag drag_ = Drag::None;
  QPointF dragStart_;
  double startLeft_ = 0, startTop_ = 0, startWidth_ = 0, startHeight_ = 0;
  bool dragged_ = false;
};

}  // namespace platform::report
