/*
 * Shows a prepared report one page at a time as a rendered image, and lets the user page through
 * it, zoom, search, print, save, load, export and re-prepare it with another page setup.
 * PreviewPageView renders one page to an image at the given zoom and draws a search highlight
 * given in millimetres over it. ReportPreview owns the PreparedReport, the 1-based current page,
 * the zoom and the fit mode, and routes every change through ShowPage, which hands the page and
 * any found item to the view and then refreshes the navigation state. The search position found_
 * is kept between FindNext calls and is reset whenever the text, the case option or the report
 * changes. Re-preparing needs a callback supplied through SetPageSetup.
 */
#include "platform/report/ui/report_preview.h"
#include "platform/report/ui/report_windows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/lang/lang.h"
#include "platform/report/report_export.h"
#include "platform/report/report_output.h"
#include "platform/report/report_prepared.h"
#include "platform/report/ui/page_setup_dialog.h"
#include "platform/ui/message_box.h"

namespace platform::report {

namespace {

// Translation table that Text reads every caption and message from.
const QString kTable = QStringLiteral("report_preview");
// Zoom choices: factors, then the two fitting modes.
const double kZoomFactors[] = {0.5, 0.75, 1.0, 1.5, 2.0};
// Must equal the number of entries in kZoomFactors: combo indexes below it are factors, the next
// index is page width and the one after it is whole page.
constexpr int kFactorCount = 5;
constexpr int kPageGap = 12;  // px around the page

}  // namespace

void PreviewPageView::SetPage(const PreparedPage* page, double zoom) {
  page_ = page;
  pixelsPerMm_ = zoom * logicalDpiX() / 25.4;
  if (page) {
    image_ = RenderPage(*page, zoom * logicalDpiX());
    setFixedSize(image_.width() + 2 * kPageGap, image_.height() + 2 * kPageGap);
  } else {
    image_ = QImage();
    setFixedSize(2 * kPageGap, 2 * kPageGap);
  }
  update();
}

void PreviewPageView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Dark));
  if (image_.isNull()) return;
  // The dark rectangle is offset by 3 px and drawn before the image, so it shows only as a shadow
  // along the right and bottom edges.
  painter.fillRect(QRect(kPageGap + 3, kPageGap + 3, image_.width(), image_.height()), QColor(0, 0, 0, 80));
  painter.drawImage(kPageGap, kPageGap, image_);
  // The highlight is painted after the page so it stays visible over the page content.
  const QRect marked = HighlightRect();
  if (!marked.isEmpty()) {
    painter.fillRect(marked, QColor(255, 230, 0, 110));
    painter.setPen(QPen(QColor(230, 120, 0), 2));
    painter.drawRect(marked);
  }
}

void PreviewPageView::SetHighlight(const QRectF& area) {
  highlight_ = area;
  update();
}

// Converts the millimetre highlight to widget pixels and adds the page gap. At 3.78 px/mm, a
// highlight starting 10 mm from the left lands at 12 + 37.8 px. toAlignedRect rounds outward, so
// the marked area always covers the item. Returns an empty rect when there is no highlight or no
// image.
QRect PreviewPageView::HighlightRect() const {
  if (highlight_.isEmpty() || image_.isNull()) return {};
  return QRectF(kPageGap + highlight_.left() * pixelsPerMm_, kPageGap + highlight_.top() * pixelsPerMm_,
                highlight_.width() * pixelsPerMm_, highlight_.height() * pixelsPerMm_)
      .toAlignedRect();
}

