#include "platform/report/ui/report_preview.h"
#include "platform/report/ui/report_windows.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/lang/lang.h"
#include "platform/report/report_output.h"
#include "platform/ui/message_box.h"

namespace platform::report {

namespace {

const QString kTable = QStringLiteral("report_preview");
// Zoom choices: factors, then the two fitting modes.
const double kZoomFactors[] = {0.5, 0.75, 1.0, 1.5, 2.0};
constexpr int kFactorCount = 5;
constexpr int kPageGap = 12;  // px around the page

}  // namespace

void PreviewPageView::SetPage(const PreparedPage* page, double zoom) {
  page_ = page;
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
  painter.fillRect(QRect(kPageGap + 3, kPageGap + 3, image_.width(), image_.height()), QColor(0, 0, 0, 80));
  painter.drawImage(kPageGap, kPageGap, image_);
}

ReportPreview::ReportPreview(PreparedReport report, QWidget* parent)
    : QDialog(parent), report_(std::move(report)) {
  setObjectName(QStringLiteral("ReportPreview"));
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  resize(900, 720);

  auto* bar = new QHBoxLayout;
  bar->setSpacing(2);
  btPrint_ = Button("btPrint");
  btExportPdf_ = Button("btExportPdf");
  btExportPng_ = Button("btExportPng");
  btFirst_ = Button("btFirst");
  btFirst_->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
  btPrior_ = Button("btPrior");
  btPrior_->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
  edPage_ = new QSpinBox(this);
  edPage_->setObjectName(QStringLiteral("edPage"));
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
  for (QToolButton* b : {btPrint_, btExportPdf_, btExportPng_}) bar->addWidget(b);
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

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(bar);
  layout->addWidget(scroll_, 1);

  connect(btPrint_, &QToolButton::clicked, this, &ReportPreview::PrintReport);
  connect(btExportPdf_, &QToolButton::clicked, this, &ReportPreview::ExportPdf);
  connect(btExportPng_, &QToolButton::clicked, this, &ReportPreview::ExportPng);
  connect(btFirst_, &QToolButton::clicked, this, &ReportPreview::FirstPage);
  connect(btPrior_, &QToolButton::clicked, this, &ReportPreview::PriorPage);
  connect(btNext_, &QToolButton::clicked, this, &ReportPreview::NextPage);
  connect(btLast_, &QToolButton::clicked, this, &ReportPreview::LastPage);
  connect(btClose_, &QToolButton::clicked, this, &QDialog::accept);
  connect(edPage_, &QSpinBox::valueChanged, this, &ReportPreview::ShowPage);
  connect(cbZoom_, &QComboBox::activated, this, &ReportPreview::ZoomChosen);
  connect(&lang::Dispatcher::Instance(), &lang::Dispatcher::LanguageChanged, this, &ReportPreview::Retranslate);

  Retranslate();
  cbZoom_->setCurrentIndex(2);
  ShowPage(1);
}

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
  btExportPdf_->setText(Text("btExportPdf"));
  btExportPng_->setText(Text("btExportPng"));
  btFirst_->setToolTip(Text("btFirst"));
  btPrior_->setToolTip(Text("btPrior"));
  btNext_->setToolTip(Text("btNext"));
  btLast_->setToolTip(Text("btLast"));
  btClose_->setText(Text("btClose"));
  cbZoom_->setToolTip(Text("cbZoom"));
  const int index = std::max(0, cbZoom_->currentIndex());
  cbZoom_->clear();
  for (double factor : kZoomFactors) cbZoom_->addItem(QStringLiteral("%1 %").arg(qRound(factor * 100)));
  cbZoom_->addItem(Text("ZoomPageWidth"));
  cbZoom_->addItem(Text("ZoomWholePage"));
  cbZoom_->setCurrentIndex(index);
  UpdateState();
}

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

void ReportPreview::ShowPage(int page) {
  page_ = std::clamp(page, 1, std::max(1, report_.PageCount()));
  view_->SetPage(report_.pages.empty() ? nullptr : &report_.pages[page_ - 1], zoom_);
  UpdateState();
}

void ReportPreview::SetZoom(double zoom) {
  zoom_ = std::clamp(zoom, 0.1, 8.0);
  ShowPage(page_);
}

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
  if (fitMode_ != 0) ZoomChosen(cbZoom_->currentIndex());
}

void ReportPreview::keyPressEvent(QKeyEvent* event) {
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

QString ReportPreview::AskFileName(const QString& filter, const QString& suffix) {
  QFileDialog dialog(this, Text("SaveCaption"));
  dialog.setObjectName(QStringLiteral("dlgExport"));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(filter);
  dialog.setDefaultSuffix(suffix);
  const QString base = report_.name.isEmpty() ? QStringLiteral("report") : report_.name;
  dialog.selectFile(base + QLatin1Char('.') + suffix);
  if (platform::ui::ExecDialog(&dialog) != QDialog::Accepted) return QString();
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

void ReportPreview::PrintReport() {
  QString error;
  if (!PrintWithDialog(report_, this, &error) && !error.isEmpty())
    platform::ui::ShowMessage(this, Text("ErrorCaption"), Text("PrintFailed") + QLatin1Char('\n') + error,
                              platform::ui::Icon::Warning, platform::ui::Buttons::Ok);
}

void ReportPreview::ExportPdf() {
  const QString path = AskFileName(Text("FilterPdf"), QStringLiteral("pdf"));
  if (path.isEmpty()) return;
  QString error;
  if (!WritePdf(report_, path, &error))
    platform::ui::ShowMessage(this, Text("ErrorCaption"), Text("ExportFailed") + QLatin1Char('\n') + error,
                              platform::ui::Icon::Warning, platform::ui::Buttons::Ok);
}

void ReportPreview::ExportPng() {
  const QString path = AskFileName(Text("FilterPng"), QStringLiteral("png"));
  if (path.isEmpty()) return;
  QString error;
  const QStringList files = WritePng(report_, path, 150, &error);
  if (files.size() != report_.PageCount())
    platform::ui::ShowMessage(this, Text("ErrorCaption"), Text("ExportFailed") + QLatin1Char('\n') + error,
                              platform::ui::Icon::Warning, platform::ui::Buttons::Ok);
}

}  // namespace platform::report
