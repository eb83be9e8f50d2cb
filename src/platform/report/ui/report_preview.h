#pragma once
// The modal preview of a prepared report: pages, zoom, print, export to PDF
// and PNG. Its texts come from the translation table "report_preview" and
// follow the program's language.

#include <QDialog>
#include <QImage>

#include "platform/report/report_pages.h"

class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace platform::report {

class PreviewPageView;

class ReportPreview : public QDialog {
  Q_OBJECT
 public:
  explicit ReportPreview(PreparedReport report, QWidget* parent = nullptr);

  const PreparedReport& Report() const { return report_; }
  int CurrentPage() const { return page_; }  // 1 first
  double Zoom() const { return zoom_; }      // 1.0 is 100 %

 public slots:
  void ShowPage(int page);
  void FirstPage() { ShowPage(1); }
  void PriorPage() { ShowPage(page_ - 1); }
  void NextPage() { ShowPage(page_ + 1); }
  void LastPage() { ShowPage(report_.PageCount()); }
  void SetZoom(double zoom);
  void PrintReport();
  void ExportPdf();
  void ExportPng();
  void Retranslate();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QToolButton* Button(const char* name);
  void ZoomChosen(int index);
  void UpdateState();
  QString Text(const char* key) const;
  QString AskFileName(const QString& filter, const QString& suffix);

  PreparedReport report_;
  int page_ = 1;
  double zoom_ = 1.0;
  int fitMode_ = 0;  // 0 none, 1 page width, 2 whole page
  QToolButton *btPrint_, *btExportPdf_, *btExportPng_, *btFirst_, *btPrior_, *btNext_, *btLast_, *btClose_;
  QSpinBox* edPage_;
  QLabel* lbPageCount_;
  QComboBox* cbZoom_;
  QScrollArea* scroll_;
  PreviewPageView* view_;
};

// Draws one page at the preview's zoom.
class PreviewPageView : public QWidget {
  Q_OBJECT
 public:
  explicit PreviewPageView(QWidget* parent = nullptr) : QWidget(parent) {}
  void SetPage(const PreparedPage* page, double zoom);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const PreparedPage* page_ = nullptr;
  QImage image_;
};

}  // namespace platform::report