// Builds the toolbar, the scrolling page view and the hidden find bar, wires them up, then fills
// the texts and shows the first page.
ReportPreview::ReportPreview(PreparedReport report, QWidget* parent)
    : QDialog(parent), report_(std::move(report)) {
  setObjectName(QStringLiteral("ReportPreview"));
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  resize(900, 720);

  auto* bar = new QHBoxLayout;
  bar->setSpacing(2);
  btPrint_ = Button("btPrint");
  btLoad_ = Button("btLoad");
  btSave_ = Button("btSave");
  btPageSetup_ = Button("btPageSetup");
  // Stays disabled until SetPageSetup supplies a re-prepare callback.
  btPageSetup_->setEnabled(false);
  btFind_ = Button("btFind");
  btExport_ = Button("btExport");
  // Any click opens the export menu; the button has no action of its own.
  btExport_->setPopupMode(QToolButton::InstantPopup);
  auto* exports = new QMenu(btExport_);
  // Creates each menu entry with empty text, because Retranslate sets and resets all visible
  // texts.
  auto exportAction = [this, exports](const char* name, void (ReportPreview::*slot)()) {
    QAction* action = exports->addAction(QString());
    action->setObjectName(QLatin1String(name));
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  actExportPdf_ = exportAction("actExportPdf", &ReportPreview::ExportPdf);
  actExportHtml_ = exportAction("actExportHtml", &ReportPreview::ExportHtml);
  actExportText_ = exportAction("actExportText", &ReportPreview::ExportText);
  actExportRtf_ = exportAction("actExportRtf", &ReportPreview::ExportRtf);
  actExportXml_ = exportAction("actExportXml", &ReportPreview::ExportXml);
  actExportImage_ = exportAction("actExportImage", &ReportPreview::ExportImage);
  actExportXlsx_ = exportAction("actExportXlsx", &ReportPreview::ExportXlsx);
  btExport_->setMenu(exports);
  btFirst_ = Button("btFirst");
  btFirst_->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
  btPrior_ = Button("btPrior");
  btPrior_->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
  edPage_ = new QSpinBox(this);
  edPage_->setObjectName(QStringLiteral("edPage"));
  // The upper bound is at least 1 so the spin box keeps a valid range even for a report with no
  // pages.
  edPage_->setRange(1, std::max(1, report_.PageCount()));
  lbPageCount_ = new QLabel(this);
  lbPageCount_->setObjectName(QStringLiteral("lbPageCount"));
  btNext_ = Button("btNext");
  btNext_->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
  btLast_ = Button("btLast");
  btLast_->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
  cbZoom_ = new QComboBox(this);
  cbZoom_->setObjectName(QStringLiteral("cbZoom"));
  btClose_ = Button("btClose");
  for (QToolButton* b : {btPrint_, btLoad_, btSave_, btPageSetup_, btFind_, btExport_}) bar->addWidget(b);
  bar->addSpacing(16);
  for (QWidget* w : std::initializer_list<QWidget*>{btFirst_, btPrior_, edPage_, lbPageCount_, btNext_, btLast_})
    bar->addWidget(w);
  bar->addSpacing(16);
  bar->addWidget(cbZoom_);
  bar->addStretch(1);
  bar->addWidget(btClose_);

  view_ = new PreviewPageView;
  view_->setObjectName(QStringLiteral("pageView"));
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("scrollPages"));
  scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  scroll_->setBackgroundRole(QPalette::Dark);
  scroll_->setWidget(view_);

  findBar_ = new QWidget(this);
  findBar_->setObjectName(QStringLiteral("pnFind"));
  auto* findRow = new QHBoxLayout(findBar_);
  findRow->setContentsMargins(0, 0, 0, 0);
  edFind_ = new QLineEdit(findBar_);
  edFind_->setObjectName(QStringLiteral("edFind"));
  cbMatchCase_ = new QCheckBox(findBar_);
  cbMatchCase_->setObjectName(QStringLiteral("cbMatchCase"));
  btFindNext_ = new QToolButton(findBar_);
  btFindNext_->setObjectName(QStringLiteral("btFindNext"));
  findRow->addWidget(edFind_, 1);
  findRow->addWidget(btFindNext_);
  findRow->addWidget(cbMatchCase_);
  findRow->addStretch(1);
  findBar_->hide();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(bar);
  layout->addWidget(findBar_);
  layout->addWidget(scroll_, 1);

  connect(btPrint_, &QToolButton::clicked, this, &ReportPreview::PrintReport);
  connect(btLoad_, &QToolButton::clicked, this, &ReportPreview::LoadReport);
  connect(btSave_, &QToolButton::clicked, this, &ReportPreview::SaveReport);
  connect(btPageSetup_, &QToolButton::clicked, this, &ReportPreview::ChangePageSetup);
  connect(btFind_, &QToolButton::clicked, this, &ReportPreview::ShowFindBar);
  connect(btFindNext_, &QToolButton::clicked, this, &ReportPreview::FindNext);
  connect(edFind_, &QLineEdit::returnPressed, this, &ReportPreview::FindNext);
  // A changed text or case is searched from the first page.
  connect(edFind_, &QLineEdit::textEdited, this, [this] { found_.reset(); });
  connect(cbMatchCase_, &QCheckBox::toggled, this, [this] { found_.reset(); });
  connect(btFirst_, &QToolButton::clicked, this, &ReportPreview::FirstPage);
  connect(btPrior_, &QToolButton::clicked, this, &ReportPreview::PriorPage);
  connect(btNext_, &QToolButton::clicked, this, &ReportPreview::NextPage);
  connect(btLast_, &QToolButton::clicked, this, &ReportPreview::LastPage);
  connect(btClose_, &QToolButton::clicked, this, &QDialog::accept);
  // Typing a page number shows that page; UpdateState blocks this signal when it writes the number
  // back, so there is no loop.
  connect(edPage_, &QSpinBox::valueChanged, this, &ReportPreview::ShowPage);
  connect(cbZoom_, &QComboBox::activated, this, &ReportPreview::ZoomChosen);
  connect(&lang::Dispatcher::Instance(), &lang::Dispatcher::LanguageChanged, this, &ReportPreview::Retranslate);

  // Must run before setCurrentIndex, because Retranslate is what fills the zoom combo.
  Retranslate();
  // Selects the 100 % entry. setCurrentIndex does not emit activated, so this does not call
  // ZoomChosen.
  cbZoom_->setCurrentIndex(2);
  ShowPage(1);
}

