#pragma once
// The modal preview of a prepared report: pages, zoom, find, page setup,
// print, save and load of the prepared pages, and export to PDF, HTML, plain
// text, RTF, XML, images (PNG, JPEG, TIFF, BMP) and XLSX. Its texts come from the translation table "report_preview" and
// follow the program's language.

#include <QDialog>
#include <QImage>
#include <functional>
#include <optional>

#include "platform/report/report_pages.h"
#include "platform/report/report_search.h"
#include "platform/report/report_template.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace platform::report {

class PreviewPageView;

class ReportPreview : public QDialog {
  Q_OBJECT
 public:
  // Prepares the report again on another page setup.
  using Reprepare = std::function<std::optional<PreparedReport>(const PageSetup& page, QString* error)>;

  explicit ReportPreview(PreparedReport report, QWidget* parent = nullptr);

  // Offers the page setup: the page the report was prepared on and how to
  // prepare it again. Without it the page setup stays disabled.
  void SetPageSetup(const PageSetup& page, Reprepare reprepare);
  const PageSetup& CurrentPageSetup() const { return pageSetup_; }
  // The text item the last search found.
  std::optional<TextMatch> Found() const { return found_; }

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
  // Asks for the paper, orientation and margins and prepares the report again.
  void ChangePageSetup();
  // Shows the find bar; FindNext looks for its text after the last match
  // and, when it is not found, says so and starts from the first page again.
  void ShowFindBar();
  void FindNext();
  // Saves the prepared pages to a file (report_prepared.h); LoadReport shows
  // such a file instead, and a file that does not load is refused with its
  // fault while the preview keeps its pages. The loaded pages have no
  // template to prepare again, so the page setup is off for them.
  void SaveReport();
  void LoadReport();
  void ExportPdf();
  void ExportHtml();
  void ExportText();
  void ExportRtf();
  void ExportXml();  // the prepared-report file
  void ExportImage();  // the format by the file name's suffix
  void ExportXlsx();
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
  QString AskOpenFileName(const QString& filter);
  void ExportFailed(const QString& error);
  void ShowFound();

  PreparedReport report_;
  int page_ = 1;
  double zoom_ = 1.0;
  int fitMode_ = 0;  // 0 none, 1 page width, 2 whole page
  PageSetup pageSetup_;
  Reprepare reprepare_;
  std::optional<TextMatch> found_;
  QToolButton *btPrint_, *btLoad_, *btSave_, *btPageSetup_, *btFind_, *btExport_, *btFirst_, *btPrior_, *btNext_, *btLast_, *btClose_;
  QAction *actExportPdf_, *actExportHtml_, *actExportText_, *actExportRtf_, *actExportXml_, *actExportImage_, *actExportXlsx_;
  QWidget* findBar_;
  QLineEdit* edFind_;
  QCheckBox* cbMatchCase_;
  QToolButton* btFindNext_;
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
  // Marks an area of the page (mm); an empty one marks nothing.
  void SetHighlight(const QRectF& area);
  // The marked area in the view's pixels (empty when none).
  QRect HighlightRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const PreparedPage* page_ = nullptr;
  QImage image_;
  double pixelsPerMm_ = 0;
  QRectF highlight_;
};

}  // namespace platform::report