// Creates a toolbar button owned by the dialog. Its text or tooltip is set later, in Retranslate.
QToolButton* ReportPreview::Button(const char* name) {
  auto* button = new QToolButton(this);
  button->setObjectName(QLatin1String(name));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setAutoRaise(true);
  return button;
}

QString ReportPreview::Text(const char* key) const { return lang::Tr(kTable, QLatin1String(key)); }

void ReportPreview::Retranslate() {
  setWindowTitle(report_.name.isEmpty() ? Text("Caption") : Text("Caption") + QStringLiteral(" - ") + report_.name);
  btPrint_->setText(Text("btPrint"));
  btLoad_->setText(Text("btLoad"));
  btSave_->setText(Text("btSave"));
  btPageSetup_->setText(Text("btPageSetup"));
  btFind_->setText(Text("btFind"));
  btExport_->setText(Text("btExport"));
  actExportPdf_->setText(Text("actExportPdf"));
  actExportHtml_->setText(Text("actExportHtml"));
  actExportText_->setText(Text("actExportText"));
  actExportRtf_->setText(Text("actExportRtf"));
  actExportXml_->setText(Text("actExportXml"));
  actExportImage_->setText(Text("actExportImage"));
  actExportXlsx_->setText(Text("actExportXlsx"));
  edFind_->setPlaceholderText(Text("edFind"));
  btFindNext_->setText(Text("btFindNext"));
  cbMatchCase_->setText(Text("cbMatchCase"));
  btFirst_->setToolTip(Text("btFirst"));
  btPrior_->setToolTip(Text("btPrior"));
  btNext_->setToolTip(Text("btNext"));
  btLast_->setToolTip(Text("btLast"));
  btClose_->setText(Text("btClose"));
  cbZoom_->setToolTip(Text("cbZoom"));
  // clear() drops the selection, so the index is saved and restored around the refill. std::max
  // turns the -1 of the still-empty combo on the first call into 0. Refilling does not reapply the
  // zoom.
  const int index = std::max(0, cbZoom_->currentIndex());
  cbZoom_->clear();
  for (double factor : kZoomFactors) cbZoom_->addItem(QStringLiteral("%1 %").arg(qRound(factor * 100)));
  cbZoom_->addItem(Text("ZoomPageWidth"));
  cbZoom_->addItem(Text("ZoomWholePage"));
  cbZoom_->setCurrentIndex(index);
  UpdateState();
}

// With count 0, page_ is 1, so all four navigation buttons end up disabled. The blocker stops
// setValue from re-entering ShowPage.
void ReportPreview::UpdateState() {
  const int count = report_.PageCount();
  lbPageCount_->setText(Text("PageOf").arg(count));
  btFirst_->setEnabled(page_ > 1);
  btPrior_->setEnabled(page_ > 1);
  btNext_->setEnabled(page_ < count);
  btLast_->setEnabled(page_ < count);
  const QSignalBlocker block(edPage_);
  edPage_->setValue(page_);
}

// Clamps the request into 1..max(1, page count): 0 becomes 1, and 9 of 5 pages becomes 5. An empty
// report passes a null page. The highlight is shown only when the found item lies on this page;
// found_->page is 0-based.
void ReportPreview::ShowPage(int page) {
  page_ = std::clamp(page, 1, std::max(1, report_.PageCount()));
  view_->SetPage(report_.pages.empty() ? nullptr : &report_.pages[page_ - 1], zoom_);
  view_->SetHighlight(found_ && found_->page == page_ - 1 ? report_.pages[found_->page].items[found_->item].rect
                                                          : QRectF());
  UpdateState();
}

// Every zoom change clamps to 0.1..8.0 and re-renders the current page at the new scale.
void ReportPreview::SetZoom(double zoom) {
  zoom_ = std::clamp(zoom, 0.1, 8.0);
  ShowPage(page_);
}

// Maps the combo index to fitMode_: 0 is a fixed factor, 1 is page width and 2 is whole page, so
// index 5 gives 1 and index 6 gives 2. A fit mode derives the zoom from the viewport less the gaps
// and 4 px. Example: an 800 px wide viewport leaves 772 px; an A4 page of 210 mm at 3.78 px/mm is
// about 794 px, so the zoom is about 0.97. Whole page takes the smaller of the width and height
// ratios. An empty report leaves the zoom unchanged.
void ReportPreview::ZoomChosen(int index) {
  fitMode_ = index < kFactorCount ? 0 : index - kFactorCount + 1;
  if (fitMode_ == 0) {
    SetZoom(kZoomFactors[std::max(0, index)]);
    return;
  }
  if (report_.pages.empty()) return;
  const PreparedPage& page = report_.pages[page_ - 1];
  const QSize room = scroll_->viewport()->size() - QSize(2 * kPageGap + 4, 2 * kPageGap + 4);
  const double pxPerMm = logicalDpiX() / 25.4;
  const double byWidth = room.width() / (page.width * pxPerMm);
  const double byHeight = room.height() / (page.height * pxPerMm);
  SetZoom(fitMode_ == 1 ? byWidth : std::min(byWidth, byHeight));
}

void ReportPreview::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // In a fit mode the zoom follows the window size.
  if (fitMode_ != 0) ZoomChosen(cbZoom_->currentIndex());
}

// Handles the standard Find and Find Next shortcuts, PageUp/PageDown, Ctrl+Home/Ctrl+End, and +/-
// zooming by a factor of 1.25 (clamped in SetZoom). Every other key goes to QDialog, so Escape
// still closes the dialog.
void ReportPreview::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Find)) {
    ShowFindBar();
    return;
  }
  if (event->matches(QKeySequence::FindNext)) {
    FindNext();
    return;
  }
  switch (event->key()) {
    case Qt::Key_PageDown: NextPage(); return;
    case Qt::Key_PageUp: PriorPage(); return;
    case Qt::Key_Home:
      if (event->modifiers() & Qt::ControlModifier) { FirstPage(); return; }
      break;
    case Qt::Key_End:
      if (event->modifiers() & Qt::ControlModifier) { LastPage(); return; }
      break;
    case Qt::Key_Plus: SetZoom(zoom_ * 1.25); return;
    case Qt::Key_Minus: SetZoom(zoom_ / 1.25); return;
    default: break;
  }
  QDialog::keyPressEvent(event);
}

// Asks for a file name to save under. The filter string holds ";;"-separated name filters, and the
// default name is the report name (or "report") plus the suffix. Returns an empty string on
// cancel, which every caller treats as "do nothing".
QString ReportPreview::AskFileName(const QString& filter, const QString& suffix) {
  QFileDialog dialog(this, Text("SaveCaption"));
  dialog.setObjectName(QStringLiteral("dlgExport"));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(filter.split(QStringLiteral(";;")));
  dialog.setDefaultSuffix(suffix);
  // A name typed without a suffix takes the suffix of the chosen filter.
  connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& chosen) {
    // Takes the text after "*." up to a space or ")": "PDF (*.pdf)" gives "pdf". A filter without
    // "*." keeps the previous suffix.
    const qsizetype star = chosen.indexOf(QStringLiteral("*."));
    if (star >= 0) dialog.setDefaultSuffix(chosen.mid(star + 2).section(QRegularExpression(QStringLiteral("[ )]")), 0, 0));
  });
  const QString base = report_.name.isEmpty() ? QStringLiteral("report") : report_.name;
  dialog.selectFile(base + QLatin1Char('.') + suffix);
  if (platform::ui::ExecDialog(&dialog) != QDialog::Accepted) return QString();
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

// Same pattern as AskFileName, but it accepts only an existing file and proposes no name.
QString ReportPreview::AskOpenFileName(const QString& filter) {
  QFileDialog dialog(this, Text("LoadCaption"));
  dialog.setObjectName(QStringLiteral("dlgLoad"));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(filter.split(QStringLiteral(";;")));
  if (platform::ui::ExecDialog(&dialog) != QDialog::Accepted) return QString();
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

// Writes the prepared report in its own format, so LoadReport can open it again later.
void ReportPreview::SaveReport() {
  const QString path = AskFileName(Text("FilterPrepared"), QString::fromLatin1(kPreparedSuffix));
  if (path.isEmpty()) return;
  QString error;
  if (!SavePreparedReport(report_, path, &error)) ExportFailed(error);
}

// On success the loaded report replaces the current one. The re-prepare callback is dropped and
// page setup disabled, because the loaded report cannot be rebuilt. The search, the page range and
// the caption are reset, and a fit zoom is recomputed for the new page size. On failure the
// current report stays as it was.
void ReportPreview::LoadReport() {
  const QString path = AskOpenFileName(Text("FilterPrepared"));
  if (path.isEmpty()) return;
  QString error;
  std::optional<PreparedReport> loaded = LoadPreparedReport(path, &error);
  if (!loaded) {
    platform::ui::ShowMessage(this, Text("ErrorCaption"), Text("LoadFailed") + QLatin1Char('\n') + error,
                              platform::ui::Icon::Warning, platform::ui::Buttons::Ok);
    return;
  }
  report_ = std::move(*loaded);
  reprepare_ = nullptr;
  btPageSetup_->setEnabled(false);
  found_.reset();
  edPage_->setRange(1, std::max(1, report_.PageCount()));
  Retranslate();  // the caption names the report
  ShowPage(1);
  if (fitMode_ != 0) ZoomChosen(cbZoom_->currentIndex());
}

void ReportPreview::PrintReport() {
  QString error;
  // A failure with an empty error text shows no message.
  if (!PrintWithDialog(report_, this, &error) && !error.isEmpty())
    platform::ui::ShowMessage(this, Text("ErrorCaption"), Text("PrintFailed") + QLatin1Char('\n') + error,
                              platform::ui::Icon::Warning, platform::ui::Buttons::Ok);
}

void ReportPreview::ExportFailed(const QString& error) {
  platform::ui::ShowMessage(this, Text("ErrorCaption"), Text("ExportFailed") + QLatin1Char('\n') + error,
                            platform::ui::Icon::Warning, platform::ui::Buttons::Ok);
}

// Each export follows the same steps: ask for a path, return on cancel, write, and report the
// writer's error text on failure.
void ReportPreview::ExportPdf() {
  const QString path = AskFileName(Text("FilterPdf"), QStringLiteral("pdf"));
  if (path.isEmpty()) return;
  QString error;
  if (!WritePdf(report_, path, &error)) ExportFailed(error);
}

void ReportPreview::ExportHtml() {
  const QString path = AskFileName(Text("FilterHtml"), QStringLiteral("html"));
  if (path.isEmpty()) return;
  QString error;
  if (!WriteHtml(report_, path, &error)) ExportFailed(error);
}

void ReportPreview::ExportText() {
  const QString path = AskFileName(Text("FilterText"), QStringLiteral("txt"));
  if (path.isEmpty()) return;
  QString error;
  if (!WriteText(report_, path, &error)) ExportFailed(error);
}

void ReportPreview::ExportRtf() {
  const QString path = AskFileName(Text("FilterRtf"), QStringLiteral("rtf"));
  if (path.isEmpty()) return;
  QString error;
  if (!WriteRtf(report_, path, &error)) ExportFailed(error);
}

void ReportPreview::ExportXml() {
  const QString path = AskFileName(Text("FilterXml"), QStringLiteral("xml"));
  if (path.isEmpty()) return;
  QString error;
  // The XML export writes through the same function as SaveReport, under an .xml name.
  if (!SavePreparedReport(report_, path, &error)) ExportFailed(error);
}

void ReportPreview::ExportImage() {
  const QString path = AskFileName(Text("FilterImage"), QStringLiteral("png"));
  if (path.isEmpty()) return;
  QString error;
  // The image format comes from the chosen file's suffix. The export counts as failed when fewer
  // results come back than there are pages.
  if (WriteImages(report_, path, ImageFormatOfPath(path), 150, &error).size() != report_.PageCount())
    ExportFailed(error);
}

void ReportPreview::ExportXlsx() {
  const QString path = AskFileName(Text("FilterXlsx"), QStringLiteral("xlsx"));
  if (path.isEmpty()) return;
  QString error;
  if (!WriteXlsx(report_, path, &error)) ExportFailed(error);
}

// Stores the page setup and the callback that rebuilds the report. The page-setup button is
// enabled only when the callback is non-empty.
void ReportPreview::SetPageSetup(const PageSetup& page, Reprepare reprepare) {
  pageSetup_ = page;
  reprepare_ = std::move(reprepare);
  btPageSetup_->setEnabled(static_cast<bool>(reprepare_));
}

// On failure the old report and page setup stay and the callback's error is shown. On success the
// current page number is kept (ShowPage clamps it if the new report is shorter). The search is
// reset because its page and item indexes refer to the old pages.
void ReportPreview::ChangePageSetup() {
  if (!reprepare_) return;
  PageSetupDialog dialog(pageSetup_, this);
  if (platform::ui::ExecDialog(&dialog) != QDialog::Accepted) return;
  const PageSetup chosen = dialog.Page();
  QString error;
  std::optional<PreparedReport> prepared = reprepare_(chosen, &error);
  if (!prepared) {
    platform::ui::ShowMessage(this, Text("ErrorCaption"), error, platform::ui::Icon::Warning,
                              platform::ui::Buttons::Ok);
    return;
  }
  pageSetup_ = chosen;
  report_ = std::move(*prepared);
  found_.reset();
  edPage_->setRange(1, std::max(1, report_.PageCount()));
  ShowPage(page_);
  if (fitMode_ != 0) ZoomChosen(cbZoom_->currentIndex());
}

void ReportPreview::ShowFindBar() {
  findBar_->show();
  edFind_->setFocus();
  // Selecting the old text means typing replaces it, while Enter repeats the search.
  edFind_->selectAll();
}

// Continues after the previous hit by passing found_ to FindText. When nothing more is found,
// found_ becomes empty, so the next call starts again from the first page, and the stale highlight
// is cleared before the message.
void ReportPreview::FindNext() {
  const QString text = edFind_->text();
  if (text.isEmpty()) return;
  const Qt::CaseSensitivity sensitivity = cbMatchCase_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
  found_ = FindText(report_, text, found_, sensitivity);
  if (!found_) {
    view_->SetHighlight(QRectF());
    platform::ui::ShowMessage(this, Text("FindCaption"), Text("NotFound").arg(text), platform::ui::Icon::Information,
                              platform::ui::Buttons::Ok);
    return;
  }
  ShowFound();
}

// ShowPage already sets the highlight for the found item. The scroll then centres it, with a
// margin of half its size plus 40 px on each side.
void ReportPreview::ShowFound() {
  ShowPage(found_->page + 1);
  const QRect marked = view_->HighlightRect();
  scroll_->ensureVisible(marked.center().x(), marked.center().y(), marked.width() / 2 + 40, marked.height() / 2 + 40);
}

}  // namespace platform::report
